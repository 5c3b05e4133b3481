// The ability effects on the board: the frame every effect shares (its beginning and endings) and
// the destroy, swap and steal effects.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/BattleHudAbilityEffectsController.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"

namespace {
// Null when no driver instance exists. The effects look it up again after each wait instead of
// keeping the pointer, because the driver may be gone by the time a routine resumes.
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

BattleHudAbilityEffectsController* Stamps() {
    return BattleHudAbilityEffectsController::HasInstance() ? BattleHudAbilityEffectsController::Instance() : nullptr;
}

// Without an ability state the owner falls back to index 0, so the modifier tests in
// DestroyRandomGems are then made for player 0.
int OwnerIndex(const AbilityState* abilityState) { return abilityState ? abilityState->Owner().Index() : 0; }

// Up to count picks from the candidates (forced picks first), each marked willChange.
std::vector<PZGameGridCell*> PickTargets(PZGameBoard& board, std::vector<PZGameGridCell*> candidates, int count) {
    if (count < 0) {
        // A row's error: no gem is taken and the effect still hands the board back.
        Engine::Debug::LogError("DATA ERROR: an ability effect asks for " + std::to_string(count) + " gems");
    }
    std::vector<PZGameGridCell*> targets;
    // Stops at whichever runs out first, the count or the candidates: 5 asked of 3 candidates
    // yields 3 targets, and a count of zero or less yields none and takes no draw.
    while (count > 0 && !candidates.empty()) {
        const int index = board.PickRandomGridCellIndex(candidates);
        // The read and the erase below must clamp the index in the same way, so that the cell
        // taken is the cell removed and none can be picked twice.
        PZGameGridCell* cell = candidates[std::size_t(std::clamp(index, 0, int(candidates.size()) - 1))];
        candidates.erase(candidates.begin() + std::clamp(index, 0, int(candidates.size()) - 1));
        targets.push_back(cell);
        // The mark reserves the gem from now until the effect's routine reaches it, since stamps
        // and pauses come in between. Each routine clears it again when it handles the cell.
        if (cell->block) {
            cell->block->willChange = true;
        }
        --count;
    }
    return targets;
}

// The blocks of a row-major scan that pass the test.
template <class Test> std::vector<PZGameGridCell*> Scan(const PZGameBoard& board, Test test) {
    // The order of this list matters: random picks are indexes into it, so scanning by column
    // instead would turn the same draws into different gems.
    std::vector<PZGameGridCell*> found;
    for (int row = 0; row < board.gridHeight; ++row) {
        for (int col = 0; col < board.gridWidth; ++col) {
            PZGameGridCell* cell = board.GetGridCell(col, row);
            PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (block && !block->willChangeOrBeDestroyed() && test(*block)) {
                found.push_back(cell);
            }
        }
    }
    return found;
}

// Without the stamp controller the effect still starts on the next frame, as with stamps off.
Engine::Routine WaitForStamps(AbilityState* abilityState, std::vector<PZGameGridCell*> targets) {
    if (BattleHudAbilityEffectsController* stamps = Stamps()) {
        co_await stamps->StampEffectSequenceCo(abilityState, std::move(targets), false, false, false);
    } else {
        co_await Engine::NextFrame{};
    }
}
} // namespace

// Lets other board routines reach the stamp wait, which is local to this file. It finishes only
// after the stamp sequence, or after one frame when there is no stamp controller.
Engine::Routine PZGameBoard::StampTargets(AbilityState* abilityState, std::vector<PZGameGridCell*> targets) {
    co_await WaitForStamps(abilityState, std::move(targets));
}

// An empty or negative count has no index: it gives -1 (what the floor of a draw scaled by a
// count below the smallest step comes to), never the count itself, so an area larger than the
// board starts one cell before it rather than as many cells as it is too big. No draw is taken
// for a count of one or less, which keeps the rule stream where it was.
int PZGameBoard::GetRandomIndex(int n) {
    if (n <= 0) {
        return -1;
    }
    return n == 1 ? 0 : RuleStream().Next(0, n);
}

// Returns true only when this effect itself moved the driver from Play to UsingAbility. Otherwise
// it holds the driver by raising the destroy count. The caller must carry the result to its
// ending, which undoes one or the other. If two effects start back to back, the first gets true;
// the second no longer finds Play, raises the count and gets false.
bool PZGameBoard::BeginUsingAbility(bool shouldChangeGameState) {
    PZGame* driver = Driver();
    if (driver && driver->GetPuzzleState() == PZGame::PuzzleState::Play && shouldChangeGameState) {
        driver->SetPuzzleState(PZGame::PuzzleState::UsingAbility, true);
        return true;
    }
    if (driver) {
        driver->IncrementDestroyBlockCount();
    }
    return false;
}

bool PZGameBoard::BeginUsingAbility(ScriptTriggerType triggerType) {
    // None does not mean "leave the state alone": it asks for the state change outright, without
    // consulting the trigger script.
    if (triggerType == ScriptTriggerType::None) {
        return BeginUsingAbility(true);
    }
    return BeginUsingAbility(AbilityTriggerScript::ShouldChangeGameState(triggerType));
}

// Counterpart of BeginUsingAbility. An effect that took the state waits for pending destroys and
// then drops the blocks. One that only raised the count lowers it and is finished, unless
// forceDropBlocks sends it through the same wait and drop.
Engine::Routine PZGameBoard::EndUsingAbility(bool changedState, bool forceDropBlocks) {
    PZGame* driver = Driver();
    if (!driver) {
        co_return;
    }
    if (!changedState) {
        driver->DecrementDestroyBlockCount();
        if (!forceDropBlocks) {
            co_return;
        }
    }
    // The driver is looked up on each check, and a missing driver counts as done; otherwise the
    // routine could wait forever, or on a dead pointer, once the driver goes away.
    Engine::WaitUntil done{[] { return !Driver() || Driver()->IsDoneDestroyingBlocks(); }};
    co_await std::move(done);
    if (PZGame* d = Driver()) {
        d->DropBlocks(false, false, false, false);
    }
}

// Match is passed as a bare pointer, so the caller has to keep its owner alive across the call;
// the coroutines hold it in a shared_ptr. Without a driver nothing is destroyed.
void PZGameBoard::DestroyAsAbility(PZGameBlock* block, GemMatch* match,
                                   const std::shared_ptr<CalculatedDamageAndHealingGroups>& group) {
    if (PZGame* driver = Driver()) {
        PZGame::DestroyBlockArgs args;
        args.block = block;
        args.match = match;
        args.damageGroup = group;
        args.destroyType = PZGameBlock::DestroyType::Ability;
        args.matchIndex = -1;
        driver->DestroyBlock(args);
    }
}

// Shared tail of the destroy effects. All gems of one run go into a single match and a single
// damage group, unlike DestroyPickedGemsCoroutine, which makes a match per gem. The suffix goes
// into the group's name, telling the effects apart. Targets and suffix are taken by value because
// the routine outlives the call that started it.
Engine::Routine PZGameBoard::DestroyTargetsCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> targets,
                                                     bool changedState, std::string suffix, bool effectFirst, float pause) {
    co_await WaitForStamps(abilityState, targets);
    auto group = std::make_shared<CalculatedDamageAndHealingGroups>(
        Engine::EnumToString(CalculatedNumberType::AbilityGems) + suffix);
    std::shared_ptr<GemMatch> match;
    // The loop runs over its own list of refs, which lives until the loop ends, pauses included.
    // Cell and block are read afresh on each turn, since the board can change during a pause.
    for (const Engine::Ref<PZGameGridCell>& target : std::vector<Engine::Ref<PZGameGridCell>>(targets.begin(), targets.end())) {
        PZGameGridCell* cell = target.Get();
        PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        // Cleared before the skip below, so that a gem already being destroyed by something else
        // does not keep the reservation.
        if (block) {
            block->willChange = false;
        }
        if (!block || block->isBeingDestroyed) {
            continue;
        }
        // Made on the first gem that can really be destroyed. A run whose targets have all
        // vanished creates no match and raises no OnCreateGemMatch event.
        if (!match) {
            match = std::make_shared<GemMatch>(false);
            if (PZGame* driver = Driver(); driver && driver->EventHandler()) {
                driver->EventHandler()->OnCreateGemMatch(match.get(), false);
            }
        }
        match->Add(cell);
        PZGame* driver = Driver();
        // Each gem plays its own match effect, before or after its destruction as the effect has it.
        if (effectFirst && driver) {
            driver->TriggerOneCellMatchEffect(cell, PZGameBlock::DestroyType::Ability, nullptr);
        }
        DestroyAsAbility(block, match.get(), group);
        if (!effectFirst && driver) {
            driver->TriggerOneCellMatchEffect(cell, PZGameBlock::DestroyType::Ability, nullptr);
        }
        // The pause also follows the last gem, before the ending. With a pause of zero, all gems
        // go without a wait between them.
        if (pause > 0) {
            co_await Engine::WaitForSeconds{pause};
        }
    }
    // Reached even with an empty target list. This is why the effects start the routine when they
    // found nothing: skipping it would leave the puzzle state or the destroy count held.
    co_await EndUsingAbility(changedState, false);
    LogExplanations(*group);
}

void PZGameBoard::LogExplanations(CalculatedDamageAndHealingGroups& group) {
    // For whoever tunes the numbers: how each target's damage and healing of the action came about.
    for (CalculatedNumberGroup* numbers : {&group.damage, &group.healing}) {
        const char* kind = numbers == &group.damage ? " damage " : " healing ";
        for (std::size_t i = 0; i < numbers->numbers.size(); ++i) {
            // Empty slots are skipped but still counted, so the printed number is the slot's
            // index: with slot 0 empty, the first entry logged is number 1.
            if (const auto& number = numbers->numbers[i]) {
                Engine::Debug::Log(numbers->ID + kind + std::to_string(i) + ":\n" + number->ToString());
            }
        }
    }
}

// Prefers gems that carry no modifier for the ability's owner. Modified ones are drawn in only
// when the plain ones cannot fill the count.
void PZGameBoard::DestroyRandomGems(AbilityState* abilityState, int count, ScriptTriggerType, GemType gemType) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    const int owner = OwnerIndex(abilityState);
    // GemType::None works as a wildcard here and accepts every colour.
    auto colour = [gemType](const PZGameBlock& b) { return gemType == GemType::None || b.gemType == gemType; };
    std::vector<PZGameGridCell*> candidates =
        Scan(*this, [&](const PZGameBlock& b) { return colour(b) && b.GetGemModifierForOwner(owner) == GemModifier::None; });
    // With a count of 5, 3 plain gems and 4 modified ones, the pool grows to 7 and the 5 picks are
    // drawn from all of it, so a plain gem may survive while a modified one is taken. With 5 plain
    // gems the modified ones are not touched.
    if (int(candidates.size()) < count) {
        // Too few plain gems: the owner's modified ones join, and the picks range over all.
        for (PZGameGridCell* cell : Scan(*this, [&](const PZGameBlock& b) {
                 return colour(b) && b.GetGemModifierForOwner(owner) != GemModifier::None;
             })) {
            candidates.push_back(cell);
        }
    }
    std::vector<PZGameGridCell*> targets = PickTargets(*this, std::move(candidates), count);
    StartRoutine(DestroyTargetsCoroutine(abilityState, std::move(targets), changedState, "_DestroyRandomGems", true,
                                         ABILITY_DELAY),
                 "DestroyRandomGems");
}

// Targets are gathered column by column, so several rows are cleared side by side from column 0
// onward, not one row after another.
void PZGameBoard::DestroyGemsInRows(AbilityState* abilityState, std::vector<int> rows) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<int> unique;
    // Repeats are dropped and first-seen order is kept: {2, 0, 2} becomes {2, 0}. That order
    // decides which gem goes first within a column.
    for (int row : rows) {
        if (std::find(unique.begin(), unique.end(), row) == unique.end()) {
            unique.push_back(row);
        }
    }
    std::vector<PZGameGridCell*> targets;
    for (int col = 0; col < gridWidth; ++col) {
        for (int row : unique) {
            // A row outside the board is passed over without an error; the remaining rows still
            // count.
            PZGameGridCell* cell = row >= 0 && row < gridHeight ? GetGridCell(col, row) : nullptr;
            if (cell && cell->block && !cell->block->willChangeOrBeDestroyed()) {
                // Marked here because every gem in the rows is taken and PickTargets, which marks
                // the random picks, is not involved.
                cell->block->willChange = true;
                targets.push_back(cell);
            }
        }
    }
    StartRoutine(DestroyTargetsCoroutine(abilityState, std::move(targets), changedState, "_DestroyGemsInRows", false,
                                         ABILITY_DELAY),
                 "DestroyGemsInRows");
}

// Mirror of DestroyGemsInRows: the scan goes row by row, so the chosen columns are cleared
// together from row 0 onward, with the same handling of repeats and of lines outside the board.
void PZGameBoard::DestroyGemsInColumns(AbilityState* abilityState, std::vector<int> cols) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<int> unique;
    for (int col : cols) {
        if (std::find(unique.begin(), unique.end(), col) == unique.end()) {
            unique.push_back(col);
        }
    }
    std::vector<PZGameGridCell*> targets;
    for (int row = 0; row < gridHeight; ++row) {
        for (int col : unique) {
            PZGameGridCell* cell = col >= 0 && col < gridWidth ? GetGridCell(col, row) : nullptr;
            if (cell && cell->block && !cell->block->willChangeOrBeDestroyed()) {
                cell->block->willChange = true;
                targets.push_back(cell);
            }
        }
    }
    StartRoutine(DestroyTargetsCoroutine(abilityState, std::move(targets), changedState, "_DestroyGemsInColumns", false,
                                         ABILITY_DELAY),
                 "DestroyGemsInColumns");
}

// Compares the gem's own modifier whoever owns it, whereas DestroyRandomGems asks for the modifier
// as one owner sees it.
void PZGameBoard::DestroyModifiedGems(AbilityState* abilityState, int count, GemModifier gemModifier,
                                      ScriptTriggerType triggerType) {
    const bool changedState = BeginUsingAbility(triggerType);
    std::vector<PZGameGridCell*> targets =
        PickTargets(*this, Scan(*this, [&](const PZGameBlock& b) { return b.gemModifier() == gemModifier; }), count);
    StartRoutine(DestroyTargetsCoroutine(abilityState, std::move(targets), changedState, "_DestroyModifiedGems", false,
                                         ABILITY_DELAY),
                 "DestroyModifiedGems");
}

// Tries every position of a width by height window, keeps those holding the most gems that can
// still be taken, and picks one of them at random.
void PZGameBoard::DestroyRandomArea(AbilityState* abilityState, int width, int height, ScriptTriggerType triggerType) {
    const bool changedState = BeginUsingAbility(triggerType);
    if (width < 0 || height < 0) {
        Engine::Debug::LogError("DATA ERROR: an ability area of " + std::to_string(width) + "x" + std::to_string(height));
    }
    std::vector<std::vector<PZGameGridCell*>> best;
    std::size_t bestCount = 0;
    // The + 1 admits the window that touches the far edge: width 3 on a board 8 wide gives c from
    // 0 to 5. A window larger than the board has no position, so nothing is targeted and only the
    // ending runs.
    for (int r = 0; r < gridHeight - height + 1; ++r) {
        for (int c = 0; c < gridWidth - width + 1; ++c) {
            std::vector<PZGameGridCell*> area;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    PZGameGridCell* cell = GetGridCell(c + x, r + y);
                    if (cell && cell->block && !cell->block->willChangeOrBeDestroyed()) {
                        area.push_back(cell);
                    }
                }
            }
            // The first window is kept even when it holds no gems; after that a better one
            // discards all earlier ties. Counts of 0, 4, 4, 6 leave only the window of 6, while 0,
            // 4, 4 leave both windows of 4 to draw from.
            if (area.size() > bestCount || best.empty()) {
                if (area.size() > bestCount) {
                    best.clear();
                }
                // The size has to be read before the move below empties the area.
                bestCount = area.size();
                best.push_back(std::move(area));
            } else if (area.size() == bestCount) {
                best.push_back(std::move(area));
            }
        }
    }
    std::vector<PZGameGridCell*> targets;
    if (!best.empty()) {
        // A single best window takes no draw from the rule stream, because GetRandomIndex answers
        // 0 for a count of one.
        targets = best[std::size_t(std::clamp(GetRandomIndex(int(best.size())), 0, int(best.size()) - 1))];
    }
    // The blocks need no null test: the search checked them and nothing has suspended since. Only
    // the winning window is marked, so the search itself leaves no marks behind.
    for (PZGameGridCell* cell : targets) {
        cell->block->willChange = true;
    }
    // Spreads about 0.1 seconds over the whole window whatever its size: 2x2 pauses 0.025 seconds
    // per gem. The test also keeps an area of zero from dividing by zero.
    const float pause = width * height < 1 ? 0.0f : 0.1f / float(width * height);
    StartRoutine(DestroyTargetsCoroutine(abilityState, std::move(targets), changedState, "_DestroyRandomArea", false, pause),
                 "DestroyRandomArea");
}

// Recolours the targets in the order they were picked. A cell whose gem has gone meanwhile is not
// replaced by another, but its pause is still waited out, so the duration follows the number of
// picks.
Engine::Routine PZGameBoard::SwapRandomGemsCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> targets,
                                                     GemType toGemType, bool changedState) {
    co_await WaitForStamps(abilityState, targets);
    for (const Engine::Ref<PZGameGridCell>& target : std::vector<Engine::Ref<PZGameGridCell>>(targets.begin(), targets.end())) {
        if (PZGameBlock* block = target ? target->block.Get() : nullptr) {
            block->willChange = false;
            block->ChangeGemType(toGemType);
            BattleHudVFXController::PlayGemMatchFX(target.Get(), PZGameBlock::DestroyType::Ability);
            // The gem stays on the board after the change, so its stamps have to be removed
            // explicitly.
            DestroyStampsOnBoard(block);
        }
        co_await Engine::WaitForSeconds{ABILITY_DELAY};
    }
    co_await EndUsingAbility(changedState, false);
}

void PZGameBoard::SwapRandomGems(AbilityState* abilityState, int count, GemType toGemType, ScriptTriggerType triggerType,
                                 GemType fromGemType) {
    // Gems already of the target colour are left out, so the count is not spent on changes that
    // would show nothing. A fromGemType of None accepts any other colour.
    const bool changedState = BeginUsingAbility(triggerType);
    std::vector<PZGameGridCell*> targets = PickTargets(*this, Scan(*this, [&](const PZGameBlock& b) {
                                                           return b.gemType != toGemType &&
                                                                  (fromGemType == GemType::None || b.gemType == fromGemType);
                                                       }),
                                                       count);
    StartRoutine(SwapRandomGemsCoroutine(abilityState, std::move(targets), toGemType, changedState), "SwapRandomGems");
}

Engine::Routine PZGameBoard::SwapGemColorCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> targets,
                                                   GemType gemType2, bool changedState) {
    co_await WaitForStamps(abilityState, targets);
    for (const Engine::Ref<PZGameGridCell>& target : std::vector<Engine::Ref<PZGameGridCell>>(targets.begin(), targets.end())) {
        if (PZGameBlock* block = target ? target->block.Get() : nullptr) {
            block->willChange = false;
            block->ChangeGemType(gemType2);
        }
        BattleHudVFXController::PlayGemMatchFX(target.Get(), PZGameBlock::DestroyType::Ability);
        co_await Engine::WaitForSeconds{ABILITY_DELAY};
    }
    co_await EndUsingAbility(changedState, false);
}

void PZGameBoard::SwapGemColor(AbilityState* abilityState, GemType gemType1, GemType gemType2, ScriptTriggerType) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    std::vector<PZGameGridCell*> candidates =
        Scan(*this, [&](const PZGameBlock& b) { return gemType1 == GemType::None || b.gemType == gemType1; });
    // Taken before the candidates are moved into PickTargets. Asking for all of them means the
    // draws decide only the order in which the gems change, not which ones do.
    const int all = int(candidates.size());
    std::vector<PZGameGridCell*> targets = PickTargets(*this, std::move(candidates), all);
    StartRoutine(SwapGemColorCoroutine(abilityState, std::move(targets), gemType2, changedState), "SwapGemColor");
}

Engine::Routine PZGameBoard::SwapModifiedGemColorCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> targets,
                                                           GemType gemType, bool changedState) {
    co_await WaitForStamps(abilityState, targets);
    std::vector<Engine::Ref<PZGameGridCell>> left(targets.begin(), targets.end());
    // Draws the next gem anew each round instead of following the list. One entry is erased per
    // round whether or not its gem still exists, so the loop ends after as many rounds as there
    // were targets.
    while (!left.empty()) {
        std::vector<PZGameGridCell*> cells;
        // Rebuilt from the refs in the same order and length, so that the index drawn on cells
        // also fits left. Dropping entries here would make the two disagree.
        for (const auto& ref : left) {
            cells.push_back(ref.Get());
        }
        const int index = std::clamp(PickRandomGridCellIndex(cells), 0, int(left.size()) - 1);
        if (PZGameBlock* block = left[std::size_t(index)] ? left[std::size_t(index)]->block.Get() : nullptr) {
            block->willChange = false;
            block->ChangeGemType(gemType);
            DestroyStampsOnBoard(block);
            BattleHudVFXController::PlayGemMatchFX(left[std::size_t(index)].Get(), PZGameBlock::DestroyType::Ability);
        }
        left.erase(left.begin() + index);
        co_await Engine::WaitForSeconds{ABILITY_DELAY};
    }
    // Ending B: the board drops at once.
    if (PZGame* driver = Driver()) {
        // Unlike EndUsingAbility, this does not wait for pending destroys. An effect that only
        // raised the count gives it back and leaves the drop to others.
        if (changedState) {
            driver->DropBlocks(false, false, false, false);
        } else {
            driver->DecrementDestroyBlockCount();
        }
    }
}

void PZGameBoard::SwapModifiedGemColor(AbilityState* abilityState, GemModifier gemModifier, GemType gemType, int count) {
    const bool changedState = BeginUsingAbility(ScriptTriggerType::None);
    // A negative count means every matching gem: the number of cells is a limit the matches cannot
    // exceed.
    if (count < 0) {
        count = int(gridCells.size());
    }
    std::vector<PZGameGridCell*> copy;
    for (const auto& ref : gridCells) {
        copy.push_back(ref.Get());
    }
    std::vector<PZGameGridCell*> targets;
    // Draws from all cells and tests afterwards; a cell that does not fit is removed without
    // lowering the count. Misses therefore use up draws of the rule stream too, and filtering
    // first, as PickTargets' callers do, would shift every later draw.
    while (count > 0 && !copy.empty()) {
        const int index = std::clamp(GetRandomIndex(int(copy.size())), 0, int(copy.size()) - 1);
        PZGameGridCell* cell = copy[std::size_t(index)];
        copy.erase(copy.begin() + index);
        PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        if (block && block->gemModifier() == gemModifier && block->gemType != gemType && !block->willChangeOrBeDestroyed()) {
            block->willChange = true;
            targets.push_back(cell);
            --count;
        }
    }
    StartRoutine(SwapModifiedGemColorCoroutine(abilityState, std::move(targets), gemType, changedState),
                 "SwapModifiedGemColor");
}

// Hands the gems over one at a time without any stamp sequence, so the first changes owner before
// the first pause.
Engine::Routine PZGameBoard::StealRandomGemsCoroutine(int ownerPlayerIndex, std::vector<PZGameGridCell*> targets,
                                                      ScriptTriggerType triggerType, bool changedState) {
    for (const Engine::Ref<PZGameGridCell>& target : std::vector<Engine::Ref<PZGameGridCell>>(targets.begin(), targets.end())) {
        if (PZGameBlock* block = target ? target->block.Get() : nullptr) {
            block->willChange = false;
            block->SetGemOwner(ownerPlayerIndex);
        }
        co_await Engine::WaitForSeconds{ABILITY_DELAY};
    }
    // Ending C.
    if (PZGame* driver = Driver()) {
        if (!changedState) {
            driver->DecrementDestroyBlockCount();
        } else if (AbilityTriggerScript::ShouldChangeGameState(triggerType)) {
            driver->DropBlocks(false, false, false, false);
        }
    }
}

void PZGameBoard::StealRandomGems(int ownerPlayerIndex, int count, GemType gemType, ScriptTriggerType triggerType) {
    // Begun by the trigger type: a countdown or trap steal never takes the state, so its ending
    // always lowers the count it raised.
    const bool changedState = BeginUsingAbility(triggerType);
    // Only gems owned by someone other than the thief qualify; unowned gems are never taken. The
    // colour must match exactly, so None is no wildcard here as it is in DestroyRandomGems.
    std::vector<PZGameGridCell*> targets = PickTargets(*this, Scan(*this, [&](const PZGameBlock& b) {
                                                           return b.HasOwnership() && b.ownerPlayerIndex() != ownerPlayerIndex &&
                                                                  b.gemType == gemType;
                                                       }),
                                                       count);
    StartRoutine(StealRandomGemsCoroutine(ownerPlayerIndex, std::move(targets), triggerType, changedState), "StealRandomGems");
}

// Same steal, but chosen by modifier: the gems may be of any colour, and both overloads share the
// coroutine and its ending.
void PZGameBoard::StealRandomGems(int ownerPlayerIndex, int count, GemModifier gemModifier, ScriptTriggerType triggerType) {
    const bool changedState = BeginUsingAbility(triggerType);
    std::vector<PZGameGridCell*> targets = PickTargets(*this, Scan(*this, [&](const PZGameBlock& b) {
                                                           return b.HasOwnership() && b.ownerPlayerIndex() != ownerPlayerIndex &&
                                                                  b.gemModifier() == gemModifier;
                                                       }),
                                                       count);
    StartRoutine(StealRandomGemsCoroutine(ownerPlayerIndex, std::move(targets), triggerType, changedState), "StealRandomGems");
}

// Does nothing but close what DummyAbility began: either the wait and drop, or the lowering of the
// count.
Engine::Routine PZGameBoard::DummyAbilityCoroutine(bool changedState) {
    co_await EndUsingAbility(changedState, false);
}

// No script of this game uses the empty effect; kept for abilities with no board effect.
void PZGameBoard::DummyAbility(ScriptTriggerType triggerType) {
    const bool changedState = BeginUsingAbility(triggerType);
    StartRoutine(DummyAbilityCoroutine(changedState), "DummyAbility");
}

// Does nothing when there is no stamp controller, so the effects can call it without testing for
// one.
void PZGameBoard::DestroyStampsOnBoard(const PZGameBlock* block) {
    if (BattleHudAbilityEffectsController* stamps = Stamps()) {
        stamps->DestroyStampsOnBoard(block);
    }
}

void PZGameBoard::SetupBlockSprites() {
    for (const Engine::Ref<PZGameBlock>& block : blocks) {
        if (PZGameBlock* b = block.Get()) {
            b->SetupBlockSprites();
        }
    }
}
