// What every classic effect script shares: its owner and targets, the chance roll on the match's
// rule stream, the boost step, the typed reads of the values, and the hand-back of the board to
// the driver once a script that acts only on the sides is done. Also the three intermediate
// bases (recurring effects, targeting effects, damage by colour) and the registration of every
// classic script class by its name.
#pragma once
#include <string>
#include <vector>

#include "battle/effects/StatusEffectInfo.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "core/data/GemType.h"

class AbilityState;
class IBattleGame;
class PlayerState;
class PZGameGridCell;

namespace ClassicScripts {
using Map = AbilityTriggerScript::ParameterMap;

IBattleGame* Game();
PlayerState* Owner(const AbilityState* ability);
// The owner's side index (User 0, Opponent 1).
int OwnerSide(const AbilityState* ability);
PlayerState* GetCurrentTarget(const AbilityState* ability);
std::vector<PlayerState*> GetCurrentTargets(const AbilityState* ability, bool targetEnemy);
// A chance in percent: applies when the rule stream's index below 100 is under it.
bool Roll(int percent);
// The colour of the ability's cost.
GemType CostColour(const AbilityState* ability);
// The row's script class name ("" without one).
std::string ClassName(const AbilityTriggerScript& script);
// Rule 4: a script that acts only on the sides hands the turn back to the board, unless it was
// set off by a countdown or trap gem.
void ChangeGameState(ScriptTriggerType triggerType);
// An ability's gem match effect at a cell it changed, when the HUD's effects are up.
void PlayGemMatchFX(PZGameGridCell* gc);
// Reads shared by most scripts.
AbilityState* Ability(const Map& values);
ScriptTriggerType TriggerTypeOf(const Map& values);
bool Secondly(const Map& values);
int Val(const Map& values, int n);
bool Boostable(const Map& values);
// A number at the key read leniently: a whole number, or a numeric text rounded half up; -1 when
// absent or empty.
int LenientInt(const Map& values, const std::string& key);

// Every classic script class under its own name.
void RegisterAll();
// The names registered by RegisterAll, in order.
const std::vector<std::string>& Names();
} // namespace ClassicScripts

class RecurringEffectAbilityTriggerScript : public AbilityTriggerScript {
public:
    using AbilityTriggerScript::CanSwitchTargets;
    bool CanSwitchTargets(ParameterMap&) override { return false; }

protected:
    void ActivateRecurringEffect(ParameterMap& values, RecurringEffectInfo::Types type, bool effectTargetIsOwner,
                                 int turnCount, bool addToExistingEffect, RecurringEffectInfo::Callback callback,
                                 std::any param);
};

class TargetingEffectAbilityTriggerScript : public AbilityTriggerScript {
public:
    using AbilityTriggerScript::CanSwitchTargets;
    bool CanSwitchTargets(ParameterMap&) override { return false; }
    static void ActivateTargetingEffect(ParameterMap& values, TargetingEffectInfo::Types type, bool effectTargetIsOwner);
};

class ChangeDamageTypeByColorAbilityTriggerScript : public AbilityTriggerScript {
public:
    using AbilityTriggerScript::CanSwitchTargets;
    bool CanSwitchTargets(ParameterMap&) override { return true; }

protected:
    void ChangeDamageTypeByColor(ParameterMap& values, DamageBoostInfo::DamageType damageType);
};
