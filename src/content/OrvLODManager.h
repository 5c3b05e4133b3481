// Device-tier values of the level-of-detail manager.
#pragma once
#include "engine/Application.h"

namespace OrvCore {

class OrvLODManager {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static inline bool forceLowEndDevice = false;
    static inline bool isLowEndDevice = false;

    // Low-end devices also run at the low frame rate.
    static bool IsLowFPS() { return isLowEndDevice; }
    static bool IsAndroidDevice() { return Engine::Application::platform() == Engine::RuntimePlatform::Android; }
    // The current level-of-detail configuration is not the high-resolution one.
    static bool IsLowEndDevice() { return isLowEndDevice; }
};

} // namespace OrvCore
