#include "battle/abilities/AbilityBoosts.h"

#include <cmath>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "crew/boosts/BoostController.h"

namespace {

using Effect = BuffData::BuffEffectType;

const CharacterData* RowOf(const PlayerState* player) {
    return player && player->Character() ? player->Character()->Form : nullptr;
}

int SideOf(const PlayerState& player) {
    return player.Type() ? player.Type()->Index() : 0;
}

} // namespace

namespace AbilityBoosts {

float ApplyGemDamage(const PlayerState* player, float damage, bool secondly, GemType gemType, GemModifier gemModifier,
                     float baseBuffPercent, float baseBuffAbsolute) {
    const PlayerState* target = nullptr;
    if (player && BattleSceneRegistry::HasInstance()) {
        if (IBattleGame* game = BattleSceneRegistry::Instance()->BattleGame()) {
            target = game->GetCurrentTarget(player);
        }
    }
    return ApplyGemDamage(player, target, damage, secondly, gemType, gemModifier, baseBuffPercent, baseBuffAbsolute);
}

float ApplyGemDamage(const PlayerState* player, const PlayerState* target, float damage, bool secondly,
                     GemType gemType, GemModifier gemModifier, float baseBuffPercent, float baseBuffAbsolute) {
    if (!player) {
        return damage;
    }
    return BoostController::Instance().GetWrestlerDamageBoostFloat(
        SideOf(*player), Effect::GemDamage, RowOf(player), RowOf(target), damage, secondly, gemType, gemModifier,
        GemType::None, 0, nullptr, {}, baseBuffPercent, baseBuffAbsolute);
}

int ApplyMoveDamage(const AbilityItem& ability, const PlayerState* player, const PlayerState* targetPlayer,
                    float damage, GemType gemType, AbilityType moveType, bool secondly, std::string_view triggerScript,
                    CalculatedNumberComposite* calculatedDamage) {
    float boosted = damage;
    if (!ability.isConsumable && player) {
        boosted = BoostController::Instance().GetWrestlerDamageBoostFloat(
            SideOf(*player), Effect::MoveEffectImprove, RowOf(player), RowOf(targetPlayer), damage, secondly, gemType,
            GemModifier::None, gemType, int(moveType), &ability, triggerScript);
    }
    if (calculatedDamage) {
        calculatedDamage->Add("MoveEffectImprove", boosted - damage);
    }
    return int(std::ceil(boosted));
}

int GetExtraMP(const PlayerState* player, GemType gemColor) {
    return BoostController::Instance().GetExtraMP(player, gemColor);
}

int ApplyAbilityCostReduce(const PlayerState* player, int cost) {
    return BoostController::Instance().ApplyAbilityCostReduce(player, cost);
}

} // namespace AbilityBoosts
