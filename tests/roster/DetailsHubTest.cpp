// The details tab inside the superstar hub: its button shows it with the hub's superstar, a
// level-up made from it counts up once, and another superstar of the list is handed on. The hub's
// level-up panel retries after its upsell only while the hub lives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelUpHubFixture.h"
#include "ScreenProbes.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "city/CityUpsellPopup.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "roster/details/RosterSuperstarDetailStatTileController.h"
#include "roster/details/RosterSuperstarDetailsController.h"
#include "roster/levelup/CharacterLevelUpFlyout.h"
#include "support/TableRows.h"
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

// Short of coins, the hub's level-up panel opens the upsell with a retry. The player may leave the
// hub while the upsell is open; buying then must not run the retry on the panel that went with it.
TEST_F(DetailsHubTest, TheLevelUpPanelsUpsellRetriesOnlyWhileTheHubLives) {
    using Upsell = PushedScreenProbe<3>;
    RegisterScreen<Upsell>(CityUpsellPopup::kScreenName);
    Hold("XP_Gantrek_1", 8);
    Hold("SoftCurrency", 0);
    Hub* hub = Push(racer, nullptr);
    ASSERT_NE(hub, nullptr);
    hub->OnClickLevelUpFlyout();
    Frames(30);
    CharacterLevelUpFlyout* flyout = hub->characterLevelUpFlyout.Get();
    ASSERT_NE(flyout, nullptr);
    auto raiseUpsell = [&] {
        if (flyout->levelUpCost == 0) {
            flyout->OnClickXPSliderPlus(); // nothing affordable is preselected
        }
        EXPECT_GT(flyout->levelUpCost, 0);
        Upsell::pushed.reset();
        flyout->OnClickLevelUp();
        Settle();
        return Upsell::pushed ? Upsell::pushed->Get<CityUpsellPopup::Callback>(CityUpsellPopup::infoCallback)
                              : CityUpsellPopup::Callback();
    };

    // Bought while the hub lives: the retry sends the level-up.
    CityUpsellPopup::Callback retry = raiseUpsell();
    ASSERT_TRUE(retry);
    manager->TopScreen()->CloseScreen();
    Settle();
    Hold("SoftCurrency", 1000);
    retry();
    ASSERT_EQ(sent.size(), 1u);
    reply(false);

    // The hub closed under the open upsell: buying sends nothing.
    Hold("SoftCurrency", 0);
    retry = raiseUpsell();
    ASSERT_TRUE(retry);
    manager->TopScreen()->CloseScreen();
    Settle();
    hub->CloseScreen();
    Settle();
    Frames(2);
    ASSERT_EQ(HubOnStack(), nullptr);
    Hold("SoftCurrency", 1000);
    retry();
    EXPECT_EQ(sent.size(), 1u);
}

} // namespace RosterTest
