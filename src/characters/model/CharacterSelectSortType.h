// The roster picker's sort choices, which the player's saved state keeps by name. The picker
// (roster/, CharacterSelectController::SortType) declares them; they live here so that the saved
// state can name them too. The lists themselves sort by SortTypeEnum (SortEntry.h).
#pragma once
#include "engine/util/Enum.h"

enum class CharacterSelectSortType { Stardom = 0, Talent = 1, Level = 2 };

template <> struct Engine::EnumTraits<CharacterSelectSortType> {
    using S = CharacterSelectSortType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<S> members[] = {
        {"Stardom", S::Stardom},
        {"Talent", S::Talent},
        {"Level", S::Level},
    };
};
