// The developer tools against the devserver (scripts/journeys/dev-tools.txt): a fresh device's
// first run records its load phases and uploads them, the returning run records none; the
// settings' power options open; the developer menu closes on the back key; the track viewer opens
// over the front end and closes; and the older per-player endpoints answer from the devserver.
#include <gtest/gtest.h>

#include <string>

#include "JourneyRun.h"
#include "devserver/SavedStateRoutes.h"
#include "support/TestDevserver.h"

namespace {

TEST(DevToolsJourney, LoadPhasesOnAFirstRunAndTheViewersAndOlderCallsOnADevelopersRun) {
    E2e::JourneyRun run("quillfen-dev-tools", 300);
    Testing::TestDevserver server(run.options);
    const E2e::RunResult first = run.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    const auto firstLines = Testing::SplitLines(first.out);
    const std::string player = E2e::PlayerOf(firstLines);
    ASSERT_FALSE(player.empty());
    EXPECT_GT(E2e::CountOf(firstLines, "loadtime phase "), 0u) << first.out;
    EXPECT_EQ(E2e::CountOf(firstLines, "loadtime upload "), 1u);
    EXPECT_LT(E2e::IndexOf(firstLines, "loadtime phase "), E2e::IndexOf(firstLines, "loadtime upload "));

    const E2e::RunResult dev = run.Play(server.Url(), E2e::JourneyRun::Script("dev-tools.txt"), "--developer");
    ASSERT_EQ(dev.status, 0) << dev.out;
    const auto lines = Testing::SplitLines(dev.out);
    EXPECT_EQ(E2e::CountOf(lines, "loadtime "), 0u) << "a returning player's run is not measured";
    EXPECT_LT(E2e::IndexOf(lines, "screen push frontEnd_powerOptions"), lines.size());
    // The back key closes the open developer menu, not asking to quit, and the menu opens again.
    EXPECT_EQ(E2e::CountOf(lines, "popup \"DEV\""), 2u) << dev.out;
    EXPECT_EQ(E2e::CountOf(lines, "popup \"Quit game\""), 0u);
    EXPECT_LT(E2e::IndexOf(lines, "scene BGViewerScene"), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "saved version 1.0"), lines.size()) << dev.out;
    EXPECT_LT(E2e::IndexOf(lines, "saved userinfo " + player), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "saved friends 0"), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "saved messages 0"), lines.size());
    // A request to oneself is refused and changes nothing.
    EXPECT_LT(E2e::IndexOf(lines, "saved request " + player + " refused"), lines.size());
    EXPECT_TRUE(Devserver::LoadFriends(server.Store(), player).sent.empty());
}

} // namespace
