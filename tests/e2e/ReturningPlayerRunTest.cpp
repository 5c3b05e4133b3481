// A returning player's road after the first run (scripts/journeys/first-run.txt) on the same
// device: the start reaches the home with no error and with the racer's kart on the stand, parts
// and all; after a race the home tells it is ready once, when it is back on top, and a lost race
// tells the time it ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "devserver/EconomyRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

// The value after "<key>=" in a journey line, up to the next space.
std::string ValueOf(const std::string& line, const std::string& key) {
    const auto at = line.find(" " + key + "=");
    if (at == std::string::npos) {
        return {};
    }
    const auto from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

class ReturningPlayerRun : public ::testing::Test {
protected:
    ReturningPlayerRun() : scratch("quillfen-returning") {}

    E2e::RunResult Play(const fs::path& script) {
        return E2e::RunQuillfen("--server " + server.Url() + " --home '" +
                                    (scratch.path() / "home").string() +
                                    "' --fast --seed 11 --seconds 400 --script '" + script.string() + "'",
                                true);
    }
    E2e::RunResult PlaySteps(const std::string& steps) {
        const fs::path file = scratch.path() / ("steps" + std::to_string(++scripts) + ".txt");
        std::ofstream(file) << steps;
        return Play(file);
    }
    // The new player's first run, which leaves a returning player on the device.
    void PlayTheFirstRun() {
        const E2e::RunResult first =
            Play(fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys" / "first-run.txt");
        ASSERT_EQ(first.status, 0) << first.out;
    }

    E2e::ScratchDir scratch;
    Testing::TestDevserver server;
    int scripts = 0;
};

TEST_F(ReturningPlayerRun, TheStartLogsNoErrorAndTheStandShowsTheRacersKartWithItsParts) {
    ASSERT_FALSE(scratch.path().empty());
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstRun());
    const E2e::RunResult run = PlaySteps(R"(until "session READY" 90
until "scene FrontEndScene" 60
until "stand kart " 30
until "home ready" 30
wait 3
)");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = Testing::SplitLines(run.out);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
    }
    // The kart bundles were read on the home, before any race of this run.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "stand kart Character_1 parts=engine,exhaust,wheels"),
              lines.end())
        << run.out;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "home ready"), 1);
}

TEST_F(ReturningPlayerRun, AfterARaceTheHomeIsReadyOnceBackOnTopAndALostRaceTellsItsOwnTime) {
    ASSERT_FALSE(scratch.path().empty());
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstRun());
    // A won race whose Continue leads through the campaign, then Home; a lost race left by Exit.
    const E2e::RunResult run = PlaySteps(R"(until "scene FrontEndScene" 60
until "home ready" 30
unlocked
tap "Race"
until "screen push frontEnd_battle_pve" 5
unlocked
tap "Dockside Dash"
until "screen push frontEnd_preRace" 5
unlocked
tap "Start race"
until "scene BattleScene" 60
qte green
until "race result win " 120
until "finish xp " 60
wait 15
unlocked
tap "Continue >"
until "finish continue" 2
until "scene FrontEndScene" 60
until "deeplink end" 20
unlocked
wait 2
tap "Home"
until "screen pop frontEnd_battle_pve" 5
until "home ready" 20
unlocked
tap "Race"
until "screen push frontEnd_battle_pve" 5
unlocked
tap "Crane Corner"
until "screen push frontEnd_preRace" 5
unlocked
tap "Start race"
qte none
until "race result lose " 120
wait 3
tap "Exit"
until "finish exit" 5
until "scene FrontEndScene" 60
until "home ready" 20
wait 5
)");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = Testing::SplitLines(run.out);
    const auto find = [&](std::size_t from, const std::string& prefix) {
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].starts_with(prefix)) {
                return i;
            }
        }
        return lines.size();
    };
    const auto readyBetween = [&](std::size_t from, std::size_t to) {
        return std::count(lines.begin() + std::ptrdiff_t(std::min(from, lines.size())),
                          lines.begin() + std::ptrdiff_t(std::min(to, lines.size())), "home ready");
    };

    // The won race comes back to the campaign over the home: no word until the home is on top.
    const std::size_t won = find(0, "finish continue");
    const std::size_t home = find(won, "screen pop frontEnd_battle_pve");
    const std::size_t next = find(home, "screen push frontEnd_preRace");
    ASSERT_LT(next, lines.size()) << run.out;
    EXPECT_LT(find(won, "deeplink end"), home);
    EXPECT_EQ(readyBetween(won, home), 0) << "the campaign was on top";
    EXPECT_EQ(readyBetween(home, next), 1);

    // The lost race comes straight home: one word for its one notice pass.
    const std::size_t start = find(next, "race phase Countdown");
    const std::size_t lost = find(start, "race result lose ");
    const std::size_t exit = find(lost, "finish exit");
    ASSERT_LT(exit, lines.size()) << run.out;
    EXPECT_EQ(readyBetween(exit, lines.size()), 1);

    // Its time is the race's clock, stopped when the winner crossed the line.
    const std::size_t over = find(start, "race over winner=");
    ASSERT_LT(over, lost);
    const std::size_t winnerFinish = find(start, "race finish kart=" + ValueOf(lines[over], "winner") + " ");
    ASSERT_LT(winnerFinish, lines.size());
    const std::string time = ValueOf(lines[lost], "time");
    EXPECT_EQ(time, ValueOf(lines[winnerFinish], "time")) << lines[lost];
    EXPECT_GT(std::stof(time), 0.0f);
}

// The rarity column ("a0") of a sample character row.
std::string SampleRarity(const std::string& id) {
    std::ifstream in(fs::path(QUILLFEN_SOURCE_DIR) / "data" / "blueprints" / "db_Character.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Engine::Json::Value rows = Engine::Json::Parse(text);
    for (const auto& row : rows.as_array()) {
        if (row.as_object().at("ID").as_string() == id) {
            return std::string(row.as_object().at("a0").as_string());
        }
    }
    return "?";
}

TEST_F(ReturningPlayerRun, AtReadyEachRacerTheServerHoldsIsReportedAsItHoldsIt) {
    ASSERT_FALSE(scratch.path().empty());
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstRun());
    const E2e::RunResult run = PlaySteps(R"(until "session READY" 90
until "home ready" 60
)");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = Testing::SplitLines(run.out);
    std::string player;
    for (const auto& line : lines) {
        if (line.starts_with("login ") && line.ends_with(" returning")) {
            player = line.substr(6, line.size() - 6 - 10);
        }
        EXPECT_EQ(line.find("DATA ERROR"), std::string::npos) << line;
    }
    ASSERT_FALSE(player.empty()) << run.out;
    const auto ready = std::find(lines.begin(), lines.end(), "session READY");
    ASSERT_NE(ready, lines.end());
    std::vector<std::string> owned;
    for (auto it = ready + 1; it != lines.end() && it->starts_with("character owned "); ++it) {
        owned.push_back(*it);
    }

    const auto holdings =
        Devserver::LoadHoldings(server.Store(), Testing::TestDevserver::DefaultOptions(), player);
    const auto& characters = holdings.at("characters").as_array();
    ASSERT_FALSE(characters.empty());
    ASSERT_EQ(owned.size(), characters.size()) << run.out;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const auto& record = characters[i].as_object();
        const std::string id(record.at("ID").as_string());
        const std::string expected = "character owned " + id + " level " +
                                     std::to_string(record.at("Level").to_number<long long>()) + " xp " +
                                     std::to_string(record.at("Xp").to_number<long long>()) + " rarity " +
                                     SampleRarity(id) + " power ";
        EXPECT_TRUE(owned[i].starts_with(expected)) << owned[i] << "\nexpected " << expected;
        if (id == "Character_1") {
            // The sample racer's power counts its level (62), its equipped move (Ability_1 at
            // level 1: 4), its one equipped gear slot (1) and its parts (10 + 40).
            EXPECT_TRUE(owned[i].starts_with(expected + "117 ")) << owned[i];
        }
        // Without an HP stamp the character is at full health.
        const std::string hp = owned[i].substr(owned[i].rfind(" hp ") + 4);
        const auto slash = hp.find('/');
        ASSERT_NE(slash, std::string::npos) << owned[i];
        EXPECT_EQ(hp.substr(0, slash), hp.substr(slash + 1)) << owned[i];
    }
}

} // namespace
