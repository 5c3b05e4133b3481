// A returning player on a device whose platform asks before apps track the player for adverts, in
// data with the soft prompt's gate on (scripts/journeys/ads-permission.txt): the connect screen
// shows the game's own prompt once, the accept goes to the platform and the start-up goes on to
// the home; the next start-up on that device does not ask again. A device that does not ask (the
// first run's) never shows the prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "support/TestDevserver.h"

namespace fs = std::filesystem;

TEST(AdsPermissionJourney, ThePromptIsAskedOnceOnADeviceWhosePlatformAsks) {
    E2e::JourneyRun journey("quillfen-ads-permission", 300);
    ASSERT_FALSE(journey.scratch.path().empty());
    const fs::path data = journey.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::SwitchOnFeatureGate(data, "ask_download_permission_soft_prompt");
    journey.options.dataDir = data;
    Testing::TestDevserver server(journey.options);

    const E2e::RunResult first = journey.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(E2e::CountOf(Testing::SplitLines(first.out), "ad permission"), 0u) << "a desktop host does not ask";

    std::ofstream(fs::path(journey.home) / "device.json") << R"({"trackingPrompt": true})";
    const E2e::RunResult asked = journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("ads-permission.txt"));
    ASSERT_EQ(asked.status, 0) << asked.out;
    const auto lines = Testing::SplitLines(asked.out);
    EXPECT_EQ(E2e::CountOf(lines, "ad permission prompt"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "ad permission accept"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "ad permission reject"), 0u);
    EXPECT_LT(E2e::IndexOf(lines, "ad permission accept"), E2e::IndexOf(lines, "home ready"))
        << "the start-up waits for the answer";
    E2e::ExpectPictured(journey.pictures, {"frontEnd_ads_permissions_popup"});

    // Answered for this version: the next start-up goes straight on.
    const fs::path again = journey.scratch.path() / "home-again.txt";
    std::ofstream(again) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\n";
    const E2e::RunResult next = journey.Play(server.Url(), again);
    ASSERT_EQ(next.status, 0) << next.out;
    EXPECT_EQ(E2e::CountOf(Testing::SplitLines(next.out), "ad permission"), 0u);
}
