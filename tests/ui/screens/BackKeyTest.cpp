/*
 * Checks what the back key does for the player: it runs a registered action, does nothing while
 * something blocks it, or asks whether to quit. Tests act through the fixture's PressBack and then
 * read the log of actions run, the popup on show, the time scale and the quit flag. Much of that
 * state is static and outlives a test, so SetUp and TearDown reset it around each one.
 */
#include "ScreensFixture.h"
#include "core/data/LoadingManager.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "server/bus/KQWaitIndicator.h"
#include "tutorial/TutorialController.h"
#include "ui/screens/BackButtonEnableDisable.h"
#include "ui/screens/MainMenuStackRoot.h"

using namespace ScreensTest;
using OrvCore::PopupPriority;

namespace {

class BackKey : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Engine::Application::ResetQuit();
    }
    // Runs even when an ASSERT ends a test early, for example with the quit question still up and
    // the time scale at 0.
    void TearDown() override {
        TutorialController::sFTUEComplete = false;
        TutorialController::sAnyTutorialActive = false;
        Engine::Time::SetTimeScale(1);
        Engine::Application::ResetQuit();
        ScreensFixture::TearDown();
    }
    // The title is read only when the popup priority is not None and there is data; otherwise the
    // result is "", which the tests take as no popup.
    std::string Shown() const {
        auto data = popups->currentPopupData();
        return popups->GetPopupPriority() == PopupPriority::None || !data ? "" : data->Title;
    }
    // The handler keeps a reference to log but its own copy of name, so log must outlive the
    // component or at least its last back press.
    BackButtonEnableDisable* Registered(const std::string& name, std::vector<std::string>& log) {
        auto* c = Engine::GameObject::Create(name)->AddComponent<BackButtonEnableDisable>();
        c->onBackButton.Subscribe([&log, name] { log.push_back(name); });
        return c;
    }
};

// Each row after "free" changes one condition, so an empty log points to that condition alone. In
// "free" both actions are registered and the log is just "second": the later one runs and the
// earlier one is not called after it.
TEST_F(BackKey, OnlyTheLatestActionRunsAndOnlyWhenTheKeyMayAct) {
    struct Case {
        const char* name;
        bool locked;
        bool tablesLoaded;
        bool firstRunTutorialDone;
        bool tutorialActive;
        bool spinner;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {"free", false, true, true, false, false, {"second"}},
        {"input locked", true, true, true, false, false, {}},
        {"tables not loaded", false, false, true, false, false, {}},
        {"first-run tutorial", false, true, false, false, false, {}},
        {"a tutorial running", false, true, true, true, false, {}},
        {"wait spinner up", false, true, true, false, true, {}},
    };
    Engine::GameObject* tutorial = Engine::GameObject::Create("Tutorial");
    tutorial->AddComponent<TutorialController>();
    auto* wait = Engine::GameObject::Create("Wait")->AddComponent<KQWaitIndicator>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ran;
        auto* first = Registered("first", ran);
        auto* second = Registered("second", ran);
        if (c.locked) {
            InputLock::Lock();
        }
        OrvCore::LoadingManager::doneLoading = c.tablesLoaded;
        TutorialController::sFTUEComplete = c.firstRunTutorialDone;
        TutorialController::sAnyTutorialActive = c.tutorialActive;
        if (c.spinner) {
            wait->Show();
        }
        PressBack();
        if (c.spinner) {
            wait->Hide();
        }
        EXPECT_EQ(ran, c.ran);
        // A blocked press must not fall through to the quit question either.
        EXPECT_EQ(Shown(), "");
        InputLock::ForceUnlock();
        OrvCore::LoadingManager::doneLoading = true;
        // Both objects go before the next row, since their handlers refer to this row's ran and
        // leftover actions would still be registered.
        Engine::GameObject::DestroyImmediate(first->gameObject());
        Engine::GameObject::DestroyImmediate(second->gameObject());
    }
}

TEST_F(BackKey, AnActionRegisteredTwiceIsKeptOnceAndLeavesWithItsObject) {
    std::vector<std::string> ran;
    auto* action = Registered("panel", ran);
    const auto before = back->backCalls().size();
    // The component is already registered by now, so this second registration must leave the count
    // unchanged.
    action->RegisterBackButton(true);
    EXPECT_EQ(back->backCalls().size(), before);
    action->SetEnabled(false);
    EXPECT_EQ(back->backCalls().size(), before - 1);
    // The handler is still subscribed, so an empty log shows the press no longer reaches it.
    PressBack();
    EXPECT_TRUE(ran.empty());
}

TEST_F(BackKey, WithNothingRegisteredTheKeyAsksToQuitAndNoResumes) {
    ASSERT_TRUE(back->backCalls().empty());
    PressBack();
    EXPECT_EQ(Shown(), "!!QUIT_GAME_TITLE");
    // The game stands still while the question is up; answering No must bring the scale back to 1.
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(Engine::Testing::TapButton("!!NO"));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Engine::Application::quitRequested());

    // A second press must raise the question again after a No.
    PressBack();
    ASSERT_TRUE(Engine::Testing::TapButton("!!YES"));
    EXPECT_TRUE(Engine::Application::quitRequested());
}

TEST_F(BackKey, TheHomeRootAsksToQuitAndCannotBeClosed) {
    const std::string path = "Test/root";
    Engine::Resources::RegisterTemplate(path, [] {
        Engine::GameObject* root = ScreenLayout::ScreenRoot(MainMenuStackRoot::kShortName);
        root->AddComponent<MainMenuStackRoot>();
        return root;
    });
    UIPrefabs::Paths[MainMenuStackRoot::kShortName] = path;
    RegisterScreen<Probe<1>>("screen_a");
    manager->QueuePush(MainMenuStackRoot::kShortName);
    Settle();
    ASSERT_TRUE(MainMenuStackRoot::isTop());
    // The close request is ignored: the root is still on top once the queue has settled.
    manager->TopScreen()->CloseScreen();
    Settle();
    EXPECT_TRUE(MainMenuStackRoot::isTop());

    manager->QueuePush("screen_a");
    Settle();
    EXPECT_FALSE(MainMenuStackRoot::isTop());
    // Takes screen_a off again so that the press below meets the root on top.
    manager->QueuePop();
    Settle();

    PressBack();
    EXPECT_EQ(Shown(), "!!QUIT_GAME_TITLE");
    ASSERT_TRUE(Engine::Testing::TapButton("!!NO"));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

} // namespace
