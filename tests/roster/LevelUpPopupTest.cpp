// The level-up popup over the superstar hub on the sample curve: its gains at the chosen target
// (signed by value), a refused level-up (the popup closes, nothing changed, the input free, no
// journey line) and a granted one (one "character levelup" line, the hub's count-up told once).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelUpHubFixture.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "gear/levels/XPTableDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "roster/levelup/CharacterLevelUpPopup.h"
#include "roster/levelup/LevelUpRequest.h"
#include "ui/input/InputLock.h"

namespace RosterTest {
namespace {

class LevelUpPopupTest : public LevelUpHubFixture {
protected:
    CharacterLevelUpPopup* Raise() {
        CharacterLevelUpPopup::RaiseLevelUpPopup(racer);
        Settle();
        return dynamic_cast<CharacterLevelUpPopup*>(manager->TopScreen());
    }
    bool PopupOpen() const {
        for (UIScreen* screen : manager->ScreenList()) {
            if (dynamic_cast<CharacterLevelUpPopup*>(screen)) {
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(LevelUpPopupTest, TheGainsAreThoseOfTheChosenTargetSignedByValue) {
    Hold("XP_Gantrek_1", 0);
    CharacterLevelUpPopup* popup = Raise();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->panel.setTargetLevel, 3);
    const auto atThree = Item("Character_1");
    atThree->SetLevel(3);
    EXPECT_EQ(popup->deltaPower, atThree->GetPower() - racer->GetPower());
    EXPECT_EQ(popup->deltaHealth, atThree->GetStat(0) - racer->GetStat(0));
    EXPECT_GT(popup->deltaPower, 0);
    EXPECT_EQ(popup->val_PowerDelta->text(), FormatGain(popup->deltaPower));
    popup->OnClickMax();
    EXPECT_EQ(popup->panel.setTargetLevel, 10);
    EXPECT_EQ(popup->nextCharacterItem->Level, 10);
    EXPECT_EQ(racer->Level, 2) << "the superstar itself is left as it is";
    // A loss reads with its own sign, not "+-".
    EXPECT_EQ(FormatGain(-3), "-3");
    popup->CloseScreen();
    Settle();

    // At the row's maximum every gain is "+0".
    racer->SetLevel(10);
    popup = Raise();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->panel.levelUpState, LevelUpState::MaxLevelReached);
    for (const auto* label : {&popup->val_PowerDelta, &popup->val_AttackDelta, &popup->val_HealthDelta}) {
        EXPECT_EQ((*label)->text(), "+0");
    }
}

TEST_F(LevelUpPopupTest, ARefusedLevelUpClosesThePopupAndChangesNothing) {
    Hold("XP_Gantrek_1", 8);
    Hold("SoftCurrency", 90);
    CharacterLevelUpPopup* popup = Raise();
    ASSERT_NE(popup, nullptr);
    popup->OnClickLevelUp();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (XPItemDictionary{{"XP_Gantrek_1", 8}}));
    EXPECT_FALSE(popup->panel.LevelUpButton->interactable()) << "no second send while waiting";
    reply(false);
    Settle();
    EXPECT_FALSE(PopupOpen()) << "the popup closes after any reply";
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_EQ(racer->Level, 2);
    EXPECT_EQ(racer->Xp, 120);
    EXPECT_EQ(player->SaveData.ResourceData.GetCurrencyAmount("XP_Gantrek_1"), 8);
    EXPECT_TRUE(Lines("character levelup").empty());
    EXPECT_TRUE(Lines("presentation").empty());
}

TEST_F(LevelUpPopupTest, AGrantedLevelUpIsToldOnceAndTheHubCountsUp) {
    Hold("XP_Gantrek_1", 8);
    Hold("SoftCurrency", 90);
    Hub* hub = Push(racer, nullptr);
    ASSERT_NE(hub, nullptr);
    CharacterLevelUpPopup* popup = Raise();
    ASSERT_NE(popup, nullptr);
    popup->OnClickLevelUp();
    ASSERT_TRUE(reply);
    racer->Level = 3;
    racer->Xp = 320;
    reply(true);
    Settle();
    Frames(5);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(Lines("character levelup").size(), 1u);
    EXPECT_EQ(Lines("presentation"),
              (std::vector<std::string>{"presentation start levelup", "presentation end levelup"}));
    EXPECT_FALSE(hub->isLevelUpAnimationPlaying);
    EXPECT_FALSE(InputLock::IsLocked());
}

// The cost fill asks the frame for a counter of each currency it prices, and the level-up goes
// out with this superstar's own snapshot and coins, whatever another upgrade left before.
TEST_F(LevelUpPopupTest, ItsCostsBringCounterBarsAndItsLevelUpReportsAgainstThisSuperstar) {
    Hold("XP_Gantrek_1", 8);
    Hold("SoftCurrency", 90);
    RosterTest::StaleSnapshotAnalytics report(world, racer->ID);
    CharacterLevelUpPopup* popup = Raise();
    ASSERT_NE(popup, nullptr);
    for (const char* currency : {"SoftCurrency", "XP_Gantrek_1"}) {
        EXPECT_TRUE(popup->HasResourceBar(currency)) << currency;
    }
    popup->OnClickLevelUp();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(report.analytics->StatsSnapshot().has_value());
    EXPECT_EQ(*report.analytics->StatsSnapshot(), RosterTest::StaleSnapshotAnalytics::OwnStats());
    EXPECT_EQ(report.analytics->mCharacterUpgradeCost, 90);
    reply(false);
    Settle();
}

TEST_F(LevelUpPopupTest, APopupWithoutASuperstarClosesItself) {
    manager->QueuePush(CharacterLevelUpPopup::kShortName, std::make_shared<UIScreen::ScreenInfo>());
    Settle();
    EXPECT_FALSE(PopupOpen());
}

} // namespace RosterTest
