// The board's shuffles: the whole board or an area, single rows or columns, rows or columns
// exchanged as wholes, and the power pieces alone. Every draw takes the board's rule stream.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/powers/TempAbilityHelp.h"
#include "content/OrvLODManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Routine.h"

namespace GXProto {

namespace {
// Rearranges pieces by trading cells, then moves them to their new places in one go. The public
// calls start routines, and the area, row, column and list shuffles all end in ShuffleListRoutine.
// Before it permutes, a shuffle picks two gems of one colour and two adjacent cells; when a move
// is demanded and the search finds none, PlaceSecuredPair puts those gems there. Routines share
// isShuffling as a count and areThereAnyPotentialMatchesResult as the search's answer. Waits may
// span frames, so blocks and cells chosen earlier are checked again before use. Whole lines are
// exchanged by a path of their own, which lifts them before placing them.
bool Holds(const std::vector<PZGameBlock*>* list, std::size_t n, const PZGameBlock* b) {
    if (!list) {
        return false;
    }
    // Looks at the first n entries only. The gem list holds the whole chosen colour, but just its
    // first two are reserved, so callers pass 2.
    for (std::size_t i = 0; i < std::min(n, list->size()); ++i) {
        if ((*list)[i] == b) {
            return true;
        }
    }
    return false;
}
// A null list counts as one that holds nothing.
bool Holds(const std::vector<PZGameGridCell*>* list, const PZGameGridCell* gc) {
    return list && std::find(list->begin(), list->end(), gc) != list->end();
}
void RefreshIcons() {
    if (PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
        driver->UpdateMatchedGemIcons(false);
    }
}
bool SwapMode() {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    return driver && driver->gameMode == PZGame::GameMode::Swap2ToMatch3;
}
} // namespace

// The answer is left in areThereAnyPotentialMatchesResult, so a caller must read it right after
// its co_await, before another search replaces it.
Engine::Routine PZGameBoard::ShuffleMoveSearch() {
    // The first move in the driver's mode for the default player, no list kept. The driver's next
    // state after a drop is its own: whatever the search leaves there is put back.
    const Engine::Ref<PZGame> driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const PZGame::PuzzleState saved = driver ? driver->nextStateAfterDropBlocks : PZGame::PuzzleState::None;
    co_await AreThereAnyPotentialMatchesCoroutine(false, false, true, nullptr);
    // Asked again through the Ref, because the driver may have been destroyed while the search
    // ran.
    if (PZGame* d = driver.Get()) {
        d->nextStateAfterDropBlocks = saved;
    }
}

// Both halves are needed: a gem falling off the board is still listed but has no cell.
bool PZGameBoard::IsOnBoard(const PZGameBlock* b) const {
    return b && b->gridCell &&
           std::any_of(blocks.begin(), blocks.end(), [b](const auto& r) { return r.Get() == b; });
}

// Brings the first two gems to the two cells by swaps and returns 2, or 0 when one of them is no
// longer on the board. It returns 2 even if no swap was needed, so the caller's count is above
// zero and the pieces are moved into place.
int PZGameBoard::PlaceSecuredPair(const std::vector<PZGameBlock*>& gems,
                                  const std::vector<PZGameGridCell*>& cells) {
    // The search before it may have spanned frames, in which a gem or a cell may have gone.
    if (gems.size() < 2 || cells.size() < 2 || !IsOnBoard(gems[0]) || !IsOnBoard(gems[1]) ||
        std::none_of(gridCells.begin(), gridCells.end(),
                     [&](const auto& r) { return r.Get() == cells[0]; }) ||
        std::none_of(gridCells.begin(), gridCells.end(),
                     [&](const auto& r) { return r.Get() == cells[1]; })) {
        return 0;
    }
    for (std::size_t k = 0; k < 2; ++k) {
        // The cell is read inside the loop because the first swap may have moved the second gem.
        // If the two gems stand in each other's cells, the first swap sets both right and the
        // second pass finds nothing to do.
        PZGameGridCell* from = gems[k]->gridCell.Get();
        if (from && from != cells[k]) {
            SwapBlocks(cells[k]->gridColumn, cells[k]->gridRow, from->gridColumn, from->gridRow);
        }
    }
    return 2;
}

// The link must hold both ways, cell to block and block to cell. The block argument is the gem
// that would come in, while the colour test is on the gem there now, which must be free to leave
// in exchange.
bool PZGameBoard::IsValidGCForShuffle(const PZGameGridCell* gc, const PZGameBlock* block) const {
    return gc && gc->CanContainBlock(block) && gc->block && gc->block->gridCell.Get() == gc &&
           GemTypeExtension::IsColoredGem(gc->block->gemType);
}

// Tries the right neighbour, then the one in the next row: for (2,3) these are (3,3) and (2,4).
// Left and upper neighbours need no test, since a caller that walks all cells meets such a pair
// from its other end.
PZGameGridCell* PZGameBoard::GetAdjacentGridCellForShuffle(const PZGameGridCell* gc, const PZGameBlock* block) const {
    if (!gc) {
        return nullptr;
    }
    if (PZGameGridCell* right = GetGridCell(gc->gridColumn + 1, gc->gridRow); IsValidGCForShuffle(right, block)) {
        return right;
    }
    if (PZGameGridCell* below = GetGridCell(gc->gridColumn, gc->gridRow + 1); IsValidGCForShuffle(below, block)) {
        return below;
    }
    return nullptr;
}

// Chooses the reserve for a shuffle that leaves no move. On true, matchGems holds all usable gems
// of one colour in random order, the first two being the pair, and matchCells holds exactly two
// adjacent cells. On false both lists are empty.
bool PZGameBoard::IsPossibleToShuffleAndMakeAMatch(std::vector<PZGameBlock*>& matchGems,
                                                   std::vector<PZGameGridCell*>& matchCells) {
    matchGems.clear();
    matchCells.clear();
    const ColorLocks locks = GetColorLockedArray();
    // A list in order of first appearance on the board, not sorted by colour; the draw below picks
    // a colour by its index in that order.
    std::vector<std::pair<GemType, std::vector<PZGameBlock*>>> byColour;
    for (const auto& ref : blocks) {
        PZGameBlock* b = ref.Get();
        // A gem falling off the board is still listed, with no cell.
        if (!b || !b->gridCell || !GemTypeExtension::IsColoredGem(b->gemType) || !b->CanBeMatched() ||
            IsColorLocked(b->gemType, &locks)) {
            continue;
        }
        auto it = std::find_if(byColour.begin(), byColour.end(), [&](const auto& e) { return e.first == b->gemType; });
        if (it == byColour.end()) {
            byColour.push_back({b->gemType, {b}});
        } else {
            it->second.push_back(b);
        }
    }
    std::vector<std::vector<PZGameBlock*>> colours;
    for (auto& [type, list] : byColour) {
        // A colour with a single gem cannot form a pair. With three red, one blue and two yellow
        // gems, only red and yellow enter the draw.
        if (list.size() > 1) {
            ShuffleList(list);
            colours.push_back(list);
        }
    }
    if (colours.empty()) {
        return false;
    }
    const std::vector<PZGameBlock*>& chosen = colours[std::size_t(RuleStream().Next(0, int(colours.size())))];
    std::vector<std::pair<PZGameGridCell*, PZGameGridCell*>> pairs;
    for (const auto& ref : gridCells) {
        PZGameGridCell* gc = ref.Get();
        // The first gem stands for both when the cells are asked, since the two share a colour.
        if (!IsValidGCForShuffle(gc, chosen[0])) {
            continue;
        }
        if (PZGameGridCell* next = GetAdjacentGridCellForShuffle(gc, chosen[0])) {
            pairs.push_back({gc, next});
        }
    }
    if (pairs.empty()) {
        return false;
    }
    const auto& pair = pairs[std::size_t(RuleStream().Next(0, int(pairs.size())))];
    matchGems = chosen;
    matchCells = {pair.first, pair.second};
    return true;
}

// Rows, columns and power pieces ignore the area arguments and take shuffleCount as the number to
// draw; the default case does the reverse.
void PZGameBoard::Shuffle(const Done& done, int areaStartColumn, int areaStartRow, int areaWidth, int areaHeight,
                          bool dontCreateMatches, bool ensurePotentialMatch, bool showStamp, bool boost, int shuffleType,
                          int shuffleCount) {
    switch (PZGame::ShuffleType(shuffleType)) {
    case PZGame::ShuffleType::Row:
        ShuffleRowsCoroutine(shuffleCount, done, dontCreateMatches, ensurePotentialMatch, showStamp, boost);
        break;
    case PZGame::ShuffleType::Column:
        ShuffleColumnsCoroutine(shuffleCount, done, dontCreateMatches, ensurePotentialMatch, showStamp, boost);
        break;
    case PZGame::ShuffleType::Power:
        ShufflePowerGemsCoroutine(shuffleCount, done, false, ensurePotentialMatch, false, boost);
        break;
    default:
        ShuffleCoroutine(done, areaStartColumn, areaStartRow, areaWidth, areaHeight, dontCreateMatches,
                         ensurePotentialMatch, showStamp, boost, false);
        break;
    }
}

void PZGameBoard::ShuffleCoroutine(const Done& done, int areaStartColumn, int areaStartRow, int areaWidth,
                                   int areaHeight, bool dontCreateMatches, bool ensurePotentialMatch, bool showStamp,
                                   bool boost, bool waitForMovingBlocks) {
    StartRoutine(AreaShuffleRoutine(done, areaStartColumn, areaStartRow, areaWidth, areaHeight, dontCreateMatches,
                                    ensurePotentialMatch, showStamp, boost, waitForMovingBlocks),
                 "Shuffle");
}

// The arguments are taken by value because the routine lives on after the call that started it.
// Negative sizes mean the whole board and negative starts mean a random place.
Engine::Routine PZGameBoard::AreaShuffleRoutine(Done done, int areaStartColumn, int areaStartRow, int areaWidth,
                                                int areaHeight, bool, bool ensurePotentialMatch, bool, bool boost,
                                                bool waitForMovingBlocks) {
    if (areaWidth < 0) {
        areaWidth = gridWidth;
    }
    if (areaHeight < 0) {
        areaHeight = gridHeight;
    }
    if (areaStartColumn < 0) {
        // The size must be settled first, as it limits the start. A width of 3 on a board 8 wide
        // draws from 0 to 5, and 5 + 3 just fits; at full width only 0 remains.
        areaStartColumn = std::max(0, RuleStream().Next(0, std::max(0, gridWidth + 1 - areaWidth)));
    }
    if (areaStartRow < 0) {
        areaStartRow = std::max(0, RuleStream().Next(0, std::max(0, gridHeight + 1 - areaHeight)));
    }
    std::vector<PZGameBlock*> matchGems;
    std::vector<PZGameGridCell*> matchCells;
    if (!IsPossibleToShuffleAndMakeAMatch(matchGems, matchCells)) {
        // The caller is answered even when nothing can be shuffled, otherwise it would wait for an
        // end that never comes.
        if (done) {
            done();
        }
        co_return;
    }
    std::vector<PZGameBlock*> list;
    for (int c = areaStartColumn; c < areaStartColumn + areaWidth; ++c) {
        for (int r = areaStartRow; r < areaStartRow + areaHeight; ++r) {
            PZGameGridCell* gc = GetGridCell(c, r);
            // The reserved gems and cells stay out of the permutation.
            if (!gc || !gc->CanBeShuffled() || Holds(&matchCells, gc) || !gc->block ||
                Holds(&matchGems, 2, gc->block.Get())) {
                continue;
            }
            list.push_back(gc->block.Get());
        }
    }
    co_await ShuffleListRoutine(list, done, ensurePotentialMatch, boost, matchGems, matchCells, waitForMovingBlocks);
}

void PZGameBoard::Shuffle(const std::vector<PZGameBlock*>& list, const Done& done, bool dontCreateMatches,
                          bool ensurePotentialMatch, bool showStamp, bool boost, bool waitForMovingBlocks) {
    std::vector<PZGameBlock*> matchGems;
    std::vector<PZGameGridCell*> matchCells;
    if (!IsPossibleToShuffleAndMakeAMatch(matchGems, matchCells)) {
        if (done) {
            done();
        }
        return;
    }
    // The pair found here goes along, so the routine does not need to search and draw again unless
    // one of the two gems goes during the wait.
    ShuffleCoroutine(list, done, dontCreateMatches, ensurePotentialMatch, showStamp, boost, &matchGems, &matchCells,
                     waitForMovingBlocks);
}

void PZGameBoard::ShuffleCoroutine(const std::vector<PZGameBlock*>& givenList, const Done& done, bool,
                                   bool ensurePotentialMatch, bool, bool boost, const std::vector<PZGameBlock*>* givenGems,
                                   const std::vector<PZGameGridCell*>* givenCells, bool waitForMovingBlocks) {
    // The pointers lead to lists owned by the caller, which may end before the routine does, so
    // the contents are copied now. A null pointer becomes an empty optional, and with neither list
    // given the routine picks a pair itself.
    StartRoutine(ShuffleListRoutine(givenList, done, ensurePotentialMatch, boost,
                                    givenGems ? std::optional(*givenGems) : std::nullopt,
                                    givenCells ? std::optional(*givenCells) : std::nullopt, waitForMovingBlocks),
                 "Shuffle");
}

// Awaiting this may take many frames. That is why the list shuffle filters its blocks afterwards,
// and the power shuffle collects its pieces only afterwards.
Engine::Routine PZGameBoard::AnnounceShuffle(bool boost) {
    // A shuffle the player did not ask for is announced, and the board holds still a moment.
    if (boost || !TempAbilityHelp::HasInstance()) {
        co_return;
    }
    TempAbilityHelp::Instance()->StartBoardHelpSequence(OrvCore::OrvLocalization::Get("!!PUZZLE_BANNER_SHUFFLE"),
                                                        OrvCore::OrvLocalization::Get("!!PUZZLE_BANNER_SHUFFLE_DESC"),
                                                        SHUFFLE_BANNER_SECONDS);
    co_await Engine::WaitForSeconds{SHUFFLE_WAIT_SECONDS};
}

// Permutes the listed blocks among their own cells, searches for a move if one is demanded, falls
// back on the reserved pair, and then moves the pieces into place.
Engine::Routine PZGameBoard::ShuffleListRoutine(std::vector<PZGameBlock*> givenList, Done done, bool ensurePotentialMatch,
                                                bool boost, std::optional<std::vector<PZGameBlock*>> givenGems,
                                                std::optional<std::vector<PZGameGridCell*>> givenCells,
                                                bool waitForMovingBlocks) {
    co_await AnnounceShuffle(boost);
    // The blocks may have gone during the wait: only those still on the board take part.
    const auto gone = [this](const PZGameBlock* b) {
        return !b || std::none_of(blocks.begin(), blocks.end(), [b](const auto& r) { return r.Get() == b; });
    };
    givenList.erase(std::remove_if(givenList.begin(), givenList.end(), gone), givenList.end());
    std::vector<PZGameBlock*> matchGems = givenGems ? *givenGems : std::vector<PZGameBlock*>();
    std::vector<PZGameGridCell*> matchCells = givenCells ? *givenCells : std::vector<PZGameGridCell*>();
    // A new pair is chosen when none was given or when one of its two gems has gone during the
    // wait. Only the first two count; the other gems of the colour may have gone without harm.
    if ((!givenGems && !givenCells) || std::any_of(matchGems.begin(), matchGems.begin() + std::ptrdiff_t(std::min<std::size_t>(2, matchGems.size())), gone)) {
        if (!IsPossibleToShuffleAndMakeAMatch(matchGems, matchCells)) {
            if (done) {
                done();
            }
            co_return;
        }
    }
    // A count and not a flag, because several line shuffles run at once. The early return above
    // comes before it, so each increment is matched by the decrement at the end.
    ++isShuffling;
    RefreshIcons();
    const bool instant = OrvCore::OrvLODManager::IsLowEndDevice();
    int swapCount = 0;
    // A swap-mode pair is no move by itself, and a board left without one ends the game at the
    // shuffle's end (GameOver): permute again, a few times, while the board offers none.
    const int rounds = ensurePotentialMatch && SwapMode() ? MAX_SWAP_SHUFFLE_RETRIES : 1;
    bool found = false;
    for (int round = 0; round < rounds && !found; ++round) {
        // A search of an earlier round may have spanned frames, in which blocks may have gone.
        givenList.erase(std::remove_if(givenList.begin(), givenList.end(), gone), givenList.end());
        // SattoloCycle reorders its argument, so a copy is given to it and givenList stays usable
        // for the next round.
        std::vector<PZGameBlock*> list = givenList;
        std::vector<PZGameGridCell*> targets;
        for (PZGameBlock* b : list) {
            // The cells are read anew in each round, since the round before moved the blocks.
            PZGameGridCell* gc = b ? b->gridCell.Get() : nullptr;
            // Tested again although the area shuffle has filtered already: a list may come from
            // another caller, and a pair chosen after the wait may lie inside it.
            const bool ok = gc && gc->CanBeShuffled() && !Holds(&matchCells, gc) && !(gc->block && Holds(&matchGems, 2, gc->block.Get()));
            // A refused cell still takes a slot as null, which keeps targets in step with list.
            targets.push_back(ok ? gc : nullptr);
        }
        SattoloCycle(list);
        // The place of each block is read live, as earlier swaps move later ones. Cells X, Y, Z
        // hold A, B, C and the list becomes B, C, A: the first swap gives B, A, C, the second B,
        // C, A, and the third finds A at its target. That counts 2 swaps.
        for (std::size_t i = 0; i < list.size(); ++i) {
            PZGameGridCell* target = targets[i];
            PZGameGridCell* from = list[i] ? list[i]->gridCell.Get() : nullptr;
            if (target && from && target != from) {
                SwapBlocks(target->gridColumn, target->gridRow, from->gridColumn, from->gridRow);
                ++swapCount;
            }
        }
        // Without the demand for a move one round is enough, and no search is made.
        found = !ensurePotentialMatch;
        if (ensurePotentialMatch) {
            co_await ShuffleMoveSearch();
            found = areThereAnyPotentialMatchesResult;
        }
    }
    // The last resort after all rounds: the pair reserved at the start is put together, whatever
    // the permutation gave.
    if (ensurePotentialMatch && !found) {
        swapCount += PlaceSecuredPair(matchGems, matchCells);
        // The search's answer is not needed here: the pair stands whatever it finds.
        co_await ShuffleMoveSearch();
    }
    // The move into place starts once, after the last round. If nothing was swapped, there is
    // nothing to bring into place.
    if (swapCount > 0) {
        RefreshIcons();
        MoveShuffledGemsIntoPlace(instant);
        // Only then is done held back until the pieces have arrived; otherwise it may come while
        // they still move.
        if (waitForMovingBlocks) {
            Engine::WaitUntil moved{[this] { return IsDoneMovingBlocks(); }};
            co_await std::move(moved);
        }
    }
    // Lowered before the callback, which therefore no longer sees this shuffle counted.
    --isShuffling;
    if (done) {
        done();
    }
}

void PZGameBoard::ShuffleRows(const std::vector<int>& rows, const Done& done, bool dontCreateMatches,
                              bool ensurePotentialMatch, bool showStamp, bool boost) {
    StartRoutine(ShuffleLinesRoutine(rows, true, done, dontCreateMatches, ensurePotentialMatch, showStamp, boost),
                 "Shuffle");
}

void PZGameBoard::ShuffleColumns(const std::vector<int>& columns, const Done& done, bool dontCreateMatches,
                                 bool ensurePotentialMatch, bool showStamp, bool boost) {
    StartRoutine(ShuffleLinesRoutine(columns, false, done, dontCreateMatches, ensurePotentialMatch, showStamp, boost),
                 "Shuffle");
}

Engine::Routine PZGameBoard::ShuffleLinesRoutine(std::vector<int> lines, bool rows, Done done, bool dontCreateMatches,
                                                 bool ensurePotentialMatch, bool showStamp, bool boost, int drawCount) {
    // Each line is shuffled within itself, all started together; the last one secures the move.
    // Random lines are drawn one at a time, each line's shuffle started before the next draw, so
    // the rule stream is used in the order the lines run.
    std::vector<int> pool;
    // A positive drawCount replaces the given lines by random ones from the pool of all rows or
    // columns.
    if (drawCount > 0) {
        lines.clear();
        for (int i = 0; i < (rows ? gridHeight : gridWidth); ++i) {
            pool.push_back(i);
        }
        // A line can be drawn only once, so asking for 9 rows of a board with 6 shuffles 6.
        drawCount = std::min(drawCount, int(pool.size()));
    }
    const std::size_t count = drawCount > 0 ? std::size_t(drawCount) : lines.size();
    std::vector<Engine::RoutineHandle> running;
    for (std::size_t i = 0; i < count; ++i) {
        if (drawCount > 0) {
            const int k = RuleStream().Next(0, int(pool.size()));
            // The list was cleared and grows by one in each pass, so the line just drawn is
            // lines[i] below.
            lines.push_back(pool[std::size_t(k)]);
            pool.erase(pool.begin() + k);
        }
        const bool last = i + 1 == count;
        // Each line gets an area one cell thick and no callback of its own; the caller is answered
        // once, after all of them.
        running.push_back(StartRoutine(
            rows ? AreaShuffleRoutine(nullptr, 0, lines[i], gridWidth, 1, dontCreateMatches,
                                      ensurePotentialMatch && last, showStamp, boost, false)
                 : AreaShuffleRoutine(nullptr, lines[i], 0, 1, gridHeight, dontCreateMatches,
                                      ensurePotentialMatch && last, showStamp, boost, false),
            "Shuffle"));
    }
    // Waiting for them in turn takes no longer than the slowest, since a handle that has already
    // ended lets the loop go straight on.
    for (const Engine::RoutineHandle& handle : running) {
        Engine::WaitWhile wait{[handle] { return handle.IsRunning(); }};
        co_await std::move(wait);
    }
    if (done) {
        done();
    }
}

void PZGameBoard::ShuffleRowsCoroutine(int rowCount, const Done& done, bool dontCreateMatches,
                                       bool ensurePotentialMatch, bool showStamp, bool boost) {
    // A count of zero or less becomes 0, which with an empty list means no line at all: the
    // routine goes straight to done.
    StartRoutine(ShuffleLinesRoutine({}, true, done, dontCreateMatches, ensurePotentialMatch, showStamp, boost,
                                     std::max(rowCount, 0)),
                 "Shuffle");
}

void PZGameBoard::ShuffleColumnsCoroutine(int columnCount, const Done& done, bool dontCreateMatches,
                                          bool ensurePotentialMatch, bool showStamp, bool boost) {
    StartRoutine(ShuffleLinesRoutine({}, false, done, dontCreateMatches, ensurePotentialMatch, showStamp, boost,
                                     std::max(columnCount, 0)),
                 "Shuffle");
}

void PZGameBoard::SwapRows(const std::vector<int>& rows, const Done& done, int, int, int, int,
                           bool dontCreateMatches, bool ensurePotentialMatch, bool showStamp, bool boost) {
    // The final false means that done does not wait for the rows to arrive in their new places.
    StartRoutine(
        SwapRowsCoroutine(rows, done, dontCreateMatches, ensurePotentialMatch, showStamp, boost, false),
        "Shuffle");
}

void PZGameBoard::SwapColumns(const std::vector<int>& columns, const Done& done, int, int, int, int,
                              bool dontCreateMatches, bool ensurePotentialMatch, bool showStamp, bool boost) {
    StartRoutine(
        SwapColumnsCoroutine(columns, done, dontCreateMatches, ensurePotentialMatch, showStamp, boost, false),
        "Shuffle");
}

Engine::Routine PZGameBoard::SwapRowsCoroutine(std::vector<int> rows, Done done, bool, bool, bool, bool,
                                               bool waitForMovingBlocks) {
    // Awaited, not started apart, so this routine lasts as long as the exchange does.
    co_await ExchangeLinesRoutine(std::move(rows), true, std::move(done), waitForMovingBlocks);
}

Engine::Routine PZGameBoard::SwapColumnsCoroutine(std::vector<int> columns, Done done, bool, bool, bool, bool,
                                                  bool waitForMovingBlocks) {
    co_await ExchangeLinesRoutine(std::move(columns), false, std::move(done), waitForMovingBlocks);
}

// Line lines[i] goes as a whole to permuted[i], and each block keeps its position k along the
// line. Rows 1, 4, 6 permuted to 4, 6, 1 send row 1 to row 4, row 4 to row 6 and row 6 to row 1.
Engine::Routine PZGameBoard::ExchangeLinesRoutine(std::vector<int> lines, bool rows, Done done,
                                                  bool waitForMovingBlocks) {
    std::vector<int> permuted = lines;
    SattoloCycle(permuted);
    const bool instant = OrvCore::OrvLODManager::IsLowEndDevice();
    const int length = rows ? gridWidth : gridHeight;
    auto cellAt = [&](int line, int k) { return rows ? GetGridCell(k, line) : GetGridCell(line, k); };
    // Every listed line is lifted before any is put down, so each destination starts empty.
    std::vector<std::vector<PZGameBlock*>> lifted;
    for (int line : lines) {
        std::vector<PZGameBlock*> contents;
        for (int k = 0; k < length; ++k) {
            PZGameGridCell* gc = cellAt(line, k);
            PZGameBlock* b = gc && gc->block ? gc->block.Get() : nullptr;
            if (b) {
                // Both links are cut, so the later test for an empty cell sees the true state and
                // the block does not claim its old place.
                gc->SetBlock(nullptr);
                b->gridCell = nullptr;
            }
            // An empty or absent cell is stored as null, so that index k remains the position in
            // the line.
            contents.push_back(b);
        }
        lifted.push_back(contents);
    }
    int placed = 0;
    // With rows 2, 2, 5 permuted to 2, 5, 2, the first entry returns row 2 to itself, the second
    // has nothing left to lift, and the blocks of row 5 find row 2 taken and go home.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (int k = 0; k < length; ++k) {
            PZGameBlock* b = lifted[i][std::size_t(k)];
            if (!b) {
                continue;
            }
            // A line listed twice would bring two blocks to one cell: the second stays at home.
            if (PZGameGridCell* to = cellAt(permuted[i], k); to && !to->block) {
                PlaceBlockInGridCell(b, to, true, false);
                // Counts only blocks put into their destination, not those sent home, and so
                // decides whether a move into place is started.
                ++placed;
            } else if (PZGameGridCell* own = cellAt(lines[i], k); own && !own->block) {
                // No cell to go to: the block keeps its own, so none is left without a cell.
                PlaceBlockInGridCell(b, own, true, false);
            }
        }
    }
    if (placed > 0) {
        RefreshIcons();
        MoveShuffledGemsIntoPlace(instant);
        if (waitForMovingBlocks) {
            Engine::WaitUntil moved{[this] { return IsDoneMovingBlocks(); }};
            co_await std::move(moved);
        }
    }
    RefreshIcons();
    if (done) {
        done();
    }
}

void PZGameBoard::ShufflePowerGemsCoroutine(int powerGemCount, const Done& done, bool, bool ensurePotentialMatch, bool,
                                            bool boost) {
    StartRoutine(ShufflePowerGemsRoutine(powerGemCount, done, ensurePotentialMatch, boost), "Shuffle");
}

// Trades random power pieces with random cells that hold no power piece, each piece at most once.
// It gives up before moving anything if no pair of gems and cells can be reserved.
Engine::Routine PZGameBoard::ShufflePowerGemsRoutine(int powerGemCount, Done done, bool ensurePotentialMatch, bool boost) {
    co_await AnnounceShuffle(boost);
    std::vector<PZGameBlock*> matchGems;
    std::vector<PZGameGridCell*> matchCells;
    if (!IsPossibleToShuffleAndMakeAMatch(matchGems, matchCells)) {
        if (done) {
            done();
        }
        co_return;
    }
    ++isShuffling;
    RefreshIcons();
    std::vector<PZGameBlock*> powers;
    for (const auto& ref : blocks) {
        // A piece still falling into the board has no cell to trade.
        if (ref && GemTypeExtension::IsPowerGem(ref->gemType) && ref->gridCell) {
            powers.push_back(ref.Get());
        }
    }
    std::vector<PZGameGridCell*> destinations;
    for (const auto& ref : gridCells) {
        // Cells with a power piece are left out, so two of them never trade places with each
        // other; a cell without a block may be drawn.
        if (ref && ref->CanBeShuffled() && !(ref->block && std::find(powers.begin(), powers.end(), ref->block.Get()) != powers.end())) {
            destinations.push_back(ref.Get());
        }
    }
    int swapCount = 0;
    // Ends at whichever runs out first: 5 asked for with 3 pieces and 20 cells makes 3 trades, and
    // a count of 0 makes none.
    for (int n = 0; n < powerGemCount && !powers.empty() && !destinations.empty(); ++n) {
        const int p = RuleStream().Next(0, int(powers.size()));
        PZGameBlock* power = powers[std::size_t(p)];
        // Piece and cell both leave their lists, so no later trade disturbs an earlier one and the
        // remaining pieces still stand where they were collected.
        powers.erase(powers.begin() + p);
        const int d = RuleStream().Next(0, int(destinations.size()));
        PZGameGridCell* to = destinations[std::size_t(d)];
        destinations.erase(destinations.begin() + d);
        const PZGameGridCell* from = power->gridCell.Get();
        SwapBlocks(from->gridColumn, from->gridRow, to->gridColumn, to->gridRow);
        ++swapCount;
    }
    if (ensurePotentialMatch) {
        co_await ShuffleMoveSearch();
        // One attempt only, without the repeated rounds of the list shuffle. A power piece may
        // have landed on a reserved cell, which does no harm, as PlaceSecuredPair swaps it out
        // again.
        if (!areThereAnyPotentialMatchesResult) {
            swapCount += PlaceSecuredPair(matchGems, matchCells);
            // Searched again because the pair has changed the board, so the stored answer belongs
            // to the new layout.
            co_await ShuffleMoveSearch();
        }
    }
    RefreshIcons();
    if (swapCount > 0) {
        MoveShuffledGemsIntoPlace(false);
    }
    --isShuffling;
    if (done) {
        done();
    }
}

// Walks the whole board and not just the traded cells, so callers need not keep a list of what
// they moved.
void PZGameBoard::MoveShuffledGemsIntoPlace(bool instant) {
    for (const auto& ref : gridCells) {
        PZGameGridCell* gc = ref.Get();
        // A cell whose block does not point back to it is passed over, so a block is sent only to
        // the cell it belongs to.
        if (!gc || !gc->block || gc->block->gridCell.Get() != gc) {
            continue;
        }
        PZGameBlock* b = gc->block.Get();
        b->transform()->SetParent(gc->transform(), true);
        b->MoveTo(gc->transform()->position() + b->GetPositionOffset(), instant ? -1.0f : 0.16f, 0.08f);
        // Only pieces that travel are entered in movingBlocks; those placed instantly are not.
        if (!instant) {
            movingBlocks.emplace_back(b);
        }
    }
}

// Returns the nearest coloured gem's cell in a direction, or null when the way is blocked or the
// board ends. On a board 8 wide, (5,2) with direction (1,0) visits (6,2) and (7,2); with (-1,0) it
// visits (4,2) down to (0,2).
PZGameGridCell* PZGameBoard::GetNextGridCell(int colStart, int rowStart, int colDir, int rowDir) const {
    const PZGameGridCell* start = GetGridCell(colStart, rowStart);
    // The start's own block is remembered so that it is not returned as its own neighbour if a
    // further cell refers to it.
    const PZGameBlock* remembered = start && start->block ? start->block.Get() : nullptr;
    const int colLimit = colDir > 0 ? gridWidth - 1 : colDir < 0 ? 0 : colStart;
    const int rowLimit = rowDir > 0 ? gridHeight - 1 : rowDir < 0 ? 0 : rowStart;
    // An axis without direction has its limit at the start, so a step of 1 gives it a single pass;
    // a step of 0 would never leave the loop.
    const int colStep = colDir == 0 ? 1 : colDir;
    const int rowStep = rowDir == 0 ? 1 : rowDir;
    for (int r = rowStart + rowDir; rowStep > 0 ? r <= rowLimit : r >= rowLimit; r += rowStep) {
        for (int c = colStart + colDir; colStep > 0 ? c <= colLimit : c >= colLimit; c += colStep) {
            PZGameGridCell* gc = GetGridCell(c, r);
            if (!gc) {
                return nullptr;
            }
            if (gc->CanContainBlock(gc->block.Get()) && gc->block && gc->block.Get() != remembered &&
                GemTypeExtension::IsColoredGem(gc->block->gemType)) {
                return gc;
            }
            // A cell without a suitable gem is crossed only if it lets pieces through; any other
            // ends the search.
            if (!gc->IsPassThrough()) {
                return nullptr;
            }
        }
    }
    return nullptr;
}

std::string PZGameBoard::GetGridCellID(const PZGameGridCell* gc) { return gc ? gc->gameObject()->name : std::string(); }

// Identifies the block and not the cell, so the text changes when another block comes to the same
// cell.
std::string PZGameBoard::GetBlockID(const PZGameGridCell* gc) {
    return gc && gc->block ? std::to_string(gc->block->GetInstanceID()) : std::string();
}

// The order counts: cells named a and b give "a,b" one way and "b,a" the other. A null cell leaves
// its side of the comma empty.
std::string PZGameBoard::GetSwapID(const PZGameGridCell* gc1, const PZGameGridCell* gc2) {
    return GetGridCellID(gc1) + "," + GetGridCellID(gc2);
}

} // namespace GXProto
