// The boost controller's forms for a fighter in a match: the side and the opponent come from the
// fighter and the match game, and each fixed form asks for one effect.
#include <cmath>
#include <memory>
#include <string_view>

#include "battle/BattleSceneRegistry.h"
#include "battle/effects/StatusEffectInfo.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "crew/boosts/BoostController.h"

namespace {

using Effect = BuffData::BuffEffectType;

// A missing fighter or character gives a null row instead of a crash. The forms below hand that
// null on as it is, so an absent opponent needs no branch of its own.
const CharacterData* RowOf(const PlayerState* player) {
    return player && player->Character() ? player->Character()->Form : nullptr;
}

// A fighter without a type counts as side 0, just like one whose type has index 0.
int SideOf(const PlayerState& player) {
    return player.Type() ? player.Type()->Index() : 0;
}

} // namespace

// The controller's own game wins, and the scene registry's game is only the fallback. The result
// can be null, so callers test it before they ask for the current target.
IBattleGame* BoostController::MatchGame() const {
    if (BattleGame) {
        return BattleGame;
    }
    // HasInstance is tested first so that Instance is called only when there is a registry to ask.
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
}

// Lists the fighter's status effects as BuffData entries, one for each effect that is present and
// in the same order. It reads only the fighter, so it needs neither a match game nor boost rows.
std::vector<BuffData> BoostController::GetSpecialBattleStateBuffs(const PlayerState& player) {
    std::vector<BuffData> out;
    for (const auto& effect : player.GetStatusEffects()) {
        if (!effect) {
            continue;
        }
        BuffData entry;
        entry.BuffID = effect->name();
        std::string desc = effect->name() + " - ";
        // A negative turnsLeft drops the turns part, while 0 still shows it. An effect therefore
        // reads "name - description" at -1 and "name - turns text - description" from 0 up.
        if (effect->turnsLeft >= 0) {
            desc += effect->GetTurnsLeftText() + " - ";
        }
        desc += effect->description();
        entry.Desc = desc;
        entry.DescAI = desc;
        entry.Type = effect->isPositiveEffect() ? BuffData::BuffType::Buff : BuffData::BuffType::Debuff;
        entry.IconName = effect->iconPath();
        out.push_back(std::move(entry));
    }
    return out;
}

// Finds the opponent through the match game, then leaves the work to the overload that takes a
// side and two characters.
std::optional<std::vector<BuffData>>
BoostController::GetCurrentBuffsInBattle(const PlayerState* player) const {
    // No fighter gives nullopt, which callers can tell apart from a list that is present but
    // empty.
    if (!player) {
        return std::nullopt;
    }
    // Having no game or no current target is not a failure: the fighter's buffs are still asked
    // for, with a null opponent.
    const IBattleGame* game = MatchGame();
    const PlayerState* target = game ? game->GetCurrentTarget(player) : nullptr;
    return GetCurrentBuffsInBattle(SideOf(*player), player->Character().get(),
                                   target ? target->Character().get() : nullptr);
}

// The common path of most fixed forms below. It turns the fighter into a side and a row, takes the
// opponent's row from the match, and calls the overload that starts with a side. The int from
// SideOf as first argument is what selects that overload and keeps this from calling itself.
int BoostController::GetWrestlerDamageBoostR15(const PlayerState* player, Effect asked, float value, bool secondly,
                                               GemType gem, GemModifier gemMod, GemType moveColor, int moveType,
                                               const AbilityItem* ability, std::string_view triggerScript,
                                               CalculatedNumberComposite* calculated) const {
    // Without a fighter no boost is looked up. The plain value is rounded up, so 2.1 gives 3. When
    // the caller passed a composite, the marker kCalculatedInt is returned instead and the
    // composite is left untouched.
    if (!player) {
        return calculated ? kCalculatedInt : static_cast<int>(std::ceil(value));
    }
    const IBattleGame* game = MatchGame();
    const PlayerState* target = game ? game->GetCurrentTarget(player) : nullptr;
    return GetWrestlerDamageBoostR15(SideOf(*player), asked, RowOf(player), RowOf(target), value, secondly, gem,
                                     gemMod, moveColor, moveType, ability, triggerScript, calculated);
}

// The same path as the int form, for callers that need the fraction or bring a base percent and a
// base absolute amount.
float BoostController::GetWrestlerDamageBoostR15Float(const PlayerState* player, Effect asked, float value,
                                                      bool secondly, GemType gem, GemModifier gemMod,
                                                      GemType moveColor, int moveType, const AbilityItem* ability,
                                                      std::string_view triggerScript,
                                                      CalculatedNumberComposite* calculated, float basePercent,
                                                      float baseAbsolute) const {
    // This rounds up as well, so 2.1 gives 3.0, not 2.1. The two base amounts play no part without
    // a fighter.
    if (!player) {
        return calculated ? kCalculatedFloat : std::ceil(value);
    }
    const IBattleGame* game = MatchGame();
    const PlayerState* target = game ? game->GetCurrentTarget(player) : nullptr;
    // The order changes here: this form takes calculated before the two base amounts, the side
    // form takes it after them. Keep that in mind when adding a parameter to either.
    return GetWrestlerDamageBoostR15Float(SideOf(*player), asked, RowOf(player), RowOf(target), value, secondly, gem,
                                          gemMod, moveColor, moveType, ability, triggerScript, basePercent,
                                          baseAbsolute, calculated);
}

// This and the short forms after it differ only in the effect they ask for. A null fighter is
// dealt with in GetWrestlerDamageBoostR15, which then gives the amount rounded up.
int BoostController::ApplyStealHealth(const PlayerState* player, float amount, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::MoveStealImprove, amount, secondly);
}

// GemType::None only fills the place before gemMod, so the request names a modifier but no gem
// colour.
int BoostController::ApplyStealGem(const PlayerState* player, float amount, GemModifier gemMod, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::MoveStealGemImprove, amount, secondly, GemType::None, gemMod);
}

int BoostController::ApplyHeal(const PlayerState* player, float amount, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::MoveHealImprove, amount, secondly);
}

int BoostController::ApplyBleed(const PlayerState* player, float amount, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::MoveBleedImprove, amount, secondly);
}

// Turn counts come in as floats. Without a fighter, 1.5 turns become 2.
int BoostController::ApplyTauntTurns(const PlayerState* player, float turns, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::TauntTurns, turns, secondly);
}

int BoostController::ApplyAbilityBlockTurns(const PlayerState* player, float turns, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::AbilityBlockTurns, turns, secondly);
}

int BoostController::ApplyCounterDmg(const PlayerState* player, float damage, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::CounterDamage, damage, secondly);
}

// The chance also comes back as an int, so a chance given as a fraction such as 0.25 becomes 1
// when there is no fighter.
int BoostController::ApplyTauntChance(const PlayerState* player, float chance, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::TauntChanceImprove, chance, secondly);
}

int BoostController::ApplyStunTurns(const PlayerState* player, float turns, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::StunTurns, turns, secondly);
}

int BoostController::ApplyExposeTurns(const PlayerState* player, float turns, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::ExposeTurns, turns, secondly);
}

int BoostController::ApplyBleedTurns(const PlayerState* player, float turns, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::BleedTurns, turns, secondly);
}

int BoostController::ApplyBurningDmg(const PlayerState* player, float damage, bool secondly) const {
    return GetWrestlerDamageBoostR15(player, Effect::BurningDmg, damage, secondly);
}

// The gem forms pass both the colour and the modifier, so the lookup can tell requests for
// different gems apart.
int BoostController::ApplyDestroyGemCount(const PlayerState* player, float count, bool secondly, GemType gem,
                                          GemModifier gemMod) const {
    return GetWrestlerDamageBoostR15(player, Effect::GemDestroy, count, secondly, gem, gemMod);
}

// Asks for GemDestroy just as ApplyDestroyGemCount does, so equal arguments give equal results. A
// change to that effect reaches both forms.
int BoostController::ApplyDestroyRandomGemCount(const PlayerState* player, float count, bool secondly, GemType gem,
                                                GemModifier gemMod) const {
    return GetWrestlerDamageBoostR15(player, Effect::GemDestroy, count, secondly, gem, gemMod);
}

// Areas and lines have effects of their own, so a boost to GemDestroy is not what is asked for
// here.
int BoostController::ApplyDestroyGemAreaCount(const PlayerState* player, float count, bool secondly, GemType gem,
                                              GemModifier gemMod) const {
    return GetWrestlerDamageBoostR15(player, Effect::GemDestroyArea, count, secondly, gem, gemMod);
}

int BoostController::ApplyDestroyGemLineCount(const PlayerState* player, float count, bool secondly, GemType gem,
                                              GemModifier gemMod) const {
    return GetWrestlerDamageBoostR15(player, Effect::GemDestroyLine, count, secondly, gem, gemMod);
}

// Gem creation mirrors the destroy forms: Generate for single gems, GenerateArea and GenerateLine
// for the shapes.
int BoostController::ApplyModGemCount(const PlayerState* player, float count, bool secondly, GemType gem,
                                      GemModifier gemMod) const {
    return GetWrestlerDamageBoostR15(player, Effect::Generate, count, secondly, gem, gemMod);
}

int BoostController::ApplyModGemAreaCount(const PlayerState* player, float count, bool secondly, GemType gem,
                                          GemModifier gemMod) const {
    return GetWrestlerDamageBoostR15(player, Effect::GenerateArea, count, secondly, gem, gemMod);
}

int BoostController::ApplyModGemLineCount(const PlayerState* player, float count, bool secondly, GemType gem,
                                          GemModifier gemMod) const {
    return GetWrestlerDamageBoostR15(player, Effect::GenerateLine, count, secondly, gem, gemMod);
}

// There is no secondly choice for charges. The false is written out because the gem comes after it
// in the parameter list.
int BoostController::ApplyMoveChargeCount(const PlayerState* player, float count, GemType gem) const {
    return GetWrestlerDamageBoostR15(player, Effect::Charge, count, false, gem);
}

int BoostController::ApplyDropRate(const PlayerState* player, float baseRate, GemType gem) const {
    return GetWrestlerDamageBoostR15(player, Effect::Droprate, baseRate, false, gem);
}

// Asks for StartDroprate, a separate effect from the Droprate of ApplyDropRate, so the two rates
// can be boosted independently.
int BoostController::ApplyInitialDropRate(const PlayerState* player, float baseRate, GemType gem) const {
    return GetWrestlerDamageBoostR15(player, Effect::StartDroprate, baseRate, false, gem);
}

// One flag picks between two effects of the same fighter: true asks for Offense, false for
// Defense. The opponent's row still comes from the match.
int BoostController::ApplyPhaseBonus(const PlayerState* player, float phaseStat, bool offense) const {
    return GetWrestlerDamageBoostR15(player, offense ? Effect::Offense : Effect::Defense, phaseStat, false);
}

// The caller names the opponent, so the match game is not consulted and its current target may be
// someone else. A null opponent becomes a null row.
int BoostController::ApplyGemModifierEffectBoost(const PlayerState* player, const PlayerState* opponent, float count,
                                                 bool secondly, GemModifier gemMod) const {
    // The count is cut towards zero here, so 2.7 gives 2, whereas the forms that go through the
    // common path round up.
    if (!player) {
        return static_cast<int>(count);
    }
    return GetWrestlerDamageBoostR15(SideOf(*player), Effect::GemEffectImprove, RowOf(player), RowOf(opponent), count,
                                     secondly, GemType::None, gemMod);
}

// The opponent's row is null on purpose of the call, even during a match: only the fighter's side
// and row take part. Without a fighter the cost comes back unchanged.
int BoostController::ApplyAbilityCostReduce(const PlayerState* player, int cost) const {
    if (!player) {
        return cost;
    }
    return GetWrestlerDamageBoostR15(SideOf(*player), Effect::MoveCostReduce, RowOf(player), nullptr, float(cost));
}

// Starts from a base of 0, so the result is the extra amount itself and not a boosted total. As
// with the cost, no opponent takes part.
int BoostController::GetExtraMP(const PlayerState* player, GemType gemColor) const {
    if (!player) {
        return 0;
    }
    return GetWrestlerDamageBoostR15(SideOf(*player), Effect::StartCharge, RowOf(player), nullptr, 0.0f, false,
                                     gemColor);
}

// Boosts the current health and returns only the gain: if 1000 health comes back as 1050, the
// regeneration is 50.
int BoostController::GetHealthRegen(const PlayerState* player) const {
    // A missing fighter, a missing character and an injured one all regenerate nothing. The test
    // must come first, because the lines after it use the character without checking it.
    if (!player || !player->Character() || player->Character()->CalculateIsInjured()) {
        return 0;
    }
    const int hp = player->Character()->CalculateCurrentHP();
    return GetWrestlerDamageBoostR15(player, Effect::ChanceToRegainHealth, float(hp)) - hp;
}
