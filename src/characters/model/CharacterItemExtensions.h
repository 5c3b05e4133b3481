// The roster filters: from a list of characters, those on which an action is possible now, for
// badges and the tutorial's pointers. Each answers a lazy sequence, walked once; the list must
// outlive the walk. Missing entries never pass.
#pragma once
#include <memory>
#include <vector>

#include "engine/util/Generator.h"

class CharacterItem;
class SkinVisualData;
class WeaponItem;

namespace CharacterItemExtensions {

using Characters = std::vector<std::shared_ptr<CharacterItem>>;
using Filtered = Engine::Generator<std::shared_ptr<CharacterItem>>;

// Not at the level cap.
Filtered GetLevelUpgradable(const Characters& characters);
// The next level is affordable now.
Filtered GetLevelUpgradableNow(const Characters& characters);
Filtered GetGearEquippable(const Characters& characters);
Filtered GetGearUpgradable(const Characters& characters);
// No part in any slot (no part set, or one of empty slots), and the class colour is the colour of
// some part the player owns (the colours are read when the filter is made).
Filtered GetWeaponEquippable(const Characters& characters);
// Some slot holds a part.
Filtered GetWeaponEquipped(const Characters& characters);
Filtered GetActiveAbilityUpgradable(const Characters& characters);
Filtered GetPassiveAbilityUpgradable(const Characters& characters);
Filtered GetAllAbilityUpgradable(const Characters& characters);
Filtered GetCanPromoteNow(const Characters& characters);

// The character's forms of these two that take a look and a part (kept beside the class so that
// its widely read header stays as it is).
// The group's default look is always owned; another look is owned when its skin row is among the
// character's acquired skins (none: not owned).
bool IsAcquiredSkin(const CharacterItem& character, const SkinVisualData* skinVisual);
// Some slot holds a part of that part's unique id.
bool HasEquippedWeapon(const CharacterItem& character, const WeaponItem* weapon);

} // namespace CharacterItemExtensions
