// The bottom menu's badges follow the badge counts they listen to, each mapped onto its button's
// badge (the battle mark from the PVP and limited-time counts, the store's mark for any offer),
// and the chat entry stays hidden with a tap refused until a chat channel shows it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/StackCountManager.h"
#include "engine/util/Log.h"
#include "MenusFixture.h"
#include "menus/navigation/BottomMenuController.h"

namespace {

using MenusTest::MenusFixture;
using S = StackCountType;

class BottomMenuBadges : public MenusFixture {};

TEST_F(BottomMenuBadges, EachCountReachesItsButtonsBadge) {
    BuildFrontEnd();
    ASSERT_TRUE(bottom);
    const struct {
        S type;
        int count;
        MenuType menu;
        int shown;
    } cases[] = {
        {S::Stack_Roster, 2, MenuType::Roster, 2},
        {S::Stack_Loot, 4, MenuType::Gacha, 4},
        {S::Stack_StoreOffer, 3, MenuType::Store, -1},
        {S::Stack_StoreOffer, 0, MenuType::Store, 0},
        {S::Stack_AllianceHelp, 1, MenuType::Alliance, 1},
        {S::Stack_AllianceChat, 2, MenuType::Alliance, 3},
    };
    for (const auto& c : cases) {
        StackCountManager::Instance().Set(c.type, c.count);
        EXPECT_EQ(bottom->ShownStackCount(c.menu), std::optional<int>(c.shown))
            << MenuTypes::Name(c.menu) << " after " << c.count;
    }
}

TEST_F(BottomMenuBadges, TheBattleMarkStandsWhileEitherPVPOrLimitedTimeCountsAndTheChatEntryWaits) {
    BuildFrontEnd();
    ASSERT_TRUE(bottom);
    const struct {
        int limitedTime, pvp;
        bool marked;
    } cases[] = {{0, 0, false}, {0, 2, true}, {1, -1, true}, {0, -1, true}, {-1, 0, false}};
    for (const auto& c : cases) {
        bottom->UpdateBattleStackCount(c.limitedTime, c.pvp);
        EXPECT_EQ(bottom->lastKnownLTEcount + bottom->lastKnownPVPcount > 0, c.marked)
            << c.limitedTime << " " << c.pvp;
    }

    ASSERT_TRUE(bottom->ChatButton);
    EXPECT_FALSE(bottom->ChatButton->activeSelf());
    UIScreen* before = manager->TopScreen();
    Engine::LogCapture log;
    bottom->ShowChatMenu();
    Settle();
    EXPECT_TRUE(log.Contains("chat: no chat channel is open"));
    EXPECT_EQ(manager->TopScreen(), before) << "nothing opens";
    bottom->SetChatEntryShown(true);
    EXPECT_TRUE(bottom->ChatButton->activeSelf());
}

} // namespace
