// The questions every part asks about the device's level of detail.
#pragma once
#include <string>
#include <vector>

#include "core/TargetFrameRate.h"
#include "engine/platform/Device.h"

namespace OrvCore {

class OrvLODManager {
public:
    static constexpr const char* LOW_PREFIX = "low_";
    static constexpr int TARGET_FRAME_RATE = kTargetFrameRate;
    static constexpr const char* hiResFolderName = "_hirez";
    static constexpr const char* lowResFolderName = "_lowrez";

    // Switches of the performance settings and tests: the device counts as low-end whatever the
    // configuration says.
    static inline bool forceLowEndDevice = false;
    static inline bool isLowEndDevice = false;
    static inline bool forceLowCPUDevice = false;
    static inline bool forceHighCPUDevice = false;
    static inline bool isHighCPUDevice = true;
    static inline bool isFirstCallCPU = true;
    static inline std::vector<std::string> LowCPU_Android;
    static inline std::vector<std::string> LowCPU_IOS;

    // Not the high configuration (or forced low). The device class (Engine::Device) asks this
    // through its provider.
    static bool IsLowEndDevice();
    static bool IsLowFPS() { return IsLowEndDevice(); }
    static bool IsLowCPU_1() { return IsLowEndDevice(); }
    static bool IsLowCPU_2() { return IsLowEndDevice(); }
    static bool IsLowCPUAny() { return IsLowCPU_1() || IsLowCPU_2(); }
    static bool IsHighCPU();
    static std::string GetHiLowResFolderName() {
        return IsLowEndDevice() ? lowResFolderName : hiResFolderName;
    }
    static bool IsAndroidDevice() { return Engine::Device::IsAndroidDevice(); }
    static int GetMaxTextureSize();
    // Clears the cached processor answer (tests, reload).
    static void ResetCPUAnswer();
};

} // namespace OrvCore
