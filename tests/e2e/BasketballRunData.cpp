/*
 * Builds the on-disk data for a basketball run by reading whole JSON files into memory, changing
 * them and writing them back under the same names. CopyData comes first and makes the home and
 * match folders. PrepareMatchData then turns the match folder into one with the match switched on
 * and leaves "settings_off" beside its settings, which FirstRunOnHome needs, so it has to run
 * before that. The remaining editors adjust a folder in place, while QuestRecord reads back what
 * the devserver stored.
 */
#include "BasketballRunData.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "JourneyRun.h"
#include "devserver/CampaignRecord.h"
#include "support/TestDevserver.h"

namespace E2e::Basketball {

namespace fs = std::filesystem;
using Engine::Json::Object;
using Engine::Json::Value;

Value ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Engine::Json::Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, and a
// ReadJson or folder copy that follows sees the full text.
void WriteJson(const fs::path& file, const Value& value) {
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(value);
}

void GiveFiveCharacters(const fs::path& data) {
    const fs::path file = data / "devserver" / "economy" / "new_player.json";
    Value player = ReadJson(file);
    auto& characters = player.as_object()["characters"].as_array();
    // Taken by value: emplace_back below may reallocate the array, which would leave a reference
    // to its first element dangling.
    const Object first = characters.at(0).as_object();
    for (int n = 2; n <= 5; ++n) {
        Object copy = first;
        copy["ID"] = "Character_" + std::to_string(n);
        copy["UniqueID"] = "starter-" + std::to_string(n);
        copy["Weapons"] = Engine::Json::Array{nullptr, nullptr, nullptr};
        characters.emplace_back(std::move(copy));
    }
    WriteJson(file, player);
}

// The move is added at level 1 even when the loadout has no empty slot; in that case the loadout
// stays as it was. An ID that matches no character changes nothing.
void TeachMove(const fs::path& data, const std::string& character, const std::string& move) {
    const fs::path file = data / "devserver" / "economy" / "new_player.json";
    Value player = ReadJson(file);
    for (auto& entry : player.as_object()["characters"].as_array()) {
        Object& record = entry.as_object();
        if (record.at("ID").as_string() != character) {
            continue;
        }
        record["InnateCards"].as_array().push_back(Object{{"ID", move}, {"Level", 1}});
        for (auto& slot : record["Loadout"].as_array()) {
            // Only the first empty slot is filled: a loadout of "A", "", "" becomes "A", move, "".
            if (slot.as_string().empty()) {
                slot = move;
                break;
            }
        }
    }
    WriteJson(file, player);
}

// Call it once per folder: the recursive copy to "settings_off" does not overwrite, so a second
// call throws on the files already there. Later parameter changes go through RewriteParamSet.
void PrepareMatchData(const fs::path& data, const std::string& set, const std::vector<std::string>& kept,
                      const std::vector<std::pair<std::string, std::string>>& params) {
    E2e::SwitchOnFeatureGate(data, "formations");
    E2e::SwitchOnFeatureGate(data, "quest_team_matchups");
    WriteJson(data / "blueprints" / "db_FormationBoosts.json", Engine::Json::Array());
    RewriteParamSet(data, set, kept, params);
    // Copied before basketball_match is set below, otherwise the switched-off settings would carry
    // the switch too.
    fs::copy(data / "settings", data / "settings_off", fs::copy_options::recursive);
    Value global = ReadJson(data / "settings" / "global_settings.json");
    global.as_object()["basketball_match"] = true;
    WriteJson(data / "settings" / "global_settings.json", global);
}

void RewriteParamSet(const fs::path& data, const std::string& set, const std::vector<std::string>& kept,
                     const std::vector<std::pair<std::string, std::string>>& params) {
    // The underscore keeps sets with similar names apart: for "Collapse", "TurnCount_Collapse" is
    // dropped, while "TurnCount_Collapse2" does not end in "_Collapse" and stays.
    const std::string suffix = "_" + set;
    Value rows = ReadJson(data / "blueprints" / "db_PrototypeParams.json");
    Engine::Json::Array out;
    for (const auto& row : rows.as_array()) {
        const std::string id(row.as_object().at("id").as_string());
        bool keep = !id.ends_with(suffix);
        for (const std::string& prefix : kept) {
            keep = keep || id.starts_with(prefix);
        }
        if (keep) {
            out.push_back(row);
        }
    }
    // New rows are appended without looking for an existing id, so a parameter that also starts
    // with a kept prefix would end up beside the old row instead of replacing it.
    for (const auto& [id, v] : params) {
        out.push_back(Object{{"id", id + suffix}, {"v", v}});
    }
    WriteJson(data / "blueprints" / "db_PrototypeParams.json", out);
}

// Each starting score has the same minimum and maximum, which pins it: 3 opponent points give "3"
// for both bounds. The last-play ids refer to rows that AddCertainLastShots creates, so the two
// belong together.
std::vector<std::pair<std::string, std::string>> LastPossessionParams(int opponentPoints) {
    const std::string opponent = std::to_string(opponentPoints);
    return {{"UseSinglePossessionGamePlay", "false"},
            {"GamePeriodsToPlay", "4"},
            {"GameClockTotalSeconds", "24"},
            {"UseShotClock", "false"},
            {"OvertimeClockTotalSeconds", "0"},
            {"UseTurnCount", "true"},
            {"TurnCount", "3"},
            {"DefensiveTurnCount", "3"},
            {"UseMomentum", "false"},
            {"UseScoringRunsV2", "false"},
            {"UseSimScoreFromOVR", "false"},
            {"CommonStartingScoreMin", "80"},
            {"CommonStartingScoreMax", "80"},
            {"PlayerStartingScoreMin", "0"},
            {"PlayerStartingScoreMax", "0"},
            {"OpponentStartingScoreMin", opponent},
            {"OpponentStartingScoreMax", opponent},
            {"LastPlayBasicAbilityIDs", "BarClutch2, BarClutch3"},
            {"UseActionBarStartingPercentFromStats", "true"},
            {"OffenseBarStartingPercent", "100"},
            {"OffenseBarDeviationPercent", "0"}};
}

void AddCertainLastShots(const fs::path& data) {
    Value abilities = ReadJson(data / "blueprints" / "db_Ability.json");
    // Copies are gathered here first, because appending to the ability array while looping over it
    // could invalidate the loop.
    Engine::Json::Array shots;
    for (const auto& row : abilities.as_array()) {
        const std::string id(row.as_object().at("ID").as_string());
        if (id == "BB_Clutch2" || id == "BB_Clutch3") {
            Object copy = row.as_object();
            // The last character carries over, so "BB_Clutch3" becomes "BarClutch3".
            copy["ID"] = "BarClutch" + id.substr(id.size() - 1);
            shots.push_back(std::move(copy));
        }
    }
    for (auto& shot : shots) {
        abilities.as_array().push_back(std::move(shot));
    }
    WriteJson(data / "blueprints" / "db_Ability.json", abilities);

    Value characters = ReadJson(data / "blueprints" / "db_Character.json");
    for (auto& row : characters.as_array()) {
        if (auto* def = row.as_object().if_contains("def"); def && def->is_object()) {
            def->as_object()["hp_mn"] = 40;
            def->as_object()["hp_mx"] = 40;
        }
    }
    WriteJson(data / "blueprints" / "db_Character.json", characters);
}

// Only the quest may be absent, which gives an empty object; the difficulty, season and quests
// levels must exist, as at() throws without them.
Object QuestRecord(Testing::TestDevserver& server, const Devserver::ServerOptions& options, const std::string& player,
                   const char* quest) {
    const Object record = Devserver::Campaign::Load(server.Store(), options, player);
    const auto& quests = record.at("difficulties").at("0").at("BB_Season").at("quests").as_object();
    const auto* found = quests.if_contains(quest);
    return found && found->is_object() ? found->as_object() : Object();
}

DataCopies CopyData(const JourneyRun& run) {
    DataCopies copies{run.scratch.path() / "data-home", run.scratch.path() / "data-match"};
    std::filesystem::copy(Testing::TestDevserver::DataDir(), copies.home, std::filesystem::copy_options::recursive);
    // Done before the second copy so that both folders hold the same five characters.
    GiveFiveCharacters(copies.home);
    std::filesystem::copy(copies.home, copies.match, std::filesystem::copy_options::recursive);
    return copies;
}

// Leaves run.options.dataDir on the home folder, so the caller must point it at the match folder
// before starting its own server.
std::string FirstRunOnHome(JourneyRun& run, const std::filesystem::path& home, const std::filesystem::path& match) {
    run.options.dataDir = home;
    Testing::TestDevserver server(run.options);
    const RunResult first = run.Play(server.Url(), JourneyRun::Script("first-run.txt"),
                                     "--settings '" + (match / "settings_off").string() + "'");
    // EXPECT is used because ASSERT cannot return from a function with a result; the run goes on
    // after a failure, and callers have to check for an empty id.
    EXPECT_EQ(first.status, 0) << first.out;
    const std::string player = first.status == 0 ? PlayerOf(Testing::SplitLines(first.out)) : std::string();
    EXPECT_FALSE(player.empty()) << first.out;
    return player;
}

} // namespace E2e::Basketball
