// A journey of the client against a devserver whose database outlives the server: a scratch
// folder holding the database, the device folder and the pictures; the first run that makes the
// player, then a journey script under scripts/journeys; and the reading of the lines a run logs.
#pragma once
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "PictureLayouts.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace E2e {

// The daily reward a later day offers on the home, claimed.
inline constexpr const char* kClaimDailyRewardSteps = R"(until "session READY" 90
until "home ready" 60
until "screen push frontEnd_daily_reward" 30
wait 1
tap "Claim"
until "screen pop frontEnd_daily_reward" 10
wait 1
)";

// The first line from `from` on that starts with prefix; lines.size() when there is none.
inline std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& prefix,
                           std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].starts_with(prefix)) {
            return i;
        }
    }
    return lines.size();
}

inline std::vector<std::size_t> IndicesOf(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(prefix)) {
            out.push_back(i);
        }
    }
    return out;
}

inline std::size_t CountOf(const std::vector<std::string>& lines, const std::string& prefix) {
    std::size_t count = 0;
    for (const std::string& line : lines) {
        count += line.starts_with(prefix) ? 1 : 0;
    }
    return count;
}

inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// The text after " key=" in a journey line, up to the next space; empty without it.
inline std::string ValueOf(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

// The player the login line names; empty without one.
inline std::string PlayerOf(const std::vector<std::string>& lines) {
    const std::size_t login = IndexOf(lines, "login ");
    if (login == lines.size()) {
        return {};
    }
    std::istringstream words(lines[login].substr(6));
    std::string player;
    words >> player;
    return player;
}

// One table of the sample data's blueprints.
inline Engine::Json::Value BlueprintTable(const std::string& file) {
    std::ifstream in(std::filesystem::path(Testing::TestDevserver::DataDir()) / "blueprints" / file);
    std::stringstream text;
    text << in.rdbuf();
    return Engine::Json::Parse(text.str());
}

// Each name stands in the name of a picture the run took.
inline void ExpectPictured(const std::filesystem::path& pictures, const std::vector<std::string>& names) {
    if (!std::filesystem::exists(pictures)) {
        ADD_FAILURE() << "no pictures";
        return;
    }
    std::vector<bool> seen(names.size(), false);
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        const std::string file = entry.path().filename().string();
        for (std::size_t i = 0; i < names.size(); ++i) {
            seen[i] = seen[i] || file.find(names[i]) != std::string::npos;
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(seen[i]) << "no picture " << names[i];
    }
}

// A journey script with each {placeholder} replaced by its value, written into folder.
inline std::filesystem::path ScriptWith(const std::filesystem::path& folder, const std::string& name,
                                        const std::vector<std::pair<std::string, std::string>>& values) {
    std::ifstream in(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys" / name);
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    for (const auto& [from, to] : values) {
        for (std::size_t at = script.find(from); at != std::string::npos; at = script.find(from, at + to.size())) {
            script.replace(at, from.size(), to);
        }
    }
    const std::filesystem::path out = folder / name;
    std::ofstream(out) << script;
    return out;
}

// A copy of the sample data with the feature gate of that id switched on in its gate table.
inline void SwitchOnFeatureGate(const std::filesystem::path& data, const char* gate) {
    const std::filesystem::path file = data / "blueprints" / "db_FeatureGates.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    Engine::Json::Value gates = Engine::Json::Parse(text.str());
    for (auto& row : gates.as_array()) {
        if (row.as_object().at("id").as_string() == gate) {
            row.as_object()["a"] = true;
        }
    }
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(gates);
}

// A copy of the sample data in which a new player starts with amount of the currency.
inline void SetNewPlayerCurrency(const std::filesystem::path& data, const char* currency, long long amount) {
    const std::filesystem::path file = data / "devserver" / "economy" / "new_player.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    Engine::Json::Value player = Engine::Json::Parse(text.str());
    player.as_object()["currency"].as_object()[currency] = amount;
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(player);
}

// A player's balance of a currency in the holdings the devserver keeps; 0 when there is none.
inline long long HoldingsAmount(const Engine::Json::Value& holdings, const char* currency) {
    const auto* balances = holdings.is_object() ? holdings.as_object().if_contains("currency") : nullptr;
    const auto* value = balances && balances->is_object() ? balances->as_object().if_contains(currency) : nullptr;
    return value ? value->to_number<long long>() : 0;
}

// The scratch folder of one journey test and the runs of the client in it, on one device folder,
// in fast mode with a fixed seed. Each server the test starts from options keeps the same database.
class JourneyRun {
public:
    JourneyRun(const std::string& prefix, int seconds) : scratch(prefix), seconds_(seconds) {
        options.dbFile = database;
    }

    static std::filesystem::path Script(const std::string& name) {
        return std::filesystem::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys" / name;
    }

    RunResult Play(const std::string& url, const std::filesystem::path& script,
                   const std::string& extra = "") const {
        return PlayOn(home, url, script, extra);
    }
    // The same on another device folder (a second device of the player, say).
    RunResult PlayOn(const std::string& device, const std::string& url, const std::filesystem::path& script,
                     const std::string& extra = "") const {
        return RunQuillfen("--server " + url + " --home '" + device + "' --fast --seed 7 --seconds " +
                               std::to_string(seconds_) + " " + extra + " --script '" + script.string() + "'",
                           true);
    }
    // The run through a script that pictures each screen into the pictures folder. Every picture
    // holds the layout rule: each control overlapping another, cut text or white stand-in its
    // layout line reports is told as a failure.
    RunResult PlayPictured(const std::string& url, const std::filesystem::path& script) const {
        RunResult run = Play(url, script, "--screenshots '" + pictures.string() + "'");
        for (const std::string& finding : LayoutFindings(ReadPictureLayouts(run.out))) {
            ADD_FAILURE() << script.filename().string() << ": " << finding;
        }
        return run;
    }
    // The first run on the device: the player it made, empty (with the failure told) when it failed.
    std::string FirstRun(const std::string& url) const {
        const RunResult first = Play(url, Script("first-run.txt"));
        if (first.status != 0) {
            ADD_FAILURE() << "the first run ended " << first.status << "\n" << first.out;
            return {};
        }
        const std::string player = PlayerOf(Testing::SplitLines(first.out));
        if (player.empty()) {
            ADD_FAILURE() << "the first run logged no player\n" << first.out;
        }
        return player;
    }

    // On a later day than the first run's the home offers its daily reward in a popup that
    // covers the menus; claimed, it stays away for the rest of the day. False, with the failure
    // told, when it failed.
    bool ClaimDailyReward(const std::string& url) const {
        const std::filesystem::path steps = scratch.path() / "claim-daily-reward.txt";
        std::ofstream(steps) << kClaimDailyRewardSteps;
        const RunResult run = Play(url, steps);
        if (run.status != 0) {
            ADD_FAILURE() << "the daily reward's claim ended " << run.status << "\n" << run.out;
            return false;
        }
        return true;
    }

    // The first visit to the roster after the first run (scripts/journeys/tutorial-roster.txt):
    // its tutorial blocks welcome the player and point at the racer. The journeys that start at the
    // roster play it first; false, with the failure told, when it failed.
    bool PastRosterTutorial(const std::string& url) const {
        const RunResult run = Play(url, Script("tutorial-roster.txt"));
        if (run.status != 0) {
            ADD_FAILURE() << "the roster's tutorial ended " << run.status << "\n" << run.out;
            return false;
        }
        return true;
    }

    ScratchDir scratch;
    const std::filesystem::path database = scratch.path() / "devserver.db";
    const std::string home = (scratch.path() / "home").string();
    const std::filesystem::path pictures = scratch.path() / "pictures";
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();

private:
    int seconds_;
};

// Moves the devserver's clock on by that many seconds (POST /dev/clock); false when refused.
inline bool AdvanceClock(Testing::TestDevserver& server, long long seconds) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10, 0);
    const auto moved =
        client.Post("/dev/clock", "advance=" + std::to_string(seconds), "application/x-www-form-urlencoded");
    return moved && moved->status == 200;
}

// In a data copy, a new player's racer (the starter's record under another id when it is not
// there yet) injured since injuredAt: "CurrentHP" 0 and "HPInjuredTime" on the devserver's clock.
inline void InjureNewPlayersRacer(const std::filesystem::path& dataDir, const std::string& id, std::int64_t injuredAt) {
    const std::filesystem::path file = dataDir / "devserver" / "economy" / "new_player.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    Engine::Json::Value player = Engine::Json::Parse(text.str());
    Engine::Json::Array& characters = player.as_object()["characters"].as_array();
    Engine::Json::Object* racer = nullptr;
    for (auto& c : characters) {
        if (c.as_object().at("ID").as_string() == id) {
            racer = &c.as_object();
        }
    }
    if (!racer) {
        Engine::Json::Object copy = characters.front().as_object();
        copy["ID"] = id;
        copy["UniqueID"] = "starter-" + id;
        characters.emplace_back(std::move(copy));
        racer = &characters.back().as_object();
    }
    (*racer)["CurrentHP"] = 0;
    (*racer)["HPInjuredTime"] = injuredAt;
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(player);
}

} // namespace E2e
