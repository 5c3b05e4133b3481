// The scripts that put modifiers on gems without a pick, shuffle parts of the board, count the
// countdown gems on, change the modifiers' strength and add a modifier after a passive's match.
#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "classic/board/GemModifierDataManager.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/BattleHudAbilityEffectsController.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/scripts/ClassicPriorityEstimates.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "crew/boosts/BoostController.h"

using namespace ClassicScripts;

namespace {
BoostController& Boosts() { return BoostController::Instance(); }
// Asked anew at each use instead of being kept, since the board can go away while a script's
// routine waits.
PZGameBoard* Board() { return PZGameBoard::Instance(); }

// Script routines run on the battle scene's runner, so that they end with the match's scene even
// when the board goes first; a board set up without a battle scene runs them itself.
void StartScriptRoutine(Engine::Routine routine, std::string name) {
    Engine::Behaviour* runner = AbilityTriggerScript::CoroutineRunner();
    if (!runner) {
        runner = Board();
    }
    // With neither a battle scene nor a board there is nothing to run on, and the routine is
    // dropped unstarted.
    if (runner) {
        runner->StartRoutine(std::move(routine), std::move(name));
    }
}
using Map = AbilityTriggerScript::ParameterMap;

// Hands the modifier's parameter on as it stands, without settling its type here. The reference
// points into the map, so whoever needs it after Trigger has returned must copy it, as AreaUse
// does.
const std::any& Raw(const Map& values, const std::string& key) {
    const auto at = values.find(key);
    if (at == values.end()) {
        // Thrown as a DataError like other row errors, so that callers catching those catch a
        // missing key as well.
        throw AbilityTriggerScript::DataError("the key " + key + " is missing");
    }
    return at->second;
}

// The score of putting the modifier on one cell for the owner: the modifier is tried on the gem
// and taken off again. A gem that already carries it as it works for the owner scores nothing; the
// random area instead passes over the unowned and the owner's such gems, and does not mind gems
// about to change.
int TrialScore(PZGameGridCell* cell, AbilityState* ability, GemModifier modifier, const std::any& p1, const std::any& p2,
               bool area) {
    // A missing cell and an empty one both end as a null block and score 0, so callers can pass
    // GetGridCell's result unchecked.
    PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    const int owner = OwnerSide(ability);
    if (!block || !block->CanReceiveGemModifier(modifier) || (!area && block->willChangeOrBeDestroyed())) {
        return 0;
    }
    const GemModifier held = area ? block->GetGemModifierForOwner(owner) : block->GetGemModifier(owner);
    // Both parts are needed: the gem must carry this very modifier, and it must count for the
    // owner. The same modifier that gives None for the owner's side is still worth trying.
    if (block->gemModifier() == modifier && held != GemModifier::None) {
        return 0;
    }
    // From here to RestoreBlock the real gem on the board is changed. Do not add a return in
    // between, or the trial modifier would stay on the gem after mere scoring.
    const PZGameBlock::SavedBlockInfo saved = block->SaveBlock();
    block->SetGemModifier(modifier, p1, p2, ability, owner, false, true);
    const PlayerState* player = Owner(ability);
    // Scored while the modifier is on the gem, so it has to stand between SetGemModifier and
    // RestoreBlock. A null owner counts as neither pinned nor in submission.
    const int score = ClassicPriority::CalcGemModifierPriority(player, GetCurrentTarget(ability), cell,
                                                               player && player->pinned(), player && player->inSubmission());
    block->RestoreBlock(saved);
    return score;
}

// Trigger raises the count by the owner's boosts only when the use is Boostable, while
// CalcPriority always applies them. Both pass the modifier's two parameters on untouched.
class ModifyRandomGems : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int count = Val(values, 1);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        if (Boostable(values)) {
            // Asked with no colour, since the gems are picked without regard to theirs;
            // CalcPriority asks with the ability's cost colour instead.
            count = Boosts().ApplyModGemCount(Owner(ability), float(count), Secondly(values), GemType::None, modifier);
        }
        if (PZGameBoard* board = Board()) {
            board->ModifyRandomGems(OwnerSide(ability), count, modifier, Raw(values, "TriggerMinVal3"),
                                    Raw(values, "TriggerMaxVal3"), ability, false, GemType::None, GemType::None, true, nullptr);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        const int count = Boosts().ApplyModGemCount(Owner(ability), float(Val(values, 1)), Secondly(values), CostColour(ability),
                                                    modifier);
        // Neither a colour nor an earlier modifier narrows the gems here; the sibling scripts fill
        // one of the last two arguments.
        return ClassicPriority::CalcPriorityForModifyGems(ability, count, modifier, Raw(values, "TriggerMinVal3"),
                                                          Raw(values, "TriggerMaxVal3"), GemType::None, GemModifier::None);
    }
};

// Works as ModifyRandomGems does, but narrowed to one colour. The colour takes TriggerMinVal2, so
// the modifier moves to TriggerMaxVal2.
class ModifyRandomGemsByColor : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int count = Val(values, 1);
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal2");
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMaxVal2");
        if (Boostable(values)) {
            // Here the boost is looked up for the colour of the gems to be changed, not for the
            // ability's cost colour.
            count = Boosts().ApplyModGemCount(Owner(ability), float(count), Secondly(values), colour, modifier);
        }
        if (PZGameBoard* board = Board()) {
            // The colour goes into the eighth argument, the first of the two where
            // ModifyRandomGems passes None. Both have the same type, so a mix-up would compile.
            board->ModifyRandomGems(OwnerSide(ability), count, modifier, Raw(values, "TriggerMinVal3"),
                                    Raw(values, "TriggerMaxVal3"), ability, false, colour, GemType::None, true, nullptr);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal2");
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMaxVal2");
        const int count = Boosts().ApplyModGemCount(Owner(ability), float(Val(values, 1)), Secondly(values), CostColour(ability),
                                                    modifier);
        return ClassicPriority::CalcPriorityForModifyGems(ability, count, modifier, Raw(values, "TriggerMinVal3"),
                                                          Raw(values, "TriggerMaxVal3"), colour, GemModifier::None);
    }
};

// Replaces one modifier with another: from selects the gems and to is what they receive, and the
// boost is asked for to.
class ModifyRandomGemsByModifier : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int count = Val(values, 1);
        const GemModifier from = ReadValue<GemModifier>(values, "TriggerMinVal2");
        const GemModifier to = ReadValue<GemModifier>(values, "TriggerMaxVal2");
        if (Boostable(values)) {
            count = Boosts().ApplyModGemCount(Owner(ability), float(count), Secondly(values), GemType::None, to);
        }
        if (PZGameBoard* board = Board()) {
            // This is another overload of the board's method, chosen by the modifier that follows
            // the ability. The new modifier stands third and the old one seventh; they share a
            // type, so swapping them would go unnoticed by the compiler.
            board->ModifyRandomGems(OwnerSide(ability), count, to, Raw(values, "TriggerMinVal3"), Raw(values, "TriggerMaxVal3"),
                                    ability, from, false, true, nullptr);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemModifier from = ReadValue<GemModifier>(values, "TriggerMinVal2");
        const GemModifier to = ReadValue<GemModifier>(values, "TriggerMaxVal2");
        const int count = Boosts().ApplyModGemCount(Owner(ability), float(Val(values, 1)), Secondly(values), CostColour(ability), to);
        // The same pair in the estimate's order: to as the modifier being put on, from as the last
        // argument that selects the gems.
        return ClassicPriority::CalcPriorityForModifyGems(ability, count, to, Raw(values, "TriggerMinVal3"),
                                                          Raw(values, "TriggerMaxVal3"), GemType::None, from);
    }
};

// Takes no count and so asks for no boost: the board is given the colour and treats all its gems
// as one call.
class ModifyAllGemsOfColor : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        if (PZGameBoard* board = Board()) {
            board->ModifyAllGemsOfColor(OwnerSide(ability), ReadValue<GemType>(values, "TriggerMinVal1"),
                                        ReadValue<GemModifier>(values, "TriggerMinVal2"), Raw(values, "TriggerMinVal3"),
                                        Raw(values, "TriggerMaxVal3"), ability);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal1");
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        PZGameBoard* board = Board();
        int sum = 0;
        // The board is tested in the outer condition, so without one neither loop runs and the sum
        // stays 0.
        for (int col = 0; board && col < board->gridWidth; ++col) {
            for (int row = 0; row < board->gridHeight; ++row) {
                PZGameGridCell* cell = board->GetGridCell(col, row);
                if (cell && cell->block && cell->block->gemType == colour) {
                    // Each gem is tried alone and restored before the next, so the sum does not
                    // show what several changed gems would be worth together.
                    sum += TrialScore(cell, ability, modifier, Raw(values, "TriggerMinVal3"), Raw(values, "TriggerMaxVal3"), false);
                }
            }
        }
        // The bonus is added outside the loops, also when no gem scored.
        return sum + ClassicPriority::PossibleMatchBonus();
    }
};

// The old modifier is in TriggerMinVal1 and the new one in TriggerMinVal2, unlike
// ModifyRandomGemsByModifier, which keeps the pair in the Min and Max of value 2.
class ModifyAllGemsByModifier : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        if (PZGameBoard* board = Board()) {
            board->ModifyAllGemsByModifier(OwnerSide(ability), ReadValue<GemModifier>(values, "TriggerMinVal1"),
                                           ReadValue<GemModifier>(values, "TriggerMinVal2"), Raw(values, "TriggerMinVal3"),
                                           Raw(values, "TriggerMaxVal3"), ability);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        // The -1 stands where the random scripts pass their count, as this script has none.
        return ClassicPriority::CalcPriorityForModifyGems(ability, -1, ReadValue<GemModifier>(values, "TriggerMinVal2"),
                                                          Raw(values, "TriggerMinVal3"), Raw(values, "TriggerMaxVal3"),
                                                          GemType::None, ReadValue<GemModifier>(values, "TriggerMinVal1"));
    }
};

// One body for both directions: Row chooses the board call in Trigger and the axis walked in
// CalcPriority. The index is used as the row gives it, without a boost.
template <bool Row> class ModifyLineIndex : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int index = Val(values, 1);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        if (PZGameBoard* board = Board()) {
            if constexpr (Row) {
                board->ModifyGemsInRow(OwnerSide(ability), index, modifier, Raw(values, "TriggerMinVal3"),
                                       Raw(values, "TriggerMaxVal3"), ability);
            } else {
                board->ModifyGemsInColumn(OwnerSide(ability), index, modifier, Raw(values, "TriggerMinVal3"),
                                          Raw(values, "TriggerMaxVal3"), ability);
            }
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int index = Val(values, 1);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        PZGameBoard* board = Board();
        int sum = 0;
        // A row has as many cells as the board is wide and a column as many as it is high; without
        // a board there are none.
        const int n = board ? (Row ? board->gridWidth : board->gridHeight) : 0;
        for (int k = 0; k < n; ++k) {
            // GetGridCell takes the column first, so for a row k is the column and index stays
            // put, and for a column the two change places.
            sum += TrialScore(Row ? board->GetGridCell(k, index) : board->GetGridCell(index, k), ability, modifier,
                              Raw(values, "TriggerMinVal3"), Raw(values, "TriggerMaxVal3"), false);
        }
        return sum + ClassicPriority::PossibleMatchBonus();
    }
};

// Rows are numbered downwards, so the bottom one is gridHeight - 1. Trigger and CalcPriority both
// get their number of rows from Count and so agree on it.
class ModifyBottomRows : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        const int count = Count(values, modifier);
        if (PZGameBoard* board = Board()) {
            // Passes the topmost row and the number of rows: on a board 8 high with count 2 it
            // starts at 8 - 2 = 6 and covers rows 6 and 7.
            board->ModifyGemsInRows(OwnerSide(ability), board->gridHeight - count, count, modifier,
                                    Raw(values, "TriggerMinVal3"), Raw(values, "TriggerMaxVal3"), ability);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        const int count = Count(values, modifier);
        PZGameBoard* board = Board();
        if (count < 1 || !board) {
            return 0;
        }
        int sum = 0;
        // Walks up from the bottom row. The row >= 0 test ends the walk at the top when boosts
        // make count larger than the board is high.
        for (int row = board->gridHeight - 1; row >= board->gridHeight - count && row >= 0; --row) {
            for (int col = 0; col < board->gridWidth; ++col) {
                sum += TrialScore(board->GetGridCell(col, row), ability, modifier, Raw(values, "TriggerMinVal3"),
                                  Raw(values, "TriggerMaxVal3"), false);
            }
        }
        return sum;
    }

private:
    // Boosted whatever set the ability off.
    static int Count(ParameterMap& values, GemModifier modifier) {
        AbilityState* ability = Ability(values);
        return Boosts().ApplyModGemLineCount(Owner(ability), float(Val(values, 1)), Secondly(values), CostColour(ability),
                                             modifier);
    }
};

// The area, modifier and parameters of one use, taken before its stamps play, so that another
// script's use meanwhile cannot change them.
struct AreaUse {
    int width = 0;
    int height = 0;
    GemModifier modifier = GemModifier::None;
    // Copies rather than references into the parameter map, because the routine still needs them
    // after Trigger has returned.
    std::any param1;
    std::any param2;
    AbilityState* ability = nullptr;
};

// Takes the use by value, so it lives in the coroutine's own frame. A reference would dangle as
// soon as Trigger returned, which can be before the stamps are done.
Engine::Routine ModifyAreaRoutine(AreaUse use) {
    PZGameBoard* board = Board();
    if (!board) {
        co_return;
    }
    const int owner = OwnerSide(use.ability);
    // The index drawn lies below its argument, so on a board 8 wide an area 3 wide draws from 6
    // places, 0 to 5, and always fits. Left is drawn before top; changing that order would change
    // which area a given stream yields.
    const int left = PZGameBoard::GetRandomIndex(board->gridWidth - use.width + 1);
    const int top = PZGameBoard::GetRandomIndex(board->gridHeight - use.height + 1);
    std::vector<PZGameGridCell*> cells;
    for (int y = 0; y < use.height; ++y) {
        for (int x = 0; x < use.width; ++x) {
            PZGameGridCell* cell = board->GetGridCell(left + x, top + y);
            // Empty places are left out, so the stamps and the modifier go only to cells that hold
            // a gem now.
            if (cell && cell->block) {
                cells.push_back(cell);
            }
        }
    }
    // The cells are held through Refs across the wait, so that each can be looked at again
    // afterwards instead of trusting a pointer taken earlier.
    std::vector<Engine::Ref<PZGameGridCell>> kept(cells.begin(), cells.end());
    // Stamps play only for a modifier the player can see; for one that stays hidden they would
    // give its place away.
    if (GemModifierDataManager::IsGemModifierVisible(use.modifier, owner) && BattleHudAbilityEffectsController::HasInstance()) {
        co_await BattleHudAbilityEffectsController::Instance()->StampEffectSequenceCo(use.ability, cells, false, false, false);
    }
    for (const Engine::Ref<PZGameGridCell>& ref : kept) {
        // Checked again after the wait, since the cell may have gone or lost its gem while the
        // stamps played.
        if (PZGameGridCell* cell = ref.Get(); cell && cell->block) {
            // A gem that refuses a modifier the player can see still shows the ability's hit.
            if (!board->SetGemModifier(owner, cell, use.modifier, use.param1, use.param2, use.ability) &&
                GemModifierDataManager::IsGemModifierVisible(use.modifier, owner)) {
                BattleHudVFXController::PlayGemMatchFX(cell, PZGameBlock::DestroyType::Ability);
            }
            // Done whether the gem took the modifier or refused it, so no stamp stays behind on
            // it.
            board->DestroyStampsOnBoard(cell->block.Get());
        }
    }
    // Comes last, once all the gems are changed, so that the board does not start dropping with
    // the area half done.
    if (PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
        driver->WaitAndDropBlocks();
    }
}

// The place of the area is drawn only when the routine runs, so CalcPriority cannot know it and
// scores all the possible places instead.
class ModifyRandomArea : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AreaUse use = Use(values, Boostable(values));
        // The script's own members are set from use before it is moved into the routine; after the
        // move its parameters would be empty. The routine reads its own copy, not these members.
        areaXSize = use.width;
        areaYSize = use.height;
        gemModifier = use.modifier;
        gemModifierParam1 = use.param1;
        gemModifierParam2 = use.param2;
        gemModifierAbilityState = use.ability;
        StartScriptRoutine(ModifyAreaRoutine(std::move(use)), "ModifyRandomArea");
    }
    // The average over every place of the area of the trial scores inside it.
    int CalcPriority(ParameterMap& values) override {
        const AreaUse use = Use(values, true);
        PZGameBoard* board = Board();
        // An area larger than the board has no place to lie, and one without width or height has
        // no cells; both score 0.
        if (!board || use.height > board->gridHeight || use.width > board->gridWidth || use.width < 1 || use.height < 1) {
            return 0;
        }
        // A wide total, as many trials add up: a 3 by 3 area on an 8 by 8 board has 6 * 6 = 36
        // places of 9 cells, which makes 324 trials.
        long long total = 0;
        int positions = 0;
        for (int r = 0; r <= board->gridHeight - use.height; ++r) {
            for (int c = 0; c <= board->gridWidth - use.width; ++c) {
                ++positions;
                for (int y = 0; y < use.height; ++y) {
                    for (int x = 0; x < use.width; ++x) {
                        total += TrialScore(board->GetGridCell(c + x, r + y), use.ability, use.modifier, use.param1, use.param2,
                                            true);
                    }
                }
            }
        }
        // The division drops the fraction: a total of 100 over 36 places scores 2.
        return positions > 0 ? int(total / positions) : 0;
    }

private:
    // Builds the use for both methods, so that the row's values are read in one place. With boost
    // false the area keeps the size given in the row.
    static AreaUse Use(ParameterMap& values, bool boost) {
        AreaUse use;
        use.ability = Ability(values);
        use.width = Val(values, 1);
        use.height = Val(values, 2);
        use.modifier = ReadValue<GemModifier>(values, "TriggerMinVal3");
        use.param1 = Raw(values, "TriggerMinVal4");
        use.param2 = Raw(values, "TriggerMaxVal4");
        if (boost) {
            const PlayerState* owner = Owner(use.ability);
            // Width and height are boosted separately by the same rule, so one boost can make the
            // area grow both ways.
            use.width = Boosts().ApplyModGemAreaCount(owner, float(use.width), Secondly(values), CostColour(use.ability), use.modifier);
            use.height = Boosts().ApplyModGemAreaCount(owner, float(use.height), Secondly(values), CostColour(use.ability), use.modifier);
        }
        return use;
    }
};

// ---- shuffles ----------------------------------------------------------------------------------

Engine::Routine ShuffleArea(int width, int height, bool stamps, AbilityState* ability) {
    PZGameBoard* board = Board();
    if (!board) {
        co_return;
    }
    // Drawn before the stamps, so that the area stamped is the area shuffled. The draw is made the
    // same way as in ModifyAreaRoutine.
    const int left = PZGameBoard::GetRandomIndex(board->gridWidth - width + 1);
    const int top = PZGameBoard::GetRandomIndex(board->gridHeight - height + 1);
    if (stamps) {
        std::vector<PZGameGridCell*> cells;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                PZGameGridCell* cell = board->GetGridCell(left + x, top + y);
                if (cell && cell->block) {
                    cells.push_back(cell);
                }
            }
        }
        // Held as Refs, because cells may go while the stamps play; those that did are passed over
        // when the stamps are taken off.
        std::vector<Engine::Ref<PZGameGridCell>> kept(cells.begin(), cells.end());
        if (BattleHudAbilityEffectsController::HasInstance()) {
            co_await BattleHudAbilityEffectsController::Instance()->StampEffectSequenceCo(ability, cells, false, false, false);
        }
        // The stamps come off before the shuffle starts, since they sit on the gems that are about
        // to move.
        for (const auto& ref : kept) {
            if (ref && ref->block) {
                board->DestroyStampsOnBoard(ref->block.Get());
            }
        }
    }
    // The board is fetched again because the wait may have outlived it; without one the shuffle is
    // skipped.
    if ((board = Board()) != nullptr) {
        // Without stamps of its own, the board's shuffle shows the ability's stamp on the area.
        co_await board->ShuffleCoroutine(nullptr, left, top, width, height, false, false, stamps ? nullptr : ability);
    }
    // Outside the test for the board, so the driver is asked to drop the blocks even when the
    // shuffle was skipped.
    if (PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
        driver->WaitAndDropBlocks();
    }
}

class ShuffleGemBoardGrid : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        // Min and Max of value 1 are not a range here but the width and the height, which is why
        // they are read one by one and not through Val.
        const int width = ReadValue<int>(values, "TriggerMinVal1");
        const int height = ReadValue<int>(values, "TriggerMaxVal1");
        StartScriptRoutine(ShuffleArea(width, height, false, ability), "ShuffleGemBoardGrid");
    }
    int CalcPriority(ParameterMap&) override { return BASE_PRIORITY; }
};

// Unlike ShuffleGemBoardGrid, it takes width and height from values 1 and 2 and plays stamps of
// its own before the shuffle.
class ShuffleRandomArea : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        areaXSize = Val(values, 1);
        areaYSize = Val(values, 2);
        StartScriptRoutine(ShuffleArea(areaXSize, areaYSize, true, ability), "ShuffleRandomArea");
    }
    int CalcPriority(ParameterMap& values) override {
        // True when both ends of a value hold an int. The pointer form of any_cast gives null for
        // another type, but a missing key still throws in Raw.
        auto whole = [&](const char* min, const char* max) {
            return std::any_cast<int>(&Raw(values, min)) && std::any_cast<int>(&Raw(values, max));
        };
        const int a = whole("TriggerMinVal1", "TriggerMaxVal1") ? Val(values, 1) : 1;
        // Scored by the size of the area, where a side that is not whole counts as 1: 3 by 2 gives
        // 6, and 3 with a height that is not whole gives 3, each plus BASE_PRIORITY.
        return (whole("TriggerMinVal2", "TriggerMaxVal2") ? a * Val(values, 2) : a) + BASE_PRIORITY;
    }
};

// Trigger leaves the work to the board; the judgement lies in CalcPriority, which wants a
// reshuffle only when the present board offers the owner little.
class ReshuffleGemBoard : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap&) override {
        if (PZGameBoard* board = Board()) {
            board->RandomizeBlocks();
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        PZGameBoard* board = Board();
        // Without a board this is an empty list, which the next test turns into a score of 0, so
        // the code after that test can use board unchecked.
        const auto& lists = board ? board->GetPossibleMatchList() : std::vector<PZGameBoard::MatchList>{};
        // The three tests must stay in this order, as each one makes the next look into the lists
        // valid.
        if (lists.empty() || lists.front().empty() || !lists.front().front()) {
            return 0;
        }
        const int damage = lists.front().front()->CalculateDamage(Owner(ability), -1);
        const PlayerState* target = GetCurrentTarget(ability);
        // Weak means that the first match listed would not finish the target: 40 damage against
        // 300 HP is weak, 300 against 300 is not. Without a target it is not weak either.
        const bool weak = target && damage < target->HP();
        const bool nothingOwn = board->GetModifiedGemCount(GemModifier::None, OwnerSide(ability)) == 0;
        // Both conditions must hold, so a reshuffle is not chosen while the count for the owner's
        // side is above 0 or the first match would win.
        return weak && nothingOwn ? BASE_PRIORITY : 0;
    }
};

// ---- countdowns, strength, a passive's match ----------------------------------------------------

template <int Sign> class ChangeCountdown : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        const GemModifierAffectedPlayer who = ReadValue<GemModifierAffectedPlayer>(values, "TriggerMinVal1");
        if (PZGameBoard* board = Board()) {
            // The row holds the plain step and Sign gives its direction, so a value of 2 counts as
            // +2 in IncreaseCountdown and -2 in DecreaseCountdown.
            board->AddToCountdownGems(who, Sign * Val(values, 2), true);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        const PZGameBoard* board = Board();
        // Scores only when the owner's side has a countdown gem on the board; without a board it
        // is 0.
        return board && board->GetModifiedGemCount(GemModifier::Countdown, OwnerSide(Ability(values))) > 0 ? BASE_PRIORITY : 0;
    }
};

// The sign of the amount also decides whose gems change, through Side, which both methods use so
// that the score looks at the gems the use is meant for.
class ChangeModStrength : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal1");
        const int amount = Val(values, 2);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (PZGameBoard* board = Board()) {
            board->AddToGemCounter(Side(ability, amount, false), modifier, amount, true);
        }
        // Handed back also when there is no board, so the use always reports that it is done once
        // its row has been read.
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int amount = Val(values, 2);
        const PZGameBoard* board = Board();
        const int count = board ? board->GetModifiedGemCount(ReadValue<GemModifier>(values, "TriggerMinVal1"),
                                                             Side(ability, amount, true))
                                : 0;
        // Scored by the total change: 2 more on each of 3 gems gives 6 plus BASE_PRIORITY. Without
        // such gems there is nothing to strengthen and the score is 0.
        return count < 1 ? 0 : amount * count + BASE_PRIORITY;
    }

private:
    // Strengthening goes to the owner's side and weakening to the target's. The score of a gain
    // asks for the team whose turn it is, as long as there is a game, and otherwise for the
    // owner's side as Trigger does.
    static int Side(const AbilityState* ability, int amount, bool forScore) {
        if (amount >= 1) {
            const IBattleGame* game = Game();
            return forScore && game ? game->CurrentTeam().Index() : OwnerSide(ability);
        }
        if (amount < 0) {
            const PlayerState* target = GetCurrentTarget(ability);
            // The target's own side is preferred; if there is no target or it has no type, the
            // side opposite the owner's is used.
            return target && target->Type() ? target->Type()->Index() : 1 - OwnerSide(ability);
        }
        // Only an amount of 0 gets here, and it belongs to neither side.
        return -1;
    }
};

// A gate in front of a single random modifier: the match that set the passive off must hold enough
// gems of the given colour.
class AddModifierOnMatch : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        // The match comes in the same map as the row's values, under its own key. A null match
        // counts as 0 gems.
        const GemMatch* match = ReadValue<GemMatch*>(values, "GemMatch");
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal2");
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMaxVal2");
        const int count = match ? match->GetGemCount(colour, GemModifier::None, -1) : 0;
        // With a threshold of 3, a match with 2 gems of the colour does nothing, while 3 or 5 both
        // add exactly one modifier.
        if (count >= Val(values, 1)) {
            if (PZGameBoard* board = Board()) {
                // The count is fixed at 1 and takes no boost. The seventh argument is true here,
                // where the other random scripts pass false.
                board->ModifyRandomGems(OwnerSide(ability), 1, modifier, Raw(values, "TriggerMinVal3"),
                                        Raw(values, "TriggerMaxVal3"), ability, true, GemType::None, GemType::None, true,
                                        nullptr);
            }
        }
    }
    int CalcPriority(ParameterMap&) override { return BASE_PRIORITY; }
};
} // namespace

namespace ClassicScripts {
// The template arguments must agree with the names: true is the row form of ModifyLineIndex, and 1
// is the increasing form of ChangeCountdown. A wrong pairing compiles and would swap the two
// scripts.
void RegisterModifyScripts(std::vector<std::string>& names) {
    auto add = [&names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        names.emplace_back(name);
    };
    add.template operator()<ModifyRandomGems>("ModifyRandomGems");
    add.template operator()<ModifyRandomGemsByColor>("ModifyRandomGemsByColor");
    add.template operator()<ModifyRandomGemsByModifier>("ModifyRandomGemsByModifier");
    add.template operator()<ModifyAllGemsOfColor>("ModifyAllGemsOfColor");
    add.template operator()<ModifyAllGemsByModifier>("ModifyAllGemsByModifier");
    add.template operator()<ModifyLineIndex<true>>("ModifyRowIndex");
    add.template operator()<ModifyLineIndex<false>>("ModifyColumnIndex");
    add.template operator()<ModifyBottomRows>("ModifyBottomRows");
    add.template operator()<ModifyRandomArea>("ModifyRandomArea");
    add.template operator()<ShuffleGemBoardGrid>("ShuffleGemBoardGrid");
    add.template operator()<ShuffleRandomArea>("ShuffleRandomArea");
    add.template operator()<ReshuffleGemBoard>("ReshuffleGemBoard");
    add.template operator()<ChangeCountdown<1>>("IncreaseCountdown");
    add.template operator()<ChangeCountdown<-1>>("DecreaseCountdown");
    add.template operator()<ChangeModStrength>("ChangeModStrength");
    add.template operator()<AddModifierOnMatch>("AddModifierOnMatch");
}
} // namespace ClassicScripts
