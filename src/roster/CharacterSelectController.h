// The roster's character picker. So far only its sort choices, which the player's saved state
// keeps by name.
#pragma once
#include "engine/util/Enum.h"

class CharacterSelectController {
public:
    enum class SortType { Stardom = 0, Talent = 1, Level = 2 };
};

template <> struct Engine::EnumTraits<CharacterSelectController::SortType> {
    using S = CharacterSelectController::SortType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<S> members[] = {
        {"Stardom", S::Stardom},
        {"Talent", S::Talent},
        {"Level", S::Level},
    };
};
