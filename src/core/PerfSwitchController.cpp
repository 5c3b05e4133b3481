/*
 * Keeps the low-rate flag in step with the stored setting, the host's configuration and the
 * platform's render interval. A toggle event goes from PerfSwitchUI to SetLowerFPS, which applies
 * the interval and saves only on a change. PerfSwitchInit subscribes to the configuration, whose
 * callback runs SetAutoPerfSettings.
 */
#include "core/PerfSwitchController.h"

#include "core/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Selectable.h"

void PerfSwitchController::PerfSwitchInit() {
    RestoreFPSStatus();
    // Without a configuration manager the earlier subscription stays.
    std::function<void()> stop = OrvCore::GetGameHost().FollowLodConfig([this] { SetAutoPerfSettings(); });
    if (!stop) {
        return;
    }
    // Ending the old subscription before the new one is stored keeps repeated calls from leaving
    // two callbacks active.
    if (stopFollowingConfig_) {
        stopFollowingConfig_();
    }
    stopFollowingConfig_ = std::move(stop);
}

void PerfSwitchController::OnDestroy() {
    if (stopFollowingConfig_) {
        stopFollowingConfig_();
        stopFollowingConfig_ = nullptr;
    }
    OrvSingleton::OnDestroy();
}

void PerfSwitchController::RestoreFPSStatus() {
    Engine::Application::SetTargetFrameRate(60);
    if (OrvCore::GetGameHost().IsHighRezConfig()) {
        Engine::Platform::SetRenderFrameInterval(isFPSLowered_ == 1 ? 2 : 1);
    }
}

void PerfSwitchController::LoadSwitchStatusFromPlayerPrefs() {
    const auto config = OrvCore::GetGameHost().CurrentFrameRateConfig();
    // An interval above 1 or a target of 2 to 44 forces the flag on without reading the stored
    // setting: a target of 30 does, 60 does not.
    if (config && (config->renderFrameInterval > 1 ||
                   (config->targetFrameRate >= 2 && config->targetFrameRate <= 44))) {
        isFPSLowered_ = 1;
        return;
    }
    isFPSLowered_ = Engine::SettingsStore::GetInt(PERF_SWITCH_FPS, 0);
}

void PerfSwitchController::SetAutoPerfSettings() {
    LoadSwitchStatusFromPlayerPrefs();
    SetLowerFPS(isFPSLowered_ == 1);
}

void PerfSwitchController::SetLowerFPS(bool _lower) {
    Engine::Platform::SetRenderFrameInterval(_lower ? 2 : 1);
    // SetAutoPerfSettings passes the flag's own state, so nothing is saved on that path and a
    // forced low rate does not overwrite the player's choice.
    if (_lower != (isFPSLowered_ == 1)) {
        Engine::SettingsStore::SetInt(PERF_SWITCH_FPS, _lower ? 1 : 0);
        Engine::SettingsStore::Save();
        // A configuration that forces the low rate puts the switch back on at once.
        LoadSwitchStatusFromPlayerPrefs();
    }
}

void PerfSwitchController::ResetToDefaults() {
    Engine::SettingsStore::DeleteKey(PERF_SWITCH_FPS);
    Engine::SettingsStore::Save();
    PerfSwitchInit();
}

void PerfSwitchUI::OnEnable() {
    Refresh();
}

void PerfSwitchUI::Refresh() {
    if (TglLowerFPS) {
        // Setting the toggle without a notification keeps a refresh from running back into
        // OnToggleFPS.
        TglLowerFPS->SetIsOnWithoutNotify(PerfSwitchController::Instance()->isFPSLowered() == 1);
    }
}

void PerfSwitchUI::OnToggleFPS(Engine::Toggle* _tgl) {
    if (_tgl) {
        PerfSwitchController::Instance()->SetLowerFPS(_tgl->isOn());
    }
}

void PerfSwitchUI::OnResetToDefaults() {
    PerfSwitchController::Instance()->ResetToDefaults();
    Refresh();
}
