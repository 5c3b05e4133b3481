/*
 * Runs the steps shared by the board scripts that wait for a pick, and the damage and shuffle
 * actions that follow it. StartChoice keeps the caller's done callback and opens the selection;
 * ConfirmedCallback collects the cells, closes the selection, calls the virtual TriggerAction and
 * then FinishChoice. The done callback is thus released once, after the action, when the board has
 * settled. Targets travel as std::any lists, which CellsOf and AsTargets convert from and to cell
 * pointers.
 */
#include "collapse/powers/VRNTriggerScript.h"

#include <any>
#include <memory>
#include <utility>

#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerType.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/IPZGameEventHandler.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/powers/AbilityHelp.h"
#include "engine/util/Journey.h"

using GXProto::AbilityHelp;
using GXProto::PZGame;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;

namespace GXBoardScripts {

std::vector<PZGameGridCell*> CellsOf(const std::vector<std::any>& targets) {
    std::vector<PZGameGridCell*> cells;
    for (const std::any& target : targets) {
        // The pointer form of any_cast gives null on a type mismatch where the other form would
        // throw. The stored type must be exactly PZGameGridCell*, which is what AsTargets puts in.
        // Order and repeated cells are kept.
        if (PZGameGridCell* const* cell = std::any_cast<PZGameGridCell*>(&target); cell && *cell) {
            cells.push_back(*cell);
        }
    }
    return cells;
}

std::vector<std::any> AsTargets(const std::vector<PZGameGridCell*>& cells) {
    std::vector<std::any> targets;
    targets.reserve(cells.size());
    for (PZGameGridCell* cell : cells) {
        targets.emplace_back(cell);
    }
    return targets;
}

void RegisterAll(std::vector<std::string>* names) {
    RegisterConvertChooseScripts(names);
    RegisterDamageScripts(names);
    RegisterShuffleScripts(names);
    RegisterObstacleAndTeamScripts(names);
}

} // namespace GXBoardScripts

namespace {
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }
} // namespace

void VRNTriggerScript::StartChoice(ParameterValues& useValues, Pick pick) {
    // Held until the confirmed pick has settled: released at once, the level would restart its
    // turn with the selection still open (the conversion and shuffle picks hold theirs alike).
    done_ = useValues.TakeCallback();
    // Copied into the script because the selection callbacks run later and need the values after
    // the caller's own are gone.
    values = useValues;
    pick_ = std::move(pick);
    areaXSize = pick_.width;
    areaYSize = pick_.height;
    const bool opened =
        ChooseTargets(pick_.count, values, [this](PZGameGridCell* gc) { SelectGridCellCallback(gc); },
                      [this] { UpdateCallback(); }, [this] { ConfirmedCallback(); }, pick_.exclusiveColor, pick_.columns,
                      pick_.rows, pick_.area, pick_.isCandidate);
    // No confirm will come from a choice that did not open, so the callback is released here;
    // otherwise the caller would wait forever.
    if (!opened) {
        FinishChoice();
    }
}

// Hands itself on as the next selection callback, so every further cell comes back here with the
// same pick settings until the confirm.
void VRNTriggerScript::SelectGridCellCallback(PZGameGridCell* gc) {
    GridCellSelected(values, gc, [this](PZGameGridCell* next) { SelectGridCellCallback(next); },
                     [this] { ConfirmedCallback(); }, pick_.rows, pick_.columns, pick_.area, pick_.width, pick_.height);
}

void VRNTriggerScript::ConfirmedCallback() {
    // Taken at once: the computer side's selection is cleared as soon as this returns.
    std::vector<PZGameGridCell*> cells;
    if (AbilityHelp::HasInstance()) {
        cells = AbilityHelp::Instance()->SelectedGridCells();
        // A use without an ability state counts as the user's side, so the help is hidden for it
        // too.
        if (!values.abilityState || values.abilityState->Owner() == OrvCore::PlayerType::User()) {
            AbilityHelp::Instance()->Hide();
        }
    }
    if (PZGame* driver = Driver()) {
        driver->CancelSelectGridCell(false);
    }
    // Runs after the selection is closed and before FinishChoice, so the wait for a settled board
    // includes what the action sets in motion.
    TriggerAction(GXBoardScripts::AsTargets(cells));
    FinishChoice();
}

void VRNTriggerScript::FinishChoice() {
    // Moved out and cleared before use, so a second call finds nothing and the caller is not told
    // twice.
    std::function<void()> done = std::move(done_);
    done_ = nullptr;
    if (done) {
        RunWhenBoardSettles(std::move(done));
    }
}

void VRNTriggerScript::UpdateCallback() {
    PZGame* driver = Driver();
    const PZGameBoard* board = PZGameBoard::Instance();
    // Both conditions are needed: a board can be empty for a moment while blocks are still being
    // destroyed, and a reshuffle then would come too early.
    if (driver && board && board->GetBlockCount() < 1 && driver->IsDoneDestroyingBlocks(0, 0)) {
        driver->Reshuffle(true);
    }
}

void DamageGemsGXPowerScript::DamageTargets(const Targets& targets) {
    DestroyCellsByAbility(GXBoardScripts::CellsOf(targets));
}

void DamageGemsGXPowerScript::TriggerAction(const Targets& targets) {
    DamageTargets(targets);
    VRNTriggerScript::TriggerAction(targets);
}

void ShuffleGems::TriggerAction(const Targets& targets) { ShuffleTargets(targets); }

void ShuffleGems::ShuffleTargets(const Targets& targets) {
    std::vector<PZGameBlock*> blocks;
    for (PZGameGridCell* cell : GXBoardScripts::CellsOf(targets)) {
        // Checked here even for lists that were filtered before, because picked cells arrive
        // straight from the selection. If none is left, the method returns without a shuffle or a
        // drop.
        if (cell->CanBeShuffled()) {
            blocks.push_back(cell->block.Get());
        }
    }
    PZGameBoard* board = PZGameBoard::Instance();
    if (blocks.empty() || !board) {
        return;
    }
    Engine::Journey::Log("power shuffle " + scriptName + " blocks=" + std::to_string(blocks.size()));
    board->Shuffle(blocks, nullptr, true, true, false, false, false);
    if (PZGame* driver = Driver()) {
        driver->WaitAndDropBlocks();
    }
}
