// The table "db_PVPLeaderboardRankRewards.json": rank brackets. Consecutive rows with one
// "PVPRankLeaderboardID" form one group; each row covers the ranks from its minimum to its
// maximum, both included.
#pragma once
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "gear/economy/ItemDataStrings.h"

class PVPLeaderboardRankRewardEntry {
public:
    std::string LeaderboardID;
    int LeaderboardMin = 0;
    int LeaderboardMax = 0;
    std::vector<ItemDataStrings> LeaderboardRewards;

    // "4" or "4-10".
    std::string GetLeaderboardRankRangeString() const;
};

class PVPLeaderboardRankRewardsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object*) override {}
    void AddEntry(const Engine::Json::Object& row);
    // The first bracket holding the rank; none when no bracket does.
    const PVPLeaderboardRankRewardEntry* GetCurrentEntry(int rank) const;
    // The bracket just better than the rank's (from the last row back, the first whose minimum is
    // below the current one's); without a current bracket the last one.
    const PVPLeaderboardRankRewardEntry* GetNextLeaderboardEntry(int rank) const;

    std::vector<PVPLeaderboardRankRewardEntry> Entries;
};

class PVPLeaderboardRankRewardsDataManager
    : public OrvCore::DataManager<PVPLeaderboardRankRewardsDataManager, PVPLeaderboardRankRewardsData> {
public:
    void ParseRows(const Engine::Json::Array& list) override;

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
