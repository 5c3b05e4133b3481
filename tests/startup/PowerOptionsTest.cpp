/*
 * Tests the power options popup against three pieces of shared state: the stored switches, the
 * application's target frame rate and the low-end flags of OrvLODManager. The first three tests
 * push a bare template that the fixture wires by hand, while the last one uses the template the
 * screen registers for itself. Control runs from the store into the toggles when the popup opens,
 * and back out through OnClickOK. The frame rate takes effect directly, but a change of the
 * low-end mode goes through a second popup and a game reload.
 */
#include "ui/screens/ScreensFixture.h"

#include "content/OrvLODManager.h"
#include "core/PerfSwitchController.h"
#include "core/ScenicExtensions.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/PowerOptionsScreen.h"
#include "session/Session.h"

using namespace ScreensTest;

namespace {

class PowerOptions : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Engine::Resources::RegisterTemplate("Test/PowerOptions", [] {
            Engine::GameObject* root = ScreenLayout::ScreenRoot("PowerOptions");
            Engine::GameObject* frameRoot = ScreenLayout::Fill("FrameRoot", root->transform());
            Engine::GameObject* content = ScreenLayout::Box("Content", root->transform(), {0, 0}, {800, 600});
            // The screen's references are filled here, inside the builder, so a screen made from
            // this template already has both toggles when a test reaches it.
            auto* screen = root->AddComponent<PowerOptionsScreen>();
            screen->frameRoot.Reset(frameRoot);
            screen->contentRoot.Reset(content);
            screen->TglForceLowFPS.Reset(
                ScreenLayout::Box("LowFPS", content->transform(), {0, 100}, {400, 100})
                    ->AddComponent<Engine::Toggle>());
            screen->TglForceLowrez.Reset(
                ScreenLayout::Box("LowRez", content->transform(), {0, -100}, {400, 100})
                    ->AddComponent<Engine::Toggle>());
            return root;
        });
        // This key has to match the name pushed in Open, and its value the name the template was
        // registered under.
        UIPrefabs::Paths["PowerOptions"] = "Test/PowerOptions";
        // These flags and the frame rate are static and outlive a test, so they are set to a known
        // state here and put back in TearDown.
        OrvCore::OrvLODManager::forceLowEndDevice = false;
        OrvCore::OrvLODManager::isLowEndDevice = false;
        Engine::Application::SetTargetFrameRate(60);
    }
    void TearDown() override {
        OrvCore::OrvLODManager::forceLowEndDevice = false;
        OrvCore::OrvLODManager::isLowEndDevice = false;
        Engine::Application::SetTargetFrameRate(60);
        ScreensFixture::TearDown();
    }
    // Settle has to run before the top screen is read, because the push is only queued. The result
    // is null when the top screen is missing or of another type, so callers assert on it before
    // using it.
    PowerOptionsScreen* Open() {
        manager->QueuePush("PowerOptions");
        Settle();
        return dynamic_cast<PowerOptionsScreen*>(manager->TopScreen());
    }
    // Gives the title of the current popup, or an empty string when the priority is None or there
    // is no popup data. Tests therefore compare with "" to say that no popup is up.
    std::string Shown() const {
        auto popup = popups->currentPopupData();
        return popups->GetPopupPriority() == OrvCore::PopupPriority::None || !popup ? std::string()
                                                                                    : popup->Title;
    }
};

TEST_F(PowerOptions, OpensWithTheStoredSwitches) {
    // Only this key is written. The other switch is left out on purpose for the check that a
    // missing value opens as an unticked toggle.
    Engine::SettingsStore::SetInt("forceLowFPS", 1);
    PowerOptionsScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->titleString, "!!POWER_SETTINGS");
    EXPECT_EQ(screen->prevForceFPS, 1);
    EXPECT_EQ(screen->prevForceLow, 0) << "an absent value reads 0";
    EXPECT_TRUE(screen->TglForceLowFPS->isOn());
    EXPECT_FALSE(screen->TglForceLowrez->isOn());
}

TEST_F(PowerOptions, TheFrameRateChangesAtOnceWithoutAReload) {
    const int reloads = Session::ReloadGameCalls;
    // The order matters: true takes the rate from 60 to 30, and false then starts from the stored
    // 1 and brings it back to 60. With false first, that pass would change nothing and prove
    // nothing.
    for (const bool low : {true, false}) {
        PowerOptionsScreen* screen = Open();
        ASSERT_NE(screen, nullptr);
        screen->TglForceLowFPS->SetIsOn(low);
        screen->OnClickOK();
        Settle();
        EXPECT_EQ(Engine::Application::targetFrameRate(), low ? 30 : 60);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(Engine::SettingsStore::GetInt("forceLowFPS", -1), low ? 1 : 0);
        EXPECT_TRUE(Stack().empty()) << "the popup closes";
        EXPECT_EQ(Shown(), "");
    }
    EXPECT_EQ(Session::ReloadGameCalls, reloads);
}

TEST_F(PowerOptions, TheLowEndModeIsAskedForAndTakesEffectThroughAReload) {
    struct Case {
        const char* what;
        // Value of the forceLowEndDevice key before the popup opens; the live flag is set to match
        // it.
        int stored;
        bool detectedLowEnd;
        bool toggleOn;
        const char* answer; // the button tapped on the popup, or none
        // Title expected after OK, where an empty string means no second popup.
        const char* popup;
        int storedAfter;
        bool reloaded;
    };
    // The answer decides, not the toggle: in "switch on, no" the toggle is on, yet the store stays
    // 0 and nothing reloads. On a detected low-end device, switching off only brings a notice, so
    // the stored 1 stays. In the last two cases the toggle equals the stored value and OK closes
    // without a question.
    const Case cases[] = {
        {"switch on, yes", 0, false, true, "!!YES", "!!POWER_RELOAD_GAME", 1, true},
        {"switch on, no", 0, false, true, "!!NO", "!!POWER_RELOAD_GAME", 0, false},
        {"switch off, yes", 1, false, false, "!!YES", "!!POWER_RELOAD_GAME", 0, true},
        {"switch off on a detected low-end device", 1, true, false, "!!BUTTON_OK", "!!POWER_NO_EFFECT", 1,
         false},
        {"left on", 1, false, true, nullptr, "", 1, false},
        {"left off", 0, false, false, nullptr, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All inputs are written again for each case, since the one before leaves its result
        // behind: "switch on, yes" ends with 1 stored, while the next case starts from 0.
        Engine::SettingsStore::SetInt("forceLowEndDevice", c.stored);
        OrvCore::OrvLODManager::isLowEndDevice = c.detectedLowEnd;
        OrvCore::OrvLODManager::forceLowEndDevice = c.stored == 1;
        const int reloads = Session::ReloadGameCalls;
        PowerOptionsScreen* screen = Open();
        ASSERT_NE(screen, nullptr);
        screen->TglForceLowrez->SetIsOn(c.toggleOn);
        screen->OnClickOK();
        // The second popup has to be read while it is still up, before the answer below closes it.
        Frames(3);
        EXPECT_EQ(Shown(), c.popup);
        if (c.answer) {
            ASSERT_TRUE(Engine::Testing::TapButton(c.answer));
        }
        Settle();
        EXPECT_TRUE(Stack().empty()) << "the popup closes";
        EXPECT_EQ(Engine::SettingsStore::GetInt("forceLowEndDevice", -1), c.storedAfter);
        EXPECT_EQ(OrvCore::OrvLODManager::forceLowEndDevice, c.storedAfter == 1);
        // The reload counter is static and keeps growing, so only the difference within this case
        // counts.
        EXPECT_EQ(Session::ReloadGameCalls - reloads, c.reloaded ? 1 : 0);
    }
}

TEST_F(PowerOptions, TheSettingsShortNameOpensTheFramedPopupWithTheFrameRateSwitch) {
    PowerOptionsScreen::RegisterTemplate();
    manager->QueuePush("frontEnd_powerOptions");
    Settle();
    Frames(4);
    auto* screen = dynamic_cast<PowerOptionsScreen*>(manager->TopScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(JourneyWith("screen push"), std::vector<std::string>{"screen push frontEnd_powerOptions"});
    ASSERT_TRUE(screen->TglForceLowFPS && screen->TglForceLowrez);
    auto* perf = screen->GetComponentInChildren<PerfSwitchUI>(true);
    ASSERT_NE(perf, nullptr);
    ASSERT_TRUE(perf->TglLowerFPS);
    // A short popup: the frame is no taller than its switches and buttons need.
    ASSERT_TRUE(screen->popupFrame);
    const float height = RectTransformExtensions::GetHeight(
        dynamic_cast<Engine::RectTransform*>(screen->popupFrame->framePanel->transform()));
    EXPECT_LT(height, 1000.0f);
    EXPECT_GT(height, 500.0f);
    // The key is cleared first, so finding it absent after the flips shows that none of the three
    // switches wrote it.
    Engine::SettingsStore::DeleteKey(PerfSwitchController::PERF_SWITCH_FPS);
    // Four switches on the frame-rate panel: the frame rate and three quality switches that
    // change nothing when flipped.
    ASSERT_TRUE(perf->TglLowerCharQuality && perf->TglClothPhysics && perf->TglCrowd);
    for (Engine::Toggle* inert :
         {perf->TglLowerCharQuality.Get(), perf->TglClothPhysics.Get(), perf->TglCrowd.Get()}) {
        EXPECT_TRUE(inert->gameObject()->activeInHierarchy());
        EXPECT_NE(inert, perf->TglLowerFPS.Get());
        // Flipping relative to the present state makes a real change whatever each switch started
        // as.
        inert->SetIsOn(!inert->isOn());
    }
    EXPECT_FALSE(Engine::SettingsStore::HasKey(PerfSwitchController::PERF_SWITCH_FPS));
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    // Its switch is the device's lower frame rate.
    perf->TglLowerFPS->SetIsOn(true);
    EXPECT_EQ(Engine::SettingsStore::GetInt(PerfSwitchController::PERF_SWITCH_FPS, 0), 1);
    ASSERT_TRUE(Engine::Testing::TapButton("!!PERF_RESET_DEFAULTS"));
    // Resetting removes the key instead of storing 0, which is why this asks HasKey and not
    // GetInt.
    EXPECT_FALSE(Engine::SettingsStore::HasKey(PerfSwitchController::PERF_SWITCH_FPS));
    ASSERT_TRUE(Engine::Testing::TapButton("!!OK"));
    Settle();
    EXPECT_TRUE(Stack().empty());
}

} // namespace
