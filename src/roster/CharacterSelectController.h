// The roster's character picker. So far only its sort choices, which the player's saved state
// keeps by name.
#pragma once
#include "characters/model/CharacterSelectSortType.h"

class CharacterSelectController {
public:
    using SortType = CharacterSelectSortType;
};
