// The details tab inside the superstar hub: its button shows it with the hub's superstar, a
// level-up made from it counts up once, and another superstar of the list is handed on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelUpHubFixture.h"
#include "engine/ui/Text.h"
#include "roster/details/RosterSuperstarDetailStatTileController.h"
#include "roster/details/RosterSuperstarDetailsController.h"
#include "ui/input/InputLock.h"

namespace RosterTest {
namespace {

using Tab = RosterSuperstarDetailsController;

class DetailsHubTest : public LevelUpHubFixture {};

} // namespace

TEST_F(DetailsHubTest, TheButtonShowsTheTabWithTheHubsSuperstarAndALevelUpCountsUpOnce) {
    Hold("XP_Gantrek_1", 8);
    Hold("SoftCurrency", 90);
    Hub* hub = Push(racer, nullptr);
    ASSERT_NE(hub, nullptr);
    Tab* tab = hub->detailsTab.Get();
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(tab->gameObject()->activeSelf()) << "hidden until its button";
    hub->OnClickDetailsTab();
    ASSERT_TRUE(tab->gameObject()->activeSelf());
    EXPECT_EQ(tab->wrestler, racer);
    EXPECT_EQ(tab->StatTile(Tab::StatType::Level)->value->text(), "2");
    EXPECT_EQ(tab->panel.setTargetLevel, 3);

    tab->OnClickLevelUp();
    ASSERT_EQ(sent.size(), 1u);
    racer->Level = 3;
    racer->Xp = 320;
    reply(true);
    // The hub's banner hides first, then the rows count up.
    Frames(300);
    EXPECT_FALSE(tab->isAnimating);
    EXPECT_EQ(tab->StatTile(Tab::StatType::Level)->value->text(), "3");
    EXPECT_EQ(Lines("character levelup").size(), 1u);
    EXPECT_EQ(Lines("presentation"),
              (std::vector<std::string>{"presentation start levelup", "presentation end levelup"}));
    EXPECT_FALSE(InputLock::IsLocked());

    hub->OnClickDetailsTab();
    EXPECT_FALSE(tab->gameObject()->activeSelf());
}

} // namespace RosterTest
