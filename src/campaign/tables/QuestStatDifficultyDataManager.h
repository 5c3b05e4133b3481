// The table "db_QuestStatDifficulty.json". So far its rows read only their ID; the rest belongs to the
// campaign.
#pragma once
#include "core/data/DataManager.h"

class QuestStatDifficultyData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class QuestStatDifficultyDataManager
    : public OrvCore::DataManager<QuestStatDifficultyDataManager, QuestStatDifficultyData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_QuestStatDifficulty.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestStatDifficultyDataManager, QuestStatDifficultyData>;
extern template class OrvCore::DataManager<QuestStatDifficultyDataManager, QuestStatDifficultyData>;
