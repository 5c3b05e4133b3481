/*
 * Turns a skipped stretch of play into a list of possessions. SimulatePeriod records the starting
 * state and hands it by move to SimulatePeriod_Deterministic, which works out both point totals
 * and deals them out turn by turn. Control then returns to SimulatePeriod to fill in the ratings,
 * because these need the possession lengths, which are known only once the number of possessions
 * is. The random stream belongs to the caller and is advanced here, so the order of draws affects
 * the result.
 */
#include "modes/basketball/match/BattleGameVRNSimulation.h"

#include "engine/util/Math.h"
#include "engine/util/Random.h"

namespace BattleGameVRNSimulation {

Results SimulatePeriod(int gamePeriod, float startingGameTime, float simTime,
                       const OrvCore::PlayerType& teamWithPossession, float momentum,
                       const std::array<TeamView, 2>& teams, const OrvCore::PlayerType& nextTeamWithPosession,
                       const std::optional<std::array<int, 2>>& scores, const std::array<float, 2>& pointsPerSecond,
                       Engine::RandomStream& rules) {
    Results results;
    results.gamePeriod = gamePeriod;
    results.startingGameTime = startingGameTime;
    results.simTime = simTime;
    results.startingMomentum = momentum;
    std::array<int, 2> sizes{};
    for (std::size_t t = 0; t < 2; ++t) {
        results.startingScore[t] = teams[t].score;
        for (int points : teams[t].playerPoints) {
            results.startingPlayerStats[t].push_back({points});
        }
        sizes[t] = int(teams[t].playerPoints.size());
    }
    results = SimulatePeriod_Deterministic(std::move(results), teamWithPossession, nextTeamWithPosession, scores,
                                           pointsPerSecond, sizes, rules);
    // The views show the teams' ratings at each possession's start and at the stretch's end;
    // possessions carry no momentum here, so the stretch's momentum holds throughout.
    float elapsed = 0;
    for (Possession& possession : results.possessions) {
        for (std::size_t t = 0; t < 2; ++t) {
            if (teams[t].stats) {
                possession.startingTeamStats[t] = teams[t].stats(momentum, elapsed);
            }
        }
        elapsed += possession.seconds;
    }
    for (std::size_t t = 0; t < 2; ++t) {
        if (teams[t].stats) {
            results.endingTeamStats[t] = teams[t].stats(momentum, simTime);
        }
    }
    return results;
}

Results SimulatePeriod_Deterministic(Results results, const OrvCore::PlayerType& teamWithPossession,
                                     const OrvCore::PlayerType& nextTeamWithPosession,
                                     const std::optional<std::array<int, 2>>& scores,
                                     const std::array<float, 2>& pointsPerSecond, const std::array<int, 2>& teamSizes,
                                     Engine::RandomStream& rules) {
    std::array<int, 2> totals{};
    for (std::size_t t = 0; t < 2; ++t) {
        // A given plan replaces the rates for both sides; without one, 0.5 points per second over
        // 60 seconds gives 30.
        totals[t] = scores ? (*scores)[t] : Engine::Mathf::RoundToInt(pointsPerSecond[t] * results.simTime);
    }
    const OrvCore::PlayerType* team = &teamWithPossession;
    results.possessions.clear();
    while (true) {
        // With totals of 5 and 0, and the first side due the ball both now and next, the list is
        // score, empty, score, empty. The check for a non-empty list forces at least one
        // possession, which also keeps the division by their number below from being by zero.
        if (totals[0] <= 0 && totals[1] <= 0 && team == &nextTeamWithPosession && !results.possessions.empty()) {
            break;
        }
        Possession possession;
        possession.team = team;
        int& total = totals[std::size_t(team->Index())];
        if (total > 0) {
            // A total of 7 drops to 5 or 4 by a draw, while a rest of 3 or less goes at once
            // without one.
            possession.score = total <= 3 ? total : (rules.value() > 0.5f ? 2 : 3);
            total -= possession.score;
            // The scorer is one of the team's own players (five in a full team).
            const int size = teamSizes[std::size_t(team->Index())];
            possession.scoringTeammateIndex = size > 0 ? rules.Next(0, size) : -1;
        }
        results.possessions.push_back(possession);
        // The sides are compared by address in the exit test, so this must point at the shared
        // instance of the other side and not at a copy.
        team = &!*team;
    }
    const float seconds = results.simTime / float(results.possessions.size());
    for (Possession& possession : results.possessions) {
        possession.seconds = seconds;
    }
    return results;
}

} // namespace BattleGameVRNSimulation
