// One saved loadout of the formations feature: the characters that make it up.
#pragma once
#include <vector>

#include "characters/CharacterItem.h"

class CharacterLoadoutItem {
public:
    std::vector<CharacterItemPtr> Characters;

    // The loadout's characters; with skipDuplicates each superstar group only once.
    std::vector<CharacterItemPtr> GetCharacterItems(bool skipDuplicates) const;
};
