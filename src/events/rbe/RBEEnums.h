// The kinds of rules-based event, of reward ladder and of scoring condition, with their names as
// the tables and the server spell them.
#pragma once
#include "engine/util/Enum.h"

enum class RBEEventType { Individual = 0, Faction = 1, FTUE_Achievement = 2, Achievement = 3, Mission = 4 };
enum class RBEBoardType { Milestone = 0, Leaderboard = 1 };
// The condition a point method counts; shared with the missions.
enum class MissionType {
    Victory = 0,
    SS_Levelup = 1,
    Loot = 2,
    UseItem = 3,
    Enhance = 4,
    Moves = 5,
    Moves_Levelup = 6,
    Posters = 7,
    FactionJoin = 8,
    FactionBeg = 9,
    FactionHelp = 10,
    Talent = 11,
    Rarity = 12,
};

template <> struct Engine::EnumTraits<RBEEventType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<RBEEventType> members[] = {
        {"Individual", RBEEventType::Individual},
        {"Faction", RBEEventType::Faction},
        {"FTUE_Achievement", RBEEventType::FTUE_Achievement},
        {"Achievement", RBEEventType::Achievement},
        {"Mission", RBEEventType::Mission},
    };
};
