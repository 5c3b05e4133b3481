// The scripts that change hit points: direct damage, damage by the gems on the board, damage
// over time with its spread, stolen health and healing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/abilities/AbilityBoosts.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "crew/boosts/BoostController.h"
#include "engine/util/Log.h"

using namespace ClassicScripts;

namespace {
BoostController& Boosts() { return BoostController::Instance(); }

bool TeamEffect(const AbilityState* ability) {
    return ability && ability->Item && ability->Item->Form() && ability->Item->Form()->IsTeamEffect;
}

// A missing result becomes 0, so callers can calculate with the amount. Negative amounts are
// passed on unchanged, and StealHealth and Heal depend on that to give hit points back.
int Damage(PlayerState* from, PlayerState* to, int amount, bool powerGems) {
    return AbilityTriggerScript::BattleGame_ApplyDamage(from, to, amount, true, true, powerGems).value_or(0);
}

class DealDamage : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int damage = Val(values, 1);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        Damage(Owner(ability), GetCurrentTarget(ability), damage, true);
        ChangeGameState(trigger);
    }
    // Scored by the plain damage value, so a row of 12 rates 12 whatever the target's state.
    int CalcPriority(ParameterMap& values) override { return Val(values, 1); }
};

class DamageSelf : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int damage = Val(values, 1);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        Damage(Owner(ability), Owner(ability), damage, false);
        ChangeGameState(trigger);
    }
    // The score is fixed and ignores the size of the damage, so all rows of this script rate the
    // same.
    int CalcPriority(ParameterMap&) override { return -BASE_PRIORITY; }
};

class DoDamageToBoth : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int toTarget = Val(values, 1);
        const int toOwner = Val(values, 2);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        // The target is hit before the owner, and neither result is used: the owner's share is
        // asked for in full even if the target took nothing.
        Damage(Owner(ability), GetCurrentTarget(ability), toTarget, false);
        Damage(Owner(ability), Owner(ability), toOwner, false);
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap& values) override {
        const PlayerState* owner = Owner(Ability(values));
        const int toTarget = Val(values, 1);
        const int toOwner = Val(values, 2);
        // A row whose cost would use up the owner's remaining hit points scores 0. With 25 to the
        // target and 10 to the owner, an owner at 30 HP gives 15 and an owner at 10 HP gives 0.
        // The score turns negative when the owner would take more than the target.
        return owner && toOwner < owner->HP() ? toTarget - toOwner : 0;
    }
    bool CanSwitchTargets(ParameterMap&) override { return false; }
    using AbilityTriggerScript::CanSwitchTargets;
};

class DoDamageBasedOnGemCountOfColor : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int perGem = Val(values, 1);
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal2");
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (IsBoostableAbility(trigger)) {
            // The boost acts on the amount per gem and is rounded up before the multiplication, so
            // the rounding grows with the count: 2 boosted to 2.3 becomes 3, and 10 gems then deal
            // 30 rather than 23.
            perGem = int(std::ceil(AbilityBoosts::ApplyGemDamage(Owner(ability), float(perGem), Secondly(values), colour,
                                                                 GemModifier::None)));
        }
        Damage(Owner(ability), GetCurrentTarget(ability), Count(colour) * perGem, true);
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap& values) override {
        // Uses the amount per gem without boosts, so a boosted activation can deal something other
        // than this score.
        return Count(ReadValue<GemType>(values, "TriggerMinVal2")) * Val(values, 1);
    }
    bool CanSwitchTargets(ParameterMap&) override { return false; }
    using AbilityTriggerScript::CanSwitchTargets;

private:
    static int Count(GemType colour) {
        const PZGameBoard* board = PZGameBoard::Instance();
        // Without a board the count is 0, which makes both the damage and the score 0.
        return board ? board->GetBlockCount(colour, PZGameBlock::BlockColorMatchType::MatchAll, true, -1) : 0;
    }
};

class DoDamageBasedOnGemCountOfMod : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int perGem = Val(values, 1);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal2");
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (IsBoostableAbility(trigger)) {
            // The same rounding up per gem as in the colour version, but the boost is looked up by
            // modifier with no colour.
            perGem = int(std::ceil(AbilityBoosts::ApplyGemDamage(Owner(ability), float(perGem), Secondly(values),
                                                                 GemType::None, modifier)));
        }
        Damage(Owner(ability), GetCurrentTarget(ability), Count(modifier, OwnerSide(ability)) * perGem, true);
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap& values) override {
        const IBattleGame* game = Game();
        // While scoring, the side is that of the team whose turn it is, and the owner's side
        // serves only when no battle is live. Trigger counts for the owner's side, so both look at
        // the same gems when the owner's team is the current one.
        const int side = game ? game->CurrentTeam().Index() : OwnerSide(Ability(values));
        return Count(ReadValue<GemModifier>(values, "TriggerMinVal2"), side) * Val(values, 1);
    }
    bool CanSwitchTargets(ParameterMap&) override { return false; }
    using AbilityTriggerScript::CanSwitchTargets;

private:
    static int Count(GemModifier modifier, int side) {
        const PZGameBoard* board = PZGameBoard::Instance();
        return board ? board->GetModifiedGemCount(modifier, side) : 0;
    }
};

class MultipliedDamageBasedOnModifiers : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int amount = Amount(values);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        Damage(Owner(ability), GetCurrentTarget(ability), amount, true);
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap& values) override { return Amount(values); }
    bool CanSwitchTargets(ParameterMap&) override { return false; }
    using AbilityTriggerScript::CanSwitchTargets;

private:
    // Shared by Trigger and CalcPriority, so the score equals the damage that will be asked for as
    // long as the board and the target stay the same.
    static int Amount(ParameterMap& values) {
        AbilityState* ability = Ability(values);
        const GemModifier modifier = ReadValue<GemModifier>(values, "TriggerMinVal1");
        const GemType colour = ReadValue<GemType>(values, "TriggerMinVal2");
        // The second value carries two things: its minimum is the colour whose stat is read from
        // the target, its maximum the percentage.
        const int percent = ReadValue<int>(values, "TriggerMaxVal2");
        const PZGameBoard* board = PZGameBoard::Instance();
        const int count = board ? board->GetModifiedGemCount(modifier, -1) : 0;
        const PlayerState* target = GetCurrentTarget(ability);
        const int stat = target ? target->GetStatForGemType(colour) : 0;
        // Working in double keeps the intermediate product from overflowing an int, and the cast
        // drops the fraction: 3 gems, a stat of 25 and 50 percent give 37.5, so 37. A missing
        // board or target has already put a 0 into the product.
        return int(double(count) * double(stat) * double(percent) * 0.01);
    }
};

class Bleed : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int chance = Val(values, 1);
        int damage = Val(values, 2);
        int turns = Val(values, 3);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (IsBoostableAbility(trigger)) {
            damage = Boosts().ApplyBleed(Owner(ability), float(damage), Secondly(values));
            turns = Boosts().ApplyBleedTurns(Owner(ability), float(turns), Secondly(values));
        }
        // The roll precedes the target lookup, so a draw is spent even when nobody can be hit.
        if (Roll(chance)) {
            if (PlayerState* target = GetCurrentTarget(ability)) {
                // Negated because a positive amount heals here: Heal hands its hit points to the
                // same call without a minus sign.
                target->AddHealthEffect(-damage, turns, false);
            }
        }
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap& values) override {
        const PlayerState* target = GetCurrentTarget(Ability(values));
        // A flat score for a target that still has hit points; chance, damage and turns play no
        // part. Without such a target it is 0.
        return target && target->HP() >= 1 ? 4 * BASE_PRIORITY : 0;
    }
    bool CanSwitchTargets(ParameterMap&) override { return false; }
    using AbilityTriggerScript::CanSwitchTargets;
};

class Burning : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int chance = Val(values, 1);
        int damage = Val(values, 2);
        const int turns = Val(values, 3);
        // Forced into 1 to 2, so 0 becomes 1 and 5 becomes 2. Two is also the most BurningSet can
        // add, since it looks only at the direct neighbours.
        const int spread = std::clamp(Val(values, 4), 1, 2);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        if (IsBoostableAbility(trigger)) {
            damage = Boosts().ApplyBurningDmg(Owner(ability), float(damage), Secondly(values));
        }
        if (Roll(chance)) {
            // One roll covers the whole set, so either the target and its neighbours all burn or
            // none of them does.
            for (PlayerState* player : BurningSet(ability, spread)) {
                player->AddHealthEffect(-damage, turns, true);
            }
        }
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap&) override { return BASE_PRIORITY; }
    bool CanSwitchTargets(ParameterMap&) override { return false; }
    using AbilityTriggerScript::CanSwitchTargets;

    // The target and up to spread neighbours of it in its team (a coin flip picks the side
    // tried first); a team effect burns the whole other side.
    static std::vector<PlayerState*> BurningSet(AbilityState* ability, int spread) {
        const IBattleGame* game = Game();
        if (!game || !ability) {
            return {};
        }
        if (TeamEffect(ability)) {
            // Sides are numbered 0 and 1, so 1 minus the owner's side is the other one. On this
            // path spread is ignored and no coin is drawn.
            return game->GetActivePlayers(1 - OwnerSide(ability));
        }
        PlayerState* target = GetCurrentTarget(ability);
        if (!target) {
            return {};
        }
        std::vector<PlayerState*> set{target};
        // The search runs in the target's own team when its side is known, and otherwise in the
        // team opposite the owner.
        const std::vector<PlayerState*> team = game->GetTeamPlayers(target->Type() ? target->Type()->Index() : 1 - OwnerSide(ability));
        const auto at = std::find(team.begin(), team.end(), target);
        if (at == team.end()) {
            Engine::Debug::LogError("burning will not spread; current target is not found within active players");
            return set;
        }
        const int position = int(at - team.begin());
        // The coin is drawn whenever the target was found, even if it has just one neighbour or
        // none, so the rule stream advances equally in those cases. It decides who burns only with
        // a spread of 1 and two eligible neighbours; with 2 it changes just the order.
        const bool beforeFirst = PZGameBoard::RuleStream().value() < 0.5f;
        for (int offset : {beforeFirst ? -1 : 1, beforeFirst ? 1 : -1}) {
            // The set already holds the target, hence the one on top of spread.
            if (int(set.size()) >= spread + 1) {
                break;
            }
            const int n = position + offset;
            // The range test has to come before the indexing. With the target at position 0 and
            // the side before it tried first, n is -1 and is rejected, then n = 1 gets its chance.
            // An eliminated neighbour is skipped without looking further along the team.
            if (n >= 0 && n < int(team.size()) && team[std::size_t(n)] && !team[std::size_t(n)]->Eliminated()) {
                set.push_back(team[std::size_t(n)]);
            }
        }
        return set;
    }
};

class StealHealth : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        int damage = Val(values, 1);
        if (IsBoostableAbility(trigger)) {
            // A boostable trigger replaces the first value with the boosted second one; the first
            // is not boosted itself.
            damage = Boosts().ApplyStealHealth(Owner(ability), float(Val(values, 2)), Secondly(values));
        }
        PlayerState* owner = Owner(ability);
        PlayerState* target = GetCurrentTarget(ability);
        // The healing below starts from the damage reported as dealt, not from the amount asked
        // for, so a hit that deals nothing starts it from 0.
        const int dealt = Damage(owner, target, damage, false);
        int stolen = dealt;
        if (ability && ability->Item) {
            // The dealt amount runs through the move damage boosts once more, under this row's
            // script name, to give the share that is returned. Without an ability item the owner
            // simply gets back what was dealt.
            stolen = AbilityBoosts::ApplyMoveDamage(*ability->Item, owner, target, float(dealt), GemType::None,
                                                    AbilityType::None, false, ClassName(*this), nullptr);
        }
        Damage(owner, owner, -stolen, false);
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap& values) override { return Val(values, 1) + Val(values, 2) + BASE_PRIORITY; }
    bool CanSwitchTargets(ParameterMap&) override { return false; }
    using AbilityTriggerScript::CanSwitchTargets;
};

class Heal : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int chance = Val(values, 1);
        int hp = Val(values, 2);
        // A count below 1 is raised to 1, so a row that gives 0 still heals one fighter.
        const int fighters = std::max(1, Val(values, 3));
        const int turns = Val(values, 4);
        const ScriptTriggerType trigger = TriggerTypeOf(values);
        // Chosen once before any healing, so the effect over time and the immediate healing reach
        // the same fighters. Choosing again afterwards would sort by hit points that have already
        // changed.
        std::vector<PlayerState*> kept = Kept(ability, fighters);
        if (IsBoostableAbility(trigger)) {
            hp = Boosts().ApplyHeal(Owner(ability), float(hp), Secondly(values));
        }
        // The chance governs only the healing over time; the loop after this block heals at once
        // regardless. With 0 turns the condition stops before Roll, so no draw is taken from the
        // rule stream.
        if (turns > 0 && Roll(chance)) {
            for (PlayerState* player : kept) {
                player->AddHealthEffect(hp, turns, false);
            }
        }
        for (PlayerState* player : kept) {
            Damage(Owner(ability), player, -hp, false);
        }
        ChangeGameState(trigger);
    }
    int CalcPriority(ParameterMap& values) override {
        // The extra 1 on the turns counts the immediate healing, so a row without turns still
        // scores. Chance 50, 20 HP, 2 fighters and 3 turns give 50 * (20 * 2 * 4) = 8000, plus
        // BASE_PRIORITY. Starting in double keeps the products out of int arithmetic.
        const double score = double(Val(values, 1)) * (double(Val(values, 2)) * std::max(1, Val(values, 3)) * (Val(values, 4) + 1));
        return int(score) + BASE_PRIORITY;
    }

    // The owner side's active fighters, the most hurt first (a fighter without maximum HP counts
    // as whole; equal ones keep their order), the first `fighters` of them; all for a team effect.
    static std::vector<PlayerState*> Kept(AbilityState* ability, int fighters) {
        const IBattleGame* game = Game();
        std::vector<PlayerState*> candidates = game ? game->GetActivePlayers(OwnerSide(ability)) : std::vector<PlayerState*>{};
        if (TeamEffect(ability)) {
            return candidates;
        }
        auto fraction = [](const PlayerState* p) { return p->MaxHP() > 0 ? double(p->HP()) / double(p->MaxHP()) : 1.0; };
        // Sorts by fraction, not by missing points: fighters at 30/60, 10/40 and 5/5 have 0.5,
        // 0.25 and 1.0, so a count of 2 keeps the second and then the first.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](const PlayerState* a, const PlayerState* b) { return fraction(a) < fraction(b); });
        if (int(candidates.size()) > fighters) {
            candidates.resize(std::size_t(fighters));
        }
        return candidates;
    }
};
} // namespace

namespace ClassicScripts {
// The classes above are local to this source file, so this function is what makes them reachable
// elsewhere.
void RegisterDamageScripts(std::vector<std::string>& names) {
    // The class cannot be deduced from the name argument, which is why the calls spell out the
    // template operator. Registering and listing in one step keeps the registry and the name list
    // together.
    auto add = [&names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        names.emplace_back(name);
    };
    add.template operator()<DealDamage>("DealDamage");
    add.template operator()<DamageSelf>("DamageSelf");
    add.template operator()<DoDamageToBoth>("DoDamageToBoth");
    add.template operator()<DoDamageBasedOnGemCountOfColor>("DoDamageBasedOnGemCountOfColor");
    add.template operator()<DoDamageBasedOnGemCountOfMod>("DoDamageBasedOnGemCountOfMod");
    add.template operator()<MultipliedDamageBasedOnModifiers>("MultipliedDamageBasedOnModifiers");
    add.template operator()<Bleed>("Bleed");
    add.template operator()<Burning>("Burning");
    add.template operator()<StealHealth>("StealHealth");
    add.template operator()<Heal>("Heal");
}
} // namespace ClassicScripts
