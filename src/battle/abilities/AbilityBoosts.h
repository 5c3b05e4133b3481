// The boost formulas of a fighter in a match: the per-side formulas of the boost controller
// applied with the fighter's side and character row, against a target fighter's row. The boost
// controller's move and gem damage forms live here, as the ability and board code that asks
// them sits below the crew folder; the controller answers through BattleModelHooks::DamageBoost.
#pragma once
#include <limits>
#include <string_view>

#include "battle/abilities/AbilityItem.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"

class CalculatedNumberComposite;
class PlayerState;

namespace AbilityBoosts {
// What the forms answer when the caller passed a breakdown: the value is to be read from it.
constexpr int kCalculatedInt = std::numeric_limits<int>::min();
constexpr float kCalculatedFloat = -2147483648.0f;

// The gem damage after the fighter's gem-damage buffs, unrounded; the damage itself without a
// fighter. The target is the running match's current target of the fighter. With a breakdown
// the boost steps (each buff's share, by its ID, and the class advantage's) go into it and the
// answer is kCalculatedFloat.
float ApplyGemDamage(const PlayerState* player, float damage, bool secondly, GemType gemType,
                     GemModifier gemModifier, CalculatedNumberComposite* calculatedDamage = nullptr,
                     float baseBuffPercent = 0, float baseBuffAbsolute = 0);
float ApplyGemDamage(const PlayerState* player, const PlayerState* target, float damage, bool secondly,
                     GemType gemType, GemModifier gemModifier,
                     CalculatedNumberComposite* calculatedDamage = nullptr, float baseBuffPercent = 0,
                     float baseBuffAbsolute = 0);
// The move damage after the fighter's move-effect buffs for that ability, rounded up; a
// consumable's damage is only rounded up. With a breakdown the boost steps and the rounding go
// into it and the answer is kCalculatedInt.
int ApplyMoveDamage(const AbilityItem& ability, const PlayerState* player, const PlayerState* targetPlayer,
                    float damage, GemType gemType, AbilityType moveType, bool secondly, std::string_view triggerScript,
                    CalculatedNumberComposite* calculatedDamage);
// The extra starting meter of a fighter for a colour: its absolute start-charge buffs rounded
// up; 0 without a fighter.
int GetExtraMP(const PlayerState* player, GemType gemColor);
// The cost after the fighter's cost-reduction buffs, rounded up; the cost without a fighter.
int ApplyAbilityCostReduce(const PlayerState* player, int cost);
} // namespace AbilityBoosts
