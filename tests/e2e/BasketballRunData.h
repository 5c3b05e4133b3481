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

namespace E2e::Basketball {

Engine::Json::Value ReadJson(const std::filesystem::path& file);
void WriteJson(const std::filesystem::path& file, const Engine::Json::Value& value);

// A new player owns the five characters of a team (without their parts: the starter keeps them).
void GiveFiveCharacters(const std::filesystem::path& data);

// The match's copy: the gates of the teams and the schedule on, no formation boosts; the rows of
// the parameter set `set` are replaced by `params` (ids without the set's suffix), except those
// whose ids start with one of `kept`; the switch on in its settings, with a copy of them switched
// off beside ("settings_off").
void PrepareMatchData(const std::filesystem::path& data, const std::string& set, const std::vector<std::string>& kept,
                      const std::vector<std::pair<std::string, std::string>>& params);

// The player's stored campaign record of that season quest, or none.
Engine::Json::Object QuestRecord(Testing::TestDevserver& server, const Devserver::ServerOptions& options,
                                 const std::string& player, const char* quest);

} // namespace E2e::Basketball
