// The drop: blocks fall straight into the empty cells below, through pass-through cells, and
// diagonally where the board allows it, left before right; nothing is made or lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardKit.h"
#include "collapse/board/driver/PZGame.h"
#include "engine/objects/GameObject.h"

namespace {

// "+" marks a pass-through cell (holds no block, lets blocks fall through; drawn ":"), "#" a wall.
GXProto::PZGameBoard* Board(const std::string& picture, bool diagonal) {
    std::string plain = picture;
    for (char& ch : plain) {
        if (ch == '+' || ch == '#') {
            ch = '.';
        }
    }
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(plain);
    int r = 0, c = 0;
    for (char ch : picture) {
        if (ch == '/') {
            ++r;
            c = 0;
            continue;
        }
        if (ch == '+' || ch == '#') {
            GXProto::PZGameGridCell* cell = board->GetGridCell(c, r);
            cell->canContainBlock = false;
            cell->passThrough = ch == '+';
        }
        ++c;
    }
    board->allowDiagonalDropping = diagonal;
    // No refill: the drop alone is under test.
    for (auto& spawner : board->spawners) {
        spawner->spawningEnabled = false;
    }
    return board;
}

TEST(BoardDrop, BlocksFallAsFarAsTheyGo) {
    struct Case {
        const char* before;
        bool diagonal;
        const char* after;
    };
    const Case cases[] = {
        // Straight down, a column keeping its order.
        {"RB./G../...", false, ".../R../GB."},
        // Through a pass-through cell to the cell below it.
        {"R../+../...", false, ".../:../R.."},
        // A wall stops the fall; without diagonal drops the block stays above it.
        {"R../#../...", false, "R../#../..."},
        // Diagonally past the wall: left before right.
        {".R./.#./...", true, ".../.#./R.."},
        {"R../#../...", true, ".../#../.R."},
        // A block that can slide diagonally and then straight ends at the bottom.
        {"..R/..#/.../...", true, ".../..#/.../.R."},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        GXProto::PZGameBoard* board = Board(c.before, c.diagonal);
        const std::size_t count = board->blocks.size();
        board->DropBlocks(true);
        EXPECT_EQ(board->Picture(), c.after) << c.before;
        EXPECT_EQ(board->blocks.size(), count);
        EXPECT_FALSE(board->IsDroppingBlocks());
        for (const auto& cell : board->gridCells) {
            if (cell->block) {
                EXPECT_EQ(cell->block->gridCell.Get(), cell.Get()) << c.before;
            }
        }
    }
}

TEST(BoardDrop, ADropRefillsFromTheSpawnersAndTheDriverWaitsForIt) {
    Engine::Testing::World world;
    GXProto::PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard();
    driver->board = board;
    board->Setup(std::string(R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0,
        "spawner0_spawnOrder": "Sequential", "spawner0_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Red"},
        "spawner1_spawnOrder": "Sequential", "spawner1_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Blue"},
        "spawner2_spawnOrder": "Sequential", "spawner2_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Green"}})"));
    driver->DropBlocks(false, false, false, false, false);
    EXPECT_EQ(board->Picture(), "RBG/RBG/RBG");
    EXPECT_EQ(driver->GetPuzzleState(), GXProto::PZGame::PuzzleState::WaitForBlocksToDrop);
    // Cleared, every block falls one screen height below where it stands and is gone only once
    // it arrives.
    const std::vector<Engine::Ref<GXProto::PZGameBlock>> listed = board->blocks;
    std::vector<float> startY;
    for (const auto& b : listed) {
        startY.push_back(b->transform()->localPosition().y);
    }
    board->ClearBoard();
    ASSERT_EQ(board->blocks.size(), 9u);
    const float screen = board->GetScreenHeightInWorldUnits();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        ASSERT_FALSE(listed[i]->fallWaypoints.empty());
        EXPECT_FLOAT_EQ(listed[i]->fallWaypoints.back().dest.y, startY[i] - screen);
    }
    EXPECT_EQ(board->Picture(), "RBG/RBG/RBG");
    int frames = 0;
    for (; !board->blocks.empty() && frames < 1000; ++frames) {
        world.Step();
        for (const auto& b : listed) {
            if (b && !b->fallWaypoints.empty()) {
                EXPECT_EQ(b->landings, 0) << "a block leaves at its last landing";
            }
        }
    }
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(board->blocks.empty());
    world.Step();
    EXPECT_EQ(board->Picture(), ".../.../...");
    for (const auto& b : listed) {
        EXPECT_FALSE(b);
    }
}

} // namespace
