// The bonus stage of a won level on a small board: each move left turns a distinct colour gem into
// a line clear that then goes off, and the level is over; a tap skips it behind a still copy of the
// board; a level won on its last move has no stage. Neither a trail nor the skip touches a driver
// that has gone.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BoardKit.h"
#include "PlayKit.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/GXGame.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"

namespace {

using GXProto::GXGame;

struct WonLevel {
    explicit WonLevel(int turnsUsed) {
        board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RBGY/GYPB/BPYR/YRBG", ", \"maxMoves\": 5");
        driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &recorder);
        game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
        driver->SetHostHandler(game);
        Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
        world.Step(1);
        driver->turnCount = turnsUsed;
        game->won = true;
        game->gameEndType = GXGame::GameEndType::Win;
        game->SetGameState(GXGame::GameState::Won);
    }
    // Steps until the level is over (or the frames run out).
    void PlayOut(int frames = 2000) {
        for (int i = 0; i < frames && game->gameState != GXGame::GameState::GameOver; ++i) {
            world.Step(1);
        }
    }
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : recorder.lines) {
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    GXProto::GXGameBoard* board = nullptr;
    GXProto::PZGame* driver = nullptr;
    GXGame* game = nullptr;
};

TEST(BonusStage, EachMoveLeftBecomesALineClearThatGoesOffAndTheLevelIsOver) {
    WonLevel l(2);
    l.PlayOut();
    ASSERT_EQ(l.game->gameState, GXGame::GameState::GameOver);
    EXPECT_EQ(l.recorder.Count("level bonus start gems=3"), 1);
    const auto gems = l.Starting("level bonus gem ");
    ASSERT_EQ(gems.size(), 3u);
    std::set<std::string> cells;
    for (const std::string& gem : gems) {
        const std::size_t at = std::string("level bonus gem 1 ").size();
        cells.insert(gem.substr(at, gem.rfind(' ') - at));
    }
    EXPECT_EQ(cells.size(), 3u) << "three distinct cells";
    EXPECT_EQ(l.recorder.Count("board level piece Power_Clear"), 3) << "each converted where its trail lands";
    EXPECT_GE(l.recorder.Count("level bonus fire "), 1);
    EXPECT_GE(l.recorder.Count("board level fire Clear"), 1) << "the pieces clear their lines";
    EXPECT_EQ(l.recorder.Count("level bonus end gems=3 "), 1);
    EXPECT_EQ(l.recorder.Count("level bonus skip"), 0);
    EXPECT_EQ(l.recorder.Count("level detail "), 1) << "told once, at the win";
}

TEST(BonusStage, ATapSkipsTheRestBehindAStillCopyAndDrawsTheSameCells) {
    std::vector<std::string> watched;
    {
        WonLevel l(2);
        l.PlayOut();
        watched = l.Starting("level bonus gem ");
    }
    WonLevel l(2);
    for (int i = 0; i < 50 && l.game->gameState != GXGame::GameState::BonusStage; ++i) {
        l.world.Step(1);
    }
    ASSERT_EQ(l.game->gameState, GXGame::GameState::BonusStage);
    l.game->BackgroundClicked();
    l.PlayOut();
    ASSERT_EQ(l.game->gameState, GXGame::GameState::GameOver);
    EXPECT_EQ(l.recorder.Count("level bonus skip"), 2) << "the skip, and the board set aside";
    EXPECT_EQ(l.recorder.Count("level bonus skipped board=9999,9999 copy=PuzzleBoardClone"), 1);
    EXPECT_EQ(l.Starting("level bonus gem "), watched) << "a skip changes no draw";
    EXPECT_NE(Engine::GameObject::Find(GXGame::kBoardCloneName), nullptr);
    EXPECT_FLOAT_EQ(l.board->transform()->localPosition().x, 9999);
}

// The driver goes (the player leaves) while a trail is in flight: the cell is left as it is and
// the stage still hears that the trail is over (before, the landing used the destroyed driver).
TEST(BonusStage, ATrailWhoseDriverGoesInFlightLeavesItsCellAndStillCallsBack) {
    WonLevel l(5);
    GXProto::PZGameGridCell* cell = l.board->GetGridCell(1, 0);
    const Engine::Ref<GXProto::PZGameBlock> block = cell->block;
    ASSERT_TRUE(block);
    const GXProto::GemType colour = block->gemType;
    auto pieces = std::make_shared<std::vector<Engine::Ref<GXProto::PZGameBlock>>>();
    auto match = std::make_shared<GXProto::GemMatch>(false);
    int calledBack = 0;
    l.game->StartRoutine(GXGame::PlayTrailVFX({}, cell, GXProto::GemType::Power_ClearVertical, pieces, match,
                                              [&calledBack] { ++calledBack; }));
    Engine::Object::DestroyImmediate(l.driver->gameObject());
    l.world.Step(3);
    EXPECT_EQ(calledBack, 1);
    EXPECT_TRUE(pieces->empty());
    EXPECT_FALSE(match->Contains(cell));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->gemType, colour) << "not converted";
}

// The same while a skipped board is still settling: the skip ends without moving the board or
// leaving a copy (before, it read the destroyed driver every frame).
TEST(BonusStage, ASkipWhoseDriverGoesWhileTheBoardSettlesEndsCleanly) {
    WonLevel l(5);
    l.driver->IncrementDestroyBlockCount();
    Engine::RoutineHandle skip = l.game->StartRoutine(l.game->DoSkip(0));
    l.world.Step(2);
    ASSERT_TRUE(skip.IsRunning()) << "the board is still destroying";
    EXPECT_TRUE(l.driver->ForceSilent);
    Engine::Object::DestroyImmediate(l.driver->gameObject());
    l.world.Step(3);
    EXPECT_FALSE(skip.IsRunning());
    EXPECT_EQ(Engine::GameObject::Find(GXGame::kBoardCloneName), nullptr);
    EXPECT_FLOAT_EQ(l.board->transform()->localPosition().x, 0);
}

TEST(BonusStage, ALevelWonOnItsLastMoveHasNoStage) {
    WonLevel l(5);
    l.PlayOut(200);
    EXPECT_EQ(l.game->gameState, GXGame::GameState::Won) << "no move left: it stays won";
    EXPECT_EQ(l.recorder.Count("level bonus "), 0);
}

TEST(BonusStage, ABoardLeftWithoutAMoveDoesNotTurnTheWonLevelIntoALoss) {
    WonLevel l(2);
    l.driver->SetPuzzleState(GXProto::PZGame::PuzzleState::GameOver, false);
    l.world.Step(3);
    EXPECT_EQ(l.game->gameEndType, GXGame::GameEndType::Win);
    EXPECT_EQ(l.recorder.Count("board level end lose"), 0);
}

} // namespace
