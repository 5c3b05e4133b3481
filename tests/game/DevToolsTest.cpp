// The developer's aids: AI-against-AI match settings need characters for both sides, the screenshot
// trigger saves one picture under its time-named file, the on-screen log lets a line go after its
// ten seconds and lets a rebuilt front end start clean, and the console keeps the text being edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/devtools/DebugRemoteConsoleController.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Input.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "home/DeveloperMenu.h"
#include "teams/AIvsAISettings.h"
#include "ui/debug/DebugDisplays.h"
#include "ui/debug/DebugMenuDropdown.h"
#include "ui/screens/ScreenLayout.h"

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

// A developer run's front end, as the home builds it: the "DEV" button on the side buttons, with
// the overlay that carries the menu, the console and the on-screen log.
class DeveloperFrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        DevTools::SetDeveloperRun(true);
        DebugLogController::mLogEntries.clear();
        DebugLogController::mTotalHeight = 0.0f;
        world.AddScene("FrontEndScene", [](Engine::Scene&) {
            Engine::Testing::EnsureEventSystem();
            DeveloperMenu::BuildDevButton(ScreenLayout::ScreenRoot("HomeSideButtons", 30)->transform());
        });
        world.LoadSceneNow("FrontEndScene");
        world.Step();
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        DevTools::SetDeveloperRun(false);
        DebugRemoteConsoleController::SetDebugConsoleResponse(std::nullopt);
        DebugLogController::mLogEntries.clear();
        DebugLogController::mTotalHeight = 0.0f;
    }
    long Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }

    Engine::Testing::World world;
    Engine::SubscriptionToken token = 0;
    std::vector<std::string> lines;
};

// Each log line of the overlay is 34 high.
TEST_F(DeveloperFrontEnd, AFrontEndBuiltAgainWhileLinesShowLeavesNoneOfThemOnTheLog) {
    Engine::Journey::Log("dev command faction members");
    Engine::Journey::Log("dev command mail list");
    ASSERT_EQ(DebugLogController::mLogEntries.size(), 2u);
    EXPECT_FLOAT_EQ(DebugLogController::mTotalHeight, 68.0f);
    world.StepSeconds(3.0f);

    world.LoadSceneNow("FrontEndScene");
    world.Step();
    EXPECT_TRUE(DebugLogController::mLogEntries.empty()) << "the old log's lines went with it";
    EXPECT_FLOAT_EQ(DebugLogController::mTotalHeight, 0.0f);

    Engine::Journey::Log("dev command feud state");
    world.StepSeconds(5.0f);
    Engine::Journey::Log("dev command chat history faction");
    ASSERT_EQ(DebugLogController::mLogEntries.size(), 2u);
    EXPECT_EQ(DebugLogController::mLogEntries.front()->GetComponent<Engine::TextLabel>()->text(),
              "dev command feud state");
    EXPECT_FLOAT_EQ(DebugLogController::mTotalHeight, 68.0f);
    world.StepSeconds(5.5f);
    ASSERT_EQ(DebugLogController::mLogEntries.size(), 1u) << "the first new line left, on its own time";
    EXPECT_EQ(DebugLogController::mLogEntries.front()->GetComponent<Engine::TextLabel>()->text(),
              "dev command chat history faction");
    EXPECT_FLOAT_EQ(DebugLogController::mTotalHeight, 34.0f);
    world.StepSeconds(5.0f);
    EXPECT_TRUE(DebugLogController::mLogEntries.empty());
    EXPECT_FLOAT_EQ(DebugLogController::mTotalHeight, 0.0f);
}

TEST_F(DeveloperFrontEnd, TheConsoleKeepsTheTextBeingEditedAndTellsOnlyAnEditThatWasNotCancelled) {
    DebugRemoteConsoleController::SetDebugConsoleResponse(std::string("pong"));
    auto* console = Engine::FindObjectOfType<DebugTextInput>(true);
    ASSERT_NE(console, nullptr);
    std::vector<std::string> told;
    console->onTextInputEvent.Subscribe([&](const std::string& t) { told.push_back(t); });
    auto openConsole = [&] {
        ASSERT_TRUE(Engine::Testing::TapButton("DEV"));
        world.Step();
        ASSERT_TRUE(Engine::Testing::TapButton("Console"));
        world.Step();
    };
    openConsole();
    EXPECT_EQ(Count("popup \"Console\""), 1);
    EXPECT_EQ(console->inputText(), "pong") << "the last reply of the server's console";

    ASSERT_TRUE(Engine::Testing::Tap(console->textInput->gameObject()));
    world.Step();
    Engine::Input::TypeText(" again");
    world.Step();
    // The menu's tap ends the edit: a finished edit is told. The open console covers the menu's
    // option, so it is pressed without a tap.
    ASSERT_TRUE(Engine::Testing::TapButton("DEV"));
    world.Step();
    Engine::Button* option = Engine::Testing::FindButtonByLabel("Console");
    ASSERT_NE(option, nullptr);
    option->onClick.Invoke();
    world.Step();
    EXPECT_EQ(Count("popup \"Console\""), 1) << "an open console does not open again";
    EXPECT_EQ(console->inputText(), "pong again") << "nor lose the text being edited";
    EXPECT_EQ(console->header->text(), "Console");
    EXPECT_EQ(told, (std::vector<std::string>{"pong again"}));

    ASSERT_TRUE(Engine::Testing::Tap(console->textInput->gameObject()));
    world.Step();
    Engine::Input::TypeText("!");
    world.Step();
    Engine::Input::TapKey(Engine::KeyCode::Escape);
    world.Step();
    EXPECT_EQ(told, (std::vector<std::string>{"pong again"})) << "a cancelled edit is not told";
    EXPECT_EQ(console->inputText(), "pong again");
}

} // namespace
