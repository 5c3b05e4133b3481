// The boost formulas of a fighter in a match: the per-side formulas of the boost controller
// applied with the fighter's side and character row, against a target fighter's row.
#pragma once
#include <string_view>

#include "battle/abilities/AbilityItem.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"

class CalculatedNumberComposite;
class PlayerState;

namespace AbilityBoosts {
// The gem damage after the fighter's gem-damage buffs, unrounded; the damage itself without a
// fighter. The target is the running match's current target of the fighter.
float ApplyGemDamage(const PlayerState* player, float damage, bool secondly, GemType gemType, GemModifier gemModifier,
                     float baseBuffPercent = 0, float baseBuffAbsolute = 0);
float ApplyGemDamage(const PlayerState* player, const PlayerState* target, float damage, bool secondly,
                     GemType gemType, GemModifier gemModifier, float baseBuffPercent = 0,
                     float baseBuffAbsolute = 0);
// The move damage after the fighter's move-effect buffs for that ability, rounded up; a
// consumable's damage is only rounded up. With a breakdown the buffs' share is recorded in it.
int ApplyMoveDamage(const AbilityItem& ability, const PlayerState* player, const PlayerState* targetPlayer,
                    float damage, GemType gemType, AbilityType moveType, bool secondly, std::string_view triggerScript,
                    CalculatedNumberComposite* calculatedDamage);
// The extra starting meter of a fighter for a colour: its absolute start-charge buffs rounded
// up; 0 without a fighter.
int GetExtraMP(const PlayerState* player, GemType gemColor);
// The cost after the fighter's cost-reduction buffs, rounded up; the cost without a fighter.
int ApplyAbilityCostReduce(const PlayerState* player, int cost);
} // namespace AbilityBoosts
