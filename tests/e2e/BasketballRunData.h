// The data copies the basketball journeys run on: a new player with a whole team, and a match
// copy whose parameter set is rewritten for the run, with the match switched on.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Json.h"

namespace Testing {
class TestDevserver;
}
namespace Devserver {
struct ServerOptions;
}
namespace E2e {
class JourneyRun;
}

namespace E2e::Basketball {

Engine::Json::Value ReadJson(const std::filesystem::path& file);
void WriteJson(const std::filesystem::path& file, const Engine::Json::Value& value);

// A new player owns the five characters of a team (without their parts: the starter keeps them).
void GiveFiveCharacters(const std::filesystem::path& data);

// The new player's copy of that character also knows the move and has it equipped after its own.
void TeachMove(const std::filesystem::path& data, const std::string& character, const std::string& move);

// The match's copy: the gates of the teams and the schedule on, no formation boosts; the rows of
// the parameter set `set` are replaced by `params` (ids without the set's suffix), except those
// whose ids start with one of `kept`; the switch on in its settings, with a copy of them switched
// off beside ("settings_off").
void PrepareMatchData(const std::filesystem::path& data, const std::string& set, const std::vector<std::string>& kept,
                      const std::vector<std::pair<std::string, std::string>>& params);

// Replaces the rows of parameter set `set` as PrepareMatchData does, on a copy already prepared.
void RewriteParamSet(const std::filesystem::path& data, const std::string& set, const std::vector<std::string>& kept,
                     const std::vector<std::pair<std::string, std::string>>& params);

// A game decided on its last possession: every period simulated from a plan of 80 against
// 80 + `opponentPoints` down to 24 s before the end, then three moves without shot clock, overtime,
// momentum or runs, the bar full from the start and the last-play shots "BarClutch2"/"BarClutch3".
std::vector<std::pair<std::string, std::string>> LastPossessionParams(int opponentPoints);

// The certain last-play shots "BarClutch2"/"BarClutch3" (copies of the clutch shots) and 40
// defence health for every character, so that a full bar is 40.
void AddCertainLastShots(const std::filesystem::path& data);

// The player's stored campaign record of that season quest, or none.
Engine::Json::Object QuestRecord(Testing::TestDevserver& server, const Devserver::ServerOptions& options,
                                 const std::string& player, const char* quest);

// The run's two copies of the sample data: the home, where a new player owns a whole team, and the
// match's copy of it (still to be prepared).
struct DataCopies {
    std::filesystem::path home;
    std::filesystem::path match;
};
DataCopies CopyData(const JourneyRun& run);

// The first run, on the home copy with the match switched off (the settings beside the match
// copy); the new player's id, or empty (and a failure) when the run did not end well.
std::string FirstRunOnHome(JourneyRun& run, const std::filesystem::path& home, const std::filesystem::path& match);

} // namespace E2e::Basketball
