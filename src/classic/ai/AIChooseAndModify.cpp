// The computer's cell for an ability that puts a modifier on gems, chosen by the kind of modifier
// from its best potential move, the other side's replies to it and each gem's own worth; without
// a candidate a random gem that can take it (a plain one first). Trials on the board are put back
// before the cell is handed on.
#include <any>
#include <functional>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "classic/ai/AIPuzzleGameController.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/board/grid/PZGameBoard.h"
#include "core/MinMax.h"

namespace {
using MatchLists = std::vector<PZGameBoard::MatchList>;

bool Selected(const PZGameGridCell* cell) {
    return AbilityHelp::HasInstance() && AbilityHelp::Instance()->IsGridCellSelected(cell);
}

// What the ability puts, from the values its own script reads: most keep the modifier at the low
// end of value 2 and its parameters in value 3, the colour pick the modifier at the high end of
// value 2 (its low end is the colour), the area the modifier in value 3 and the parameters in
// value 4 (value 2 is its height).
struct Placed {
    GemModifier modifier = GemModifier::None;
    std::any param1;
    std::any param2;
};

Placed PlacedBy(const AbilityState* ability) {
    const AbilityItem* item = ability ? ability->Item.get() : nullptr;
    const TriggerScriptData* row = item ? item->TriggerScriptRow() : nullptr;
    if (!row) {
        return {};
    }
    const std::string script = row->TriggerScript();
    const bool area = script == "ChooseAreaAndModify";
    const std::any& low = script == "ChooseGemsByColorAndModify" ? row->TriggerVal2().MaxVal()
                          : area                                 ? row->TriggerVal3().MinVal()
                                                                 : row->TriggerVal2().MinVal();
    Placed placed;
    if (const auto* modifier = std::any_cast<GemModifier>(&low)) {
        placed.modifier = *modifier;
    } else if (const auto* number = std::any_cast<int>(&low)) {
        placed.modifier = GemModifier(*number);
    }
    const MinMaxVal& params = area ? row->TriggerVal4() : row->TriggerVal3();
    placed.param1 = params.MinVal();
    placed.param2 = params.MaxVal();
    return placed;
}

// A cell whose gem is plain for the side, not picked, and able to take the modifier.
bool IsTarget(const PZGameGridCell* cell, int side, GemModifier modifier) {
    return cell && cell->block && cell->block->GetGemModifierForOwner(side) == GemModifier::None && !Selected(cell) &&
           cell->block->CanReceiveGemModifier(modifier);
}

std::shared_ptr<GemMatch> FirstMatch(const MatchLists& lists) {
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

int Truncated(float value) { return int(std::trunc(value)); }

int DamageFor(const PZGameBlock& block, const PlayerState* fighter) {
    return fighter ? Truncated(block.CalculateDamage(fighter, nullptr)) : 0;
}

// Every recording whose score is at least (at most, for the lowest) the best so far is kept; one of
// those carrying the final best is drawn on the match's stream, so a cell recorded twice counts
// twice.
class BestScore {
public:
    explicit BestScore(bool lowest) : lowest_(lowest) {}
    void Record(PZGameGridCell* cell, int score) {
        if (!best_ || (lowest_ ? score <= *best_ : score >= *best_)) {
            best_ = score;
            kept_.emplace_back(score, cell);
        }
    }
    PZGameGridCell* Draw() const {
        std::vector<PZGameGridCell*> top;
        for (const auto& [score, cell] : kept_) {
            if (score == *best_) {
                top.push_back(cell);
            }
        }
        return top.empty() ? nullptr : top[std::size_t(PZGameBoard::GetRandomIndex(int(top.size())))];
    }

private:
    bool lowest_;
    std::optional<int> best_;
    std::vector<std::pair<int, PZGameGridCell*>> kept_;
};

// The board's blocks and its potential moves as found, written back when the trial ends, also
// when it ends early.
class BoardTrial {
public:
    explicit BoardTrial(PZGameBoard& board) : board_(board), saved_(board.SaveBlocks()), moves_(board.GetPossibleMatchList()) {}
    BoardTrial(const BoardTrial&) = delete;
    BoardTrial& operator=(const BoardTrial&) = delete;
    ~BoardTrial() {
        board_.RestoreBlocks(saved_);
        board_.SetPossibleMatchList(moves_);
    }

private:
    PZGameBoard& board_;
    PZGameBoard::SavedBlocks saved_;
    MatchLists moves_;
};

void SwapReferences(MatchLists& lists, int c1, int r1, int c2, int r2) {
    for (PZGameBoard::MatchList& list : lists) {
        PZGameBoard::SwapGridCells(&list, c1, r1, c2, r2);
    }
}

// One choice: the ability, its owner and the owner's target, what it puts, and the board.
struct Choice {
    AbilityState* ability = nullptr;
    PlayerState* player = nullptr;
    PlayerState* target = nullptr;
    int side = 1;
    int otherSide = 0;
    Placed placed;
    PZGameBoard* board = nullptr;

    int Lookahead() const { return player ? player->GetAILookaheadLevel() : 0; }

    void PutOnSelected() const {
        if (!AbilityHelp::HasInstance()) {
            return;
        }
        for (PZGameGridCell* cell : AbilityHelp::Instance()->SelectedGridCells()) {
            if (cell && cell->block) {
                cell->block->SetGemModifier(placed.modifier, placed.param1, placed.param2, ability, side, false, true);
            }
        }
    }

    // The priority of a match of that cell alone.
    int AlonePriority(PZGameGridCell* cell, GemMatch::BlockList* destroyed) const {
        GemMatch match(false);
        match.Add(cell);
        match.CacheAIPriority(false, Lookahead(), player && player->pinned(), player && player->inSubmission(), nullptr,
                              destroyed, player);
        return match.CachedAIPriority;
    }
};

const IBattleGame* Game() {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}

// (M1) the first gem of the best match that can take the multiplier.
PZGameGridCell* ForMultiplier(const Choice& choice, bool matchColour, GemType colour) {
    const std::shared_ptr<GemMatch> best = FirstMatch(choice.board->GetPossibleMatchList());
    if (!best) {
        return nullptr;
    }
    for (const auto& ref : best->matches) {
        PZGameGridCell* cell = ref.Get();
        if (cell && cell->block && cell->block->GetGemModifier(choice.side) == GemModifier::None && !Selected(cell) &&
            cell->block->CanReceiveGemModifier(choice.placed.modifier) &&
            (!matchColour ||
             PZGameBlock::DoBlockColorsMatch(cell->block->gemType, colour, PZGameBlock::BlockColorMatchType::MatchAll))) {
            return cell;
        }
    }
    return nullptr;
}

// (M4) a swap cell of another potential match, one the best match leaves alone, outside it.
PZGameGridCell* ForRandomColour(const Choice& choice) {
    const MatchLists& lists = choice.board->GetPossibleMatchList();
    const std::shared_ptr<GemMatch> best = FirstMatch(lists);
    // Without a best move there is nothing to keep the colour away from: the fallback decides.
    if (!best) {
        return nullptr;
    }
    for (const auto& list : lists) {
        for (const auto& match : list) {
            if (!match || match == best || SharesGems(*match, *best) ||
                match->ContainsGemModifier(choice.placed.modifier, -1)) {
                continue;
            }
            for (const auto& ref : match->swappedGridCells) {
                PZGameGridCell* cell = ref.Get();
                if (cell && !match->IsInGemMatch(cell) && IsTarget(cell, choice.side, choice.placed.modifier)) {
                    return cell;
                }
            }
        }
    }
    return nullptr;
}

// (M2) a swap gem of a reply the best match leaves alone, the reply's priority its score.
PZGameGridCell* ForImmobile(const Choice& choice, const GemMatch& best, const MatchLists& replies) {
    BestScore pick(false);
    for (const auto& list : replies) {
        for (const auto& match : list) {
            if (!match || SharesGems(*match, best)) {
                continue;
            }
            for (const auto& ref : match->swappedGems) {
                PZGameBlock* block = ref.Get();
                PZGameGridCell* cell = block ? block->gridCell.Get() : nullptr;
                if (cell && !best.IsInGemMatch(block) && block->GetGemModifierForOwner(choice.side) == GemModifier::None &&
                    !Selected(cell) && block->CanReceiveGemModifier(choice.placed.modifier)) {
                    pick.Record(cell, match->CachedAIPriority);
                    break;
                }
            }
        }
    }
    return pick.Draw();
}

// (M3) a gem of a reply the best match leaves alone, the one worth least on its own once the best
// match's gems are gone.
PZGameGridCell* ForReinforced(const Choice& choice, const GemMatch& best, const MatchLists& replies,
                              const GemMatch::BlockList& destroyed) {
    BestScore pick(true);
    for (const auto& list : replies) {
        for (const auto& match : list) {
            if (!match || SharesGems(*match, best) || match->ContainsGemModifier(choice.placed.modifier, choice.side)) {
                continue;
            }
            for (const auto& ref : match->matches) {
                PZGameGridCell* cell = ref.Get();
                if (IsTarget(cell, choice.side, choice.placed.modifier)) {
                    GemMatch::BlockList gone = destroyed;
                    pick.Record(cell, choice.AlonePriority(cell, &gone));
                }
            }
        }
    }
    return pick.Draw();
}

// (M5) the gem that, carrying the modifier, makes the board's next best move worth most.
PZGameGridCell* ForDirectional(const Choice& choice) {
    PZGameBoard& board = *choice.board;
    BoardTrial trial(board);
    choice.PutOnSelected();
    board.SetPossibleMatchList({});
    const PlayerState* player = choice.player;
    board.StartRoutine(board.AreThereAnyPotentialMatchesCoroutine(
        true, true, false, nullptr, choice.Lookahead(), player && player->pinned(), player && player->inSubmission(), 3,
        choice.player, nullptr));
    const std::shared_ptr<GemMatch> next = FirstMatch(board.GetPossibleMatchList());
    const PZGameGridCell* a = next ? next->swappedGridCells[0].Get() : nullptr;
    const PZGameGridCell* b = next ? next->swappedGridCells[1].Get() : nullptr;
    if (!a || !b) {
        return nullptr;
    }
    const int c1 = a->gridColumn, r1 = a->gridRow, c2 = b->gridColumn, r2 = b->gridRow;
    BestScore pick(false);
    for (int col = 0; col < board.gridWidth; ++col) {
        for (int row = 0; row < board.gridHeight; ++row) {
            PZGameGridCell* cell = board.GetGridCell(col, row);
            if (!IsTarget(cell, choice.side, choice.placed.modifier)) {
                continue;
            }
            PZGameBlock* block = cell->block.Get();
            const PZGameBlock::SavedBlockInfo saved = block->SaveBlock();
            block->SetGemModifier(choice.placed.modifier, choice.placed.param1, choice.placed.param2, choice.ability,
                                  choice.side, false, true);
            board.SwapBlocks(c1, r1, c2, r2);
            PZGameBoard::SwapGridCells(*next, c1, r1, c2, r2);
            next->CacheAIPriority(false, choice.Lookahead(), player && player->pinned(), player && player->inSubmission(),
                                  nullptr, nullptr, choice.player);
            board.SwapBlocks(c1, r1, c2, r2);
            PZGameBoard::SwapGridCells(*next, c1, r1, c2, r2);
            block->RestoreBlock(saved);
            pick.Record(cell, next->CachedAIPriority);
        }
    }
    return pick.Draw();
}

// (M6) a gem the reply would break (for Silenced one that fills the other side's meters), scored
// by the meter it fills or the reply's priority and the damage it deals; else any such gem.
PZGameGridCell* ForSilenceOrInjury(const Choice& choice, const GemMatch& best, const MatchLists& replies) {
    const bool silence = choice.placed.modifier == GemModifier::Silenced;
    const auto passes = [&](const PZGameBlock& block) { return !silence || block.CanChargeAbility(choice.otherSide); };
    const auto own = [&](PZGameGridCell* cell) {
        if (silence) {
            GemMatch alone(false);
            alone.Add(cell);
            return alone.CalcAbilityFillAmount(cell->block->gemType);
        }
        return DamageFor(*cell->block, choice.target);
    };
    BestScore pick(false);
    bool any = false;
    for (const auto& list : replies) {
        for (const auto& match : list) {
            if (!match || SharesGems(*match, best)) {
                continue;
            }
            for (const auto& ref : match->destroyedGems) {
                PZGameBlock* block = ref.Get();
                PZGameGridCell* cell = block ? block->gridCell.Get() : nullptr;
                if (IsTarget(cell, choice.side, choice.placed.modifier) && cell->block.Get() == block && passes(*block)) {
                    pick.Record(cell, own(cell) + (silence ? 0 : match->CachedAIPriority));
                    any = true;
                }
            }
        }
    }
    if (any) {
        return pick.Draw();
    }
    BestScore anywhere(false);
    for (int col = 0; col < choice.board->gridWidth; ++col) {
        for (int row = 0; row < choice.board->gridHeight; ++row) {
            PZGameGridCell* cell = choice.board->GetGridCell(col, row);
            if (IsTarget(cell, choice.side, choice.placed.modifier) && passes(*cell->block)) {
                anywhere.Record(cell, own(cell));
            }
        }
    }
    return anywhere.Draw();
}

// (M7) and (M8): every gem outside the best match, scored by its place, the damage it deals, the
// reply and own moves that would break it and how common its colour is; heals weigh the owner's
// damage against the target's.
PZGameGridCell* ForPlaced(const Choice& choice, const GemMatch& best, const MatchLists& own, const MatchLists& replies,
                          bool lowest, bool heal) {
    PZGameBoard& board = *choice.board;
    BestScore pick(lowest);
    for (int col = 0; col < board.gridWidth; ++col) {
        for (int row = 0; row < board.gridHeight; ++row) {
            PZGameGridCell* cell = board.GetGridCell(col, row);
            if (!IsTarget(cell, choice.side, choice.placed.modifier) || best.IsInGemMatch(cell)) {
                continue;
            }
            const PZGameBlock& block = *cell->block;
            const int target = DamageFor(block, choice.target);
            const int mine = DamageFor(block, choice.player);
            int score = board.gridHeight - 1 - row + (heal ? 10 * (mine - target) : 10 * target + mine);
            if (row == 0) {
                score += 10;
            }
            if (col == 0 || col == board.gridWidth - 1) {
                score -= 3;
            }
            const int reply = AIPuzzleGameController::GetMatchPriorityForGem(&block, &replies);
            score += reply >= 1 ? (heal ? -200 : 200) * reply : AIPuzzleGameController::Calc2MatchPriority(cell);
            score += 1000 * AIPuzzleGameController::GetMatchPriorityForGem(&block, &own);
            score += board.GetBlockCount(block.gemType, PZGameBlock::BlockColorMatchType::MatchAny, false, -1) - 1;
            pick.Record(cell, score);
        }
    }
    return pick.Draw();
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

void AIPuzzleGameController::GetOpponentMatchList(GemModifier gemModifier, const std::any& gemModifierParam1,
                                                  const std::any& gemModifierParam2, AbilityState* ability,
                                                  int playerIndex, std::vector<std::vector<std::shared_ptr<GemMatch>>>& ret,
                                                  std::vector<Engine::Ref<PZGameBlock>>& destroyedBlocks) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return;
    }
    const IBattleGame* game = Game();
    const std::vector<PlayerState*> active = game ? game->GetActivePlayers(playerIndex) : std::vector<PlayerState*>{};
    PlayerState* attacker = active.empty() ? nullptr : active.front();
    PlayerState* target = game && attacker ? game->GetCurrentTarget(attacker) : nullptr;
    MatchLists own = board->GetPossibleMatchList();
    const std::shared_ptr<GemMatch> best = FirstMatch(own);
    const PZGameGridCell* a = best ? best->swappedGridCells[0].Get() : nullptr;
    const PZGameGridCell* b = best ? best->swappedGridCells[1].Get() : nullptr;
    if (!a || !b) {
        return;
    }
    const int c1 = a->gridColumn, r1 = a->gridRow, c2 = b->gridColumn, r2 = b->gridRow;
    MatchLists found;
    {
        BoardTrial trial(*board);
        board->SwapBlocks(c1, r1, c2, r2);
        SwapReferences(own, c1, r1, c2, r2);
        for (const auto& ref : best->destroyedGems) {
            if (ref.Get()) {
                destroyedBlocks.push_back(ref);
            }
        }
        if (AbilityHelp::HasInstance()) {
            for (PZGameGridCell* cell : AbilityHelp::Instance()->SelectedGridCells()) {
                if (cell && cell->block) {
                    cell->block->SetGemModifier(gemModifier, gemModifierParam1, gemModifierParam2, ability, 1 - playerIndex,
                                                false, true);
                }
            }
        }
        board->SetPossibleMatchList({});
        // The search takes the destroyed gems off as it goes: it gets its own copy, so the caller
        // keeps the best match's gems.
        GemMatch::BlockList gone = destroyedBlocks;
        board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(
            true, true, false, nullptr, attacker ? attacker->GetAILookaheadLevel() : 0, attacker && attacker->pinned(),
            attacker && attacker->inSubmission(), 3, target, &gone));
        found = board->GetPossibleMatchList();
    }
    SwapReferences(own, c1, r1, c2, r2);
    SwapReferences(found, c1, r1, c2, r2);
    ret.insert(ret.end(), found.begin(), found.end());
}

PZGameGridCell* AIPuzzleGameController::ChooseCellForModify(AbilityState* ability, PZGameBoard& board, bool shouldMatchColor,
                                                            GemType matchGemType) {
    // The whole choice runs in one step, so nothing else can change the board while its trials
    // hold it, and every trial is put back before the cell is handed on.
    Choice choice;
    choice.ability = ability;
    choice.side = ability ? ability->Owner().Index() : 1;
    choice.otherSide = choice.side == 0 ? 1 : 0;
    choice.player = ability ? ability->OwnerPlayer() : nullptr;
    const IBattleGame* game = Game();
    choice.target = game && choice.player ? game->GetCurrentTarget(choice.player) : nullptr;
    choice.placed = PlacedBy(ability);
    choice.board = &board;
    const GemModifier modifier = choice.placed.modifier;
    const MatchLists own = board.GetPossibleMatchList();
    const std::shared_ptr<GemMatch> best = FirstMatch(own);
    const auto replies = [&] {
        MatchLists ret;
        GemMatch::BlockList destroyed;
        GetOpponentMatchList(modifier, choice.placed.param1, choice.placed.param2, ability, choice.otherSide, ret, destroyed);
        return std::make_pair(ret, destroyed);
    };
    PZGameGridCell* chosen = nullptr;
    switch (modifier) {
    case GemModifier::Multiplier:
        chosen = ForMultiplier(choice, shouldMatchColor, matchGemType);
        break;
    case GemModifier::RandomColor:
        chosen = ForRandomColour(choice);
        break;
    case GemModifier::Directional_Horizontal:
    case GemModifier::Directional_Vertical:
    case GemModifier::Directional_Cross:
    case GemModifier::Directional_X:
    case GemModifier::Blast:
        chosen = ForDirectional(choice);
        break;
    case GemModifier::Immobile:
    case GemModifier::Reinforced:
    case GemModifier::Silenced:
    case GemModifier::Injured:
    case GemModifier::Charge:
    case GemModifier::Strike:
    case GemModifier::Block:
    case GemModifier::Countdown:
    case GemModifier::Power:
    case GemModifier::Trap:
    case GemModifier::HealthSteal:
    case GemModifier::Heal: {
        if (!best) {
            break;
        }
        const auto [reply, destroyed] = replies();
        if (modifier == GemModifier::Immobile) {
            chosen = ForImmobile(choice, *best, reply);
        } else if (modifier == GemModifier::Reinforced) {
            chosen = ForReinforced(choice, *best, reply, destroyed);
        } else if (modifier == GemModifier::Silenced || modifier == GemModifier::Injured) {
            chosen = ForSilenceOrInjury(choice, *best, reply);
        } else if (modifier == GemModifier::HealthSteal || modifier == GemModifier::Heal) {
            chosen = ForPlaced(choice, *best, own, reply, false, true);
        } else {
            chosen = ForPlaced(choice, *best, own, reply, modifier != GemModifier::Trap, false);
        }
        break;
    }
    default:
        break;
    }
    return chosen ? chosen : Fallback(board, choice.side, modifier);
}

Engine::Routine AIPuzzleGameController::SelectGridCellForChooseAndModify(AbilityState* ability, bool, bool, bool, int, int,
                                                                        bool shouldMatchColor, GemType matchGemType,
                                                                        std::function<void(PZGameGridCell*)> returnSelectedGridCell) {
    PZGameBoard* board = PZGameBoard::Instance();
    PZGameGridCell* chosen = board ? ChooseCellForModify(ability, *board, shouldMatchColor, matchGemType) : nullptr;
    if (returnSelectedGridCell) {
        returnSelectedGridCell(chosen);
    }
    co_return;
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
