// The table "db_PVPLeaderboardReward.json": the league rewards of tournaments. A row with a
// "LeaderboardRewardID" starts a group (a repeated ID still starts a new one; lookups find the
// first), "^" continues the group before; each row is one league's rewards.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "events/pvp/PVPLeaderboardDataManager.h"

class RewardEntry;

class PVPLeaderboardEntry {
public:
    std::string LeaderboardID;
    PVPLeaderboardData* LeaderboardLeague = nullptr;
    std::vector<std::shared_ptr<RewardEntry>> RewardEntries;
};

class PVPLeaderboardRewardData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object*) override {}
    // Reads one league's row; a league the league table lacks raises its invalid-ID error.
    void AddEntry(const Engine::Json::Object& row);
    const std::vector<PVPLeaderboardEntry>& LeaderboardEntries() const { return Entries; }
    // The position of the last entry of the league; none when no entry names it.
    std::optional<int> PositionOfLeague(const std::string& leagueId) const;

    std::vector<PVPLeaderboardEntry> Entries;
};

class PVPLeaderboardRewardDataManager
    : public OrvCore::DataManager<PVPLeaderboardRewardDataManager, PVPLeaderboardRewardData> {
public:
    PVPLeaderboardRewardDataManager() { AddDependency(PVPLeaderboardDataManager::Instance()); }
    void ParseRows(const Engine::Json::Array& list) override;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PVPLeaderboardReward.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPLeaderboardRewardDataManager, PVPLeaderboardRewardData>;
extern template class OrvCore::DataManager<PVPLeaderboardRewardDataManager, PVPLeaderboardRewardData>;
