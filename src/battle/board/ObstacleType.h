// The kinds of obstacle the obstacle rows name. The collapse board's obstacle block names this
// enumeration as its own ObstacleType; the battle tier's tables read it for their rows.
#pragma once
#include "engine/util/Enum.h"

namespace GXProto {

// The kinds run without a gap from 0 to 13 and Count is one past the last, so a new kind takes 14
// and Count becomes 15. A kind's name is also data, since rows select it by exact text; renaming
// one makes existing rows fail.
enum class ObstacleType {
    Invalid = -1,
    None = 0,
    CharacterGem_Basic = 1,
    CharacterGem_ColorLock = 2,
    CharacterGem_ReduceGemDamage = 3,
    CharacterGem_Shuffle = 4,
    CharacterGem_AbilityLock = 5,
    CharacterGem_Spreader = 6,
    CharacterGem_PositionChange = 7,
    CharacterGem_Stuck = 8,
    CharacterGem_PowerGemLock = 9,
    CharacterGem_PreventSpawn = 10,
    CharacterGem_ReduceAbilityCharge = 11,
    CharacterGem_HealCharacterGems = 12,
    CharacterGem_ChangePlayBar = 13,
    Count = 14,
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::ObstacleType> {
    using T = GXProto::ObstacleType;
    // The values are ordinals rather than bits: 3 is CharacterGem_ReduceGemDamage, not Basic (1)
    // and ColorLock (2) together, so they must not be combined.
    static constexpr bool flags = false;
    // This list does not follow the enum by itself: a kind added above needs its own entry here to
    // have a name.
    static constexpr Engine::EnumMember<T> members[] = {
        {"Invalid", T::Invalid},
        {"None", T::None},
        {"CharacterGem_Basic", T::CharacterGem_Basic},
        {"CharacterGem_ColorLock", T::CharacterGem_ColorLock},
        {"CharacterGem_ReduceGemDamage", T::CharacterGem_ReduceGemDamage},
        {"CharacterGem_Shuffle", T::CharacterGem_Shuffle},
        {"CharacterGem_AbilityLock", T::CharacterGem_AbilityLock},
        {"CharacterGem_Spreader", T::CharacterGem_Spreader},
        {"CharacterGem_PositionChange", T::CharacterGem_PositionChange},
        {"CharacterGem_Stuck", T::CharacterGem_Stuck},
        {"CharacterGem_PowerGemLock", T::CharacterGem_PowerGemLock},
        {"CharacterGem_PreventSpawn", T::CharacterGem_PreventSpawn},
        {"CharacterGem_ReduceAbilityCharge", T::CharacterGem_ReduceAbilityCharge},
        {"CharacterGem_HealCharacterGems", T::CharacterGem_HealCharacterGems},
        {"CharacterGem_ChangePlayBar", T::CharacterGem_ChangePlayBar},
        {"Count", T::Count},
    };
};
