// The court's zones: three parent zones and the eight spots (sub-zones) a formation places its
// players on. Character models carry their slot's zones; the match reads and parses them.
#pragma once
#include "engine/util/Enum.h"

enum class BasketballZoneEnum { None = -1, Interior = 0, MidRange = 1, Perimeter = 2, Count = 3 };

enum class BasketballSubZoneEnum {
    None = -1,
    LeftPost = 0,
    RightPost = 1,
    LeftMid = 2,
    CenterMid = 3,
    RightMid = 4,
    LeftPerim = 5,
    CenterPerim = 6,
    RightPerim = 7,
    Count = 8,
};

template <> struct Engine::EnumTraits<BasketballZoneEnum> {
    using T = BasketballZoneEnum;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"None", T::None}, {"Interior", T::Interior}, {"MidRange", T::MidRange}, {"Perimeter", T::Perimeter},
        {"Count", T::Count}};
};

template <> struct Engine::EnumTraits<BasketballSubZoneEnum> {
    using T = BasketballSubZoneEnum;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"None", T::None},           {"LeftPost", T::LeftPost},       {"RightPost", T::RightPost},
        {"LeftMid", T::LeftMid},     {"CenterMid", T::CenterMid},     {"RightMid", T::RightMid},
        {"LeftPerim", T::LeftPerim}, {"CenterPerim", T::CenterPerim}, {"RightPerim", T::RightPerim},
        {"Count", T::Count}};
};
