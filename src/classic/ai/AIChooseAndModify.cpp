// The computer's cell for an ability that puts a modifier on gems: a multiplier goes on its best
// potential match, a random colour on a swap cell of another match it will not play, anything
// else on a random gem that can take it (a plain one first). The board is only read.
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "classic/ai/AIPuzzleGameController.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/board/grid/PZGameBoard.h"
#include "core/MinMax.h"

namespace {
bool Selected(const PZGameGridCell* cell) {
    return AbilityHelp::HasInstance() && AbilityHelp::Instance()->IsGridCellSelected(cell);
}

// The modifier the ability puts, from the value its own script reads it from: most keep it at
// the low end of value 2, the colour pick at the high end (its low end is the colour), the area
// at the low end of value 3 (value 2 is its height).
GemModifier ModifierOf(const AbilityState* ability) {
    const AbilityItem* item = ability ? ability->Item.get() : nullptr;
    const TriggerScriptData* row = item ? item->TriggerScriptRow() : nullptr;
    if (!row) {
        return GemModifier::None;
    }
    const std::string script = row->TriggerScript();
    const std::any& low = script == "ChooseGemsByColorAndModify" ? row->TriggerVal2().MaxVal()
                          : script == "ChooseAreaAndModify"      ? row->TriggerVal3().MinVal()
                                                                 : row->TriggerVal2().MinVal();
    if (const auto* modifier = std::any_cast<GemModifier>(&low)) {
        return *modifier;
    }
    if (const auto* number = std::any_cast<int>(&low)) {
        return GemModifier(*number);
    }
    return GemModifier::None;
}

// A cell whose gem is plain for the side, not picked, and able to take the modifier.
bool IsTarget(const PZGameGridCell* cell, int side, GemModifier modifier) {
    return cell && cell->block && cell->block->GetGemModifierForOwner(side) == GemModifier::None && !Selected(cell) &&
           cell->block->CanReceiveGemModifier(modifier);
}

std::shared_ptr<GemMatch> BestPotentialMatch(const PZGameBoard& board) {
    const auto& lists = board.GetPossibleMatchList();
    return !lists.empty() && !lists.front().empty() ? lists.front().front() : nullptr;
}

bool SharesGems(const GemMatch& a, const GemMatch& b) {
    for (const auto& block : a.destroyedGems) {
        if (b.IsInGemMatch(block.Get())) {
            return true;
        }
    }
    return false;
}

// (M1) the first gem of the best match that can take the multiplier.
PZGameGridCell* ForMultiplier(const PZGameBoard& board, int side, GemModifier modifier, bool matchColour, GemType colour) {
    const std::shared_ptr<GemMatch> best = BestPotentialMatch(board);
    if (!best) {
        return nullptr;
    }
    for (const auto& ref : best->matches) {
        PZGameGridCell* cell = ref.Get();
        if (cell && cell->block && cell->block->GetGemModifier(side) == GemModifier::None && !Selected(cell) &&
            cell->block->CanReceiveGemModifier(modifier) &&
            (!matchColour ||
             PZGameBlock::DoBlockColorsMatch(cell->block->gemType, colour, PZGameBlock::BlockColorMatchType::MatchAll))) {
            return cell;
        }
    }
    return nullptr;
}

// (M4) a swap cell of another potential match, one the best match leaves alone, outside it.
PZGameGridCell* ForRandomColour(const PZGameBoard& board, int side, GemModifier modifier) {
    const std::shared_ptr<GemMatch> best = BestPotentialMatch(board);
    for (const auto& list : board.GetPossibleMatchList()) {
        for (const auto& match : list) {
            if (!match || match == best || (best && SharesGems(*match, *best)) || match->ContainsGemModifier(modifier, -1)) {
                continue;
            }
            for (const auto& ref : match->swappedGridCells) {
                PZGameGridCell* cell = ref.Get();
                if (cell && !match->IsInGemMatch(cell) && IsTarget(cell, side, modifier)) {
                    return cell;
                }
            }
        }
    }
    return nullptr;
}

// Up to three passes, each a random cell that can take the modifier: a plain gem for the side,
// then one without this modifier, then any.
PZGameGridCell* Fallback(PZGameBoard& board, int side, GemModifier modifier) {
    for (int pass = 1; pass <= 3; ++pass) {
        std::vector<PZGameGridCell*> cells;
        for (int col = 0; col < board.gridWidth; ++col) {
            for (int row = 0; row < board.gridHeight; ++row) {
                PZGameGridCell* cell = board.GetGridCell(col, row);
                if (!cell || !cell->block || Selected(cell) || !cell->block->CanReceiveGemModifier(modifier)) {
                    continue;
                }
                const GemModifier now = cell->block->GetGemModifierForOwner(side);
                if ((pass == 1 && now != GemModifier::None) || (pass == 2 && now == modifier)) {
                    continue;
                }
                cells.push_back(cell);
            }
        }
        if (!cells.empty()) {
            return cells[std::size_t(PZGameBoard::GetRandomIndex(int(cells.size())))];
        }
    }
    return nullptr;
}
} // namespace

PZGameGridCell* AIPuzzleGameController::ChooseCellForModify(AbilityState* ability, PZGameBoard& board, bool shouldMatchColor,
                                                            GemType matchGemType) {
    const int side = ability ? ability->Owner().Index() : 1;
    const GemModifier modifier = ModifierOf(ability);
    PZGameGridCell* chosen = nullptr;
    if (modifier == GemModifier::Multiplier) {
        chosen = ForMultiplier(board, side, modifier, shouldMatchColor, matchGemType);
    } else if (modifier == GemModifier::RandomColor) {
        chosen = ForRandomColour(board, side, modifier);
    }
    return chosen ? chosen : Fallback(board, side, modifier);
}

int AIPuzzleGameController::GetMatchPriorityForGem(const PZGameBlock* block,
                                                   const std::vector<std::vector<std::shared_ptr<GemMatch>>>* matches) {
    if (!block || !matches) {
        return 0;
    }
    for (const auto& list : *matches) {
        for (const auto& match : list) {
            if (match && match->IsInGemMatch(block)) {
                return match->CachedAIPriority;
            }
        }
    }
    return 0;
}

int AIPuzzleGameController::Calc2MatchPriority(const PZGameGridCell* cell) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!cell || !cell->block || !board) {
        return 0;
    }
    int sum = 0;
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            if (dc == 0 && dr == 0) {
                continue;
            }
            const PZGameGridCell* next = board->GetGridCell(cell->gridColumn + dc, cell->gridRow + dr);
            if (next && next->block &&
                PZGameBlock::DoBlockColorsMatch(next->block->gemType, cell->block->gemType,
                                                PZGameBlock::BlockColorMatchType::MatchAny)) {
                sum += dc == 0 || dr == 0 ? 10 : 5;
            }
        }
    }
    return sum;
}
