// The table "db_PVPLeaderboard.json". So far its rows read only their ID; the rest belongs to the live
// events.
#pragma once
#include "core/data/DataManager.h"

class PVPLeaderboardData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class PVPLeaderboardDataManager : public OrvCore::DataManager<PVPLeaderboardDataManager, PVPLeaderboardData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PVPLeaderboard.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPLeaderboardDataManager, PVPLeaderboardData>;
extern template class OrvCore::DataManager<PVPLeaderboardDataManager, PVPLeaderboardData>;
