// The board's search for possible moves in either game mode.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"

namespace GXProto {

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

void PZGameBoard::SetupGemMatch(MatchList& matches, int col1, int row1, int col2, int row2) {
    PZGameBoard* board = Instance();
    for (auto& match : matches) {
        if (match && board) {
            match->SetSwappedGridCell(0, board->GetGridCell(col1, row1));
            match->SetSwappedGridCell(1, board->GetGridCell(col2, row2));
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

PZGameBoard::TapGroupIndex PZGameBoard::IndexTapGroups(const MatchList& groups) {
    TapGroupIndex index;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (!groups[g]) {
            continue;
        }
        for (const auto& cell : groups[g]->matches) {
            if (cell) {
                index.emplace_back(cell->block.Get(), int(g));
            }
        }
    }
    std::sort(index.begin(), index.end());
    index.erase(std::unique(index.begin(), index.end()), index.end());
    return index;
}

bool PZGameBoard::CheckForTapMatch(int c, int r, int& col, int& row, bool findAllMatches,
                                   std::vector<MatchList>* possible, const MatchList& groups,
                                   const TapGroupIndex& groupsOfBlock, MatchList& current, const ColorLocks& locks) {
    // The tap's answer is the groups holding the neighbour's block, in the groups' order (the first
    // alone unless all are asked for).
    PZGameGridCell* neighbour = GetGridCell(c, r);
    if (!neighbour) {
        return false;
    }
    const PZGameBlock* block = neighbour->block.Get();
    if (block && IsColorLocked(block->gemType, &locks)) {
        return false;
    }
    const auto first = std::lower_bound(groupsOfBlock.begin(), groupsOfBlock.end(),
                                        std::pair<const PZGameBlock*, int>(block, -1));
    MatchList matches;
    for (auto it = first; it != groupsOfBlock.end() && it->first == block; ++it) {
        const std::size_t g = std::size_t(it->second);
        if (!current[g]) {
            current[g] = std::make_shared<GemMatch>(*groups[g]);
        }
        matches.push_back(current[g]);
        if (!findAllMatches) {
            break;
        }
    }
    if (matches.empty()) {
        return false;
    }
    SetupGemMatch(matches, col, row, c, r);
    if (possible) {
        possible->push_back(std::move(matches));
    }
    if (!findAllMatches) {
        col = gridWidth;
        row = gridHeight;
    }
    return true;
}

bool PZGameBoard::AreThereAnyPotentialMatches(bool findAllMatches, bool findPossibleMatches, int, int gameMode) {
    // At once: not sliced, the routine never waits, so one resume runs it to its end.
    Engine::Routine search =
        AreThereAnyPotentialMatchesCoroutine(findAllMatches, findPossibleMatches, false, nullptr, gameMode);
    Engine::Routine::Handle handle = search.Release();
    handle.resume();
    handle.destroy();
    return areThereAnyPotentialMatchesResult;
}

Engine::Routine PZGameBoard::AreThereAnyPotentialMatchesCoroutine(bool findAllMatches, bool findPossibleMatches,
                                                                  bool runAsCoroutine, std::function<void()> callback,
                                                                  int gameMode) {
    if (gameMode < 0) {
        const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
        gameMode = int(driver ? driver->gameMode : PZGame::GameMode::Swap2ToMatch3);
    }
    const bool swapMode = gameMode == int(PZGame::GameMode::Swap2ToMatch3);
    areThereAnyPotentialMatchesResult = false;
    std::vector<MatchList> possible;
    bool result = false;
    // The tap mode's groups, found once while no frame passes (nothing moves a block then), with
    // the groups each block belongs to; each row takes its own copies of the groups its moves name,
    // which those moves mark with their cells.
    std::optional<MatchList> groups;
    TapGroupIndex groupsOfBlock;
    std::optional<ColorLocks> locks;
    // A tap trial moves no block: once a row has put the board back, the next row's snapshot would
    // be the same and putting it back again would change nothing, until a frame passes.
    bool restored = false;
    for (int row = 0; row < gridHeight; ++row) {
        // Each row's trials start from the board as it stands and leave it so: a frame between
        // rows sees a sound board.
        if (row > 0 && ShouldYield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
            groups.reset();
            locks.reset();
            restored = false;
        }
        const bool keep = swapMode || !restored;
        const BlockSnapshot snapshot = keep ? SaveBlocks() : BlockSnapshot{};
        MatchList current;
        if (!swapMode) {
            if (!groups) {
                groups = FindMatches();
                groupsOfBlock = IndexTapGroups(*groups);
            }
            current.assign(groups->size(), nullptr);
        }
        if (!locks || swapMode) {
            locks = GetColorLockedArray();
        }
        for (int col = 0; col < gridWidth; ++col) {
            const PZGameGridCell* cell = GetGridCell(col, row);
            if (!cell || (swapMode && !cell->CanBeSwapped(currentPlayerIndex))) {
                continue;
            }
            const int c0 = col, r0 = row;
            const std::pair<int, int> neighbours[] = {{c0 + 1, r0}, {c0 - 1, r0}, {c0, r0 + 1}, {c0, r0 - 1}};
            for (const auto& [c, r] : neighbours) {
                if (c < 0 || r < 0 || r >= gridHeight || col >= gridWidth) {
                    continue;
                }
                const bool found =
                    swapMode ? CheckForMatch(c, r, col, row, findAllMatches, findPossibleMatches,
                                             findPossibleMatches ? &possible : nullptr, current, currentPlayerIndex,
                                             gameMode, *locks)
                             : CheckForTapMatch(c, r, col, row, findAllMatches, findPossibleMatches ? &possible : nullptr,
                                                *groups, groupsOfBlock, current, *locks);
                if (found) {
                    result = true;
                }
            }
        }
        if (keep) {
            RestoreBlocks(snapshot);
            restored = true;
        }
    }
    if (findPossibleMatches) {
        possibleMatchList = std::move(possible);
    }
    areThereAnyPotentialMatchesResult = result;
    if (callback) {
        callback();
    }
}

} // namespace GXProto
