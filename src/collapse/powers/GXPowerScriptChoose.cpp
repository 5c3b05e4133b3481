// The cell choice of the power scripts: the selection help shows the power and keeps the picks, the
// board's input (or the computer side's host) hands each pick to the script, and the script's
// confirm callback runs when the choice is confirmed.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerType.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/IPZGameEventHandler.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/powers/AbilityHelp.h"
#include "collapse/powers/GXPowerScript.h"
#include "engine/objects/Routine.h"

using GXProto::AbilityHelp;
using GXProto::PZGame;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;

namespace {

// What the open choice admits; one choice is open at a time.
struct OpenChoice {
    GXProto::GemType exclusiveColor = GXProto::GemType::None;
    GXPowerScript::BlockTest isCandidate;
};

OpenChoice& Choice() {
    static OpenChoice choice;
    return choice;
}

PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

int SideIndex(const AbilityTriggerScript::ParameterValues& values) {
    return values.abilityState && values.abilityState->Owner() == OrvCore::PlayerType::Opponent() ? 1 : 0;
}

bool IsHumanSide(int side) {
    if (PlayerControlTypeManager::HasInstance()) {
        return PlayerControlTypeManager::Instance()->IsHuman(side);
    }
    return side == 0;
}

bool IsSelected(const PZGameGridCell* cell) {
    if (!AbilityHelp::HasInstance()) {
        return false;
    }
    const auto& selected = AbilityHelp::Instance()->SelectedGridCells();
    return std::find(selected.begin(), selected.end(), cell) != selected.end();
}

// The cells a pick at gc covers: the cell, its row, its column, or the area moved onto the board.
std::vector<PZGameGridCell*> PickCells(PZGameGridCell* gc, bool row, bool col, bool area, int xSize, int ySize) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board || !(row || col || area)) {
        return {gc};
    }
    std::vector<PZGameGridCell*> cells;
    const auto add = [&](int c, int r) {
        if (PZGameGridCell* cell = board->GetGridCell(c, r)) {
            cells.push_back(cell);
        }
    };
    if (area) {
        const int left = std::max(0, std::min(gc->gridColumn, board->gridWidth - xSize));
        const int top = std::max(0, std::min(gc->gridRow, board->gridHeight - ySize));
        for (int r = top; r < top + ySize; ++r) {
            for (int c = left; c < left + xSize; ++c) {
                add(c, r);
            }
        }
    } else if (row) {
        for (int c = 0; c < board->gridWidth; ++c) {
            add(c, gc->gridRow);
        }
    } else {
        for (int r = 0; r < board->gridHeight; ++r) {
            add(gc->gridColumn, r);
        }
    }
    return cells;
}

} // namespace

bool GXPowerScript::IsPickable(PZGameBlock* block) {
    if (!block) {
        return false;
    }
    const OpenChoice& choice = Choice();
    if (choice.exclusiveColor != GXProto::GemType::None &&
        !PZGameBlock::DoGemTypesMatch(block->gemType, choice.exclusiveColor, PZGameBlock::BlockColorMatchType::MatchAny)) {
        return false;
    }
    return !choice.isCandidate || choice.isCandidate(block);
}

bool GXPowerScript::ChooseTargets(int gemCount, ParameterValues& values, CellCallback selectGridCellCallback,
                                  std::function<void()> updateCallback, std::function<void()> confirmedCallback,
                                  GXProto::GemType exclusiveColor, bool selectColumns, bool selectRows, bool selectArea,
                                  BlockTest isCandidateCallback) {
    PZGame* driver = Driver();
    if (gemCount < 1 || !driver) {
        if (driver) {
            driver->WaitAndDropBlocks();
        }
        return false;
    }
    // The help keeps cells: a line or an area counts as all its cells, and the count is capped at
    // the lines the board has (one area at most).
    const PZGameBoard* board = PZGameBoard::Instance();
    const int width = board ? board->gridWidth : 0;
    const int height = board ? board->gridHeight : 0;
    int cellCount = gemCount;
    if (selectArea) {
        cellCount = std::max(1, std::min(areaXSize, width) * std::min(areaYSize, height));
    } else if (selectColumns) {
        cellCount = std::min(gemCount, width) * height;
    } else if (selectRows) {
        cellCount = std::min(gemCount, height) * width;
    }
    Choice() = OpenChoice{exclusiveColor, std::move(isCandidateCallback)};
    AbilityHelp::Get()->Show(values.abilityName.value_or(std::string()), values.instructions.value_or(std::string()),
                             std::max(cellCount, 1), std::move(confirmedCallback));
    driver->SetPuzzleState(PZGame::PuzzleState::Play, true);
    SelectGridCell(values, gemCount, std::move(selectGridCellCallback), std::move(updateCallback), GXProto::GemType::None);
    return true;
}

bool GXPowerScript::ChooseTargets(int gemCount, ParameterValues& values, CellCallback selectGridCellCallback,
                                  std::function<void()> updateCallback, std::function<void()> confirmedCallback,
                                  BlockTest isCandidateCallback, bool selectColumns, bool selectRows, bool selectArea) {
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
    if (!driver) {
        return;
    }
    const int side = SideIndex(values);
    GXProto::IPZGameEventHandler* handler = driver->EventHandler();
    if (!IsHumanSide(side)) {
        // Without a host nobody picks for the computer: the choice ends with nothing picked
        // rather than holding the power open.
        if (handler) {
            handler->OnSelectGridCellAI(values, count, std::move(callback), std::move(updateCallback), matchGemType);
        } else if (callback) {
            callback(nullptr);
        }
        return;
    }
    if (handler) {
        handler->OnSelectGridCell(side);
    }
    driver->SelectGridCell(std::move(callback), std::move(updateCallback), nullptr);
}

void GXPowerScript::GridCellSelected(ParameterValues& values, PZGameGridCell* gc, CellCallback selectedCallback,
                                     std::function<void()> confirmCallback, bool row, bool col, bool area, int xSize,
                                     int ySize) {
    AbilityHelp* help = AbilityHelp::HasInstance() ? AbilityHelp::Instance() : nullptr;
    if (gc && gc->block && help && IsPickable(gc->block.Get())) {
        const std::vector<PZGameGridCell*> cells = PickCells(gc, row, col, area, xSize, ySize);
        if (IsSelected(gc)) {
            if (area) {
                help->ClearSelectedGridCells();
            } else {
                for (PZGameGridCell* cell : cells) {
                    if (IsSelected(cell)) {
                        help->ToggleGridCell(cell);
                    }
                }
            }
        } else {
            // One area at a time: a pick elsewhere moves it.
            if (area) {
                help->ClearSelectedGridCells();
            }
            for (PZGameGridCell* cell : cells) {
                if (!IsSelected(cell)) {
                    help->ToggleGridCell(cell);
                }
            }
        }
    }
    if (IsHumanSide(SideIndex(values))) {
        SelectGridCell(values, -1, std::move(selectedCallback), nullptr, GXProto::GemType::None);
        return;
    }
    if (!gc) {
        // Through the help, which holds this same confirm callback: it is taken there, so neither
        // its button nor the back key can confirm the choice a second time.
        if (AbilityHelp::HasInstance()) {
            AbilityHelp::Instance()->DoConfirm();
            AbilityHelp::Instance()->ClearSelectedGridCells();
        } else if (confirmCallback) {
            confirmCallback();
        }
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
