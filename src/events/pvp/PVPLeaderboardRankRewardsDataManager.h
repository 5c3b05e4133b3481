// The table "db_PVPLeaderboardRankRewards.json". So far its rows read only their ID; the rest belongs to the
// live events.
#pragma once
#include "core/data/DataManager.h"

class PVPLeaderboardRankRewardsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "PVPRankLeaderboardID"));
    }
};

class PVPLeaderboardRankRewardsDataManager
    : public OrvCore::DataManager<PVPLeaderboardRankRewardsDataManager, PVPLeaderboardRankRewardsData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PVPLeaderboardRankRewards.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPLeaderboardRankRewardsDataManager,
                                               PVPLeaderboardRankRewardsData>;
extern template class OrvCore::DataManager<PVPLeaderboardRankRewardsDataManager,
                                           PVPLeaderboardRankRewardsData>;
