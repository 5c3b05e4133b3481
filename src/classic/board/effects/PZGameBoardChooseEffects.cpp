// The board effects of a confirmed pick: picked gems destroyed, picked lines shuffled or
// exchanged, a picked area shuffled.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/scripts/AbilityTriggerScript.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "engine/objects/Routine.h"

void PZGameBoard::DestroyPickedGems(AbilityState* abilityState, std::vector<PZGameGridCell*> cells, std::string suffix) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<PZGameGridCell*> targets;
    for (PZGameGridCell* cell : cells) {
        if (cell && cell->block && !cell->block->willChangeOrBeDestroyed()) {
            cell->block->willChange = true;
            targets.push_back(cell);
        }
    }
    StartRoutine(DestroyTargetsCoroutine(abilityState, std::move(targets), changedState, std::move(suffix), false, ABILITY_DELAY),
                 "DestroyPickedGems");
}

void PZGameBoard::ShufflePickedLines(AbilityState* abilityState, std::vector<int> lines, bool rows) {
    StartRoutine(ShuffleLinesCoroutine(abilityState, std::move(lines), rows), "ShufflePickedLines");
}

void PZGameBoard::SwapPickedLines(AbilityState* abilityState, std::vector<int> lines, bool rows) {
    StartRoutine(SwapLinesCoroutine(abilityState, std::move(lines), rows), "SwapPickedLines");
}

void PZGameBoard::ShufflePickedArea(AbilityState* abilityState, std::vector<PZGameGridCell*> cells) {
    StartRoutine(ShuffleAreaCoroutine(abilityState, std::move(cells)), "ShufflePickedArea");
}

void PZGameBoard::ApplyToPickedGems(AbilityState* abilityState, std::vector<PZGameGridCell*> cells,
                                    std::function<void(PZGameGridCell*)> effect, float delay, bool stamp) {
    StartRoutine(PickedGemsCoroutine(abilityState, std::move(cells), std::move(effect), delay, stamp), "ApplyToPickedGems");
}

Engine::Routine PZGameBoard::PickedGemsCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> cells,
                                                 std::function<void(PZGameGridCell*)> effect, float delay, bool stamp) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    if (stamp) {
        co_await StampTargets(abilityState, cells);
    }
    for (const Engine::Ref<PZGameGridCell>& cell : std::vector<Engine::Ref<PZGameGridCell>>(cells.begin(), cells.end())) {
        if (!cell || !cell->block) {
            continue;
        }
        if (stamp) {
            DestroyStampsOnBoard(cell->block.Get());
        }
        if (effect) {
            effect(cell.Get());
        }
        if (delay > 0) {
            co_await Engine::WaitForSeconds{delay};
        }
    }
    co_await EndUsingAbility(changedState, true);
}

namespace {
std::vector<PZGameGridCell*> LineCells(const PZGameBoard& board, const std::vector<int>& lines, bool rows) {
    std::vector<PZGameGridCell*> cells;
    for (int line : lines) {
        const int length = rows ? board.gridWidth : board.gridHeight;
        for (int i = 0; i < length; ++i) {
            PZGameGridCell* cell = rows ? board.GetGridCell(i, line) : board.GetGridCell(line, i);
            if (cell && cell->block) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}
} // namespace

Engine::Routine PZGameBoard::ShuffleLinesCoroutine(AbilityState* abilityState, std::vector<int> lines, bool rows) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<PZGameGridCell*> cells = LineCells(*this, lines, rows);
    co_await StampTargets(abilityState, cells);
    for (PZGameGridCell* cell : cells) {
        if (cell && cell->block) {
            DestroyStampsOnBoard(cell->block.Get());
        }
    }
    for (int line : lines) {
        if (rows) {
            co_await ShuffleCoroutine(nullptr, 0, line, -1, 1, false, false);
        } else {
            co_await ShuffleCoroutine(nullptr, line, 0, 1, -1, false, false);
        }
    }
    co_await EndUsingAbility(changedState, true);
}

Engine::Routine PZGameBoard::SwapLinesCoroutine(AbilityState* abilityState, std::vector<int> lines, bool rows) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<PZGameGridCell*> cells = LineCells(*this, lines, rows);
    co_await StampTargets(abilityState, cells);
    for (PZGameGridCell* cell : cells) {
        if (cell && cell->block) {
            DestroyStampsOnBoard(cell->block.Get());
        }
    }
    const int length = rows ? gridWidth : gridHeight;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        for (int i = 0; i < length; ++i) {
            PZGameGridCell* a = rows ? GetGridCell(i, lines[k]) : GetGridCell(lines[k], i);
            PZGameGridCell* b = rows ? GetGridCell(i, lines[k + 1]) : GetGridCell(lines[k + 1], i);
            if (a && b && a != b && a->block && b->block) {
                SwapBlocks(a, b, false);
            }
        }
    }
    while (!IsDoneMovingBlocks()) {
        co_await Engine::NextFrame{};
    }
    co_await EndUsingAbility(changedState, true);
}

Engine::Routine PZGameBoard::ShuffleAreaCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> cells) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    co_await StampTargets(abilityState, cells);
    int minCol = gridWidth, minRow = gridHeight, maxCol = -1, maxRow = -1;
    for (PZGameGridCell* cell : cells) {
        if (!cell || !cell->block) {
            continue;
        }
        DestroyStampsOnBoard(cell->block.Get());
        minCol = std::min(minCol, cell->gridColumn);
        maxCol = std::max(maxCol, cell->gridColumn);
        minRow = std::min(minRow, cell->gridRow);
        maxRow = std::max(maxRow, cell->gridRow);
    }
    if (maxCol >= 0) {
        co_await ShuffleCoroutine(nullptr, minCol, minRow, maxCol - minCol + 1, maxRow - minRow + 1, false, false);
    }
    co_await EndUsingAbility(changedState, true);
}
