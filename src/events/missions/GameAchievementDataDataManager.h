// The table "db_Achievements.json". So far its rows read only their ID; the rest belongs to the live events.
#pragma once
#include "core/data/DataManager.h"

class GameAchievementData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class GameAchievementDataDataManager
    : public OrvCore::DataManager<GameAchievementDataDataManager, GameAchievementData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_Achievements.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GameAchievementDataDataManager, GameAchievementData>;
extern template class OrvCore::DataManager<GameAchievementDataDataManager, GameAchievementData>;
