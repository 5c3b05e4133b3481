// The gem colours of the battle boards. Rainbow matches every colour.
#pragma once
#include "engine/Enum.h"

enum class GemType {
    None = 0,
    Black = 1,
    Red = 2,
    Blue = 4,
    Green = 8,
    Yellow = 16,
    Purple = 32,
    Loot = 64,
    Rainbow = 127
};

template <> struct Engine::EnumTraits<GemType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<GemType> members[] = {
        {"None", GemType::None},     {"Black", GemType::Black}, {"Red", GemType::Red},
        {"Blue", GemType::Blue},     {"Green", GemType::Green}, {"Yellow", GemType::Yellow},
        {"Purple", GemType::Purple}, {"Loot", GemType::Loot},   {"Rainbow", GemType::Rainbow},
    };
};

namespace GemTypeExtensions {
// One of the six colours a class or a stat can have (not Loot, Rainbow or None).
constexpr bool IsColoredGem(GemType gem) {
    return gem == GemType::Black || gem == GemType::Red || gem == GemType::Blue || gem == GemType::Green ||
           gem == GemType::Yellow || gem == GemType::Purple;
}
} // namespace GemTypeExtensions
