// The start of a side's turn in a classic match: its fighters' cooldowns count down by one and
// each of their abilities that is usable counts a charged turn; the other side's are left alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicMap.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

namespace {

// No move is possible on this board before the one the test plays (1,3 with 1,4 lines up three
// yellows), so the computer's side is never asked to find one first.
constexpr const char* kMap =
    R"({"board": ["KGBGYPKR", "BGYPKRBG", "YPKRBGYP", "KYBGRPKR", "BGYYKRBG", "PPKPBGYP",
  "KRPGYBKR", "BGYPKRBB"], "refill": "RKBPYGRKBPYGRKBPYRKBPYG",
  "user": {"character": "Character_1", "hp": 100, "aiLevel": 0,
           "abilities": [{"id": "T_Ready", "meter": 4}, {"id": "T_Cooling", "meter": 0}]},
  "opponent": {"character": "Character_2", "hp": 100, "aiLevel": 0,
               "abilities": [{"id": "T_Cooling", "meter": 0}]}})";

class ClassicTurnStart : public ClassicTest::ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        // T_Ready: full at the start, no cooldown. T_Cooling: costs nothing, so it starts on
        // its cooldown of 2 turns.
        TableRows::Reload(AbilityDataManager::Instance(), R"([
            {"ID": "T_Ready", "b0": "1", "b1": "Blue", "b2": "4", "b3": "4", "b5": "0", "b6": "0", "c2": "false"},
            {"ID": "T_Cooling", "b0": "1", "b1": "Red", "b2": "0", "b3": "0", "b5": "2", "b6": "2", "c2": "false"}])");
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("classic ready ")) {
                ready.push_back(line);
            }
        });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        AbilityDataManager::Instance().Unload();
        ClassicBoard::TearDown();
    }
    std::vector<std::string> ready;
    Engine::SubscriptionToken token = 0;
};

TEST_F(ClassicTurnStart, EachTurnCountsDownTheMoversCooldownsAndCountsItsChargedAbilities) {
    std::string error;
    std::optional<ClassicMap> map = ClassicMap::Parse("turn_start", kMap, error);
    ASSERT_TRUE(map) << error;
    ClassicBattleGame::Requested() = ClassicBattleGame::Request{"turn_start", false, std::move(map)};
    PZGameBoard* board = MakeBoard(8, 8, true);
    Engine::LogCapture quiet; // the map's characters are not in this test's tables
    auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
    ASSERT_TRUE(world.StepUntil([&] { return !ready.empty(); }, 1200));
    ASSERT_EQ(ready.back(), "classic ready turn=1 side=0");
    AbilityState* userReady = game->fighters[0]->AbilitySet[0].get();
    AbilityState* userCooling = game->fighters[0]->AbilitySet[1].get();
    AbilityState* theirCooling = game->fighters[1]->AbilitySet[0].get();
    EXPECT_EQ(userReady->GetTurnCountAfterAbilityFilled(), 1) << "a full meter counts its first turn";
    EXPECT_FLOAT_EQ(userCooling->CurrentCooldown, 1.0f);
    EXPECT_EQ(userCooling->GetTurnCountAfterAbilityFilled(), 0) << "still cooling down";
    EXPECT_FLOAT_EQ(theirCooling->CurrentCooldown, 2.0f) << "not the opponent's turn yet";

    PZGame* driver = PZGame::Instance();
    driver->SwapBlocks(board->GetGridCell(1, 3), board->GetGridCell(1, 4), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return ready.size() >= 2; }, 2400));
    EXPECT_EQ(ready.back(), "classic ready turn=2 side=1");
    EXPECT_FLOAT_EQ(theirCooling->CurrentCooldown, 1.0f);
    EXPECT_FLOAT_EQ(userCooling->CurrentCooldown, 1.0f) << "the user's cooldown waits for its own turn";
    EXPECT_EQ(userReady->GetTurnCountAfterAbilityFilled(), 1);

    // The computer moves; the user's next turn takes the last turn of cooldown off, and the
    // ability that came off it counts that turn as charged.
    ASSERT_TRUE(world.StepUntil([&] { return ready.size() >= 3; }, 4800));
    EXPECT_EQ(ready.back(), "classic ready turn=3 side=0");
    EXPECT_FLOAT_EQ(userCooling->CurrentCooldown, 0.0f);
    EXPECT_EQ(userCooling->GetTurnCountAfterAbilityFilled(), 1);
    EXPECT_EQ(userReady->GetTurnCountAfterAbilityFilled(), 2);
    Engine::Object::DestroyImmediate(game->gameObject());
    Engine::Object::DestroyImmediate(driver->gameObject());
    Engine::Object::DestroyImmediate(board->gameObject());
    world.Step();
}

} // namespace
