/*
 * Keeps status effects in statusEffectList_, which owns them, and counts them down. The Add
 * methods refuse harmful effects while Immunity is held, and return a plain pointer that is good
 * until the list drops the effect. The Process methods for boosts, recurring, targeting and timed
 * effects age their own family, remove what reaches zero through RemoveWhere, and call Raise when
 * something was removed. Health effects need an order of calls: SetTurnPassedForHealthEffects must
 * mark them before CalculateHealthEffects lets them act. Damage boosts are summed on request, for
 * the phase of the running match.
 */
#include "battle/effects/StatusEffectOwner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerType.h"

namespace {

bool ColoursMatch(int asked, GemType boost) {
    // None asks for every boost; otherwise any shared colour bit matches (Rainbow holds them all).
    // Both boards' match-any colour tests are this bit test.
    return asked == 0 || (asked & int(boost)) != 0;
}

// Offense while the user's side plays, else Defense; without a running match nobody attacks.
DamageBoostInfo::Phase CurrentPhase() {
    // The answer is the same whichever owner asks: it follows whose turn the match says it is, not
    // the side that holds the boost.
    const IBattleGame* game =
        BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
    return game && game->CurrentTeam() == OrvCore::PlayerType::User() ? DamageBoostInfo::Phase::Offense
                                                                      : DamageBoostInfo::Phase::Defense;
}

bool FlagMatches(const StatusEffectInfo& effect, bool isMyTeamsTurn) {
    // An effect without its row has no turn of its own: it is never counted down.
    return effect.Data && effect.Data->IsExperiencedOnOwnTurn() == isMyTeamsTurn;
}

} // namespace

bool StatusEffectOwner::IsImmune() const {
    return HasRecurringEffect(RecurringEffectInfo::Types::Immunity);
}

template <class Pred> bool StatusEffectOwner::RemoveWhere(Pred pred) {
    bool removed = false;
    // Going backwards keeps the unvisited indexes valid after an erase. Some predicates also do
    // the countdown, so an effect must be passed to pred exactly once per call.
    for (std::size_t i = statusEffectList_.size(); i-- > 0;) {
        if (pred(*statusEffectList_[i])) {
            statusEffectList_.erase(statusEffectList_.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    }
    return removed;
}

StatusEffectInfo* StatusEffectOwner::AddStatusEffect(std::unique_ptr<StatusEffectInfo> effect) {
    // Immunity stops harmful effects alone, so a further Immunity, being positive, still gets in.
    // A refused effect is destroyed with its unique_ptr, and null tells the caller so.
    if (!effect || (!effect->isPositiveEffect() && IsImmune())) {
        return nullptr;
    }
    StatusEffectInfo* kept = effect.get();
    statusEffectList_.push_back(std::move(effect));
    Raise();
    return kept;
}

HealthEffectInfo* StatusEffectOwner::AddHealthEffect(int hp, int turnCount, bool isAreaOfEffect) {
    auto effect = std::make_unique<HealthEffectInfo>(hp, turnCount, isAreaOfEffect);
    HealthEffectInfo* kept = nullptr;
    if (effect->isPositiveEffect() || !IsImmune()) {
        kept = effect.get();
        statusEffectList_.push_back(std::move(effect));
        Raise();
    }
    // Reached even when immunity refused the effect, unlike in KeepDamageBoost, where a refusal
    // returns first.
    CheckTutorialTriggers();
    return kept;
}

DamageBoostInfo* StatusEffectOwner::AddDamageBoost(GemType color, int damageBoostPercent, int turnCount,
                                                   DamageBoostInfo::DamageType damageType,
                                                   DamageBoostInfo::Phase phase) {
    return KeepDamageBoost(
        std::make_unique<DamageBoostInfo>(color, damageBoostPercent, turnCount, damageType, phase));
}

DamageBoostInfo* StatusEffectOwner::AddDamageBoost(GXProto::GemType color, int damageBoostPercent,
                                                   int turnCount, DamageBoostInfo::DamageType damageType,
                                                   DamageBoostInfo::Phase phase) {
    return KeepDamageBoost(
        std::make_unique<DamageBoostInfo>(color, damageBoostPercent, turnCount, damageType, phase));
}

// Both AddDamageBoost overloads end here, so classic and collapse-board colours share one immunity
// rule. The effect must not be null: it is used without a test.
DamageBoostInfo* StatusEffectOwner::KeepDamageBoost(std::unique_ptr<DamageBoostInfo> effect) {
    if (!effect->isPositiveEffect() && IsImmune()) {
        return nullptr;
    }
    DamageBoostInfo* kept = effect.get();
    statusEffectList_.push_back(std::move(effect));
    Raise();
    CheckTutorialTriggers();
    return kept;
}

RecurringEffectInfo* StatusEffectOwner::AddRecurringEffect(
    AbilityState* abilityState, int turnCount, RecurringEffectInfo::Callback callback, std::any param,
    RecurringEffectInfo::Types effectType, bool ignoreWhenPinned, bool processNow, bool addToExistingEffect) {
    if (turnCount == 0) {
        return nullptr;
    }
    RecurringEffectInfo* existing = addToExistingEffect ? FindRecurringEffect(effectType) : nullptr;
    std::unique_ptr<RecurringEffectInfo> made;
    // When a held effect of the type is extended, callback and param are not used; that effect
    // keeps its own.
    if (!existing) {
        made = std::make_unique<RecurringEffectInfo>(abilityState, turnCount, std::move(callback),
                                                     std::move(param), effectType, ignoreWhenPinned);
    }
    RecurringEffectInfo& effect = existing ? *existing : *made;
    if (!effect.isPositiveEffect() && IsImmune()) {
        return nullptr;
    }
    // Runs before the new turns are added, so a held effect with 1 turn left and turnCount 2 goes
    // 1, 0, 2 when its callback allows the countdown.
    if (processNow) {
        ProcessRecurringEffect(effect);
    }
    if (existing) {
        // Zero is included because the step above may just have used the last turn. A negative
        // count is endless, and adding to it could make it finite: -1 + 3 is 2.
        if (existing->turnsLeft >= 0) {
            existing->turnsLeft += turnCount;
        }
        return existing;
    }
    // A one-turn effect used up by processNow never enters the list, so null here means spent
    // rather than refused.
    if (made->turnsLeft == 0) {
        return nullptr;
    }
    RecurringEffectInfo* kept = made.get();
    statusEffectList_.push_back(std::move(made));
    Raise();
    CheckTutorialTriggers();
    return kept;
}

TargetingEffectInfo* StatusEffectOwner::AddTargetingEffect(TargetingEffectInfo::Types type, int turnCount,
                                                           int percentChance) {
    // A chance below 1 finds an effect of the type whatever its chance, which it keeps. Asking for
    // Taunt at 50 while just one at 30 is held finds none, so a second Taunt is added beside it.
    TargetingEffectInfo* existing = FindTargetingEffect(type, percentChance);
    if (existing) {
        if (!existing->isPositiveEffect() && IsImmune()) {
            return nullptr;
        }
        if (existing->turnsLeft >= 0) {
            existing->turnsLeft += turnCount;
        }
        return existing;
    }
    auto made = std::make_unique<TargetingEffectInfo>(type, turnCount, percentChance);
    if (!made->isPositiveEffect() && IsImmune()) {
        return nullptr;
    }
    TargetingEffectInfo* kept = made.get();
    statusEffectList_.push_back(std::move(made));
    Raise();
    CheckTutorialTriggers();
    return kept;
}

RecurringEffectInfo* StatusEffectOwner::FindRecurringEffect(RecurringEffectInfo::Types type) const {
    for (const auto& effect : statusEffectList_) {
        if (auto* recurring = dynamic_cast<RecurringEffectInfo*>(effect.get());
            recurring && recurring->Type == type) {
            return recurring;
        }
    }
    return nullptr;
}

TargetingEffectInfo* StatusEffectOwner::FindTargetingEffect(TargetingEffectInfo::Types type,
                                                            int percentChance) const {
    for (const auto& effect : statusEffectList_) {
        auto* targeting = dynamic_cast<TargetingEffectInfo*>(effect.get());
        if (targeting && targeting->Type == type &&
            (percentChance < 1 || targeting->percentChance == percentChance)) {
            return targeting;
        }
    }
    return nullptr;
}

void StatusEffectOwner::RemoveStatusEffect(const StatusEffectInfo* effect) {
    // The pointer is compared, never followed; null or an effect held elsewhere finds nothing, and
    // Raise is not called.
    auto at = std::find_if(statusEffectList_.begin(), statusEffectList_.end(),
                           [effect](const auto& held) { return held.get() == effect; });
    if (at == statusEffectList_.end()) {
        return;
    }
    statusEffectList_.erase(at);
    Raise();
}

void StatusEffectOwner::RemoveAllStatusEffects() {
    if (statusEffectList_.empty()) {
        return;
    }
    statusEffectList_.clear();
    Raise();
}

int StatusEffectOwner::ClearStatusEffects(bool positive, int count) {
    if (count < 1) {
        return 0;
    }
    int removed = 0;
    // New effects go to the end of the list, so the oldest matching ones are removed first. With
    // Bleed, Dodge and Heal held in that order, positive true and count 1 remove Dodge.
    for (auto at = statusEffectList_.begin(); at != statusEffectList_.end() && removed < count;) {
        if ((*at)->isPositiveEffect() == positive) {
            at = statusEffectList_.erase(at);
            ++removed;
        } else {
            ++at;
        }
    }
    if (removed > 0) {
        Raise();
    }
    return removed;
}

std::map<StatusEffectData::EffectType, int> StatusEffectOwner::CalculateHealthEffects() {
    std::map<StatusEffectData::EffectType, int> totals;
    const bool removed = RemoveWhere([&totals](StatusEffectInfo& effect) {
        auto* health = dynamic_cast<HealthEffectInfo*>(&effect);
        // An effect not yet marked is neither applied nor counted down, so it loses no turn by
        // waiting.
        if (!health || !health->turnPassed) {
            return false;
        }
        // An effect of hp -50 with 2 turns adds -50 in this call and in the next, then is removed.
        // One that starts at 0 turns adds nothing; a negative count adds each time and stays.
        if (health->turnsLeft != 0) {
            // Effects without a row are summed together under Unknown, so their hp still reaches
            // the caller.
            const auto type = health->Data ? health->Data->Type() : StatusEffectData::EffectType::Unknown;
            totals[type] += health->hp;
        }
        if (health->turnsLeft > 0) {
            --health->turnsLeft;
        }
        return health->turnsLeft == 0;
    });
    if (removed) {
        Raise();
    }
    return totals;
}

void StatusEffectOwner::SetTurnPassedForHealthEffects() {
    for (const auto& effect : statusEffectList_) {
        if (auto* health = dynamic_cast<HealthEffectInfo*>(effect.get())) {
            health->turnPassed = true;
        }
    }
}

int StatusEffectOwner::CalculateDamageBoostPercent(GemType color,
                                                   DamageBoostInfo::DamageType damageType) const {
    return SumDamageBoosts(int(color), damageType);
}

int StatusEffectOwner::CalculateDamageBoostPercent(GXProto::GemType color,
                                                   DamageBoostInfo::DamageType damageType) const {
    return SumDamageBoosts(int(color), damageType);
}

int StatusEffectOwner::SumDamageBoosts(int colourBits, DamageBoostInfo::DamageType damageType) const {
    const DamageBoostInfo::Phase phase = CurrentPhase();
    int sum = 0;
    for (const auto& effect : statusEffectList_) {
        const auto* boost = dynamic_cast<const DamageBoostInfo*>(effect.get());
        if (boost && boost->DoesMatchDamageType(damageType) && boost->DoesMatchPhase(phase) &&
            boost->turnsLeft > 0 && ColoursMatch(colourBits, boost->color)) {
            // Percents are added, not multiplied: 20 and -5 give 15.
            sum += boost->damageBoostPercent;
        }
    }
    return sum;
}

void StatusEffectOwner::ProcessDamageBoostEffects(bool isMyTeamsTurn) {
    const bool removed = RemoveWhere([isMyTeamsTurn](StatusEffectInfo& effect) {
        // The type test must come first: FlagMatches on a timed stat change, whose row type is
        // Unknown, would log an error.
        if (!dynamic_cast<DamageBoostInfo*>(&effect) || !FlagMatches(effect, isMyTeamsTurn)) {
            return false;
        }
        if (effect.turnsLeft > 0) {
            --effect.turnsLeft;
        }
        return effect.turnsLeft == 0;
    });
    if (removed) {
        Raise();
    }
}

void StatusEffectOwner::ProcessRecurringEffects(bool isMyTeamsTurn) {
    const bool removed = RemoveWhere([isMyTeamsTurn](StatusEffectInfo& effect) {
        auto* recurring = dynamic_cast<RecurringEffectInfo*>(&effect);
        if (!recurring || !FlagMatches(effect, isMyTeamsTurn)) {
            return false;
        }
        // The callback may hold the count, in which case turnsLeft stays above 0 and the effect is
        // kept.
        ProcessRecurringEffect(*recurring);
        return recurring->turnsLeft == 0;
    });
    if (removed) {
        Raise();
    }
}

void StatusEffectOwner::ProcessTargetingEffects(bool isMyTeamsTurn, bool decrementTurnsLeft) {
    // Without the decrement nothing is removed either, not even an effect already at 0.
    if (!decrementTurnsLeft) {
        return;
    }
    const bool removed = RemoveWhere([isMyTeamsTurn](StatusEffectInfo& effect) {
        if (!dynamic_cast<TargetingEffectInfo*>(&effect) || !FlagMatches(effect, isMyTeamsTurn)) {
            return false;
        }
        if (effect.turnsLeft > 0) {
            --effect.turnsLeft;
        }
        return effect.turnsLeft == 0;
    });
    if (removed) {
        Raise();
    }
}

void StatusEffectOwner::ProcessRecurringEffect(RecurringEffectInfo& info) {
    // Endless and spent effects stop here, so their callback is not called.
    if (info.turnsLeft < 1) {
        return;
    }
    if (info.effectCallback && !info.effectCallback(info.effectCallbackParam)) {
        return;
    }
    --info.turnsLeft;
}

void StatusEffectOwner::ProcessTimedStatusEffects(float duration) {
    const bool removed = RemoveWhere([duration](StatusEffectInfo& effect) {
        auto* timed = dynamic_cast<TimedStatusEffectInfo*>(&effect);
        if (!timed) {
            return false;
        }
        if (timed->remainingDuration > 0) {
            // Clamped to 0 so that overshooting, such as 0.25 left with 0.5 passed, ends the
            // effect instead of leaving a negative value, which would mean endless.
            timed->remainingDuration = std::max(0.0f, timed->remainingDuration - duration);
        }
        // A negative duration never gets here: it never runs out.
        return std::fabs(timed->remainingDuration) < std::numeric_limits<float>::denorm_min();
    });
    if (removed) {
        Raise();
    }
}
