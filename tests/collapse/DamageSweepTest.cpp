// The damage sequence: extra hits on the obstacles its text names, the end that waits for the
// board's drop, and the row sweep: the hits follow the sweep line, every target is hit whether or
// not the line reaches it, what a hit leaves standing is hit again, and no wait is longer than
// the sweep's move across the board.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "BoardKit.h"
#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/powers/GXPowerScript.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"

namespace {

using GXProto::PZGameBlockObstacle;

// An obstacle that counts the hits that reach it.
class CountedObstacle : public PZGameBlockObstacle {
public:
    bool OnObstacleDamage(DestroyType destroyType, GXProto::GemType matchGemType, bool silent) override {
        ++hits;
        return PZGameBlockObstacle::OnObstacleDamage(destroyType, matchGemType, silent);
    }
    int hits = 0;
};

// Without a line clear every target is hit at once, an obstacle once more for each extra hit its
// type is given, and the use ends after the board has dropped.
TEST(PowerScripts, ExtraHitsLandOnTheObstacleTypeTheirTextNames) {
    Engine::Testing::World world;
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("R.../GBRY", ", \"maxMoves\": -1");
    for (auto& spawner : board->spawners) {
        spawner->spawningEnabled = false;
    }
    CollapseTest::Recorder host;
    GXProto::PZGame* driver =
        CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    struct Case {
        const char* text;
        int hits;
    };
    const Case cases[] = {{"CharacterGem_Basic:3", 4}, {"CharacterGem_Basic", 2},
                          {"CharacterGem_Basic:0", 1}, {"CharacterGem_Spreader:2", 1},
                          {"NoSuchObstacle:3", 1},     {"CharacterGem_Basic:2,CharacterGem_Basic:1", 2}};
    int col = 1;
    for (const Case& c : cases) {
        if (col > 3) {
            col = 1;
        }
        auto* obstacle = CollapseTest::PlaceObstacle<CountedObstacle>(board, col, 0, 10);
        ASSERT_NE(obstacle, nullptr);
        obstacle->obstacleType = GXProto::ObstacleType::CharacterGem_Basic;
        GXPowerScript::Targets targets{std::any(board->GetGridCell(col, 0))};
        int done = 0;
        bool settledWhenDone = false;
        driver->StartRoutine(GXPowerScript::DamageTargetsCoroutine(
            targets,
            [&] {
                ++done;
                settledWhenDone =
                    driver->IsDoneDestroyingBlocks(0, 0) && board->IsDoneDroppingBlocks(true, false);
            },
            std::string(c.text), false, false, false, 1));
        ASSERT_TRUE(world.StepUntil([&done] { return done > 0; }, 600)) << c.text;
        EXPECT_EQ(obstacle->hits, c.hits) << c.text;
        EXPECT_EQ(done, 1) << c.text;
        EXPECT_TRUE(settledWhenDone) << c.text;
        board->RemoveBlock(obstacle);
        board->GetGridCell(col, 0)->SetBlock(nullptr);
        Engine::Object::Destroy(obstacle->gameObject());
        world.Step();
        ++col;
    }
}

// An empty list still drops the board and ends the use; a line clear first waits its 0.25 s.
TEST(PowerScripts, AnEmptyTargetListDropsTheBoardAndEnds) {
    Engine::Testing::World world;
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RGB/BGR", ", \"maxMoves\": -1");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver =
        CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    using Dir = GXProto::BattleVFXController::LineClearDir;
    for (const Dir dir : {Dir::None, Dir::ToRight}) {
        effects->AbilityLineClearDir = dir;
        bool done = false;
        const float start = Engine::Time::time();
        driver->StartRoutine(GXPowerScript::DamageTargetsCoroutine(
            {}, [&done] { done = true; }, std::nullopt, true, false, false, 0));
        ASSERT_TRUE(world.StepUntil([&done] { return done; }, 600));
        const float took = Engine::Time::time() - start;
        if (dir == Dir::None) {
            EXPECT_LT(took, 0.25f) << "no line clear: no wait before the drop";
        } else {
            EXPECT_GE(took, 0.25f) << "a line clear waits before the drop";
        }
    }
}

// Behind a row sweep a gem whose tile took the first hit is hit again and goes; an obstacle is
// not hit again beyond its counted hits.
TEST(PowerScripts, ARowSweepHitsAgainWhatItsFirstHitLeftStanding) {
    Engine::Testing::World world;
    CollapseTest::RegisterObstacleTemplates();
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("R../GBR", ", \"maxMoves\": -1");
    for (auto& spawner : board->spawners) {
        spawner->spawningEnabled = false;
    }
    CollapseTest::Recorder host;
    GXProto::PZGame* driver =
        CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    auto* cage = CollapseTest::MakeTile<GXProto::PZGameGridCell>(board, 0, 0, "Cage");
    ASSERT_NE(cage, nullptr);
    Engine::Ref<GXProto::PZGameBlock> caged(cage->block.Get());
    ASSERT_TRUE(caged);
    auto* obstacle = CollapseTest::PlaceObstacle<CountedObstacle>(board, 1, 0, 5);
    ASSERT_NE(obstacle, nullptr);
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    effects->AbilityLineClearDir = GXProto::BattleVFXController::LineClearDir::ToRight;
    effects->LineClearInPlace = true;
    effects->LineClearVFX = Engine::GameObject::Create("Sweep");
    GXPowerScript::Targets targets{std::any(board->GetGridCell(0, 0)), std::any(board->GetGridCell(1, 0))};
    bool done = false;
    driver->StartRoutine(GXPowerScript::DamageTargetsCoroutine(
        targets, [&done] { done = true; }, std::nullopt, false, false, false, 1));
    ASSERT_TRUE(world.StepUntil([&done] { return done; }, 2000));
    EXPECT_FALSE(caged) << "the tile took the first hit, the gem the second";
    EXPECT_EQ(obstacle->hits, 1) << "an obstacle takes only its counted hits";
}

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

// A level left while a column sweep waits between its hits: the routine, on a runner that
// outlives the board, skips the cells that went and still ends.
TEST(PowerScripts, ASweepOutlivingItsBoardEndsWithoutTouchingIt) {
    Engine::Testing::World world;
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RGB/BGR", ", \"maxMoves\": -1");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver =
        CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    effects->AbilityLineClearDir = GXProto::BattleVFXController::LineClearDir::ToDown;
    int hits = 0;
    driver->onBlockDestroyed.Subscribe(
        [&hits](GXProto::PZGameBlock*, GXProto::PZGame::DestroyType, bool) { ++hits; });
    GXPowerScript::Targets targets;
    for (int col = 0; col < 3; ++col) {
        targets.emplace_back(board->GetGridCell(col, 0));
    }
    bool done = false;
    effects->StartRoutine(GXPowerScript::DamageTargetsCoroutine(
        targets, [&done] { done = true; }, std::nullopt, false, true, false, 3));
    world.StepSeconds(0.06f);
    EXPECT_GE(hits, 1);
    EXPECT_LT(hits, 3) << "still between its hits";
    Engine::Object::Destroy(board->gameObject());
    Engine::Object::Destroy(driver->gameObject());
    EXPECT_TRUE(world.StepUntil([&done] { return done; }, 600)) << "the use still ends";
}

} // namespace
