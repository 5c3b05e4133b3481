// Shuffles: the random cycle, the secured pair, the driver's road from a board without a move,
// and the whole-line exchanges. Boards are drawn as letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BoardKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/powers/TempAbilityHelp.h"
#include "content/OrvLODManager.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"

namespace {

using GXProto::PZGame;
using GXProto::PZGameBoard;

std::string Sorted(std::string picture) {
    picture.erase(std::remove(picture.begin(), picture.end(), '/'), picture.end());
    std::sort(picture.begin(), picture.end());
    return picture;
}

PZGame* MakeDriver(PZGame::GameMode mode, PZGameBoard* board) {
    PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
    driver->gameMode = mode;
    driver->board = board;
    return driver;
}

TEST(Shuffles, SattoloMovesEveryEntry) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::MakeBoard();
    for (int seed : {1, 2, 3, 17, 99}) {
        board->SetRuleSeed(seed);
        for (int n : {2, 3, 5, 9, 30}) {
            std::vector<int> list;
            for (int i = 0; i < n; ++i) {
                list.push_back(i);
            }
            board->SattoloCycle(list);
            for (int i = 0; i < n; ++i) {
                EXPECT_NE(list[std::size_t(i)], i) << "seed " << seed << " size " << n;
            }
            // One cycle: following the entries from 0 visits all of them.
            int at = 0, steps = 0;
            do {
                at = list[std::size_t(at)];
                ++steps;
            } while (at != 0 && steps <= n);
            EXPECT_EQ(steps, n);
        }
    }
}

TEST(Shuffles, ATapBoardWithoutAGroupIsShuffledIntoOneAndTheTurnGoesOn) {
    for (int seed : {1, 5, 42}) {
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture("RYBG/BPGY/GBYR/YGRB");
        board->SetRuleSeed(seed);
        PZGame* driver = MakeDriver(PZGame::GameMode::Tap1ToMatch2, board);
        int done = 0;
        driver->onShuffleDone.Subscribe([&] { ++done; });
        ASSERT_FALSE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, -1));
        const std::string before = board->Picture();
        driver->BeginPuzzleGameplay(true);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(Sorted(board->Picture()), Sorted(before)) << "a shuffle makes and destroys nothing";
        EXPECT_NE(board->Picture(), before);
        EXPECT_TRUE(board->AreThereAnyPotentialMatches(false, false, 0, false, false, -1, -1))
            << board->Picture();
        EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::WaitForBlocksToDrop_Shuffle);
        EXPECT_EQ(driver->nextStateAfterDropBlocks, PZGame::PuzzleState::Play);
        EXPECT_FALSE(board->IsShuffling());
        // Every block sits in its cell, and every cell's block names it.
        for (const auto& cell : board->gridCells) {
            ASSERT_TRUE(cell->block);
            EXPECT_EQ(cell->block->gridCell.Get(), cell.Get());
        }
        // The settled board goes back to Play, where the moves are found and no second shuffle starts.
        driver->OnDropBlocksDone(false, true);
        EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Play);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(board->GetPossibleMatchList().empty());
    }
}

TEST(Shuffles, TheSameSeedGivesTheSameShuffle) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture("RYBG/BPGY/GBYR/YGRB");
        board->SetRuleSeed(7);
        MakeDriver(PZGame::GameMode::Tap1ToMatch2, board)->BeginPuzzleGameplay(true);
        if (run == 0) {
            first = board->Picture();
        } else {
            EXPECT_EQ(board->Picture(), first);
        }
    }
}

// The pair a shuffle secures (two adjacent cells and the first two gems of a colour) stays where
// it is; every other block goes to a cell another block held, never its own.
TEST(Shuffles, TheSecuredPairStaysOutOfTheRearrangement) {
    for (int seed : {3, 11, 42}) {
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture("RYBG/BPGY/GBYR/YGRB");
        MakeDriver(PZGame::GameMode::Tap1ToMatch2, board);
        board->SetRuleSeed(seed);
        std::vector<GXProto::PZGameBlock*> gems;
        std::vector<GXProto::PZGameGridCell*> cells;
        ASSERT_TRUE(board->IsPossibleToShuffleAndMakeAMatch(gems, cells)) << seed;
        ASSERT_EQ(cells.size(), 2u);
        ASSERT_GE(gems.size(), 2u);
        std::vector<GXProto::PZGameBlock*> kept = {cells[0]->block.Get(), cells[1]->block.Get(), gems[0], gems[1]};
        std::vector<std::pair<GXProto::PZGameBlock*, GXProto::PZGameGridCell*>> before;
        for (const auto& cell : board->gridCells) {
            before.emplace_back(cell->block.Get(), cell.Get());
        }
        // The same draws again: with the area's start given, the pair search is the first draw.
        board->SetRuleSeed(seed);
        int done = 0;
        board->ShuffleCoroutine([&] { ++done; }, 0, 0, -1, -1, false, false, false, true, false);
        EXPECT_EQ(done, 1) << seed;
        for (const auto& [block, cell] : before) {
            const bool isKept = std::find(kept.begin(), kept.end(), block) != kept.end();
            if (isKept) {
                EXPECT_EQ(block->gridCell.Get(), cell) << "seed " << seed << ": a secured block moved";
                continue;
            }
            EXPECT_NE(block->gridCell.Get(), cell) << "seed " << seed << ": a block kept its own cell";
            const bool tookAnothersCell = std::any_of(before.begin(), before.end(), [&](const auto& other) {
                return other.second == block->gridCell.Get() &&
                       std::find(kept.begin(), kept.end(), other.first) == kept.end();
            });
            EXPECT_TRUE(tookAnothersCell) << "seed " << seed;
        }
    }
}

// The queries a scripted step may ask of the board: the next coloured gem along a direction
// (through pass-through cells, stopping at any other cell without one), and the names of cells
// and swaps.
TEST(Shuffles, TheNextGemAlongADirectionAndTheCellAndSwapNames) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("R.BG/Y#RB/BPYG");
    GXProto::PZGameGridCell* gap = board->GetGridCell(1, 0);
    gap->canContainBlock = false;
    gap->passThrough = true;
    struct Case {
        const char* name;
        int col, row, colDir, rowDir;
        int wantCol, wantRow; // -1: none
    };
    const Case cases[] = {
        {"right, through a pass-through cell", 0, 0, 1, 0, 2, 0},
        {"left from the end", 3, 0, -1, 0, 2, 0},
        {"down a column", 0, 0, 0, 1, 0, 1},
        {"a cell that holds no block ends the walk", 0, 1, 1, 0, -1, -1},
        {"off the board", 3, 2, 1, 0, -1, -1},
        {"no direction", 0, 0, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        GXProto::PZGameGridCell* found = board->GetNextGridCell(c.col, c.row, c.colDir, c.rowDir);
        if (c.wantCol < 0) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            EXPECT_EQ(found, board->GetGridCell(c.wantCol, c.wantRow)) << c.name;
        }
    }
    gap->passThrough = false;
    EXPECT_EQ(board->GetNextGridCell(0, 0, 1, 0), nullptr) << "the same cell, no longer passed through, ends it";

    GXProto::PZGameGridCell* a = board->GetGridCell(0, 0);
    GXProto::PZGameGridCell* b = board->GetGridCell(2, 0);
    EXPECT_EQ(PZGameBoard::GetGridCellID(nullptr), "");
    EXPECT_EQ(PZGameBoard::GetBlockID(gap), "") << "an empty cell";
    EXPECT_EQ(PZGameBoard::GetBlockID(a), std::to_string(a->block->GetInstanceID()));
    EXPECT_EQ(PZGameBoard::GetSwapID(a, b), a->gameObject()->name + "," + b->gameObject()->name);
    EXPECT_NE(PZGameBoard::GetSwapID(a, b), PZGameBoard::GetSwapID(b, a));
}

TEST(Shuffles, ABoardWithoutTwoGemsOfAColourIsLeftAndTheGameIsOver) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RYB/GPK/W#.");
    PZGame* driver = MakeDriver(PZGame::GameMode::Tap1ToMatch2, board);
    int done = 0;
    driver->onShuffleDone.Subscribe([&] { ++done; });
    driver->BeginPuzzleGameplay(true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(board->Picture(), "RYB/GPK/W#.");
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::GameOver);
}

TEST(Shuffles, ASwapBoardIsPermutedAgainUntilItOffersAMove) {
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        Engine::Testing::World world;
        // Each colour twice at most in a row or column: no swap can make a line of three.
        PZGameBoard* board = CollapseTest::BoardFromPicture("RYBG/BGRY/RYBG/BGRY");
        board->SetRuleSeed(seed);
        PZGame* driver = MakeDriver(PZGame::GameMode::Swap2ToMatch3, board);
        ASSERT_FALSE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, -1));
        driver->BeginPuzzleGameplay(true);
        EXPECT_EQ(Sorted(board->Picture()), Sorted("RYBG/BGRY/RYBG/BGRY"));
        const bool moves = board->AreThereAnyPotentialMatches(false, false, 0, false, false, -1, -1);
        EXPECT_EQ(driver->GetPuzzleState(), moves ? PZGame::PuzzleState::WaitForBlocksToDrop_Shuffle
                                                  : PZGame::PuzzleState::GameOver);
        EXPECT_TRUE(moves) << "seed " << seed << " " << board->Picture();
    }
}

// The shuffled pieces glide home and are counted as moving until they arrive, so a wait on the
// board's moving blocks holds the callback back; a low-end device puts them down at once.
TEST(Shuffles, AShuffleThatWaitsForMovingBlocksEndsWhenThePiecesArrive) {
    for (bool lowEnd : {false, true}) {
        SCOPED_TRACE(lowEnd ? "low end" : "full");
        OrvCore::OrvLODManager::forceLowEndDevice = lowEnd;
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture("RYBG/BPGY/GBYR/YGRB");
        board->SetRuleSeed(5);
        MakeDriver(PZGame::GameMode::Tap1ToMatch2, board);
        std::vector<GXProto::PZGameBlock*> list;
        for (const auto& ref : board->blocks) {
            list.push_back(ref.Get());
        }
        int done = 0;
        board->Shuffle(
            list, [&] { ++done; }, false, true, false, true, true);
        EXPECT_EQ(board->IsDoneMovingBlocks(), lowEnd);
        if (!lowEnd) {
            world.Step(2);
            EXPECT_EQ(done, 0) << "the pieces are still on their way";
            EXPECT_FALSE(board->IsDoneMovingBlocks());
        }
        EXPECT_TRUE(world.StepUntil([&] { return done > 0; }, 600));
        EXPECT_TRUE(board->IsDoneMovingBlocks());
        EXPECT_EQ(done, 1);
        OrvCore::OrvLODManager::forceLowEndDevice = false;
    }
}

TEST(Shuffles, WholeLinesAreExchanged) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RYBGPK/RYBGPK/KPGBYR");
    int done = 0;
    board->SwapColumns({2, 5}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(board->Picture(), "RYKGPB/RYKGPB/KPRBYG");
    board->SwapRows({0, 2}, nullptr);
    EXPECT_EQ(board->Picture(), "KPRBYG/RYKGPB/RYKGPB");
}

// Each listed line's pieces go to the same places of another listed line, whatever those cells
// may hold; only a place without any cell keeps its piece at home.
TEST(Shuffles, AnExchangedLinePutsItsPiecesWhereverTheOtherLineHasACell) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RBG/Y#G/RBG/P.K");
    // The lower middle cell is gone from the board altogether.
    board->gridCells[std::size_t(1 + 3 * board->gridWidth)] = nullptr;
    GXProto::PZGameBlock* yellow = board->GetGridCell(0, 1)->block.Get();
    int done = 0;
    board->SwapColumns({0, 1}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    // The yellow gem takes the cell that holds no block of its own; the purple one has nowhere to go.
    EXPECT_EQ(board->GetGridCell(1, 1)->block.Get(), yellow);
    EXPECT_EQ(yellow->gridCell.Get(), board->GetGridCell(1, 1));
    EXPECT_EQ(board->Picture(), "BRG/.YG/BRG/P#K");
    for (const auto& cell : board->gridCells) {
        if (cell && cell->block) {
            EXPECT_EQ(cell->block->gridCell.Get(), cell.Get());
        }
    }
    EXPECT_EQ(board->blocks.size(), 10u);
}

// The exchange's routine holds its callback until the pieces have arrived when asked to; the
// plain call and a low-end device (pieces put down at once) call back in the same frame.
TEST(Shuffles, ALineExchangeThatWaitsForThePiecesCallsBackWhenTheyArrive) {
    struct Case {
        bool columns, wait, lowEnd, callsBackAtOnce;
    };
    for (const Case c : {Case{true, true, false, false}, Case{false, true, false, false},
                         Case{true, false, false, true}, Case{true, true, true, true}}) {
        SCOPED_TRACE(std::string(c.columns ? "columns" : "rows") + (c.wait ? " wait" : "") +
                     (c.lowEnd ? " low end" : ""));
        OrvCore::OrvLODManager::forceLowEndDevice = c.lowEnd;
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture("RYBGPK/RYBGPK/KPGBYR");
        MakeDriver(PZGame::GameMode::Tap1ToMatch2, board);
        int done = 0;
        board->StartRoutine(c.columns ? board->SwapColumnsCoroutine(
                                            {2, 5}, [&] { ++done; }, false, false, false, false, c.wait)
                                      : board->SwapRowsCoroutine(
                                            {0, 2}, [&] { ++done; }, false, false, false, false, c.wait));
        EXPECT_EQ(board->Picture(), c.columns ? "RYKGPB/RYKGPB/KPRBYG" : "KPGBYR/RYBGPK/RYBGPK");
        EXPECT_EQ(done, c.callsBackAtOnce ? 1 : 0);
        EXPECT_EQ(board->IsDoneMovingBlocks(), c.lowEnd);
        if (!c.callsBackAtOnce) {
            world.Step(2);
            EXPECT_EQ(done, 0) << "the pieces are still on their way";
            EXPECT_TRUE(world.StepUntil([&] { return done > 0; }, 600));
            EXPECT_TRUE(board->IsDoneMovingBlocks());
        }
        world.Step(1);
        EXPECT_EQ(done, 1);
        OrvCore::OrvLODManager::forceLowEndDevice = false;
    }
}

TEST(Shuffles, RowsAndColumnsShuffleWithinThemselves) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RRYB/GGPK/BYRG");
    board->SetRuleSeed(3);
    int done = 0;
    // More rows than the board has: each row once.
    board->ShuffleRowsCoroutine(7, [&] { ++done; }, false, false, false, true);
    EXPECT_EQ(done, 1);
    const std::string after = board->Picture();
    const auto row = [&](int r) { return after.substr(std::size_t(r) * 5, 4); };
    EXPECT_EQ(Sorted(row(0)), Sorted("RRYB"));
    EXPECT_EQ(Sorted(row(1)), Sorted("GGPK"));
    EXPECT_EQ(Sorted(row(2)), Sorted("BYRG"));
}

// The power shuffle moves the asked number of power pieces, each to a cell that held no power
// piece, and leaves the rest of the board's pieces in the cells they were swapped into.
TEST(Shuffles, ThePowerShuffleMovesTheAskedPowerPiecesToOtherCells) {
    for (int seed : {1, 2, 9}) {
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture("RRYB/GGPK/BYRG");
        board->SetRuleSeed(seed);
        MakeDriver(PZGame::GameMode::Tap1ToMatch2, board);
        std::vector<GXProto::PZGameBlock*> powers;
        std::vector<GXProto::PZGameGridCell*> powerCells;
        for (auto [c, r] : {std::pair{3, 0}, std::pair{3, 1}, std::pair{0, 2}}) {
            GXProto::PZGameBlock* b = board->GetGridCell(c, r)->block.Get();
            b->gemType = GXProto::GemType::Power_ClearVertical;
            powers.push_back(b);
            powerCells.push_back(board->GetGridCell(c, r));
        }
        int done = 0;
        bool shufflingDuring = false;
        board->Shuffle([&] { ++done; }, -1, -1, -1, -1, false, false, false, true,
                       int(PZGame::ShuffleType::Power), 2);
        ASSERT_TRUE(world.StepUntil(
            [&] {
                shufflingDuring = shufflingDuring || board->IsShuffling();
                return done > 0;
            },
            600));
        EXPECT_EQ(done, 1) << "seed " << seed;
        EXPECT_FALSE(board->IsShuffling());
        int moved = 0;
        for (std::size_t i = 0; i < powers.size(); ++i) {
            GXProto::PZGameGridCell* now = powers[i]->gridCell.Get();
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(now->block.Get(), powers[i]);
            if (now != powerCells[i]) {
                ++moved;
                EXPECT_EQ(std::find(powerCells.begin(), powerCells.end(), now), powerCells.end())
                    << "seed " << seed << ": a power piece went to another power piece's cell";
            }
        }
        EXPECT_EQ(moved, 2) << "seed " << seed;
        world.Step(1);
        EXPECT_EQ(done, 1);
    }
}

// The guarantee's move search runs across frames when the frame's time is used up, and the board
// it leaves is the one a search inside one frame leaves: the draws are the same. The driver's next
// state after the drop is its own, whatever it is set to while the search waits.
TEST(Shuffles, TheGuaranteesSearchRunsAcrossFramesAndLeavesTheSameBoard) {
    struct Case {
        const char* name;
        PZGame::GameMode mode;
        const char* picture;
        bool power;
    };
    const Case cases[] = {
        // First rows without pieces, where no move starts: the search goes on to the next row.
        {"tap board", PZGame::GameMode::Tap1ToMatch2, "####/####/RYBG/BPGY/GBYR/YGRB", false},
        {"swap board", PZGame::GameMode::Swap2ToMatch3, "####/RYBG/BGRY/RYBG/BGRY", false},
        {"power pieces", PZGame::GameMode::Tap1ToMatch2, "####/####/RYBG/BPGY/GBYR/YGRB", true},
    };
    struct Unforce {
        ~Unforce() { OrvCore::OrvCoroutineManager::ResetForTests(); }
    } unforce;
    for (const Case& c : cases) {
        for (int seed : {1, 4, 9}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            std::string unsliced;
            for (bool sliced : {false, true}) {
                Engine::Testing::World world;
                OrvCore::OrvCoroutineManager::ForceYieldEvery(sliced ? 1 : 0);
                PZGameBoard* board = CollapseTest::BoardFromPicture(c.picture);
                board->SetRuleSeed(seed);
                PZGame* driver = MakeDriver(c.mode, board);
                if (c.power) {
                    for (auto [col, row] : {std::pair{0, 2}, std::pair{2, 5}}) {
                        board->GetGridCell(col, row)->block->gemType = GXProto::GemType::Power_ClearVertical;
                    }
                }
                int done = 0;
                PZGame::PuzzleState nextAtDone = PZGame::PuzzleState::None;
                driver->onShuffleDone.Subscribe([&] {
                    ++done;
                    nextAtDone = driver->nextStateAfterDropBlocks;
                });
                driver->Shuffle(PZGame::PuzzleState::Play, -1, -1, -1, -1, false, true, false, true,
                                c.power ? PZGame::ShuffleType::Power : PZGame::ShuffleType::Board, 2);
                if (!sliced) {
                    EXPECT_EQ(done, 1);
                    unsliced = board->Picture();
                    continue;
                }
                EXPECT_EQ(done, 0) << "the search waits for the next frame";
                EXPECT_TRUE(board->IsShuffling());
                driver->nextStateAfterDropBlocks = PZGame::PuzzleState::None;
                ASSERT_TRUE(world.StepUntil([&] { return done > 0; }, 600));
                OrvCore::OrvCoroutineManager::ResetForTests();
                world.Step(1);
                EXPECT_EQ(done, 1);
                EXPECT_FALSE(board->IsShuffling());
                EXPECT_EQ(board->Picture(), unsliced);
                EXPECT_EQ(nextAtDone, PZGame::PuzzleState::Play);
                EXPECT_TRUE(board->AreThereAnyPotentialMatches(false, false, 0, false, false, -1, -1))
                    << board->Picture();
            }
        }
    }
}

// A shuffle nobody boosted is announced on the board's banner and the board holds still 1.3 s
// before anything moves; a boosted one moves at once with no banner.
TEST(Shuffles, AShuffleIsAnnouncedAndHeldBackUnlessBoosted) {
    for (bool boost : {false, true}) {
        SCOPED_TRACE(boost ? "boosted" : "announced");
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture("RYBG/BPGY/GBYR/YGRB");
        board->SetRuleSeed(3);
        MakeDriver(PZGame::GameMode::Tap1ToMatch2, board);
        GXProto::TempAbilityHelp* banner = GXProto::TempAbilityHelp::Get();
        const std::string before = board->Picture();
        const float start = Engine::Time::time();
        int done = 0;
        board->ShuffleCoroutine([&] { ++done; }, -1, -1, -1, -1, false, true, false, boost, false);
        EXPECT_EQ(banner->IsBoardHelpShowing(), !boost);
        if (boost) {
            EXPECT_EQ(done, 1);
            EXPECT_NE(board->Picture(), before);
            continue;
        }
        world.StepUntil([&] { return Engine::Time::time() - start >= 1.2f; }, 600);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(board->Picture(), before) << "nothing moves while the board holds still";
        EXPECT_FALSE(banner->IsBoardHelpShowing()) << "the banner shows for 0.8 s";
        ASSERT_TRUE(world.StepUntil([&] { return done > 0; }, 600));
        EXPECT_GE(Engine::Time::time() - start, 1.3f - 1e-3f);
        EXPECT_NE(board->Picture(), before);
    }
}

} // namespace
