/*
 * Checks the switch that lowers the frame rate: when a stored setting decides, when the active
 * quality configuration overrides it, and what is written back. Each test makes a configuration
 * current, drives the switch, then reads the draw interval, the target rate and the settings
 * store. The last test goes through the settings toggle and ends in the same store.
 */
#include "StartupTesting.h"

#include "content/OrvLODConfigManager.h"
#include "core/PerfSwitchController.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Selectable.h"

using namespace StartupTesting;
namespace Platform = Engine::Platform;
using OrvCore::OrvLODConfig;
using OrvCore::OrvLODConfigManager;

namespace {

class PerfSwitch : public StartupWorld {
protected:
    // Discards the manager with its forced configuration, so the next test does not start from it.
    ~PerfSwitch() override { OrvLODConfigManager::ResetEntity(); }
    // Makes a configuration with these frame figures current (the first one listed counts as the
    // high-resolution one).
    void UseConfig(int targetFrameRate, int renderFrameInterval, bool highRez = true) {
        OrvLODConfig high("High", "_hirez", "high", "High", 1, -1, -1, -1, 48, 4, 60, 1, false, false);
        OrvLODConfig probe(highRez ? "High" : "Probe", "_lowrez", "low", "Low", 0.5f, 1024, 1200, 512, 16, 2,
                           targetFrameRate, renderFrameInterval, false, false);
        OrvLODConfigManager* config = OrvLODConfigManager::Entity();
        // With highRez the probe is alone in the list and therefore first; otherwise a separate
        // high entry precedes it. Both forms then select the probe by name.
        config->LODConfigs =
            highRez ? std::vector<OrvLODConfig>{probe} : std::vector<OrvLODConfig>{high, probe};
        config->ForceLODConfig(probe.ConfigName);
    }
    PerfSwitchController& Switch() { return *PerfSwitchController::Instance(); }
};

TEST_F(PerfSwitch, AConfigurationThatAsksForALowRateOverridesTheStoredSwitch) {
    struct Case {
        int targetFrameRate;
        int interval;
        int stored; // -1: absent
        int lowered;
    };
    // Target rates of 2, 30 and 44 force the low rate while 45 and 1 do not, and an interval of 2
    // forces it even at 60. When nothing is forced the stored value decides, and an absent one
    // counts as off.
    const Case cases[] = {
        {30, 1, 0, 1}, {2, 1, -1, 1}, {44, 1, 0, 1}, {60, 2, 0, 1},
        {45, 1, 0, 0}, {45, 1, 1, 1}, {1, 1, 0, 0},  {60, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetFrameRate << "/" << c.interval << " stored " << c.stored);
        // Without this, a case marked absent would read the value stored by the case before it.
        Engine::SettingsStore::DeleteKey(PerfSwitchController::PERF_SWITCH_FPS);
        if (c.stored >= 0) {
            Engine::SettingsStore::SetInt(PerfSwitchController::PERF_SWITCH_FPS, c.stored);
        }
        UseConfig(c.targetFrameRate, c.interval);
        Switch().LoadSwitchStatusFromPlayerPrefs();
        EXPECT_EQ(Switch().isFPSLowered(), c.lowered);
    }
}

TEST_F(PerfSwitch, SettingTheSwitchStoresOnlyAChange) {
    UseConfig(60, 1);
    Switch().PerfSwitchInit();
    Switch().SetLowerFPS(true);
    EXPECT_EQ(Platform::RenderFrameInterval(), 2);
    EXPECT_EQ(Engine::SettingsStore::GetInt(PerfSwitchController::PERF_SWITCH_FPS, -1), 1);
    EXPECT_EQ(Switch().isFPSLowered(), 1);

    // With the key removed, a repeated call that wrote anything would bring it back, so its
    // absence proves that nothing was stored.
    Engine::SettingsStore::DeleteKey(PerfSwitchController::PERF_SWITCH_FPS);
    Switch().SetLowerFPS(true);
    EXPECT_FALSE(Engine::SettingsStore::HasKey(PerfSwitchController::PERF_SWITCH_FPS))
        << "already on: only the draw interval is set";

    Switch().SetLowerFPS(false);
    EXPECT_EQ(Platform::RenderFrameInterval(), 1);
    EXPECT_EQ(Engine::SettingsStore::GetInt(PerfSwitchController::PERF_SWITCH_FPS, -1), 0);
    EXPECT_EQ(Switch().isFPSLowered(), 0);
}

TEST_F(PerfSwitch, TurningOffIsUndoneWhileTheConfigurationForcesTheLowRate) {
    UseConfig(30, 1);
    Switch().PerfSwitchInit();
    Switch().LoadSwitchStatusFromPlayerPrefs();
    ASSERT_EQ(Switch().isFPSLowered(), 1);
    Switch().SetLowerFPS(false);
    EXPECT_EQ(Switch().isFPSLowered(), 1) << "the configuration puts the switch back on";
}

TEST_F(PerfSwitch, ConfigurationChangesAreFollowedOnceInitialised) {
    UseConfig(60, 1, false);
    Switch().PerfSwitchInit();
    Switch().PerfSwitchInit(); // subscribed once however often it runs
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    // Nothing reloads the switch here; the new status can only have come through the subscription
    // made by PerfSwitchInit.
    UseConfig(30, 1, false);
    EXPECT_EQ(Switch().isFPSLowered(), 1);
    EXPECT_EQ(Platform::RenderFrameInterval(), 2);
}

TEST_F(PerfSwitch, ResetWithoutAStoredValueReloadsTheStatus) {
    UseConfig(60, 1);
    Engine::SettingsStore::DeleteKey(PerfSwitchController::PERF_SWITCH_FPS);
    Switch().ResetToDefaults();
    // Resetting reads the status again but must not store it, or a default would become a player's
    // choice.
    EXPECT_FALSE(Engine::SettingsStore::HasKey(PerfSwitchController::PERF_SWITCH_FPS));
    EXPECT_EQ(Switch().isFPSLowered(), 0);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
}

TEST_F(PerfSwitch, TheSettingsToggleShowsAndSetsTheSwitch) {
    UseConfig(60, 1);
    Engine::SettingsStore::SetInt(PerfSwitchController::PERF_SWITCH_FPS, 1);
    Switch().LoadSwitchStatusFromPlayerPrefs();
    auto* go = Engine::GameObject::Create("Settings");
    // The toggle is assigned while the object is inactive, so the component can show the stored
    // status as soon as it wakes.
    go->SetActive(false);
    auto* toggle = go->AddComponent<Engine::Toggle>();
    auto* ui = go->AddComponent<PerfSwitchUI>();
    ui->TglLowerFPS.Reset(toggle);
    go->SetActive(true);
    EXPECT_TRUE(toggle->isOn());
    // Changes the toggle silently, so the explicit call that follows is the only one to reach the
    // handler.
    toggle->SetIsOnWithoutNotify(false);
    ui->OnToggleFPS(toggle);
    EXPECT_EQ(Switch().isFPSLowered(), 0);
    ui->OnResetToDefaults();
    // The stored value is gone and a target of 60 forces nothing, so the toggle ends up off.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(Engine::SettingsStore::HasKey(PerfSwitchController::PERF_SWITCH_FPS));
}

} // namespace
