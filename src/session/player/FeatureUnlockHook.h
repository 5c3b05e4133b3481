// Some front-end menus open with a building's level instead of the player's rank. The city knows
// its buildings, so it answers through this hook when it is on; the player section asks it first
// and falls back to the rank rule when it has no answer.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/features/MenuType.h"

namespace FeatureUnlockHook {

struct Verdict {
    bool unlocked = true;
    std::string requirement; // the localised text of what is missing; empty when unlocked
};

// None: no building decides the menu (or there is no city), so the rank rule does.
using Check = std::function<std::optional<Verdict>(MenuType)>;

// The composition root sets it once; empty by default.
inline Check buildingRequirement;

} // namespace FeatureUnlockHook
