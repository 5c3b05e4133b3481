/*
 * Puts a fighter's boost questions to the slots of BattleModelHooks and turns the answers into the
 * numbers battle code uses. Damage questions are packed into one DamageBoostAsk, which carries the
 * side, both character rows and the value. Every path installs the hooks before it reads a slot,
 * and an empty slot leaves the value unboosted. When the caller passes a breakdown, the damage
 * forms return a marker in place of the result.
 */
#include "battle/abilities/AbilityBoosts.h"

#include <cmath>

#include "battle/BattleModelHooks.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"

namespace {

using Effect = BuffData::BuffEffectType;

// Null when there is no fighter, when the fighter has no character, or when the slot is empty, so
// an ask can carry a null row for either side.
const CharacterData* RowOf(const PlayerState* player) {
    if (!player || !player->Character()) {
        return nullptr;
    }
    BattleModelHooks::EnsureInstalled();
    return BattleModelHooks::RowOf ? BattleModelHooks::RowOf(*player->Character()) : nullptr;
}

// Without the boosts the value stays as it is.
float Boosted(const BattleModelHooks::DamageBoostAsk& ask) {
    BattleModelHooks::EnsureInstalled();
    return BattleModelHooks::DamageBoost ? BattleModelHooks::DamageBoost(ask) : ask.value;
}

// A fighter without a type counts as side 0.
int SideOf(const PlayerState& player) {
    return player.Type() ? player.Type()->Index() : 0;
}

// What every boost question of a hit carries: whose side asks, both fighters' rows, the value and
// the gem.
BattleModelHooks::DamageBoostAsk AskOf(Effect asked, const PlayerState& player, const PlayerState* target,
                                        float value, bool secondly, GemType gemType) {
    BattleModelHooks::DamageBoostAsk ask;
    ask.side = SideOf(player);
    ask.asked = asked;
    ask.own = RowOf(&player);
    ask.opponent = RowOf(target);
    ask.value = value;
    ask.secondly = secondly;
    ask.gem = gemType;
    return ask;
}

} // namespace

namespace AbilityBoosts {

float ApplyGemDamage(const PlayerState* player, float damage, bool secondly, GemType gemType,
                     GemModifier gemModifier, CalculatedNumberComposite* calculatedDamage,
                     float baseBuffPercent, float baseBuffAbsolute) {
    const PlayerState* target = nullptr;
    // HasInstance is asked before Instance, so outside a battle scene the target stays null and
    // the boosts are asked without an opponent.
    if (player && BattleSceneRegistry::HasInstance()) {
        if (IBattleGame* game = BattleSceneRegistry::Instance()->BattleGame()) {
            target = game->GetCurrentTarget(player);
        }
    }
    return ApplyGemDamage(player, target, damage, secondly, gemType, gemModifier, calculatedDamage,
                          baseBuffPercent, baseBuffAbsolute);
}

float ApplyGemDamage(const PlayerState* player, const PlayerState* target, float damage, bool secondly,
                     GemType gemType, GemModifier gemModifier, CalculatedNumberComposite* calculatedDamage,
                     float baseBuffPercent, float baseBuffAbsolute) {
    // Without a fighter there is no side or row to ask with, so the damage comes back as it was.
    if (!player) {
        return calculatedDamage ? kCalculatedFloat : damage;
    }
    BattleModelHooks::DamageBoostAsk ask = AskOf(Effect::GemDamage, *player, target, damage, secondly, gemType);
    ask.gemMod = gemModifier;
    ask.basePercent = baseBuffPercent;
    ask.baseAbsolute = baseBuffAbsolute;
    ask.calculated = calculatedDamage;
    const float boosted = Boosted(ask);
    return calculatedDamage ? kCalculatedFloat : boosted;
}

int ApplyMoveDamage(const AbilityItem& ability, const PlayerState* player, const PlayerState* targetPlayer,
                    float damage, GemType gemType, AbilityType moveType, bool secondly, std::string_view triggerScript,
                    CalculatedNumberComposite* calculatedDamage) {
    float boosted = damage;
    // Consumables take no move boosts: they skip the question and keep their plain damage for the
    // rounding at the end.
    if (!ability.isConsumable && player) {
        BattleModelHooks::DamageBoostAsk ask =
            AskOf(Effect::MoveEffectImprove, *player, targetPlayer, damage, secondly, gemType);
        // The move's colour goes in twice, as the gem that AskOf sets and as the move colour.
        ask.moveColor = gemType;
        ask.moveType = int(moveType);
        ask.ability = &ability;
        ask.triggerScript = triggerScript;
        ask.calculated = calculatedDamage;
        boosted = Boosted(ask);
        if (calculatedDamage) {
            // The rounding up the plain answer gets, as a step of the breakdown.
            calculatedDamage->RoundUp();
        }
    }
    // Any fraction counts as a full point: a boosted 12.1 becomes 13, while 12.0 stays 12.
    return calculatedDamage ? kCalculatedInt : int(std::ceil(boosted));
}

// The player is handed on unchecked, so the function in the slot has to cope with null.
int GetExtraMP(const PlayerState* player, GemType gemColor) {
    BattleModelHooks::EnsureInstalled();
    return BattleModelHooks::ExtraMP ? BattleModelHooks::ExtraMP(player, gemColor) : 0;
}

// With the slot empty the move keeps its full cost.
int ApplyAbilityCostReduce(const PlayerState* player, int cost) {
    BattleModelHooks::EnsureInstalled();
    return BattleModelHooks::AbilityCostReduce ? BattleModelHooks::AbilityCostReduce(player, cost) : cost;
}

} // namespace AbilityBoosts
