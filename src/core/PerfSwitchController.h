// The lower-frame-rate switch: a device setting that halves the draw rate, forced on whenever the
// level-of-detail configuration asks for a low frame rate. PerfSwitchUI is its toggle in a
// settings screen.
#pragma once
#include <functional>

#include "core/Singleton.h"

namespace Engine {
class Toggle;
}

class PerfSwitchController : public OrvCore::OrvSingleton<PerfSwitchController> {
public:
    static constexpr const char* PERF_SWITCH_FPS = "Perf_Switch_FPS";

    // 1 when the lower frame rate is in effect, else 0.
    int isFPSLowered() const { return isFPSLowered_; }

    // Restores the frame-rate status and follows configuration changes from now on.
    void PerfSwitchInit();
    void SetLowerFPS(bool _lower);
    void RestoreFPSStatus();
    void SetAutoPerfSettings();
    void LoadSwitchStatusFromPlayerPrefs();
    void ResetToDefaults();

    void OnDestroy() override;

private:
    int isFPSLowered_ = 0;
    // Ends the following of the configuration manager last subscribed to.
    std::function<void()> stopFollowingConfig_;
};

class PerfSwitchUI : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Toggle> TglLowerFPS;
    // Set in the screen; nothing reads them.
    Engine::Ref<Engine::Toggle> TglLowerCharQuality, TglClothPhysics, TglCrowd;

    void OnToggleFPS(Engine::Toggle* _tgl);
    void OnResetToDefaults();
    void OnEnable() override;

private:
    void Refresh();
};
