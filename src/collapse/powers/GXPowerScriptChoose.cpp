// The cell choice of the power scripts: the selection help shows the power and keeps the picks, the
// board's input (or the computer side's host) hands each pick to the script, and the script's
// confirm callback runs when the choice is confirmed.
#include <functional>
#include <memory>
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerType.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/IPZGameEventHandler.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/powers/AbilityHelp.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/HelpPicks.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Routine.h"

using GXProto::AbilityHelp;
using GXProto::PZGame;
using GXProto::PZGameBlock;
using GXProto::PZGameGridCell;

namespace {

PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

int SideIndex(const AbilityTriggerScript::ParameterValues& values) {
    return values.abilityState && values.abilityState->Owner() == OrvCore::PlayerType::Opponent() ? 1 : 0;
}

bool IsComputerSide(int side) {
    if (PlayerControlTypeManager::HasInstance()) {
        return PlayerControlTypeManager::Instance()->IsCPU(side);
    }
    return side != 0;
}

bool IsHumanSide(int side) {
    if (PlayerControlTypeManager::HasInstance()) {
        return PlayerControlTypeManager::Instance()->IsHuman(side);
    }
    return side == 0;
}

} // namespace

bool GXPowerScript::IsPickable(PZGameBlock* block) {
    if (!block) {
        return false;
    }
    return !AbilityHelp::HasInstance() || AbilityHelp::Instance()->IsCandidate(block);
}

namespace {
// The ability's own instructions with its values in place of their tokens; a use without an item
// (or an item whose row holds none) shows the instructions it was given.
std::string ChooseInstructions(const AbilityTriggerScript::ParameterValues& values) {
    AbilityState* ability = values.abilityState;
    std::string message =
        ability && ability->Item ? ability->Item->GetParsedInstructions(ability) : std::string();
    if (message.empty()) {
        const std::string given = values.instructions.value_or(std::string());
        message = given.rfind("!!", 0) == 0 ? OrvCore::OrvLocalization::Get(given) : given;
    }
    return message;
}
} // namespace

namespace {
// Whether some block of the board could be picked under the colour and the candidate test, as the
// selection help judges a tap. A board without a grid, or without any block (the choice's update
// reshuffles it full), is left to the choice.
bool AnyPickable(GXProto::GemType exclusiveColor, const GXPowerScript::CandidateCallback& isCandidate) {
    const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
    if (!board) {
        return true;
    }
    bool anyBlock = false;
    for (const auto& cell : board->GetGridCells()) {
        PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        if (!block) {
            continue;
        }
        anyBlock = true;
        if (exclusiveColor != GXProto::GemType::None &&
            !PZGameBlock::DoBlockColorsMatch(block->gemType, exclusiveColor, PZGameBlock::BlockColorMatchType::MatchAny)) {
            continue;
        }
        if (!isCandidate || isCandidate(block)) {
            return true;
        }
    }
    return !anyBlock;
}
} // namespace

bool GXPowerScript::ChooseTargets(int gemCount, ParameterValues& values, CellCallback selectGridCellCallback,
                                  std::function<void()> updateCallback, std::function<void()> confirmedCallback,
                                  GXProto::GemType exclusiveColor, bool selectColumns, bool selectRows, bool selectArea,
                                  CandidateCallback isCandidateCallback) {
    PZGame* driver = Driver();
    // With no board there is nothing to choose from: the use ends rather than waiting for picks.
    // A board with nothing the choice could take ends it alike: the help would offer no pick, and
    // the use could not go on (nor be left) from there.
    if (gemCount < 1 || !driver || !AnyPickable(exclusiveColor, isCandidateCallback)) {
        if (driver) {
            driver->WaitAndDropBlocks();
        }
        return false;
    }
    AbilityHelp::Get()->Show(0, values.abilityName.value_or(std::string()), ChooseInstructions(values),
                             gemCount, std::move(confirmedCallback), selectColumns, selectRows, selectArea,
                             exclusiveColor, std::move(isCandidateCallback));
    driver->SetPuzzleState(PZGame::PuzzleState::Play, true);
    SelectGridCell(values, gemCount, std::move(selectGridCellCallback), std::move(updateCallback), GXProto::GemType::None);
    return true;
}

bool GXPowerScript::ChooseTargets(int gemCount, ParameterValues& values, CellCallback selectGridCellCallback,
                                  std::function<void()> updateCallback, std::function<void()> confirmedCallback,
                                  CandidateCallback isCandidateCallback, bool selectColumns, bool selectRows,
                                  bool selectArea) {
    return ChooseTargets(gemCount, values, std::move(selectGridCellCallback), std::move(updateCallback),
                         std::move(confirmedCallback), GXProto::GemType::None, selectColumns, selectRows, selectArea,
                         std::move(isCandidateCallback));
}

bool GXPowerScript::ChooseTargets(int gemCount, ParameterValues& values, CellCallback selectGridCellCallback,
                                  std::function<void()> updateCallback, std::function<void()> confirmedCallback,
                                  bool coloredGemsOnly, bool selectColumns, bool selectRows, bool selectArea) {
    return ChooseTargets(gemCount, values, std::move(selectGridCellCallback), std::move(updateCallback),
                         std::move(confirmedCallback), coloredGemsOnly ? GXProto::GemType::Rainbow : GXProto::GemType::None,
                         selectColumns, selectRows, selectArea, nullptr);
}

void GXPowerScript::SelectGridCell(ParameterValues& values, int count, CellCallback callback,
                                   std::function<void()> updateCallback, GXProto::GemType matchGemType) {
    PZGame* driver = Driver();
    const int side = SideIndex(values);
    GXProto::IPZGameEventHandler* handler = driver ? driver->EventHandler() : nullptr;
    if (IsComputerSide(side)) {
        // Without a host nobody picks for the computer: the choice ends with nothing picked
        // rather than holding the power open.
        if (handler) {
            handler->OnSelectGridCellAI(values, count, std::move(callback), std::move(updateCallback), matchGemType);
        } else if (callback) {
            callback(nullptr);
        }
        return;
    }
    if (!driver) {
        return;
    }
    if (handler) {
        handler->OnSelectGridCell(side);
    }
    driver->SelectGridCell(std::move(callback), std::move(updateCallback), nullptr);
}

void GXPowerScript::GridCellSelected(ParameterValues& values, PZGameGridCell* gc, CellCallback selectedCallback,
                                     const std::function<void()>& confirmCallback, bool row, bool col, bool area,
                                     int xSize, int ySize) {
    AbilityHelp* help = AbilityHelp::Get();
    TogglePick(*help, gc, row, col, area, xSize, ySize);
    if (IsHumanSide(SideIndex(values))) {
        SelectGridCell(values, -1, std::move(selectedCallback), nullptr, GXProto::GemType::None);
        return;
    }
    if (!gc) {
        // The computer has finished. The confirm is taken from the help, which holds this same
        // callback, so neither its button nor the back key can confirm the choice a second time;
        // the picks are read before they are cleared.
        if (help->HasConfirm()) {
            help->DoConfirm();
        } else if (confirmCallback) {
            confirmCallback();
        }
        help->ClearSelectedGridCells();
    }
}

void GXPowerScript::RunWhenBoardSettles(std::function<void()> done) {
    Engine::Behaviour* runner = CoroutineRunner();
    if (!runner) {
        if (done) {
            done();
        }
        return;
    }
    runner->StartRoutine([done = std::move(done)]() -> Engine::Routine {
        co_await Engine::NextFrame{};
        while (const PZGame* d = Driver()) {
            const auto state = d->GetPuzzleState();
            if ((state == PZGame::PuzzleState::Ready || state == PZGame::PuzzleState::Play) &&
                d->IsDoneDestroyingBlocks(0, 0) && !d->needToDropBlocks) {
                break;
            }
            co_await Engine::NextFrame{};
        }
        if (done) {
            done();
        }
    });
}

std::shared_ptr<GXProto::GemMatch> GXPowerScript::AnnouncedMatch(PZGameGridCell* cell) {
    auto match = std::make_shared<GXProto::GemMatch>(false);
    match->Add(cell);
    if (PZGame* driver = Driver(); driver && driver->EventHandler()) {
        driver->EventHandler()->OnCreateGemMatch(match.get(), true);
    }
    return match;
}

void GXPowerScript::DestroyCellsByAbility(const std::vector<PZGameGridCell*>& cells) {
    PZGame* driver = Driver();
    if (!driver) {
        return;
    }
    for (PZGameGridCell* cell : cells) {
        const GXProto::PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        if (!block || block->isBeingDestroyed) {
            continue;
        }
        driver->DestroyGridCell(cell, AnnouncedMatch(cell), nullptr, GXProto::PZGameBlock::DestroyType::Ability, 0, 0,
                                false, -1, false);
    }
    driver->WaitAndDropBlocks();
}
