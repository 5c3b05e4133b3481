// The board's fill routine and the tests of matchable neighbours.
#include <algorithm>
#include <memory>

#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemDataManager.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"

namespace GXProto {

namespace {
// Index 0 to 3 gives left, right, the row before and the row after. The cell must not be null; the
// result may be, and IsMatchableNeighbour accepts that.
const PZGameGridCell* Neighbour(const PZGameBoard& board, const PZGameGridCell* gc, int i) {
    static constexpr int dc[] = {-1, 1, 0, 0};
    static constexpr int dr[] = {0, 0, -1, 1};
    return board.GetGridCell(gc->gridColumn + dc[i], gc->gridRow + dr[i]);
}
// Blocks are compared as well as cells, because a wide or tall block fills several cells and must
// not count as its own neighbour. Only the neighbour is asked whether it can be matched, and the
// two colours are not compared here.
bool IsMatchableNeighbour(const PZGameGridCell* gc, const PZGameGridCell* n) {
    return n && n != gc && gc->block && n->block && gc->block.Get() != n->block.Get() && n->CanBeMatched(true);
}
} // namespace

bool PZGameBoard::HasMatchableNeighbor(const PZGameGridCell* gc) const {
    if (!gc) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (IsMatchableNeighbour(gc, Neighbour(*this, gc, i))) {
            return true;
        }
    }
    return false;
}

// A block found on more than one side enters the draw once, so its size does not raise its chance.
// With no candidate the result is null and no number is drawn from the rule stream.
PZGameGridCell* PZGameBoard::GetRandomMatchableNeighbor(const PZGameGridCell* gc) {
    if (!gc) {
        return nullptr;
    }
    std::vector<PZGameGridCell*> found;
    std::vector<const PZGameBlock*> seen;
    for (int i = 0; i < 4; ++i) {
        const PZGameGridCell* n = Neighbour(*this, gc, i);
        if (IsMatchableNeighbour(gc, n) && std::find(seen.begin(), seen.end(), n->block.Get()) == seen.end()) {
            seen.push_back(n->block.Get());
            found.push_back(const_cast<PZGameGridCell*>(n));
        }
    }
    return found.empty() ? nullptr : found[std::size_t(RuleStream().Next(0, int(found.size())))];
}

bool PZGameBoard::IsDoneDroppingBlocks(bool ignoreDroppingAnimation, bool ignoreNeedToDropBlocks) const {
    // DropBlocks holds this count above zero for its whole run, its refill included.
    if (droppingBlocksCount > 0) {
        return false;
    }
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (driver && driver->gameMode == PZGame::GameMode::Tap1ToMatch2) {
        if ((driver->needToDropBlocks && !ignoreNeedToDropBlocks) || driver->GetBlockingFallingBlockCount() > 0) {
            return false;
        }
        // The animation can be ignored only in tap mode, and only after the two checks above; in
        // other modes the flag has no effect and falling blocks still count.
        if (ignoreDroppingAnimation) {
            return true;
        }
    }
    // Inactive blocks are passed over, such as those a fill across frames keeps hidden until its
    // reveal.
    for (const auto& b : blocks) {
        if (b && b->gameObject()->activeInHierarchy() && b->IsDropping()) {
            return false;
        }
    }
    return true;
}

void PZGameBoard::FillBoard(bool makeSureThereAreNoMatches, bool runAsCoroutine,
                            const std::function<void()>& doneCallback, bool makeSureThereIsAMatch, bool makeBlocksFall,
                            bool silent) {
    // Across frames the routine belongs to the driver's object; at once it never waits.
    Engine::Behaviour* owner = this;
    // Without a driver the board itself owns the routine, even across frames.
    if (runAsCoroutine && PZGame::HasInstance()) {
        owner = PZGame::Instance();
    }
    owner->StartRoutine(
        FillBoardRoutine(makeSureThereAreNoMatches, runAsCoroutine, doneCallback, makeSureThereIsAMatch, makeBlocksFall, silent),
        "FillBoard");
}

// Takes every current match off the board silently, then drops and refills. The refill inside
// DropBlocks asks for no match check, so it cannot come back here; the caller's loop decides on
// another pass.
void PZGameBoard::DestroyMatchesQuietly() {
    const MatchList matches = FindMatches();
    std::vector<PZGameGridCell*> processed;
    for (const auto& match : matches) {
        for (std::size_t k = 0; match && k < match->matches.size(); ++k) {
            PZGameGridCell* cell = match->matches[k].Get();
            const GemType t = match->GetGemType(int(k));
            // A cell shared by two crossing matches is destroyed once, except where the match
            // gives it as Rainbow, which may be handled again while it still holds a block.
            if (!cell || !cell->block ||
                (t != GemType::Rainbow && std::find(processed.begin(), processed.end(), cell) != processed.end())) {
                continue;
            }
            processed.push_back(cell);
            cell->block->DestroyBlock(match.get(), int(k), nullptr, PZGameBlock::DestroyType::ColorMatch, true);
        }
    }
    DropBlocks(true, false, true, true, true);
}

// A fill made at once stops at the first operand: it never asks the manager and so never waits.
bool PZGameBoard::ShouldYield(bool sliced) {
    return sliced && OrvCore::OrvCoroutineManager::Instance()->ShouldYield();
}

// The callback is taken by value because the routine can outlive the FillBoard call that started
// it; a reference could dangle after the first wait.
Engine::Routine PZGameBoard::FillBoardRoutine(bool makeSureThereAreNoMatches, bool runAsCoroutine,
                                              std::function<void()> doneCallback,
                                              bool makeSureThereIsAMatch, bool makeBlocksFall, bool silent) {
    isFillingBoard = true;
    CountFillableGridCells();
    if (ShouldYield(runAsCoroutine)) {
        co_await Engine::NextFrame{};
    }
    // For each column, the row where its next new block starts, first the one just above the
    // column's top row. Each spawn moves it up by one: with a top row of 0, three blocks start at
    // rows -1, -2 and -3.
    std::vector<int> spawnRow(static_cast<std::size_t>(gridWidth), 0);
    for (int c = 0; c < gridWidth; ++c) {
        spawnRow[std::size_t(c)] = topRows[std::size_t(c)] - 1;
    }
    std::vector<PZGameGridCell*> queue;
    // Cells are queued from the bottom row up, so within a column the lowest cell gets the block
    // that starts lowest and falling blocks need not pass each other. Within a row, cells with a
    // pre-instantiated block come before the others.
    for (int r = gridHeight - 1; r >= 0; --r) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int c = 0; c < gridWidth; ++c) {
                if (ShouldYield(runAsCoroutine)) {
                    co_await Engine::NextFrame{};
                }
                PZGameGridCell* cell = GetGridCell(c, r);
                if (cell && cell->HasPreInstantiatedBlock() == (pass == 0) && ShouldGridCellBeFilled(c, r, nullptr)) {
                    queue.push_back(cell);
                }
            }
        }
    }
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const bool tapMode = driver && driver->gameMode == PZGame::GameMode::Tap1ToMatch2;
    for (std::size_t q = 0; q < queue.size(); ++q) {
        if (ShouldYield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
        }
        PZGameGridCell* cell = queue[q];
        const PZGameBlock* parked = cell->GetPreInstantiatedBlock();
        // A cell may have been filled since it was queued, for instance by a block that spans
        // several cells, and is then skipped. The exception is a parked block allowed on an
        // outside cell, which is still spawned although the cell holds something.
        if (cell->block && !(parked && !cell->canContainBlock && parked->canBePlacedInOutsideCell)) {
            continue;
        }
        const int c = cell->gridColumn;
        const float x = GetWorldBlockX(c);
        const float y = GetWorldBlockY(spawnRow[std::size_t(c)]) + dropPositionOffset;
        std::string gemID;
        PZGameBlock* blockPrefab = nullptr;
        std::string params;
        if (!parked) {
            // The last queued cell of a tap board promises a group: without one on the board it
            // takes the colour of a neighbour that holds a matchable block.
            if (makeSureThereIsAMatch && tapMode && q + 1 == queue.size() && !AreThereAnyMatches(nullptr, true)) {
                // IsMatchableNeighbour cannot serve here: it needs a block in the cell itself, and
                // this cell is still empty.
                std::vector<PZGameGridCell*> candidates;
                for (int i = 0; i < 4; ++i) {
                    static constexpr int dc[] = {-1, 1, 0, 0};
                    static constexpr int dr[] = {0, 0, -1, 1};
                    PZGameGridCell* n = GetGridCell(c + dc[i], cell->gridRow + dr[i]);
                    if (n && n->block && n->CanBeMatched(true)) {
                        candidates.push_back(n);
                    }
                }
                if (!candidates.empty()) {
                    const PZGameGridCell* chosen = candidates[std::size_t(RuleStream().Next(0, int(candidates.size())))];
                    if (const GemData* row = GemDataManager::HasInstance()
                                                 ? GemDataManager::Instance().GetDataByGemType(chosen->block->gemType)
                                                 : nullptr) {
                        gemID = row->ID();
                    }
                }
            }
            // The queue is used only when no neighbour's colour was chosen. Its front entry is
            // consumed even if no data row is found for it, and the cell then falls through to the
            // random choice.
            if (gemID.empty() && !gemSpawnQueue.empty()) {
                const GemType queued = gemSpawnQueue.front();
                gemSpawnQueue.erase(gemSpawnQueue.begin());
                if (const GemData* row =
                        GemDataManager::HasInstance() ? GemDataManager::Instance().GetDataByGemType(queued) : nullptr) {
                    gemID = row->ID();
                }
            }
            if (gemID.empty()) {
                ChooseRandomBlockPrefab(c, cell->gridRow, false, blockPrefab, params);
            }
        }
        // A parked cell arrives here with no gem ID, prefab or parameters, since the whole choice
        // above was skipped for it.
        if (PZGameBlock* spawned = SpawnBlock(c, cell->gridRow, x, y, gemID, std::nullopt, false,
                                              gemID.empty() ? blockPrefab : nullptr, params, true, silent)) {
            // Across frames it waits out of view until the reveal, and the fall its set-up queued
            // is dropped: the reveal's fall is its only one, so it lands once.
            if (runAsCoroutine) {
                spawned->SavePosition();
                spawned->gameObject()->SetActive(false);
            }
            // Only a successful spawn uses up a start row, so a failed one leaves no gap in the
            // falling column.
            --spawnRow[std::size_t(c)];
        }
    }
    // No ready-made line: the lines are destroyed quietly and the board drops and refills, at
    // most 100 times. The board drops itself: the driver's quiet drop would decide the turn in
    // the middle of the fill.
    for (int pass = 0; makeSureThereAreNoMatches && pass < kMaxNoMatchPasses && AreThereAnyMatches(nullptr, true);
         ++pass) {
        if (ShouldYield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
        }
        // The refill can form new lines, so the loop's condition searches the board again before
        // each pass. When the passes run out, the fill goes on with the board as it stands.
        DestroyMatchesQuietly();
    }
    // Across frames the move search runs (finding the moves only for a forced colour) and is
    // waited for; at once none is made.
    if (runAsCoroutine) {
        // The flag is shared with the search's callback, so it stays valid for whichever of the
        // two routines ends last.
        auto searched = std::make_shared<bool>(false);
        StartRoutine(AreThereAnyPotentialMatchesCoroutine(false, forcePotentialMatchGemType != GemType::None,
                                                          true, [searched] { *searched = true; }));
        while (!*searched) {
            co_await Engine::NextFrame{};
        }
    }
    // Raised on the board's first fill only, as the flag is set right after.
    if (!hasFilledBoard) {
        GXGameBoard::OnGemBoardFilled();
    }
    hasFilledBoard = true;
    // Every block is shown; on a falling fill it starts one board height above its cell.
    const auto eachAnchoredBlock = [&](const auto& f) {
        for (int r = 0; r < gridHeight; ++r) {
            for (int c = 0; c < gridWidth; ++c) {
                PZGameGridCell* gc = GetGridCell(c, r);
                // A block spanning several cells is visited once, at the cell it is anchored to.
                if (gc && gc->block && gc->block->gridCell.Get() == gc) {
                    f(gc->block.Get(), gc);
                }
            }
        }
    };
    // The same walk is written out instead of using the helper, because it may wait between cells,
    // and a co_await inside the lambda would suspend the lambda and not this routine.
    for (int r = 0; r < gridHeight; ++r) {
        for (int c = 0; c < gridWidth; ++c) {
            if (ShouldYield(runAsCoroutine)) {
                co_await Engine::NextFrame{};
            }
            PZGameGridCell* gc = GetGridCell(c, r);
            PZGameBlock* b = gc && gc->block && gc->block->gridCell.Get() == gc ? gc->block.Get() : nullptr;
            if (!b) {
                continue;
            }
            if (!b->gameObject()->activeSelf()) {
                b->gameObject()->SetActive(true);
            }
            if (makeBlocksFall) {
                const Engine::Vector3 drop = GetDropPosition(gc);
                const Engine::Vector3 at = b->transform()->position();
                // Only x and y come from the drop position; the block's own depth is kept, and its
                // position offset is added on top.
                b->transform()->SetPosition(Engine::Vector3{drop.x, drop.y, at.z} + b->GetPositionOffset());
                // Across frames the waterfall below makes the one fall.
                if (runAsCoroutine) {
                    b->SavePosition();
                } else {
                    b->FallTo(gc, silent, 0);
                }
            }
        }
    }
    // The forced colour takes the place of the first other colour of the first possible move.
    if (forcePotentialMatchGemType != GemType::None && PossibleMoveCount() > 0 && !GetPossibleMatchList()[0].empty()) {
        // The first gem of this move that is not Rainbow decides. If it has no colour or already
        // has the forced one, the board is left alone.
        forcedPotentialMatch = GetPossibleMatchList()[0][0];
        for (int i = 0; forcedPotentialMatch && i < int(forcedPotentialMatch->gems.size()); ++i) {
            const GemType t = forcedPotentialMatch->GetGemType(i);
            if (t == GemType::Rainbow) {
                continue;
            }
            if (t == GemType::None || t == forcePotentialMatchGemType) {
                break;
            }
            const GemType forced = forcePotentialMatchGemType;
            // The two colours are swapped over the whole board, not just in the move. With Red
            // forced and t found, each t block turns Red and each Red block turns t, so blocks
            // that shared a colour still do and the move found stays a move. The else keeps a
            // block from being swapped back.
            for (const auto& b : blocks) {
                if (b && b->gemType == t) {
                    b->ChangeGemType(forced);
                } else if (b && b->gemType == forced) {
                    b->ChangeGemType(t);
                }
            }
            break;
        }
    }
    // Cleared even if no move was found, so a forced colour does not carry over to a later fill.
    forcePotentialMatchGemType = GemType::None;
    if (runAsCoroutine) {
        // The delay grows with the column: at a waterfall amount of 0.1, column 0 falls at once
        // and column 3 after 0.3. These falls are not silent, whatever the silent argument says.
        eachAnchoredBlock([&](PZGameBlock* b, PZGameGridCell* gc) {
            b->FallTo(gc, false, gemWaterfallAmount * float(gc->gridColumn));
        });
    }
    ResetHintDelay();
    // Cleared before the callback, which therefore sees the fill as finished.
    isFillingBoard = false;
    if (doneCallback) {
        doneCallback();
    }
}

} // namespace GXProto
