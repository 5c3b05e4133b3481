/*
 * Presses the back key in a built-up screen world and checks the two things it can lead to: a
 * registered action running, or a popup asking to quit. Registered makes a component whose action
 * writes its name into a log owned by the test, and Shown reads the title of the popup on display,
 * so a test presses the key and then compares log and title. The quit question is tied to the time
 * scale, which drops to 0 while the question stands and returns to 1 on a no. The later tests put
 * the home root screen on the stack and follow the same question, and the city view, through it.
 */
#include "ui/screens/ScreensFixture.h"

#include <atomic>
#include <thread>

#include "city/views/CityView.h"
#include "core/data/LoadingManager.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "home/MainMenuController.h"
#include "navigation/MainMenuStackRoot.h"
#include "navigation/loading/LoadingScreenController.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "tutorial/TutorialController.h"
#include "ui/screens/BackButtonEnableDisable.h"
#include "ui/widgets/KQWaitIndicator.h"

using namespace ScreensTest;
using OrvCore::PopupPriority;

namespace {

class BackKey : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Engine::Application::ResetQuit();
    }
    // The tutorial flags, the time scale and the quit request are static and outlive the scene. A
    // test that stops at a failed ASSERT while the quit question is up would otherwise hand a time
    // scale of 0 to the next one.
    void TearDown() override {
        TutorialController::sFTUEComplete = false;
        TutorialController::sAnyTutorialActive = false;
        Engine::Time::SetTimeScale(1);
        Engine::Application::ResetQuit();
        ScreensFixture::TearDown();
    }
    // An empty string stands for no popup: either the priority is None or there is no data. The
    // null check has to come before Title is read. A popup whose own title is empty would look the
    // same as none.
    std::string Shown() const {
        auto data = popups->currentPopupData();
        return popups->GetPopupPriority() == PopupPriority::None || !data ? "" : data->Title;
    }
    BackButtonEnableDisable* Registered(const std::string& name, std::vector<std::string>& log) {
        auto* c = Engine::GameObject::Create(name)->AddComponent<BackButtonEnableDisable>();
        // The name is captured by value because callers pass literals, whose temporary string is
        // gone once Registered returns. The log is captured by reference, so it must outlive every
        // press that can still reach this component.
        c->onBackButton.Add([&log, name] { log.push_back(name); });
        return c;
    }
};

// The "free" row is the baseline, and each other row changes exactly one condition from it, so a
// failure points at that condition. Two actions are registered in every row; the baseline expects
// the later one alone, and the blocked rows expect neither an action nor a quit question.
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
        // A fresh log for each row. Both components that refer to it are destroyed at the end of
        // the loop body, before it goes out of scope.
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
        EXPECT_EQ(Shown(), "");
        // Runs for every row, locked or not, so no lock count reaches the next one. The loading
        // flag is put back here as well, since this fixture's TearDown does not touch it.
        InputLock::ForceUnlock();
        OrvCore::LoadingManager::doneLoading = true;
        Engine::GameObject::DestroyImmediate(first->gameObject());
        Engine::GameObject::DestroyImmediate(second->gameObject());
    }
}

TEST_F(BackKey, NothingHappensWhileALoadingScreenIsUp) {
    std::vector<std::string> ran;
    Registered("panel", ran);
    auto* loading = Engine::GameObject::Create("Loading")->AddComponent<LoadingScreenController>();
    loading->SetEnabled(false); // present, not loading anything
    PressBack();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Shown(), "");
    // The second press is the counterpart: with the controller gone the same action runs. The log
    // then holds "panel" once, not twice, so the refused press was not stored up for later.
    Engine::GameObject::DestroyImmediate(loading->gameObject());
    PressBack();
    EXPECT_EQ(ran, std::vector<std::string>{"panel"});
}

TEST_F(BackKey, AnActionRegisteredTwiceIsKeptOnceAndLeavesWithItsObject) {
    std::vector<std::string> ran;
    auto* action = Registered("panel", ran);
    // Taken after Registered, so it already counts this action. Registering again must leave the
    // number as it is, and disabling the component must lower it by exactly one.
    const auto before = back->backCalls().size();
    action->RegisterBackButton(true);
    EXPECT_EQ(back->backCalls().size(), before);
    action->SetEnabled(false);
    EXPECT_EQ(back->backCalls().size(), before - 1);
    PressBack();
    EXPECT_TRUE(ran.empty());
}

// Listeners of a component's back action come and go from several threads at once; none of the
// changes is lost, and the key runs exactly the listeners left.
TEST_F(BackKey, ListenersAddedAndRemovedFromSeveralThreadsAreAllKept) {
    std::vector<std::string> ran;
    BackButtonEnableDisable* action = Registered("panel", ran);
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([action, &calls] {
            // Each thread keeps the delegates it added, because Remove is given the delegate
            // itself to find. All of them do the same thing, so nothing else tells one from
            // another.
            std::vector<OrvCore::Delegate<>> mine;
            for (int i = 0; i < kEach; ++i) {
                mine.emplace_back([&calls] { ++calls; });
                action->onBackButton.Add(mine.back());
            }
            // Every other listener of this thread leaves again.
            for (int i = 0; i < kEach; i += 2) {
                action->onBackButton.Remove(mine[std::size_t(i)]);
            }
        });
    }
    // The threads use action and calls, which live in this function, so they must end before it
    // does. The count below also means something only when no thread is still adding or removing.
    for (std::thread& thread : threads) {
        thread.join();
    }
    // 8 threads add 200 listeners each, 1600 in all, and take out the even-numbered half, which
    // leaves 800. The listener from Registered makes 801, and one press then raises calls to 800
    // and logs "panel" once.
    EXPECT_EQ(action->onBackButton.Get().Count(), std::size_t(1 + kThreads * kEach / 2));
    PressBack();
    EXPECT_EQ(calls.load(), kThreads * kEach / 2);
    EXPECT_EQ(ran, std::vector<std::string>{"panel"});
}

TEST_F(BackKey, WithNothingRegisteredTheKeyAsksToQuitAndNoResumes) {
    // A registered action would take the key before the quit question is reached, so the rest of
    // the test depends on this list being empty.
    ASSERT_TRUE(back->backCalls().empty());
    PressBack();
    EXPECT_EQ(Shown(), "!!QUIT_GAME_TITLE");
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(Engine::Testing::TapButton("!!NO"));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Engine::Application::quitRequested());

    // A second press shows that answering no left the key able to ask again; this time yes sets
    // the quit request.
    PressBack();
    ASSERT_TRUE(Engine::Testing::TapButton("!!YES"));
    EXPECT_TRUE(Engine::Application::quitRequested());
}

// With no popup to ask, nothing could answer no and let time run again: the game is not paused.
TEST_F(BackKey, WithoutAPopupToAskTheGameIsNotPaused) {
    Engine::GameObject::DestroyImmediate(popups->gameObject());
    // The fixture's pointer would dangle after the destroy, and Shown reads through it.
    popups = nullptr;
    ASSERT_FALSE(OrvCore::SimplePopupController::HasInstance());
    PressBack();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(BackKey, TheHomeRootAsksToQuitAndCannotBeClosed) {
    const std::string path = "Test/root";
    // A screen is found in two steps: its short name leads to a path in UIPrefabs::Paths, and the
    // path leads to this builder. Both entries must exist before QueuePush names the screen.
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
    manager->TopScreen()->CloseScreen();
    // Screen steps are queued, so without settling the root would still be on top simply because
    // the close had not been handled yet.
    Settle();
    EXPECT_TRUE(MainMenuStackRoot::isTop());

    manager->QueuePush("screen_a");
    Settle();
    EXPECT_FALSE(MainMenuStackRoot::isTop());
    manager->QueuePop();
    Settle();

    PressBack();
    EXPECT_EQ(Shown(), "!!QUIT_GAME_TITLE");
    ASSERT_TRUE(Engine::Testing::TapButton("!!NO"));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    // The root's own back pauses the game as the key does; its cancel lets time run again.
    auto* root = dynamic_cast<MainMenuStackRoot*>(manager->TopScreen());
    ASSERT_NE(root, nullptr);
    root->Back();
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    root->OnBackCancel();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

// The home root with the city gate on or off: the city scene loads with the root, the old home
// menu gives way, and the city's canvas is off while another screen covers the home screen.
TEST_F(BackKey, WithTheCityGateTheRootLoadsTheCityAndHidesItUnderOtherScreens) {
    bool cityLoaded = false;
    world.AddScene("CityScene", [&](Engine::Scene&) { cityLoaded = true; });
    RegisterScreen<Probe<2>>("screen_b");
    // The gate is off in the first pass and on in the second. Everything made in a pass is torn
    // down at its end, since the second pushes the root again and expects a fresh home menu and
    // view.
    for (bool city : {false, true}) {
        SCOPED_TRACE(city ? "city on" : "city off");
        cityLoaded = false;
        GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
        segmentation.IsReady = true;
        segmentation.FeatureGates = city ? std::vector<std::string>{"city"} : std::vector<std::string>{};
        FeatureGateDataManager::Instance().Unload();
        // The table has a row for chatV2 and none for the city, so the difference between the
        // passes comes from the segmentation's FeatureGates list alone.
        FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "chatV2", "a": false, "f": false}])"));
        auto* home = Engine::GameObject::Create("Home")->AddComponent<MainMenuController>();
        auto* view = Engine::GameObject::Create("City")->AddComponent<CityView>();
        view->canvas.Reset(view->gameObject()->AddComponent<Engine::Canvas>());

        const std::string path = std::string("Test/cityroot") + (city ? "1" : "0");
        Engine::Resources::RegisterTemplate(path, [] {
            Engine::GameObject* root = ScreenLayout::ScreenRoot(MainMenuStackRoot::kShortName);
            root->AddComponent<MainMenuStackRoot>();
            return root;
        });
        UIPrefabs::Paths[MainMenuStackRoot::kShortName] = path;
        manager->QueuePush(MainMenuStackRoot::kShortName);
        Settle();
        Frames(5); // the city scene loads in the background
        EXPECT_EQ(cityLoaded, city);
        EXPECT_EQ(home->oldMainMenuHidden, city);

        manager->QueuePush("screen_b");
        Settle();
        // Expected in both passes: the canvas goes off under the covering screen and comes back on
        // even when the gate is off and no city scene was loaded.
        EXPECT_FALSE(view->canvas->enabled());
        manager->TopScreen()->CloseScreen();
        Settle();
        EXPECT_TRUE(view->canvas->enabled());

        manager->QueuePopToClearStack();
        Settle();
        Engine::GameObject::DestroyImmediate(home->gameObject());
        Engine::GameObject::DestroyImmediate(view->gameObject());
        // The segmentation and gate managers are singletons, so the gate list, the ready flag and
        // the table would carry over into later tests.
        segmentation.FeatureGates.clear();
        segmentation.ResetIsReady();
        FeatureGateDataManager::Instance().Unload();
    }
}

} // namespace
