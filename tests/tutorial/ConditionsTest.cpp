// The module conditions as a row's "Condition" text names them: the arguments as cut (a leading
// space stays), the readiness rules' group and current-character cases, the consumables count,
// the match's conditions outside the battle scene, and the types without a test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/scripts/ConsumableDataManager.h"
#include "characters/CharacterItem.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/economy/QFResourceData.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/modules/TutorialModuleData.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

// Gives the conditions a player with two owned characters and asks them through a real table row,
// so parsing the text and evaluating it are tested together.
class ConditionsTest : public ::testing::Test {
protected:
    // The order of the Add calls matters: Character_1 comes first and so is the current character
    // that the "Current" cases rely on. PlayerData is a unique_ptr and is filled here because the
    // tests write through it.
    void SetUp() override {
        TutorialController::ResetForTests();
        player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        QFResourceData::SetSelectedCharacterID("");
        Add("Character_1", "SSGroup_1");
        Add("Character_2", "ab");
    }
    // The tables, the selected character and the controller's state live outside the fixture and
    // would carry over into the next test, so they are put back here.
    void TearDown() override {
        QFResourceData::SetSelectedCharacterID("");
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        ConsumableDataManager::Instance().Unload();
    }
    void Add(const char* id, const char* group) {
        auto c = CharacterItem::Create();
        c->ID = id;
        c->SSGroupID = group;
        player->SaveData.ResourceData.Characters.push_back(c);
    }
    // Whether the conditions of a row's "Condition" text all hold.
    static bool Holds(const std::string& condition) {
        // The raw literal stops just after the opening quote of the Condition value and the last
        // piece closes it, so "[WeaponCount,0]" becomes a complete one-row table. The condition is
        // pasted in unescaped and must not contain a double quote or a backslash.
        TableRows::Reload(TutorialDataManager::Instance(),
                          R"([{"State": "C1", "Block": "C", "PopupType": "Stay", "Condition": ")" + condition + "\"}]");
        const TutorialState* state = TutorialDataManager::Instance().GetData("C1", true);
        // A missing row is reported as a failure in its own right. A plain false would satisfy the
        // many cases that expect false.
        if (!state) {
            ADD_FAILURE() << "no row";
            return false;
        }
        // The module takes a pointer to a mutable state while the table hands out const rows,
        // hence the cast.
        const TutorialModuleData module(const_cast<TutorialState*>(state));
        return TutorialModuleData::CheckTrigger(&module.Conditions);
    }
    Engine::Testing::World world;
    PlayerInfoScript* player = nullptr;
};

// The fixture's player is given no weapon, so the WeaponCount pair tests the bound with a count of
// 0: at least 0 holds, at least 1 does not.
TEST_F(ConditionsTest, OwnershipReadinessAndTheTypesWithoutATest) {
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {
        {"[CharacterOwn,ab]", true},
        {"[CharacterOwn, ab]", false}, // the argument keeps its leading space
        {"[CharacterOwn,SSGroup_1]", true},
        {"[CharacterOwn,SSGroup_9]", false},
        // A group the player does not own: never ready.
        {"[LevelUpReady,Owned,SSGroup_9]", false},
        {"[AbilityUpgradeReady,Current,active,SSGroup_9]", false},
        // The current character (the first owned one) is not of the group asked for: true without
        // a readiness test, for all but the gear test.
        {"[LevelUpReady,Current,ab]", true},
        {"[AbilityUpgradeReady,Current,passive,ab]", true},
        {"[CharacterEnhanceReady,Current,3,ab]", true},
        {"[LevelUpReady,Current,SSGroup_1]", false},
        {"[GearUpgradeReady,Team]", false}, // no lineup
        {"[PreMatchCharacterAvailable,None]", false},
        {"[PreMatchCharacterAvailable,Nonsense]", false},
        {"[GearEquipReady,x,SSGroup_1]", false},
        {"[WeaponCount,0]", true},
        {"[WeaponCount,1]", false},
        {"[WeaponImprove]", false},
        {"[HasEquippableWeapon,Wheels,SSGroup_9]", false},
        {"[HasEquippableWeapon,Turbo,SSGroup_1]", false}, // no such part type: only the family search, which finds none
        {"[GearEquipReady,99,SSGroup_1]", false},          // no gear row, no slot 99
        // The match's tests outside the battle scene.
        {"[AbilityReady,User]", false},
        {"[StatusEffect,Opponent,Unknown]", false},
        {"[PlayerType,User]", false},
        {"[PassiveAbilityReady,User,3]", false},
        {"[CharacterRarityInBattle,User,1]", false},
        {"[AbilityTurnCount,1,Opponent]", false},
        // No test.
        {"[SurvivorStoryUnlocked,SSGroup_1]", false}, // no survivor story in the tables
        {"[SurvivorStoryUnlocked]", false},
        {"[Promote_Ready]", false},
        {"[Activate_Ready]", false},
        {"[IsNodeSelected]", false},
        {"[Foo]", false},
        {"[Match4]", false},
    };
    // The condition text is the failure message, since the loop gives no other hint of which case
    // broke.
    for (const auto& c : cases) {
        EXPECT_EQ(Holds(c.condition), c.holds) << c.condition;
    }
}

TEST_F(ConditionsTest, ConsumablesAreCountedAgainstTheirTable) {
    // K1 is the only consumable in the table, so it is the only ID that can count.
    TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "K1", "CurrencyID": "SoftCurrency"}])");
    auto& selected = player->SaveData.PlayerData->SelectedConsumableIDs;
    // With a count of 0, the "false, 1" form holds because 0 is below 1, and the "true, 0" form
    // fails because 0 is not above 0.
    EXPECT_TRUE(Holds("[ConsumableEquipped, false, 1]")) << "none selected";
    EXPECT_FALSE(Holds("[ConsumableEquipped, true, 0]"));
    // Four entries, but just K1 has a row, so the count is 1. Now 1 is above 0 but not above 1,
    // and it is not below 1 either, which shows that both comparisons are strict.
    selected = {std::string("K1"), std::string(""), std::nullopt, std::string("NotARow")};
    EXPECT_TRUE(Holds("[ConsumableEquipped, true, 0]")) << "one selected";
    EXPECT_FALSE(Holds("[ConsumableEquipped, true, 1]"));
    EXPECT_FALSE(Holds("[ConsumableEquipped, false, 1]"));
}

TEST_F(ConditionsTest, ReadersWarnOfMissingAndUnknownArgumentsAndTakeTheirDefaults) {
    using Module = TutorialModuleData;
    Engine::LogCapture capture;
    // Index 0 is the keyword, here "X", so index 1 is the first argument.
    EXPECT_EQ(Module::GetEnumParameter(1, "X, Team", Module::CharacterStateType::Owned), Module::CharacterStateType::Team);
    EXPECT_EQ(Module::GetEnumParameter(1, "X,  Current ", Module::CharacterStateType::Owned),
              Module::CharacterStateType::Current);
    // Has to come before the bad reads below: the capture keeps its lines, so later this check
    // could no longer tell which read had warned.
    EXPECT_FALSE(capture.Contains("DATA ERROR"));
    // Names are matched by case: "team" is not Team, so the passed default comes back and the
    // warning quotes the text with its spaces trimmed.
    EXPECT_EQ(Module::GetEnumParameter(1, "X, team", Module::CharacterStateType::Owned), Module::CharacterStateType::Owned);
    EXPECT_TRUE(capture.Contains("### DATA ERROR ### Parameter is not correct. [team]   _params [X, team]"));
    // "X, team" has pieces 0 and 1, so index 2 is past the end and yields the default with a
    // warning about the length.
    EXPECT_EQ(Module::GetEnumParameter(2, "X, team", Module::WrestlerGetCondition::GearEquippable),
              Module::WrestlerGetCondition::GearEquippable);
    EXPECT_TRUE(capture.Contains("Parameter don't have designed length"));
    // The player types are returned by reference to shared objects, so the addresses are compared.
    // Unlike the enum reader, this one does not trim: " Opponent" falls back to User, as does a
    // missing argument.
    EXPECT_EQ(&Module::GetPlayerTypeParameter(1, "X,Opponent"), &OrvCore::PlayerType::Opponent());
    EXPECT_EQ(&Module::GetPlayerTypeParameter(1, "X, Opponent"), &OrvCore::PlayerType::User()) << "exact text only";
    EXPECT_EQ(&Module::GetPlayerTypeParameter(3, "X"), &OrvCore::PlayerType::User());
}

TEST_F(ConditionsTest, GachaAvailableCountsTheFreePullsOfTheRunningEventsOrOfOne) {
    // Installs the session hooks before the pull source is saved, so that the value put back at
    // the end is the installed one.
    SessionHooks::EnsureInstalled();
    const auto installed = QFResourceData::currentGachaEventPulls;
    QFResourceData::currentGachaEventPulls = [] { return std::vector<std::pair<std::string, int>>{{"E1", 3}, {"E2", 1}}; };
    // The number must be exceeded, not just reached. Over both events 3 + 1 = 4 pulls, which beats
    // 3 but not 4. E1 alone has 3, which beats 2 but not 3. E3 has none, and 0 does not beat 0.
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {
        {"GachaAvailable,3", true},     // 4 pulls over all events
        {"GachaAvailable,4", false},
        {"GachaAvailable,2,E1", true},
        {"GachaAvailable,3,E1", false},
        {"GachaAvailable,0,E3", false}, // no such event running
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TutorialModuleController::Check_GachaAvailable(c.condition), c.holds) << c.condition;
    }
    QFResourceData::currentGachaEventPulls = installed;
}

TEST_F(ConditionsTest, TheTwoConditionsThatOnlyLogNeverHold) {
    Engine::LogCapture capture;
    // Even an asked count of 0 gives false, and the log line shows that the call reached this
    // condition.
    EXPECT_FALSE(TutorialModuleController::Check_HumanOpponentTurnCount("HumanOpponentTurnCount, 0"));
    EXPECT_TRUE(capture.Contains("Need replacement for QFGame.humanOpponentTurnCount"));
}

} // namespace

namespace {

TEST_F(ConditionsTest, TheRankAndTheCurrencyCapacityAtTheirBounds) {
    // A reference into the player's data, so the assignments below are what the condition reads.
    auto& rank = player->SaveData.PlayerData->RankXpLevelData.mCurrentLevel;
    rank = 4;
    EXPECT_FALSE(Holds("[PlayerLevel, 5]"));
    rank = 5;
    EXPECT_TRUE(Holds("[PlayerLevel, 5]"));
    EXPECT_TRUE(Holds("[ PlayerLevel , 5 ]")) << "spaces around the keyword and the number";
    auto& res = player->SaveData.ResourceData;
    // The cap is itself stored as a currency, named after the one it limits with "_CurrentMax"
    // added. It is set first so that the amounts of 99 and 100 are measured against a cap of 100.
    res.SetCurrencyToInventoryLocal("c_CurrentMax", 100, nullptr);
    // The currency is named as cut: "[CurrencyCapacity, c, 100]" would ask for " c".
    res.SetCurrencyToInventoryLocal("c", 99, nullptr);
    EXPECT_FALSE(Holds("[CurrencyCapacity,c, 100]")) << "one below the cap";
    res.SetCurrencyToInventoryLocal("c", 100, nullptr);
    EXPECT_TRUE(Holds("[CurrencyCapacity,c, 100]")) << "at the cap";
}

} // namespace
