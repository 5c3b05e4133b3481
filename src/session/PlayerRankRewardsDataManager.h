// The table "db_PlayerRankRewards.json": one row per player rank, in rank order from rank 1. A row
// reads its rank, the rewards the rank brings (presented by the rank-up popup), the front-end menus
// it unlocks, which the feature locks ask, and a description. The table loads after the league
// table, a dependency the game's table list declares.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "core/data/CurrencyAmountParser.h"
#include "core/features/MenuType.h"

class RewardEntry;

class PlayerRankRewardsData : public OrvCore::LoadableData {
public:
    // "Level" is the ID; "Unlocks" a comma-separated list of menu names (case ignored): blanks
    // trimmed, empty pieces, None and repeats skipped, an unknown name logged as a data error and
    // skipped (the row still loads).
    void Populate(const Engine::Json::Object* row) override;

    const std::vector<MenuType>& Unlock() const { return Unlock_; }
    const std::string& Description() const { return Description_; }
    // The rank's rewards as one comma list: reward 1, token 1, reward 2, token 2, ... (empty
    // cells left out).
    const std::string& rewardsCSV() const { return rewardsCSV_; }
    // The rewards by item id, amounts summed per id, in the order first seen; parsed on first use
    // (a bare id counts one) and kept. A piece whose amount is no number is logged as a data error
    // and left out, so one bad cell does not hide the others.
    CurrencyAmountMap GetRewards() const;

    std::vector<RewardEntry*> Rewards;

private:
    std::vector<MenuType> Unlock_;
    std::string Description_;
    std::string rewardsCSV_;
    mutable std::optional<CurrencyAmountMap> rewardsDict_;
};

class PlayerRankRewardsDataManager
    : public OrvCore::DataManager<PlayerRankRewardsDataManager, PlayerRankRewardsData> {
public:
    // The rank at which the menu unlocks: the position + 1 of the first row whose unlock list holds
    // it, 1 (open from the start) when none does.
    int GetModeUnlockedLevel(MenuType menu) const;
    // The rank (position + 1) of the first row whose rewards hold the item id; -1 when none does.
    int GetLevelWithReward(const std::string& itemId) const;
    // The row of that rank (by its "Level"); null while the table is not loaded or without a row.
    PlayerRankRewardsData* GetRewardData(int rank);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PlayerRankRewards.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PlayerRankRewardsDataManager, PlayerRankRewardsData>;
extern template class OrvCore::DataManager<PlayerRankRewardsDataManager, PlayerRankRewardsData>;
