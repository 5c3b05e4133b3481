// The shared display art of the game, by gem colour.
#pragma once
#include "core/data/GemType.h"

class SharedSpritesHolder {
public:
    // The index of a gem colour in per-colour lists: Black 0, Red 1, Blue 2, Green 3, Yellow 4,
    // Purple 5, Loot 6, any other 7.
    static int GetGemTypeIndex(GemType gem) {
        switch (gem) {
        case GemType::Black:
            return 0;
        case GemType::Red:
            return 1;
        case GemType::Blue:
            return 2;
        case GemType::Green:
            return 3;
        case GemType::Yellow:
            return 4;
        case GemType::Purple:
            return 5;
        case GemType::Loot:
            return 6;
        default:
            return 7;
        }
    }
};
