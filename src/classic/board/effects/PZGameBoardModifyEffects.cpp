// The ability effects that put modifiers on gems, recolour random gems, count countdown gems on
// and resolve them, and give random-colour gems a new colour.
#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "battle/scripts/TriggerScriptLookup.h"
#include "classic/board/GemModifierDataManager.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "engine/util/Log.h"

namespace {
// Null while no PZGame exists. Routines ask again after their waits instead of keeping a pointer
// across them, and every caller tests the result, so an effect that outlives the driver skips its
// closing call.
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

IBattleGame* Game() {
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
}

// The gem effect at a cell the board changed, when the HUD's effects are up.
void PlayGemFX(PZGameGridCell* cell, PZGameBlock::DestroyType type) {
    if (BattleHudVFXController::HasInstance()) {
        BattleHudVFXController::Instance()->InstantiateGemMatchFX(cell, type);
    }
}

// With no battle running the answer is 0, so gems owned by side 0 then count as the current side's
// own.
int CurrentSide() {
    const IBattleGame* game = Game();
    return game ? game->CurrentTeam().Index() : 0;
}

// The pointer form of any_cast answers null instead of throwing when the value is empty or holds
// another type. The match is exact: an any holding a long or a float gives the fallback, not a
// converted number.
int AsInt(const std::any& value, int fallback) {
    if (const int* i = std::any_cast<int>(&value)) {
        return *i;
    }
    return fallback;
}

// The row and column rule: a gem without a modifier of the owner's takes any; one with such a
// modifier takes a larger multiplier or a shorter countdown (an unowned one always).
bool TakesModifier(const PZGameBlock& block, int owner, GemModifier modifier, const std::any& param1) {
    // The gem's own refusal comes first, so no owner or counter test below can override it.
    if (!block.CanReceiveGemModifier(modifier)) {
        return false;
    }
    if (block.GetGemModifierForOwner(owner) == GemModifier::None) {
        return true;
    }
    const bool unowned = block.ownerPlayerIndex() < 0;
    if (modifier == GemModifier::Multiplier) {
        // A param1 that is missing or not an int counts as 0. A gem at 2 offered 3 gives 2 < 3 and
        // takes it; a gem at 3 offered 3 keeps what it has.
        return unowned || block.Counter() < AsInt(param1, 0);
    }
    if (modifier == GemModifier::Countdown) {
        // Here the smaller number wins: a gem at 5 offered 3 is shortened, one at 3 offered 5
        // stays as it is.
        return unowned || block.Counter() > AsInt(param1, 0);
    }
    // For every other kind, a gem that already has a modifier for this owner is left alone.
    return false;
}
} // namespace

// Puts the modifier on the gem in a cell and reports whether it took. A null cell, a cell without
// a gem and a refusal by the block all give false, with no effect played. The parameters arrive by
// value and are moved into the block, so a caller that loops over gems must pass copies.
bool PZGameBoard::SetGemModifier(int ownerPlayerIndex, PZGameGridCell* gc, GemModifier gemModifier, std::any param1,
                                 std::any param2, AbilityState* abilityState) {
    PZGameBlock* block = gc ? gc->block.Get() : nullptr;
    if (!block) {
        return false;
    }
    if (!block->SetGemModifier(gemModifier, std::move(param1), std::move(param2), abilityState, ownerPlayerIndex, true, true)) {
        return false;
    }
    if (GemModifierDataManager::IsGemModifierVisible(gemModifier, ownerPlayerIndex)) {
        PlayGemFX(gc, PZGameBlock::DestroyType::None);
    }
    return true;
}

// Shared start of the random effects: it filters the board, draws up to count gems, marks them and
// hands them to RandomModifyCoroutine. None for a replaced or new value switches that filter or
// change off. dontModify drops the modifier tests, so a colour swap can also take gems that refuse
// modifiers. With no target at all the routine still runs, because it has to close the ability and
// call doneCallback.
void PZGameBoard::StartRandomModify(int owner, int count, GemModifier gemModifier, std::any param1, std::any param2,
                                    AbilityState* abilityState, bool passiveAbility, GemType replacedGemType,
                                    GemType newGemType, GemModifier replacedGemModifier, bool dontModify,
                                    bool shouldChangeGameState, std::function<void()> doneCallback) {
    // The result travels with the routine, since it decides which closing call is owed at the end.
    const bool changedState = BeginUsingAbility(shouldChangeGameState);
    // What every target must satisfy. Gems already marked as changing or due to be destroyed are
    // out, so an effect doesn't claim a gem that another one is still working on.
    auto common = [&](const PZGameBlock& b) {
        return (dontModify || b.CanReceiveGemModifier(gemModifier)) && !b.willChangeOrBeDestroyed() &&
               (replacedGemType == GemType::None || b.gemType == replacedGemType) &&
               (dontModify || replacedGemModifier == GemModifier::None || b.gemModifier() == replacedGemModifier);
    };
    // Preferred targets have no modifier for this owner and are not yet of the new colour. The
    // rest that pass the common test are kept as a reserve.
    auto firstPass = [&](const PZGameBlock& b) {
        return (dontModify || b.GetGemModifierForOwner(owner) == GemModifier::None) &&
               (newGemType == GemType::None || b.gemType != newGemType);
    };
    std::vector<PZGameGridCell*> candidates;
    std::vector<PZGameGridCell*> second;
    for (int row = 0; row < gridHeight; ++row) {
        for (int col = 0; col < gridWidth; ++col) {
            PZGameGridCell* cell = GetGridCell(col, row);
            const PZGameBlock* b = cell ? cell->block.Get() : nullptr;
            if (!b || !common(*b)) {
                continue;
            }
            (firstPass(*b) ? candidates : second).push_back(cell);
        }
    }
    // The reserve joins only when the preferred gems are too few. With count 3, two preferred gems
    // and four others, the pool becomes six and the three draws are made over all six.
    if (int(candidates.size()) < count) {
        candidates.insert(candidates.end(), second.begin(), second.end());
    }
    std::vector<PZGameGridCell*> targets;
    while (count > 0 && !candidates.empty()) {
        // The clamp keeps the index valid whatever the picker returns, -1 included; the pool is
        // not empty here, so the upper bound is at least 0. Erasing the pick keeps a cell from
        // being drawn twice.
        const int index = std::clamp(PickRandomGridCellIndex(candidates), 0, int(candidates.size()) - 1);
        PZGameGridCell* cell = candidates[std::size_t(index)];
        candidates.erase(candidates.begin() + index);
        // Marked now and not when the routine reaches the gem, so that other effects which skip
        // marked gems leave it alone during the stamps and pauses.
        cell->block->willChange = true;
        targets.push_back(cell);
        --count;
    }
    StartRoutine(RandomModifyCoroutine(owner, std::move(targets), gemModifier, std::move(param1), std::move(param2),
                                       abilityState, passiveAbility, newGemType, dontModify, changedState,
                                       std::move(doneCallback)),
                 "ModifyRandomGems");
}

// Changes the picked gems one by one. An ability that isn't passive pauses for ABILITY_DELAY after
// each cell, even one whose gem is gone; a passive one goes through the loop without pausing.
Engine::Routine PZGameBoard::RandomModifyCoroutine(int owner, std::vector<PZGameGridCell*> targets, GemModifier gemModifier,
                                                   std::any param1, std::any param2, AbilityState* abilityState,
                                                   bool passiveAbility, GemType newGemType, bool dontModify,
                                                   bool changedState, std::function<void()> doneCallback) {
    // References are taken before the first wait, since cells can go while the routine sleeps. One
    // that no longer resolves is passed over.
    std::vector<Engine::Ref<PZGameGridCell>> cells(targets.begin(), targets.end());
    if (GemModifierDataManager::IsGemModifierVisible(gemModifier, owner)) {
        co_await StampTargets(abilityState, targets);
    }
    for (const Engine::Ref<PZGameGridCell>& ref : cells) {
        PZGameGridCell* cell = ref.Get();
        if (PZGameBlock* block = cell ? cell->block.Get() : nullptr) {
            // The mark from StartRandomModify comes off as the gem gets its change, which opens it
            // to later effects again.
            block->willChange = false;
            if (newGemType != GemType::None) {
                block->ChangeGemType(newGemType);
            }
            if (!dontModify) {
                // The parameters are copied for each gem; moving them would leave nothing
                // dependable for the next one.
                SetGemModifier(owner, cell, gemModifier, param1, param2, abilityState);
            } else if (GemModifierDataManager::IsGemModifierVisible(gemModifier, owner)) {
                // A colour swap doesn't go through SetGemModifier, so the effect is asked for
                // here, under the same visibility test.
                PlayGemFX(cell, PZGameBlock::DestroyType::Ability);
            }
            DestroyStampsOnBoard(block);
        }
        if (!passiveAbility) {
            co_await Engine::WaitForSeconds{ABILITY_DELAY};
        }
    }
    // Ending D: a state this effect took is handed back whenever it changed it, passive or not.
    if (PZGame* driver = Driver()) {
        // One closing call is made, never both: the destroy count goes down if the state was left
        // as it was, otherwise DropBlocks is called.
        if (!changedState) {
            driver->DecrementDestroyBlockCount();
        } else {
            driver->DropBlocks(false, false, false, false);
        }
    }
    // Tested first because calling an empty std::function throws. It runs after the closing call,
    // also when no gem was changed.
    if (doneCallback) {
        doneCallback();
    }
}

// Picks by colour: replacedGemType narrows the pool, and newGemType is given to each picked gem
// before its modifier is set.
void PZGameBoard::ModifyRandomGems(int owner, int count, GemModifier gemModifier, std::any param1, std::any param2,
                                   AbilityState* abilityState, bool passiveAbility, GemType replacedGemType,
                                   GemType newGemType, bool shouldChangeGameState, std::function<void()> doneCallback) {
    StartRandomModify(owner, count, gemModifier, std::move(param1), std::move(param2), abilityState, passiveAbility,
                      replacedGemType, newGemType, GemModifier::None, false, shouldChangeGameState, std::move(doneCallback));
}

// The seventh argument, a GemModifier here and a bool in the overload above, is what tells the two
// apart. This one draws from gems that now carry replacedGemModifier and leaves colours alone.
void PZGameBoard::ModifyRandomGems(int owner, int count, GemModifier gemModifier, std::any param1, std::any param2,
                                   AbilityState* abilityState, GemModifier replacedGemModifier, bool passiveAbility,
                                   bool shouldChangeGameState, std::function<void()> doneCallback) {
    StartRandomModify(owner, count, gemModifier, std::move(param1), std::move(param2), abilityState, passiveAbility,
                      GemType::None, GemType::None, replacedGemModifier, false, shouldChangeGameState, std::move(doneCallback));
}

// Recolours only: dontModify is true, so no modifier is set, and passiveAbility is false, so the
// gems change with a pause between them. Gems already of newGemType are drawn on only when the
// others are fewer than count.
void PZGameBoard::SwapColorsRandomGems(int owner, int count, GemType replacedGemType, GemType newGemType,
                                       bool shouldChangeGameState, std::function<void()> doneCallback) {
    StartRandomModify(owner, count, GemModifier::None, {}, {}, nullptr, false, replacedGemType, newGemType, GemModifier::None,
                      true, shouldChangeGameState, std::move(doneCallback));
}

// Targets are chosen here, once, and changed later by the routine. The walk goes down each column
// in turn, from left to right, and the gems change in that order.
void PZGameBoard::ModifyGemsInRows(int owner, int startingRow, int rowCount, GemModifier modifier, std::any p1, std::any p2,
                                   AbilityState* abilityState) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<PZGameGridCell*> cells;
    for (int col = 0; col < gridWidth; ++col) {
        for (int row = startingRow; row < startingRow + rowCount; ++row) {
            // Rows off the board are clipped: with 5 rows, startingRow 4 and rowCount 3 reach only
            // row 4.
            PZGameGridCell* cell = row >= 0 && row < gridHeight ? GetGridCell(col, row) : nullptr;
            if (cell && cell->block && TakesModifier(*cell->block, owner, modifier, p1)) {
                cells.push_back(cell);
            }
        }
    }
    // p1 may be moved only now, after TakesModifier has read it for the last gem.
    StartRoutine(ModifyRowsCoroutine(owner, std::move(cells), modifier, std::move(p1), std::move(p2), abilityState, changedState),
                 "ModifyGemsInRows");
}

// For a visible modifier the routine first waits for StampTargets, then takes each gem's stamps
// off just before setting its modifier. The pause follows every cell, changed or not.
Engine::Routine PZGameBoard::ModifyRowsCoroutine(int owner, std::vector<PZGameGridCell*> cells, GemModifier modifier,
                                                 std::any p1, std::any p2, AbilityState* abilityState, bool changedState) {
    std::vector<Engine::Ref<PZGameGridCell>> kept(cells.begin(), cells.end());
    if (GemModifierDataManager::IsGemModifierVisible(modifier, owner)) {
        co_await StampTargets(abilityState, cells);
    }
    for (const Engine::Ref<PZGameGridCell>& ref : kept) {
        if (PZGameGridCell* cell = ref.Get()) {
            DestroyStampsOnBoard(cell->block.Get());
            SetGemModifier(owner, cell, modifier, p1, p2, abilityState);
        }
        co_await Engine::WaitForSeconds{ABILITY_DELAY};
    }
    co_await EndUsingAbility(changedState, false);
}

// Makes no list of cells, unlike the row version; the routine picks the gems as it goes, so the
// band of columns is passed on as numbers.
void PZGameBoard::ModifyGemsInColumns(int owner, int startingCol, int colCount, GemModifier modifier, std::any p1,
                                      std::any p2, AbilityState* abilityState) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    StartRoutine(ModifyColumnsCoroutine(owner, startingCol, colCount, modifier, std::move(p1), std::move(p2), abilityState,
                                        changedState),
                 "ModifyGemsInColumns");
}

// Sweeps the band from the top row down. TakesModifier is asked when a row's turn comes, after the
// earlier pauses, so it judges the gems as they are then. The gems of one row change together.
Engine::Routine PZGameBoard::ModifyColumnsCoroutine(int owner, int startingCol, int colCount, GemModifier modifier,
                                                    std::any p1, std::any p2, AbilityState* abilityState, bool changedState) {
    for (int row = 0; row < gridHeight; ++row) {
        bool any = false;
        for (int col = startingCol; col < startingCol + colCount; ++col) {
            PZGameGridCell* cell = col >= 0 && col < gridWidth ? GetGridCell(col, row) : nullptr;
            if (cell && cell->block && TakesModifier(*cell->block, owner, modifier, p1)) {
                SetGemModifier(owner, cell, modifier, p1, p2, abilityState);
                any = true;
            }
        }
        // A row where nothing changed costs no pause, so a sweep over gems that all refuse goes
        // straight to EndUsingAbility.
        if (any) {
            co_await Engine::WaitForSeconds{ABILITY_DELAY};
        }
    }
    co_await EndUsingAbility(changedState, false);
}

// Takes the gems of this colour that can receive the modifier, without the owner and counter
// comparison of TakesModifier. Each is marked at once and changed later by ModifyAllCoroutine.
void PZGameBoard::ModifyAllGemsOfColor(int owner, GemType gemType, GemModifier gemModifier, std::any p1, std::any p2,
                                       AbilityState* abilityState) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<PZGameGridCell*> cells;
    for (int row = 0; row < gridHeight; ++row) {
        for (int col = 0; col < gridWidth; ++col) {
            PZGameGridCell* cell = GetGridCell(col, row);
            PZGameBlock* b = cell ? cell->block.Get() : nullptr;
            if (b && b->gemType == gemType && b->CanReceiveGemModifier(gemModifier) && !b->willChangeOrBeDestroyed()) {
                b->willChange = true;
                cells.push_back(cell);
            }
        }
    }
    StartRoutine(ModifyAllCoroutine(owner, std::move(cells), gemModifier, std::move(p1), std::move(p2), abilityState, changedState),
                 "ModifyAllGemsOfColor");
}

// Chooses by the modifier a gem holds now, whoever owns it, since gemModifier() is read without an
// owner.
void PZGameBoard::ModifyAllGemsByModifier(int owner, GemModifier fromGemModifier, GemModifier toGemModifier, std::any p1,
                                          std::any p2, AbilityState* abilityState) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<PZGameGridCell*> cells;
    for (int row = 0; row < gridHeight; ++row) {
        for (int col = 0; col < gridWidth; ++col) {
            PZGameGridCell* cell = GetGridCell(col, row);
            PZGameBlock* b = cell ? cell->block.Get() : nullptr;
            if (b && b->gemModifier() == fromGemModifier && b->CanReceiveGemModifier(toGemModifier) &&
                !b->willChangeOrBeDestroyed()) {
                b->willChange = true;
                cells.push_back(cell);
            }
        }
    }
    StartRoutine(ModifyAllCoroutine(owner, std::move(cells), toGemModifier, std::move(p1), std::move(p2), abilityState,
                                    changedState),
                 "ModifyAllGemsByModifier");
}

// Changes the given gems in random order with a pause after each. Every turn removes one entry, so
// the loop ends after as many turns as there were cells.
Engine::Routine PZGameBoard::ModifyAllCoroutine(int owner, std::vector<PZGameGridCell*> cells, GemModifier modifier,
                                                std::any p1, std::any p2, AbilityState* abilityState, bool changedState) {
    std::vector<Engine::Ref<PZGameGridCell>> left(cells.begin(), cells.end());
    while (!left.empty()) {
        // Rebuilt on every turn, with null standing for a vanished cell, so that an index into raw
        // is also the index into left. Leaving the nulls out would shift the two lists apart.
        std::vector<PZGameGridCell*> raw;
        for (const auto& ref : left) {
            raw.push_back(ref.Get());
        }
        const int index = std::clamp(PickRandomGridCellIndex(raw), 0, int(left.size()) - 1);
        if (PZGameGridCell* cell = left[std::size_t(index)].Get()) {
            if (cell->block) {
                cell->block->willChange = false;
            }
            SetGemModifier(owner, cell, modifier, p1, p2, abilityState);
        }
        left.erase(left.begin() + index);
        co_await Engine::WaitForSeconds{ABILITY_DELAY};
    }
    if (PZGame* driver = Driver()) {
        if (changedState) {
            driver->DropBlocks(false, false, false, false);
        } else {
            driver->DecrementDestroyBlockCount();
        }
    }
}

// Changes the counters at once, without a routine. count may be negative: a gem at 3 with -1 goes
// to 2, and one at 1 with -4 stops at 0. Nothing goes off here; ProcessNextCountdownGem looks for
// the gems that have reached zero.
void PZGameBoard::AddToCountdownGems(GemModifierAffectedPlayer affectedPlayer, int count, bool isAbility) {
    const bool changedState = BeginUsingAbility(isAbility);
    const int current = CurrentSide();
    for (int row = 0; row < gridHeight; ++row) {
        for (int col = 0; col < gridWidth; ++col) {
            PZGameGridCell* cell = GetGridCell(col, row);
            PZGameBlock* b = cell ? cell->block.Get() : nullptr;
            if (!b || b->gemModifier() != GemModifier::Countdown) {
                continue;
            }
            const int owner = b->ownerPlayerIndex();
            // While side 0 plays, Owner means the gems of side 0, Opponent those of side 1 and
            // Custom the unowned ones at -1. Both has no owner test, so it takes unowned gems too.
            const bool takes = affectedPlayer == GemModifierAffectedPlayer::Both ||
                               (affectedPlayer == GemModifierAffectedPlayer::Owner && owner == current) ||
                               (affectedPlayer == GemModifierAffectedPlayer::Opponent && owner == 1 - current) ||
                               (affectedPlayer == GemModifierAffectedPlayer::Custom && owner == -1);
            if (takes) {
                b->SetCounter(std::max(0, b->Counter() + count));
                PlayGemFX(cell, PZGameBlock::DestroyType::Ability);
            }
        }
    }
    if (PZGame* driver = Driver()) {
        if (changedState) {
            driver->DropBlocks(false, false, false, false);
        } else {
            driver->DecrementDestroyBlockCount();
        }
    }
}

// Gathers all countdown gems at zero or below, not just one, and gives them to a single routine.
// True tells the caller that this routine was started, false that no gem was due.
bool PZGameBoard::ProcessNextCountdownGem() {
    std::vector<PZGameGridCell*> cells;
    for (int row = 0; row < gridHeight; ++row) {
        for (int col = 0; col < gridWidth; ++col) {
            PZGameGridCell* cell = GetGridCell(col, row);
            const PZGameBlock* b = cell ? cell->block.Get() : nullptr;
            if (b && b->gemModifier() == GemModifier::Countdown && b->Counter() <= 0) {
                cells.push_back(cell);
            }
        }
    }
    if (cells.empty()) {
        return false;
    }
    StartRoutine(CountdownCoroutine(std::move(cells)), "ProcessNextCountdownGem");
    return true;
}

// Strips the modifier from each expired gem, works out its damage and reports all the gems in one
// call to onCountdownExpired. No damage is applied here.
Engine::Routine PZGameBoard::CountdownCoroutine(std::vector<PZGameGridCell*> cells) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    const IBattleGame* game = Game();
    const int attacking = CurrentSide();
    const PlayerState* target = game ? game->GetTeamTarget(attacking) : nullptr;
    std::vector<CountdownHit> hits;
    for (PZGameGridCell* cell : cells) {
        PZGameBlock* b = cell ? cell->block.Get() : nullptr;
        if (!b) {
            continue;
        }
        // The script id and the ability are copied out first, because SetGemModifier below
        // replaces what the gem holds and id points into it. A second parameter that is not a
        // std::string gives an empty id and so no script.
        const std::string* id = std::any_cast<std::string>(&b->gemModifierParam2);
        const std::string scriptId = id ? *id : std::string();
        AbilityState* ability = b->gemModifierAbilityState;
        b->SetGemModifier(GemModifier::None, {}, {}, nullptr, -1, true, true);
        b->SetCounter(1);
        PlayGemFX(cell, PZGameBlock::DestroyType::None);
        CountdownHit hit;
        hit.column = cell->gridColumn;
        hit.row = cell->gridRow;
        if (ability && !scriptId.empty()) {
            if (const TriggerScriptData* row = TriggerScriptLookup::GetTriggerScript(scriptId, ability->Item.get())) {
                hit.abilityState = ability;
                hit.triggerScript = row;
                // A negative result is passed on as 0.
                hit.damage = std::max(0, ability->CalcDamageBoosted(target, row, -1.0f, nullptr));
            }
        }
        if (!hit.triggerScript) {
            // Its modifier is gone all the same; nothing else happens.
            Engine::Debug::LogWarning("the countdown gem at " + std::to_string(hit.column) + "," + std::to_string(hit.row) +
                                      " has no script to run (\"" + scriptId + "\")");
        }
        // Added even without a script, so the receiver gets an entry for each gem and has to test
        // triggerScript for null.
        hits.push_back(hit);
    }
    // The battle driver applies the damage and runs the scripts.
    if (onCountdownExpired) {
        onCountdownExpired(hits);
    }
    co_await EndUsingAbility(changedState, true);
}

// Collects column by column, so the new colours appear from left to right. The result says whether
// a routine was started.
bool PZGameBoard::ProcessRandomColorGems() {
    std::vector<PZGameGridCell*> cells;
    for (int col = 0; col < gridWidth; ++col) {
        for (int row = 0; row < gridHeight; ++row) {
            PZGameGridCell* cell = GetGridCell(col, row);
            const PZGameBlock* b = cell ? cell->block.Get() : nullptr;
            if (b && b->GetGemModifier() == GemModifier::RandomColor) {
                cells.push_back(cell);
            }
        }
    }
    if (cells.empty()) {
        return false;
    }
    StartRoutine(RandomColorCoroutine(std::move(cells)), "ProcessRandomColorGems");
    return true;
}

Engine::Routine PZGameBoard::RandomColorCoroutine(std::vector<PZGameGridCell*> cells) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<Engine::Ref<PZGameGridCell>> kept(cells.begin(), cells.end());
    for (const Engine::Ref<PZGameGridCell>& ref : kept) {
        PZGameBlock* b = ref ? ref->block.Get() : nullptr;
        // Looked at again, since the pauses leave time for the board to change. A gem that has
        // gone, lost the modifier or got no new colour is passed over without effect or pause.
        if (!b || b->GetGemModifier() != GemModifier::RandomColor || !b->ChangeToRandomGemType()) {
            continue;
        }
        PlayGemFX(ref.Get(), PZGameBlock::DestroyType::None);
        co_await Engine::WaitForSeconds{RANDOM_COLOR_GEM_DELAY};
    }
    co_await EndUsingAbility(changedState, false);
}

void PZGameBoard::AddToGemCounter(int side, GemModifier gemModifier, int amount, bool asAbility) {
    const bool changedState = BeginUsingAbility(asAbility);
    for (const Engine::Ref<PZGameGridCell>& ref : gridCells) {
        PZGameGridCell* cell = ref.Get();
        PZGameBlock* b = cell ? cell->block.Get() : nullptr;
        // The other side's gems count as plain for this side (every owned one for side -1).
        if (!b || b->GetGemModifierForOwner(side) != gemModifier) {
            continue;
        }
        // A multiplier stops at 2, any other modifier's counter at 1: a multiplier at 3 with
        // amount -4 becomes max(2, -1) = 2. So a countdown can't be brought to zero this way, as
        // it can by AddToCountdownGems.
        const int floor = gemModifier == GemModifier::Multiplier ? 2 : 1;
        b->SetCounter(std::max(floor, b->Counter() + amount));
        b->SetupSprite();
        BattleHudVFXController::PlayGemMatchFX(cell, PZGameBlock::DestroyType::Ability);
    }
    if (PZGame* driver = Driver()) {
        if (changedState) {
            driver->DropBlocks(false, false, false, false);
        } else {
            driver->DecrementDestroyBlockCount();
        }
    }
}

void PZGameBoard::RandomizeBlocks() { StartRoutine(RandomizeBlocksCoroutine(), "RandomizeBlocks"); }

// Deals the present gems out again over the same cells: all are lifted off first, then each moves
// to a random free cell, and matches formed by the new layout are destroyed once the gems are at
// rest.
Engine::Routine PZGameBoard::RandomizeBlocksCoroutine() {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<PZGameGridCell*> pool;
    std::vector<Engine::Ref<PZGameBlock>> moving;
    for (const Engine::Ref<PZGameGridCell>& ref : gridCells) {
        PZGameGridCell* cell = ref.Get();
        if (!cell) {
            continue;
        }
        pool.push_back(cell);
        if (PZGameBlock* b = cell->block.Get()) {
            // The link is cut on both sides before any gem moves, so no cell still names a gem
            // that has been dealt elsewhere.
            b->gridCell = nullptr;
            moving.emplace_back(b);
        }
        cell->block = nullptr;
    }
    for (const Engine::Ref<PZGameBlock>& ref : moving) {
        if (PZGameBlock* b = ref.Get(); b && !pool.empty()) {
            const int index = std::clamp(GetRandomIndex(int(pool.size())), 0, int(pool.size()) - 1);
            PZGameGridCell* cell = pool[std::size_t(index)];
            // A used cell leaves the pool, so no two gems get the same one. Each gem came from a
            // pooled cell, so the cells can't run out; empty cells are in the pool too, so gaps
            // can move.
            pool.erase(pool.begin() + index);
            MoveBlockTo(b, cell, 0.24f);
        }
    }
    co_await Engine::NextFrame{};
    Engine::WaitUntil moved{[this] { return IsDoneMovingBlocks(); }};
    co_await std::move(moved);
    if (PZGame* driver = Driver()) {
        driver->DestroyExistingMatches(false, false, false);
    }
    Engine::WaitWhile destroying{[] { return PZGame::destroyingExistingMatches; }};
    co_await std::move(destroying);
    // Runs only after the matches are gone. An unchanged state is closed by taking the destroy
    // count down.
    if (!changedState) {
        if (PZGame* driver = Driver()) {
            driver->DecrementDestroyBlockCount();
        }
    }
}
