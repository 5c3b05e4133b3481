// The table "db_FactionWarsLeaderboards.json": per leaderboard id, its reward tiers best first, each
// with the best rank it covers, a trophy and the rewards paid when the feud ends. A tier object
// whose id is "^" or repeats an earlier id adds its tier to that leaderboard.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/tables/PosterDataManager.h"
#include "core/data/DataManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "gear/economy/CurrencyDataManager.h"

class FactionFeudData;
class FactionFeudLeaderboardData;
class RewardEntry;

class FactionFeudLeaderboardTierData {
public:
    using RewardPtr = std::shared_ptr<RewardEntry>;

    FactionFeudLeaderboardTierData(const FactionFeudLeaderboardData& parent, const Engine::Json::Object& map);

    // One slot per ";" entry, in order; an entry whose item the reward rules reject leaves its
    // slot empty. "id:amount" with the amount 1 when it is absent or no whole number.
    static std::vector<RewardPtr> GenerateRewards(const OrvCore::LoadableData& parent, std::string_view s);

    int minimumRank = 0;
    std::string trophyReward;
    std::vector<RewardPtr> seasonEndRewards;
};

class FactionFeudLeaderboardData : public OrvCore::LoadableData {
public:
    static constexpr const char* IDKey = "LeaderboardID";
    static constexpr const char* gateKey = "gate";

    FactionFeudLeaderboardData() = default;
    FactionFeudLeaderboardData(std::string aID, std::optional<std::string> aGate);

    // Rows and tiers are built only by the table's own parse.
    void Populate(const Engine::Json::Object*) override {}
    void AddTier(const Engine::Json::Object& map);

    // The index of the tier that covers the rank, or -1. Each tier covers its minimum rank up to
    // the next tier's; the last covers its minimum rank alone, so a rank past it has no tier.
    int GetTierIndex(int rank) const;
    const FactionFeudLeaderboardTierData* GetTier(int rank) const;

    std::optional<std::string> gate;
    std::vector<FactionFeudLeaderboardTierData> tiers;
};

class FactionFeudLeaderboardDataManager
    : public OrvCore::DataManager<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData> {
public:
    FactionFeudLeaderboardDataManager() {
        AddDependency(BoostDataManager::Instance());
        AddDependency(PosterDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(GachaPoolDataManager::Instance());
    }

    void ParseRows(const Engine::Json::Array& list) override;

    // The row of the feud on show: the current feud's leaderboard, else the previous feud's;
    // walking the whole table, so the later of two matching rows wins; the first row when none
    // matches; null for an empty table.
    const FactionFeudLeaderboardData* GetShownFeudRow(const FactionFeudData* current,
                                                      const FactionFeudData* previous);
    // The row of one feud: the running feud's leaderboard, the previous feud's only when none
    // runs (a previous feud's row later in the table never wins over the running one's); the last
    // matching row, the first row when none matches; null for an empty table.
    const FactionFeudLeaderboardData* GetRunningFeudRow(const FactionFeudData* running,
                                                        const FactionFeudData* previous);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionWarsLeaderboards.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData>;
extern template class OrvCore::DataManager<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData>;
