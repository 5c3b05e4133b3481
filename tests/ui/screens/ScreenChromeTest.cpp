// The screens reach the front end's chrome only through ScreenChrome: what they ask of it, in
// which order, and what they do when the chrome has no part to answer with.
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/util/Log.h"
#include "ui/screens/ScreenChrome.h"

using namespace ScreensTest;

namespace {

// Writes each call into the fixture's lifecycle record, so the order against the screens'
// own calls shows.
class RecordingChrome : public ScreenChrome {
public:
    bool takesBack = false;
    bool topMenu = true;
    bool menuAnimating = false;
    bool jumpActive = false;
    bool dailyReward = false;

    bool IsFocusedMenuAnimating() override { return menuAnimating; }
    bool IsDeepLinkJumpActive() override { return jumpActive; }
    bool HoldsDailyRewardNotice() override { return dailyReward; }

    void UpdateBottomButtons() override { Note("bottom buttons"); }
    bool HandleBack() override {
        Note("back");
        return takesBack;
    }
    bool HasTopMenu() override { return topMenu; }
    void UpdateTopIcon(MenuType type) override { Note("top icon " + MenuTypes::Name(type)); }
    void ShowTitleBar(const std::string& shortName, std::function<void()>, bool shownByOtherScreen) override {
        Note("title " + shortName + (shownByOtherScreen ? " uncovered" : ""));
    }
    void HideTitleBar(bool goBackward, const std::string& nextShortName) override {
        Note(std::string("hide title ") + (goBackward ? "back" : "forward") + " '" + nextShortName + "'");
    }

private:
    static void Note(const std::string& what) {
        if (gCalls) {
            gCalls->push_back("chrome " + what);
        }
    }
};

class ScreenChromeCalls : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        previous = &ScreenChrome::Current();
        ScreenChrome::Install(&chrome);
        RegisterScreen<Probe<1>>("screen_a");
        RegisterScreen<Probe<2>>("screen_b");
    }
    void TearDown() override {
        ScreenChrome::Install(previous);
        ScreensFixture::TearDown();
    }
    void Push(const std::string& name) {
        manager->QueuePush(name);
        Settle();
    }
    std::vector<std::string> ChromeCalls() const {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            if (call.rfind("chrome ", 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }

    RecordingChrome chrome;
    ScreenChrome* previous = nullptr;
};

TEST_F(ScreenChromeCalls, AShownScreenShowsItsTitleBeforeTheBottomButtonsUpdate) {
    Push("screen_a");
    calls.clear();
    Push("screen_b");
    EXPECT_EQ(ChromeCalls(), (std::vector<std::string>{"chrome hide title forward 'screen_b'",
                                                       "chrome title screen_b", "chrome bottom buttons"}));
    calls.clear();
    manager->TopScreen()->CloseScreen();
    Settle();
    // The screen below stays: no top icon change; it shows its title as uncovered, then as focused.
    EXPECT_EQ(ChromeCalls(), (std::vector<std::string>{"chrome hide title back ''", "chrome back",
                                                       "chrome title screen_a uncovered",
                                                       "chrome title screen_a", "chrome bottom buttons"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_a"}));
}

TEST_F(ScreenChromeCalls, TheTopIconGoesHomeOnlyWhenTheLastScreenCloses) {
    Push("screen_a");
    calls.clear();
    manager->TopScreen()->CloseScreen();
    Settle();
    EXPECT_EQ(ChromeCalls(),
              (std::vector<std::string>{"chrome top icon Main", "chrome hide title back ''", "chrome back"}));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(ScreenChromeCalls, AScreenPopsItselfOnlyWhenNoBottomMenuTakesTheBackStep) {
    struct Case {
        const char* name;
        bool bottomMenuTakesBack;
        std::vector<std::string> stack;
    };
    const Case cases[] = {
        {"the bottom menu takes it", true, {"screen_b", "screen_a"}},
        {"no bottom menu", false, {"screen_a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        Settle();
        chrome.takesBack = false;
        Push("screen_a");
        Push("screen_b");
        chrome.takesBack = c.bottomMenuTakesBack;
        manager->TopScreen()->CloseScreen();
        Settle();
        EXPECT_EQ(Stack(), c.stack);
    }
}

TEST_F(ScreenChromeCalls, WithoutAChromeAScreenStillOpensAndClosesOnItsOwn) {
    ScreenChrome::Install(nullptr);
    Push("screen_a");
    Push("screen_b");
    manager->TopScreen()->CloseScreen();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_a"}));
    EXPECT_TRUE(ChromeCalls().empty());
    // The answers of absent parts: everything unlocked, the first run over, no tutorial running.
    ScreenChrome& none = ScreenChrome::Current();
    EXPECT_TRUE(none.IsMenuUnlocked(MenuType::Roster));
    EXPECT_FALSE(none.IsExpandLocked());
    EXPECT_FALSE(none.HasTopMenu());
    EXPECT_FALSE(none.HasTutorial());
    EXPECT_TRUE(none.IsFirstRunTutorialComplete());
    EXPECT_FALSE(none.IsAnyTutorialActive());
}

// The screen triggers of the tutorial wait until the front end has stopped moving on its own:
// a deep-link walk must end first, and on the home screen a daily reward in the notices goes first.
std::vector<std::string>* gTriggers = nullptr;

TEST_F(ScreenChromeCalls, TheTutorialCheckWaitsForAWalkAndAtHomeForTheDailyReward) {
    RegisterScreen<Probe<0>>(UIManager::kMainMenuRoot);
    std::vector<std::string> triggers;
    gTriggers = &triggers;
    UIManager::SetScreenTriggerHook([](const std::string& name) {
        if (gTriggers) {
            gTriggers->push_back(name);
        }
    });
    struct Case {
        const char* screen;
        bool* holdsBack;
    };
    const Case cases[] = {{"screen_a", &chrome.jumpActive}, {UIManager::kMainMenuRoot, &chrome.dailyReward}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        triggers.clear();
        *c.holdsBack = true;
        Push(c.screen);
        Frames(10);
        EXPECT_TRUE(triggers.empty());
        *c.holdsBack = false;
        Frames(3);
        EXPECT_EQ(triggers, std::vector<std::string>{c.screen});
    }
    // Elsewhere the daily reward holds nothing back.
    triggers.clear();
    chrome.dailyReward = true;
    Push("screen_b");
    Frames(3);
    EXPECT_EQ(triggers, std::vector<std::string>{"screen_b"});
    chrome.dailyReward = false;
    UIManager::SetScreenTriggerHook(nullptr);
    gTriggers = nullptr;
}

// After a match the saved screens come back only once the bottom menu's own animation is over.
TEST_F(ScreenChromeCalls, TheRecoveryAfterAMatchWaitsForTheBottomMenu) {
    RegisterScreen<Probe<0>>(UIManager::kMainMenuRoot);
    Push(UIManager::kMainMenuRoot);
    Push("screen_a");
    manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::Battle);
    Frames();
    manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
    Frames();
    Push(UIManager::kMainMenuRoot);
    chrome.menuAnimating = true;
    Engine::LogCapture log;
    manager->RecoverPreviousScreens("");
    Frames(10);
    EXPECT_EQ(Stack(), std::vector<std::string>{UIManager::kMainMenuRoot});
    EXPECT_TRUE(log.Contains("DeepLinkManager Waiting on BottomMenuController"));
    chrome.menuAnimating = false;
    world.StepUntil([this] { return !manager->MenuRecoveryInProgress(); });
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_a", UIManager::kMainMenuRoot}));
}

} // namespace
