// Links from outside the game to the places of a returning player's front end
// (scripts/journeys/deeplink-places.txt): the missions screen from the home, the inventory after
// walking back from the missions screen one screen at a time, the platform's store page (no walk), and the
// feud word; every walk ends, none times out, and none reaches a place without a walk. Then a
// tap on another player's chat line and its "View" opens that player's profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JourneyRun.h"
#include "support/TestDevserver.h"

namespace {

TEST(DeepLinkPlacesJourney, EachLinkOpensItsPlaceAfterWalkingBackHome) {
    E2e::JourneyRun run("quillfen-deeplink-places", 300);
    E2e::JourneyRun other("quillfen-deeplink-places-b", 300);
    Testing::TestDevserver server(run.options);
    const E2e::RunResult first = run.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    // Another player's line in the global chat, for the chat name at the end.
    const std::string sender = other.FirstRun(server.Url());
    ASSERT_FALSE(sender.empty());
    const E2e::RunResult said = other.Play(server.Url(), E2e::JourneyRun::Script("chat.txt"));
    ASSERT_EQ(said.status, 0) << said.out;

    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("deeplink-places.txt"));
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);

    const std::size_t missions = E2e::IndexOf(lines, "deeplink start Missions");
    ASSERT_LT(missions, lines.size()) << played.out;
    const std::size_t pushed = E2e::IndexOf(lines, "screen push frontEnd_mission_main", missions);
    EXPECT_LT(pushed, E2e::IndexOf(lines, "deeplink end", missions));

    // The inventory link walks back over the missions screen before the inventory opens.
    const std::size_t inventory = E2e::IndexOf(lines, "deeplink start Inventory", missions);
    ASSERT_LT(inventory, lines.size()) << played.out;
    const std::size_t back = E2e::IndexOf(lines, "deeplink back frontEnd_mission_main", inventory);
    const std::size_t popped = E2e::IndexOf(lines, "screen pop frontEnd_mission_main", inventory);
    const std::size_t grid = E2e::IndexOf(lines, "screen push frontEnd_inventory_grid", inventory);
    EXPECT_LT(back, popped);
    EXPECT_LT(popped, grid);
    EXPECT_LT(grid, lines.size());

    // The store page opens once, with no walk of its own.
    const std::size_t store = E2e::IndexOf(lines, "deeplink open store google", inventory);
    ASSERT_LT(store, lines.size()) << played.out;
    EXPECT_EQ(E2e::CountOf(lines, "deeplink open store google"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "deeplink start AppStore"), 0u);
    const std::size_t feud = E2e::IndexOf(lines, "deeplink start FactionFeud", store);
    ASSERT_LT(feud, lines.size()) << played.out;
    EXPECT_LT(E2e::IndexOf(lines, "deeplink end", feud), lines.size());

    EXPECT_GE(E2e::CountOf(lines, "deeplink end"), 3u);
    EXPECT_LT(E2e::IndexOf(lines, "chat menu view " + sender, feud), lines.size()) << played.out;
    EXPECT_EQ(E2e::CountOf(lines, "deeplink timeout"), 0u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("is not in this client"), std::string::npos) << line;
        EXPECT_EQ(line.find("no walk for the location"), std::string::npos) << line;
    }
}

} // namespace
