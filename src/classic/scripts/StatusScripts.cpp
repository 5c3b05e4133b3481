// The scripts that put status effects on fighters or take them away: the recurring effects, the
// targeting effects, the stun, the timed stat change and the clearing of effects.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/effects/StatusEffectOwner.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "crew/boosts/BoostController.h"
#include "engine/util/Log.h"

using namespace ClassicScripts;

namespace {
// Puts status effects on fighters or teams and clears them, through scripts registered by name.
// Two templates cover the recurring and targeting effects: they boost the values where their type
// calls for it, then leave the rest to their base class. The other three work directly on the
// fighters or the team's effects, and they end by calling ChangeGameState on every path, even when
// nothing was applied. The registration at the end fixes the side of each templated effect and
// whether a recurring one adds to an existing one.
BoostController& Boosts() { return BoostController::Instance(); }
using RT = RecurringEffectInfo::Types;

// One recurring effect: its type, whether it lands on the owner's side, whether its turns are
// unlimited, whether it adds to an existing one, and its parameter and boost.
template <RT Type, bool OwnSide, bool AddToExisting> class Recurring : public RecurringEffectAbilityTriggerScript {
public:
    // The branch is chosen at compile time from the effect type. Types without a branch, such as
    // Dodge, HealBlock and Immunity, pass on value 2 as their turns, unboosted and with an empty
    // parameter.
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const bool boost = Boostable(values);
        int turns = Val(values, 2);
        std::any param;
        if constexpr (Type == RT::AbilityBlock) {
            if (boost) {
                turns = Boosts().ApplyAbilityBlockTurns(Owner(ability), float(turns), Secondly(values));
            }
        } else if constexpr (Type == RT::Counter) {
            // For this type value 2 is the damage, so it cannot also be the turn count and -1 is
            // passed instead. The damage travels as an int inside the any, and a reader has to
            // cast to exactly that type.
            int damage = Val(values, 2);
            if (boost) {
                damage = Boosts().ApplyCounterDmg(Owner(ability), float(damage), Secondly(values));
            }
            param = damage;
            turns = -1;
        } else if constexpr (Type == RT::Expose) {
            if (boost) {
                turns = Boosts().ApplyExposeTurns(Owner(ability), float(turns), Secondly(values));
            }
            // Only the turns are boosted; value 3 goes along as it was read.
            param = Val(values, 3);
        }
        ActivateRecurringEffect(values, Type, OwnSide, turns, AddToExisting, nullptr, param);
    }
    int CalcPriority(ParameterMap&) override { return BASE_PRIORITY; }
};

template <TargetingEffectInfo::Types Type, bool OwnSide> class Targeting : public TargetingEffectAbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        if constexpr (Type == TargetingEffectInfo::Types::Taunt) {
            if (Boostable(values)) {
                PlayerState* owner = Owner(Ability(values));
                // The activation call below takes only the map, so boosted numbers have to be
                // written back into it before that call. Other types leave the map as it came.
                values["val1"] = Boosts().ApplyTauntChance(owner, float(Val(values, 1)), Secondly(values));
                values["val2"] = Boosts().ApplyTauntTurns(owner, float(Val(values, 2)), Secondly(values));
            }
        }
        ActivateTargetingEffect(values, Type, OwnSide);
    }
    int CalcPriority(ParameterMap&) override { return BASE_PRIORITY; }
};

// A missing ability, item or form counts as no team effect, so callers need no null checks of
// their own.
bool TeamEffect(const AbilityState* ability) {
    return ability && ability->Item && ability->Item->Form() && ability->Item->Form()->IsTeamEffect;
}

class Stun : public AbilityTriggerScript {
public:
    // Value 1 picks who is stunned, 1 for the owner and anything else for the current target, and
    // value 2 gives the turns. The turns are tested after the boost, so a boost can still decide
    // whether the stun lands.
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int who = ReadValue<int>(values, "TriggerMinVal1");
        int turns = Val(values, 2);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (IsBoostableAbility(trigger)) {
            turns = Boosts().ApplyStunTurns(Owner(ability), float(turns), Secondly(values));
        }
        if (turns > 0 && ability) {
            std::vector<PlayerState*> players;
            const IBattleGame* game = Game();
            PlayerState* target = GetCurrentTarget(ability);
            if (TeamEffect(ability) && game) {
                // The target's own side wins over the assumed one. Sides are 0 and 1, so without a
                // typed target an owner on side 0 gives 1 - 0 = 1, the opposing side.
                const int side = who == 1 ? OwnerSide(ability) : (target && target->Type() ? target->Type()->Index() : 1 - OwnerSide(ability));
                players = game->GetActivePlayers(side);
            } else {
                // This may add a null, for instance when there is no current target; the loop
                // below skips it. A team effect without a running game also ends up here and
                // reaches one fighter at most.
                players.push_back(who == 1 ? Owner(ability) : target);
            }
            for (PlayerState* player : players) {
                if (player) {
                    // The any must hold a plain PlayerState pointer, because the callback casts to
                    // exactly that type.
                    player->AddRecurringEffect(ability, turns, StunCallback, std::any(player), RT::SkipNumberOfTurns, true,
                                               false, true);
                }
            }
        }
        ChangeGameState(trigger);
    }
    // Rates the stun by its unboosted length: 3 turns give three times the base priority. It is 0
    // when there are no turns or the target is on side 0, while a missing target does not lower
    // it.
    int CalcPriority(ParameterMap& values) override {
        const PlayerState* target = GetCurrentTarget(Ability(values));
        const int turns = Val(values, 2);
        if (turns < 1 || (target && target->Type() && target->Type()->Index() == 0)) {
            return 0;
        }
        return turns * BASE_PRIORITY;
    }
    bool CanSwitchTargets(ParameterMap&) override { return false; }
    using AbilityTriggerScript::CanSwitchTargets;

    // A pinned or submitting fighter's turn does not count down the stun; no fighter here is.
    static bool StunCallback(const std::any& param) {
        // A failed cast gives null and the result is then true, so the stun counts down. Storing a
        // pointer to const in the any would therefore silently switch off the check for pinned and
        // submitting fighters.
        const PlayerState* const* player = std::any_cast<PlayerState*>(&param);
        return !(player && *player && ((*player)->pinned() || (*player)->inSubmission()));
    }
};

class ClearEffect : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        // Chance and count are raised to at least 1, so a row with 0 in either still rolls with 1
        // and clears with a count of 1.
        const int chance = std::max(1, Val(values, 1));
        const std::string positivity = ReadValue<std::string>(values, "TriggerMinVal2");
        const int count = std::max(1, Val(values, 3));
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        std::string lower = positivity;
        // Lowering lets a row say Positive or POSITIVE. The character goes in as unsigned because
        // tolower is undefined for negative values other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (lower != "positive" && lower != "negative") {
            // A row error: logged, and the board is still handed back so the turn goes on.
            Engine::Debug::LogError("Invalid ClearEffect MinVal2 (positivity): " + positivity);
            ChangeGameState(trigger);
            return;
        }
        const bool positive = lower == "positive";
        // One roll decides for all targets together, so either each of them is cleared or none is.
        // The same flag goes to the target lookup and to the clearing, which keeps the two in
        // agreement.
        if (Roll(chance)) {
            for (PlayerState* player : GetCurrentTargets(ability, positive)) {
                if (player) {
                    player->ClearStatusEffects(positive, count);
                }
            }
        }
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap&) override { return BASE_PRIORITY; }
    // Only a row holding exactly negative forbids switching. A missing value, or one that is not a
    // string, allows it.
    bool CanSwitchTargets(ParameterMap& values) override {
        const auto at = values.find("TriggerMinVal2");
        const std::string* text = at != values.end() ? std::any_cast<std::string>(&at->second) : nullptr;
        return !(text && *text == "negative");
    }
    using AbilityTriggerScript::CanSwitchTargets;
};

class ActivateStatChangeEffect : public AbilityTriggerScript {
public:
    using AbilityTriggerScript::Trigger;
    // Value 1 is a signed percentage, value 2 the duration and the lower end of value 3 the stat.
    // The vals and minVals arrays count from 0, so each index is one below the value's number.
    void Trigger(ParameterValues& values) override {
        // Converting before dividing keeps the fraction: 25 becomes 0.25, where whole number
        // division would give 0.
        const float fraction = float(values.vals[0]) / 100.0f;
        const float duration = float(values.vals[1]);
        const std::string* stat = std::any_cast<std::string>(&values.minVals[2]);
        // Any other text, or a value that is not a string, leaves the flag false.
        const bool offense = stat && *stat == "Offense";
        AbilityState* ability = values.abilityState;
        const int ownSide = OwnerSide(ability);
        // The sign chooses the team: 25 goes to the owner's side and -20 to the other, with 0
        // counted as the owner's. This is settled before the multiplier, which therefore cannot
        // change the side.
        const int side = fraction >= 0 ? ownSide : 1 - ownSide;
        float multiplier = 1;
        if (const PlayerState* owner = Owner(ability)) {
            for (const auto& effect : owner->GetStatusEffects()) {
                if (const auto* m = dynamic_cast<const StatChangeMultiplierStatusEffect*>(effect.get())) {
                    // Bonuses add up instead of compounding: two effects of 0.5 make 1 + 0.5 + 0.5
                    // = 2, so a change of 0.25 becomes 0.5. They come from the owner's effects
                    // even when the change goes to the other team.
                    multiplier += m->boostPercent;
                }
            }
        }
        // The current match's team effects (not another mode's teams).
        if (const IBattleGame* game = Game()) {
            if (StatusEffectOwner* team = game->GetTeamStatusEffects(side)) {
                team->AddStatusEffect(std::make_unique<StatChangeStatusEffect>(fraction * multiplier, duration, offense));
            }
        }
        // Handed back like every side-only script: the classic driver waits for the script to
        // end an active use, and without it the board would stay in its ability state.
        ChangeGameState(values.triggerType);
    }
};
} // namespace

namespace ClassicScripts {
void RegisterStatusScripts(std::vector<std::string>& names) {
    // The string is the key a script is registered under, and it need not match the class name, as
    // the templated entries show.
    auto add = [&names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        names.emplace_back(name);
    };
    // The first flag puts the effect on the owner's side and the second lets it add to an existing
    // one. Both are plain bools, so swapped flags would compile: HealBlock with true, false would
    // land on the owner's own side.
    add.template operator()<Recurring<RT::AbilityBlock, false, false>>("AbilityBlock");
    add.template operator()<Recurring<RT::Counter, true, false>>("Counter");
    add.template operator()<Recurring<RT::Dodge, true, true>>("Dodge");
    add.template operator()<Recurring<RT::Expose, false, false>>("Expose");
    add.template operator()<Recurring<RT::HealBlock, false, true>>("HealBlock");
    add.template operator()<Recurring<RT::Immunity, true, true>>("Immunity");
    add.template operator()<Targeting<TargetingEffectInfo::Types::Taunt, true>>("Taunt");
    add.template operator()<Targeting<TargetingEffectInfo::Types::Stealth, true>>("Stealth");
    add.template operator()<Targeting<TargetingEffectInfo::Types::Confusion, false>>("Confusion");
    add.template operator()<Targeting<TargetingEffectInfo::Types::Berserk, false>>("Berserk");
    add.template operator()<Stun>("Stun");
    add.template operator()<ClearEffect>("ClearEffect");
    add.template operator()<ActivateStatChangeEffect>("ActivateStatChangeEffect");
}
} // namespace ClassicScripts
