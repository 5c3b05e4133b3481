// Obstacles that turn cells into bubble tiles: the soap turns the square around it once its hit
// has settled, the fish one random cell; both stop at the board's tile limits, and a gem on a
// turned cell stays in it.
#include <gtest/gtest.h>

#include <string>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/cells/PZGameGridCellOverlayTiles.h"
#include "collapse/board/obstacles/PZGameBlockObstacleBubbles.h"
#include "engine/objects/GameObject.h"

namespace {

using namespace GXProto;
using DestroyType = PZGameBlock::DestroyType;

// Declared after the World in each test, so it goes before the World does. The board, driver and
// tile are plain pointers that it does not delete, and the driver is given the address of its
// recorder, so a fixture must not be copied or moved while its driver is in use.
struct Fixture {
    explicit Fixture(const std::string& picture, int limit = -1) {
        CollapseTest::RegisterObstacleTemplates();
        board = CollapseTest::BoardFromPicture(picture);
        // With spawning on, new gems could fill the empty cells and the pictures compared at the
        // end would no longer hold.
        for (auto& spawner : board->spawners) {
            spawner->spawningEnabled = false;
        }
        // A negative limit leaves the board's own limits alone; 0 would still count as a limit.
        if (limit >= 0) {
            PZGameBoardTileSpawnLimit l;
            l.tileName = "GridCell_Bubble";
            l.maxBoardCount = limit;
            // Replaces the whole list, so the bubble limit is the only one the board has.
            board->tileSpawnLimits = {l};
        }
        driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
        tile = Engine::Resources::Load("Prefabs_GX/Battle/GridCells/GridCell_Bubble")->GetComponent<PZGameGridCell>();
    }
    // The cells turned into bubbles, as a picture: "b" a bubble, "." any other.
    std::string Bubbles() const {
        std::string out;
        for (int r = 0; r < board->gridHeight; ++r) {
            // The slash goes before each row but the first, which gives the same row form as the
            // board pictures, such as "bb./bb./...".
            out += r ? "/" : "";
            for (int c = 0; c < board->gridWidth; ++c) {
                // The cast gives null for a cell of another type and for a missing cell, so both
                // read as ".".
                out += dynamic_cast<PZGameGridCellBubbleTile*>(board->GetGridCell(c, r)) ? 'b' : '.';
            }
        }
        return out;
    }
    CollapseTest::Recorder recorder;
    PZGameBoard* board = nullptr;
    PZGame* driver = nullptr;
    PZGameGridCell* tile = nullptr;
};

// Around (0,0) only four cells of the soap's square are on the board. Without a limit those four
// turn; with a limit of 2 the first two in the order turn, (0,0) and (0,1), which puts both
// bubbles in the left column.
TEST(BubbleObstacles, ASoapInACornerTurnsTheCellsOfItsSquareThatExist) {
    struct Case {
        int limit;
        const char* bubbles;
    };
    // Column then row: (0,0), (0,1), (1,0), (1,1).
    for (const Case& c : {Case{-1, "bb./bb./..."}, Case{2, "b../b../..."}}) {
        Engine::Testing::World world;
        Fixture f(".RG/BYP/GRB", c.limit);
        auto* soap = CollapseTest::PlaceObstacle<PZGameBlockObstacleSoap>(f.board, 0, 0, 1);
        soap->spawnedTilePrefab = f.tile;
        // The soap has one hit to give, so this call already returns true, yet the count of 1
        // below shows that the driver is still held for the tiles to come.
        EXPECT_TRUE(soap->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
        EXPECT_EQ(f.driver->directionalGemCount, 1) << "held until its tiles are placed";
        // The cap of 30 steps makes a count that is never given back fail the check below instead
        // of hanging the test.
        for (int i = 0; i < 30 && f.driver->directionalGemCount > 0; ++i) {
            world.Step();
        }
        EXPECT_EQ(f.driver->directionalGemCount, 0);
        EXPECT_EQ(f.Bubbles(), c.bubbles) << c.limit;
        // The gems on turned cells stay, anchored to the new cells.
        EXPECT_EQ(f.board->Picture(), ".RG/BYP/GRB");
        for (int r = 0; r < 2; ++r) {
            for (int col = 0; col < 2; ++col) {
                PZGameGridCell* cell = f.board->GetGridCell(col, r);
                // The soap's own corner is empty by now, so it has no link to check. Elsewhere the
                // gem must point at the cell that stands there now, not at the one it replaced.
                if (cell->block) {
                    EXPECT_EQ(cell->block->gridCell.Get(), cell);
                }
            }
        }
    }
}

// The fish picks its cell at random, so the test counts bubbles and compares no picture of them.
// It starts with 5 hits and takes 3, which leaves 2; the third comes with the limit of 2 bubbles
// already reached.
TEST(BubbleObstacles, AFishTurnsOneCellAHitAndChangesItsLookAtTheLimit) {
    Engine::Testing::World world;
    Fixture f("RGB/Y.P/GRB", 2);
    auto* fish = CollapseTest::PlaceObstacle<PZGameBlockObstacleFish>(f.board, 1, 1, 5);
    fish->spawnedTilePrefab = f.tile;
    // Set to true here so that its change to false at the limit can be seen.
    fish->shouldShakeWhenDamagedButNotDead = true;
    fish->obstacleSprites = {Engine::Sprite::Create("fish", {8, 8}), Engine::Sprite::Create("tired fish", {8, 8})};
    const auto bubbles = [&] {
        int n = 0;
        for (char ch : f.Bubbles()) {
            n += ch == 'b';
        }
        return n;
    };
    fish->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    EXPECT_EQ(bubbles(), 1);
    EXPECT_TRUE(fish->shouldShakeWhenDamagedButNotDead);
    fish->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    EXPECT_EQ(bubbles(), 2);
    EXPECT_FALSE(fish->shouldShakeWhenDamagedButNotDead) << "the limit is reached";
    // The first sprite is dropped at the limit, and the one that stays is the tired look.
    ASSERT_EQ(fish->obstacleSprites.size(), 1u);
    EXPECT_EQ(fish->obstacleSprites[0]->name, "tired fish");
    fish->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    EXPECT_EQ(bubbles(), 2);
    EXPECT_EQ(fish->Counter(), 2) << "every hit is still taken";
    // The "o" in the middle is the fish, still in its cell, and the gems around it are unchanged.
    EXPECT_EQ(f.board->Picture(), "RGB/YoP/GRB");
}

TEST(BubbleObstacles, AFishWithNoCellToTurnStillTakesTheHit) {
    Engine::Testing::World world;
    Fixture f(".../.../...");
    // Obstacles fill all nine cells, so no gem is left on a cell that the fish could turn.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            CollapseTest::PlaceObstacle(f.board, c, r, 1);
        }
    }
    auto* fish = dynamic_cast<PZGameBlockObstacle*>(f.board->GetGridCell(1, 1)->block.Get());
    ASSERT_NE(fish, nullptr);
    // The middle obstacle has to leave the board's keeping and its cell before the fish is placed
    // there.
    f.board->RemoveBlock(fish);
    Engine::Object::Destroy(fish->gameObject());
    f.board->GetGridCell(1, 1)->SetBlock(nullptr);
    auto* real = CollapseTest::PlaceObstacle<PZGameBlockObstacleFish>(f.board, 1, 1, 2);
    real->spawnedTilePrefab = f.tile;
    // False because the fish had 2 hits and one is left; finding no cell to turn does not give the
    // hit back.
    EXPECT_FALSE(real->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
    EXPECT_EQ(real->Counter(), 1);
    EXPECT_EQ(f.Bubbles(), ".../.../...");
}

} // namespace
