/*
 * Reads a quest's stored result out of its JSON entry and merges a finished race into a new
 * record. The GetQuestScore overloads lead into one another, from the quest to the player's
 * progress to the JSON object, and yield one tuple whatever is missing on the way.
 * CreateRacingBattleStats sets that tuple against the new result and adds the race's counters. The
 * record is only returned here, so storing or sending it is up to the caller.
 */
#include "modes/racing/scoring/RacingBattleStats.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "campaign/tables/QuestDataManager.h"
#include "modes/racing/BattleGameZU.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"

namespace RacingBattle {

namespace {

// Gives the fallback for a missing key and also for a value of another kind, such as a string or
// null.
int IntOr(const Engine::Json::Object& record, const char* key, int fallback) {
    const Engine::Json::Value* v = record.if_contains(key);
    if (!v) {
        return fallback;
    }
    if (v->is_int64()) {
        // Clamped before narrowing, so a stored 3000000000 reads as 2147483647 instead of wrapping
        // to a negative number.
        return int(std::clamp<std::int64_t>(v->get_int64(), std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max()));
    }
    if (v->is_double()) {
        return int(v->get_double());
    }
    return fallback;
}

float FloatOr(const Engine::Json::Object& record, const char* key, float fallback) {
    const Engine::Json::Value* v = record.if_contains(key);
    if (!v) {
        return fallback;
    }
    if (v->is_double()) {
        return float(v->get_double());
    }
    // A whole number is accepted too, so a time stored as 95 reads as 95.0 and not as the
    // fallback.
    if (v->is_int64()) {
        return float(v->get_int64());
    }
    return fallback;
}

} // namespace

QuestScore RacingBattleStatsExtensions::GetQuestScore(const QFPVEProgressionData& prog,
                                                      const Engine::Json::Object* questObject) {
    (void)prog;
    const Engine::Json::Object* stats = QFPVEProgressionData::GetBattleStats(questObject);
    if (!stats) {
        // The defaults lose every comparison in CreateRacingBattleStats: a score of 0 beats -1,
        // and a real race time is below NO_TIME.
        return {-1, -1, NO_TIME};
    }
    // Each entry falls back by itself: a record holding just a playerScore of 2 gives (2, -1,
    // NO_TIME).
    return {IntOr(*stats, "playerScore", -1), IntOr(*stats, "opponentScore", -1),
            FloatOr(*stats, "bestTime", NO_TIME)};
}

QuestScore RacingBattleStatsExtensions::GetQuestScore(QFPVEProgressionData& prog,
                                                      const QuestData* questData) {
    if (!questData) {
        return {-1, -1, NO_TIME};
    }
    return GetQuestScore(prog, prog.GetQuestDictObject(questData->Difficulty(), questData, nullptr));
}

QuestScore RacingBattleStatsExtensions::GetQuestScore(const QuestData* questData) {
    if (!PlayerInfoScript::HasInstance()) {
        return {-1, -1, NO_TIME};
    }
    return GetQuestScore(PlayerInfoScript::Instance()->SaveData.PVEProgressionData, questData);
}

std::string RacingBattleStatsExtensions::_CreateTrackDropsString(const RaceCounters& counters) {
    // No pickup map gives an empty string, while a map without entries gives the text of an empty
    // JSON object, so the two cases stay distinct.
    if (!counters.trackPickups) {
        return {};
    }
    Engine::Json::Object drops;
    for (const auto& [key, value] : *counters.trackPickups) {
        drops[key] = value;
    }
    return Engine::Json::Write(drops);
}

std::string RacingBattleStatsExtensions::_CreateTrackDropsString() {
    return _CreateTrackDropsString(CurrentCounters());
}

RaceCounters RacingBattleStatsExtensions::CurrentCounters() {
    RaceCounters counters;
    // The counters are copied out, so pickups or boosts that the race counts afterwards do not
    // reach the result.
    if (const BattleGameZU* race = BattleGameZU::HasInstance() ? BattleGameZU::Instance() : nullptr) {
        counters.trackPickups = race->GetTrackPickups();
        counters.jumpGreats = race->GetNumQTEJumpGreats();
        counters.driftGreats = race->GetNumQTEDriftGreats();
        counters.turboUses = race->GetNumTurboUses();
    }
    return counters;
}

Engine::Json::Object RacingBattleStatsExtensions::CreateRacingBattleStats(int playerScore, int opponentScore,
                                                                          float currentTime,
                                                                          const QuestScore& stored,
                                                                          const RaceCounters& counters) {
    (void)opponentScore;
    const auto& [storedPlayer, storedOpponent, storedTime] = stored;
    Engine::Json::Object record;
    // With 3 stored and 2 earned now, 3 stays; with nothing stored, a 0 replaces the -1.
    record["playerScore"] = std::max(storedPlayer, playerScore);
    record["opponentScore"] = storedOpponent;
    // With 92.5 stored, a time of 90.0 replaces it and 95.0 does not. Passing NO_TIME as
    // currentTime leaves the stored time as it is.
    record["bestTime"] = Engine::Json::Float(currentTime < storedTime ? currentTime : storedTime);
    // The drops go in as a string that itself holds JSON, not as a nested object, so a reader has
    // to parse it a second time.
    record["trackDrops"] = _CreateTrackDropsString(counters);
    record["perfectJumps"] = counters.jumpGreats;
    record["perfectDrifts"] = counters.driftGreats;
    record["slimeBoosts"] = counters.turboUses;
    return record;
}

Engine::Json::Object RacingBattleStatsExtensions::CreateRacingBattleStats(int playerScore, int opponentScore,
                                                                          float currentTime,
                                                                          const QuestData* quest) {
    // Both sources are read at the moment of the call, so it has to run while the race controller
    // still exists; afterwards the counters would be the defaults.
    return CreateRacingBattleStats(playerScore, opponentScore, currentTime, GetQuestScore(quest),
                                   CurrentCounters());
}

} // namespace RacingBattle
