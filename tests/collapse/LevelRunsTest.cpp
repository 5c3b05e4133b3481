// Levels played through the level game's own loader: the board limits hold on the board itself,
// goals on pieces standing read the board, and a level whose spawners keep making lines ends
// instead of cascading for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlayKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/LevelMode.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

using GXProto::GXGame;
using S = GXGame::GameState;

// A size x size level filled from the top, the spawner of column c drawing at random from
// spawnList(c).
template <class List>
std::string SpawnedLevel(int size, const List& spawnList, const std::string& extraKeys) {
    std::string level = "{\"gridWidth\": " + std::to_string(size) + ", \"gridHeight\": " + std::to_string(size) +
                        ", \"hiddenRowCount\": 0, \"topRow\": 0, \"initialBoardFillType\": \"FillFromTop\"";
    for (int c = 0; c < size; ++c) {
        level += ", \"spawner" + std::to_string(c) + "_spawnOrder\": \"Random\", \"spawner" + std::to_string(c) +
                 "_spawnList\": {" + spawnList(c) + "}";
    }
    return level + extraKeys + "}";
}
std::string SpawnedLevel(const std::string& spawnList, const std::string& extraKeys) {
    return SpawnedLevel(5, [&](int) { return spawnList; }, extraKeys);
}

// Entry i of a spawn list; flagged: kept out of the first fill.
std::string Entry(int i, const char* gem, bool flagged = false) {
    const std::string n = std::to_string(i);
    return std::string(i ? ", " : "") + "\"spawnBlockPrefab" + n + "\": \"Prefabs_GX/Battle/Blocks/" +
           (std::string(gem).find('_') == std::string::npos ? "Block_" : "") + gem + "\", \"spawnWeight" + n +
           "\": 1" + (flagged ? ", \"disableSpawnDuringInitialFill" + n + "\": true" : "");
}

struct SpawnedLevelRun {
    SpawnedLevelRun(int number, const std::string& text, bool swap) {
        Engine::TextAssets::Register("Levels/Level" + std::to_string(number), text);
        GXGame::BuildBoardScene(number, swap);
        game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
        game->levelToLoad = number;
        path = "Levels/Level" + std::to_string(number);
    }
    ~SpawnedLevelRun() { Engine::TextAssets::Unregister(path); }
    bool InTurn() const { return game->gameState == S::Turn && GXProto::CollapseBoardBusy().empty(); }
    bool Ended() const { return game->gameState == S::Won || game->gameState == S::Lost || game->gameState == S::GameOver; }
    Engine::Testing::World world;
    CollapseTest::Recorder journey;
    GXGame* game = nullptr;
    std::string path;
};

int Letters(const std::string& picture, char letter) { return int(std::count(picture.begin(), picture.end(), letter)); }

// The first cell (row by row) with a neighbour of its own letter: a tap there clears a group.
bool FindGroup(const std::string& picture, int& col, int& row) {
    const int width = 5;
    const auto at = [&](int c, int r) { return picture[std::size_t(r * (width + 1) + c)]; };
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < width; ++c) {
            const char l = at(c, r);
            if (l != '.' && ((c + 1 < width && at(c + 1, r) == l) || (r + 1 < 5 && at(c, r + 1) == l))) {
                col = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}

TEST(LevelRuns, AtMostTwoRedStandAfterTheFillAndEveryMoveAndAGoalOnStandingPiecesReadsTheBoard) {
    const std::string list = Entry(0, "Red") + Entry(1, "Blue") + Entry(2, "Green") + Entry(3, "Yellow");
    SpawnedLevelRun run(901, SpawnedLevel(list, ", \"spawnLimits\": {\"spawnLimits_gemType_0\": \"Red\","
                                                " \"spawnLimits_maxBoardCount_0\": \"2\"}, \"useGoals\": true,"
                                                " \"goalCount\": 1, \"goal0_goalType\": \"ClearPieces\","
                                                " \"goal0_gemType\": \"Blue\", \"goal0_gemCount\": -1,"
                                                " \"maxMoves\": 6"),
                        false);
    ASSERT_TRUE(run.world.StepUntil([&] { return run.InTurn(); }, 3000)) << GXProto::CollapseBoardBusy();
    auto* board = GXProto::GXGameBoard::Instance();
    ASSERT_EQ(run.journey.Count("board level filled "), 1);
    EXPECT_LE(Letters(board->Picture(), 'R'), 2) << "after the fill: " << board->Picture();
    int moves = 0;
    for (; moves < 6 && run.InTurn(); ++moves) {
        const std::string picture = board->Picture();
        EXPECT_LE(Letters(picture, 'R'), 2) << "before move " << moves + 1 << ": " << picture;
        ASSERT_EQ(board->goals.size(), 1u);
        EXPECT_EQ(board->goals[0].GetRemainingCount(), Letters(picture, 'B'))
            << "a goal on the standing blue counts those on the board: " << picture;
        int col = 0, row = 0;
        ASSERT_TRUE(FindGroup(picture, col, row)) << picture;
        const std::string moveLine = "board level move " + std::to_string(moves + 1) + " ";
        GXProto::PZGame::Instance()->OnGridCellClick(board->GetGridCell(col, row), 0);
        ASSERT_TRUE(run.world.StepUntil(
            [&] { return run.journey.Count(moveLine) == 1 && (run.InTurn() || run.Ended()); }, 3000));
        EXPECT_LE(Letters(board->Picture(), 'R'), 2) << "after move " << moves + 1 << ": " << board->Picture();
    }
    EXPECT_GE(moves, 3) << "the level plays several moves";
}

// Every spawner draws red in swap mode: the fill's passes end with lines left, and each cascade
// refills with more. The level ends as a board without a move does, well inside the run.
TEST(LevelRuns, ASwapLevelWhoseSpawnersKeepMakingLinesEndsWithADataError) {
    Engine::LogCapture log;
    SpawnedLevelRun run(902, SpawnedLevel(Entry(0, "Red"), ", \"maxMoves\": 5"), true);
    bool frontEnd = false;
    run.world.AddScene(GXGame::FRONTENDSCENE_NAME, [&](Engine::Scene&) { frontEnd = true; });
    // A hundred cascades of a few seconds each.
    ASSERT_TRUE(run.world.StepUntil([&] { return frontEnd || run.game->gameState == S::GameOver; }, 60000))
        << "the level never ended: " << GXProto::CollapseBoardBusy() << " after "
        << GXProto::PZGame::Instance()->cascadeCount << " cascades";
    EXPECT_TRUE(log.Contains("DATA ERROR: level 902 still makes lines after 100 cascades of one move"));
    EXPECT_EQ(run.journey.Count("level state GameOver"), 1);
    EXPECT_EQ(run.journey.Count("board level end lose "), 1);
    EXPECT_EQ(run.journey.Count("board level play "), 0) << "no turn ever opened";
    // Nothing is left to play: the player is taken back to the front end.
    EXPECT_TRUE(frontEnd || run.world.StepUntil([&] { return frontEnd; }, 10));
}


} // namespace
