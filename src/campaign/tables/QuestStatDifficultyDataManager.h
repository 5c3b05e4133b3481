// The table "db_QuestStatDifficulty.json": the ratings of a quest's racer stat threshold, each
// row the lowest threshold of its rating.
#pragma once
#include "core/data/DataManager.h"

class QuestStatDifficultyData : public OrvCore::LoadableData {
public:
    float MinStatThreshold = 0;

    void Populate(const Engine::Json::Object* row) override;
};

class QuestStatDifficultyDataManager
    : public OrvCore::DataManager<QuestStatDifficultyDataManager, QuestStatDifficultyData> {
public:
    // The 1-based position of the last row, in file order, whose threshold is at or below the
    // given one; 1 when none is.
    int GetStatDifficultyRating(float statThreshold) const;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_QuestStatDifficulty.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestStatDifficultyDataManager, QuestStatDifficultyData>;
extern template class OrvCore::DataManager<QuestStatDifficultyDataManager, QuestStatDifficultyData>;
