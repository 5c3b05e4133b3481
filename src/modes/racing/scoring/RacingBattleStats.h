// The statistics record a finished race sends with the end request, and the stored record of a
// quest read back from the campaign progress. The stored record is the best result so far: its
// star rating never goes down and its best time only improves on a win.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/util/Json.h"

class QFPVEProgressionData;
class QuestData;

namespace RacingBattle {

// The record's entries; each name is its key. The record lists them in another order (see
// CreateRacingBattleStats).
enum class RacingBattleStats {
    playerScore = 0,
    opponentScore = 1,
    bestTime = 2,
    trackDrops = 3,
    perfectDrifts = 4,
    perfectJumps = 5,
    slimeBoosts = 6
};

// (playerScore, opponentScore, bestTime).
using QuestScore = std::tuple<int, int, float>;

// What the race counted; none of the pickups without a race controller.
struct RaceCounters {
    std::optional<std::map<std::string, std::string>> trackPickups;
    int jumpGreats = 0;
    int driftGreats = 0;
    int turboUses = 0;
};

class RacingBattleStatsExtensions {
public:
    static constexpr float NO_TIME = 3.4028235e38f;

    // The stored record of a quest entry ("stats"); (-1, -1, the largest float) for anything
    // missing.
    static QuestScore GetQuestScore(const QFPVEProgressionData& prog,
                                    const Engine::Json::Object* questObject);
    static QuestScore GetQuestScore(QFPVEProgressionData& prog, const QuestData* questData);
    // The same from the player's own stored progress (the defaults without a player).
    static QuestScore GetQuestScore(const QuestData* questData);

    // The track pickups as JSON text; empty without a race controller.
    static std::string _CreateTrackDropsString();
    static std::string _CreateTrackDropsString(const RaceCounters& counters);
    // The record, in the order playerScore, opponentScore, bestTime, trackDrops, perfectJumps,
    // perfectDrifts, slimeBoosts: the better of the stored and this race's stars, the stored
    // opponent score (the argument does not enter), the lower of the stored and this time, this
    // race's counters. The race controller's counters and the player's stored progress.
    static Engine::Json::Object CreateRacingBattleStats(int playerScore, int opponentScore, float currentTime,
                                                        const QuestData* quest);
    // The same from given counters and stored record.
    static Engine::Json::Object CreateRacingBattleStats(int playerScore, int opponentScore, float currentTime,
                                                        const QuestScore& stored,
                                                        const RaceCounters& counters);
    // The race controller's counters; the default ones without a race controller.
    static RaceCounters CurrentCounters();
};

} // namespace RacingBattle
