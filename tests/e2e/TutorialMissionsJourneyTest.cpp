// A returning player's first visit to the missions screen runs its tutorial block once: the claim
// of the first race won is pointed at and tapped, which ends the block; the next visit starts
// nothing (scripts/journeys/tutorial-missions.txt).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "support/TestDevserver.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

TEST(TutorialMissionsJourney, TheMissionsBlockRunsOnceAndEndsOnTheClaim) {
    E2e::JourneyRun journey("quillfen-tutorial-missions", 300);
    ASSERT_FALSE(journey.scratch.path().empty());
    Testing::TestDevserver server(journey.options);
    const std::string player = journey.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());

    const E2e::RunResult run = journey.Play(server.Url(), E2e::JourneyRun::Script("tutorial-missions.txt"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = Testing::SplitLines(run.out);
    EXPECT_EQ(CountOf(lines, "tutorial Missions1"), 1u) << run.out;
    EXPECT_EQ(CountOf(lines, "tutorial state Missions1_Scroll"), 1u);
    EXPECT_EQ(CountOf(lines, "tutorial state Missions1_Claim"), 1u);
    const std::size_t complete = IndexOf(lines, "tutorial block Missions1 complete");
    ASSERT_LT(complete, lines.size());
    EXPECT_LT(IndexOf(lines, "tutorial target Missions1_Claim MissionClaim found=1"), complete);
    // The second visit: the screen is pushed again, and no block starts there.
    const std::size_t second = IndexOf(lines, "screen push frontEnd_mission_main", complete);
    ASSERT_LT(second, lines.size()) << run.out;
    EXPECT_EQ(IndexOf(lines, "tutorial ", second), lines.size()) << run.out;
    EXPECT_EQ(run.out.find("DATA ERROR"), std::string::npos) << run.out;
}

// A link that arrives while the block points at the claim is dropped: the missions screen stays
// with its claim, which still ends the block, and no place opens behind it.
constexpr const char* kLinkDuringTheClaim = R"(until "session READY" 90
until "home ready" 60
wait 1
unlocked
link "quillfen://dat.action.missions"
until "screen push frontEnd_mission_main" 15
until "deeplink end" 15
until "tutorial state Missions1_Claim" 10
wait 1
link "quillfen://dat.action.inventory"
until "deeplink dropped tutorial" 10
wait 2
unlocked
tap "Claim"
until "tutorial block Missions1 complete" 10
)";

TEST(TutorialMissionsJourney, ALinkDuringTheClaimIsDroppedAndTheBlockStillEnds) {
    E2e::JourneyRun journey("quillfen-tutorial-missions-link", 300);
    ASSERT_FALSE(journey.scratch.path().empty());
    Testing::TestDevserver server(journey.options);
    ASSERT_FALSE(journey.FirstRun(server.Url()).empty());
    const std::filesystem::path script = journey.scratch.path() / "link-during-the-claim.txt";
    std::ofstream(script) << kLinkDuringTheClaim;
    const E2e::RunResult run = journey.Play(server.Url(), script);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = Testing::SplitLines(run.out);
    const std::size_t dropped = IndexOf(lines, "deeplink dropped tutorial");
    ASSERT_LT(dropped, lines.size());
    EXPECT_EQ(IndexOf(lines, "deeplink start Inventory"), lines.size()) << run.out;
    EXPECT_EQ(IndexOf(lines, "screen pop frontEnd_mission_main"), lines.size()) << run.out;
    EXPECT_EQ(IndexOf(lines, "screen push frontEnd_inventory_grid"), lines.size()) << run.out;
}

} // namespace
