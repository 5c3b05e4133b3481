// Gathering: the blocks of collected cells move into target cells (the gather-gems power).
#include <algorithm>
#include <vector>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "content/OrvLODManager.h"
#include "engine/objects/GameObject.h"

namespace GXProto {

// Gathers blocks in two parts: a flood fill lists the connected cells that pass one validity test,
// and a routine moves the blocks of collected cells into targets. The routine reassigns every
// block to its cell before its first wait, then only animates and waits for the movement to end.
// The counter isShuffling stays raised for that whole time.
bool PZGameBoard::IsValidGCForGatherGems(const PZGameGridCell* cell, GemType gemType) const {
    // An empty cell passes if it can hold the colour; a filled one must also allow its block to be
    // shuffled.
    return cell && cell->CanContainGemType(gemType) && (!cell->block || cell->CanBeShuffled());
}

std::vector<PZGameGridCell*> PZGameBoard::GetConnectedGridCellsForGatherGems(PZGameGridCell* start, GemType gemType) const {
    std::vector<PZGameGridCell*> list;
    // Depth first, in the order the recursive visit takes: each cell's valid neighbours sorted
    // nearest the centre first.
    const auto visit = [&](auto&& self, PZGameGridCell* cell) -> void {
        // The result list doubles as the visited set, which ends the recursion on loops. An
        // invalid start gives an empty list.
        if (!cell || std::find(list.begin(), list.end(), cell) != list.end() || !IsValidGCForGatherGems(cell, gemType)) {
            return;
        }
        list.push_back(cell);
        std::vector<PZGameGridCell*> next;
        const int c = cell->gridColumn, r = cell->gridRow;
        for (PZGameGridCell* n : {GetGridCell(c - 1, r), GetGridCell(c + 1, r), GetGridCell(c, r - 1), GetGridCell(c, r + 1)}) {
            if (n && IsValidGCForGatherGems(n, gemType)) {
                next.push_back(n);
            }
        }
        SortGridCellsByDistanceFromCenter(next);
        for (PZGameGridCell* n : next) {
            self(self, n);
        }
    };
    visit(visit, start);
    return list;
}

Engine::Routine PZGameBoard::CollectBlocksCoroutine(GemType, std::vector<PZGameGridCell*> collected,
                                                    std::vector<PZGameGridCell*> targets,
                                                    std::vector<PZGameGridCell*> extra) {
    ++isShuffling;
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (driver) {
        driver->UpdateMatchedGemIcons(false);
    }
    const bool instant = OrvCore::OrvLODManager::IsLowEndDevice();
    // Surplus targets move to the end of extra in their order. With 3 collected and 5 targets,
    // index 3 is taken twice, as the erase slides the fifth target into it.
    while (targets.size() > collected.size()) {
        extra.push_back(targets[collected.size()]);
        targets.erase(targets.begin() + std::ptrdiff_t(collected.size()));
    }
    ShuffleList(collected);
    std::vector<PZGameBlock*> taken;
    std::vector<PZGameGridCell*> vacated;
    // Needs a filled cell, since the block is used unchecked. The block joins the queue and its
    // cell becomes a possible refuge for leftovers.
    const auto take = [&](PZGameGridCell* cell) {
        PZGameBlock* b = cell->block.Get();
        b->gridCell = nullptr;
        PlaceBlockInGridCell(nullptr, cell, true, false);
        taken.push_back(b);
        vacated.push_back(cell);
    };
    for (PZGameGridCell* cell : collected) {
        // A collected cell that is also a target keeps its block for now; the loop below takes it
        // when that target's turn comes.
        if (cell && cell->block && std::find(targets.begin(), targets.end(), cell) == targets.end()) {
            take(cell);
        }
    }
    std::size_t j = 0, k = 0;
    bool extended = false;
    // The queue can grow while it is read: with A queued, X holding B and Y empty, A goes into X,
    // B joins the end and then goes into Y.
    while (k < taken.size() && j < targets.size()) {
        PZGameGridCell* cell = targets[j];
        if (!cell) {
            ++j;
        } else {
            if (cell->block) {
                take(cell);
            }
            PZGameBlock* b = taken[k++];
            PlaceBlockInGridCell(b, cell, true, false);
            b->transform()->SetParent(cell->transform(), true);
            vacated.erase(std::remove(vacated.begin(), vacated.end(), cell), vacated.end());
            ++j;
        }
        // Extra cells join once, after the proper targets are used up; without the flag they would
        // be appended again.
        if (!extended && j >= targets.size()) {
            extended = true;
            targets.insert(targets.end(), extra.begin(), extra.end());
        }
    }
    std::size_t at = 0;
    // Blocks left without a target fill the vacated cells still empty; one that finds none is
    // removed and destroyed.
    for (; k < taken.size(); ++k) {
        PZGameBlock* b = taken[k];
        while (at < vacated.size() && (!vacated[at] || vacated[at]->block)) {
            ++at;
        }
        if (at < vacated.size()) {
            PlaceBlockInGridCell(b, vacated[at], true, false);
            b->transform()->SetParent(vacated[at]->transform(), true);
            ++at;
            ++j;
        } else {
            RemoveBlock(b);
            Engine::Object::Destroy(b->gameObject());
        }
    }
    if (driver) {
        driver->UpdateMatchedGemIcons(false);
    }
    // Zero means no block was taken, so there is nothing to animate, but the counter must still
    // come down.
    if (j == 0) {
        --isShuffling;
        co_return;
    }
    // Every listed block with a cell is sent to its place, not just the gathered ones. Instant
    // moves are not added to movingBlocks.
    for (const auto& ref : blocks) {
        PZGameBlock* b = ref.Get();
        if (!b || !b->gridCell) {
            continue;
        }
        const Engine::Vector3 to = b->gridCell->transform()->position() + b->GetPositionOffset();
        b->MoveTo(to, instant ? -1.0f : 0.16f, 0.08f);
        if (!instant) {
            movingBlocks.emplace_back(b);
        }
    }
    while (!IsDoneMovingBlocks()) {
        co_await Engine::NextFrame{};
    }
    --isShuffling;
}

} // namespace GXProto
