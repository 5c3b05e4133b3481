// A move during one match: the item in a fighter's hands, with a meter that fills towards the
// move's cost, a cooldown in turns, the script that carries out its effect (one instance per
// trigger-script row, kept for the match), the parameters handed to that script, the usability
// test, the computer opponent's priority and the boosted damage it deals.
//
// Of the owning fighter (PlayerState) this class calls Type() (the side) and Character() (the
// character, for the boosts). What belongs to the fighter's match rules it reaches through
// AbilityOwnerQueries, which the fighter's own code fills once:
//   ShouldSkipTurn           PlayerState::ShouldSkipTurn()
//   HasAbilityBlock          a recurring status effect of type AbilityBlock on the fighter
//   AbilityDamageBoostPercent PlayerState::CalculateDamageBoostPercent(colour, damage type Ability)
//   ActiveAbilities          the fighter's active set (PlayerState::AbilitySet, nulls for empty slots)
//   CurrentHP                the fighter's current HP, as a finisher compares its damage against it
// Until they are filled a fighter never skips turns, is never blocked, has no damage boost, no
// other abilities and 0 HP.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/model/PlayerType.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "core/Delegate.h"
#include "core/data/GemType.h"

class CalculatedNumberComposite;
class PlayerState;
class TriggerScriptData;

struct AbilityOwnerQueries {
    static inline std::function<bool(const PlayerState&)> ShouldSkipTurn;
    static inline std::function<bool(const PlayerState&)> HasAbilityBlock;
    static inline std::function<float(const PlayerState&, GemType)> AbilityDamageBoostPercent;
    static inline std::function<std::vector<AbilityState*>(const PlayerState&)> ActiveAbilities;
    static inline std::function<int(const PlayerState&)> CurrentHP;
};

class AbilityState {
public:
    // Whether moves of a board colour are locked.
    using AbilityLockedCallback = std::function<bool(GemType)>;

    AbilityState() = default;
    virtual ~AbilityState() = default;
    AbilityState(const AbilityState&) = delete;
    AbilityState& operator=(const AbilityState&) = delete;

    // A new state: Init, then the lock callback; a move without cost starts on cooldown; last the
    // level-bonus callback goes onto the item (a null one clears it).
    static std::unique_ptr<AbilityState> Create(PlayerState* player, std::shared_ptr<AbilityItem> item,
                                                bool isConsumable,
                                                AbilityItem::LevelBonusCallback getAbilityLevelBonusCallback = {},
                                                AbilityLockedCallback isabilitylockedcallback = {});
    // Owner and side (User without a player), item, empty meter, meter size, the starting meter
    // (not for consumables), the script.
    void Init(PlayerState* player, std::shared_ptr<AbilityItem> item, bool isConsumable);
    // Empties the meter, clears the charged turns and fills the starting meter; the cooldown
    // stays.
    void Reset();
    // The meter's size: the item's cost after the owner's cost reductions.
    void UpdateMaxFillAmount();

    // ---- meter ------------------------------------------------------------------------------
    // The fill clamped to 0..MaxFillAmount; the change is returned and, when not 0 and asked
    // for, CostFilledEvent is raised. A locked colour changes nothing and returns 0.
    float SetAbilityMeter(float costFilled, bool triggerCostFilledEvent);
    float FillAbilityMeter(float fillAmount, bool triggerCostFilledEvent);
    int GetMaxFillAmount() const { return MaxFillAmount; }
    int GetLinkBasedCost() const { return MaxFillAmount; }
    float CalcRemainingFillAmount() const { return float(MaxFillAmount) - CostFilled; }
    // CostFilled / MaxFillAmount clamped to 0..1; a meter of size 0 counts as full.
    float GetFillPercent() const;
    bool IsFilledBy(GemType gemType) const;

    // ---- use and cooldown -----------------------------------------------------------------
    virtual bool CanBeUsed();
    void Use();
    bool DecrementCooldown();
    void IncrementChargedTurnCount();
    int GetTurnCountAfterAbilityFilled() const { return chargedTurnCount; }
    // Needs a lock callback; without one the colour counts as unlocked.
    virtual bool IsAbilityLockedByGem() const;
    bool IsFinisher() const;
    bool IsSubmission() const;
    bool IsDefensive() const;
    // Higher item priority first: negative when this one comes first.
    virtual int CompareTo(const AbilityState& other) const;
    ScriptTriggerType GetScriptTriggerType() const;

    // ---- script ---------------------------------------------------------------------------
    AbilityTriggerScript* GetTriggerScript();
    // The script of a row, made on first use and cached under the row's id, also when none
    // could be made.
    AbilityTriggerScript* GetTriggerScript(const TriggerScriptData* triggerScriptData);
    AbilityTriggerScript::ParameterValues
    BuildParameterValues(ScriptTriggerType triggerType, const TriggerScriptData* triggerScriptData,
                         const AbilityTriggerScript::ParameterMap* extraParams,
                         const std::optional<std::string>& AbilityName,
                         const std::optional<std::string>& Instructions, std::function<void()> doneCallback);
    bool CanSwitchTargets();

    // ---- computer priority and damage -------------------------------------------------------
    int CacheAIAbilityPriority();
    // The damage against the target after the owner's move-damage buffs and damage-boost
    // percent, rounded up. With a breakdown the steps are recorded in it and the value returned
    // is the breakdown's final value, not the smallest int as a marker: a caller that deals the
    // number it gets back would otherwise heal by two billion.
    int CalcDamageBoosted(const PlayerState* targetPlayer, const TriggerScriptData* tsd, float growth,
                          CalculatedNumberComposite* calculatedDamage);
    int CalcDamageBoosted(const PlayerState* targetPlayer, float damage, const TriggerScriptData* tsd,
                          CalculatedNumberComposite* calculatedDamage);

    PlayerState* OwnerPlayer() const { return ownerPlayer; }
    const OrvCore::PlayerType& Owner() const { return *Owner_; }
    int Index = 0;
    int Priority = 0;
    int AbilityPriorityOrdinal = 0;

    OrvCore::Delegate<> CostFilledEvent;
    std::shared_ptr<AbilityItem> Item;
    std::map<std::string, std::unique_ptr<AbilityTriggerScript>, std::less<>> TriggerScripts;
    float CurrentCooldown = 0;
    float CostFilled = 0;
    int MaxFillAmount = 0;
    AbilityLockedCallback isAbilityLockedCallback;
    int chargedTurnCount = 0;

    // Whether the state rolls its success (a randomised state of a mode above this layer).
    bool IsRandomized() const { return randomized_; }

protected:
    // Set by the randomised states as they are made.
    bool randomized_ = false;

private:
    bool ColourLocked() const;
    // The parameters the usability, priority and target-switch questions hand the script.
    AbilityTriggerScript::ParameterValues QuestionParameters();

    PlayerState* ownerPlayer = nullptr;
    const OrvCore::PlayerType* Owner_ = &OrvCore::PlayerType::User();
};

namespace AbilityStateExtensions {
// A randomised state (the basketball mode's rolled shot) whose meter is smaller than 1: its
// success comes from its stored chance instead of its fill.
inline bool UsesSuccessChance(const AbilityState& abilityState) {
    return abilityState.IsRandomized() && abilityState.MaxFillAmount < 1;
}
} // namespace AbilityStateExtensions

// An ability an objective asks for: the part of the value before the first ':'.
struct AbilityObjectiveRequirement {
    std::string abilityID;
    void Populate(const std::string& value) { abilityID = value.substr(0, value.find(':')); }
};
