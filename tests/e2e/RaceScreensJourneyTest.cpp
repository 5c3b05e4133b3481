// The first run's finish screen puts the unlocked racer's real kart on its turntable and takes it
// off again, and, not being a developer's run, it uploads no start-up load report; then, on that home
// (scripts/journeys/race-screens.txt), a low-memory report frees memory and the pre-race screen
// of the first campaign race titles itself Roster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JourneyRun.h"
#include "support/TestDevserver.h"

namespace {

using E2e::IndexOf;

TEST(RaceScreensJourney, TheTurntableShowsTheUnlockedKartAndThePreRaceScreenIsTheRosters) {
    E2e::JourneyRun journey("quillfen-race-screens", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    Testing::TestDevserver server(journey.options);
    const E2e::RunResult first = journey.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    const std::vector<std::string> firstLines = Testing::SplitLines(first.out);
    const std::size_t unlock = IndexOf(firstLines, "finish unlock Character_2");
    ASSERT_LT(unlock, firstLines.size());
    const std::size_t placed = IndexOf(firstLines, "finish turntable Character_2 parts=", unlock);
    ASSERT_LT(placed, firstLines.size()) << first.out;
    EXPECT_LT(IndexOf(firstLines, "finish turntable off", placed), firstLines.size());

    const std::string player = E2e::PlayerOf(firstLines);
    ASSERT_FALSE(player.empty());
    // A player's own install measures nothing and sends the collector nothing.
    EXPECT_EQ(E2e::CountOf(firstLines, "loadtime "), 0u);
    EXPECT_FALSE(server.Store().Get("loadtime_table/" + player));

    const E2e::RunResult run = journey.Play(server.Url(), E2e::JourneyRun::Script("race-screens.txt"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = Testing::SplitLines(run.out);
    const std::size_t warning = IndexOf(lines, "memory warning");
    const std::size_t unload = IndexOf(lines, "memory unload OrvMemoryManager", warning);
    ASSERT_LT(unload, lines.size()) << run.out;
    const std::size_t prerace = IndexOf(lines, "prerace quest=Q_B1_CH1_N1 mode=pve racers=2 cost=ok", unload);
    ASSERT_LT(prerace, lines.size()) << run.out;
    EXPECT_LT(IndexOf(lines, "title \"ROSTER\"", prerace), lines.size());
    EXPECT_LT(IndexOf(lines, "race result win ", prerace), lines.size());
}

} // namespace
