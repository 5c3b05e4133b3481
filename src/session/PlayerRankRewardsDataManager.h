// The table "db_PlayerRankRewards.json": one row per player rank, in rank order from rank 1. So far
// a row reads its rank and the front-end menus it unlocks, which the feature locks ask; the rewards
// and the rank-up popup belong to the session's rank-up. The table loads after the league table, a
// dependency the game's table list declares.
#pragma once
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "core/features/MenuType.h"

class PlayerRankRewardsData : public OrvCore::LoadableData {
public:
    // "Level" is the ID; "Unlocks" a comma-separated list of menu names (case ignored): blanks
    // trimmed, empty pieces, None and repeats skipped, an unknown name logged as a data error and
    // skipped (the row still loads).
    void Populate(const Engine::Json::Object* row) override;

    const std::vector<MenuType>& Unlock() const { return Unlock_; }
    const std::string& Description() const { return Description_; }

private:
    std::vector<MenuType> Unlock_;
    std::string Description_;
};

class PlayerRankRewardsDataManager
    : public OrvCore::DataManager<PlayerRankRewardsDataManager, PlayerRankRewardsData> {
public:
    // The rank at which the menu unlocks: the position + 1 of the first row whose unlock list holds
    // it, 1 (open from the start) when none does.
    int GetModeUnlockedLevel(MenuType menu) const;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PlayerRankRewards.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PlayerRankRewardsDataManager, PlayerRankRewardsData>;
extern template class OrvCore::DataManager<PlayerRankRewardsDataManager, PlayerRankRewardsData>;
