// The scripts that let their user pick single gems to modify, recolour or take over, or pick
// only gems of one colour or gems that carry a modifier; also rows, columns or an area to modify
// and an area to recolour. Each opens the shared selection with its own refusals and confirm;
// the values the confirm needs are captured when it opens.
#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "classic/board/GemModifierDataManager.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/scripts/ClassicPriorityEstimates.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "classic/scripts/ClassicSelection.h"
#include "core/data/GemSelection.h"
#include "crew/boosts/BoostController.h"

using namespace ClassicScripts;

namespace {
BoostController& Boosts() { return BoostController::Instance(); }
// May be null, so each user in these scripts tests the result, or hands it to a helper that does,
// before touching the grid.
PZGameBoard* Board() { return PZGameBoard::Instance(); }
constexpr float kModifyDelay = 0.1f;

// Hands back the stored value untouched, for values whose type the script need not know, such as
// the two that go along with a modifier. A missing key throws, unlike in TextOf. The reference
// points into the map, so whatever outlives the trigger has to take a copy.
const std::any& Raw(const Map& values, const std::string& key) {
    const auto at = values.find(key);
    if (at == values.end()) {
        throw AbilityTriggerScript::DataError("the key " + key + " is missing");
    }
    return at->second;
}

// Titles and instructions are optional: a missing key, an empty optional or a value of another
// type all give an empty string instead of an error.
std::string TextOf(const Map& values, const char* key) {
    const auto at = values.find(key);
    if (at == values.end()) {
        return {};
    }
    // any_cast matches the exact stored type, so an optional string and a plain string need a try
    // each. The pointer form gives null on a mismatch where the reference form would throw.
    if (const auto* text = std::any_cast<std::optional<std::string>>(&at->second); text && *text) {
        return **text;
    }
    if (const auto* text = std::any_cast<std::string>(&at->second)) {
        return *text;
    }
    return {};
}

// The way out for a script with nothing to select or take. It does nothing when there is no game
// instance.
void DropInstead() {
    if (PZGame::HasInstance()) {
        PZGame::Instance()->WaitAndDropBlocks();
    }
}

// A null cell or one without a gem never matches. The match type is the same one AnyOfColour
// counts with, so the check made before a selection opens and the refusal during it agree on which
// gems have the colour.
bool HasColour(const PZGameGridCell* gc, GemType colour) {
    return gc && gc->block &&
           PZGameBlock::DoBlockColorsMatch(gc->block->gemType, colour, PZGameBlock::BlockColorMatchType::MatchAll);
}

// Without a board this is false, which sends the caller down the same path as a board with no such
// gem.
bool AnyOfColour(GemType colour) {
    const PZGameBoard* board = Board();
    return board && board->GetBlockCount(colour, PZGameBlock::BlockColorMatchType::MatchAll, true, -1) > 0;
}

// Opens the selection of single gems; a count below 1 drops the board instead.
void OpenCells(const Map& values, int count, std::function<bool(const PZGameGridCell*)> accept,
               std::function<void(AbilityState*, const std::vector<PZGameGridCell*>&)> confirm,
               GemType matchGemType = GemType::None, std::function<void()> update = nullptr) {
    // Callers pass the count after any boost, so it is the boosted number that decides between
    // selecting and dropping.
    if (count < 1) {
        DropInstead();
        return;
    }
    ClassicSelection::Request request;
    request.ability = Ability(values);
    request.kind = ClassicSelection::Kind::Cells;
    request.count = count;
    request.title = TextOf(values, "AbilityName");
    request.instructions = TextOf(values, "Instructions");
    // ChooseGemsAndModify passes null here, meaning that it adds no refusal of its own.
    request.accept = std::move(accept);
    request.confirm = std::move(confirm);
    request.matchGemType = matchGemType;
    request.update = std::move(update);
    ClassicSelection::Open(std::move(request));
}

// The modifier on each picked gem for the owner, one every 0.1 s or all at once; stamped only
// when the owner can see the modifier.
auto ModifyConfirm(GemModifier modifier, std::any p1, std::any p2, bool spaced) {
    // Captures by copy because the confirm runs after Trigger has returned. Raw gives references
    // into the parameter map, and taking p1 and p2 by value is what frees the closure from that
    // map.
    return [=](AbilityState* state, const std::vector<PZGameGridCell*>& cells) {
        PZGameBoard* board = Board();
        if (!board) {
            return;
        }
        // The side comes from the state handed to the confirm, not from anything captured at
        // opening.
        const int owner = OwnerSide(state);
        // Worked out once for all the cells. It serves twice: to decide whether a refused gem
        // still shows an effect, and as the last argument for the board.
        const bool visible = GemModifierDataManager::IsGemModifierVisible(modifier, owner);
        board->ApplyToPickedGems(
            state, cells,
            [=](PZGameGridCell* gc) {
                // A gem that took the modifier plays the board's own effect; a refusal the side can
                // see still shows at the cell.
                PZGameBoard* b = Board();
                // The order of the tests matters. SetGemModifier has to run whenever there is a
                // board, and visible only decides about the effect after a refusal. With visible
                // tested first, a modifier the owner cannot see would never be placed. The board
                // is fetched again because spaced steps run later than the confirm itself.
                if (b && !b->SetGemModifier(owner, gc, modifier, p1, p2, state) && visible) {
                    PlayGemMatchFX(gc);
                }
            },
            spaced ? kModifyDelay : 0.0f, visible);
    };
}

// Shared by the scripts that recolour single gems and by the one that recolours an area. All cells
// are handled with no delay between them.
auto RecolourConfirm(GemType colour) {
    return [=](AbilityState* state, const std::vector<PZGameGridCell*>& cells) {
        if (PZGameBoard* board = Board()) {
            board->ApplyToPickedGems(
                state, cells,
                [=](PZGameGridCell* gc) {
                    // Looked at when the step runs, not when the gem was picked: a cell that has
                    // lost its gem, or whose gem is being destroyed, is passed over without an
                    // effect.
                    if (gc->block && !gc->block->isBeingDestroyed) {
                        gc->block->ChangeGemType(colour);
                        PlayGemMatchFX(gc);
                    }
                },
                0.0f, true);
        }
    };
}

auto DestroyConfirm(const char* suffix) {
    // Keeps just the pointer, so the suffix must outlive the selection. The callers pass string
    // literals, which last for the whole program.
    return [suffix](AbilityState* state, const std::vector<PZGameGridCell*>& cells) {
        if (PZGameBoard* board = Board()) {
            board->DestroyPickedGems(state, cells, suffix);
        }
    };
}

// Takes value 1 through the destroy boost without asking Boostable; the Trigger methods ask that
// before they call it, while the priority estimates use it directly.
int DestroyCount(const Map& values) {
    AbilityState* ability = Ability(values);
    return Boosts().ApplyDestroyGemCount(Owner(ability), float(Val(values, 1)), Secondly(values), CostColour(ability),
                                         GemModifier::None);
}

// Any gem the shared selection allows can be picked. The modifier comes from the low end of value
// 2, and both ends of value 3 are passed along with it uninterpreted.
class ChooseGemsAndModify : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        int count = Val(values, 1);
        if (Boostable(values)) {
            count = Boosts().ApplyModGemCount(Owner(ability), float(count), Secondly(values), GemType::None, modifier);
        }
        // The one use of the spaced confirm: the picked gems change one after another, while the
        // other modifying scripts change theirs together.
        OpenCells(values, count, nullptr,
                  ModifyConfirm(modifier, Raw(values, "TriggerMinVal3"), Raw(values, "TriggerMaxVal3"), true));
    }
    int CalcPriority(ParameterMap& values) override {
        return ClassicPriority::_CalcPriorityForChooseGemsAndModify(
            Ability(values), Val(values, 1), ReadValue<GemModifier>(values, "TriggerMinVal2"), Raw(values, "TriggerMinVal3"),
            Raw(values, "TriggerMaxVal3"), false, GemType::None);
    }
};

// Recolours picked gems to the colour in the low end of value 2. The count is boosted before the
// selection opens, so the player is offered the final number of picks.
class ChooseGemsAndSwapColor : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal2");
        int count = Val(values, 1);
        if (Boostable(values)) {
            count = Boosts().ApplyModGemCount(Owner(ability), float(count), Secondly(values), colour, GemModifier::None);
        }
        // Compares the exact type instead of using HasColour, so only gems already of the target
        // colour are refused and no pick is wasted on them. It reads the gem directly and so must
        // be given a cell that holds one.
        OpenCells(values, count, [colour](const PZGameGridCell* gc) { return gc->block->gemType != colour; },
                  RecolourConfirm(colour));
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal2");
        const int count = Boosts().ApplyModGemCount(Owner(ability), float(Val(values, 1)), Secondly(values), CostColour(ability),
                                                    GemModifier::None);
        return ClassicPriority::_CalcPriorityForChooseGemsAndSwapColor(Owner(ability), count, colour, false, GemType::None);
    }
};

// Picks limited to gems of one colour (a Rainbow gem counts); nothing of it on the board drops
// the board instead.
enum class ByColour { Destroy, Modify, Recolour };
// One flow for three scripts. The low end of value 2 is the colour that may be picked. The high
// end is the modifier for Modify and the new colour for Recolour, and is not read for Destroy.
template <ByColour Effect> class ChooseGemsByColor : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal2");
        int count = Val(values, 1);
        std::function<void(AbilityState*, const std::vector<PZGameGridCell*>&)> confirm;
        if constexpr (Effect == ByColour::Destroy) {
            if (Boostable(values)) {
                // Replaces count instead of adding to it: DestroyCount starts again from value 1,
                // so the boost is applied once.
                count = DestroyCount(values);
            }
            confirm = DestroyConfirm("_ChooseGemsByColorAndDestroy");
        } else if constexpr (Effect == ByColour::Modify) {
            const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMaxVal2");
            if (Boostable(values)) {
                count = Boosts().ApplyModGemCount(Owner(ability), float(count), Secondly(values), GemType::None, modifier);
            }
            confirm = ModifyConfirm(modifier, Raw(values, "TriggerMinVal3"), Raw(values, "TriggerMaxVal3"), false);
        } else {
            const GemType to = ReadValue<GemType>(values, "TriggerMaxVal2");
            if (Boostable(values)) {
                count = Boosts().ApplyModGemCount(Owner(ability), float(count), Secondly(values), to, GemModifier::None);
            }
            confirm = RecolourConfirm(to);
        }
        // Tested before opening, because the filter below would refuse every gem and leave the
        // player nothing to pick. The values have all been read by now, so a missing modifier
        // value throws even when the colour is absent.
        if (!AnyOfColour(colour)) {
            DropInstead();
            return;
        }
        // The colour is given twice, once inside the filter and once as matchGemType. The
        // reshuffle hook is passed along with it; the other selections opened here leave the
        // update empty.
        OpenCells(values, count, [colour](const PZGameGridCell* gc) { return HasColour(gc, colour); }, std::move(confirm),
                  colour, ClassicSelection::ReshuffleAnEmptyBoard);
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal2");
        if constexpr (Effect == ByColour::Destroy) {
            // The closing true and colour tell the estimate about the colour limit; the scripts
            // without such a limit pass false and None in those places.
            return ClassicPriority::_CalcPriorityForChooseGemsAndDestroy(Owner(ability), DestroyCount(values), false,
                                                                         GemModifier::None, true, colour);
        } else if constexpr (Effect == ByColour::Modify) {
            const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMaxVal2");
            const int count = Boosts().ApplyModGemCount(Owner(ability), float(Val(values, 1)), Secondly(values),
                                                        CostColour(ability), modifier);
            return ClassicPriority::_CalcPriorityForChooseGemsAndModify(
                ability, count, modifier, Raw(values, "TriggerMinVal3"), Raw(values, "TriggerMaxVal3"), true, colour);
        } else {
            const int count = Boosts().ApplyModGemCount(Owner(ability), float(Val(values, 1)), Secondly(values),
                                                        CostColour(ability), GemModifier::None);
            return ClassicPriority::_CalcPriorityForChooseGemsAndSwapColor(
                Owner(ability), count, ReadValue<GemType>(values, "TriggerMaxVal2"), true, colour);
        }
    }
};

// Picks are limited to gems with some modifier, whatever their colour or owner as far as this
// script's own filter goes.
class ChooseModifiedGemAndDestroy : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        const int count = Boostable(values) ? DestroyCount(values) : Val(values, 1);
        const PZGameBoard* board = Board();
        // With no board or no modified gem, the filter below could accept nothing, so the
        // selection is not opened at all.
        if (!board || board->GetModifiedGemCount(GemModifier::None, -1) == 0) {
            DropInstead();
            return;
        }
        OpenCells(values, count, [](const PZGameGridCell* gc) { return gc->block->gemModifier() != GemModifier::None; },
                  DestroyConfirm("_ChooseModifiedGemAndDestroy"));
    }
    int CalcPriority(ParameterMap& values) override {
        return ClassicPriority::_CalcPriorityForChooseGemsAndDestroy(Owner(Ability(values)), DestroyCount(values), true,
                                                                     GemModifier::None, false, GemType::None);
    }
};

// What a steal takes: a colour, a modifier, or (neither) nothing.
struct StealWhat {
    // The flags tell which of the two fields below was really given, since None in a field cannot
    // show that by itself. ReadStealWhat sets at most one of them.
    bool colour = false;
    bool modifier = false;
    GemType gemType = GemType::None;
    GemModifier gemModifier = GemModifier::None;
};

// The type stored in the low end of value 2 decides the kind of steal: a GemType makes it a steal
// by colour, a GemModifier a steal by modifier. Any other type leaves both flags false, while a
// missing key throws from Raw.
StealWhat ReadStealWhat(const Map& values) {
    StealWhat what;
    const std::any& raw = Raw(values, "TriggerMinVal2");
    if (const auto* colour = std::any_cast<GemType>(&raw)) {
        what.colour = true;
        what.gemType = *colour;
    } else if (const auto* modifier = std::any_cast<GemModifier>(&raw)) {
        what.modifier = true;
        what.gemModifier = *modifier;
    }
    return what;
}

// Manual picking has to be asked for explicitly: a missing key or a value of another type falls
// back to Random.
GemSelectionType ReadSelection(const Map& values) {
    const auto at = values.find("TriggerMinVal3");
    if (at != values.end()) {
        if (const auto* selection = std::any_cast<GemSelectionType>(&at->second)) {
            return *selection;
        }
    }
    return GemSelectionType::Random;
}

// A gem the owner may take: owned by the other side and carrying the modifier when one is given,
// else of the colour (a colour of None, or none given, takes every colour).
bool Stealable(const PZGameGridCell* gc, int owner, const StealWhat& what) {
    const PZGameBlock* block = gc ? gc->block.Get() : nullptr;
    // A gem without an owner cannot be stolen, nor can one the owner already has. A gem that is
    // about to change or be destroyed is refused as well, which matters for the re-check in the
    // confirm of StealGems.
    if (!block || !block->HasOwnership() || block->ownerPlayerIndex() == owner || block->willChangeOrBeDestroyed()) {
        return false;
    }
    // A modifier settles the matter alone: the colour is not looked at, so a gem of any colour
    // with that modifier passes.
    if (what.modifier) {
        return block->gemModifier() == what.gemModifier;
    }
    return what.gemType == GemType::None || block->gemType == what.gemType;
}

// Works in two ways. A manual steal opens a selection filtered by Stealable and changes owners in
// the confirm; otherwise the board chooses the gems itself and no selection opens.
class StealGems : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const StealWhat what = ReadStealWhat(values);
        const int owner = OwnerSide(ability);
        int count = Val(values, 1);
        // Only a steal by modifier is boosted; a steal by colour keeps value 1 as it stands.
        if (what.modifier && Boostable(values)) {
            count = Boosts().ApplyStealGem(Owner(ability), float(count), what.gemModifier, Secondly(values));
        }
        if (ReadSelection(values) == GemSelectionType::Manual) {
            OpenCells(values, count, [owner, what](const PZGameGridCell* gc) { return Stealable(gc, owner, what); },
                      [owner, what](AbilityState* state, const std::vector<PZGameGridCell*>& cells) {
                          if (PZGameBoard* board = Board()) {
                              board->ApplyToPickedGems(
                                  state, cells,
                                  [owner, what](PZGameGridCell* gc) {
                                      PZGameBlock* block = gc->block.Get();
                                      StealWhat any = what;
                                      // The confirm checks again only that the gem is not on its way out.
                                      if (block && !block->isBeingDestroyed) {
                                          // Stealable refuses gems marked as about to change, so
                                          // the mark is taken off for the length of the test.
                                          // Otherwise a mark on a picked gem would make the steal
                                          // refuse it.
                                          const bool was = block->willChange;
                                          block->willChange = false;
                                          // Everything else is tested anew, since the gem may have
                                          // changed between the pick and this step: one that now
                                          // belongs to the owner, or no longer carries the
                                          // modifier, is left alone.
                                          if (Stealable(gc, owner, any)) {
                                              // The new owner shows its own effect on the cell.
                                              block->SetGemOwner(owner);
                                          } else {
                                              // A refused gem gets its old mark back, so the
                                              // failed test leaves no trace. A stolen gem keeps
                                              // the mark cleared.
                                              block->willChange = was;
                                          }
                                      }
                                  },
                                  0.0f, true);
                          }
                      });
            return;
        }
        PZGameBoard* board = Board();
        // The argument's type selects the overload, by colour or by modifier, which is why the two
        // flags need separate branches.
        if (board && what.colour) {
            board->StealRandomGems(owner, count, what.gemType, TriggerTypeOf(values));
        } else if (board && what.modifier) {
            board->StealRandomGems(owner, count, what.gemModifier, TriggerTypeOf(values));
        } else {
            // Nothing that can be stolen: the turn goes on with the drop instead of stalling.
            DropInstead();
        }
    }
    // Values each gem that could be stolen now, then adds up as many of them as the steal would
    // take. Without a board the list stays empty and the result is 0.
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const StealWhat what = ReadStealWhat(values);
        const int owner = OwnerSide(ability);
        const PZGameBoard* board = Board();
        std::vector<int> scores;
        for (int r = 0; board && r < board->gridHeight; ++r) {
            for (int c = 0; c < board->gridWidth; ++c) {
                PZGameGridCell* gc = board->GetGridCell(c, r);
                if (Stealable(gc, owner, what)) {
                    // Each gem is valued as a list of one, so the sum treats the stolen gems as
                    // independent of each other.
                    scores.push_back(ClassicPriority::MatchWorth(Owner(ability), {gc}));
                }
            }
        }
        int count = Val(values, 1);
        // A negative count stands for all gems that can be taken: with 7 scores, -1 becomes 7.
        if (count < 0) {
            count = int(scores.size());
        }
        int sum = 0;
        if (ReadSelection(values) == GemSelectionType::Manual) {
            // A manual steal is assumed to take the best gems. Scores 3, 9 and 5 with a count of 2
            // give 9 + 5 = 14.
            std::sort(scores.begin(), scores.end(), std::greater<>());
            for (int i = 0; i < count && i < int(scores.size()); ++i) {
                sum += scores[std::size_t(i)];
            }
        } else {
            // A random steal is played out by drawing scores, so two calls on the same board can
            // differ. The loop also ends when the scores run out, which covers a count larger than
            // the list.
            for (int i = 0; i < count && !scores.empty(); ++i) {
                // The clamp keeps the index inside the list whatever the random call returns; the
                // loop condition guarantees at least one entry, so the upper bound is never below
                // 0.
                const int index = std::clamp(PZGameBoard::GetRandomIndex(int(scores.size())), 0, int(scores.size()) - 1);
                sum += scores[std::size_t(index)];
                // Removing the drawn score keeps one gem from being counted twice.
                scores.erase(scores.begin() + index);
            }
        }
        return sum;
    }
};
// "val1" when both ends of value n are whole numbers, else 1.
int LineCount(const Map& values, int n) {
    // Whole means stored as exactly int. A missing key counts as not whole, so the line falls back
    // to 1 instead of throwing: if the low end is an int but the high end is a float or absent,
    // the result is 1.
    const auto whole = [&](const std::string& key) {
        const auto at = values.find(key);
        return at != values.end() && std::any_cast<int>(&at->second) != nullptr;
    };
    const std::string k = std::to_string(n);
    return whole("TriggerMinVal" + k) && whole("TriggerMaxVal" + k) ? Val(values, n) : 1;
}

// The cells of a row or column, or of the area at (c, r); null where the board has none.
std::vector<PZGameGridCell*> LineOf(const PZGameBoard& board, int line, bool columns) {
    std::vector<PZGameGridCell*> cells;
    const int length = columns ? board.gridHeight : board.gridWidth;
    for (int i = 0; i < length; ++i) {
        cells.push_back(columns ? board.GetGridCell(line, i) : board.GetGridCell(i, line));
    }
    return cells;
}

// Here (c, r) is the corner with the lowest column and row. With c = 1, r = 2, w = 2 and h = 2 the
// cells come as (1, 2), (2, 2), (1, 3), (2, 3).
std::vector<PZGameGridCell*> AreaAt(const PZGameBoard& board, int c, int r, int w, int h) {
    std::vector<PZGameGridCell*> cells;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            cells.push_back(board.GetGridCell(c + x, r + y));
        }
    }
    return cells;
}

// What putting the modifier on every gem of the cells is worth to the owner; each gem is put back.
int ModifyTrial(AbilityState* ability, const std::vector<PZGameGridCell*>& cells, GemModifier modifier, const std::any& p1,
                const std::any& p2) {
    // Works on the live gems in three passes that must stay in this order: change all, score all,
    // restore all. Scoring inside the first loop would value early gems before their neighbours
    // had the modifier.
    const int owner = OwnerSide(ability);
    const PlayerState* player = Owner(ability);
    std::vector<std::pair<PZGameBlock*, PZGameBlock::SavedBlockInfo>> saved;
    for (PZGameGridCell* gc : cells) {
        if (PZGameBlock* block = gc ? gc->block.Get() : nullptr) {
            // The state is saved before the modifier goes on; the other way round, the restore
            // would bring back the trial modifier.
            saved.emplace_back(block, block->SaveBlock());
            block->SetGemModifier(modifier, p1, p2, ability, owner, false, true);
        }
    }
    int sum = 0;
    for (PZGameGridCell* gc : cells) {
        if (gc && gc->block) {
            sum += ClassicPriority::CalcGemModifierPriority(player, GetCurrentTarget(ability), gc, player && player->pinned(),
                                                            player && player->inSubmission());
        }
    }
    // Must be reached on every normal path before returning, because an estimate may not leave the
    // board changed. It also gives the next trial the same starting board.
    for (auto& [block, info] : saved) {
        block->RestoreBlock(info);
    }
    return sum;
}

// The best score of the area at every position wholly inside the board; none fits: not any.
template <class F> std::optional<int> BestPosition(const PZGameBoard* board, int w, int h, F score) {
    // Starts empty instead of at 0, so that a negative best score is kept and the caller can tell
    // that no position fitted.
    std::optional<int> best;
    // The last start is the size of the board less the size of the area: on a board 8 wide, an
    // area 3 wide starts at columns 0 to 5. An area larger than the board makes that limit
    // negative, so nothing is scored.
    for (int r = 0; board && w > 0 && h > 0 && r <= board->gridHeight - h; ++r) {
        for (int c = 0; c <= board->gridWidth - w; ++c) {
            const int s = score(AreaAt(*board, c, r, w, h));
            best = best ? std::max(*best, s) : s;
        }
    }
    return best;
}

// Whole rows or columns picked, then the modifier put on all their gems in one step.
template <bool Columns> class ChooseLineAndModify : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        // Read through LineCount, so a value without whole numbers at both ends means a single
        // line.
        int count = LineCount(values, 1);
        if (Boostable(values)) {
            count = Boosts().ApplyModGemLineCount(Owner(ability), float(count), Secondly(values), CostColour(ability), modifier);
        }
        // Filled in directly, since OpenCells handles single gems only. No filter is set, so this
        // script refuses no line itself.
        ClassicSelection::Request request;
        request.ability = ability;
        request.kind = Columns ? ClassicSelection::Kind::Columns : ClassicSelection::Kind::Rows;
        request.count = count;
        request.title = TextOf(values, "AbilityName");
        request.instructions = TextOf(values, "Instructions");
        request.confirm = ModifyConfirm(modifier, Raw(values, "TriggerMinVal3"), Raw(values, "TriggerMaxVal3"), false);
        ClassicSelection::Open(std::move(request));
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        const int count = Boosts().ApplyModGemLineCount(Owner(ability), float(LineCount(values, 1)), Secondly(values),
                                                        CostColour(ability), modifier);
        const PZGameBoard* board = Board();
        std::vector<int> scores;
        // Without a board there are no lines, so the loop that dereferences it is never entered.
        const int lines = board ? (Columns ? board->gridWidth : board->gridHeight) : 0;
        for (int line = 0; line < lines; ++line) {
            // Each line is tried alone and restored before the next, so crossing effects between
            // two picked lines are not part of the score.
            scores.push_back(ModifyTrial(ability, LineOf(*board, line, Columns), modifier, Raw(values, "TriggerMinVal3"),
                                         Raw(values, "TriggerMaxVal3")));
        }
        // Assumes that the best lines get picked: totals of 4, 10 and 7 with a count of 2 add up
        // to 17. The match bonus is then added once, however many lines are counted.
        std::sort(scores.begin(), scores.end(), std::greater<>());
        int sum = 0;
        for (int i = 0; i < count && i < int(scores.size()); ++i) {
            sum += scores[std::size_t(i)];
        }
        return sum + ClassicPriority::PossibleMatchBonus();
    }
};

// One area picked, then modified or recoloured.
template <bool Modify> class ChooseAreaAndChange : public AbilityTriggerScript {
public:
    // Values 1 and 2 give the width and height. Value 3 holds the modifier or the new colour, and
    // value 4 is read only when modifying, for what goes along with the modifier.
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int w = LineCount(values, 1);
        int h = LineCount(values, 2);
        const GemModifier modifier = Modify ? ReadValue<GemModifier>(values, "TriggerMinVal3") : GemModifier::None;
        if (Boostable(values)) {
            // Width and height are boosted separately, so a boost adding 1 to each would turn 2 by
            // 3 into 3 by 4. When recolouring, the modifier passed is None.
            w = Boosts().ApplyModGemAreaCount(Owner(ability), float(w), Secondly(values), CostColour(ability), modifier);
            h = Boosts().ApplyModGemAreaCount(Owner(ability), float(h), Secondly(values), CostColour(ability), modifier);
        }
        ClassicSelection::Request request;
        request.ability = ability;
        request.kind = ClassicSelection::Kind::Area;
        // Always a single area; boosts make it larger but never add a second one.
        request.count = 1;
        request.areaXSize = w;
        request.areaYSize = h;
        request.title = TextOf(values, "AbilityName");
        request.instructions = TextOf(values, "Instructions");
        if constexpr (Modify) {
            request.confirm = ModifyConfirm(modifier, Raw(values, "TriggerMinVal4"), Raw(values, "TriggerMaxVal4"), false);
        } else {
            request.confirm = RecolourConfirm(ReadValue<GemType>(values, "TriggerMinVal3"));
        }
        ClassicSelection::Open(std::move(request));
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemModifier modifier = Modify ? ReadValue<GemModifier>(values, "TriggerMinVal3") : GemModifier::None;
        const int w = Boosts().ApplyModGemAreaCount(Owner(ability), float(LineCount(values, 1)), Secondly(values),
                                                    CostColour(ability), modifier);
        const int h = Boosts().ApplyModGemAreaCount(Owner(ability), float(LineCount(values, 2)), Secondly(values),
                                                    CostColour(ability), modifier);
        if constexpr (Modify) {
            const std::any p1 = Raw(values, "TriggerMinVal4");
            const std::any p2 = Raw(values, "TriggerMaxVal4");
            // ModifyTrial restores the gems after each position, so overlapping areas are all
            // scored from the same board.
            const std::optional<int> best = BestPosition(Board(), w, h, [&](const std::vector<PZGameGridCell*>& cells) {
                return ModifyTrial(ability, cells, modifier, p1, p2);
            });
            // The best area counts twice here, once for destroying.
            return 2 * best.value_or(0) + ClassicPriority::PossibleMatchBonus();
        } else {
            const GemType to = ReadValue<GemType>(values, "TriggerMinVal3");
            const PlayerState* player = Owner(ability);
            return BestPosition(Board(), w, h,
                                [&](const std::vector<PZGameGridCell*>& cells) {
                                    std::vector<std::pair<PZGameBlock*, GemType>> was;
                                    for (PZGameGridCell* gc : cells) {
                                        if (gc && gc->block) {
                                            was.emplace_back(gc->block.Get(), gc->block->gemType);
                                            // Sets the type directly instead of calling
                                            // ChangeGemType, because this is only a trial and a
                                            // plain assignment can undo it. MatchWorth has to run
                                            // between the change and the restore.
                                            gc->block->gemType = to;
                                        }
                                    }
                                    const int score = ClassicPriority::MatchWorth(player, cells);
                                    for (auto& [block, colour] : was) {
                                        block->gemType = colour;
                                    }
                                    return score;
                                })
                .value_or(0);
        }
    }
};
} // namespace

namespace ClassicScripts {
// Registers each script and adds its name to the caller's list in the same step, so that registry
// and list cannot drift apart. Names already in the list are kept.
void RegisterChooseGemScripts(std::vector<std::string>& names) {
    auto add = [&names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        names.emplace_back(name);
    };
    // The script type appears only inside the lambda's body and cannot be deduced from the name,
    // so each call has to spell it out.
    add.template operator()<ChooseGemsAndModify>("ChooseGemsAndModify");
    add.template operator()<ChooseGemsAndSwapColor>("ChooseGemsAndSwapColor");
    add.template operator()<ChooseGemsByColor<ByColour::Destroy>>("ChooseGemsByColorAndDestroy");
    add.template operator()<ChooseGemsByColor<ByColour::Modify>>("ChooseGemsByColorAndModify");
    add.template operator()<ChooseGemsByColor<ByColour::Recolour>>("ChooseGemsByColorAndSwapColor");
    add.template operator()<ChooseModifiedGemAndDestroy>("ChooseModifiedGemAndDestroy");
    add.template operator()<StealGems>("StealGems");
    // The flag chooses the direction: false picks rows, true picks columns. For the areas further
    // down, true modifies and false recolours.
    add.template operator()<ChooseLineAndModify<false>>("ChooseRowAndModify");
    add.template operator()<ChooseLineAndModify<true>>("ChooseColumnAndModify");
    add.template operator()<ChooseAreaAndChange<true>>("ChooseAreaAndModify");
    add.template operator()<ChooseAreaAndChange<false>>("ChooseAreaAndSwapColor");
}
} // namespace ClassicScripts
