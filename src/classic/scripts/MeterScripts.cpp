// The scripts that work on the abilities' charge: fill, drain and steal meters by colour, trade
// meter for a damage boost or a heal, raise or lower ability levels, change damage by colour.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/effects/BattleHudAbilityEffectsController.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/scripts/ClassicScriptRules.h"

using namespace ClassicScripts;

namespace {
// An ability matches a colour mask when its cost colour shares a bit with it.
bool Matches(const AbilityState& ability, GemType mask) { return (int(CostColour(&ability)) & int(mask)) != 0; }

// The pointers are borrowed from the player's AbilitySet, which keeps ownership, so the list must
// not outlive the player. A null player gives an empty list, which lets callers pass a missing
// target or owner straight in.
std::vector<AbilityState*> MatchingAbilities(const PlayerState* player, GemType mask) {
    std::vector<AbilityState*> found;
    if (!player) {
        return found;
    }
    for (const std::unique_ptr<AbilityState>& ability : player->AbilitySet) {
        if (ability && Matches(*ability, mask)) {
            found.push_back(ability.get());
        }
    }
    return found;
}

// What the meter can still take: a maximum of 12 with 9.5 filled leaves 2.5. Kept as a float
// because meters can hold fractions.
float Remaining(const AbilityState& a) { return float(a.GetMaxFillAmount()) - a.CostFilled; }

// Null where the HUD has no effects controller; callers then run their effect at once instead of
// waiting for stamps.
BattleHudAbilityEffectsController* Stamps() {
    return BattleHudAbilityEffectsController::HasInstance() ? BattleHudAbilityEffectsController::Instance() : nullptr;
}

// Fill (or drain) every matching ability of every player of one side once the stamps are done.
template <bool Drain> class StampedMeterChange : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        // The effect captures nothing and reads all it needs from the map it is given, so the same
        // code serves the call after the stamps and the direct call without a HUD.
        auto effect = [](const ParameterMap& done) {
            AbilityState* ability = Ability(done);
            const int amount = Val(done, 1);
            const GemType mask = ReadValue<GemType>(done, "TriggerMinVal2");
            const IBattleGame* game = Game();
            // The two sides are numbered 0 and 1, so 1 - side names the opponent: draining acts
            // there, filling on the owner's own side.
            const int side = Drain ? 1 - OwnerSide(ability) : OwnerSide(ability);
            // Without a game the list is empty, no meter changes, and the state is still handed
            // back below.
            for (PlayerState* player : game ? game->GetTeamPlayers(side) : std::vector<PlayerState*>{}) {
                for (AbilityState* a : MatchingAbilities(player, mask)) {
                    a->FillAbilityMeter(float(Drain ? -amount : amount), true);
                }
            }
            ChangeGameState(TriggerTypeOf(done));
        };
        if (BattleHudAbilityEffectsController* stamps = Stamps()) {
            // Read now: a row error inside the callback still hands back by this use's own type,
            // so a countdown or trap use leaves the board's state alone.
            const ScriptTriggerType trigger = TriggerTypeOf(values);
            // The callback keeps copies of effect and trigger rather than references, because it
            // may run after Trigger has returned and its locals are gone.
            stamps->StampEffectSequenceForNonBoardTargets(values, Drain, [effect, trigger](const ParameterMap& done) {
                try {
                    effect(done);
                } catch (const DataError&) {
                    // Effect threw before its own hand-back, so the state is handed back here;
                    // without this the use would never report that it is done.
                    ChangeGameState(trigger);
                }
            }, StampTargetEnum::Ability, 0);
        } else {
            // With no callback in between, a DataError from the effect goes straight on to
            // Trigger's caller.
            effect(values);
        }
    }
    int CalcPriority(ParameterMap&) override { return BASE_PRIORITY; }
    // Filling may switch targets, draining may not. The using line after it keeps the base's other
    // overloads visible, which this override would otherwise hide.
    bool CanSwitchTargets(ParameterMap&) override { return !Drain; }
    using AbilityTriggerScript::CanSwitchTargets;
};

// Fills at once and without stamps, and only for the ability's current targets, where
// StampedMeterChange takes all the players of a side.
class GenerateColorMP : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int amount = Val(values, 1);
        const GemType mask = ReadValue<GemType>(values, "TriggerMinVal2");
        // The row's values are all read before the first meter moves, so a value that fails to
        // read leaves the meters as they were.
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        for (PlayerState* player : GetCurrentTargets(ability, false)) {
            for (AbilityState* a : MatchingAbilities(player, mask)) {
                a->FillAbilityMeter(float(amount), true);
            }
        }
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int amount = Val(values, 1);
        double c = 0;
        for (AbilityState* a : MatchingAbilities(Owner(ability), ReadValue<GemType>(values, "TriggerMinVal2"))) {
            // Only what fits counts. With amount 5 and meters lacking 3 and 8, this adds 3 + 5 =
            // 8, and the first, which the fill completes, earns BASE_PRIORITY as well unless it is
            // the ability being scored.
            c += std::min(double(amount), double(Remaining(*a)));
            if (float(amount) >= Remaining(*a) && a != ability) {
                c += BASE_PRIORITY;
            }
        }
        // Rounded up so that a gain of a fraction still counts; with nothing to gain the use
        // scores 0 rather than BASE_PRIORITY.
        return c > 0 ? int(std::ceil(c)) + BASE_PRIORITY : 0;
    }
};

class StealMPByColor : public AbilityTriggerScript {
    // The stolen amount flies from the drained meter to the owner's in the stolen colours and fills
    // it when it lands; where the HUD shows neither meter it lands after the flight's time, and
    // without the HUD's effects at once. The hand-back does not wait: the flight is presentation.
    static void FlyMeter(const AbilityState* from, AbilityState* to, int amount, GemType colours) {
        // No controller means no flight that could call back, so the meter is filled here and now.
        if (!BattleHudVFXController::HasInstance()) {
            to->FillAbilityMeter(float(amount), true);
            return;
        }
        BattleHudVFXController* vfx = BattleHudVFXController::Instance();
        // The receiver travels as a std::any holding exactly AbilityState*. FlyFXDoneCallback
        // casts to that same type, so storing another pointer type here would make the landing
        // fill nothing.
        const OnFlyFXDoneCallbackData data{nullptr, float(amount), 1, std::any(to)};
        // The hook may be unset and may find no meter; either way the end is null and the flight
        // runs without an object.
        Engine::Component* start = MeterTargetHook ? MeterTargetHook(from) : nullptr;
        Engine::Component* end = MeterTargetHook ? MeterTargetHook(to) : nullptr;
        // The test stops at the first missing end, so GenericFlyFX never sees a null one. When it
        // returns false the same callback and data go to FlyWithoutObject, so the fill does not
        // depend on the picture.
        if (!start || !end ||
            !vfx->GenericFlyFX(nullptr, BattleHudVFXController::TargetPosition(start->transform()), end->transform(),
                               colours, &FlyFXDoneCallback, &data)) {
            vfx->FlyWithoutObject(&FlyFXDoneCallback, &data);
        }
    }
    static void FlyFXDoneCallback(const OnFlyFXDoneCallbackData& landed) {
        // The pointer form of any_cast gives null on a wrong type instead of throwing, so a
        // landing without a usable receiver is passed over.
        if (AbilityState* const* to = std::any_cast<AbilityState*>(&landed.param); to && *to) {
            (*to)->FillAbilityMeter(float(int(landed.amount)), true);
        }
    }

public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int amount = Val(values, 1);
        const GemType mask = ReadValue<GemType>(values, "TriggerMinVal2");
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        PlayerState* target = GetCurrentTarget(ability);
        bool any = false;
        // Looks for at least one matching meter with something in it. If there is none, the use
        // ends below before any stamps play.
        for (AbilityState* a : MatchingAbilities(target, mask)) {
            any = any || a->CostFilled > 0;
        }
        if (!any) {
            ChangeGameState(trigger);
            return;
        }
        auto effect = [](const ParameterMap& done) {
            AbilityState* owned = Ability(done);
            const int stealing = Val(done, 1);
            const GemType colours = ReadValue<GemType>(done, "TriggerMinVal2");
            // Target and colours are looked up again from the map handed in, so the theft hits
            // whoever is the current target when the stamps are done.
            for (AbilityState* from : MatchingAbilities(GetCurrentTarget(owned), colours)) {
                // FillAbilityMeter returns the signed change, so a meter holding less than asked
                // yields only what it had, and a meter that did not move is skipped by the test
                // below.
                const float drained = from->FillAbilityMeter(float(-stealing), true);
                if (drained < 0) {
                    // The amount is not shared out: two enemy meters drained by 4 each send 4 + 4
                    // = 8 to each matching ability of the owner. The cast drops fractions, so 2.5
                    // drained flies as 2.
                    for (AbilityState* to : MatchingAbilities(Owner(owned), colours)) {
                        FlyMeter(from, to, int(-drained), colours);
                    }
                }
            }
            ChangeGameState(TriggerTypeOf(done));
        };
        if (BattleHudAbilityEffectsController* stamps = Stamps()) {
            stamps->StampEffectSequenceForNonBoardTargets(values, false, effect, StampTargetEnum::Ability, amount);
        } else {
            effect(values);
        }
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int amount = Val(values, 1);
        const GemType mask = ReadValue<GemType>(values, "TriggerMinVal2");
        double stealable = 0;
        for (AbilityState* a : MatchingAbilities(GetCurrentTarget(ability), mask)) {
            // A part-filled point counts as whole: meters at 2.5 and 9 with amount 4 give min(3,
            // 4) + min(9, 4) = 7 stealable.
            stealable += std::min(std::ceil(double(a->CostFilled)), double(amount));
        }
        double c = 0;
        for (AbilityState* a : MatchingAbilities(Owner(ability), mask)) {
            // Each of the owner's meters is measured against the whole stealable sum: with 7 to
            // steal, a meter lacking 5 adds 5 and one lacking 10 adds 7. Completing an ability
            // other than this one earns the bonus.
            c += std::min(stealable, double(Remaining(*a)));
            if (stealable >= Remaining(*a) && a != ability) {
                c += BASE_PRIORITY;
            }
        }
        // BASE_PRIORITY is added even when nothing can be stolen, so that case is not scored 0 as
        // it is in GenerateColorMP.
        return int(std::ceil(c)) + BASE_PRIORITY;
    }
    bool CanSwitchTargets(ParameterMap&) override { return false; }
    using AbilityTriggerScript::CanSwitchTargets;
};

// Meter for a reward: a positive amount fills the enemy's meters, a negative one spends the
// owner's; the reward comes when at least one meter changed.
template <bool ForHeal> class ChangeMPByColorFor : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int amount = Val(values, 1);
        const GemType mask = ReadValue<GemType>(values, "TriggerMinVal2");
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        // One flag for all the meters: the reward is paid once, however many of them changed.
        bool changed = false;
        if (amount > 0) {
            for (AbilityState* a : MatchingAbilities(GetCurrentTarget(ability), mask)) {
                // A locked colour keeps its meter, and what does not change pays nothing.
                if (a->CostFilled < float(a->GetMaxFillAmount()) && a->FillAbilityMeter(float(amount), true) != 0) {
                    changed = true;
                }
            }
        } else if (amount < 0) {
            for (AbilityState* a : MatchingAbilities(Owner(ability), mask)) {
                // A meter pays in full or not at all: for amount -5, one holding 4 is left alone
                // and one holding 5 drops to 0. The holding is tested first, so FillAbilityMeter
                // is not called on a meter that cannot pay.
                if (a->CostFilled >= float(-amount) && a->FillAbilityMeter(float(amount), true) != 0) {
                    changed = true;
                }
            }
        }
        // An amount of 0 enters neither branch above, so it earns nothing.
        if (changed && Owner(ability)) {
            if constexpr (ForHeal) {
                Owner(ability)->AddHealthEffect(Val(values, 3), Val(values, 4), false);
            } else {
                Owner(ability)->AddDamageBoost(ReadValue<GemType>(values, "TriggerMaxVal2"), Val(values, 3), Val(values, 4),
                                               DamageBoostInfo::DamageType::Gem, DamageBoostInfo::Phase::All);
            }
        }
        // Reached with or without a reward, so the state is handed back in both cases.
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int amount = Val(values, 1);
        const GemType mask = ReadValue<GemType>(values, "TriggerMinVal2");
        double s = 0;
        if (amount > 0) {
            for (AbilityState* a : MatchingAbilities(GetCurrentTarget(ability), mask)) {
                // Counts only meters that take the whole amount, with one point off where it fills
                // them exactly: for amount 5, meters lacking 5, 8 and 3 add 4, 5 and nothing.
                if (Remaining(*a) >= float(amount)) {
                    s += amount;
                    s -= Remaining(*a) == float(amount) ? 1 : 0;
                }
            }
        } else if (amount < 0) {
            for (AbilityState* a : MatchingAbilities(Owner(ability), mask)) {
                if (a->CostFilled >= float(-amount)) {
                    s += -amount;
                    // Spending from a full meter scores one point less: at amount -5, a meter at
                    // 10 of 10 adds 4 and one at 5 of 10 adds 5.
                    s -= a->CostFilled >= float(a->GetMaxFillAmount()) ? 1 : 0;
                }
            }
        } else {
            return 0;
        }
        // No meter qualified, so no reward is expected and the use scores 0.
        if (s <= 0) {
            return 0;
        }
        if constexpr (ForHeal) {
            return int(std::ceil(s)) + Val(values, 3) * Val(values, 4) + BASE_PRIORITY;
        } else {
            const GemType boost = ReadValue<GemType>(values, "TriggerMaxVal2");
            const float d = PZGameBlock::CalculateDamage(Owner(ability), boost, 1, float(Val(values, 3)), GemModifier::None, nullptr);
            const PZGameBoard* board = PZGameBoard::Instance();
            const int n = board ? board->GetBlockCount(boost, PZGameBlock::BlockColorMatchType::MatchAll, false, -1) : 0;
            // The + 1 keeps the boost worth something when no gem of its colour lies on the board.
            // With s 5, d 2, a fourth value of 3 and 4 gems: 5 + 2 * 3 * 5 = 35, plus
            // BASE_PRIORITY.
            return int(std::ceil(s + double(d) * Val(values, 4) * (n + 1))) + BASE_PRIORITY;
        }
    }
};

// Own decides both the side and the sign: the owner's active players gain the amount, the other
// side's lose it. The row holds the plain amount for both scripts.
template <bool Own> class ChangeAbilityLevel : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal1");
        const int amount = Val(values, 2);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (const IBattleGame* game = Game()) {
            for (PlayerState* player : game->GetActivePlayers(Own ? OwnerSide(ability) : 1 - OwnerSide(ability))) {
                player->IncreaseAbilityLevel(colour, Own ? amount : -amount);
            }
        }
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap&) override { return BASE_PRIORITY; }
    bool CanSwitchTargets(ParameterMap&) override { return Own; }
    using AbilityTriggerScript::CanSwitchTargets;
};

template <DamageBoostInfo::DamageType Type> class ChangeDamageByColor : public ChangeDamageTypeByColorAbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override { ChangeDamageTypeByColor(values, Type); }
    int CalcPriority(ParameterMap& values) override {
        // Only the gem form can be judged by the gems on the board; the other damage types score a
        // flat BASE_PRIORITY.
        if constexpr (Type != DamageBoostInfo::DamageType::Gem) {
            return BASE_PRIORITY;
        } else {
            AbilityState* ability = Ability(values);
            const GemType colour = ReadValue<GemType>(values, "TriggerMinVal4");
            const PZGameBoard* board = PZGameBoard::Instance();
            const int n = board ? board->GetBlockCount(colour, PZGameBlock::BlockColorMatchType::MatchAll, true, -1) : 0;
            if (n < 1) {
                return 0;
            }
            const float boosted = PZGameBlock::CalculateDamage(Owner(ability), colour, 1, float(Val(values, 2)), GemModifier::None, nullptr);
            const float plain = PZGameBlock::CalculateDamage(Owner(ability), colour, 1, 0.0f, GemModifier::None, nullptr);
            // Subtracting the plain damage leaves what the boost alone adds. With 12 boosted, 10
            // plain, a third value of 3, 4 gems and a first value of 1, the gain is 2 * 3 * 4 * 1
            // = 24.
            const double gain = double(boosted - plain) * Val(values, 3) * n * Val(values, 1);
            return int(gain) + BASE_PRIORITY;
        }
    }
};
} // namespace

namespace ClassicScripts {
// Each script goes into the registry and its name to the end of names. The lambda takes no
// argument of type T, so the type cannot be deduced and has to be spelled out through template
// operator().
void RegisterMeterScripts(std::vector<std::string>& names) {
    auto add = [&names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        names.emplace_back(name);
    };
    add.template operator()<StampedMeterChange<false>>("FillAbility");
    add.template operator()<StampedMeterChange<true>>("DepleteAbility");
    add.template operator()<GenerateColorMP>("GenerateColorMP");
    add.template operator()<StealMPByColor>("StealMPByColor");
    add.template operator()<ChangeMPByColorFor<false>>("ChangeMPByColorForDamageBoost");
    add.template operator()<ChangeMPByColorFor<true>>("ChangeMPByColorForHeal");
    add.template operator()<ChangeAbilityLevel<true>>("IncreaseOwnAbilityLevel");
    add.template operator()<ChangeAbilityLevel<false>>("DecreaseTheirAbilityLevel");
    add.template operator()<ChangeDamageByColor<DamageBoostInfo::DamageType::Gem>>("ChangeGemDamageByColor");
    add.template operator()<ChangeDamageByColor<DamageBoostInfo::DamageType::Ability>>("ChangeAbilityDamageByColor");
    add.template operator()<ChangeDamageByColor<DamageBoostInfo::DamageType::All>>("ChangeAllDamageByColor");
}
} // namespace ClassicScripts
