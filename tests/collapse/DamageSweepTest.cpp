// The damage sequence as a row sweep: the hits follow the sweep line, every target is hit whether
// or not the line reaches it, and no wait is longer than the sweep's move across the board.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "BoardKit.h"
#include "PlayKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/powers/GXPowerScript.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"

namespace {

TEST(PowerScripts, ARowSweepHitsEveryTargetAndItsWaitsEndWithTheSweep) {
    Engine::Testing::World world;
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RGB/BGR", ", \"maxMoves\": -1");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    std::set<std::pair<int, int>> destroyed;
    driver->onBlockDestroyed.Subscribe([&destroyed](GXProto::PZGameBlock* b, GXProto::PZGame::DestroyType, bool) {
        if (b->gridCell) {
            destroyed.emplace(b->gridCell->gridColumn, b->gridCell->gridRow);
        }
    });
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    effects->AbilityLineClearDir = GXProto::BattleVFXController::LineClearDir::ToRight;
    effects->ZigZag = true;
    // A sweep line that stays where it is put: the hits may not wait on it for ever.
    effects->LineClearVFX = Engine::GameObject::Create("Sweep");
    GXPowerScript::Targets targets;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            targets.emplace_back(board->GetGridCell(col, row));
        }
    }
    bool done = false;
    const float start = Engine::Time::time();
    driver->StartRoutine(GXPowerScript::DamageTargetsCoroutine(targets, [&done] { done = true; }, std::nullopt, false,
                                                               false, false, 2));
    ASSERT_TRUE(world.StepUntil([&done] { return done; }, 2000));
    EXPECT_EQ(destroyed.size(), 6u) << "every target is hit";
    // The line never reaches a cell here, so each line's hits wait out the sweep's move: paced,
    // but never for ever.
    const float took = Engine::Time::time() - start;
    EXPECT_GE(took, 0.5f);
    EXPECT_LT(took, 3.0f);
    world.StepSeconds(2.0f);
    EXPECT_FALSE(effects->LineClearVFX->activeSelf()) << "the sweep is hidden after the last hit";
}

// A zigzag clear waits between its rows only as long as the scene asks: a controller whose scene
// sets no wait goes from one row's sweep straight to the next.
TEST(PowerScripts, AZigZagClearWaitsBetweenRowsOnlyWhatTheSceneSets) {
    const auto sweepSeconds = [](std::optional<float> between) {
        Engine::Testing::World world;
        auto* board =
            CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RGB/BGR/GRB", ", \"maxMoves\": -1");
        CollapseTest::Recorder host;
        GXProto::PZGame* driver =
            CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
        auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
        effects->AbilityLineClearDir = GXProto::BattleVFXController::LineClearDir::ToRight;
        effects->ZigZag = true;
        effects->LineClearInPlace = true;
        if (between) {
            effects->BetweenLineClearDelay = *between;
        }
        effects->LineClearVFX = Engine::GameObject::Create("Sweep");
        GXPowerScript::Targets targets;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                targets.emplace_back(board->GetGridCell(col, row));
            }
        }
        bool done = false;
        const float start = Engine::Time::time();
        driver->StartRoutine(GXPowerScript::DamageTargetsCoroutine(
            targets, [&done] { done = true; }, std::nullopt, false, false, false, 3));
        EXPECT_TRUE(world.StepUntil([&done] { return done; }, 2000, 0.01f));
        return Engine::Time::time() - start;
    };
    const float unset = sweepSeconds(std::nullopt);
    const float none = sweepSeconds(0.0f);
    const float quarter = sweepSeconds(0.25f);
    EXPECT_NEAR(unset, none, 0.015f) << "no wait unless the scene sets one";
    EXPECT_GT(quarter - none, 0.24f) << "a set wait is kept";
}

} // namespace
