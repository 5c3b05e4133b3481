// The details tab inside the superstar hub: its button shows it with the hub's superstar, a
// level-up made from it counts up once, and another superstar of the list is handed on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenProbes.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "engine/util/Json.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "support/TableRows.h"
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

// The tab's get-more button opens the bag the lowest target level names, with one of it on offer;
// a level that names none opens nothing.
TEST_F(DetailsHubTest, GetMoreOpensTheBagOfTheLowestTargetLevel) {
    using BagScreen = PushedScreenProbe<2>;
    RegisterScreen<BagScreen>(GrabBagModalScript::kShortName);
    TableRows::Reload(GrabBagDataManager::Instance(), R"([{"BagID": "Bag_Xp"}])");
    Hold("SoftCurrency", 90);
    Hub* hub = Push(racer, nullptr);
    ASSERT_NE(hub, nullptr);
    Tab* tab = hub->detailsTab.Get();
    ASSERT_NE(tab, nullptr);
    hub->OnClickDetailsTab();
    const int lowest = tab->panel.targets.minTargetLevel;
    EXPECT_FALSE(tab->panel.GetMoreButton->activeSelf()) << "the panel keeps the button hidden";
    const std::string sample = Sample("db_CharacterLevels.json");
    for (const char* bag : {"", "Bag_Xp"}) {
        SCOPED_TRACE(bag);
        Engine::Json::Value levels = Engine::Json::Parse(sample);
        levels.as_array().at(std::size_t(lowest - 1)).as_object()["b"] = bag;
        TableRows::Reload(CharacterLevelDataManager::Instance(), Engine::Json::Write(levels));
        BagScreen::pushed.reset();
        tab->OnClickGetMore();
        Settle();
        EXPECT_EQ(OfferedBagOf(BagScreen::pushed), bag);
        if (BagScreen::pushed) {
            manager->TopScreen()->CloseScreen();
            Settle();
        }
    }
    TableRows::Reload(CharacterLevelDataManager::Instance(), sample);
    GrabBagDataManager::Instance().Unload();
}

} // namespace RosterTest
