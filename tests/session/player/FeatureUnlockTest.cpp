// The feature locks of the player section: the rank table's unlock lists, the rank at which a menu
// opens, and the requirement a locked menu names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gear/levels/XPTableDataManager.h"
#include "support/PlayerRanks.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/SessionHooks.h"
#include "session/player/FeatureUnlockHook.h"
#include "session/player/QFPlayerData.h"

namespace {

class FeatureUnlock : public ::testing::Test {
protected:
    void TearDown() override { PlayerRankRewardsDataManager::Instance().Unload(); }
    static void Load(const std::string& rows) {
        auto& table = PlayerRankRewardsDataManager::Instance();
        table.Unload();
        table.Load(rows);
    }
    Engine::Testing::World world;
};

TEST_F(FeatureUnlock, AnUnlockListKeepsEachKnownMenuOnceInItsOrder) {
    Engine::LogCapture capture;
    Load(R"([{"Level": "1", "Unlocks": " store , ,Roster,None,STORE, Nowhere,Alliance"}, {"Level": "2"}])");
    auto& table = PlayerRankRewardsDataManager::Instance();
    ASSERT_EQ(table.GetDataCount(), 2);
    EXPECT_EQ(table.GetData(0)->Unlock(),
              (std::vector<MenuType>{MenuType::Store, MenuType::Roster, MenuType::Alliance}));
    EXPECT_TRUE(table.GetData(1)->Unlock().empty());
    EXPECT_TRUE(capture.Contains("DATA ERROR: invalid player level unlocked feature (MenuType): Nowhere\n"));
    EXPECT_EQ(capture.Count(Engine::LogType::Error), 1);
}

TEST_F(FeatureUnlock, AMenuOpensAtTheFirstRankThatListsItAndSaysWhichRankWhenLocked) {
    Load(
        R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Store"}, {"Level": "3", "Unlocks": "Roster, Store"}])");
    struct Case {
        MenuType menu;
        int rank;
        bool unlocked;
        const char* requirement;
    };
    const Case cases[] = {
        {MenuType::Store, 1, false, "!!RANK_REQUIRED"}, // the key reads as itself without a sheet
        {MenuType::Store, 2, true, ""},
        {MenuType::Roster, 2, false, "!!RANK_REQUIRED"},
        {MenuType::Roster, 3, true, ""},
        {MenuType::Gacha, 1, true, ""}, // no rank lists it: open from the start
    };
    auto& table = PlayerRankRewardsDataManager::Instance();
    EXPECT_EQ(table.GetModeUnlockedLevel(MenuType::Store), 2);
    EXPECT_EQ(table.GetModeUnlockedLevel(MenuType::Roster), 3);
    EXPECT_EQ(table.GetModeUnlockedLevel(MenuType::Gacha), 1);
    QFPlayerData player;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.menu)) + " at rank " + std::to_string(c.rank));
        PlayerRanks::Set(player, c.rank);
        std::string requirement = "stale";
        EXPECT_EQ(player.IsFeatureUnlocked(c.menu, requirement), c.unlocked);
        EXPECT_EQ(requirement, c.requirement);
        EXPECT_EQ(player.IsFeatureUnlocked(c.menu), c.unlocked);
    }
    // Without the rank thresholds there is no rank to hold a menu back, whatever rank was last
    // worked out; without the rank table nothing names a rank to wait for.
    PlayerRanks::Set(player, 1);
    player.RankXPTable = nullptr;
    ASSERT_FALSE(XPTableDataManager::HasInstance() &&
                 XPTableDataManager::Instance().GetData("PlayerRank", true));
    std::string requirement = "stale";
    EXPECT_TRUE(player.IsFeatureUnlocked(MenuType::Roster, requirement));
    EXPECT_EQ(requirement, "");
    PlayerRanks::Set(player, 1);
    PlayerRankRewardsDataManager::Instance().Unload();
    EXPECT_TRUE(player.IsFeatureUnlocked(MenuType::Roster));
}

// A menu a building opens is decided by the building, whatever the rank; any other menu by the
// rank. The city answers through the hook; here a stand-in does.
TEST_F(FeatureUnlock, ABuildingsAnswerComesBeforeTheRank) {
    Load(R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Store, Roster"}])");
    SessionHooks::EnsureInstalled();
    const FeatureUnlockHook::Check saved = FeatureUnlockHook::buildingRequirement;
    FeatureUnlockHook::buildingRequirement = [](MenuType menu) -> std::optional<FeatureUnlockHook::Verdict> {
        if (menu == MenuType::Store) {
            return FeatureUnlockHook::Verdict{false, "Requires Headquarters level 2."};
        }
        if (menu == MenuType::Gacha) {
            return FeatureUnlockHook::Verdict{true, ""};
        }
        return std::nullopt;
    };
    QFPlayerData player;
    PlayerRanks::Set(player, 5);
    std::string requirement;
    EXPECT_FALSE(player.IsFeatureUnlocked(MenuType::Store, requirement)) << "the rank would open it";
    EXPECT_EQ(requirement, "Requires Headquarters level 2.");
    EXPECT_TRUE(player.IsFeatureUnlocked(MenuType::Gacha, requirement));
    EXPECT_EQ(requirement, "");
    PlayerRanks::Set(player, 1);
    EXPECT_FALSE(player.IsFeatureUnlocked(MenuType::Roster, requirement)) << "no building decides: the rank";
    EXPECT_EQ(requirement, "!!RANK_REQUIRED");
    FeatureUnlockHook::buildingRequirement = saved;
}

// The rank follows the rank XP through the "PlayerRank" thresholds, and a gain that crosses ranks
// is a rank-up; without the table every player stays rank 1.
TEST(PlayerRank, TheRankFollowsRankXpThroughThePlayerRankTable) {
    Engine::Testing::World world;
    XPTableData table("PlayerRank");
    for (int xp : {0, 250, 750, 1500}) {
        table.AddLevel(xp);
    }
    QFPlayerData player;
    EXPECT_EQ(player.GetPlayerRank(), 1);
    player.SetPlayerRankXP(900); // no table: nothing to read a rank from
    EXPECT_EQ(player.GetPlayerRank(), 1);
    EXPECT_EQ(player.GetXpToReachRank(2), -1);

    player.RankXPTable = &table;
    struct Case {
        long long xp;
        int rank;
    };
    for (const Case c : {Case{-5, 1}, Case{0, 1}, Case{249, 1}, Case{250, 2}, Case{1499, 3}, Case{1500, 4},
                         Case{99999, 4}}) {
        SCOPED_TRACE(c.xp);
        player.RankXP = c.xp;
        player.RefreshRankXpData();
        EXPECT_EQ(player.GetPlayerRank(), c.rank);
        EXPECT_EQ(player.RankXpLevelData.mCurrentLevel, c.rank);
        EXPECT_EQ(player.GetPlayerRankFromXp(c.xp), c.rank);
    }
    EXPECT_EQ(player.GetXpToReachRank(3), 750);
    EXPECT_EQ(player.GetXpToReachRank(0), -1);
    EXPECT_EQ(player.GetXpToReachRank(5), -1);

    // A gain from the match's starting XP across two ranks is a rank-up; a gain within a rank is not.
    player.RankXP = 100;
    player.RefreshRankXpData();
    player.PreMatchRankXP = 100;
    player.LevelupAt = 0;
    player.AddPlayerRankXP(700);
    EXPECT_EQ(player.RankXP, 800);
    EXPECT_EQ(player.GetPlayerRank(), 3);
    EXPECT_NE(player.LevelupAt, 0);
    player.PreMatchRankXP = 800;
    player.LevelupAt = 0;
    player.SetPlayerRankXP(900);
    EXPECT_EQ(player.GetPlayerRank(), 3);
    EXPECT_EQ(player.LevelupAt, 0);
    EXPECT_FALSE(player.CheckForLevelUpFromXp(0, false));
}

} // namespace
