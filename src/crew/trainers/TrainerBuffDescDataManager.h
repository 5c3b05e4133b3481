// The table "db_TrainerBuffDesc.json". So far its rows read only their ID; the rest belongs to the crew.
#pragma once
#include "core/data/DataManager.h"

class TrainerBuffDescData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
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
