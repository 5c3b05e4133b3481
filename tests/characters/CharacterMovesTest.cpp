// The moves of a character: the power they add to its rating, and which of them the player can
// raise now.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "CharacterTablesFixture.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "characters/CharacterItem.h"

namespace {

class CharacterMoves : public CharacterTest::CharacterTables {
protected:
    std::map<std::string, int, std::less<>> balance;

    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(AbilityDataManager::Instance(),
                          R"([{"ID": "Kick", "b0": "5", "a3": "P", "c4": "4", "c5": "12"},
                              {"ID": "Slam", "b0": "5", "a3": "P", "c4": "6", "c5": "20"}])");
        TableRows::Reload(PassiveAbilityDataManager::Instance(), R"([{"ID": "Calm", "c4": "3", "c5": "3"}])");
        TableRows::Reload(AbilityUpgradeCostDataManager::Instance(),
                          R"([{"ID": "2_P", "c": "SoftCurrency:100"}, {"ID": "3_P", "c": "SoftCurrency:900"}])");
        AbilityUpgradeCostData::CurrencyBalance() = [this](std::string_view id) {
            const auto at = balance.find(id);
            return at == balance.end() ? 0 : at->second;
        };
    }
    void TearDown() override {
        AbilityUpgradeCostData::CurrencyBalance() = [](std::string_view) { return 0; };
        AbilityUpgradeCostDataManager::Instance().Unload();
    }
    static std::shared_ptr<AbilityItem> Move(const char* id, int level, bool passive = false) {
        auto move = std::make_shared<AbilityItem>(id, passive);
        move->SetAbilityLevel(level);
        return move;
    }
};

} // namespace

TEST_F(CharacterMoves, ThePowerCountsTheActiveMovesAndThePassives) {
    CharacterItem c;
    // Kick at level 3 of 5: 4 + trunc(8 x 0.5) = 8; Slam at level 1: 6; an empty slot 0; the
    // passive at any level: 3.
    c.AbilitySet = {Move("Kick", 3), nullptr, Move("Slam", 1)};
    c.PassiveAbilitySet = {Move("Calm", 2, true), nullptr};
    EXPECT_EQ(c.GetAbilityPower(), 8 + 6 + 3);
    EXPECT_EQ(c.TalentScoreCards(), c.GetAbilityPower());
    EXPECT_EQ(c.GetPower(), c.GetLevelPower() + 17 + c.GetPartsPower());
    c.AbilitySet[0]->SetAbilityLevel(5);
    EXPECT_EQ(c.GetAbilityPower(), 12 + 6 + 3);
}

TEST_F(CharacterMoves, UpgradesThePlayerCanPayNow) {
    CharacterItem c;
    c.InnateCards = {Move("Kick", 1), Move("Slam", 2), nullptr};
    c.AbilitySet = {c.InnateCards[1], c.InnateCards[0], nullptr};
    balance = {{"SoftCurrency", 100}};
    EXPECT_TRUE(c.IsMoveUpgradeAvailable(c.InnateCards[0].get()));  // 2_P: 100
    EXPECT_FALSE(c.IsMoveUpgradeAvailable(c.InnateCards[1].get())); // 3_P: 900
    EXPECT_FALSE(c.IsMoveUpgradeAvailable(nullptr));
    EXPECT_TRUE(c.IsMoveUpgradeAvailable(true, false));
    EXPECT_FALSE(c.IsMoveUpgradeAvailable(false, true));
    EXPECT_EQ(c.CanUpgradeAbilityNow(), 1); // the active slot of Kick
    balance = {{"SoftCurrency", 900}};
    EXPECT_EQ(c.CanUpgradeAbilityNow(), 0);
    // At the cap no upgrade is offered, whatever the table says.
    c.InnateCards[0]->SetAbilityLevel(10);
    EXPECT_FALSE(c.IsMoveUpgradeAvailable(c.InnateCards[0].get()));
    EXPECT_FALSE(c.IsAllMovesAtMaxLevel());
    c.InnateCards[1]->SetAbilityLevel(10);
    EXPECT_TRUE(c.IsAllMovesAtMaxLevel());
    // Without a player who has opened the moves menu the badge counts nothing.
    c.InnateCards[0]->SetAbilityLevel(1);
    EXPECT_EQ(c.GetAvailableMoveUpgrades(), 0);
}
