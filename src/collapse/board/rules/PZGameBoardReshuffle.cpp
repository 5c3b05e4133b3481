// The board renews or re-presents its pieces: the reshuffle (colour gems fall off and the
// spawners refill), the random re-deal, the fixed board without moves, and the flip wave.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "content/OrvLODManager.h"
#include "engine/components/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"

namespace GXProto {

// Measures the board for the camera, and replaces, re-deals or flips the pieces on it. A reshuffle
// puts the respawn queue aside, drops the colour gems and starts a fill, whose callback restores
// the queue, clears reshuffleRefilling and answers the caller. The re-deal unlinks the blocks from
// their cells before it moves one, then lets the driver clear the matches that arose. The flip
// wave is kept in a single routine handle, so a change of player cancels the former wave first.
// The screen height cached in fallHeight is also the distance the dropped gems fall.
float PZGameBoard::GetScreenHeightInWorldUnits() const {
    if (fallHeight < 0) {
        if (const PZGameCamera* camera = GetGameCamera(); camera && camera->theCamera()) {
            fallHeight = camera->theCamera()->orthographicSize * 2;
        }
    }
    return fallHeight < 0 ? FALL_HEIGHT : fallHeight;
}

void PZGameBoard::CalcBoardBounds() {
    const Engine::Bounds bounds = PZGame::GetRendererBoundsRecursive(transform(), nullptr, false, &ignoreTags);
    // Bounds without width or height are refused and the last good ones kept, so boardBounds may
    // be older than this call.
    if (bounds.size().x > 0 && bounds.size().y > 0) {
        boardBounds = bounds;
    }
}

// Returns half the view height in world units that shows the whole board between the top and
// bottom UI strips, or 0 while no usable bounds are known.
float PZGameBoard::CalculateCameraOrthoSize() {
    // The blocks are no part of the board's size.
    std::vector<Engine::GameObject*> hidden;
    for (PZGameBlock* b : gameObject()->GetComponentsInChildren<PZGameBlock>(false)) {
        // Only blocks that were active are hidden and remembered, so the loop after the
        // measurement does not switch on one that was inactive before.
        if (b->gameObject()->activeSelf()) {
            b->gameObject()->SetActive(false);
            hidden.push_back(b->gameObject());
        }
    }
    CalcBoardBounds();
    for (Engine::GameObject* go : hidden) {
        go->SetActive(true);
    }
    const Engine::Vector3 size = boardBounds.size();
    if (size.x <= 0 || size.y <= 0) {
        return 0;
    }
    const float sw = float(Engine::Screen::width()), sh = float(Engine::Screen::height());
    const float u = PZGame::GUIScale() * (TOP_UI_HEIGHT + BOTTOM_UI_HEIGHT);
    const float ex = boardBounds.extents.x, ey = boardBounds.extents.y;
    // The height decides when the board is narrower than the free area. Screen 1000x2000 with 400
    // of UI and a 6x10 board: 0.6 <= 0.625, f = 0.8 and the result is 5 / 0.8 = 6.25, so 80% of
    // the 12.5 units shown hold the board's 10.
    if (size.x / size.y <= sw / (sh - u)) {
        const float f = (sh - u) / sh;
        return f > 0 ? ey / f : ey;
    }
    // Here the width decides. On the same screen an 8x10 board gives 4 / 0.5 = 8, a view 16 units
    // high and 8 wide.
    return ex / (sw / sh);
}

void PZGameBoard::Reshuffle(bool makeSureThereAreNoMatches, std::function<void()> doneCallback) {
    // One reshuffle at a time: a second one before the refill's end would put aside the emptied
    // queue over the saved respawns. It is answered when the running one ends.
    if (reshuffleRefilling) {
        if (doneCallback) {
            // Callbacks nest in order of arrival: with A stored, requests B and C become (A, then
            // B), then C. The first may be empty when the running reshuffle was started without a
            // callback.
            reshuffleDoneCallback = [first = std::move(reshuffleDoneCallback),
                                     second = std::move(doneCallback)] {
                if (first) {
                    first();
                }
                second();
            };
        }
        return;
    }
    reshuffleRefilling = true;
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (driver) {
        driver->StartRoutine(ReshuffleCoroutine(makeSureThereAreNoMatches, std::move(doneCallback)), "Reshuffle");
    } else {
        StartRoutine(ReshuffleCoroutine(makeSureThereAreNoMatches, std::move(doneCallback)), "Reshuffle");
    }
}

Engine::Routine PZGameBoard::ReshuffleCoroutine(bool makeSureThereAreNoMatches, std::function<void()> doneCallback) {
    // Kept in a member rather than in this routine, so that Reshuffle can chain later callbacks to
    // it while the refill runs.
    reshuffleDoneCallback = std::move(doneCallback);
    // Queued respawns wait for the refill after this one: the reshuffle renews only the colours.
    saveBlockRespawnQueue = std::move(blockRespawnQueue);
    // A moved-from queue is not sure to be empty, and the fill must not find old respawns in it.
    blockRespawnQueue.clear();
    DestroyAllColoredGems(false);
    // Shared with the fill's callback: the fill runs as a routine of its own and may outlive this one.
    const auto done = std::make_shared<bool>(false);
    FillBoard(
        makeSureThereAreNoMatches, true,
        [this, done] {
            *done = true;
            FillBoardForReshuffleDoneCallback();
        },
        false, true, false);
    // Keeps this routine running until the fill has reported its end, although the work after the
    // fill is done in the callback.
    while (!*done) {
        co_await Engine::NextFrame{};
    }
}

void PZGameBoard::FillBoardForReshuffleDoneCallback() {
    // The flag falls and the queue returns before the caller is answered, so a callback may itself
    // start another reshuffle.
    reshuffleRefilling = false;
    blockRespawnQueue = std::move(saveBlockRespawnQueue);
    saveBlockRespawnQueue.clear();
    if (reshuffleDoneCallback) {
        // Moved to a local and the member emptied before the call: a callback that starts a new
        // reshuffle can store its own there without it being wiped afterwards.
        std::function<void()> callback = std::move(reshuffleDoneCallback);
        reshuffleDoneCallback = nullptr;
        callback();
    }
}

void PZGameBoard::DestroyAllColoredGems(bool silent) {
    // A copy is walked, because RemoveBlock and the falling gems' end change the board's list.
    const std::vector<Engine::Ref<PZGameBlock>> present = blocks;
    const float drop = GetScreenHeightInWorldUnits();
    for (const auto& ref : present) {
        PZGameBlock* b = ref.Get();
        if (!b || !b->gridCell || !b->gridCell->gameObject()->activeSelf()) {
            continue;
        }
        if (!silent) {
            const Engine::Vector3 at = b->transform()->position();
            b->FallTo(Engine::Vector3{at.x, at.y - drop, at.z}, false, 0);
        }
        // Coloured gems leave their cells, at once when silent and after the fall otherwise. Other
        // blocks keep their cells and, when not silent, are marked to be spawned next, so the
        // refill brings them back.
        if (GemTypeExtension::IsColoredGem(b->gemType)) {
            if (silent) {
                ClearGridCell(b->gridCell.Get(), true);
                RemoveBlock(b);
                Engine::Object::DestroyImmediate(b->gameObject());
            } else {
                // Listed on the board with no cell until it has fallen out of view, then taken off
                // and destroyed as a block that reached its destination.
                b->MoveToGridCell(nullptr, false);
                b->SetDone(true);
                Engine::Ref<PZGameBlock> keep(b);
                Engine::Ref<PZGameBoard> board(this);
                b->StartRoutine(
                    [keep, board]() -> Engine::Routine {
                        while (keep && keep->IsDropping()) {
                            co_await Engine::NextFrame{};
                        }
                        if (keep && board) {
                            board->BlockReachedDestination(keep.Get());
                        } else if (keep) {
                            Engine::Object::Destroy(keep->gameObject());
                        }
                    },
                    "FallOff");
            }
        } else if (!silent) {
            b->gridCell->SetBlockToBeSpawnedNext(true);
        }
    }
}

void PZGameBoard::MakeNoPotentialMatches() {
    // The colour follows c + r, so three neighbouring cells in a row or column hold three
    // different colours. Cell (4,5) gives 9 % 3 = 0, red; (5,5) and (4,6) both give 10 % 3 = 1,
    // yellow.
    static constexpr GemType kStripes[] = {GemType::Red, GemType::Yellow, GemType::Blue};
    for (int c = 0; c < gridWidth; ++c) {
        for (int r = gridHeight - 1; r >= 0; --r) {
            PZGameGridCell* cell = GetGridCell(c, r);
            if (!cell) {
                continue;
            }
            if (cell->block) {
                cell->block->DestroyBlock(nullptr, -1, nullptr, DestroyType::None, true);
            }
            // A cell that cannot hold a block is a hole in the level's shape: a piece spawned there
            // would show outside the field, where no drop, match or tap reaches it.
            if (!cell->block && cell->canContainBlock) {
                SpawnBlock(c, r, GetWorldBlockX(c), GetWorldBlockY(r), "", kStripes[(c + r) % 3], false, nullptr, "", true,
                           false);
            }
        }
    }
}

void PZGameBoard::RandomizeBlocks() { StartRoutine(RandomizeBlocksCoroutine(), "RandomizeBlocks"); }

// Deals the blocks onto the cells by drawing without replacement, waits until they have arrived,
// and only then has the driver look for matches.
Engine::Routine PZGameBoard::RandomizeBlocksCoroutine() {
    const bool changed = BeginUsingAbility(true);
    std::vector<PZGameGridCell*> cells;
    std::vector<Engine::Ref<PZGameBlock>> list;
    for (const auto& ref : gridCells) {
        PZGameGridCell* cell = ref.Get();
        if (!cell) {
            continue;
        }
        cells.push_back(cell);
        // Empty cells add an empty entry, so both lists have the same length and the gaps are
        // dealt out too. With A, nothing, B the draws are from 3, 2 and 1 cells, and the second
        // drawn cell stays empty.
        list.emplace_back(cell->block.Get());
        // The block's link is cut before the cell is cleared, so neither side still points at the
        // other when the new places are given.
        if (cell->block) {
            cell->block->gridCell = nullptr;
        }
        ClearGridCell(cell, true);
    }
    for (const auto& b : list) {
        if (cells.empty()) {
            break;
        }
        const int k = RuleStream().Next(0, int(cells.size()));
        PZGameGridCell* to = cells[std::size_t(k)];
        cells.erase(cells.begin() + k);
        if (b) {
            MoveBlockTo(b.Get(), to, REDEAL_SPEED);
        }
    }
    while (!IsDoneMovingBlocks()) {
        co_await Engine::NextFrame{};
    }
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!driver) {
        co_return;
    }
    driver->DestroyExistingMatches(false, false, false);
    while (PZGame::destroyingExistingMatches) {
        co_await Engine::NextFrame{};
    }
    if (changed) {
        driver->DropBlocks(false, false, false, false, false);
    } else {
        driver->DecrementDestroyBlockCount();
    }
}

void PZGameBoard::FlipGems(int playerIndex) {
    if (playerIndex == currentPlayerIndex) {
        return;
    }
    currentPlayerIndex = playerIndex;
    // Stops the old wave before the cells, as a wave still running could start new flips in cells
    // just cancelled.
    CancelFlipGems();
    flippingGemCoroutine = StartRoutine(FlipGemsCoroutine(playerIndex), "FlipGems");
}

void PZGameBoard::CancelFlipGems() {
    if (flippingGemCoroutine.IsRunning()) {
        StopRoutine(flippingGemCoroutine);
    }
    flippingGemCoroutine = {};
    for (const auto& cell : gridCells) {
        if (cell) {
            cell->CancelFlipGem();
        }
    }
}

bool PZGameBoard::IsFlippingGems() const {
    if (flippingGemCoroutine.IsRunning()) {
        return true;
    }
    return std::any_of(gridCells.begin(), gridCells.end(),
                       [](const Engine::Ref<PZGameGridCell>& c) { return c && c->IsFlippingGem(); });
}

// Step i flips the L-shaped edge of a growing square, from column 0 for player 0 and from the last
// column for others. With i = 2 player 0 gets (2,2), (1,2), (0,2), (2,1), (2,0).
Engine::Routine PZGameBoard::FlipGemsCoroutine(int playerIndex) {
    // The longer side sets the number of steps, so the wave reaches every cell of an oblong board;
    // flip passes over places without a cell.
    const int n = std::max(gridWidth, gridHeight);
    const auto flip = [&](int c, int r) {
        if (PZGameGridCell* cell = GetGridCell(c, r)) {
            cell->FlipGem(playerIndex);
        }
    };
    const bool instant = OrvCore::OrvLODManager::IsLowEndDevice();
    for (int i = 0; i < n; ++i) {
        if (playerIndex == 0) {
            flip(i, i);
            for (int c = i - 1; c >= 0; --c) flip(c, i);
            for (int r = i - 1; r >= 0; --r) flip(i, r);
        } else {
            // The mirrored column: on a board 5 wide, i = 1 gives column 3, and the row part then
            // covers column 4.
            const int col = gridWidth - 1 - i;
            flip(col, i);
            for (int c = gridWidth - i; c <= gridWidth - 1; ++c) flip(c, i);
            for (int r = i - 1; r >= 0; --r) flip(col, r);
        }
        if (!instant) {
            co_await Engine::WaitForSeconds{FLIP_WAVE_STEP};
        }
    }
    flippingGemCoroutine = {};
}

} // namespace GXProto
