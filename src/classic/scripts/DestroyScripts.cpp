// The scripts that destroy gems without a pick: random gems, gems of a colour or a modifier, an
// area, a row, a column. Each hands its numbers to one board effect, which hands the board back.
#include <any>
#include <string>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/scripts/ClassicPriorityEstimates.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "crew/boosts/BoostController.h"

using namespace ClassicScripts;

namespace {
BoostController& Boosts() { return BoostController::Instance(); }
PZGameBoard* Board() { return PZGameBoard::Instance(); }

class DestroyRandomGems : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int count = Val(values, 1);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (IsBoostableAbility(trigger)) {
            // The row names no colour of its own, so the boost is looked up with the colour of the
            // ability's cost.
            count = Boosts().ApplyDestroyRandomGemCount(Owner(ability), float(count), Secondly(values), CostColour(ability),
                                                        GemModifier::None);
        }
        if (PZGameBoard* board = Board()) {
            board->DestroyRandomGems(ability, count, trigger, GemType::None);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        // The score boosts the count whatever the trigger is, and through the general gem count
        // boost. Trigger uses the one for random gems and only for boostable triggers, so the two
        // counts can differ.
        const int count = Boosts().ApplyDestroyGemCount(Owner(ability), float(Val(values, 1)), Secondly(values),
                                                        CostColour(ability), GemModifier::None);
        return ClassicPriority::CalcPriorityForDestroyGems(Owner(ability), count, GemType::None);
    }
};

class DestroyNumColorGems : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int count = Val(values, 1);
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal2");
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (IsBoostableAbility(trigger)) {
            count = Boosts().ApplyDestroyGemCount(Owner(ability), float(count), Secondly(values), colour, GemModifier::None);
        }
        if (PZGameBoard* board = Board()) {
            // The same board call that DestroyRandomGems makes with GemType::None, here narrowed
            // to the row's colour.
            board->DestroyRandomGems(ability, count, trigger, colour);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int count = Boosts().ApplyDestroyGemCount(Owner(ability), float(Val(values, 1)), Secondly(values),
                                                        CostColour(ability), GemModifier::None);
        // The colour to be destroyed enters the score here; the count before it was boosted by the
        // colour of the ability's cost.
        return ClassicPriority::CalcPriorityForDestroyGems(Owner(ability), count, ReadValue<GemType>(values, "TriggerMinVal2"));
    }
};

class DestroyModifiedGems : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int count = Val(values, 1);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (IsBoostableAbility(trigger)) {
            // The reverse of the colour version: the boost sees the modifier and is given no
            // colour.
            count = Boosts().ApplyDestroyGemCount(Owner(ability), float(count), Secondly(values), GemType::None, modifier);
        }
        if (PZGameBoard* board = Board()) {
            board->DestroyModifiedGems(ability, count, modifier, trigger);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        // The count goes in as the row has it, without a boost, and no colour is set because the
        // modifier alone selects the gems.
        return ClassicPriority::_CalcPriorityForChooseGemsAndDestroy(
            Owner(ability), Val(values, 1), true, ReadValue<GemModifier>(values, "TriggerMinVal2"), false, GemType::None);
    }
};

class DestroyRandomArea : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int width = Val(values, 1);
        int height = Val(values, 2);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (IsBoostableAbility(trigger)) {
            // Width and height are boosted separately, so the gain multiplies: if each side of a 2
            // by 2 area rises to 3, the area grows from 4 cells to 9.
            width = Boosts().ApplyDestroyGemAreaCount(Owner(ability), float(width), Secondly(values), CostColour(ability),
                                                      GemModifier::None);
            height = Boosts().ApplyDestroyGemAreaCount(Owner(ability), float(height), Secondly(values), CostColour(ability),
                                                       GemModifier::None);
        }
        if (PZGameBoard* board = Board()) {
            board->DestroyRandomArea(ability, width, height, trigger);
        }
    }
    // One random position of the area, not the fullest one the effect takes.
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const PZGameBoard* board = Board();
        // Leaves before the grid's dimensions are read below; without a board there is nothing to
        // rate.
        if (!board) {
            return 0;
        }
        const int w = Boosts().ApplyDestroyGemCount(Owner(ability), float(Val(values, 1)), Secondly(values),
                                                    CostColour(ability), GemModifier::None);
        const int h = Boosts().ApplyDestroyGemCount(Owner(ability), float(Val(values, 2)), Secondly(values),
                                                    CostColour(ability), GemModifier::None);
        // The argument is the number of left edges at which the area still fits: on a board 8
        // wide, a width of 3 gives 6, columns 0 to 5. As the position is drawn anew, scoring an
        // unchanged board twice can give two results.
        const int left = PZGameBoard::GetRandomIndex(board->gridWidth - w + 1);
        const int top = PZGameBoard::GetRandomIndex(board->gridHeight - h + 1);
        std::vector<PZGameGridCell*> cells;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                PZGameGridCell* cell = board->GetGridCell(left + x, top + y);
                // Gems that are already due to change or be destroyed would be counted twice, so
                // they are left out along with empty cells. The order of the tests matters, since
                // each one guards the pointer used by the next.
                if (cell && cell->block && !cell->block->willChangeOrBeDestroyed()) {
                    cells.push_back(cell);
                }
            }
        }
        return ClassicPriority::MatchWorth(Owner(ability), cells);
    }
};

class DestroyRowIndex : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        // The value is a position on the board rather than an amount, so it is neither boosted nor
        // checked here.
        const int row = Val(values, 1);
        if (PZGameBoard* board = Board()) {
            // The board call takes a list of rows, so the single index is wrapped in one.
            board->DestroyGemsInRows(ability, {row});
        }
    }
    int CalcPriority(ParameterMap& values) override {
        const PZGameBoard* board = Board();
        std::vector<PZGameGridCell*> cells;
        // The board test sits in the loop condition: without a board the loop never starts and an
        // empty list is rated.
        for (int col = 0; board && col < board->gridWidth; ++col) {
            // Cells go in as the board returns them, without the filter that the area's score
            // applies.
            cells.push_back(board->GetGridCell(col, Val(values, 1)));
        }
        return ClassicPriority::MatchWorth(Owner(Ability(values)), cells);
    }
};

class DestroyColumnIndex : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int col = Val(values, 1);
        if (PZGameBoard* board = Board()) {
            board->DestroyGemsInColumns(ability, {col});
        }
    }
    int CalcPriority(ParameterMap& values) override {
        const PZGameBoard* board = Board();
        std::vector<PZGameGridCell*> cells;
        for (int row = 0; board && row < board->gridHeight; ++row) {
            // The column comes first in GetGridCell, so here the row's value stays fixed in that
            // place while the loop walks down the other.
            cells.push_back(board->GetGridCell(Val(values, 1), row));
        }
        return ClassicPriority::MatchWorth(Owner(Ability(values)), cells);
    }
};

// Recolouring without a pick: every gem of a colour, gems with a modifier, random gems.
class SwapGemColor : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemType from = ReadValue<GemType>(values, "TriggerMinVal1");
        const GemType to = ReadValue<GemType>(values, "TriggerMinVal2");
        if (PZGameBoard* board = Board()) {
            // There is no count in this script and so nothing to boost; the trigger type is passed
            // on to the board.
            board->SwapGemColor(ability, from, to, TriggerTypeOf(values));
        }
    }
    int CalcPriority(ParameterMap& values) override {
        // The colour to turn to comes before the colour to start from, the opposite of the order
        // in SwapGemColor. The -1 stands for no limit on the count.
        return ClassicPriority::CalcPriorityForChangeGemColor(Owner(Ability(values)), -1, ReadValue<GemType>(values, "TriggerMinVal2"),
                                                              ReadValue<GemType>(values, "TriggerMinVal1"), GemModifier::None);
    }
};

// Gems carrying a modifier turn to a colour: value 2 holds the modifier and the colour, value 1 an
// optional count (boosted), every such gem without one. The score reads the same keys, so the
// computer rates the effect it would get.
class SwapModifiedGemColor : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        const GemType to = ReadValue<GemType>(values, "TriggerMaxVal2");
        int count = -1;
        // The boost stays inside this branch so that it works only on a real count. Applied to the
        // -1, it could turn "every such gem" into some other number.
        if (HasCount(values)) {
            count = Val(values, 1);
            if (IsBoostableAbility(TriggerTypeOf(values))) {
                count = Boosts().ApplyModGemCount(Owner(ability), float(count), Secondly(values), to, GemModifier::None);
            }
        }
        if (PZGameBoard* board = Board()) {
            board->SwapModifiedGemColor(ability, modifier, to, count);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        return ClassicPriority::CalcPriorityForChangeGemColor(Owner(Ability(values)), -1,
                                                              ReadValue<GemType>(values, "TriggerMaxVal2"), GemType::None,
                                                              ReadValue<GemModifier>(values, "TriggerMinVal2"));
    }

private:
    static bool HasCount(const ParameterMap& values) {
        // The pointer form of any_cast returns null for another type instead of throwing, so a
        // value 1 holding a colour or text just means that there is no count.
        const auto whole = [&](const char* key) {
            const auto at = values.find(key);
            return at != values.end() && std::any_cast<int>(&at->second) != nullptr;
        };
        // Both ends of value 1 must hold an int; one of them alone is treated as no count, and the
        // recolouring is then unlimited.
        return whole("TriggerMinVal1") && whole("TriggerMaxVal1");
    }
};

class SwapRandomGems : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int count = Val(values, 1);
        const GemType to = ReadValue<GemType>(values, "TriggerMinVal2");
        if (Boostable(values)) {
            // The boost is looked up with the colour the gems turn to, not with the colour of the
            // ability's cost.
            count = Boosts().ApplyModGemCount(Owner(ability), float(count), Secondly(values), to, GemModifier::None);
        }
        if (PZGameBoard* board = Board()) {
            board->SwapRandomGems(ability, count, to, TriggerTypeOf(values), GemType::None);
        }
    }
    // Scored with the count boosted whatever set the ability off, as the by-colour recolouring is.
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int count = Boosts().ApplyModGemCount(Owner(ability), float(Val(values, 1)), Secondly(values),
                                                    CostColour(ability), GemModifier::None);
        // The count is passed on here, where the other two recolouring scores give -1, because
        // only that many gems will change. Neither a starting colour nor a modifier narrows the
        // choice.
        return ClassicPriority::CalcPriorityForChangeGemColor(Owner(ability), count,
                                                              ReadValue<GemType>(values, "TriggerMinVal2"), GemType::None,
                                                              GemModifier::None);
    }
};
} // namespace

namespace ClassicScripts {
void RegisterDestroyScripts(std::vector<std::string>& names) {
    // The string is the key a class is registered under, and the class name itself plays no part.
    // Renaming a class is therefore harmless to lookups, while changing its string makes it
    // unreachable under the old name.
    auto add = [&names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        names.emplace_back(name);
    };
    add.template operator()<DestroyRandomGems>("DestroyRandomGems");
    add.template operator()<DestroyNumColorGems>("DestroyNumColorGems");
    add.template operator()<DestroyModifiedGems>("DestroyModifiedGems");
    add.template operator()<DestroyRandomArea>("DestroyRandomArea");
    add.template operator()<DestroyRowIndex>("DestroyRowIndex");
    add.template operator()<DestroyColumnIndex>("DestroyColumnIndex");
    add.template operator()<SwapGemColor>("SwapGemColor");
    add.template operator()<SwapModifiedGemColor>("SwapModifiedGemColor");
    add.template operator()<SwapRandomGems>("SwapRandomGems");
}
} // namespace ClassicScripts
