// The board's shuffles: the area shuffle by trial swaps, the full reshuffle that lets every gem
// fall off and fills the board anew, and the pattern without a move.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/BattleHudAbilityEffectsController.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "content/OrvLODManager.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace {
// With sliced false the coroutine manager is not asked at all.
bool Yield(bool sliced) { return sliced && OrvCore::OrvCoroutineManager::Instance()->ShouldYield(); }
} // namespace

// Only starts the coroutine; the shuffle may still be running when this returns, so follow-up work
// belongs in doneCallback.
void PZGameBoard::Shuffle(std::function<void()> doneCallback, int areaStartColumn, int areaStartRow, int areaWidth,
                          int areaHeight, bool dontCreateMatches, bool ensurePotentialMatch,
                          AbilityState* showStampAbility) {
    // On the driver, like the reshuffle it may fall back to; a board without one runs it itself.
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    // The cast gives both branches a common pointer type, which the conditional operator needs.
    Behaviour* runner = driver ? static_cast<Behaviour*>(driver) : this;
    runner->StartRoutine(ShuffleCoroutine(std::move(doneCallback), areaStartColumn, areaStartRow, areaWidth, areaHeight,
                                          dontCreateMatches, ensurePotentialMatch, showStampAbility));
}

// Each round draws a random cell, tries its four neighbours by swapping, testing and swapping
// back, and then performs the first accepted swap for real. Negative area values mean the full
// size or a random start.
Engine::Routine PZGameBoard::ShuffleCoroutine(std::function<void()> doneCallback, int areaStartColumn, int areaStartRow,
                                              int areaWidth, int areaHeight, bool dontCreateMatches,
                                              bool ensurePotentialMatch, AbilityState* showStampAbility) {
    if (areaWidth < 0) {
        areaWidth = gridWidth;
    }
    if (areaHeight < 0) {
        areaHeight = gridHeight;
    }
    if (areaStartColumn < 0) {
        // Uses the width settled above. On a grid 8 wide, an area 3 wide draws from 0 to 5, and a
        // start at 5 covers columns 5 to 7. A full-width area can only start at 0.
        areaStartColumn = RuleStream().Next(0, std::max(gridWidth - areaWidth + 1, 1));
    }
    if (areaStartRow < 0) {
        areaStartRow = RuleStream().Next(0, std::max(gridHeight - areaHeight + 1, 1));
    }
    areaStartColumn = std::max(areaStartColumn, 0);
    areaStartRow = std::max(areaStartRow, 0);
    const int maxTries = 2 * gridWidth * gridHeight;
    // Counts the cells of the whole grid even when the area is smaller: 64 swaps at most on an 8
    // by 8 board.
    const int maxSwaps = gridWidth * gridHeight;
    // Holds the pairs already swapped in this run, so that no later round picks the same pair and
    // undoes its swap.
    std::set<std::string> used;
    if (showStampAbility && BattleHudAbilityEffectsController::HasInstance()) {
        std::vector<PZGameGridCell*> cells;
        for (int c = areaStartColumn; c < areaStartColumn + areaWidth; ++c) {
            for (int r = areaStartRow; r < areaStartRow + areaHeight; ++r) {
                if (PZGameGridCell* cell = GetGridCell(c, r)) {
                    cells.push_back(cell);
                }
            }
        }
        // Awaited, so the stamp sequence finishes before the first gem moves.
        co_await BattleHudAbilityEffectsController::Instance()->StampEffectSequenceCo(showStampAbility, std::move(cells), true,
                                                                                      false, true);
    }
    // A low-end device swaps at once, without the animation.
    const bool instant = OrvCore::OrvLODManager::IsLowEndDevice();
    // Neighbours outside the area are turned down, which keeps every swap within its borders.
    const auto inArea = [&](int c, int r) {
        return c >= areaStartColumn && c < areaStartColumn + areaWidth && r >= areaStartRow && r < areaStartRow + areaHeight;
    };
    int tries = 0;
    int swaps = 0;
    while (tries < maxTries && swaps < maxSwaps) {
        ++tries;
        std::vector<PZGameGridCell*> pool;
        for (int r = areaStartRow; r < areaStartRow + areaHeight; ++r) {
            for (int c = areaStartColumn; c < areaStartColumn + areaWidth; ++c) {
                if (PZGameGridCell* cell = GetGridCell(c, r)) {
                    pool.push_back(cell);
                }
            }
        }
        PZGameGridCell* first = nullptr;
        PZGameGridCell* second = nullptr;
        // Cells are drawn without being put back, so each is tried at most once per round. The
        // loop ends with a pair or with an empty pool.
        while (!pool.empty() && !first) {
            const std::size_t pick = std::size_t(RuleStream().Next(0, int(pool.size())));
            PZGameGridCell* cell = pool[pick];
            pool.erase(pool.begin() + std::ptrdiff_t(pick));
            static constexpr int kDc[] = {1, -1, 0, 0};
            static constexpr int kDr[] = {0, 0, 1, -1};
            for (int n = 0; n < 4 && !first; ++n) {
                const int nc = cell->gridColumn + kDc[n];
                const int nr = cell->gridRow + kDr[n];
                PZGameGridCell* neighbour = inArea(nc, nr) ? GetGridCell(nc, nr) : nullptr;
                // The search can take long, so it may give up the frame here. This pause comes
                // before the trial swap, while the gems are still in their real places.
                if (Yield(true)) {
                    co_await Engine::NextFrame{};
                }
                if (!neighbour || used.count(GetSwapID(cell, neighbour)) || used.count(GetSwapID(neighbour, cell))) {
                    continue;
                }
                // A trial on the grid only. The cells keep their coordinates while the gems change
                // places, so the same call further down undoes it.
                SwapBlocks(cell->gridColumn, cell->gridRow, nc, nr);
                bool accept = true;
                // A swap that makes a match is refused at once, which spares the costlier search
                // for a possible move.
                if (dontCreateMatches && AreThereAnyMatches(nullptr, true)) {
                    accept = false;
                } else if (ensurePotentialMatch) {
                    // Runs with the trial swap still in place, because the search has to judge the
                    // swapped layout. Its answer arrives in areThereAnyPotentialMatchesResult and
                    // is read straight afterwards.
                    co_await AreThereAnyPotentialMatchesCoroutine(false, false, true, nullptr, std::nullopt, false,
                                                                  false, 3, nullptr, nullptr);
                    accept = areThereAnyPotentialMatchesResult;
                }
                // Undone whether accepted or not; the accepted pair is swapped for real after the
                // search.
                SwapBlocks(cell->gridColumn, cell->gridRow, nc, nr);
                if (accept) {
                    used.insert(GetSwapID(cell, neighbour));
                    used.insert(GetSwapID(neighbour, cell));
                    first = cell;
                    second = neighbour;
                }
            }
        }
        if (!first) {
            // If not even the first round finds a pair, the whole board is reshuffled, not just
            // the area. The callback moves along with it, so this coroutine must return without
            // reaching its own call. In a later round the swaps already made stand.
            if (tries == 1) {
                co_await ReshuffleCoroutine(true, std::move(doneCallback));
                co_return;
            }
            break;
        }
        SwapBlocks(first, second, instant);
        ++swaps;
    }
    // Animated swaps may still be under way, so the callback waits until the gems have come to
    // rest.
    if (swaps > 0) {
        while (!IsDoneMovingBlocks()) {
            co_await Engine::NextFrame{};
        }
    }
    if (doneCallback) {
        doneCallback();
    }
}

void PZGameBoard::Reshuffle(bool makeSureThereAreNoMatches, std::function<void()> doneCallback) {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    Behaviour* runner = driver ? static_cast<Behaviour*>(driver) : this;
    runner->StartRoutine(ReshuffleCoroutine(makeSureThereAreNoMatches, std::move(doneCallback)));
}

// Sends the gems off the board, frees their cells and then awaits the fill. The callback and the
// respawn queue wait in fields until FillBoardForReshuffleDoneCallback takes them back.
Engine::Routine PZGameBoard::ReshuffleCoroutine(bool makeSureThereAreNoMatches, std::function<void()> doneCallback) {
    reshuffleDoneCallback = std::move(doneCallback);
    saveBlockRespawnQueue = std::move(blockRespawnQueue);
    // A moved-from container has no guaranteed content, so it is cleared to make sure the fill
    // starts with an empty queue.
    blockRespawnQueue.clear();
    // Walks a copy, so changes to the block list during the loop cannot upset the iteration.
    for (const Engine::Ref<PZGameBlock>& ref : std::vector<Engine::Ref<PZGameBlock>>(blocks)) {
        PZGameBlock* block = ref.Get();
        PZGameGridCell* cell = block ? block->gridCell.Get() : nullptr;
        if (!cell || !cell->gameObject()->activeInHierarchy()) {
            continue;
        }
        block->destinationReachedCallback = [this](PZGameBlock* reached) { BlockReachedDestination(reached); };
        const Engine::Vector3 p = block->transform()->position();
        // One full screen height below its present place, so a gem that was in view ends up out of
        // view.
        block->FallTo({p.x, p.y - GetScreenHeightInWorldUnits()});
        block->MoveToGridCell(nullptr);
        block->done = true;
    }
    // Comes after the loop, when the gems have been detached from their cells, and before the
    // fill.
    CountFillableGridCells();
    co_await FillBoardCoroutine(makeSureThereAreNoMatches, true, [this] { FillBoardForReshuffleDoneCallback(); });
}

void PZGameBoard::FillBoardForReshuffleDoneCallback() {
    // Put back before the callback runs, so the callback already sees the original queue.
    blockRespawnQueue = std::move(saveBlockRespawnQueue);
    saveBlockRespawnQueue.clear();
    // Taken out of the field before the call, so a callback that starts another reshuffle can
    // store its own without losing it. An empty one is skipped.
    if (std::function<void()> done = std::move(reshuffleDoneCallback)) {
        reshuffleDoneCallback = nullptr;
        done();
    }
}

// Colours run along diagonals: row 0 reads Red, Yellow, Blue and row 1 Yellow, Blue, Red. Direct
// neighbours always differ, and in the full pattern swapping two of them lines up no more than two
// equal gems.
void PZGameBoard::MakeNoPotentialMatches() {
    static constexpr GemType kPattern[] = {GemType::Red, GemType::Yellow, GemType::Blue};
    for (int col = 0; col < gridWidth; ++col) {
        for (int row = gridHeight - 1; row >= 0; --row) {
            PZGameGridCell* cell = GetGridCell(col, row);
            if (!cell) {
                continue;
            }
            if (PZGameBlock* block = cell->block.Get()) {
                block->DestroyBlock(nullptr, -1, nullptr, PZGameBlock::DestroyType::Ability, true);
            }
            // Checked again after the destroy call: a gem that is still in the cell keeps its
            // place, and the pattern skips that cell.
            if (!cell->block) {
                const Engine::Vector3 p = cell->transform()->position();
                if (PZGameBlock* spawned =
                        SpawnBlock(col, row, p.x, p.y, std::nullopt, kPattern[(col + row) % 3], false)) {
                    // The gem is spawned at the cell's own position, so its fall is ended at once.
                    spawned->FinishFalling();
                }
                BattleHudVFXController::PlayGemMatchFX(cell, PZGameBlock::DestroyType::None);
            }
        }
    }
}

// ---- the flip wave -----------------------------------------------------------------------------------

// No flow of this game turns the board to the other side; the wave is kept for scripts and tests.
void PZGameBoard::FlipGems(int playerIndex) {
    if (playerIndex == currentPlayerIndex) {
        return;
    }
    // Changes before the wave starts, so readers see the new side while cells are still turning.
    currentPlayerIndex = playerIndex;
    // An older wave must stop first, or two waves would flip cells for different sides at once.
    CancelFlipGems();
    flippingGemCoroutine = StartRoutine(FlipGemsCoroutine(playerIndex), "FlipGemsCoroutine");
}

// Stops the wave before the cells, so that it cannot start new flips after they have been
// cancelled.
void PZGameBoard::CancelFlipGems() {
    if (flippingGemCoroutine) {
        StopRoutine(flippingGemCoroutine);
    }
    flippingGemCoroutine = {};
    for (const Engine::Ref<PZGameGridCell>& cell : gridCells) {
        if (PZGameGridCell* c = cell.Get()) {
            c->CancelFlipGem();
        }
    }
}

// The wave counts as running while its handle is set, and after that for as long as a single cell
// is still turning.
bool PZGameBoard::IsFlippingGems() const {
    if (flippingGemCoroutine) {
        return true;
    }
    for (const Engine::Ref<PZGameGridCell>& cell : gridCells) {
        if (const PZGameGridCell* c = cell.Get(); c && c->IsFlippingGem()) {
            return true;
        }
    }
    return false;
}

Engine::Routine PZGameBoard::FlipGemsCoroutine(int playerIndex) {
    // The longer side sets the number of steps, so the wave reaches every cell of a grid that is
    // not square; positions without a cell are passed over.
    const int m = std::max(gridWidth, gridHeight);
    const auto flip = [&](int c, int r) {
        if (PZGameGridCell* cell = GetGridCell(c, r)) {
            cell->FlipGem(playerIndex);
        }
    };
    // Each step adds one L-shaped edge to a growing square. For player 0, step 2 flips (2,2), then
    // (1,2) and (0,2), then (2,1) and (2,0).
    for (int i = 0; i < m; ++i) {
        if (playerIndex == 0) {
            flip(i, i);
            for (int c = i - 1; c >= 0; --c) {
                flip(c, i);
            }
            for (int r = i - 1; r >= 0; --r) {
                flip(i, r);
            }
        } else {
            // The mirror image, growing from the last column. On a grid 8 wide, step 2 has its
            // corner at column 5 and flips (5,2), (6,2), (7,2), (5,1) and (5,0).
            const int corner = gridWidth - 1 - i;
            flip(corner, i);
            for (int c = gridWidth - i; c <= gridWidth - 1; ++c) {
                flip(c, i);
            }
            for (int r = i - 1; r >= 0; --r) {
                flip(corner, r);
            }
        }
        // A low-end device starts all the flips without a pause. Elsewhere 8 steps take about 0.27
        // seconds.
        if (!OrvCore::OrvLODManager::IsLowEndDevice()) {
            co_await Engine::WaitForSeconds{1.0f / 30.0f};
        }
    }
    flippingGemCoroutine = {};
}
