// Shuffles: a board without a move at the start of play is shuffled and play comes back with a
// move; the pattern without a move holds none; an area shuffle keeps to its area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "GemEffectsSeen.h"
#include "content/OrvLODManager.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"

namespace {

using ClassicTest::ClassicBoard;
// Drives a real board, and in some tests a PZGame driver, frame by frame through the fixture's
// world, and reads results back as a text picture. A picture lists the rows from the top, one
// letter per gem, with a slash between rows, so a board of width w uses w + 1 characters per row;
// the substring and modulo checks rest on that. Driver tests wait for IsReady before they touch
// the board, then start play and step until the state returns to Play. Area tests run
// ShuffleCoroutine directly with column, row, width and height, and learn of its end through the
// callback.
class ClassicShuffle : public ClassicBoard {};

TEST_F(ClassicShuffle, APatternWithoutAMoveHoldsNone) {
    PZGameBoard* board = MakeBoard(8, 8, true);
    ClassicTest::GemEffectsSeen seen;
    board->MakeNoPotentialMatches();
    // Row 1 starts at character 9, after eight letters and a slash. It is row 0's RYB cycle begun
    // one colour later, so neighbours differ both across and down.
    EXPECT_EQ(board->Picture().substr(0, 8), "RYBRYBRY");
    EXPECT_EQ(board->Picture().substr(9, 8), "YBRYBRYB");
    std::vector<std::string> everyCell;
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            everyCell.push_back(std::to_string(c) + "," + std::to_string(r));
        }
    }
    std::sort(everyCell.begin(), everyCell.end());
    // Comparing whole lists catches a cell with no effect, a cell with two and an effect outside
    // the grid alike, which a bare count of 64 would not.
    EXPECT_EQ(seen.Cells(), everyCell) << "each spawned gem shows the gem effect once";
    EXPECT_FALSE(board->AreThereAnyMatches(nullptr, true));
    EXPECT_FALSE(board->AreThereAnyPotentialMatches(false, false, 0, false, false, 3));
    CheckBoardConsistent(*board);
}

TEST_F(ClassicShuffle, PlayOnABoardWithoutAMoveShufflesAndComesBackWithOne) {
    PZGameBoard* board = MakeBoard(8, 8);
    PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
    int shuffles = 0;
    driver->onShuffle = [&](bool) { ++shuffles; };
    driver->StartGame();
    // The board is arranged only once the driver is ready, so start-up work is over before the
    // pattern without a move goes in.
    ASSERT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 600));
    board->MakeNoPotentialMatches();
    driver->BeginPuzzleGameplay(true);
    // No frame is stepped between the call and this check: the search for a move happens inside
    // BeginPuzzleGameplay, and the state has changed by the time it returns.
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Reshuffling);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == PZGame::PuzzleState::Play; }, 2400));
    // At least one, not exactly one, because a random shuffle can itself end without a move and be
    // followed by another.
    EXPECT_GE(shuffles, 1);
    EXPECT_TRUE(board->AreThereAnyPotentialMatches(false, false, 0, false, false, 3));
    EXPECT_FALSE(board->AreThereAnyMatches(nullptr, true));
    EXPECT_EQ(driver->GetTurnCount(), 1) << "a shuffle is no move";
    // Play can return while gems still travel, so the consistency check waits until both dropping
    // and moving have finished.
    world.StepUntil([&] { return board->IsDoneDroppingBlocks() && board->IsDoneMovingBlocks(); }, 600);
    CheckBoardConsistent(*board);
}

// A gem table that gives nothing leaves the board empty: it used to shuffle for ever.
TEST_F(ClassicShuffle, ABoardThatNoShuffleCanMendStopsShufflingAndSaysSo) {
    // With both weights at zero no colour can be drawn, so no shuffle can ever produce a move and
    // the limit alone ends the loop.
    TableRows::Reload(GemDataManager::Instance(),
                      R"([{"GemID": "Gem_Red", "BlockColor": "Red", "NormalWeight": 0},
                          {"GemID": "Gem_Blue", "BlockColor": "Blue", "NormalWeight": 0}])");
    // The two passes cover both ways of reporting exhaustion: with a hook set it is called once
    // and nothing is logged; without one the data error is logged instead.
    for (const bool hooked : {true, false}) {
        PZGameBoard* board = MakeBoard(8, 8);
        PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
        int shuffles = 0;
        int exhausted = 0;
        driver->onShuffle = [&](bool) { ++shuffles; };
        if (hooked) {
            driver->onShufflesExhausted = [&] { ++exhausted; };
        }
        driver->StartGame();
        ASSERT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 600));
        // Capturing starts after the driver is ready and anew in each pass, so a message from the
        // first pass cannot satisfy the second.
        Engine::LogCapture log;
        driver->OnBeginTurn();
        driver->BeginPuzzleGameplay(true);
        ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == PZGame::PuzzleState::Play; }, 6000))
            << "still " << Engine::EnumToString(driver->GetPuzzleState()) << " after " << shuffles << " shuffles";
        // The extra frames would expose a shuffle started after the return to Play; the count must
        // stay at the limit.
        world.Step(120);
        EXPECT_EQ(shuffles, PZGame::MAX_SHUFFLES_WITHOUT_MOVE) << hooked;
        EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Play) << hooked;
        EXPECT_EQ(exhausted, hooked ? 1 : 0);
        // The text spells out 10, so changing MAX_SHUFFLES_WITHOUT_MOVE means changing this line
        // too.
        EXPECT_EQ(log.Contains("DATA ERROR: the classic board has no possible move after 10 shuffles"), !hooked);
        // The computer's turn without a move is bounded by the same count.
        driver->PlayMove(nullptr);
        world.Step(60);
        EXPECT_EQ(shuffles, PZGame::MAX_SHUFFLES_WITHOUT_MOVE) << hooked;
        EXPECT_EQ(board->Blocks().size(), 0u);
        // The hooks hold references to this pass's counters, so the driver must be gone before
        // they leave scope. Removing the board as well lets the next pass start with its own pair.
        Engine::Object::DestroyImmediate(driver->gameObject());
        Engine::Object::DestroyImmediate(board->gameObject());
        world.Step();
    }
}

TEST_F(ClassicShuffle, AnAreaShuffleMovesOnlyGemsOfItsArea) {
    PZGameBoard* board = BoardFromPicture("RGBYPKRG/GBYPKRGB/BYPKRGBY/YPKRGBYP", true);
    const std::string before = board->Picture();
    bool done = false;
    // Column 0, row 1, width 8, height 1: the area is the whole of row 1, characters 9 to 16 of
    // the picture.
    board->StartRoutine(board->ShuffleCoroutine([&] { done = true; }, 0, 1, 8, 1, true, false));
    ASSERT_TRUE(world.StepUntil([&] { return done; }, 1200));
    const std::string after = board->Picture();
    // Nine characters take in row 0 and its slash; the tail from 18 starts at row 2, since 2 * 9 =
    // 18.
    EXPECT_EQ(after.substr(0, 9), before.substr(0, 9)) << "row 0 is outside the area";
    EXPECT_EQ(after.substr(18), before.substr(18)) << "rows 2 and 3 are outside the area";
    std::string a = before.substr(9, 8), b = after.substr(9, 8);
    // Sorting drops the order and leaves the colours with their counts, so a gem lost, doubled or
    // swapped with another row would show.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "the row keeps its gems";
    EXPECT_FALSE(board->AreThereAnyMatches(nullptr, true));
    CheckBoardConsistent(*board);
}

// A low-end device swaps at once: no gem enters the moving list and the shuffle ends within its
// call, keeping to its column.
TEST_F(ClassicShuffle, OnALowEndDeviceTheAreaShuffleSwapsAtOnce) {
    PZGameBoard* board = BoardFromPicture("RGBY/GBYP/BYPK/YPKR/PKRG/KRGB/RGBY/GBYP", true);
    const std::string before = board->Picture();
    OrvCore::OrvLODManager::forceLowEndDevice = true;
    bool done = false;
    board->StartRoutine(board->ShuffleCoroutine([&] { done = true; }, 1, 0, 1, 8, false, false));
    // The flag is static and would reach later tests, so it is cleared at once. That is early
    // enough because the routine has already run to its end inside StartRoutine.
    OrvCore::OrvLODManager::forceLowEndDevice = false;
    EXPECT_TRUE(done) << "nothing to wait for";
    EXPECT_TRUE(board->IsDoneMovingBlocks());
    const std::string after = board->Picture();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Four columns and a slash make five characters per row, so i % 5 is the column: 11 is row
        // 2, column 1, and may change. The slashes, at remainder 4, are compared too.
        if (i % 5 != 1) {
            EXPECT_EQ(after[i], before[i]) << "only column 1 moves";
        }
    }
    EXPECT_NE(after, before);
    CheckBoardConsistent(*board);
}

TEST_F(ClassicShuffle, TheNoMatchPopupSitsBetweenTheSwappedCellsWithinTheBoardsMiddle) {
    PZGameBoard* board = Engine::GameObject::Create("PZGameBoard")->AddComponent<PZGameBoard>();
    board->gridCellSpacing = {40, 40};
    board->gemPrefab = Engine::Resources::Load(ClassicTest::kGemTemplate)->GetComponent<PZGameBlock>();
    board->Setup();
    PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
    Engine::GameObject* popupTemplate = Engine::GameObject::Create("NoMatchPopup");
    driver->noMatchPopupPrefab = popupTemplate;
    // Each gem is landed at once, so the popup is placed from resting cells and no frames need
    // stepping.
    for (const auto [c, r] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{3, 3}, std::pair{4, 3}}) {
        board->SpawnBlock(c, r, 0, 0, std::nullopt, GemType::Red, false)->FinishFalling();
    }
    driver->swappedGridCells = {board->GetGridCell(0, 0), board->GetGridCell(0, 1)};
    driver->ShowNoMatchPopup();
    ASSERT_TRUE(driver->noMatchPopup);
    EXPECT_FLOAT_EQ(driver->noMatchPopup->transform()->position().x, -110.0f) << "the left edge's -140 is clamped";
    // With 40 between cells and the grid centred on zero, rows 0 and 1 lie at 140 and 100, and
    // their midpoint is 120. Only x is clamped here.
    EXPECT_FLOAT_EQ(driver->noMatchPopup->transform()->position().y, 120.0f);
    driver->swappedGridCells = {board->GetGridCell(3, 3), board->GetGridCell(4, 3)};
    driver->ShowNoMatchPopup();
    // Columns 3 and 4 lie at -20 and 20, so the midpoint 0 is within the limits and stays as it
    // is.
    EXPECT_FLOAT_EQ(driver->noMatchPopup->transform()->position().x, 0.0f);
}

TEST_F(ClassicShuffle, TheFlipWaveTurnsEveryGemRingByRingAndPutsThemBack) {
    PZGameBoard* board = BoardFromPicture("RGB/GBR/BRG", true);
    // Column 0, row 2 is the corner farthest from where side 1's wave starts, so its gem is among
    // the last to turn and be put back.
    const Engine::Vector3 before = board->GetGridCell(0, 2)->block->transform()->localPosition();
    board->FlipGems(0);
    EXPECT_FALSE(board->IsFlippingGems()) << "side 0 is shown already";
    board->FlipGems(1);
    EXPECT_TRUE(board->IsFlippingGems());
    // Side 1's wave starts at the top-right corner: its gem turns first, the far corner not yet.
    EXPECT_TRUE(board->GetGridCell(2, 0)->IsFlippingGem());
    EXPECT_FALSE(board->GetGridCell(0, 2)->IsFlippingGem());
    ASSERT_TRUE(world.StepUntil([&] { return !board->IsFlippingGems(); }, 600));
    for (const auto& cell : board->GetGridCells()) {
        EXPECT_FLOAT_EQ(cell->block->playerTurnColorScale, 0.75f);
        EXPECT_FLOAT_EQ(cell->block->transform()->localEulerAngles().y, 0.0f);
    }
    EXPECT_FLOAT_EQ(board->GetGridCell(0, 2)->block->transform()->localPosition().x, before.x);
    EXPECT_FLOAT_EQ(board->GetGridCell(0, 2)->block->transform()->localPosition().y, before.y);
    // A cancelled flip puts the gem back at once.
    board->GetGridCell(1, 1)->FlipGem(0);
    // Three frames get the turn under way, so the cancel has something to undo. The checks follow
    // with no further step, so the reset must happen within CancelFlipGem.
    world.Step(3);
    board->GetGridCell(1, 1)->CancelFlipGem();
    EXPECT_FALSE(board->GetGridCell(1, 1)->IsFlippingGem());
    EXPECT_FLOAT_EQ(board->GetGridCell(1, 1)->block->transform()->localEulerAngles().y, 0.0f);
}

} // namespace
