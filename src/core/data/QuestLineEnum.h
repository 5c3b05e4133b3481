// The quest lines a league belongs to.
#pragma once
#include "engine/util/Enum.h"

enum class QuestLineEnum {
    Main = 0,
    Special = 1,
    Event = 2,
    Recurrent = 3,
    Daily = 4,
    Tutorial = 5,
    FightCard = 6,
    Character = 7,
    PVESimple = 8
};

// Pairs each enumerator with its name, in value order from 0 to 8. The list is separate from the
// enum, so an enumerator added or renamed there needs the same change here; flags is false because
// the values are consecutive alternatives, not combinable bits.
template <> struct Engine::EnumTraits<QuestLineEnum> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<QuestLineEnum> members[] = {
        {"Main", QuestLineEnum::Main},           {"Special", QuestLineEnum::Special},
        {"Event", QuestLineEnum::Event},         {"Recurrent", QuestLineEnum::Recurrent},
        {"Daily", QuestLineEnum::Daily},         {"Tutorial", QuestLineEnum::Tutorial},
        {"FightCard", QuestLineEnum::FightCard}, {"Character", QuestLineEnum::Character},
        {"PVESimple", QuestLineEnum::PVESimple},
    };
};
