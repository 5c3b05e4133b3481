/*
 * Supplies the null-tolerant lookups, typed value reads and chance roll that script classes build
 * on, plus the shared bodies of three intermediate base classes. Each of those bodies reads its
 * numbers from the parameter map, rolls the chance once, applies its effect to the resolved
 * targets and ends with ChangeGameState whether or not the roll succeeded. The battle and the
 * driver are looked up again on each call, so results depend on what is live at that moment.
 */
#include "classic/scripts/ClassicScriptRules.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "engine/util/Log.h"

namespace ClassicScripts {

IBattleGame* Game() {
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
}

PlayerState* Owner(const AbilityState* ability) { return ability ? ability->OwnerPlayer() : nullptr; }

// A null ability gives 0, which is also the User side, so a caller cannot tell the two apart from
// the result.
int OwnerSide(const AbilityState* ability) { return ability ? ability->Owner().Index() : 0; }

PlayerState* GetCurrentTarget(const AbilityState* ability) {
    const IBattleGame* game = Game();
    return game && ability ? IBattleGameExtensions::GetCurrentTarget(*game, *ability) : nullptr;
}

// No battle or no ability gives an empty list, so loops over the result simply do nothing.
std::vector<PlayerState*> GetCurrentTargets(const AbilityState* ability, bool targetEnemy) {
    const IBattleGame* game = Game();
    return game && ability ? IBattleGameExtensions::GetCurrentTargets(*game, *ability, targetEnemy)
                           : std::vector<PlayerState*>{};
}

bool Roll(int percent) {
    if (percent > 100) {
        // Always applies, as 100 does; the row is told about.
        Engine::Debug::LogWarning("DATA ERROR: a chance of " + std::to_string(percent) + " percent");
    }
    // The draw is taken even for 0 or 100 percent, so each call advances the rule stream and later
    // draws depend on it. The comparison is strict: with 30, draws 0 to 29 apply and 30 to 99 do
    // not, and 0 never applies.
    return PZGameBoard::RuleStream().Next(0, 100) < percent;
}

GemType CostColour(const AbilityState* ability) {
    return ability && ability->Item && ability->Item->Form() ? ability->Item->Form()->CostType() : GemType::None;
}

std::string ClassName(const AbilityTriggerScript& script) {
    return script.triggerScriptData ? script.triggerScriptData->TriggerScript() : std::string();
}

void PlayGemMatchFX(PZGameGridCell* gc) {
    if (BattleHudVFXController::HasInstance()) {
        BattleHudVFXController::Instance()->InstantiateGemMatchFX(gc, PZGameBlock::DestroyType::Ability);
    }
}

void ChangeGameState(ScriptTriggerType triggerType) {
    if (!AbilityTriggerScript::ShouldChangeGameState(triggerType)) {
        return;
    }
    if (PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
        driver->SetPuzzleState(PZGame::PuzzleState::DestroyExistingMatches, true);
    }
}

AbilityState* Ability(const Map& values) { return AbilityTriggerScript::ReadValue<AbilityState*>(values, "AbilityState"); }
ScriptTriggerType TriggerTypeOf(const Map& values) { return AbilityTriggerScript::ReadValue<ScriptTriggerType>(values, "TriggerType"); }
bool Secondly(const Map& values) { return AbilityTriggerScript::ReadValue<bool>(values, "Secondly"); }
int Val(const Map& values, int n) { return AbilityTriggerScript::ReadValue<int>(values, "val" + std::to_string(n)); }
bool Boostable(const Map& values) { return AbilityTriggerScript::IsBoostableAbility(TriggerTypeOf(values)); }

int LenientInt(const Map& values, const std::string& key) {
    const auto at = values.find(key);
    if (at == values.end() || !at->second.has_value()) {
        return -1;
    }
    if (const int* number = std::any_cast<int>(&at->second)) {
        return *number;
    }
    if (const std::string* text = std::any_cast<std::string>(&at->second)) {
        char* end = nullptr;
        // strtod stops at the first character it cannot use, so "12abc" reads as 12. Text with no
        // leading number leaves end at the start, which the next check turns into -1.
        const double parsed = std::strtod(text->c_str(), &end);
        if (text->empty() || end == text->c_str()) {
            return -1;
        }
        // Adding a half before floor sends ties upward on both sides of zero: 2.5 gives 3 and -2.5
        // gives -2.
        return int(std::floor(parsed + 0.5));
    }
    // any_cast matches the exact type, so a value held as a float or a bool is not converted and
    // ends up here.
    return -1;
}

} // namespace ClassicScripts

using namespace ClassicScripts;

void RecurringEffectAbilityTriggerScript::ActivateRecurringEffect(ParameterMap& values, RecurringEffectInfo::Types type,
                                                                  bool effectTargetIsOwner, int turnCount,
                                                                  bool addToExistingEffect,
                                                                  RecurringEffectInfo::Callback callback, std::any param) {
    AbilityState* ability = Ability(values);
    const int chance = Val(values, 1);
    const ScriptTriggerType trigger = TriggerTypeOf(values);
    // Roll stands first in the condition, so a draw is used up even when there is no ability.
    if (Roll(chance) && ability) {
        for (PlayerState* player : GetCurrentTargets(ability, !effectTargetIsOwner)) {
            if (player) {
                // Turn counts below 1 all become -1: 0 and -5 reach the player alike, while 3
                // stays 3.
                player->AddRecurringEffect(ability, turnCount < 1 ? -1 : turnCount, callback, param, type, false, false,
                                           addToExistingEffect);
            }
        }
    }
    ChangeGameState(trigger);
}

void TargetingEffectAbilityTriggerScript::ActivateTargetingEffect(ParameterMap& values, TargetingEffectInfo::Types type,
                                                                  bool effectTargetIsOwner) {
    AbilityState* ability = Ability(values);
    const int chance = Val(values, 1);
    const int turns = Val(values, 2);
    // Read leniently because this value may be stored as text; an absent one arrives as -1.
    const int percentChance = LenientInt(values, "val3");
    const ScriptTriggerType trigger = TriggerTypeOf(values);
    if (Roll(chance) && ability) {
        for (PlayerState* player : GetCurrentTargets(ability, !effectTargetIsOwner)) {
            if (player) {
                player->AddTargetingEffect(type, turns, percentChance);
            }
        }
    }
    ChangeGameState(trigger);
}

void ChangeDamageTypeByColorAbilityTriggerScript::ChangeDamageTypeByColor(ParameterMap& values,
                                                                          DamageBoostInfo::DamageType damageType) {
    AbilityState* ability = Ability(values);
    const int chance = Val(values, 1);
    const int percent = Val(values, 2);
    const int turns = Val(values, 3);
    const GemType colour = ReadValue<GemType>(values, "TriggerMinVal4");
    const ScriptTriggerType trigger = TriggerTypeOf(values);
    if (Roll(chance)) {
        // The percentage itself picks the side: -20 or 0 goes to the enemies, 20 to the owner's
        // side. A null ability needs no check here because it yields no targets.
        for (PlayerState* player : GetCurrentTargets(ability, percent < 1)) {
            if (player) {
                player->AddDamageBoost(colour, percent, turns, damageType, DamageBoostInfo::Phase::All);
            }
        }
    }
    ChangeGameState(trigger);
}
