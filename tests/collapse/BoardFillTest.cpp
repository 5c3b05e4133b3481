// The fill from the spawners: rows from the bottom, each column stacking its entries upward, and
// the tap board's promise of a group kept by its last cell.
#include <gtest/gtest.h>

#include <string>

#include "BoardKit.h"
#include "CollapseTables.h"
#include "collapse/board/driver/PZGame.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/GameObject.h"

namespace {

// Checks how a board is filled from its spawners, using short level texts whose lists are drawn in
// sequence so that the exact board is known beforehand. A test makes a board, gives it a level
// with Setup, calls FillBoard and compares Picture, which lists the rows from the top, parted by
// slashes. Where the game mode matters, a PZGame driver is created and its mode set before the
// fill. A fill that spreads over frames needs the world stepped until its callback runs or
// isFillingBoard drops, and the coroutine manager's forced yield is static state that has to be
// reset afterwards.
class BoardFill : public CollapseTest::CollapseTables {};

// Lists run from the bottom cell up, so column A becomes blue, green, red and the three columns
// read from the top give RBR/GYB/BRG. No two neighbours in that board share a colour, which is
// what makes it useful: a group can stand on it only if the fill changes a colour.
const char* kLevel3 = R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0, "maxMoves": -1,
  "spawner0_spawnOrder": "Sequential", "spawner0_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Blue",
    "spawnBlockPrefab1": "Prefabs_GX/Battle/Blocks/Block_Green", "spawnBlockPrefab2": "Prefabs_GX/Battle/Blocks/Block_Red"},
  "spawner1_spawnOrder": "Sequential", "spawner1_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Red",
    "spawnBlockPrefab1": "Prefabs_GX/Battle/Blocks/Block_Yellow", "spawnBlockPrefab2": "Prefabs_GX/Battle/Blocks/Block_Blue"},
  "spawner2_spawnOrder": "Sequential", "spawner2_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Green",
    "spawnBlockPrefab1": "Prefabs_GX/Battle/Blocks/Block_Blue", "spawnBlockPrefab2": "Prefabs_GX/Battle/Blocks/Block_Red"}})";

// The last cell filled is C1, at the top right. Its list says red, but the blue cells B1 to its
// left and C2 below it let it turn blue, which joins three blues into one group.
TEST_F(BoardFill, TheLastCellOfATapBoardTakesANeighboursColourWhenNoGroupStands) {
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    GXProto::PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    driver->gameMode = GXProto::PZGame::GameMode::Tap1ToMatch2;
    board->Setup(std::string(kLevel3));
    int done = 0;
    board->FillBoard(false, false, [&] { ++done; }, true, true, true);
    // The second argument is false here, so the whole fill runs inside the call and the callback
    // has already come when it returns.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(board->hasFilledBoard);
    EXPECT_FALSE(board->isFillingBoard);
    // As written C1 would be red and the board would hold no group.
    EXPECT_EQ(board->Picture(), "RBB/GYB/BRG");
    EXPECT_TRUE(board->AreThereAnyMatches(nullptr, true));
}

// The fourth argument asks for the promised group. With it false, C1 keeps the red of its list.
TEST_F(BoardFill, WithoutThePromiseTheSpawnersAloneDecide) {
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    board->Setup(std::string(kLevel3));
    board->FillBoard(false, false, {}, false, true, true);
    EXPECT_EQ(board->Picture(), "RBR/GYB/BRG");
    // A full board fills nothing more and still calls back once.
    int done = 0;
    // The promise is asked for this time, yet the board still holds no group afterwards: only a
    // cell being filled can be recoloured, and a full board has none.
    board->FillBoard(false, false, [&] { ++done; }, true, true, true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(board->Picture(), "RBR/GYB/BRG");
}

// The exchange covers the whole board and not just the group: A3, the blue cell at the bottom left
// that touches no other blue, turns purple along with B1, C1 and C2.
TEST_F(BoardFill, AForcedColourTakesThePlaceOfTheFirstPossibleMovesColour) {
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    GXProto::PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    driver->gameMode = GXProto::PZGame::GameMode::Tap1ToMatch2;
    board->Setup(std::string(kLevel3));
    board->forcePotentialMatchGemType = GXProto::GemType::Purple;
    board->FillBoard(false, true, {}, true, true, true);
    // The blue group becomes purple; no purple stood on the board to turn blue.
    EXPECT_EQ(board->Picture(), "RPP/GYP/PRG");
    ASSERT_TRUE(board->forcedPotentialMatch);
    // The forced colour is used up by one fill, so a later fill would not exchange colours again.
    EXPECT_EQ(board->forcePotentialMatchGemType, GXProto::GemType::None);
}

// The last argument is false, so the blocks really fall. No frame is stepped before the checks,
// because positions and delays must be read while the blocks are still at their starting places.
TEST_F(BoardFill, ANewBlockStartsABoardHeightAboveItsCellAndFallsColumnByColumn) {
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    board->Setup(std::string(kLevel3));
    board->FillBoard(false, true, {}, false, true, false);
    // Rows count from the top, so row 2 of a board three high is the bottom one.
    const GXProto::PZGameGridCell* bottomLeft = board->GetGridCell(0, 2);
    const GXProto::PZGameBlock* block = bottomLeft->block.Get();
    EXPECT_FLOAT_EQ(block->transform()->position().y, board->GetDropPosition(bottomLeft).y);
    EXPECT_TRUE(block->IsDropping());
    EXPECT_EQ(block->initialFallDelay, 0.0f);
    // The delay grows by one gemWaterfallAmount a column: none for column 0, twice the amount for
    // column 2.
    EXPECT_FLOAT_EQ(board->GetGridCell(2, 2)->block->initialFallDelay, 2 * board->gemWaterfallAmount);
    EXPECT_FALSE(board->IsDoneDroppingBlocks(false, false));
}

TEST_F(BoardFill, ASlicedFillSpreadsOverFramesAndGivesTheSameBoard) {
    std::string atOnce;
    {
        GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
        board->Setup(std::string(kLevel3));
        board->FillBoard(false, false, {}, false, true, true);
        atOnce = board->Picture();
        // The first board is switched off so that it takes no part while the world is stepped for
        // the second.
        board->gameObject()->SetActive(false);
    }
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>()->gameMode =
        GXProto::PZGame::GameMode::Swap2ToMatch3;
    board->Setup(std::string(kLevel3));
    // Has to be set before the fill starts. Without it the nine cells could be done within the
    // call's own frame and the test would show nothing about slicing.
    OrvCore::OrvCoroutineManager::ForceYieldEvery(3);
    int done = 0;
    board->FillBoard(false, true, [&] { ++done; }, false, true, true);
    EXPECT_EQ(done, 0) << "the slices end within the call's frame";
    EXPECT_TRUE(board->isFillingBoard);
    int frames = 0;
    // The cap of 100 frames turns a fill that never ends into a failed check instead of an endless
    // loop.
    while (done == 0 && frames < 100) {
        world.Step();
        ++frames;
    }
    OrvCore::OrvCoroutineManager::ResetForTests();
    EXPECT_EQ(done, 1);
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(board->isFillingBoard);
    EXPECT_EQ(board->Picture(), atOnce);
}

// Across frames: a new block waits hidden until the reveal, makes one fall (the waterfall's), and
// the routine waits for a move search before its reveal.
TEST_F(BoardFill, ASlicedFillHidesItsBlocksUntilTheRevealFallsOnceAndSearchesForMoves) {
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>()->gameMode =
        GXProto::PZGame::GameMode::Swap2ToMatch3;
    for (bool silent : {false, true}) {
        GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
        board->Setup(std::string(kLevel3));
        // The search resets its answer: a stale true shows whether it ran.
        board->areThereAnyPotentialMatchesResult = true;
        // A yield at each chance gives the finest slicing, and so the most frames in which a block
        // could be seen or could land too early.
        OrvCore::OrvCoroutineManager::ForceYieldEvery(1);
        int done = 0;
        board->FillBoard(
            false, true, [&] { ++done; }, false, true, silent);
        bool sawHidden = false;
        int landedEarly = 0;
        for (int frames = 0; done == 0 && frames < 200; ++frames) {
            // The blocks are looked at before the world steps, so the first look comes straight
            // after the call. Empty entries are skipped, since the list is read while the fill is
            // still going on.
            for (const auto& b : board->blocks) {
                sawHidden = sawHidden || (b && !b->gameObject()->activeSelf());
                landedEarly += b ? b->landings : 0;
            }
            world.Step();
        }
        OrvCore::OrvCoroutineManager::ResetForTests();
        ASSERT_EQ(done, 1) << silent;
        EXPECT_TRUE(sawHidden) << silent;
        EXPECT_EQ(landedEarly, 0) << silent << ": nothing lands before the reveal";
        for (const auto& b : board->blocks) {
            EXPECT_TRUE(b->gameObject()->activeSelf()) << silent;
            EXPECT_LE(b->fallWaypoints.size(), 1u) << silent << ": one leg to its cell";
            // When the callback comes the blocks are shown but still at their drop positions: the
            // fall begins after the reveal, in the silent round as well.
            EXPECT_FLOAT_EQ(b->transform()->position().y, board->GetDropPosition(b->gridCell.Get()).y)
                << silent;
        }
        for (int frames = 0; !board->IsDoneDroppingBlocks(false, false) && frames < 600; ++frames) {
            world.Step();
        }
        ASSERT_TRUE(board->IsDoneDroppingBlocks(false, false)) << silent;
        // The landing's bounce settles before the places are compared.
        for (int frames = 0; frames < 300; ++frames) {
            world.Step();
        }
        for (const auto& b : board->blocks) {
            EXPECT_EQ(b->landings, 1) << silent << ": each block lands once, in its cell";
            EXPECT_NEAR(b->transform()->position().y, b->gridCell->transform()->position().y, 0.01f)
                << silent;
        }
        // The right answer is found by a direct search first, and the stored one is then set to
        // its opposite. The fill below has no cell left to fill, so only its own move search can
        // turn the stored answer right again.
        const bool expected = board->AreThereAnyPotentialMatches(false, false, -1, -1);
        board->areThereAnyPotentialMatchesResult = !expected;
        board->FillBoard(false, true, {}, false, true, silent);
        for (int frames = 0; board->isFillingBoard && frames < 200; ++frames) {
            world.Step();
        }
        EXPECT_EQ(board->areThereAnyPotentialMatchesResult, expected) << silent << ": the search ran";
        board->gameObject()->SetActive(false);
    }
}

} // namespace

namespace {

// Column A stacks three reds from the bottom: as written the first fill holds a line.
const char* kLinedLevel = R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0, "maxMoves": -1,
  "spawner0_spawnOrder": "Sequential", "spawner0_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Red",
    "spawnBlockPrefab1": "Prefabs_GX/Battle/Blocks/Block_Red", "spawnBlockPrefab2": "Prefabs_GX/Battle/Blocks/Block_Red",
    "spawnBlockPrefab3": "Prefabs_GX/Battle/Blocks/Block_Green", "spawnBlockPrefab4": "Prefabs_GX/Battle/Blocks/Block_Blue",
    "spawnBlockPrefab5": "Prefabs_GX/Battle/Blocks/Block_Yellow"},
  "spawner1_spawnOrder": "Sequential", "spawner1_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Blue",
    "spawnBlockPrefab1": "Prefabs_GX/Battle/Blocks/Block_Yellow", "spawnBlockPrefab2": "Prefabs_GX/Battle/Blocks/Block_Green"},
  "spawner2_spawnOrder": "Sequential", "spawner2_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Yellow",
    "spawnBlockPrefab1": "Prefabs_GX/Battle/Blocks/Block_Green", "spawnBlockPrefab2": "Prefabs_GX/Battle/Blocks/Block_Blue"}})";

// As written column A would be three reds, a line. They are removed and the column takes its next
// three entries, green, blue and yellow from the bottom, which gives YGB/BYG/GBY with no line in
// it.
TEST_F(BoardFill, ASwapBoardsFirstFillLeavesNoReadyMadeLine) {
    for (bool sliced : {false, true}) {
        GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
        GXProto::PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
        driver->gameMode = GXProto::PZGame::GameMode::Swap2ToMatch3;
        driver->board = board;
        board->Setup(std::string(kLinedLevel));
        int done = 0;
        board->FillBoard(true, sliced, [&] { ++done; }, false, false, true);
        // In the unsliced round the callback has already come and no frame is stepped; the sliced
        // one gets up to 50.
        for (int i = 0; i < 50 && !done; ++i) {
            world.Step();
        }
        EXPECT_EQ(done, 1) << sliced;
        EXPECT_FALSE(board->AreThereAnyMatches(nullptr, true)) << board->Picture();
        // The reds went quietly and column A refilled with its next entries.
        EXPECT_EQ(board->Picture(), "YGB/BYG/GBY") << sliced;
        EXPECT_EQ(driver->GetPuzzleState(), GXProto::PZGame::PuzzleState::None) << "the quiet passes decide no turn";
        EXPECT_EQ(board->GetDestroyedBlockCount(GXProto::GemType::Red, GXProto::ObstacleType::None), 0)
            << "quiet destructions are not tallied";
        // Board and driver are both removed, and a frame is stepped to let that take effect, so
        // the next round does not meet those of this one.
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(driver->gameObject());
        world.Step();
    }
}

} // namespace
