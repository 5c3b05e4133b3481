// The label of each scoring condition, as the mission tiles and the event scoring tiles show it.
#pragma once
#include <utility>

#include "events/rbe/RBEEnums.h"

inline constexpr std::pair<MissionType, const char*> MISSION_TYPE_LABELS[] = {
    {MissionType::Victory, "!!MISSION_TYPE_VICTORY"},
    {MissionType::SS_Levelup, "!!MISSION_TYPE_SS_LEVELUP"},
    {MissionType::Loot, "!!MISSION_TYPE_LOOT"},
    {MissionType::UseItem, "!!MISSION_TYPE_USE_ITEM"},
    {MissionType::Enhance, "!!MISSION_TYPE_ENHANCE"},
    {MissionType::Moves, "!!MISSION_TYPE_MOVES"},
    {MissionType::Moves_Levelup, "!!MISSION_TYPE_MOVES_LEVELUP"},
    {MissionType::Posters, "!!MISSION_TYPE_POSTERS"},
    {MissionType::FactionJoin, "!!MISSION_TYPE_FACTION_JOIN"},
    {MissionType::FactionBeg, "!!MISSION_TYPE_FACTION_BEG"},
    {MissionType::FactionHelp, "!!MISSION_TYPE_FACTION_HELP"},
    {MissionType::Talent, "!!MISSION_TYPE_TALENT"},
    {MissionType::Rarity, "!!MISSION_TYPE_RARITY"},
};

// The localisation key of the condition's label; none for a condition without one.
inline const char* MissionTypeLabelKey(MissionType type) {
    for (const auto& [kind, key] : MISSION_TYPE_LABELS) {
        if (kind == type) {
            return key;
        }
    }
    return nullptr;
}
