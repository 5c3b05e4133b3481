// The board effects of a confirmed pick: picked gems destroyed, picked lines shuffled or
// exchanged, a picked area shuffled.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/IPZGameEventHandler.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/board/grid/PZGameBoard.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"

namespace {
// A confirmed pick's routine runs on the battle scene's runner, so that it ends with the match's
// scene even when the board goes first; a board set up without a battle scene runs it itself.
void StartConfirmRoutine(PZGameBoard* board, Engine::Routine routine, std::string name) {
    Engine::Behaviour* runner = AbilityTriggerScript::CoroutineRunner();
    if (!runner) {
        runner = board;
    }
    runner->StartRoutine(std::move(routine), std::move(name));
}
} // namespace

void PZGameBoard::DestroyPickedGems(AbilityState* abilityState, std::vector<PZGameGridCell*> cells, std::string suffix) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    StartConfirmRoutine(
        this, DestroyPickedGemsCoroutine(abilityState, std::move(cells), changedState, std::move(suffix)),
        "DestroyPickedGems");
}

// Each pick is struck on its own: a match of its one gem, so the gem deals only its own colour
// (a lone rainbow deals nothing) and plays its own effect.
Engine::Routine PZGameBoard::DestroyPickedGemsCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> cells,
                                                        bool changedState, std::string suffix) {
    const std::vector<Engine::Ref<PZGameGridCell>> picks(cells.begin(), cells.end());
    if (abilityState && abilityState->Owner() == OrvCore::PlayerType::User() && AbilityHelp::HasInstance()) {
        AbilityHelp::Instance()->Hide();
    }
    co_await StampTargets(abilityState, cells);
    auto group = std::make_shared<CalculatedDamageAndHealingGroups>(
        Engine::EnumToString(CalculatedNumberType::AbilityGems) + suffix);
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    for (const Engine::Ref<PZGameGridCell>& pick : picks) {
        PZGameGridCell* cell = pick.Get();
        PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        if (!block || block->isBeingDestroyed || !driver) {
            continue;
        }
        auto match = std::make_shared<GemMatch>(false);
        match->Add(cell);
        if (IPZGameEventHandler* handler = driver->EventHandler()) {
            handler->OnCreateGemMatch(match.get(), true);
        }
        driver->TriggerOneCellMatchEffect(cell, PZGameBlock::DestroyType::Ability, nullptr);
        DestroyAsAbility(block, match.get(), group);
    }
    if (PZGame* d = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
        if (changedState) {
            d->WaitAndDropBlocks();
        } else {
            // The driver was held by its destroy count, not by a state: it drops on its own road.
            d->DecrementDestroyBlockCount();
        }
    }
}

void PZGameBoard::ShufflePickedLines(AbilityState* abilityState, std::vector<int> lines, bool rows) {
    StartConfirmRoutine(this, ShuffleLinesCoroutine(abilityState, std::move(lines), rows),
                        "ShufflePickedLines");
}

void PZGameBoard::SwapPickedLines(AbilityState* abilityState, std::vector<int> lines, bool rows) {
    StartConfirmRoutine(this, SwapLinesCoroutine(abilityState, std::move(lines), rows), "SwapPickedLines");
}

void PZGameBoard::ShufflePickedArea(AbilityState* abilityState, std::vector<PZGameGridCell*> cells) {
    StartConfirmRoutine(this, ShuffleAreaCoroutine(abilityState, std::move(cells)), "ShufflePickedArea");
}

void PZGameBoard::ApplyToPickedGems(AbilityState* abilityState, std::vector<PZGameGridCell*> cells,
                                    std::function<void(PZGameGridCell*)> effect, float delay, bool stamp) {
    StartConfirmRoutine(this,
                        PickedGemsCoroutine(abilityState, std::move(cells), std::move(effect), delay, stamp),
                        "ApplyToPickedGems");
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
    // Closed by the pair of the BeginUsingAbility above rather than the driver's wait-and-drop:
    // it waits until every pending destroy has settled and then drops, which is what that step
    // comes to, and it also gives back the destroy count taken when the puzzle state was not ours.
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
    // Every line shuffles at once; they are waited for in the order they started.
    std::vector<Engine::RoutineHandle> started;
    for (int line : lines) {
        started.push_back(rows ? StartRoutine(ShuffleCoroutine(nullptr, 0, line, -1, 1, false, false))
                               : StartRoutine(ShuffleCoroutine(nullptr, line, 0, 1, -1, false, false)));
    }
    for (const Engine::RoutineHandle& shuffle : started) {
        Engine::WaitUntil done{[shuffle] { return !shuffle.IsRunning(); }};
        co_await std::move(done);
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
            // A gem beside a hole still moves: the hole takes its place.
            if (a && b && a != b && (a->block || b->block)) {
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
