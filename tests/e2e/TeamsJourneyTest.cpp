// A returning player with the formations gate on builds a team on the teams screen against the
// devserver (scripts/journeys/teams.txt): the start loads the owned formations and the teams, the
// screen opens on the first formation, two racers are placed, the other formation is looked at,
// and the confirmed team is saved. A second start on the same device and devserver store loads
// the same number of teams with the same one selected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.starts_with(prefix)) {
            out.push_back(line);
        }
    }
    return out;
}

// The text after `key=` in a journey line, up to the next space.
std::string ValueOf(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

TEST(TeamsJourney, APlacedTeamIsSavedAndTheNextStartLoadsItSelected) {
    E2e::ScratchDir scratch("quillfen-teams");
    ASSERT_FALSE(scratch.path().empty());
    const fs::path data = scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::TurnGateOn(data, "formations");
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = data;
    options.dbFile = scratch.path() / "devserver.db";
    const std::string home = (scratch.path() / "home").string();
    const fs::path journeys = fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys";
    auto play = [&](const std::string& url, const std::string& script, const std::string& extra) {
        return E2e::RunQuillfen("--server " + url + " --home '" + home + "' --fast --seed 7 --seconds 700 " + extra +
                                    " --script '" + script + "'",
                                true);
    };

    Testing::TestDevserver server(options);
    const E2e::RunResult first = play(server.Url(), (journeys / "first-run.txt").string(), "");
    ASSERT_EQ(first.status, 0) << first.out;

    const E2e::RunResult run = play(server.Url(), (journeys / "teams.txt").string(),
                                    "--screenshots '" + (scratch.path() / "pictures").string() + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = Testing::SplitLines(run.out);
    const auto loaded = LinesStartingWith(lines, "teams loaded formations ");
    const auto saved = LinesStartingWith(lines, "teams saved formations ");
    ASSERT_EQ(loaded.size(), 1u) << run.out;
    ASSERT_EQ(saved.size(), 1u) << run.out;
    EXPECT_EQ(ValueOf(loaded[0], "formations"), "1") << "one formation is owned from the start";
    EXPECT_TRUE(LinesStartingWith(lines, "teams save refused").empty()) << run.out;
    EXPECT_EQ(LinesStartingWith(lines, "teams placed slot=").size(), 2u) << run.out;
    EXPECT_EQ(run.out.find("DATA ERROR"), std::string::npos) << run.out;

    const fs::path second = scratch.path() / "second.txt";
    std::ofstream(second) << "until \"teams loaded formations \" 90\nuntil \"home ready\" 60\n";
    const E2e::RunResult again = play(server.Url(), second.string(), "");
    ASSERT_EQ(again.status, 0) << again.out;
    const auto reloaded = LinesStartingWith(Testing::SplitLines(again.out), "teams loaded formations ");
    ASSERT_EQ(reloaded.size(), 1u) << again.out;
    EXPECT_EQ(ValueOf(reloaded[0], "loadouts"), ValueOf(saved[0], "loadouts")) << reloaded[0] << " / " << saved[0];
    EXPECT_EQ(ValueOf(reloaded[0], "selected"), ValueOf(saved[0], "selected")) << reloaded[0] << " / " << saved[0];
}

} // namespace
