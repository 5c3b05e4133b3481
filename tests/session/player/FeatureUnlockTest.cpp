// The feature locks of the player section: the rank table's unlock lists, the rank at which a menu
// opens, and the requirement a locked menu names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/Log.h"
#include "engine/testing/World.h"
#include "session/PlayerRankRewardsDataManager.h"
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
        player.RankXpLevelData.mCurrentLevel = c.rank;
        std::string requirement = "stale";
        EXPECT_EQ(player.IsFeatureUnlocked(c.menu, requirement), c.unlocked);
        EXPECT_EQ(requirement, c.requirement);
        EXPECT_EQ(player.IsFeatureUnlocked(c.menu), c.unlocked);
    }
    // Without rank data every menu is open.
    PlayerRankRewardsDataManager::Instance().Unload();
    player.RankXpLevelData.mCurrentLevel = 1;
    EXPECT_TRUE(player.IsFeatureUnlocked(MenuType::Roster));
}

} // namespace
