// The developer's aids: AI-against-AI match settings need characters for both sides, the screenshot
// trigger saves one picture under its time-named file, and the on-screen log lets a line go after
// its ten seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "teams/AIvsAISettings.h"
#include "ui/debug/DebugDisplays.h"

namespace {

AIvsAISettings::MatchSetting Match(int characters) {
    AIvsAISettings::MatchSetting match;
    match.matchId = "M1";
    match.matchType = XvYMatchType(3, {3, 2});
    match.wrestlers.resize(std::size_t(characters));
    return match;
}

TEST(AIvsAISettings, AMatchNeedsACharacterForEveryPlaceOnBothSides) {
    Engine::LogCapture log;
    EXPECT_FALSE(Match(7).IsValid());
    EXPECT_TRUE(log.Contains("AIvsAI - not enough wrestlers (7) for match type '3v3v2'"));
    EXPECT_TRUE(Match(8).IsValid());
    EXPECT_FALSE(Match(0).IsValid());

    AIvsAISettings settings;
    EXPECT_FALSE(settings.IsValid()) << "no matches";
    settings.matches = {Match(8), Match(2)};
    EXPECT_FALSE(settings.IsValid());
    settings.matches.pop_back();
    EXPECT_TRUE(settings.IsValid());
    EXPECT_EQ(settings.GetMatchSetting(0), &settings.matches[0]);
    EXPECT_EQ(settings.GetMatchSetting(1), nullptr);
    EXPECT_EQ(settings.GetMatchSetting(-1), nullptr);
}

TEST(TakeScreenShot, TheFlagSavesOnePictureNamedByTheLocalTime) {
    Engine::Testing::World world;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qf-dev-shots";
    std::filesystem::create_directories(folder);
    Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
    auto* shooter = Engine::GameObject::Create("Shooter")->AddComponent<TakeScreenShot>();
    shooter->folder = folder.string();
    TakeScreenShot::localTimeText = [] { return std::string("12/18/2026 8:53:00 AM"); };
    world.Step();
    EXPECT_TRUE(shooter->lastSaved.empty()) << "nothing without the flag";
    shooter->takeScreenShot = true;
    world.Step();
    EXPECT_FALSE(shooter->takeScreenShot);
    const std::filesystem::path expected = folder / "ScreenShot12_18_2026_8_53_00_AM.png";
    EXPECT_EQ(shooter->lastSaved, expected.string());
    EXPECT_TRUE(std::filesystem::exists(expected));
    TakeScreenShot::localTimeText = nullptr;
    std::filesystem::remove_all(folder);
}

TEST(DebugLogController, ALineLeavesAfterItsTenSecondsOldestFirst) {
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("Log");
    auto* log = root->AddComponent<DebugLogController>();
    auto* line = Engine::GameObject::Create("Line", root->transform())->AddComponent<Engine::Text>();
    line->gameObject()->SetActive(false);
    log->lineTemplate = line;
    log->LogParent = root->transform();
    DebugLogController::mLogEntries.clear();
    Engine::GameObject* first = log->AddLine("first");
    ASSERT_NE(first, nullptr);
    world.StepSeconds(5.0f);
    log->AddLine("second");
    EXPECT_EQ(DebugLogController::mLogEntries.size(), 2u);
    world.StepSeconds(5.5f);
    ASSERT_EQ(DebugLogController::mLogEntries.size(), 1u);
    EXPECT_EQ(DebugLogController::mLogEntries.front()->GetComponent<Engine::TextLabel>()->text(), "second");
    world.StepSeconds(5.0f);
    EXPECT_TRUE(DebugLogController::mLogEntries.empty());
    log->mOnScreenLogEnabled = false;
    EXPECT_EQ(log->AddLine("off"), nullptr);
}

} // namespace
