/*
 * Rates an effect by gathering the gems it could hit, scoring them through a GemMatch, and
 * combining the scores. Where the effect changes a gem, the change is made on the real block,
 * scored and undone before the next gem is tried. Effects whose targets are chosen take the sum of
 * the best scores, while the others draw cells at random, so their estimate can differ from call
 * to call. Without a board the estimates are 0.
 */
#include "classic/scripts/ClassicPriorityEstimates.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/scripts/ClassicScriptRules.h"

namespace ClassicPriority {
namespace {
// A missing player counts as neither pinned nor in submission.
bool Pinned(const PlayerState* p) { return p && p->pinned(); }
bool Submission(const PlayerState* p) { return p && p->inSubmission(); }

// Column by column, row by row: the cells holding a gem.
std::vector<PZGameGridCell*> GemCells(const PZGameBoard& board) {
    std::vector<PZGameGridCell*> cells;
    for (int col = 0; col < board.gridWidth; ++col) {
        for (int row = 0; row < board.gridHeight; ++row) {
            PZGameGridCell* cell = board.GetGridCell(col, row);
            if (cell && cell->block) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

// The candidates (found column by column), then every cell of the board's array, in its own
// row-by-row order, after them.
std::vector<PZGameGridCell*> WithAllCells(const PZGameBoard& board, std::vector<PZGameGridCell*> candidates) {
    // A candidate therefore appears twice in the result, and the added entries may be null or hold
    // no gem. Whoever draws from the list has to test what comes out.
    for (const Engine::Ref<PZGameGridCell>& cell : board.gridCells) {
        candidates.push_back(cell.Get());
    }
    return candidates;
}

PZGameGridCell* Draw(std::vector<PZGameGridCell*>& list) {
    // The list must not be empty, since the upper bound would then be -1, below the lower one. The
    // clamp keeps an index outside the list from reaching the access below.
    const int index = std::clamp(PZGameBoard::GetRandomIndex(int(list.size())), 0, int(list.size()) - 1);
    PZGameGridCell* cell = list[std::size_t(index)];
    // Removing the entry makes the list shrink with each draw, which is what ends the loops that
    // draw without a limit.
    list.erase(list.begin() + index);
    return cell;
}

int SumBest(std::vector<int> priorities, int count) {
    // Highest first, on a copy owned by this function. Scores 4, 9 and 1 with a count of 2 give
    // 13. A count of zero or less gives 0, and a large count adds everything, negative scores
    // included.
    std::stable_sort(priorities.begin(), priorities.end(), [](int a, int b) { return a > b; });
    int sum = 0;
    for (int i = 0; i < count && i < int(priorities.size()); ++i) {
        sum += priorities[std::size_t(i)];
    }
    return sum;
}

int WithModifier(PZGameBlock& block, AbilityState* ability, GemModifier modifier, const std::any& p1, const std::any& p2,
                 const PlayerState* player, const PlayerState* opponent, PZGameGridCell* cell) {
    // The save, the change, the scoring and the restore must stay in this order with no early
    // return between them, or the trial modifier would remain on the real board.
    const PZGameBlock::SavedBlockInfo saved = block.SaveBlock();
    block.SetGemModifier(modifier, p1, p2, ability, ability ? ability->Owner().Index() : 0, false, true);
    const int priority = CalcGemModifierPriority(player, opponent, cell, Pinned(player), Submission(player));
    block.RestoreBlock(saved);
    return priority;
}

int WithColour(PZGameBlock& block, GemType colour, const PlayerState* player, PZGameGridCell* cell) {
    const PZGameBlock::SavedBlockInfo saved = block.SaveBlock();
    block.gemType = colour;
    // Scored as a match of this one cell while the block still carries the trial colour; after the
    // restore it would give the worth of the old colour.
    const int worth = MatchWorth(player, {cell});
    block.RestoreBlock(saved);
    return worth;
}
} // namespace

// Null cells and cells without a gem are skipped, so callers may pass raw draws. The score is read
// from CachedAIPriority, which has to be filled by CacheAIPriority first. Without a player the
// lookahead is 0.
int MatchWorth(const PlayerState* player, const std::vector<PZGameGridCell*>& cells) {
    GemMatch match(false);
    for (PZGameGridCell* cell : cells) {
        if (cell && cell->block) {
            match.Add(cell);
        }
    }
    const int lookahead = player ? player->GetAILookaheadLevel() : 0;
    match.CacheAIPriority(false, lookahead, Pinned(player), Submission(player), nullptr, nullptr, nullptr);
    return match.CachedAIPriority;
}

int PossibleMatchBonus() {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return 0;
    }
    const auto& lists = board->GetPossibleMatchList();
    // Each level is tested before the next is opened: the outer list, its first list, then the
    // first match in it.
    return !lists.empty() && !lists.front().empty() && lists.front().front() ? lists.front().front()->CachedAIPriority : 0;
}

// Rates the modifier the gem carries at the time of the call, so a trial modifier must already be
// set on the block.
int CalcGemModifierPriority(const PlayerState* player, const PlayerState* opponent, PZGameGridCell* gc, bool pinned,
                            bool inSubmission) {
    if (!gc || !gc->block) {
        return 0;
    }
    GemMatch match(false);
    match.Add(gc);
    const int a = match.CalcGemModifierPriority(player, gc->block.Get(), nullptr, nullptr, pinned, inSubmission);
    // A modifier can be worth it for what it gives the player or for what it costs the opponent,
    // so the opponent's score is negated and the larger one wins: 3 for the player and -5 for the
    // opponent give 5. When pinned or in submission, the lowest int removes the opponent's side
    // from the choice.
    const int b = pinned || inSubmission ? std::numeric_limits<int>::min()
                                         : -match.CalcGemModifierPriority(opponent, gc->block.Get(), nullptr, nullptr, false, false);
    return std::max(a, b);
}

int _CalcPriorityForChooseGemsAndModify(AbilityState* abilityState, int count, GemModifier gemModifier, std::any param1,
                                        std::any param2, bool specifiedColorOnly, GemType specifiedColor) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return 0;
    }
    const PlayerState* player = abilityState ? abilityState->OwnerPlayer() : nullptr;
    const PlayerState* opponent = ClassicScripts::GetCurrentTarget(abilityState);
    std::vector<int> priorities;
    for (PZGameGridCell* cell : GemCells(*board)) {
        PZGameBlock& block = *cell->block;
        // The colour counts only when the flag is set; otherwise specifiedColor is ignored.
        if (specifiedColorOnly && block.gemType != specifiedColor) {
            continue;
        }
        priorities.push_back(WithModifier(block, abilityState, gemModifier, param1, param2, player, opponent, cell));
    }
    // The bonus is added once to the whole sum, not per gem.
    return SumBest(std::move(priorities), count) + PossibleMatchBonus();
}

int _CalcPriorityForChooseGemsAndSwapColor(const PlayerState* player, int count, GemType gemType, bool specifiedColorOnly,
                                           GemType specifiedColor) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return 0;
    }
    std::vector<int> priorities;
    for (PZGameGridCell* cell : GemCells(*board)) {
        if (specifiedColorOnly && cell->block->gemType != specifiedColor) {
            continue;
        }
        // Each gem is tried alone on the otherwise unchanged board, so the sum does not include
        // what several recoloured gems would bring together.
        priorities.push_back(WithColour(*cell->block, gemType, player, cell));
    }
    return SumBest(std::move(priorities), count);
}

int _CalcPriorityForChooseGemsAndDestroy(const PlayerState* player, int count, bool modifiedGemsOnly, GemModifier modifier,
                                         bool specifiedColorOnly, GemType specifiedColor) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return 0;
    }
    std::vector<int> priorities;
    for (PZGameGridCell* cell : GemCells(*board)) {
        const PZGameBlock& block = *cell->block;
        // The three filters must all be passed. A modifier of None means no particular one is
        // asked for, so gems without a modifier are excluded through modifiedGemsOnly instead.
        if ((modifiedGemsOnly && block.gemModifier() == GemModifier::None) ||
            (modifier != GemModifier::None && block.gemModifier() != modifier) ||
            (specifiedColorOnly && block.gemType != specifiedColor)) {
            continue;
        }
        priorities.push_back(MatchWorth(player, {cell}));
    }
    return SumBest(std::move(priorities), count);
}

int CalcPriorityForDestroyGems(const PlayerState* player, int gemCount, GemType gemType) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return 0;
    }
    std::vector<PZGameGridCell*> candidates;
    for (PZGameGridCell* cell : GemCells(*board)) {
        const PZGameBlock* block = cell->block.Get();
        // None accepts every colour. Gems already due to change or be destroyed are not
        // candidates.
        if ((gemType == GemType::None || block->gemType == gemType) && !block->willChangeOrBeDestroyed()) {
            candidates.push_back(cell);
        }
    }
    candidates = WithAllCells(*board, std::move(candidates));
    std::vector<PZGameGridCell*> picked;
    // A negative gemCount draws until the list is empty. The count is of draws, so an entry
    // without a gem uses one up.
    for (int n = 0; !candidates.empty() && (gemCount < 0 || n < gemCount); ++n) {
        picked.push_back(Draw(candidates));
    }
    // The drawn gems are scored together as one match, unlike the chosen gems above, which are
    // scored singly and then added.
    return MatchWorth(player, picked);
}

int CalcPriorityForChangeGemColor(const PlayerState* player, int gemCount, GemType toGemType, GemType fromGemType,
                                  GemModifier gemModifier) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return 0;
    }
    std::vector<PZGameGridCell*> candidates;
    for (PZGameGridCell* cell : GemCells(*board)) {
        const PZGameBlock* block = cell->block.Get();
        // None in fromGemType or gemModifier leaves that filter open. A gem that already has the
        // target colour is left out, as recolouring it would change nothing.
        if ((fromGemType == GemType::None || block->gemType == fromGemType) &&
            (gemModifier == GemModifier::None || block->gemModifier() == gemModifier) && !block->willChangeOrBeDestroyed() &&
            block->gemType != toGemType) {
            candidates.push_back(cell);
        }
    }
    candidates = WithAllCells(*board, std::move(candidates));
    int sum = 0;
    for (int n = 0; !candidates.empty() && (gemCount < 0 || n < gemCount); ++n) {
        PZGameGridCell* cell = Draw(candidates);
        if (cell && cell->block) {
            // Each gem is back in its old colour before the next is drawn, so the trials do not
            // build on one another.
            sum += WithColour(*cell->block, toGemType, player, cell);
        }
    }
    return sum;
}

// Two parameters differ only in case: gemModifier is the one to be applied, while gemmodifier
// filters on what a gem already carries, with None for no filter.
int CalcPriorityForModifyGems(AbilityState* abilityState, int gemCount, GemModifier gemModifier, std::any param1,
                              std::any param2, GemType gemType, GemModifier gemmodifier) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return 0;
    }
    const PlayerState* player = abilityState ? abilityState->OwnerPlayer() : nullptr;
    const PlayerState* opponent = ClassicScripts::GetCurrentTarget(abilityState);
    const int side = abilityState ? abilityState->Owner().Index() : 0;
    std::vector<PZGameGridCell*> candidates;
    for (PZGameGridCell* cell : GemCells(*board)) {
        const PZGameBlock* block = cell->block.Get();
        // A gem that already has the wanted modifier still qualifies if GetGemModifier gives None
        // for the owner's side.
        if ((gemType == GemType::None || block->gemType == gemType) &&
            (gemmodifier == GemModifier::None || block->gemModifier() == gemmodifier) &&
            block->CanReceiveGemModifier(gemModifier) && !block->willChangeOrBeDestroyed() &&
            (block->gemModifier() != gemModifier || block->GetGemModifier(side) == GemModifier::None)) {
            candidates.push_back(cell);
        }
    }
    candidates = WithAllCells(*board, std::move(candidates));
    int picks = 0;
    int evaluated = 0;
    long long sum = 0;
    // Draws and scored gems are counted apart: an empty entry uses up a pick but not one of the at
    // most 5 evaluations. The limit bounds the work even when gemCount is negative.
    while (!candidates.empty() && (gemCount < 0 || picks < gemCount) && evaluated < 5) {
        PZGameGridCell* cell = Draw(candidates);
        ++picks;
        if (cell && cell->block) {
            sum += WithModifier(*cell->block, abilityState, gemModifier, param1, param2, player, opponent, cell);
            ++evaluated;
        }
    }
    // The average is used instead of the sum, so the result does not grow with the number of gems.
    // It is cut to a whole number: 7 and 8 give 7. The test avoids dividing by zero when no draw
    // held a gem.
    const int average = evaluated > 0 ? int(sum / evaluated) : 0;
    return average + PossibleMatchBonus();
}
} // namespace ClassicPriority
