// The simulation of the stretches of a match that are not played: each side's points for the
// stretch (from its points-per-second rate, or a per-period plan) split into alternating
// possessions of 2 or 3 points that share the stretch's time equally.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "battle/model/PlayerType.h"

namespace Engine {
class RandomStream;
}

namespace BattleGameVRNSimulation {

struct TeamStats {
    int offense = 0;
    int defense = 0;
};

struct PlayerStats {
    int pointsEarned = 0;
};

struct Possession {
    const OrvCore::PlayerType* team = &OrvCore::PlayerType::User();
    float seconds = 0;
    int score = 0;
    float momentum = 0;
    bool momentumBlowout = false;
    int scoringTeammateIndex = -1;
    std::array<TeamStats, 2> startingTeamStats{};
};

struct Results {
    int gamePeriod = 0;
    float startingGameTime = 0;
    // The seconds the stretch simulates.
    float simTime = 0;
    float startingMomentum = 0;
    std::array<int, 2> startingScore{};
    std::vector<Possession> possessions;
    std::array<std::vector<PlayerStats>, 2> startingPlayerStats;
    std::array<TeamStats, 2> endingTeamStats{};
};

// What the simulation reads of a team: its score, its players' points, its size and its ratings.
struct TeamView {
    int score = 0;
    std::vector<int> playerPoints;
    // The team's modified offense and defense with a momentum and an elapsed time.
    std::function<TeamStats(float momentum, float elapsed)> stats;
};

// The stretch's header, then the possessions of SimulatePeriod_Deterministic.
Results SimulatePeriod(int gamePeriod, float startingGameTime, float simTime,
                       const OrvCore::PlayerType& teamWithPossession, float momentum,
                       const std::array<TeamView, 2>& teams, const OrvCore::PlayerType& nextTeamWithPosession,
                       const std::optional<std::array<int, 2>>& scores, const std::array<float, 2>& pointsPerSecond,
                       Engine::RandomStream& rules);

// The possessions: alternating from the team with the ball, each spending 2 or 3 of its team's
// total (a rest of 1 to 3 at once), empty ones while one side still has points, ending so that
// nextTeamWithPosession has the ball next. A scorer is one of the team's own players.
Results SimulatePeriod_Deterministic(Results results, const OrvCore::PlayerType& teamWithPossession,
                                     const OrvCore::PlayerType& nextTeamWithPosession,
                                     const std::optional<std::array<int, 2>>& scores,
                                     const std::array<float, 2>& pointsPerSecond, const std::array<int, 2>& teamSizes,
                                     Engine::RandomStream& rules);

} // namespace BattleGameVRNSimulation
