// The hub's page tabs: each page opens under the hub filled with the shown superstar, the manage
// button opens the moves screen for it, and a second press of the open tab closes its page.
#include <gtest/gtest.h>

#include "SuperstarHubFixture.h"
#include "roster/moves/MoveListScreens.h"
#include "roster/moves/RosterSuperstarMovesController.h"
#include "roster/superstar/RosterSuperstarCharacterController_TabSceen.h"
#include "roster/superstar/SuperstarPageTabs.h"

namespace {

using namespace RosterTest;

class MovesHubPages : public SuperstarHubFixture {};

TEST_F(MovesHubPages, EachPageShowsTheHubsSuperstar) {
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    auto* tabs = hub->GetComponentInChildren<SuperstarPageTabs>(true);
    ASSERT_NE(tabs, nullptr);

    tabs->OnClickCharacterTab();
    Frames(2);
    auto* character = dynamic_cast<RosterSuperstarCharacterController_TabSceen*>(tabs->pages->activeTabScreen());
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->characterItem, one);

    tabs->OnClickMovesTab();
    Frames(2);
    auto* moves = dynamic_cast<RosterSuperstarMovesController*>(tabs->pages->activeTabScreen());
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(moves->mWrestler, one);
    EXPECT_TRUE(moves->onUpgradeShown) << "the hub refreshes after an upgrade";

    tabs->OnClickMoveListTab();
    Frames(2);
    auto* list = dynamic_cast<RosterSuperstarMoveController_TabScreen*>(tabs->pages->activeTabScreen());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->page.mWrestler, one);
    tabs->OnClickMoveListTab();
    Frames(2);
    EXPECT_EQ(tabs->pages->activeTabScreen(), nullptr);

    hub->OnClickManage();
    Settle();
    auto* screen = dynamic_cast<RosterSuperstarMoveController*>(manager->TopScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->page.mWrestler, one);
}

} // namespace
