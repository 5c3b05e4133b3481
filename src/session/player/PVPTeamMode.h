// How the player's PVP teams are made. It belongs to the teams the player data keeps; the PVP
// config table ("use_formations") names it PVPConfigDataManager::UseFormations.
#pragma once

struct PVPTeamMode {
    // Teams are the index of one of the formations feature's loadouts instead of lists of
    // characters.
    static inline bool UseFormations = false;
};
