// The recolouring scripts that draw their gems themselves: random gems of one colour turned to
// another, and the gems of an area placed at random turned to one colour.
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/scripts/ClassicPriorityEstimates.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "crew/boosts/BoostController.h"

using namespace ClassicScripts;

namespace {
// Changes the colour of randomly chosen gems through two scripts, each pairing a trigger that does
// the work with a priority estimate that rates it. Both read sizes and colours from the parameter
// map by key, pass the sizes through the boosts and act on the current board. The first leaves the
// choice of gems to the board; the second draws a rectangle itself and gives the board its filled
// cells with a callback that recolours them. The rectangle's estimate tries its colour on the live
// gems, so it must put each one back.
BoostController& Boosts() { return BoostController::Instance(); }
PZGameBoard* Board() { return PZGameBoard::Instance(); }

// "val<n>" when both ends of value n are whole numbers, else 1.
int SizeOf(const Map& values, int n) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a value
    // that is missing or holds text counts as not whole.
    const auto whole = [&](const std::string& key) {
        const auto at = values.find(key);
        return at != values.end() && std::any_cast<int>(&at->second) != nullptr;
    };
    const std::string k = std::to_string(n);
    return whole("TriggerMinVal" + k) && whole("TriggerMaxVal" + k) ? Val(values, n) : 1;
}

class SwapRandomGemsByColor : public AbilityTriggerScript {
public:
    // Value 2 is not a range here: its lower end is the colour to take and its upper end the
    // colour to give, so both are read by key as gem types, while the count comes from value 1.
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemType from = ReadValue<GemType>(values, "TriggerMinVal2");
        const GemType to = ReadValue<GemType>(values, "TriggerMaxVal2");
        int count = Val(values, 1);
        if (Boostable(values)) {
            count = Boosts().ApplyModGemCount(Owner(ability), float(count), Secondly(values), to, GemModifier::None);
        }
        if (PZGameBoard* board = Board()) {
            board->SwapRandomGems(ability, count, to, TriggerTypeOf(values), from);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int count = Boosts().ApplyModGemCount(Owner(ability), float(Val(values, 1)), Secondly(values),
                                                    CostColour(ability), GemModifier::None);
        // The new colour goes in before the old one. Both have the same type, so swapping them
        // would still compile and rate the opposite change.
        return ClassicPriority::CalcPriorityForChangeGemColor(Owner(ability), count, ReadValue<GemType>(values, "TriggerMaxVal2"),
                                                              ReadValue<GemType>(values, "TriggerMinVal2"), GemModifier::None);
    }
};

class SwapColorRandomArea : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int w = Val(values, 1);
        int h = Val(values, 2);
        const GemType to = ReadValue<GemType>(values, "TriggerMinVal3");
        if (Boostable(values)) {
            // Each side is boosted by its own call, so the gains multiply: if both came back one
            // larger, 2 by 3 would become 3 by 4, twelve cells instead of six.
            w = Boosts().ApplyModGemAreaCount(Owner(ability), float(w), Secondly(values), CostColour(ability), GemModifier::None);
            h = Boosts().ApplyModGemAreaCount(Owner(ability), float(h), Secondly(values), CostColour(ability), GemModifier::None);
        }
        SwapColorRandomAreaCoroutine(ability, w, h, to);
    }
    // The place is not known before the trigger draws it, so the estimate is the mean worth over
    // every position where the whole area fits. On an 8 by 8 board a 3 wide, 2 high area has 6
    // left edges and 7 top edges, so 42 positions are averaged.
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const PlayerState* player = Owner(ability);
        const int w = Boosts().ApplyModGemAreaCount(player, float(SizeOf(values, 1)), Secondly(values), CostColour(ability),
                                                    GemModifier::None);
        const int h = Boosts().ApplyModGemAreaCount(player, float(SizeOf(values, 2)), Secondly(values), CostColour(ability),
                                                    GemModifier::None);
        const GemType to = ReadValue<GemType>(values, "TriggerMinVal3");
        const PZGameBoard* board = Board();
        long long total = 0;
        int positions = 0;
        // The board is tested first, so a null one ends the loop before its height is read. An
        // area larger than the board gives no positions.
        for (int r = 0; board && w > 0 && h > 0 && r <= board->gridHeight - h; ++r) {
            for (int c = 0; c <= board->gridWidth - w; ++c) {
                ++positions;
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        PZGameGridCell* gc = board->GetGridCell(c + x, r + y);
                        PZGameBlock* block = gc ? gc->block.Get() : nullptr;
                        if (!block) {
                            continue;
                        }
                        const GemType was = block->gemType;
                        // The gem is recoloured only while its own cell is rated, so its
                        // neighbours still have their real colours. The old colour must go back
                        // before the next cell, or the estimate would alter the board in play.
                        block->gemType = to;
                        total += ClassicPriority::MatchWorth(player, {gc});
                        block->gemType = was;
                    }
                }
            }
        }
        // The division drops the fraction, and with no position counted the result is 0 instead of
        // a division by zero.
        return positions > 0 ? int(total / positions) : 0;
    }

private:
    // The area placed at random on the rule stream (at column or row 0 or -1 when larger than the
    // board, so only its cells inside are taken), stamped and recoloured, then the drop.
    static void SwapColorRandomAreaCoroutine(AbilityState* ability, int w, int h, GemType to) {
        PZGameBoard* board = Board();
        if (!board) {
            return;
        }
        // The + 1 counts the last place that fits: 8 columns and width 3 leave 6 left edges, 0 to
        // 5. The column is drawn before the row, and swapping the draws would turn the same random
        // stream into another place.
        const int left = PZGameBoard::GetRandomIndex(board->gridWidth - w + 1);
        const int top = PZGameBoard::GetRandomIndex(board->gridHeight - h + 1);
        std::vector<PZGameGridCell*> cells;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                PZGameGridCell* gc = board->GetGridCell(left + x, top + y);
                if (gc && gc->block) {
                    cells.push_back(gc);
                }
            }
        }
        // The colour is taken now, with the area, not after the stamps: there is no colour shared
        // between scripts here, so a choose script used while the stamps play cannot turn this
        // area to its own colour.
        board->ApplyToPickedGems(
            ability, std::move(cells),
            [to](PZGameGridCell* gc) {
                // The block is tested again because the callback is separate from the picking, and
                // a cell filled then may be empty when it runs. The colour is captured by copy, so
                // it does not depend on this function's locals.
                if (gc->block) {
                    gc->block->ChangeGemType(to);
                    PlayGemMatchFX(gc);
                }
            },
            0.0f, true);
    }
};
} // namespace

namespace ClassicScripts {
void RegisterRandomRecolourScripts(std::vector<std::string>& names) {
    // The class appears only as a template argument, so each call must name it. Registering and
    // listing in one step keeps the names list in line with the registry.
    auto add = [&names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        names.emplace_back(name);
    };
    add.template operator()<SwapRandomGemsByColor>("SwapRandomGemsByColor");
    add.template operator()<SwapColorRandomArea>("SwapColorRandomArea");
}
} // namespace ClassicScripts
