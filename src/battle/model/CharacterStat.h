// The seven stats of a character.
#pragma once
#include "engine/util/Enum.h"

// Numbers the stats from 0 so that a value can index a per-stat array; None (-1) and Count (7) lie
// outside the valid range, and kCharacterStatCount has to stay equal to Count.
enum class CharacterStat {
    None = -1,
    HP = 0,
    ATK = 1,
    PWR = 2,
    AGI = 3,
    TEC = 4,
    RES = 5,
    CHT = 6,
    Count = 7
};

inline constexpr int kCharacterStatCount = 7;

template <> struct Engine::EnumTraits<CharacterStat> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<CharacterStat> members[] = {
        {"None", CharacterStat::None}, {"HP", CharacterStat::HP},   {"ATK", CharacterStat::ATK},
        {"PWR", CharacterStat::PWR},   {"AGI", CharacterStat::AGI}, {"TEC", CharacterStat::TEC},
        {"RES", CharacterStat::RES},   {"CHT", CharacterStat::CHT}, {"Count", CharacterStat::Count},
    };
};
