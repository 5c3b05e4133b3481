// What a classic match's damage leaves on its fighters: the dealer's running total (and so its
// average per turn), and a knocked-out fighter whose meters are emptied with its health.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicMap.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

namespace {

// The user's first move (1,3 with 1,4) lines up three yellows and nothing falls into a line
// after it: 3 × the user's yellow stat of 10 = 30 damage to the opponent. The opponent's ability
// starts full.
std::string Map(int opponentHp) {
    return R"({"board": ["KGBGYPKR", "BGYPKRBG", "YPKRBGYP", "KYBGRPKR", "BGYYKRBG", "PPKPBGYP",
  "KRPGYBKR", "BGYPKRBB"], "refill": "RKBPYGRKBPYGRKBPYRKBPYG",
  "user": {"character": "Character_1", "hp": 100, "aiLevel": 0,
           "stats": {"Black": 0, "Red": 0, "Blue": 0, "Green": 0, "Yellow": 10, "Purple": 0},
           "abilities": []},
  "opponent": {"character": "Character_2", "hp": )" +
           std::to_string(opponentHp) + R"(, "aiLevel": 0,
               "abilities": [{"id": "T_Full", "meter": 4}]}})";
}

class ClassicDamageDealt : public ClassicTest::ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        TableRows::Reload(AbilityDataManager::Instance(), R"([
            {"ID": "T_Full", "b0": "1", "b1": "Blue", "b2": "4", "b3": "4", "b5": "0", "b6": "0", "c2": "false"}])");
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("classic ready ") || line.starts_with("board classic end ")) {
                lines.push_back(line);
            }
        });
    }
    void TearDown() override {
        End();
        Engine::Journey::lineLogged().Unsubscribe(token);
        AbilityDataManager::Instance().Unload();
        ClassicBoard::TearDown();
    }
    // The match, its driver and its board go.
    void End() {
        if (game) {
            Engine::Object::DestroyImmediate(game->gameObject());
        }
        if (PZGame::HasInstance()) {
            Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
        }
        if (board) {
            Engine::Object::DestroyImmediate(board->gameObject());
        }
        if (registry) {
            Engine::Object::DestroyImmediate(registry->gameObject());
        }
        game = nullptr;
        board = nullptr;
        registry = nullptr;
        world.Step();
    }
    // The match on the map, stepped until the user's first turn.
    void Start(int opponentHp) {
        std::string error;
        std::optional<ClassicMap> map = ClassicMap::Parse("damage_dealt", Map(opponentHp), error);
        ASSERT_TRUE(map) << error;
        ClassicBattleGame::Requested() = ClassicBattleGame::Request{"damage_dealt", false, std::move(map)};
        // The match hears the board's events through the battle scene's registry.
        registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
        board = MakeBoard(8, 8, true);
        game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
        ASSERT_TRUE(world.StepUntil([&] { return !lines.empty(); }, 1200));
        ASSERT_EQ(lines.back(), "classic ready turn=1 side=0");
        ASSERT_TRUE(game->fighters[1]->AbilitySet[0]);
        ASSERT_FLOAT_EQ(game->fighters[1]->AbilitySet[0]->CostFilled, 4.0f);
    }
    void PlayFirstMove() {
        PZGame::Instance()->SwapBlocks(board->GetGridCell(1, 3), board->GetGridCell(1, 4),
                                       PZGame::PuzzleState::SwapBlocks);
        ASSERT_TRUE(world.StepUntil([&] { return lines.size() >= 2; }, 2400));
    }

    Engine::LogCapture quiet; // the map's characters are not in this test's tables
    std::vector<std::string> lines;
    Engine::SubscriptionToken token = 0;
    ClassicBattleGame* game = nullptr;
    PZGameBoard* board = nullptr;
    BattleSceneRegistry* registry = nullptr;
};

// Gem damage: the dealer's total grows by what it dealt (a killing blow's excess too, as the score
// counts it); a fighter it knocks out loses its charged meter, one that stands keeps it.
TEST_F(ClassicDamageDealt, GemDamageCountsForTheDealerAndAKnockoutEmptiesTheMeters) {
    struct Case {
        int opponentHp;
        int hpAfter;
        float meterAfter;
        const char* next;
    };
    const Case cases[] = {
        {100, 70, 4.0f, "classic ready turn=2 side=1"},
        {20, 0, 0.0f, "board classic end win score=30 stars=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opponentHp);
        lines.clear();
        Start(c.opponentHp);
        PlayerState* user = game->fighters[0].get();
        PlayerState* opponent = game->fighters[1].get();
        EXPECT_EQ(user->totalDamageDealt, 0);
        PlayFirstMove();
        EXPECT_EQ(lines.back(), c.next);
        EXPECT_EQ(opponent->HP(), c.hpAfter);
        EXPECT_FLOAT_EQ(opponent->AbilitySet[0]->CostFilled, c.meterAfter);
        EXPECT_EQ(user->totalDamageDealt, 30);
        EXPECT_EQ(opponent->totalDamageDealt, 0);
        EXPECT_EQ(user->TurnCount, 1);
        EXPECT_FLOAT_EQ(user->CalcAverageDamagePerTurn(), 30.0f);
        End();
    }
}

// Ability damage through the match's damage step: the attacker's total grows by the health the
// target actually lost; a heal or a hit on oneself deals nothing; a knockout empties the meters.
TEST_F(ClassicDamageDealt, AbilityDamageCountsWhatTheTargetLostAndAKnockoutEmptiesTheMeters) {
    Start(50);
    PlayerState* user = game->fighters[0].get();
    PlayerState* opponent = game->fighters[1].get();
    ASSERT_TRUE(AbilityTriggerScript::ApplyDamageHook);
    EXPECT_EQ(AbilityTriggerScript::ApplyDamageHook(user, opponent, 15), 15);
    EXPECT_EQ(user->totalDamageDealt, 15);
    EXPECT_FLOAT_EQ(opponent->AbilitySet[0]->CostFilled, 4.0f) << "still standing";
    EXPECT_EQ(AbilityTriggerScript::ApplyDamageHook(user, user, 10), 10);
    EXPECT_EQ(AbilityTriggerScript::ApplyDamageHook(user, user, -5), -5);
    EXPECT_EQ(user->totalDamageDealt, 15) << "self-damage and heals deal nothing";
    EXPECT_EQ(AbilityTriggerScript::ApplyDamageHook(user, opponent, 60), 35)
        << "only the health left is lost";
    EXPECT_EQ(user->totalDamageDealt, 50);
    EXPECT_EQ(opponent->HP(), 0);
    EXPECT_FLOAT_EQ(opponent->AbilitySet[0]->CostFilled, 0.0f);
    EXPECT_EQ(opponent->totalDamageDealt, 0);
}

} // namespace
