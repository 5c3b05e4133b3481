// What makes the board predictable for a script: the forced move, the spawn and pick queues, the
// gems forced after a move, the forced gem type, tutorial highlighting; and the snapshot that
// look-ahead restores.
#include <algorithm>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"
#include "session/tutorial/TutorialHooks.h"

// Keeps scripted choices as pending board state that later calls consume: a forced pair of cells,
// a flat list of cells to pick, gem lists tied to a given swap, and a gem type with a callback.
// PickRandomGridCellIndex uses up the pick list before it turns to the rule stream, and
// OnSwapBlocks moves gems from the after-move list to the front of the spawn queue. SaveBlocks and
// RestoreBlocks form a pair that share the slot order of GetGridCellIndex, so a snapshot fits only
// a grid of the same size.
bool PZGameBoard::ForcePlayMove(int col1, int row1, int col2, int row2, bool onlyallowTappingOnFirstGridCell) {
    // Set before the cells are looked up, so a call that returns false has still changed this
    // flag.
    onlyAllowTappingOnFirstGridCell = onlyallowTappingOnFirstGridCell;
    PZGameGridCell* first = GetGridCell(col1, row1);
    PZGameGridCell* second = GetGridCell(col2, row2);
    if (!first || !second) {
        return false;
    }
    TutorialHooks::ColliderRestrictionList.emplace_back(first->gameObject());
    TutorialHooks::ColliderRestrictionList.emplace_back(second->gameObject());
    forcedPlayGridCell1 = first;
    forcedPlayGridCell2 = second;
    TutorialHooks::ShowForcedMove(first->gameObject(), second->gameObject(), onlyallowTappingOnFirstGridCell);
    return true;
}

void PZGameBoard::CancelForcedMove() {
    forcedPlayGridCell1 = nullptr;
    forcedPlayGridCell2 = nullptr;
    TutorialHooks::ShowForcedMove(nullptr, nullptr, true);
}

void PZGameBoard::ForcePin() { forcePinGemType = PZGame::GetRandomGemType({}); }

void PZGameBoard::ForceBreakPin() { forceBreakPinGemType = PZGame::GetRandomGemType({}); }

// The pick list is flat, a column followed by its row: {3, 5, 1, 2} looks for column 3, row 5 and
// leaves {1, 2}. The pair is used up even when no listed cell matches, and the pick is then
// random. A matched pick draws nothing from the rule stream.
int PZGameBoard::PickRandomGridCellIndex(const std::vector<PZGameGridCell*>& gridcells) {
    if (forcePickedGridCells.size() >= 2) {
        const int col = forcePickedGridCells[0];
        const int row = forcePickedGridCells[1];
        forcePickedGridCells.erase(forcePickedGridCells.begin(), forcePickedGridCells.begin() + 2);
        for (std::size_t i = 0; i < gridcells.size(); ++i) {
            if (gridcells[i] && gridcells[i]->gridColumn == col && gridcells[i]->gridRow == row) {
                return int(i);
            }
        }
    }
    // The upper bound is exclusive. An empty list still yields 0, so callers must check for one
    // before they index with the result.
    return RuleStream().Next(0, std::max(int(gridcells.size()), 1));
}

void PZGameBoard::OnSwapBlocks(const PZGameGridCell* gc1, const PZGameGridCell* gc2) {
    if (!gc1 || !gc2) {
        return;
    }
    // Without a registry or a running battle, side and turn both stay 0, so entries for team 0,
    // turn 0 apply.
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    const int side = game ? game->CurrentTeam().Index() : 0;
    int turn = 0;
    if (game) {
        const std::vector<PlayerState*> active = game->GetActivePlayers(side);
        turn = active.empty() || !active.front() ? 0 : active.front()->TurnCount;
    }
    const auto at = [](const PZGameGridCell* gc, int col, int row) { return gc->gridColumn == col && gc->gridRow == row; };
    for (auto it = forcedGemsAfterMoveList.begin(); it != forcedGemsAfterMoveList.end(); ++it) {
        if (it->teamIndex != side || it->turnIndex != turn) {
            continue;
        }
        const bool forward = at(gc1, it->col1, it->row1) && at(gc2, it->col2, it->row2);
        // An entry for (2,3) to (2,4) also fits a swap that began at (2,4), but only if it is
        // reversible.
        const bool backward = it->reversible && at(gc2, it->col1, it->row1) && at(gc1, it->col2, it->row2);
        if (forward || backward) {
            // Goes in front and keeps its order: {A, B} put before a queue of {C} gives {A, B, C}.
            gemSpawnQueue.insert(gemSpawnQueue.begin(), it->spawnedGems.begin(), it->spawnedGems.end());
            // The erase invalidates the iterator, so the loop must end here; one swap therefore
            // triggers at most one entry.
            forcedGemsAfterMoveList.erase(it);
            return;
        }
    }
}

// There is room for one request: a second call replaces the type, callback, parameter and player
// together, and the earlier callback is not called here.
void PZGameBoard::ForceSpawnGemType(GemType gemtype, std::function<bool(const std::any&)> func, std::any param,
                                    int playerIndex) {
    forceGemType = gemtype;
    forceGemTypeDoneFunc = std::move(func);
    forceGemTypeDoneFuncParam = std::move(param);
    forceGemTypePlayerIndex = playerIndex;
}

// With highlight off, both effects are cleared on every cell, whatever the list says. With it on
// and a null list, every cell is faded.
void PZGameBoard::HighlightTutorialGridCells(bool highlight, const std::vector<PZGameGridCell*>* tutorialGridCells) {
    for (const Engine::Ref<PZGameGridCell>& ref : gridCells) {
        PZGameGridCell* cell = ref.Get();
        if (!cell) {
            continue;
        }
        const bool listed = tutorialGridCells &&
                            std::find(tutorialGridCells->begin(), tutorialGridCells->end(), cell) != tutorialGridCells->end();
        cell->SetHighlighted(highlight && listed);
        cell->SetFaded(highlight && !listed);
    }
}

// A slot stays empty where there is no cell or the cell has no gem, which RestoreBlocks reads as
// "empty this cell".
PZGameBoard::SavedBlocks PZGameBoard::SaveBlocks() const {
    SavedBlocks saved(std::size_t(gridWidth * gridHeight));
    for (int row = 0; row < gridHeight; ++row) {
        for (int col = 0; col < gridWidth; ++col) {
            const PZGameGridCell* cell = GetGridCell(col, row);
            if (const PZGameBlock* block = cell ? cell->block.Get() : nullptr) {
                saved[std::size_t(GetGridCellIndex(col, row))] = block->SaveBlock();
            }
        }
    }
    return saved;
}

void PZGameBoard::RestoreBlocks(const SavedBlocks& savedBlocks) {
    for (int row = 0; row < gridHeight; ++row) {
        for (int col = 0; col < gridWidth; ++col) {
            PZGameGridCell* cell = GetGridCell(col, row);
            if (!cell) {
                continue;
            }
            const std::size_t index = std::size_t(GetGridCellIndex(col, row));
            const std::optional<PZGameBlock::SavedBlockInfo>* entry =
                index < savedBlocks.size() ? &savedBlocks[index] : nullptr;
            PZGameBlock* block = entry && *entry ? (*entry)->block.Get() : nullptr;
            // Most cells a look-ahead leaves as they were: a plain gem still in its cell.
            if (block && cell->block.Get() == block && block->gridCell.Get() == cell && block->HoldsPlain(**entry)) {
                continue;
            }
            // The link runs both ways, cell to gem and gem to cell, and both ends must be set,
            // since the test above compares both. A null gem just empties the cell.
            cell->block = block;
            if (block) {
                block->gridCell = cell;
                block->RestoreBlock(**entry);
            }
        }
    }
}
