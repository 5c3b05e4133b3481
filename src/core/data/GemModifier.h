// The kinds of modifier a gem can carry; None is no modifier.
#pragma once
#include "engine/util/Enum.h"

// Names the single modifier a gem value can hold and pairs each value with its text spelling
// through the traits table below. The numbers run from 0 to 21 without gaps, and a new enumerator
// needs its own row in that table as well.
enum class GemModifier {
    None = 0,
    Multiplier = 1,
    Immobile = 2,
    Reinforced = 3,
    RandomColor = 4,
    // These four are separate values, not bits: 5 | 6 happens to give 7, but 7 | 8 gives 15, which
    // is Countdown.
    Directional_Horizontal = 5,
    Directional_Vertical = 6,
    Directional_Cross = 7,
    Directional_X = 8,
    Silenced = 9,
    Injured = 10,
    Blast = 11,
    Charge = 12,
    Strike = 13,
    Block = 14,
    Countdown = 15,
    Trap = 16,
    HealthSteal = 17,
    Heal = 18,
    Submission = 19,
    Power = 20,
    WildBlast = 21,
};

template <> struct Engine::EnumTraits<GemModifier> {
    // Values can't be combined: Multiplier | Immobile would be 1 | 2 = 3, the same number as
    // Reinforced.
    static constexpr bool flags = false;
    // The compiler doesn't check this list against the enum, so an enumerator left out still
    // builds but is absent for code that walks the members.
    static constexpr Engine::EnumMember<GemModifier> members[] = {
        {"None", GemModifier::None},
        {"Multiplier", GemModifier::Multiplier},
        {"Immobile", GemModifier::Immobile},
        {"Reinforced", GemModifier::Reinforced},
        {"RandomColor", GemModifier::RandomColor},
        {"Directional_Horizontal", GemModifier::Directional_Horizontal},
        {"Directional_Vertical", GemModifier::Directional_Vertical},
        {"Directional_Cross", GemModifier::Directional_Cross},
        {"Directional_X", GemModifier::Directional_X},
        {"Silenced", GemModifier::Silenced},
        {"Injured", GemModifier::Injured},
        {"Blast", GemModifier::Blast},
        {"Charge", GemModifier::Charge},
        {"Strike", GemModifier::Strike},
        {"Block", GemModifier::Block},
        {"Countdown", GemModifier::Countdown},
        {"Trap", GemModifier::Trap},
        {"HealthSteal", GemModifier::HealthSteal},
        {"Heal", GemModifier::Heal},
        {"Submission", GemModifier::Submission},
        {"Power", GemModifier::Power},
        {"WildBlast", GemModifier::WildBlast},
    };
};
