// The board's search for possible moves in either game mode.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"

namespace GXProto {

namespace {
// How fast an animated swap carries its blocks.
constexpr float kSwapSpeed = 0.16f;
} // namespace

void PZGameBoard::SwapBlocks(int col1, int row1, int col2, int row2) {
    PZGameGridCell* a = GetGridCell(col1, row1);
    PZGameGridCell* b = GetGridCell(col2, row2);
    if (!a || !b) {
        return;
    }
    PZGameBlock* first = a->block.Get();
    PlaceBlockInGridCell(b->block.Get(), a, true, false);
    PlaceBlockInGridCell(first, b, true, false);
}

void PZGameBoard::SwapBlocks(PZGameGridCell* gc1, PZGameGridCell* gc2, bool instant, bool silent) {
    if (!gc1 || !gc2 || gc1 == gc2) {
        return;
    }
    PZGameBlock* const swapped[] = {gc1->block.Get(), gc2->block.Get()};
    SwapBlocks(gc1->gridColumn, gc1->gridRow, gc2->gridColumn, gc2->gridRow);
    for (PZGameBlock* block : swapped) {
        PZGameGridCell* gc = block ? block->gridCell.Get() : nullptr;
        if (!gc) {
            continue;
        }
        block->transform()->SetParent(gc->transform(), true);
        if (silent) {
            continue;
        }
        block->MoveTo(gc->transform()->position() + block->GetPositionOffset(), instant ? -1.0f : kSwapSpeed, 0.08f);
        if (!instant) {
            movingBlocks.push_back(block);
        }
    }
}

void PZGameBoard::SetupGemMatch(MatchList& matches, int col1, int row1, int col2, int row2) {
    PZGameBoard* board = Instance();
    if (!board) {
        return;
    }
    PZGameGridCell* first = board->GetGridCell(col1, row1);
    PZGameGridCell* second = board->GetGridCell(col2, row2);
    for (auto& match : matches) {
        if (match) {
            match->SetSwappedGridCell(0, first);
            match->SetSwappedGridCell(1, second);
        }
    }
}

void PZGameBoard::SwapGridCells(MatchList* matches, int col1, int row1, int col2, int row2) const {
    if (!matches) {
        return;
    }
    PZGameGridCell* first = GetGridCell(col1, row1);
    PZGameGridCell* second = GetGridCell(col2, row2);
    for (auto& match : *matches) {
        for (auto& cell : match->matches) {
            if (cell.Get() == first) {
                cell = second;
            } else if (cell.Get() == second) {
                cell = first;
            }
        }
    }
}

bool PZGameBoard::CheckForMatch(int c, int r, int& col, int& row, bool findAllMatches, bool findPossibleMatches,
                                std::vector<MatchList>* possible, const MatchList& current, int currentplayerindex,
                                int gameMode, const ColorLocks& locks) {
    const bool swapMode = gameMode == int(PZGame::GameMode::Swap2ToMatch3);
    PZGameGridCell* neighbour = GetGridCell(c, r);
    if (!neighbour || (swapMode && !neighbour->CanBeSwapped(currentplayerindex)) ||
        (neighbour->block && IsColorLocked(neighbour->block->gemType, &locks))) {
        return false;
    }
    MatchList matches;
    if (!swapMode) {
        for (const auto& match : current) {
            if (match && match->GetMatchIndex(neighbour->block.Get()) >= 0) {
                matches.push_back(match);
                if (!findAllMatches) {
                    break;
                }
            }
        }
        if (matches.empty()) {
            return false;
        }
    } else {
        SwapBlocks(col, row, c, r);
        const bool found = AreThereAnyMatches(&matches, !findAllMatches);
        SwapBlocks(col, row, c, r);
        if (!found) {
            return false;
        }
    }
    SetupGemMatch(matches, col, row, c, r);
    if (swapMode) {
        SwapGridCells(&matches, col, row, c, r);
    }
    if (possible && findPossibleMatches) {
        possible->push_back(std::move(matches));
    }
    if (!findAllMatches) {
        col = gridWidth;
        row = gridHeight;
    }
    return true;
}

bool PZGameBoard::AreThereAnyPotentialMatches(bool findAllMatches, bool findPossibleMatches,
                                              int lookaheadLevel, bool pinned, bool inSubmission,
                                              int matchCount, int gameMode) {
    // At once: not sliced, the routine never waits, so one resume runs it to its end.
    Engine::Routine search = AreThereAnyPotentialMatchesCoroutine(
        findAllMatches, findPossibleMatches, false, nullptr, lookaheadLevel, pinned, inSubmission, matchCount,
        nullptr, nullptr, gameMode);
    Engine::Routine::Handle handle = search.Release();
    handle.resume();
    handle.destroy();
    return areThereAnyPotentialMatchesResult;
}

namespace {
// The first active player of the current team of the battle game the driver answers to.
PlayerState* SearchingPlayer() {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    IBattleGame* game = driver ? driver->BattleGame() : nullptr;
    if (!game) {
        return nullptr;
    }
    const std::vector<PlayerState*> active = game->GetActivePlayers(game->CurrentTeam().Index());
    return active.empty() ? nullptr : active.front();
}

// Runs a routine that never waits to its end inside the call (it has no owner to run it).
void RunAtOnce(Engine::Routine routine) {
    Engine::Routine::Handle handle = routine.Release();
    handle.resume();
    handle.destroy();
}

bool HeavierFirst(const PZGameBoard::MatchList& a, const PZGameBoard::MatchList& b) {
    return PZGameBoard::CompareMatchWeights(a, b) < 0;
}
} // namespace

void PZGameBoard::MakePendingMatchLists() const {
    // Moves of one row that take the same group share the row's own copy of its record, so a
    // group's swapped cells name its last move in that row rather than in the whole search: a row
    // searched after a frame may see another board, whose groups are not the earlier rows'.
    std::vector<PendingMoveRow> rows;
    rows.swap(pendingMoveRows);
    possibleMatchList.reserve(possibleMatchList.size() + pendingMoveCount);
    MatchList current;
    for (const PendingMoveRow& row : rows) {
        const MatchList& records = *row.records;
        current.assign(records.size(), nullptr);
        for (const PlainBoard::TapMove& move : row.moves.moves) {
            MatchList matches;
            matches.reserve(std::size_t(move.groupCount));
            for (int k = 0; k < move.groupCount; ++k) {
                const std::size_t g = std::size_t(row.moves.groups[std::size_t(move.firstGroup + k)]);
                if (!current[g]) {
                    current[g] = std::make_shared<GemMatch>(*records[g]);
                }
                matches.push_back(current[g]);
            }
            possibleMatchList.push_back(std::move(matches));
        }
        for (const PendingMoveRow::LastMove& last : row.lastMoves) {
            GemMatch& match = *current[std::size_t(last.group)];
            for (std::size_t i = 0; i < 2; ++i) {
                match.swappedGridCells[i] = last.cells[i];
                match.swappedGems[i] = last.blocks[i];
            }
        }
    }
    // The rows are made here, after the search: their moves are ranked as the swap mode's are.
    std::stable_sort(possibleMatchList.begin(), possibleMatchList.end(), HeavierFirst);
}

Engine::Routine PZGameBoard::AreThereAnyPotentialMatchesCoroutine(
    bool findAllMatches, bool findPossibleMatches, bool runAsCoroutine, std::function<void()> callback,
    std::optional<int> lookaheadLevel, bool pinned, bool inSubmission, int matchCount, PlayerState* player,
    std::vector<Engine::Ref<PZGameBlock>>* removeFirst, int gameMode) {
    // The collapse board ranks no move ahead, so these change nothing of the search.
    (void)lookaheadLevel;
    (void)pinned;
    (void)inSubmission;
    if (gameMode < 0) {
        const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
        gameMode = int(driver ? driver->gameMode : PZGame::GameMode::Swap2ToMatch3);
    }
    if (matchCount < 0) {
        matchCount = StandardMatchCount();
    }
    (void)matchCount; // the groups are always those of the standard count
    if (!player) {
        player = SearchingPlayer();
    }
    const int playerIndex = player ? player->GetPlayerIndex() : currentPlayerIndex;
    const bool swapMode = gameMode == int(PZGame::GameMode::Swap2ToMatch3);
    areThereAnyPotentialMatchesResult = false;
    // With blocks to take off first the board stays changed until the end: one snapshot covers
    // the whole search, and the rows put nothing back of their own.
    const bool removing = removeFirst && !removeFirst->empty();
    const BlockSnapshot whole = removing ? SaveBlocks() : BlockSnapshot{};
    if (removing) {
        if (ShouldYield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
        }
        int removed = 0;
        for (const Engine::Ref<PZGameBlock>& ref : *removeFirst) {
            if (PZGameBlock* block = ref.Get()) {
                if (PZGameGridCell* cell = block->gridCell.Get()) {
                    ClearGridCell(cell, true);
                }
                ++removed;
            }
            if (ShouldYield(runAsCoroutine)) {
                co_await Engine::NextFrame{};
            }
        }
        removeFirst->clear();
        if (removed > 0) {
            if (runAsCoroutine) {
                co_await GemMatch::DropBlocks(true);
            } else {
                RunAtOnce(GemMatch::DropBlocks(false));
            }
            if (ShouldYield(runAsCoroutine)) {
                co_await Engine::NextFrame{};
            }
        }
    }
    std::vector<MatchList> possible;
    bool result = false;
    // The tap mode's groups, found once while no frame passes (nothing moves a block then); its
    // moves are found on the plain board, and match records are made only for the moves asked for
    // (each row takes its own copies of the groups its moves name, which those moves mark with
    // their cells).
    std::shared_ptr<const GroupScan> scan;
    PlainBoard::GroupIndex groupsOfBlock;
    std::shared_ptr<const MatchList> records;
    PlainBoard::TapMoves tapMoves;
    // The tap mode's moves are kept row by row; their matches are made when they are read.
    std::vector<PendingMoveRow> pendingRows;
    std::size_t pendingCount = 0;
    std::vector<int> lastMoveOfGroup;
    // A tap trial moves no block: once a row has put the board back, the next row's snapshot would
    // be the same and putting it back again would change nothing, until a frame passes.
    bool restored = false;
    for (int row = 0; row < gridHeight; ++row) {
        // Each row's trials start from the board as it stands and leave it so: a frame between
        // rows sees a sound board. The wait falls between rows, not before every cell, because the
        // tap mode finds a whole row's moves at once on the plain board.
        if (row > 0 && ShouldYield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
            scan.reset();
            records.reset();
            restored = false;
        }
        const bool keep = !removing && (swapMode || !restored);
        const BlockSnapshot snapshot = keep ? SaveBlocks() : BlockSnapshot{};
        if (!swapMode) {
            if (!scan) {
                scan = ScanGroups(StandardMatchCount());
                groupsOfBlock = scan->board.IndexGroups(scan->groups, findAllMatches);
            }
            tapMoves.moves.clear();
            tapMoves.groups.clear();
            scan->board.FindTapMoves(groupsOfBlock, findAllMatches, row, row + 1, tapMoves);
            if (!tapMoves.moves.empty()) {
                result = true;
            }
            if (findPossibleMatches && !tapMoves.moves.empty()) {
                // The board has not changed since the row's scan: its records are FindMatches'.
                if (!records) {
                    records = std::make_shared<const MatchList>(MatchesOf(*scan));
                }
                PendingMoveRow pending;
                pending.records = records;
                // Each group's last move in the row, with its cells and their blocks as they are now.
                lastMoveOfGroup.assign(records->size(), -1);
                for (std::size_t m = 0; m < tapMoves.moves.size(); ++m) {
                    const PlainBoard::TapMove& move = tapMoves.moves[m];
                    for (int k = 0; k < move.groupCount; ++k) {
                        lastMoveOfGroup[std::size_t(tapMoves.groups[std::size_t(move.firstGroup + k)])] = int(m);
                    }
                }
                if (const PZGameBoard* board = Instance()) {
                    for (std::size_t g = 0; g < lastMoveOfGroup.size(); ++g) {
                        if (lastMoveOfGroup[g] < 0) {
                            continue;
                        }
                        const PlainBoard::TapMove& move = tapMoves.moves[std::size_t(lastMoveOfGroup[g])];
                        PendingMoveRow::LastMove& last = pending.lastMoves.emplace_back();
                        last.group = int(g);
                        PZGameGridCell* first = board->GetGridCell(move.column, move.row);
                        PZGameGridCell* second = board->GetGridCell(move.neighbourColumn, move.neighbourRow);
                        last.cells = {first, second};
                        last.blocks = {first ? first->block.Get() : nullptr, second ? second->block.Get() : nullptr};
                    }
                }
                pendingCount += tapMoves.moves.size();
                pending.moves = tapMoves;
                pendingRows.push_back(std::move(pending));
            }
            if (!findAllMatches && !tapMoves.moves.empty()) {
                row = gridHeight;
            }
        } else {
            const ColorLocks locks = GetColorLockedArray();
            const MatchList current;
            for (int col = 0; col < gridWidth; ++col) {
                const PZGameGridCell* cell = GetGridCell(col, row);
                if (!cell || !cell->CanBeSwapped(playerIndex)) {
                    continue;
                }
                const int c0 = col, r0 = row;
                const std::pair<int, int> neighbours[] = {{c0 + 1, r0}, {c0 - 1, r0}, {c0, r0 + 1}, {c0, r0 - 1}};
                for (const auto& [c, r] : neighbours) {
                    if (c < 0 || r < 0 || r >= gridHeight || col >= gridWidth) {
                        continue;
                    }
                    if (CheckForMatch(c, r, col, row, findAllMatches, findPossibleMatches,
                                      findPossibleMatches ? &possible : nullptr, current, currentPlayerIndex, gameMode,
                                      locks)) {
                        result = true;
                    }
                }
            }
        }
        if (keep) {
            RestoreBlocks(snapshot);
            restored = true;
        }
    }
    if (findPossibleMatches) {
        std::stable_sort(possible.begin(), possible.end(), HeavierFirst);
        possibleMatchList = std::move(possible);
        pendingMoveRows = std::move(pendingRows);
        pendingMoveCount = pendingCount;
    }
    if (removing) {
        RestoreBlocks(whole);
    }
    areThereAnyPotentialMatchesResult = result;
    if (callback) {
        callback();
    }
}

} // namespace GXProto
