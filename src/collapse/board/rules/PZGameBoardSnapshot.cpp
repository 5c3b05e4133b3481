// The board's snapshot of every block's placement and state, the hint delay and the turn
// colour of a side.
#include <memory>

#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/objects/Time.h"

namespace GXProto {

// Copies the state of each occupied cell's block into a vector indexed by GetGridCellIndex, and
// RestoreBlocks writes it back by the same index. An entry refers to the block itself, so a
// restore rewrites that object instead of making a new one. The hint code turns on one shared
// field, hintStartTime: Update shows a random possible move once HINT_INTERVAL has passed since
// it, while ResetHintDelay, ShowHintNow and FindMatch move it to put off or hasten that hint.
PZGameBoard::BlockSnapshot PZGameBoard::SaveBlocks() const {
    BlockSnapshot snapshot(std::size_t(gridWidth * gridHeight));
    for (int r = 0; r < gridHeight; ++r) {
        for (int c = 0; c < gridWidth; ++c) {
            const PZGameGridCell* gc = GetGridCell(c, r);
            if (!gc || !gc->block) {
                continue;
            }
            const PZGameBlock* b = gc->block.Get();
            SavedBlockInfo info;
            info.block = gc->block;
            info.anchor = b->gridCell;
            info.gemType = b->gemType;
            info.gemModifier = b->gemModifier();
            info.param1 = b->gemModifierParam1;
            info.param2 = b->gemModifierParam2;
            info.ownerPlayerIndex = b->ownerPlayerIndex();
            info.counter = b->Counter();
            snapshot[std::size_t(GetGridCellIndex(c, r))] = std::move(info);
        }
    }
    return snapshot;
}

// Expects a snapshot taken at the same grid size, since entries are found by cell index alone. An
// unset entry means the cell was empty and clears it; a cell past the snapshot's end is left as it
// is.
void PZGameBoard::RestoreBlocks(const BlockSnapshot& snapshot) {
    for (int r = 0; r < gridHeight; ++r) {
        for (int c = 0; c < gridWidth; ++c) {
            PZGameGridCell* gc = GetGridCell(c, r);
            const std::size_t i = std::size_t(GetGridCellIndex(c, r));
            if (!gc || i >= snapshot.size()) {
                continue;
            }
            if (!snapshot[i]) {
                ClearGridCell(gc, true);
                continue;
            }
            const SavedBlockInfo& info = *snapshot[i];
            PZGameBlock* b = info.block.Get();
            gc->SetBlock(b);
            // The saved reference can be null by now; the cell is then set to hold nothing and
            // there is no state to write.
            if (!b) {
                continue;
            }
            b->gridCell = info.anchor;
            b->gemType = info.gemType;
            b->_SetGemModifier(info.gemModifier, false);
            b->gemModifierParam1 = info.param1;
            b->gemModifierParam2 = info.param2;
            // Through the setter, so that the side's picture and labels follow the owner put back.
            b->SetOwnerPlayerIndex(info.ownerPlayerIndex);
            b->_SetCounter(info.counter, false);
        }
    }
}

bool PZGameBoard::ClearGridCell(PZGameGridCell* gc, bool recurse) {
    // With recurse, a cell covered by a block anchored elsewhere is swapped for the anchor cell,
    // so the clearing starts from the block's own position.
    if (gc && recurse && gc->block && gc->block->gridCell && gc->block->gridCell.Get() != gc) {
        gc = gc->block->gridCell.Get();
    }
    return PlaceBlockInGridCell(nullptr, gc, recurse, false);
}

float PZGameBoard::GetPlayerTurnColorScale(int playerIndex) const {
    if (playerIndex < 0) {
        playerIndex = currentPlayerIndex;
    }
    return playerIndex == 0 ? 1.0f : 0.75f;
}

void PZGameBoard::ResetHintDelay() {
    const double now = Engine::Time::time();
    // Back-dating leaves just 0.2 of the interval to run when showLongestChain is set; otherwise
    // the full HINT_INTERVAL lies ahead.
    hintStartTime = showLongestChain ? now - HINT_INTERVAL + 0.2 : now;
}

void PZGameBoard::Update() {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!driver || driver->GetPuzzleState() != PZGame::PuzzleState::Play || driver->IsPlayerDrawing() ||
        PossibleMoveCount() == 0 || IsForcingMove()) {
        return;
    }
    const double now = Engine::Time::time();
    if (now - hintStartTime < HINT_INTERVAL) {
        return;
    }
    hintStartTime = now;
    // Which move shines is presentation: it draws from the board's presentation stream.
    const std::vector<MatchList>& moves = GetPossibleMatchList();
    ShowHint(moves[std::size_t(PresentationStream().Next(0, int(moves.size())))]);
}

void PZGameBoard::ShowHint(const std::vector<std::shared_ptr<GemMatch>>& entry) {
    for (const auto& match : entry) {
        if (!match) {
            continue;
        }
        // Restarts for each match, so every match has its own leading cell; null cells do not use
        // the flag up.
        bool first = true;
        for (const auto& cell : match->matches) {
            if (cell) {
                cell->ShowHint(first);
                first = false;
            }
        }
    }
}

void PZGameBoard::ShowHintNow() { hintStartTime = double(Engine::Time::time()) - HINT_INTERVAL; }

bool PZGameBoard::FindMatch() {
    // Cleared before the search, so a failed search leaves no stale moves behind. A successful one
    // leaves a single entry holding all the matches found, with its hint already due.
    possibleMatchList.clear();
    pendingMoveRows.clear();
    MatchList matches;
    if (!FillListWithMatches(&matches, StandardMatchCount(), false, 0)) {
        return false;
    }
    possibleMatchList.push_back(std::move(matches));
    hintStartTime = double(Engine::Time::time()) - HINT_INTERVAL;
    return true;
}

} // namespace GXProto
