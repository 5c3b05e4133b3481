// The table "db_TrainerBuffDesc.json": the player-side and opponent-side descriptions of each buff
// kind, keyed by the buff ID.
#pragma once
#include <string>

#include "core/data/DataManager.h"

class TrainerBuffDescData : public OrvCore::LoadableData {
public:
    // "Desc" and "DescAI" are localisation keys, turned into text as the row is read.
    void Populate(const Engine::Json::Object* row) override;

    std::string desc;
    std::string descAI;
};

class TrainerBuffDescDataManager
    : public OrvCore::DataManager<TrainerBuffDescDataManager, TrainerBuffDescData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_TrainerBuffDesc.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TrainerBuffDescDataManager, TrainerBuffDescData>;
extern template class OrvCore::DataManager<TrainerBuffDescDataManager, TrainerBuffDescData>;
