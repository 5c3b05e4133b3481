// The level game's end of a level: won when its goals are met (whatever the moves left), lost once
// the moves are used up, the moves left, and the stars a score earns.
#include <gtest/gtest.h>

#include <string>

#include "BoardKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "engine/objects/GameObject.h"

namespace {

using GXProto::GXGame;
using GXProto::GXGameBoard;
using GXProto::GXGameGoal;

TEST(LevelHost, TheLevelEndsWonWhenItsGoalsAreMetAndLostWhenItsMovesAreUsedUp) {
    struct Case {
        const char* name;
        int maxMoves, extraMoves, turn;
        bool goalMet;
        GXGame::GameState state;
        int movesLeft;
    };
    using S = GXGame::GameState;
    const Case cases[] = {
        {"goals met with no move left", 3, 0, 3, true, S::Won, 0},
        {"moves used up", 3, 0, 3, false, S::Lost, 0},
        {"a move left", 3, 0, 2, false, S::None, 1},
        {"a continue's extra moves", 3, 5, 3, false, S::None, 5},
        {"no move limit", -1, 0, 40, false, S::None, -1},
        {"before the first turn", 3, 0, -1, false, S::None, -1},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
        // The driver resets the board it takes when it starts, so it comes before the level's state.
        GXProto::PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
        driver->board = board;
        board->maxMoves = c.maxMoves;
        GXGameGoal::GoalInfo goal;
        goal.goalType = GXGameGoal::GoalType::ScorePoints;
        goal.scoreType = GXGameGoal::ScoreType::Score;
        goal.score = 10;
        board->goals = {goal};
        board->useGoals = true;
        board->score = c.goalMet ? 10 : 0;
        GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
        game->gameState = S::None;
        game->ExtraMoves = c.extraMoves;
        driver->turnCount = c.turn;
        EXPECT_EQ(game->GetMovesLeft(), c.movesLeft) << c.name;
        EXPECT_EQ(game->CheckForEndGame(), c.state != S::None) << c.name;
        EXPECT_EQ(game->gameState, c.state) << c.name;
        EXPECT_EQ(game->won, c.state == S::Won) << c.name;
    }
}

TEST(LevelHost, StarsCountTheThresholdsReachedFromTheFirst) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    board->useOverrideStarScores = true;
    board->overrideStarScores = {50, 60, 100};
    struct Case {
        int score, stars;
    };
    for (const Case& c : {Case{0, 0}, Case{49, 0}, Case{50, 1}, Case{60, 2}, Case{99, 2}, Case{100, 3}}) {
        EXPECT_EQ(GXGame::GetStarsToReward(1, c.score), c.stars) << c.score;
    }
    // Thresholds are counted in order: a lower one after a higher one counts no more.
    board->overrideStarScores = {50, 200, 60};
    EXPECT_EQ(GXGame::GetStarsToReward(1, 100), 1);
}

TEST(BoardGrid, ACellReadsTheKeysOfItsOwnBoard) {
    Engine::Testing::World world;
    // A wider board made first stays in the scene: the 3 x 3 board's middle cell is still its own
    // index 4 (before, it read the wider board's index 1 x 5 + 1).
    CollapseTest::BoardFromPicture(".....");
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("R.B/.#./G.Y");
    EXPECT_EQ(board->Picture(), "R.B/.#./G.Y");
    EXPECT_FALSE(board->GetGridCell(1, 1)->canContainBlock);
}

} // namespace

#include "PlayKit.h"

namespace {

TEST(LevelHost, TheHostCountsTheMovesMatchesAndBlocks) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("BYP/RRG/GBY", ", \"maxMoves\": 3");
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->gameState = GXGame::GameState::Turn;
    CollapseTest::Recorder unused;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &unused);
    driver->SetHostHandler(game);
    driver->OnGridCellClick(board->GetGridCell(0, 1), 0);
    EXPECT_EQ(game->destroyedThisMove, 2);
    EXPECT_EQ(game->blastedBlockDict["Red"], 2);
    EXPECT_EQ(game->blastedComboDict["2"], 1);
    // The match joins the move's list when destroyed, and again as the group announces itself.
    EXPECT_EQ(game->matchList.size(), 2u);
    game->OnCreateGemMatch(nullptr, true);
    EXPECT_TRUE(game->matchList.empty()) << "a power's gathering starts the list again";
}

} // namespace
