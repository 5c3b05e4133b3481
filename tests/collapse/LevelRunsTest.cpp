// Levels played through the level game's own loader: the board limits hold on the board itself,
// goals on pieces standing read the board, a level whose spawners keep making lines ends instead
// of cascading for ever, the first fill leaves out the pieces kept for later, an obstacle's piece
// reaches its goal icon after the obstacle has gone, and a retry plays the same level again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlayKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/TempPopup.h"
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

// Where the first line that starts with prefix stands (the count of lines when none does).
std::ptrdiff_t FirstAt(const CollapseTest::Recorder& journey, const std::string& prefix) {
    return std::find_if(journey.lines.begin(), journey.lines.end(),
                        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
           journey.lines.begin();
}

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



// Entries flagged for later never come in the first fill; with nothing else to draw, the first
// fill leaves its cells empty and the level still reaches a turn or its end.
TEST(LevelRuns, TheFirstFillLeavesOutTheEntriesKeptForLater) {
    struct Case {
        const char* name;
        std::string list;
        const char* filled;
    };
    const Case cases[] = {
        {"red, then a flagged blue", Entry(0, "Red") + Entry(1, "Blue", true), "board level filled RRR/RRR/RRR"},
        {"every entry flagged", Entry(0, "Red", true) + Entry(1, "Blue", true), "board level filled .../.../..."},
    };
    int number = 910;
    for (const Case& c : cases) {
        SpawnedLevelRun run(number++, SpawnedLevel(3, [&](int) { return c.list; }, ", \"maxMoves\": 3"), false);
        ASSERT_TRUE(run.world.StepUntil([&] { return run.InTurn() || run.game->gameState == S::GameOver; }, 3000))
            << c.name << ": " << GXProto::CollapseBoardBusy();
        ASSERT_GE(run.journey.Count("board level filled "), 1) << c.name;
        EXPECT_EQ(run.journey.lines[std::size_t(FirstAt(run.journey, "board level filled "))], c.filled) << c.name;
    }
}

// A 3 x 3 board with an obstacle beside a red column; its goal is that one obstacle. The
// obstacle's piece flies to the goal's icon once the obstacle is cleared, though the obstacle
// itself goes at the end of that frame.
TEST(LevelRuns, AnObstaclesPieceFliesToItsGoalIconAfterTheObstacleHasGone) {
    struct Case {
        const char* obstacle;
        int taps;
    };
    int number = 920;
    for (const Case& c : {Case{"Obstacle_MagicHat", 1}, Case{"Obstacle_Oyster", 2}}) {
        const char* letters = "RBYRYBRHG";
        std::string cells;
        for (int i = 0; i < 9; ++i) {
            const std::string block = letters[i] == 'H' ? c.obstacle
                                      : letters[i] == 'R' ? "Block_Red"
                                      : letters[i] == 'B' ? "Block_Blue"
                                      : letters[i] == 'Y' ? "Block_Yellow"
                                                          : "Block_Green";
            cells += ", \"gridcell" + std::to_string(i) + "_objectprefab\": \"Prefabs_GX/Battle/Blocks/" + block + "\"";
        }
        const std::string keys = cells + ", \"useGoals\": true, \"goalCount\": 1, \"goal0_goalType\": \"ClearPieces\","
                                         " \"goal0_gemType\": \"Obstacle\", \"goal0_gemCount\": 1, \"maxMoves\": 3";
        SpawnedLevelRun run(number++, SpawnedLevel(3, [](int column) { return Entry(0, column == 0 ? "Red" : "Purple"); }, keys),
                            false);
        ASSERT_TRUE(run.world.StepUntil([&] { return run.InTurn(); }, 3000)) << c.obstacle;
        auto* board = GXProto::GXGameBoard::Instance();
        for (int tap = 1; tap <= c.taps; ++tap) {
            GXProto::PZGame::Instance()->OnGridCellClick(board->GetGridCell(0, 2), 0);
            const std::string moveLine = "board level move " + std::to_string(tap) + " ";
            ASSERT_TRUE(run.world.StepUntil(
                [&] { return run.journey.Count(moveLine) == 1 && (run.InTurn() || run.Ended()); }, 3000))
                << c.obstacle << " tap " << tap;
        }
        ASSERT_TRUE(run.world.StepUntil([&] { return run.journey.Count("hud goal 0 0") == 1; }, 600))
            << c.obstacle << " never reached its goal icon";
        const auto cleared = FirstAt(run.journey, "board level obstacle cleared 1 2 ");
        const auto flown = FirstAt(run.journey, "board level objective 1 2 goal 0");
        const auto counted = FirstAt(run.journey, "hud goal 0 0");
        EXPECT_LT(cleared, flown) << c.obstacle;
        EXPECT_LT(flown, counted) << c.obstacle;
        EXPECT_LT(counted, std::ptrdiff_t(run.journey.lines.size())) << c.obstacle;
        EXPECT_EQ(run.journey.Count("board level objective "), 1) << c.obstacle << ": one piece flies";
    }
}

// Level 12 from the sample data is lost and the lost prompt's "Retry" is pressed: the same level
// is set up and filled again from its own file.
// The level game hands the driver itself as host and a way to its current player; the driver
// may stay after the level game has gone, and then answers to no host.
TEST(LevelRuns, TheDriverForgetsTheLevelGameOnceItHasGone) {
    const std::string list = Entry(0, "Red") + Entry(1, "Blue") + Entry(2, "Green") + Entry(3, "Yellow");
    SpawnedLevelRun run(905, SpawnedLevel(list, ", \"maxMoves\": 6"), false);
    ASSERT_TRUE(run.world.StepUntil([&] { return run.InTurn(); }, 3000)) << GXProto::CollapseBoardBusy();
    GXProto::PZGame* driver = GXProto::PZGame::Instance();
    ASSERT_EQ(driver->HostHandler(), run.game);
    ASSERT_TRUE(driver->hostCurrentPlayer);
    EXPECT_TRUE(driver->audioSource) << "the scene gives the driver a source of its own";
    Engine::Object::DestroyImmediate(run.game->gameObject());
    EXPECT_EQ(driver->HostHandler(), nullptr);
    EXPECT_EQ(driver->EventHandler(), nullptr);
    EXPECT_FALSE(driver->hostCurrentPlayer);
}

TEST(LevelRuns, RetryStartsTheSameLevelAgain) {
    Engine::Testing::World world;
    CollapseTest::Recorder journey;
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    GXGame::BuildBoardScene(12, false);
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->levelToLoad = 12;
    const auto inTurn = [&] { return game->gameState == S::Turn && GXProto::CollapseBoardBusy().empty(); };
    ASSERT_TRUE(world.StepUntil(inTurn, 2000)) << GXProto::CollapseBoardBusy();
    auto* board = GXProto::PZGameBoard::Instance();
    GXProto::PZGame::Instance()->OnGridCellClick(board->GetGridCell(0, 4), 0);
    ASSERT_TRUE(world.StepUntil([&] { return journey.Count("level popup lose ") == 1; }, 3000));
    ASSERT_TRUE(GXProto::TempPopup::HasInstance());
    GXProto::TempPopup* popup = GXProto::TempPopup::Instance();
    ASSERT_FALSE(popup->usedButtons.empty());
    popup->OnButtonPressed(popup->usedButtons[0]);
    ASSERT_TRUE(world.StepUntil([&] { return journey.Count("board level grid setup ") == 2 && inTurn(); }, 3000))
        << GXProto::CollapseBoardBusy();
    Engine::TextAssets::SetFolder("");
    EXPECT_EQ(journey.Count("board level grid setup YGBYG/GBYGB/BYGBY/RRYRG/RRBRY"), 2);
    EXPECT_EQ(journey.Count("board level filled YGBYG/GBYGB/BYGBY/RRYRG/RRBRY"), 2);
    EXPECT_EQ(journey.Count("level start 12 moves=1 "), 2) << "the level's own move limit again";
    EXPECT_EQ(board->Picture(), "YGBYG/GBYGB/BYGBY/RRYRG/RRBRY");
}

} // namespace
