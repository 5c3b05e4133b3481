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

#include "JourneyRun.h"

namespace {

namespace fs = std::filesystem;

TEST(TeamsJourney, APlacedTeamIsSavedAndTheNextStartLoadsItSelected) {
    E2e::JourneyRun journey("quillfen-teams", 700);
    ASSERT_FALSE(journey.scratch.path().empty());
    const fs::path data = journey.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::TurnGateOn(data, "formations");
    journey.options.dataDir = data;

    Testing::TestDevserver server(journey.options);
    ASSERT_FALSE(journey.FirstRun(server.Url()).empty());
    ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));

    const E2e::RunResult run = journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("teams.txt"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = Testing::SplitLines(run.out);
    const auto loaded = E2e::IndicesOf(lines, "teams loaded formations ");
    const auto saved = E2e::IndicesOf(lines, "teams saved formations ");
    ASSERT_EQ(loaded.size(), 1u) << run.out;
    ASSERT_EQ(saved.size(), 1u) << run.out;
    EXPECT_EQ(E2e::ValueOf(lines[loaded[0]], "formations"), "1") << "one formation is owned from the start";
    EXPECT_EQ(E2e::CountOf(lines, "teams save refused"), 0u) << run.out;
    EXPECT_EQ(E2e::CountOf(lines, "teams placed slot="), 2u) << run.out;
    EXPECT_LT(E2e::IndexOf(lines, "teams team 1 Formation_Perimeter"), saved[0]) << "the other formation was looked at";
    // With both racers placed the team forms their link; the empty team of the other formation
    // forms none, and the link comes back with the first formation's team.
    const std::size_t placed = E2e::IndexOf(lines, "teams placed slot=1 ");
    const std::size_t formed = E2e::IndexOf(lines, "teams link player ", placed);
    const std::size_t gone = E2e::IndexOf(lines, "teams link player ", formed + 1);
    const std::size_t back = E2e::IndexOf(lines, "teams link player ", gone + 1);
    ASSERT_LT(back, lines.size()) << run.out;
    EXPECT_EQ(lines[formed], "teams link player Era_Modern");
    EXPECT_EQ(lines[gone], "teams link player none");
    EXPECT_EQ(lines[back], "teams link player Era_Modern");
    EXPECT_LT(gone, E2e::IndexOf(lines, "teams team 1 Formation_Perimeter")) << run.out;
    EXPECT_EQ(E2e::CountOf(lines, "teams link opponent "), 0u) << "the teams screen has no opponent";
    EXPECT_EQ(run.out.find("DATA ERROR"), std::string::npos) << run.out;

    const fs::path second = journey.scratch.path() / "second.txt";
    std::ofstream(second) << "until \"teams loaded formations \" 90\nuntil \"home ready\" 60\n";
    const E2e::RunResult again = journey.Play(server.Url(), second);
    ASSERT_EQ(again.status, 0) << again.out;
    const std::vector<std::string> againLines = Testing::SplitLines(again.out);
    const auto reloaded = E2e::IndicesOf(againLines, "teams loaded formations ");
    ASSERT_EQ(reloaded.size(), 1u) << again.out;
    const std::string& before = lines[saved[0]];
    const std::string& after = againLines[reloaded[0]];
    EXPECT_EQ(E2e::ValueOf(after, "loadouts"), E2e::ValueOf(before, "loadouts")) << after << " / " << before;
    EXPECT_EQ(E2e::ValueOf(after, "selected"), E2e::ValueOf(before, "selected")) << after << " / " << before;
}

} // namespace
