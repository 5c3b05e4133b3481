/*
 * Chooses the board cells the computer picks for an ability and hands them over one at a time.
 * RunSelectGridCellAI starts the SelectGridCell routine, which reads the script kind once and gets
 * each step's cell from the modifier routine or from ChooseCell, where ChooseByKind dispatches to
 * a scorer and a random cell replaces an empty result. What is already picked is read from
 * AbilityHelp and not tracked here, so a step avoids earlier picks only once they are recorded
 * there. The recolouring scorers write trial colours to the live blocks and put them back before
 * returning.
 */
#include "classic/ai/AIPuzzleGameController.h"

#include <algorithm>
#include <any>
#include <map>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/board/grid/PZGameBoard.h"
#include "core/MinMax.h"
#include "engine/objects/Time.h"

namespace {
constexpr float kPickPause = 0.2f;

// Null when there is no instance; callers then behave as if nothing has been picked.
const AbilityHelp* Help() { return AbilityHelp::HasInstance() ? AbilityHelp::Instance() : nullptr; }

// A sized value: the integer range at the item's level growth when both ends are whole numbers,
// else 1.
int SizedValue(const AbilityState* ability, int n) {
    const AbilityItem* item = ability ? ability->Item.get() : nullptr;
    const TriggerScriptData* row = item ? item->TriggerScriptRow() : nullptr;
    if (!row) {
        return 1;
    }
    // An n other than 1 or 2 reads the third value.
    const MinMaxVal& value = n == 1 ? row->TriggerVal1() : (n == 2 ? row->TriggerVal2() : row->TriggerVal3());
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an end
    // held as a float leads to the fallback of 1.
    const int* lo = std::any_cast<int>(&value.MinVal());
    const int* hi = std::any_cast<int>(&value.MaxVal());
    if (!lo || !hi) {
        return 1;
    }
    // The fraction is dropped, not rounded: ends 2 and 5 at growth 0.5 give 2 + 3 * 0.5 = 3.5, so
    // 3.
    return int(std::trunc(float(*lo) + float(*hi - *lo) * item->LevelGrowth()));
}

// The match's priority at the player's look-ahead; scored for the side to move unless `asPlayer`
// scores it for the player's own side.
int Priority(const PlayerState* player, const std::vector<PZGameGridCell*>& cells, GemMatch::BlockList* ignored,
             bool asPlayer = false) {
    GemMatch match(false);
    for (PZGameGridCell* cell : cells) {
        match.Add(cell);
    }
    const int lookahead = player ? player->GetAILookaheadLevel() : 0;
    // CachedAIPriority is read straight after this call fills it. Without a player the look-ahead
    // is 0 and both the pinned and submission flags are false.
    match.CacheAIPriority(false, lookahead, player && player->pinned(), player && player->inSubmission(), ignored, nullptr,
                          asPlayer ? player : nullptr);
    return match.CachedAIPriority;
}

// One of the highest-scored candidates, drawn evenly.
PZGameGridCell* Best(const std::vector<std::pair<int, PZGameGridCell*>>& scored) {
    std::vector<PZGameGridCell*> best;
    // Optional, not a starting 0, so that the first candidate always sets the top and negative
    // scores still yield a choice.
    std::optional<int> top;
    for (const auto& [score, cell] : scored) {
        if (!top || score > *top) {
            // A higher score discards the earlier ties: scores 4, 7, 7, 2 leave the two cells with
            // 7, and one of them is drawn.
            top = score;
            best.clear();
        }
        if (score == *top) {
            best.push_back(cell);
        }
    }
    // An empty list returns before a random index is asked for; a single candidate still takes a
    // draw.
    return best.empty() ? nullptr : best[std::size_t(PZGameBoard::GetRandomIndex(int(best.size())))];
}

// The blocks under the cells picked so far, which the destroy scorers pass to Priority as its
// ignored list. Picked cells that hold no block are left out.
GemMatch::BlockList SelectedBlocks() {
    GemMatch::BlockList blocks;
    if (const AbilityHelp* help = Help()) {
        for (PZGameGridCell* cell : help->SelectedGridCells()) {
            if (cell && cell->block) {
                blocks.emplace_back(cell->block.Get());
            }
        }
    }
    return blocks;
}

// (D) and (E): a whole column (row) of unpicked gems; the line's cell in row 0 (column 0).
PZGameGridCell* ChooseLine(const PlayerState* player, PZGameBoard& board, bool columns) {
    GemMatch::BlockList ignored = SelectedBlocks();
    std::vector<std::pair<int, PZGameGridCell*>> scored;
    // The two sizes swap with the direction: on a board 8 wide and 6 high, columns give 8 lines of
    // 6 cells and rows give 6 lines of 8.
    const int lines = columns ? board.gridWidth : board.gridHeight;
    const int length = columns ? board.gridHeight : board.gridWidth;
    for (int line = 0; line < lines; ++line) {
        std::vector<PZGameGridCell*> cells;
        for (int i = 0; i < length; ++i) {
            PZGameGridCell* cell = columns ? board.GetGridCell(line, i) : board.GetGridCell(i, line);
            if (AIPuzzleGameController::IsEligible(cell)) {
                cells.push_back(cell);
            }
        }
        // One eligible gem is enough to make the line a candidate, scored on its eligible gems
        // alone. The cell returned only marks the line, and may itself be empty or already picked.
        if (!cells.empty()) {
            scored.emplace_back(Priority(player, cells, &ignored),
                                columns ? board.GetGridCell(line, 0) : board.GetGridCell(0, line));
        }
    }
    return Best(scored);
}

// (F): one gem alone; of the asked colour for a by-colour pick.
PZGameGridCell* ChooseGem(const PlayerState* player, PZGameBoard& board, const std::string& kind, int otherSide,
                          GemType matchGemType) {
    // A by-colour pick with no colour asked for is treated as unrestricted.
    const bool byColour = kind == "ChooseGemsByColorAndDestroy" && matchGemType != GemType::None;
    GemMatch::BlockList ignored = SelectedBlocks();
    std::vector<std::pair<int, PZGameGridCell*>> scored;
    for (int col = 0; col < board.gridWidth; ++col) {
        for (int row = 0; row < board.gridHeight; ++row) {
            PZGameGridCell* cell = board.GetGridCell(col, row);
            if (!AIPuzzleGameController::IsEligible(cell)) {
                continue;
            }
            // The modifier is looked up for the side opposite the ability's owner, so a gem with
            // none for that side is no candidate.
            if (kind == "ChooseModifiedGemAndDestroy" && cell->block->GetGemModifierForOwner(otherSide) == GemModifier::None) {
                continue;
            }
            if (byColour && !PZGameBlock::DoBlockColorsMatch(cell->block->gemType, matchGemType,
                                                             PZGameBlock::BlockColorMatchType::MatchAll)) {
                continue;
            }
            scored.emplace_back(Priority(player, {cell}, &ignored), cell);
        }
    }
    return Best(scored);
}

// (G): every position of the area inside the board, scored at its top-left cell.
PZGameGridCell* ChooseArea(const PlayerState* player, PZGameBoard& board, int w, int h) {
    GemMatch::BlockList ignored = SelectedBlocks();
    std::vector<std::pair<int, PZGameGridCell*>> scored;
    // The last start is the board size less the area size: width 3 on a board 8 wide starts at
    // columns 0 to 5. An area larger than the board leaves the loops without a pass, and the
    // result is null.
    for (int r = 0; r <= board.gridHeight - h; ++r) {
        for (int c = 0; c <= board.gridWidth - w; ++c) {
            std::vector<PZGameGridCell*> cells;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    PZGameGridCell* cell = board.GetGridCell(c + x, r + y);
                    if (AIPuzzleGameController::IsEligible(cell)) {
                        cells.push_back(cell);
                    }
                }
            }
            // Areas with nothing eligible are dropped here, which also covers a width or height of
            // zero.
            if (!cells.empty()) {
                scored.emplace_back(Priority(player, cells, &ignored), board.GetGridCell(c, r));
            }
        }
    }
    return Best(scored);
}
// (H): the area whose gems of one colour deal the most to the owner's attackers, at its top-left
// cell; the first of equal values.
PZGameGridCell* ChooseAreaToShuffle(AbilityState* ability, PZGameBoard& board, int w, int h) {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    // Without a registry, game or ability the attacker list is empty, so no damage is added and
    // every area is worth 0.
    const std::vector<PlayerState*> attackers =
        game && ability ? IBattleGameExtensions::GetActiveAttackers(*game, ability->Owner().Index(), ability)
                        : std::vector<PlayerState*>{};
    std::vector<AIPuzzleGameController::SortItem> areas;
    for (int r = 0; r <= board.gridHeight - h; ++r) {
        for (int c = 0; c <= board.gridWidth - w; ++c) {
            std::map<GemType, float> totals;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    PZGameGridCell* cell = board.GetGridCell(c + x, r + y);
                    if (!AIPuzzleGameController::IsEligible(cell)) {
                        continue;
                    }
                    for (const PlayerState* attacker : attackers) {
                        // Damage is summed over all the attackers and kept apart by gem type,
                        // because only one colour's total counts for the area.
                        totals[cell->block->gemType] += cell->block->CalculateDamage(attacker, nullptr);
                    }
                }
            }
            // The area is worth its largest single total: 15 for one colour and 12 for another
            // give 15, not 27. Starting at 0 keeps a negative total from lowering the value.
            float value = 0;
            for (const auto& [type, total] : totals) {
                value = std::max(value, total);
            }
            // Areas without an eligible gem are kept too, at value 0. When nothing scores higher,
            // the first area scanned is therefore the choice, not null.
            areas.push_back({value, board.GetGridCell(c, r)});
        }
    }
    // Stable, so that of equal areas the first scanned wins and a seeded match replays alike.
    std::stable_sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) {
        return AIPuzzleGameController::CompareSortItems(a, b) < 0;
    });
    // any_cast needs the exact stored type, so param has to be filled with a plain
    // PZGameGridCell*; another pointer type would give null here.
    PZGameGridCell* const* best = areas.empty() ? nullptr : std::any_cast<PZGameGridCell*>(&areas.front().param);
    return best ? *best : nullptr;
}
// The gem type held at the low end of trigger value n, as a colour or its number; none otherwise.
GemType TypeValue(const AbilityState* ability, int n) {
    const AbilityItem* item = ability ? ability->Item.get() : nullptr;
    const TriggerScriptData* row = item ? item->TriggerScriptRow() : nullptr;
    if (!row) {
        return GemType::None;
    }
    const std::any& low = (n == 1 ? row->TriggerVal1() : (n == 2 ? row->TriggerVal2() : row->TriggerVal3())).MinVal();
    // The enum and the plain number are distinct types inside std::any, so each needs its own
    // attempt. Level growth plays no part in a colour.
    if (const auto* type = std::any_cast<GemType>(&low)) {
        return *type;
    }
    if (const auto* number = std::any_cast<int>(&low)) {
        return GemType(*number);
    }
    return GemType::None;
}

// Colours tried on blocks and put back when it goes out of scope, last first.
class TrialColours {
public:
    void Set(PZGameBlock* block, GemType type) {
        saved_.emplace_back(block, block->gemType);
        block->gemType = type;
    }
    std::size_t Mark() const { return saved_.size(); }
    void RestoreTo(std::size_t mark) {
        // Undoing from the back matters when a block was set twice: red to blue to green saves
        // red, then blue, and popping restores blue first and red last.
        while (saved_.size() > mark) {
            saved_.back().first->gemType = saved_.back().second;
            saved_.pop_back();
        }
    }
    // Covers every way out of the calling function, so the board gets its colours back even on an
    // early return or an exception.
    ~TrialColours() { RestoreTo(0); }

private:
    std::vector<std::pair<PZGameBlock*, GemType>> saved_;
};

// The priority of the best match of three or more the board holds now, none without one.
std::optional<int> BestMatchNow(const PlayerState* player, PZGameBoard& board) {
    // Only the front entry is read, so this relies on FillListWithMatches placing the best match
    // first.
    PZGameBoard::MatchList found;
    board.FillListWithMatches(&found, 3, false, player ? player->GetAILookaheadLevel() : 0);
    if (found.empty() || !found.front()) {
        // No value, as distinct from a priority of 0, lets callers drop a candidate that leaves
        // the board without a match.
        return std::nullopt;
    }
    return found.front()->CachedAIPriority;
}

void RecolourSelected(TrialColours& trial, GemType to) {
    if (const AbilityHelp* help = Help()) {
        for (PZGameGridCell* cell : help->SelectedGridCells()) {
            if (cell && cell->block) {
                trial.Set(cell->block.Get(), to);
            }
        }
    }
}

// (A): the gem whose recolouring makes the best match, picked gems already counted as recoloured.
PZGameGridCell* ChooseGemToRecolour(const PlayerState* player, PZGameBoard& board, GemType to, bool filter, GemType match) {
    TrialColours trial;
    // Done before the first mark is taken, so these colours stay in place under each candidate's
    // trial and are undone only when the function returns.
    RecolourSelected(trial, to);
    std::vector<std::pair<int, PZGameGridCell*>> scored;
    for (int col = 0; col < board.gridWidth; ++col) {
        for (int row = 0; row < board.gridHeight; ++row) {
            PZGameGridCell* cell = board.GetGridCell(col, row);
            // A gem already in the target colour is skipped, since recolouring it would change
            // nothing.
            if (!AIPuzzleGameController::IsEligible(cell) || cell->block->gemType == to ||
                (filter && !PZGameBlock::DoBlockColorsMatch(cell->block->gemType, match,
                                                            PZGameBlock::BlockColorMatchType::MatchAll))) {
                continue;
            }
            // Marks the state with only the picked gems recoloured; RestoreTo then undoes just
            // this candidate, and the next one starts from the same board.
            const std::size_t mark = trial.Mark();
            trial.Set(cell->block.Get(), to);
            // The whole board is searched, so the match that gives the score need not contain the
            // candidate.
            const std::optional<int> score = BestMatchNow(player, board);
            trial.RestoreTo(mark);
            // If no candidate leaves a match on the board, the list stays empty, the result is
            // null and ChooseCell falls back to a random cell.
            if (score) {
                scored.emplace_back(*score, cell);
            }
        }
    }
    return Best(scored);
}

// (B): the area whose recolouring makes the best match, at its top-left cell.
PZGameGridCell* ChooseAreaToRecolour(const PlayerState* player, PZGameBoard& board, int w, int h, GemType to) {
    TrialColours trial;
    RecolourSelected(trial, to);
    std::vector<std::pair<int, PZGameGridCell*>> scored;
    // The size check is needed because scoring here looks at the board, not at a list of gathered
    // cells: an area of no size would otherwise be scored although it recolours nothing.
    for (int r = 0; w > 0 && h > 0 && r <= board.gridHeight - h; ++r) {
        for (int c = 0; c <= board.gridWidth - w; ++c) {
            const std::size_t mark = trial.Mark();
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    PZGameGridCell* cell = board.GetGridCell(c + x, r + y);
                    // Picked gems fail IsEligible, but they were already recoloured above, so they
                    // still count towards the match.
                    if (AIPuzzleGameController::IsEligible(cell) && cell->block->gemType != to) {
                        trial.Set(cell->block.Get(), to);
                    }
                }
            }
            // An area in which nothing changed is scored as well, by the best match the board
            // already has.
            const std::optional<int> score = BestMatchNow(player, board);
            trial.RestoreTo(mark);
            if (score) {
                scored.emplace_back(*score, board.GetGridCell(c, r));
            }
        }
    }
    return Best(scored);
}

// (C): another side's owned, modified gem, scored as a match of its own for the stealing fighter.
PZGameGridCell* ChooseGemToSteal(const PlayerState* player, PZGameBoard& board, int side) {
    std::vector<std::pair<int, PZGameGridCell*>> scored;
    for (int col = 0; col < board.gridWidth; ++col) {
        for (int row = 0; row < board.gridHeight; ++row) {
            PZGameGridCell* cell = board.GetGridCell(col, row);
            if (!AIPuzzleGameController::IsEligible(cell)) {
                continue;
            }
            const PZGameBlock& block = *cell->block;
            // Needs an owner other than the given side and a modifier worth taking; blocks already
            // on their way out are passed over.
            if (block.HasOwnership() && block.ownerPlayerIndex() != side && block.gemModifier() != GemModifier::None &&
                !block.isBeingDestroyed) {
                // The final argument has the gem scored for the stealing player's side instead of
                // the side to move. No blocks are ignored.
                scored.emplace_back(Priority(player, {cell}, nullptr, true), cell);
            }
        }
    }
    return Best(scored);
}
} // namespace

// The shared test for a candidate: a cell that exists, holds a block and is not among the picks in
// AbilityHelp. Callers rely on it before they dereference the block.
bool AIPuzzleGameController::IsEligible(const PZGameGridCell* cell) {
    const AbilityHelp* help = Help();
    return cell && cell->block && !(help && help->IsGridCellSelected(cell));
}

PZGameGridCell* AIPuzzleGameController::RandomEligibleCell(PZGameBoard& board) {
    std::vector<PZGameGridCell*> cells;
    for (const auto& cell : board.GetGridCells()) {
        cells.push_back(cell.Get());
    }
    // Draws without putting back, so each eligible cell is equally likely and the loop ends after
    // at most one draw per cell. Filtering the list first would change how many random draws are
    // taken, and with it the draws that follow.
    while (!cells.empty()) {
        const int at = PZGameBoard::GetRandomIndex(int(cells.size()));
        PZGameGridCell* cell = cells[std::size_t(at)];
        cells.erase(cells.begin() + at);
        if (IsEligible(cell)) {
            return cell;
        }
    }
    return nullptr;
}

PZGameGridCell* AIPuzzleGameController::ChooseByKind(AbilityState* ability, const std::string& kind, PZGameBoard& board,
                                                     GemType matchGemType) {
    const PlayerState* player = ability ? ability->OwnerPlayer() : nullptr;
    // The owner's opponent: owner 0 gives 1, and any other owner, or no ability, gives 0.
    const int otherSide = ability && ability->Owner().Index() == 0 ? 1 : 0;
    if (kind == "ChooseGemsAndSwapColor" || kind == "ChooseGemsByColorAndSwapColor") {
        // The target colour is trigger value 2. The colour filter applies only to the by-colour
        // kind, and only when a colour was given.
        return ChooseGemToRecolour(player, board, TypeValue(ability, 2),
                                   kind == "ChooseGemsByColorAndSwapColor" && matchGemType != GemType::None, matchGemType);
    }
    if (kind == "ChooseAreaAndSwapColor") {
        // Here values 1 and 2 are the area's width and height, and value 3 is the target colour.
        return ChooseAreaToRecolour(player, board, SizedValue(ability, 1), SizedValue(ability, 2), TypeValue(ability, 3));
    }
    // SelectGridCell keeps the same list of kinds to route them through its modifier routine, so
    // the two lists have to change together.
    if (kind == "ChooseColumnAndModify" || kind == "ChooseRowAndModify" || kind == "ChooseAreaAndModify" ||
        kind == "ChooseGemsAndModify" || kind == "ChooseGemsByColorAndModify") {
        // Only the by-colour pick keeps to a colour.
        return ChooseCellForModify(ability, board, kind == "ChooseGemsByColorAndModify" && matchGemType != GemType::None,
                                   matchGemType);
    }
    if (kind == "StealGems") {
        // Turns the opponent back into the owner's side: owner 0 has otherSide 1, so 0 is passed
        // and gems owned by side 0 are not candidates.
        return ChooseGemToSteal(player, board, 1 - otherSide);
    }
    if (kind == "ChooseColumnAndDestroy") {
        return ChooseLine(player, board, true);
    }
    if (kind == "ChooseRowAndDestroy") {
        return ChooseLine(player, board, false);
    }
    if (kind == "ChooseGemsAndDestroy" || kind == "ChooseGemsByColorAndDestroy" || kind == "ChooseModifiedGemAndDestroy") {
        return ChooseGem(player, board, kind, otherSide, matchGemType);
    }
    if (kind == "ChooseAreaAndDestroy") {
        return ChooseArea(player, board, SizedValue(ability, 1), SizedValue(ability, 2));
    }
    if (kind == "ChooseAreaAndShuffle") {
        return ChooseAreaToShuffle(ability, board, SizedValue(ability, 1), SizedValue(ability, 2));
    }
    // A kind not handled above, the empty string included, has no choice of its own.
    return nullptr;
}

PZGameGridCell* AIPuzzleGameController::ChooseCell(AbilityState* ability, const std::string& kind, PZGameBoard& board,
                                                   GemType matchGemType) {
    PZGameGridCell* cell = ChooseByKind(ability, kind, board, matchGemType);
    // The fallback ignores the kind and the match colour, so its cell may be one the scorer had
    // filtered out.
    return cell ? cell : RandomEligibleCell(board);
}

int AIPuzzleGameController::CompareSortItems(const SortItem& a, const SortItem& b) {
    // Equal priorities give 0, which lets the stable sort keep them in scan order.
    return a.priority > b.priority ? -1 : (a.priority < b.priority ? 1 : 0);
}

Engine::Behaviour* AIPuzzleGameController::CoroutineRunner() {
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
}

void AIPuzzleGameController::RunSelectGridCellAI(AbilityState* abilityState, int selectionCount,
                                                 SelectCallback selectCallback, GemType matchGemType,
                                                 std::function<void()> doneCallback) {
    Engine::Behaviour* runner = CoroutineRunner();
    // Returns without running either callback, so a caller that waits for doneCallback hears
    // nothing in this case.
    if (!abilityState || !runner) {
        return;
    }
    // The callbacks are moved into the routine's own parameters, since it goes on after this
    // function has returned. The ability is passed as a bare pointer and must stay alive until the
    // routine ends.
    runner->StartRoutine(
        SelectGridCell(abilityState, selectionCount, std::move(selectCallback), matchGemType, std::move(doneCallback)),
        "SelectGridCellAI");
}

Engine::Routine AIPuzzleGameController::SelectGridCell(AbilityState* ability, int selectionCount,
                                                       SelectCallback selectCallback, GemType matchGemType,
                                                       std::function<void()> doneCallback) {
    const AbilityItem* item = ability ? ability->Item.get() : nullptr;
    const TriggerScriptData* row = item ? item->TriggerScriptRow() : nullptr;
    // Copied once before the first wait, so the kind stays the same for every step. Without a
    // script row it is empty, and each step then takes a random eligible cell.
    const std::string kind = row ? row->TriggerScript() : std::string();
    const bool modify = kind == "ChooseColumnAndModify" || kind == "ChooseRowAndModify" || kind == "ChooseAreaAndModify" ||
                        kind == "ChooseGemsAndModify" || kind == "ChooseGemsByColorAndModify";
    // A count of zero or less skips the picks and goes straight to the closing callbacks.
    for (int loop = 0; loop < selectionCount; ++loop) {
        // Looked up again on each step, because the routine is suspended between picks and the
        // board may have changed or gone by then.
        PZGameBoard* board = PZGameBoard::Instance();
        PZGameGridCell* chosen = nullptr;
        if (modify) {
            // The lambda writes to a local by reference; that local lives in this routine's frame,
            // which lasts through the wait.
            co_await SelectGridCellForChooseAndModify(ability, kind == "ChooseColumnAndModify", kind == "ChooseRowAndModify",
                                                      kind == "ChooseAreaAndModify", 1, 1,
                                                      kind == "ChooseGemsByColorAndModify" && matchGemType != GemType::None,
                                                      matchGemType, [&chosen](PZGameGridCell* cell) { chosen = cell; });
            // Fetched anew after the wait, for the random fallback below must not use a pointer
            // from before it.
            board = PZGameBoard::Instance();
            if (!chosen && board) {
                chosen = RandomEligibleCell(*board);
            }
        } else {
            chosen = board ? ChooseCell(ability, kind, *board, matchGemType) : nullptr;
        }
        // A step that finds no cell still uses up one of the count, but makes no callback and no
        // pause.
        if (selectCallback && chosen) {
            // This routine does not mark the cell as picked itself. Unless the pick reaches
            // AbilityHelp before the next step, the same cell stays eligible.
            selectCallback(ability, chosen);
            // The pause follows the last pick too: three picks take about 0.6 s of waiting before
            // the null cell is sent.
            co_await Engine::WaitForSeconds{kPickPause};
        }
    }
    if (selectCallback) {
        // Sent even when no cell was found, so the receiver must be ready for a null cell with no
        // pick before it.
        selectCallback(ability, nullptr);
    }
    // Runs last, after the confirming null, so whatever it starts comes after the selection has
    // been closed.
    if (doneCallback) {
        doneCallback();
    }
}
