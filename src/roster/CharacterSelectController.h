// The roster's character picker. So far only its sort choices, which the player's saved state
// keeps by name; the saved state's own type is SortEntry::SortType.
#pragma once
#include "characters/model/SortEntry.h"

class CharacterSelectController {
public:
    using SortType = SortEntry::SortType;
};
