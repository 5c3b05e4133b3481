// The three kinds of car part; the index of a character's part set.
#pragma once
#include "engine/Enum.h"

enum class WeaponType { None = -1, Engine = 0, Exhaust = 1, Wheels = 2 };

template <> struct Engine::EnumTraits<WeaponType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<WeaponType> members[] = {
        {"None", WeaponType::None},
        {"Engine", WeaponType::Engine},
        {"Exhaust", WeaponType::Exhaust},
        {"Wheels", WeaponType::Wheels},
    };
};
