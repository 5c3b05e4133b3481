// The player's own PVP record in the current tournament, as the server reports it.
#pragma once
#include <string>

class QFTournamentPlayerData {
public:
    std::string playerName;
    // "Unranked" when the server names none.
    std::string leagueID;
    int battles = 0;
    int attackWins = 0;
    int defenseWins = 0;
    int winStreak = 0;
    int fame = 0;
    int fameLastMilestone = 0;
    int rankpoint = 0;
    int currentRank = 999;
    int usedFreePlays = 0;
    int winStreakResetTime = 0;
    // Seconds until the next match may start.
    long long pvpCooldownTime = 0;
};
