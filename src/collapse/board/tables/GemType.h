// The kind of a collapse board piece as bit flags: its colour, its power-piece kind or its non-gem
// kind. The names are also the text form of a gem type in the tables and in template names.
#pragma once
#include "core/data/GemType.h"
#include "engine/util/Enum.h"

namespace GXProto {

enum class GemType : int {
    None = 0,
    Black = 1,
    Red = 2,
    Blue = 4,
    Green = 8,
    Yellow = 16,
    Purple = 32,
    White = 64,
    Power_ClearVertical = 128,
    Power_ClearHorizontal = 256,
    Power_ClearArea = 512,
    Power_ClearBlack = 1024,
    Power_ClearRed = 2048,
    Power_ClearBlue = 4096,
    Power_ClearGreen = 8192,
    Power_ClearYellow = 16384,
    Power_ClearPurple = 32768,
    Power_ClearWhite = 65536,
    Obstacle = 131072,
    Loot = 262144,
    Item = 524288,
    Chest = 1048576,
    Power_ClearLine = 384,
    Power_ClearColor = 130048,
    Rainbow = 262271,
};

constexpr GemType operator|(GemType a, GemType b) { return GemType(int(a) | int(b)); }
constexpr GemType operator&(GemType a, GemType b) { return GemType(int(a) & int(b)); }
// Whether the two share a bit.
constexpr bool HasAnyBit(GemType a, GemType b) { return (int(a) & int(b)) != 0; }

// Classification and conversion of one gem type; exact values, not bit tests.
class GemTypeExtension {
public:
    static constexpr bool IsColoredGem(GemType gemType) {
        switch (gemType) {
        case GemType::Black: case GemType::Red: case GemType::Blue: case GemType::Green:
        case GemType::Yellow: case GemType::Purple: case GemType::White:
            return true;
        default:
            return false;
        }
    }
    static constexpr bool IsColorClearGem(GemType gt) {
        const int v = int(gt);
        return v >= 1024 && v <= 65536 && (v & (v - 1)) == 0;
    }
    static constexpr bool IsPowerGem(GemType gt) {
        return gt == GemType::Power_ClearVertical || gt == GemType::Power_ClearHorizontal ||
               gt == GemType::Power_ClearArea || IsColorClearGem(gt);
    }
    // The colour-clear piece of a colour (Black 1024 ... White 65536); None for anything else.
    static constexpr GemType GetColorClearPowerGemType(GemType gt) {
        return IsColoredGem(gt) ? GemType(int(gt) << 10) : GemType::None;
    }
    static constexpr bool IsItemGem(GemType gt) { return gt == GemType::Item || gt == GemType::Chest; }
    // The classic board's gem type: the six shared colours, Loot and Rainbow; anything else warns
    // and answers the classic None.
    static ::GemType ToCoreGemType(GemType gt);
    // The collapse gem type of a classic one, by the same table the other way.
    static GemType ToGXGemType(::GemType gt);
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::GemType> {
    using T = GXProto::GemType;
    static constexpr bool flags = true;
    static constexpr Engine::EnumMember<T> members[] = {
        {"None", T::None},
        {"Black", T::Black},
        {"Red", T::Red},
        {"Blue", T::Blue},
        {"Green", T::Green},
        {"Yellow", T::Yellow},
        {"Purple", T::Purple},
        {"White", T::White},
        {"Power_ClearVertical", T::Power_ClearVertical},
        {"Power_ClearHorizontal", T::Power_ClearHorizontal},
        {"Power_ClearLine", T::Power_ClearLine},
        {"Power_ClearArea", T::Power_ClearArea},
        {"Power_ClearBlack", T::Power_ClearBlack},
        {"Power_ClearRed", T::Power_ClearRed},
        {"Power_ClearBlue", T::Power_ClearBlue},
        {"Power_ClearGreen", T::Power_ClearGreen},
        {"Power_ClearYellow", T::Power_ClearYellow},
        {"Power_ClearPurple", T::Power_ClearPurple},
        {"Power_ClearWhite", T::Power_ClearWhite},
        {"Power_ClearColor", T::Power_ClearColor},
        {"Obstacle", T::Obstacle},
        {"Loot", T::Loot},
        {"Rainbow", T::Rainbow},
        {"Item", T::Item},
        {"Chest", T::Chest},
    };
};
