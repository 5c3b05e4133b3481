// A tab the bottom menu keeps locked, or one still to come, answers with the menu's notice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "navigation/BottomMenuController.h"
#include "session/PlayerInfoScript.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "support/PlayerRanks.h"
#include "ui/screens/TabManagerTesting.h"

using namespace Engine;
using namespace TabsTest;
using Method = UITabManager::TabSwitchingMethod;

namespace {

TEST_F(Tabs, LockedAndComingSoonTabsAnswerWithTheBottomMenuNoticeAndChangeNothing) {
    auto* menu = GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    const auto roster = MenuType(7);
    // The player is rank 1; the menu opens at rank 2.
    auto& ranks = PlayerRankRewardsDataManager::Instance();
    // The rank table lives in a shared instance, so rows loaded earlier are dropped before these
    // two levels go in.
    ranks.Unload();
    ranks.Load(std::string(R"([{"Level": "1"}, {"Level": "2", "Unlocks": "More"}])"));
    auto* player = GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    PlayerRanks::Set(*player->SaveData.PlayerData, 1);
    // Tab 1 is held back by the player's rank and tab 2 by its own flag, so the two clicks below
    // must give different notices.
    tabs->tabs[1]->lockedFeatureByMenu = roster;
    tabs->tabs[2]->isEnables = false;
    OrvCore::OrvSoundPlayer::ResetCounts();
    Frame();
    // Entries logged during set-up are dropped here, so the empty log checked below speaks for the
    // two clicks alone.
    log.clear();

    tabs->ClickTab(1);
    Frame();
    EXPECT_EQ(menu->lastLockedNotice(), "!!RANK_REQUIRED");
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kErrorClip);
    tabs->ClickTab(2);
    Frame();
    EXPECT_EQ(menu->lastLockedNotice(), "!!ROSTER_SEC_COMING_SOON");
    // The count runs over both clicks: one notice each makes 2, so a repeated notice would fail
    // here.
    EXPECT_EQ(menu->lockedNoticeCount(), 2);
    EXPECT_EQ(tabs->activeTabPrefabName(), "a");
    EXPECT_TRUE(log.empty()) << Join(log);

    // A switch of the buttons alone refuses a locked tab too.
    tabs->tabSwitchingMethod = Method::persistentEvent;
    tabs->switchTabButtons(1, false, false);
    EXPECT_EQ(tabs->lastKnownSelectedTabIndex, -1);

    // Only the rank changes, from 1 to 2, while tab 1 keeps its menu lock; the same click that was
    // refused now brings up "b".
    PlayerRanks::Set(*player->SaveData.PlayerData, 2);
    tabs->tabSwitchingMethod = Method::loadTabScreenPrefab;
    tabs->ClickTab(1);
    Frame();
    EXPECT_EQ(tabs->activeTabPrefabName(), "b");
    ranks.Unload();
}

} // namespace
