// A returning player's settings menu against the devserver (scripts/journeys/settings.txt): the
// effects level moved once is written once, on leaving; leaving again unmoved writes nothing;
// the credits roll to their end and start again from the top. The loading screen shows tips.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "JourneyRun.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

TEST(SettingsJourney, AMovedVolumeIsSavedOnceAndTheCreditsLoop) {
    E2e::JourneyRun run("quillfen-settings", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());

    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("settings.txt"));
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);
    EXPECT_EQ(E2e::CountOf(lines, "settings volume sfx saved"), 1u) << played.out;
    EXPECT_EQ(E2e::CountOf(lines, "settings volume music saved"), 0u);
    EXPECT_LT(E2e::IndexOf(lines, "credits loop"), lines.size());
    // The loading screen before the home shows the sample tips.
    EXPECT_LT(E2e::IndexOf(lines, "tip shown Tips_"), E2e::IndexOf(lines, "home ready"));

    std::ifstream in(std::filesystem::path(run.home) / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    const Engine::Json::Value stored = Engine::Json::Parse(text.str());
    ASSERT_TRUE(stored.is_object()) << text.str();
    const auto* sfx = stored.as_object().if_contains("SFX_Volume");
    ASSERT_NE(sfx, nullptr);
    EXPECT_NEAR(sfx->to_number<double>(), 0.5, 0.02);
    // The music level was never moved: saved beside the moved one at its stored value.
    const auto* music = stored.as_object().if_contains("Music_Volume");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->to_number<double>(), 1.0, 1e-6);
}

} // namespace
