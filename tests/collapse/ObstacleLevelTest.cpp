// A level with a moving obstacle played in the level scene: the obstacle steps to a neighbouring
// gem at the turn's end, through the board's end-of-turn pass, and the next turn opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacleMoving.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/LevelMode.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"

namespace {

namespace fs = std::filesystem;
using namespace GXProto;

// Plays one turn of a real level in the full scene, with the sample level's text edited so that a
// moving obstacle takes the place of a crate. The edited copy is written to a temporary folder as
// level 77, and the text assets are pointed there before the scene is built. The test then waits
// for rest, taps a match beside the obstacle, waits for the turn to finish, and checks the
// obstacle's layers, its new cell and the game state.
TEST(MovingObstacles, ALevelsMovingObstacleStepsAtTheTurnsEndAndTheNextTurnOpens) {
    // Level 5 of the sample data with a moving obstacle of five layers in place of its crate.
    std::ifstream in(QUILLFEN_SOURCE_DIR "/data/resources/Levels/Level5.json");
    ASSERT_TRUE(in) << "run from the source folder";
    std::stringstream text;
    text << in.rdbuf();
    std::string level = text.str();
    const std::string crate = "Obstacle_Crate\"";
    // Each find is asserted first, because replace would throw on npos if the sample level no
    // longer held the text.
    ASSERT_NE(level.find(crate), std::string::npos);
    level.replace(level.find(crate), crate.size(), "Obstacle_Moving\"");
    // Cells are numbered row by row from 0 across five columns, so cell 17 is row 3, column 2 (3 *
    // 5 + 2), the cell read back below.
    const std::string layers = "\"gridcell17_Block_startingCounter\": 2";
    ASSERT_NE(level.find(layers), std::string::npos);
    level.replace(level.find(layers), layers.size(), "\"gridcell17_Block_startingCounter\": 5");
    const fs::path folder = fs::temp_directory_path() / ("quillfen-moving-level-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Levels");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the level is loaded.
    std::ofstream(folder / "Levels" / "Level77.json") << level;
    Engine::Testing::World world;
    Engine::TextAssets::SetFolder(folder.string());
    GXGame::BuildBoardScene(77, false);
    Engine::GameObject::Create("GXGame")->AddComponent<GXGame>()->levelToLoad = 77;
    const auto atRest = [] { return CollapseBoardBusy().empty(); };
    ASSERT_TRUE(world.StepUntil(atRest, 2000));
    PZGameBoard* board = PZGameBoard::Instance();
    EXPECT_EQ(board->Picture(), "BYGPB/GPBYG/BBYGP/RRoBY/YBRRG") << PZGame::Instance()->levelError;
    auto* mover = dynamic_cast<PZGameBlockMovingObstacle*>(board->GetGridCell(2, 3)->block.Get());
    ASSERT_NE(mover, nullptr);
    // The tap matches the two R gems at columns 0 and 1 of row 3. The second one touches the
    // obstacle, which drops from 5 layers to 4.
    PZGame::Instance()->OnGridCellClick(board->GetGridCell(0, 3), 0);
    ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->GetTurnCount() == 1 && atRest(); }, 3000));
    EXPECT_EQ(mover->Counter(), 4) << "the match beside it took a layer";
    ASSERT_TRUE(mover->gridCell);
    // The match empties no cell in the obstacle's own column, so the offset comes from its step. A
    // sum of 1 rules out staying put, as well as a diagonal.
    const int dc = mover->gridCell->gridColumn - 2, dr = mover->gridCell->gridRow - 3;
    EXPECT_EQ(std::abs(dc) + std::abs(dr), 1) << "one step to a side neighbour";
    EXPECT_EQ(GXGame::Instance()->gameState, GXGame::GameState::Turn);
    Engine::TextAssets::SetFolder("");
    fs::remove_all(folder);
}

} // namespace
