// The status effects of one fighter or one team, in the order they were added. The owner refuses
// negative effects while it is immune, extends effects added again, counts them down per turn or
// per second, removes the expired ones and answers the rules' questions (damage boost totals,
// health due this turn).
#pragma once
#include <any>
#include <map>
#include <memory>
#include <vector>

#include "battle/effects/StatusEffectInfo.h"
#include "engine/objects/Event.h"

class StatusEffectOwner {
public:
    using EffectList = std::vector<std::unique_ptr<StatusEffectInfo>>;

    StatusEffectOwner() = default;
    StatusEffectOwner(const StatusEffectOwner&) = delete;
    StatusEffectOwner& operator=(const StatusEffectOwner&) = delete;

    // Raised after each addition and after each operation that removed an effect; never for an
    // extension.
    Engine::Event<StatusEffectOwner*> OnStatusEffectAddOrRemove;

    // The match's stream for the chance draws; none draws from the global generator.
    void SetRulesRandom(Engine::RandomStream* rules) { rules_ = rules; }
    Engine::RandomStream* RulesRandom() const { return rules_; }

    // Holds an Immunity effect, whatever its turns.
    bool IsImmune() const;

    // A ready-made effect (the timed ones); refused when negative and immune. Answers the effect
    // kept, or null.
    StatusEffectInfo* AddStatusEffect(std::unique_ptr<StatusEffectInfo> effect);
    HealthEffectInfo* AddHealthEffect(int hp, int turnCount, bool isAreaOfEffect);
    // Null when refused.
    DamageBoostInfo* AddDamageBoost(GemType color, int damageBoostPercent, int turnCount,
                                    DamageBoostInfo::DamageType damageType, DamageBoostInfo::Phase phase);
    DamageBoostInfo* AddDamageBoost(GXProto::GemType color, int damageBoostPercent, int turnCount,
                                    DamageBoostInfo::DamageType damageType, DamageBoostInfo::Phase phase);
    // A turn count of 0 adds nothing. With addToExistingEffect an effect of the type already held
    // is extended (unless it never runs out); processNow uses the effect once at once. Answers the
    // effect in the list, or null.
    RecurringEffectInfo* AddRecurringEffect(AbilityState* abilityState, int turnCount,
                                            RecurringEffectInfo::Callback callback, std::any param,
                                            RecurringEffectInfo::Types effectType, bool ignoreWhenPinned,
                                            bool processNow, bool addToExistingEffect);
    // Extends the effect of that type and chance when one is held, else adds one.
    TargetingEffectInfo* AddTargetingEffect(TargetingEffectInfo::Types type, int turnCount,
                                            int percentChance);

    bool HasRecurringEffect(RecurringEffectInfo::Types type) const { return FindRecurringEffect(type); }
    RecurringEffectInfo* FindRecurringEffect(RecurringEffectInfo::Types type) const;
    // A chance below 1 matches any.
    TargetingEffectInfo* FindTargetingEffect(TargetingEffectInfo::Types type, int percentChance) const;
    bool HasTargetingEffect(TargetingEffectInfo::Types type) const { return FindTargetingEffect(type, -1); }

    // The live list.
    const EffectList& GetStatusEffects() const { return statusEffectList_; }
    void RemoveStatusEffect(const StatusEffectInfo* effect);
    void RemoveAllStatusEffects();
    // Removes up to count effects of that sign, from the first; answers how many.
    int ClearStatusEffects(bool positive, int count);

    // The health each kind of health effect brings this turn (only effects marked since they were
    // added), counting them down.
    std::map<StatusEffectData::EffectType, int> CalculateHealthEffects();
    void SetTurnPassedForHealthEffects();
    // The summed percent of the boosts that match the colour (None: every colour), the kind of
    // damage and the phase of the turn (Offense on the user side's turn, else Defense).
    int CalculateDamageBoostPercent(GemType color, DamageBoostInfo::DamageType damageType) const;
    // The same over collapse-board colour bits: a boost counts when it shares a bit with the colour
    // asked for (the board's match-any test), or for every boost when None is asked for.
    int CalculateDamageBoostPercent(GXProto::GemType color, DamageBoostInfo::DamageType damageType) const;

    void ProcessDamageBoostEffects(bool isMyTeamsTurn);
    void ProcessRecurringEffects(bool isMyTeamsTurn);
    void ProcessTargetingEffects(bool isMyTeamsTurn, bool decrementTurnsLeft);
    // Uses one turn of the effect unless it never runs out or its callback holds it back.
    static void ProcessRecurringEffect(RecurringEffectInfo& info);
    void ProcessTimedStatusEffects(float duration);

    // Asks the tutorial to check its triggers for the battle; the tutorial defines it.
    static void CheckTutorialTriggers();

private:
    void Raise() { OnStatusEffectAddOrRemove.Invoke(this); }
    DamageBoostInfo* KeepDamageBoost(std::unique_ptr<DamageBoostInfo> effect);
    int SumDamageBoosts(int colourBits, DamageBoostInfo::DamageType damageType) const;
    // Removes the listed effects (walked from the last); true when any went.
    template <class Pred> bool RemoveWhere(Pred pred);

    EffectList statusEffectList_;
    Engine::RandomStream* rules_ = nullptr;
};
