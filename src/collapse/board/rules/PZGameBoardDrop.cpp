// The board's drop: blocks fall into the empty cells below them, then the spawners refill.
#include <algorithm>
#include <cmath>
#include <vector>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"

namespace GXProto {

bool PZGameBoard::DropBlock(int pass, PZGameBlock* block, int col, int row, int& newCol, int& newRow, bool silent) {
    if (!block || !block->canBeDropped || !block->gridCell || !block->gridCell->AllowsBlockToMove()) {
        return false;
    }
    int c = col, r = row;
    bool found = false;
    for (int rc = 0, rr = 0; GetEmptyGridCellBelow(pass, block, block->gridWidth, block->gridHeight, c, r, rc, rr, false);) {
        c = rc;
        r = rr;
        found = true;
        // Each leg is queued, so the block follows the steps as one path.
        block->FallTo(GetGridCell(c, r), silent, 0);
        if (pass > 2) {
            break;
        }
    }
    if (!found) {
        return false;
    }
    PZGameGridCell* to = GetGridCell(c, r);
    if (!to) {
        return false;
    }
    if (!block->MoveToGridCell(to, false)) {
        return false;
    }
    newCol = c;
    newRow = r;
    // A piece that is collected at the bottom holds the drop's end back until it has landed.
    if (!silent && block->ShouldBlockInputWhileFalling() && PZGame::HasInstance()) {
        PZGame::Instance()->AddBlockingFallingBlock(block);
    }
    return true;
}

bool PZGameBoard::DropBlock(int col, int row, bool silent) {
    const PZGameGridCell* gc = GetGridCell(col, row);
    if (!gc) {
        return false;
    }
    int newCol = col, newRow = row;
    return DropBlock(2, gc->block.Get(), col, row, newCol, newRow, silent);
}

void PZGameBoard::DropBlocks(bool silent, bool, bool, bool, bool) {
    ++droppingBlocksCount;
    CountFillableGridCells();
    const int first = gridHeight - hiddenRowCount - 1 + (scrollDir > 0 ? 1 : 0);
    const int last = scrollDir < 0 ? -1 : 0;
    // One sweep: columns left to right, each from the bottom up; a diagonal sweep ends at its
    // first move.
    const auto sweep = [&](int pass) {
        bool moved = false;
        // The blocks this sweep has tried, sorted: one that moved on may be met again.
        std::vector<const PZGameBlock*> done;
        done.reserve(std::size_t(gridWidth * gridHeight));
        for (int c = 0; c < gridWidth; ++c) {
            for (int k = first; k >= last; --k) {
                const int r = topRow + k;
                PZGameGridCell* gc = GetGridCell(c, r);
                PZGameBlock* b = gc && gc->block && gc->block->gridCell.Get() == gc ? gc->block.Get() : nullptr;
                if (!b) {
                    continue;
                }
                const auto at = std::lower_bound(done.begin(), done.end(), b);
                if (at != done.end() && *at == b) {
                    continue;
                }
                done.insert(at, b);
                int nc = c, nr = r;
                if (DropBlock(pass, b, c, r, nc, nr, silent)) {
                    moved = true;
                    if (pass == 1) {
                        return true;
                    }
                }
            }
        }
        return moved;
    };
    bool afterDiagonalMove = false;
    for (;;) {
        const bool straight = sweep(0);
        const bool diagonal = allowDiagonalDropping && sweep(1);
        if (!straight && !diagonal && !afterDiagonalMove) {
            break;
        }
        afterDiagonalMove = diagonal;
    }
    FillBoard(false, false, nullptr, false, false, silent);
    // The columns with falling blocks start one waterfall step apart, the first at once.
    if (gemWaterfallAmount > 0) {
        int k = -1;
        for (int c = 0; c < gridWidth; ++c) {
            bool counted = false;
            for (int r = 0; r < gridHeight; ++r) {
                const PZGameGridCell* gc = GetGridCell(c, r);
                PZGameBlock* b = gc && gc->block && gc->block->gridCell.Get() == gc ? gc->block.Get() : nullptr;
                if (!b || !b->IsDropping()) {
                    continue;
                }
                if (!counted) {
                    ++k;
                    counted = true;
                }
                b->SetInitialFallDelay(gemWaterfallAmount * float(k));
            }
        }
    }
    --droppingBlocksCount;
}

void PZGameBoard::ClearBoard() {
    std::vector<PZGameBlock*> all;
    for (const auto& ref : blocks) {
        if (ref) {
            all.push_back(ref.Get());
        }
    }
    // Each block falls one screen height, out of view, and leaves the board when it arrives. The
    // fall is not silent: a silent fall never raises the arrival.
    const float drop = GetScreenHeightInWorldUnits();
    for (PZGameBlock* b : all) {
        b->destinationReachedCallback = [this](PZGameBlock* reached) { BlockReachedDestination(reached); };
        b->FallTo(b->transform()->position() - Engine::Vector3{0, drop, 0}, false, 0);
    }
}

void PZGameBoard::BlockReachedDestination(PZGameBlock* block) {
    if (!block) {
        return;
    }
    RemoveBlock(block);
    if (block->gridCell) {
        const PZGameGridCell* anchor = block->gridCell.Get();
        for (int r = 0; r < block->gridHeight; ++r) {
            for (int c = 0; c < block->gridWidth; ++c) {
                if (PZGameGridCell* cell = GetGridCell(anchor->gridColumn + c, anchor->gridRow + r);
                    cell && cell->block.Get() == block) {
                    cell->SetBlock(nullptr);
                }
            }
        }
        block->gridCell = nullptr;
    }
    Engine::Object::Destroy(block->gameObject());
}

void PZGameBoard::SpaceFallingBlocks() {
    // Every frame of a fall: the list of blocks already spaced keeps its room between frames.
    // Most frames no block falls: one look over the cells the pass would read.
    bool anyDropping = false;
    for (int i = 0, end = std::min(int(gridCells.size()), (gridHeight - 1) * gridWidth); i < end && !anyDropping; ++i) {
        const PZGameGridCell* gc = gridCells[std::size_t(i)].Get();
        const PZGameBlock* b = gc ? gc->block.Get() : nullptr;
        anyDropping = b && b->IsDropping();
    }
    if (!anyDropping) {
        return;
    }
    static thread_local std::vector<const PZGameBlock*> handled;
    handled.clear();
    for (int r = gridHeight - 2; r >= 0; --r) {
        for (int c = 0; c < gridWidth; ++c) {
            const std::size_t index = std::size_t(c + r * gridWidth);
            const PZGameGridCell* gc = index < gridCells.size() ? gridCells[index].Get() : nullptr;
            const PZGameBlock* b = gc ? gc->block.Get() : nullptr;
            if (!b || !b->IsDropping() || std::find(handled.begin(), handled.end(), b) != handled.end()) {
                continue;
            }
            handled.push_back(b);
            const PZGameGridCell* anchor = b->gridCell.Get();
            if (!anchor) {
                continue;
            }
            for (int i = 0; i < b->gridWidth; ++i) {
                ConstrainBlockPosition(anchor, GetGridCell(anchor->gridColumn + i, anchor->gridRow + b->gridHeight));
            }
        }
    }
}

void PZGameBoard::ConstrainBlockPosition(const PZGameGridCell* gc1, const PZGameGridCell* gc2) {
    PZGameBlock* upper = gc1 ? gc1->block.Get() : nullptr;
    const PZGameBlock* lower = gc2 ? gc2->block.Get() : nullptr;
    if (!upper || !lower || upper == lower) {
        return;
    }
    const float d = std::abs(gc1->transform()->position().y - gc2->transform()->position().y);
    const Engine::Vector3 o1 = upper->GetPositionOffset();
    const Engine::Vector3 o2 = lower->GetPositionOffset();
    const Engine::Vector3 up = upper->transform()->position();
    const float lowerY = lower->transform()->position().y - o2.y;
    const float g = (up.y - o1.y) - lowerY;
    if (d > g) {
        Engine::Vector3 p = up - o1;
        p.y = lowerY + d;
        upper->transform()->SetPosition(p + o1);
    }
}

} // namespace GXProto
