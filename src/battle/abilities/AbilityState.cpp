/*
 * Tracks one move during a match for one player: how full its meter is, how long it still cools
 * down and how the computer opponent rates it. Create binds the item to the player and Init sets
 * the maximum before the starting meter, since each change made through SetAbilityMeter is clamped
 * to that maximum. CanBeUsed gathers the conditions for playing the move, and Use checks them
 * again before it spends meter and starts the cooldown. Questions to the move's script go through
 * QuestionParameters, which packs the item's values at its current level, and the scripts are made
 * on first need and kept by row id.
 */
#include "battle/abilities/AbilityState.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityBoosts.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"

namespace {

// An absent key stays absent instead of becoming an empty text.
std::optional<std::string> Localised(const std::optional<std::string>& key) {
    return key ? std::optional<std::string>(OrvCore::OrvLocalization::Get(*key)) : std::nullopt;
}

} // namespace

std::unique_ptr<AbilityState> AbilityState::Create(PlayerState* player, std::shared_ptr<AbilityItem> item,
                                                   bool isConsumable,
                                                   AbilityItem::LevelBonusCallback getAbilityLevelBonusCallback,
                                                   AbilityLockedCallback isabilitylockedcallback) {
    // The lock callback is set only after Init, so the starting meter given there is not refused
    // by a colour lock.
    auto state = std::make_unique<AbilityState>();
    // The item outlives matches: its level bonus must be this player's before anything reads its
    // costs, never the one a player of an earlier match left on it.
    if (item) {
        item->SetAbilityLevelBonusCallback(std::move(getAbilityLevelBonusCallback), player);
    }
    state->Init(player, item, isConsumable);
    state->isAbilityLockedCallback = std::move(isabilitylockedcallback);
    // A move without a meter cost has nothing to fill, so it begins on its cooldown instead of
    // being ready at once. The test reads the item's own cost, not the maximum after the owner's
    // cost reductions.
    if (state->Item && state->Item->Cost1() <= 0) {
        state->CurrentCooldown = float(state->Item->CoolDown());
    }
    return state;
}

void AbilityState::Init(PlayerState* player, std::shared_ptr<AbilityItem> item, bool isConsumable) {
    ownerPlayer = player;
    Owner_ = player && player->Type() ? player->Type() : &OrvCore::PlayerType::User();
    Item = std::move(item);
    CostFilled = 0;
    // Must come before the starting meter is set: SetAbilityMeter clamps to this maximum.
    UpdateMaxFillAmount();
    if (Item && Item->Form() && !isConsumable) {
        // Extra starting meter is for moves other than consumables, and it is given without
        // raising the filled event.
        SetAbilityMeter(CostFilled + float(AbilityBoosts::GetExtraMP(ownerPlayer, Item->Form()->CostType())), false);
    }
    GetTriggerScript();
}

// Empties the meter directly, then adds the owner's extra starting meter through the normal fill.
// If the colour is locked the fill is refused and the meter stays at 0. MaxFillAmount is used as
// it stands.
void AbilityState::Reset() {
    CostFilled = 0;
    chargedTurnCount = 0;
    const float extra = ownerPlayer && Item && Item->Form()
                            ? float(AbilityBoosts::GetExtraMP(ownerPlayer, Item->Form()->CostType()))
                            : 0.0f;
    FillAbilityMeter(extra, false);
}

// Leaves CostFilled alone, so after a drop in cost the meter can hold more than the maximum until
// it is next set or spent.
void AbilityState::UpdateMaxFillAmount() {
    MaxFillAmount = Item ? AbilityBoosts::ApplyAbilityCostReduce(ownerPlayer, Item->Cost1()) : 0;
}

// Without a callback, an item or a row there is no colour to ask about, and the move counts as
// unlocked.
bool AbilityState::ColourLocked() const {
    return isAbilityLockedCallback && Item && Item->Form() && isAbilityLockedCallback(Item->Form()->CostType());
}

// Returns the change really made, not the one asked for: with a maximum of 10 and 8 filled, a
// request for 13 stores 10 and returns 2. A locked colour neither gains nor loses meter here and
// returns 0. The event is raised for a decrease as well as an increase.
float AbilityState::SetAbilityMeter(float costFilled, bool triggerCostFilledEvent) {
    if (ColourLocked()) {
        return 0;
    }
    const float before = CostFilled;
    // The upper bound is held at 0 or above because std::clamp needs its low bound not to exceed
    // its high one.
    CostFilled = std::clamp(costFilled, 0.0f, float(std::max(MaxFillAmount, 0)));
    const float change = CostFilled - before;
    if (change != 0 && triggerCostFilledEvent) {
        CostFilledEvent();
    }
    return change;
}

float AbilityState::FillAbilityMeter(float fillAmount, bool triggerCostFilledEvent) {
    return SetAbilityMeter(CostFilled + fillAmount, triggerCostFilledEvent);
}

// A fraction from 0 to 1: 3 filled of 12 gives 0.25. A move with no cost counts as full, which
// also avoids dividing by zero.
float AbilityState::GetFillPercent() const {
    if (MaxFillAmount <= 0) {
        return 1.0f;
    }
    return std::clamp(CostFilled / float(MaxFillAmount), 0.0f, 1.0f);
}

// Colours are compared as bits, so a cost that combines two colours is filled by a gem of either.
// The equality covers None against None, which share no bit.
bool AbilityState::IsFilledBy(GemType gemType) const {
    const GemType cost = Item && Item->Form() ? Item->Form()->CostType() : GemType::None;
    return (int(gemType) & int(cost)) != 0 || gemType == cost;
}

// The colour lock comes first and so stops consumables too. They then skip the cooldown, meter,
// turn and script checks that other moves must pass. Not const, because asking the script may
// create it.
bool AbilityState::CanBeUsed() {
    if (ColourLocked()) {
        return false;
    }
    if (Item && Item->isConsumable) {
        return true;
    }
    if (CurrentCooldown > 0) {
        return false;
    }
    if (CostFilled < float(MaxFillAmount)) {
        return false;
    }
    if (ownerPlayer) {
        // The owner queries are hooks that may be unset; an unset one forbids nothing.
        if (AbilityOwnerQueries::ShouldSkipTurn && AbilityOwnerQueries::ShouldSkipTurn(*ownerPlayer)) {
            return false;
        }
        if (AbilityOwnerQueries::HasAbilityBlock && AbilityOwnerQueries::HasAbilityBlock(*ownerPlayer)) {
            return false;
        }
    }
    const TriggerScriptData* tsd = Item ? Item->TriggerScriptRow() : nullptr;
    AbilityTriggerScript* script = GetTriggerScript();
    // A move with no script to ask is allowed once the checks above have passed.
    if (!tsd || tsd->TriggerScript().empty() || !script) {
        return true;
    }
    AbilityTriggerScript::ParameterValues values = QuestionParameters();
    return script->CanUse(values);
}

// Does nothing, and gives the caller no sign of it, when the move cannot be used. It only settles
// the cost; the move's script is not run here.
void AbilityState::Use() {
    if (!CanBeUsed()) {
        return;
    }
    chargedTurnCount = 0;
    // Subtracts the cost instead of zeroing the meter, so a surplus left by a lowered maximum is
    // kept: 12 filled at a maximum of 10 leaves 2. The filled event is not raised.
    CostFilled -= float(MaxFillAmount);
    CurrentCooldown = float(Item ? Item->CoolDown() : 0);
}

// Returns whether a cooldown was running before the call, so the step from 1 to 0 still returns
// true and the next call returns false.
bool AbilityState::DecrementCooldown() {
    if (CurrentCooldown > 0) {
        CurrentCooldown -= 1;
        return true;
    }
    return false;
}

// Counts the calls made while the move is ready; Use and Reset set the count back to 0.
void AbilityState::IncrementChargedTurnCount() {
    if (CanBeUsed()) {
        ++chargedTurnCount;
    }
}

bool AbilityState::IsAbilityLockedByGem() const {
    return ColourLocked();
}

bool AbilityState::IsFinisher() const {
    return Item && HasFlag(Item->Type(), AbilityType::Finisher);
}

bool AbilityState::IsSubmission() const {
    return Item && HasFlag(Item->Type(), AbilityType::Submission);
}

bool AbilityState::IsDefensive() const {
    return Item && HasFlag(Item->Type(), AbilityType::Defensive);
}

// Sorts higher priorities first: 5 against 3 gives -1. It compares the item's stored
// AbilityPriority, not the rating from CacheAIAbilityPriority. A state without an item counts as
// 0.
int AbilityState::CompareTo(const AbilityState& other) const {
    const int mine = Item ? Item->AbilityPriority : 0;
    const int theirs = other.Item ? other.Item->AbilityPriority : 0;
    if (mine > theirs) {
        return -1;
    }
    return mine < theirs ? 1 : 0;
}

// Consumable is tested before passive, so an item with both flags is treated as a consumable.
ScriptTriggerType AbilityState::GetScriptTriggerType() const {
    if (Item && Item->isConsumable) {
        return ScriptTriggerType::Consumable;
    }
    if (Item && Item->isPassive) {
        return ScriptTriggerType::PassiveAbility;
    }
    return ScriptTriggerType::ActiveAbility;
}

AbilityTriggerScript* AbilityState::GetTriggerScript() {
    return GetTriggerScript(Item ? Item->TriggerScriptRow() : nullptr);
}

// The returned pointer is owned by TriggerScripts, so callers must not keep it beyond this state.
// Scripts are kept per row id, which lets a state hold others besides its own row's.
AbilityTriggerScript* AbilityState::GetTriggerScript(const TriggerScriptData* triggerScriptData) {
    if (!triggerScriptData || triggerScriptData->TriggerScript().empty()) {
        return nullptr;
    }
    if (const auto at = TriggerScripts.find(triggerScriptData->ID()); at != TriggerScripts.end()) {
        return at->second.get();
    }
    auto made = AbilityTriggerScript::GetTriggerScript(*triggerScriptData, Item.get());
    AbilityTriggerScript* script = made.get();
    // A null result is stored as well, so a row that yielded no script is not tried again.
    TriggerScripts.emplace(triggerScriptData->ID(), std::move(made));
    return script;
}

AbilityTriggerScript::ParameterValues
AbilityState::BuildParameterValues(ScriptTriggerType triggerType, const TriggerScriptData* triggerScriptData,
                                   const AbilityTriggerScript::ParameterMap* extraParams,
                                   const std::optional<std::string>& AbilityName,
                                   const std::optional<std::string>& Instructions,
                                   std::function<void()> doneCallback) {
    AbilityTriggerScript::ParameterValues values;
    if (Item && triggerScriptData) {
        const TriggerScriptDataVariant& variant = triggerScriptData->GetVariant(Item->VariantNo());
        // Trigger values are numbered from 1 but stored from 0. Passing this state lets values
        // marked as damage take the owner's boosts, while the minimum and maximum are the
        // variant's own figures. At level 4 of 10 the growth used is 3/9.
        for (int n = 1; n <= 6; ++n) {
            const std::size_t k = std::size_t(n - 1);
            values.vals[k] = Item->GetTriggerVal(n, triggerScriptData, this, Item->LevelGrowth());
            values.minVals[k] = variant.TriggerVals[k].MinVal();
            values.maxVals[k] = variant.TriggerVals[k].MaxVal();
        }
    }
    values.abilityName = Localised(AbilityName);
    values.instructions = Localised(Instructions);
    // A plain pointer to this state, so the values must not outlive it.
    values.abilityState = this;
    values.triggerType = triggerType;
    values.secondly = triggerScriptData && triggerScriptData->SecondlyEffect();
    values.callback = std::move(doneCallback);
    if (extraParams) {
        values.extraParams = *extraParams;
    }
    return values;
}

// The parameters for asking a script something: no extra parameters and no done callback. Used for
// CanUse, CanSwitchTargets and CalcPriority.
AbilityTriggerScript::ParameterValues AbilityState::QuestionParameters() {
    const TriggerScriptData* tsd = Item ? Item->TriggerScriptRow() : nullptr;
    std::optional<std::string> name;
    std::optional<std::string> instructions;
    if (Item && Item->Form()) {
        name = Item->Form()->NameKey();
    }
    if (tsd) {
        instructions = tsd->Instructions();
    }
    return BuildParameterValues(GetScriptTriggerType(), tsd, nullptr, name, instructions, nullptr);
}

bool AbilityState::CanSwitchTargets() {
    AbilityTriggerScript* script = GetTriggerScript();
    if (!script) {
        return true;
    }
    AbilityTriggerScript::ParameterValues values = QuestionParameters();
    return script->CanSwitchTargets(values);
}

// Rates the move as its unboosted damage plus the script's own rating, with PIN_PRIORITY added for
// a pinning move whose damage covers the target's health. With 100 health left and 120 damage,
// that is PIN_PRIORITY + 120 + the script's part. Priority is cleared first, so an early return
// leaves no rating from an earlier call.
int AbilityState::CacheAIAbilityPriority() {
    Priority = 0;
    const TriggerScriptData* tsd = Item ? Item->TriggerScriptRow() : nullptr;
    if (!ownerPlayer || !Item || !Item->Form() || !tsd) {
        return 0;
    }
    const int damage = Item->CalcDamage(nullptr, Item->LevelGrowth());
    if (Item->Form()->AutomaticPin) {
        const PlayerState* target = nullptr;
        if (BattleSceneRegistry::HasInstance()) {
            if (IBattleGame* game = BattleSceneRegistry::Instance()->BattleGame()) {
                target = game->GetCurrentTarget(ownerPlayer);
            }
        }
        const int targetHP = target && AbilityOwnerQueries::CurrentHP ? AbilityOwnerQueries::CurrentHP(*target) : 0;
        if (target && targetHP - damage <= 0) {
            Priority += AbilityTriggerScript::PIN_PRIORITY;
        } else if (AbilityOwnerQueries::ActiveAbilities) {
            // A pin that would not finish the target, or has no target, stays at 0 while another
            // move that is not a pin can be used. Other pins are passed over, so two of them do
            // not hold each other back.
            for (AbilityState* other : AbilityOwnerQueries::ActiveAbilities(*ownerPlayer)) {
                if (other && other != this && !(other->Item && other->Item->Form() && other->Item->Form()->AutomaticPin) &&
                    other->CanBeUsed()) {
                    return Priority;
                }
            }
        }
    }
    Priority += damage;
    if (AbilityTriggerScript* script = GetTriggerScript()) {
        AbilityTriggerScript::ParameterValues values = QuestionParameters();
        Priority += script->CalcPriority(values);
        return Priority;
    }
    // Reached when the row names no script or none could be made for it; the damage alone then
    // remains as the rating.
    Engine::Debug::LogError("AbilityTriggerScript \"" + tsd->TriggerScript() + "\" not defined in code!");
    return Priority;
}

// The base damage is already truncated to a whole number before the boosts are applied. A negative
// growth means the item's own.
int AbilityState::CalcDamageBoosted(const PlayerState* targetPlayer, const TriggerScriptData* tsd, float growth,
                                    CalculatedNumberComposite* calculatedDamage) {
    return CalcDamageBoosted(targetPlayer, float(Item ? Item->CalcDamage(tsd, growth) : 0), tsd, calculatedDamage);
}

// Applies the move boosts first, then the owner's percentage for the colour, and rounds up once at
// the end. With a composite the same steps are recorded in it and the result is read from there;
// it is not cleared first, so callers should pass a fresh one. Without an owner or an item the
// damage is only rounded up.
int AbilityState::CalcDamageBoosted(const PlayerState* targetPlayer, float damage, const TriggerScriptData* tsd,
                                    CalculatedNumberComposite* calculatedDamage) {
    if (!tsd && Item) {
        tsd = Item->TriggerScriptRow();
    }
    if (calculatedDamage) {
        calculatedDamage->Add(CalculatedNumberType::AbilityDamageBase, damage);
    }
    if (ownerPlayer && Item) {
        const GemType colour = Item->Form() ? Item->Form()->CostType() : GemType::None;
        const int moved = AbilityBoosts::ApplyMoveDamage(*Item, ownerPlayer, targetPlayer, damage, colour, Item->Type(),
                                                         tsd && tsd->SecondlyEffect(),
                                                         tsd ? std::string_view(tsd->TriggerScript()) : std::string_view(),
                                                         calculatedDamage);
        const float percent = AbilityOwnerQueries::AbilityDamageBoostPercent
                                  ? AbilityOwnerQueries::AbilityDamageBoostPercent(*ownerPlayer, colour)
                                  : 0.0f;
        const float factor = 1.0f + 0.01f * percent;
        if (!calculatedDamage) {
            // For example, 101 after the move boosts with 15 percent gives 116.15, returned as
            // 117.
            return int(std::ceil(factor * float(moved)));
        }
        // The value in moved is not used on this path: the composite was handed to ApplyMoveDamage
        // as well and carries the running result.
        calculatedDamage->Multiply(CalculatedNumberType::AbilityDamageBoostPercent, factor);
    } else if (!calculatedDamage) {
        return int(std::ceil(damage));
    }
    calculatedDamage->RoundUp();
    return calculatedDamage->GetFinalValue();
}
