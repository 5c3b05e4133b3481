// The tutorial's battle steps on the basketball match the battle scene registers: the user side's
// ability meters filled, and the cant-lose flag of one player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/TableInstance.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "support/TableRows.h"
#include "teams/court/SportsCharacterData.h"
#include "teams/court/SportsCharacterItem.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

using OrvCore::PlayerType;

// The entry call holds two actions split by a semicolon, and the second carries its own commas
// inside the parentheses. B1 opens block B, and B2 is the end state that follows.
constexpr const char* kSteps = R"json([
  {"State": "B1", "Block": "B", "PopupType": "Stay",
   "EntryFunctionCall": "ChargeAllPlayerAbility;SetCantLose(USER, 1, true)"},
  {"State": "B2", "PopupType": "Stay", "EndState": true}
])json";

// The tutorial controller, the tables and the instantiated character types are shared by the whole
// process, so what SetUp changes TearDown has to put back, or later tests would run with it.
class TutorialBattleSteps : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        // Both types are chosen before LoadCharacters, because rows and items are built as
        // whatever type is set at that moment.
        CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
        CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
        LoadCharacters(R"([{"ID": "Baller", "e8": "G", "ovr_mn": 60, "ovr_mx": 80}])");
        const auto row = Engine::Json::Parse(R"({"ID": "Shot", "b1": "Red"})");
        shot.Populate(&row.as_object());
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), kSteps);
    }
    void TearDown() override {
        // The controller is reset before its table is emptied, and the fixture's own changes are
        // undone before the base class tears down its tables.
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        CharacterItem::ResetTypeToInstantiate();
        CharacterDataManager::Instance().SetTypeToInstantiate<CharacterData>();
        CharacterTables::TearDown();
    }
    // Two players a side, each with two abilities of meter 40 and a third of meter 25, all empty.
    BattleGameVRN* MakeMatch() {
        auto* game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
        for (int side = 0; side < 2; ++side) {
            std::vector<std::shared_ptr<CharacterItem>> list;
            for (int i = 0; i < 2; ++i) {
                auto character = CharacterItem::Create();
                character->Populate(std::string("Baller"), 1);
                list.push_back(character);
            }
            // The team builds its player states from the character list, so the abilities can be
            // replaced only after this.
            game->Teams[std::size_t(side)] = std::make_unique<BattleGameVRN::TeamInfo>(
                "T", nullptr, PlayerType::FromIndex(side), list, nullptr, nullptr);
            for (const auto& player : game->Teams[std::size_t(side)]->Players) {
                // Whatever abilities the team gave the player are dropped, so the meters below are
                // the only ones a step can fill.
                player->AbilitySet.clear();
                for (int size : {40, 40, 25}) {
                    auto ability = AbilityState::Create(
                        player.get(), std::make_shared<AbilityItem>(&shot, false, false), false);
                    ability->MaxFillAmount = size;
                    ability->CostFilled = 0;
                    // Combine appends the counter to any handlers already there instead of
                    // replacing them.
                    ability->CostFilledEvent = OrvCore::Delegate<>::Combine(
                        ability->CostFilledEvent, OrvCore::Delegate<>([this] { ++costFilledEvents; }));
                    player->AbilitySet.push_back(std::move(ability));
                }
                // Code that walks the set must check for null before it touches a meter.
                player->AbilitySet.push_back(nullptr); // an empty slot
            }
        }
        return game;
    }
    // The team owns the player, so the pointer is valid only as long as the match lives.
    PlayerState* Player(BattleGameVRN* game, int side, int index) const {
        return game->Teams[std::size_t(side)]->Players[std::size_t(index)].get();
    }

    // Each AbilityItem is built from the address of this member, so it has to be populated in
    // SetUp before MakeMatch runs.
    AbilityData shot;
    int costFilledEvents = 0;
};

TEST_F(TutorialBattleSteps, AStepRowFillsTheUserSidesMetersAndSetsOnePlayersCantLose) {
    Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    BattleGameVRN* game = MakeMatch();
    ASSERT_EQ(BattleSceneRegistry::Instance()->BattleGame(), static_cast<IBattleGame*>(game));
    ASSERT_TRUE(TutorialController::StartTutorialBlock("B", false));
    // The block's first state is entered while the world steps, not inside StartTutorialBlock, so
    // its actions show only after this.
    world.Step(2);
    ASSERT_TRUE(TutorialController::IsStateActive("B1"));
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 2; ++i) {
            PlayerState* player = Player(game, side, i);
            for (const auto& ability : player->AbilitySet) {
                if (ability) {
                    // On side 0 the meters reach 40, 40 and 25, each its own maximum, while side 1
                    // stays at 0.
                    EXPECT_FLOAT_EQ(ability->CostFilled,
                                    side == 0 ? float(ability->GetMaxFillAmount()) : 0.0f)
                        << "side " << side << " player " << i;
                }
            }
            // The step names USER and index 1, so of the four players only the second of side 0
            // gets the flag.
            EXPECT_EQ(player->cantLose, side == 0 && i == 1) << "side " << side << " player " << i;
        }
    }
    EXPECT_EQ(costFilledEvents, 0) << "the meters fill without their filled event";
}

TEST_F(TutorialBattleSteps, CantLoseNamesOnlyAPlayerOfTheNamedSide) {
    Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    BattleGameVRN* game = MakeMatch();
    struct Case {
        const char* param;
        int side, index; // -1: nobody changes
        bool flag;
    };
    // Side names ignore case, and both opponent and them mean side 1. An index of 2 or -1 lies
    // outside a team of two, x is no number, and the last row lacks its flag; for these four the
    // expected player is nobody.
    for (const Case& c : {Case{"User, 0, true", 0, 0, true}, Case{"opponent, 1, true", 1, 1, true},
                          Case{"them, 0, TRUE", 1, 0, true}, Case{"user, 0, false", 0, 0, false},
                          Case{"user, 2, true", -1, 0, false}, Case{"user, -1, true", -1, 0, false},
                          Case{"user, x, true", -1, 0, false}, Case{"user, 0", -1, 0, false}}) {
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 2; ++i) {
                // Everyone starts with the opposite of the row's flag, so a change to the named
                // player is visible. For "user, 0, false" all four begin as true and only
                // players[0] of side 0 may turn false.
                Player(game, side, i)->cantLose = !c.flag;
            }
        }
        // The action is run directly, so no tutorial block has to be active.
        TutorialController::RunActions({std::string("SetCantLose(") + c.param + ")"});
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 2; ++i) {
                const bool named = side == c.side && i == c.index;
                // All four players are checked, so a flag that lands on the wrong side or slot
                // fails as well as one that is not set.
                EXPECT_EQ(Player(game, side, i)->cantLose, named ? c.flag : !c.flag)
                    << c.param << ": side " << side << " player " << i;
            }
        }
    }
}

// Without the battle scene's registry (a race, the front end) the steps reach no match.
TEST_F(TutorialBattleSteps, WithoutARegisteredMatchTheStepsDoNothing) {
    // No BattleSceneRegistry is created here, so the match exists but the steps have no way to
    // find it. The meter stays at 0 and the flag stays false, and neither action may crash.
    BattleGameVRN* game = MakeMatch();
    TutorialController::RunActions({"ChargeAllPlayerAbility", "SetCantLose(user, 0, true)"});
    EXPECT_FLOAT_EQ(Player(game, 0, 0)->AbilitySet[0]->CostFilled, 0.0f);
    EXPECT_FALSE(Player(game, 0, 0)->cantLose);
}

} // namespace
