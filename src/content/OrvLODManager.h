// Device-tier values of the level-of-detail manager.
#pragma once

namespace OrvCore {

class OrvLODManager {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static inline bool forceLowEndDevice = false;
    static inline bool isLowEndDevice = false;

    // Low-end devices also run at the low frame rate.
    static bool IsLowFPS() { return isLowEndDevice; }
};

} // namespace OrvCore
