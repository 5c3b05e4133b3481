/*
 * Decides whether the device counts as low-end and whether its processor counts as fast. The
 * forced switches come first, and after them the current configuration of OrvLODConfigManager
 * settles the low-end question. The processor answer builds on that one: a low-end device is never
 * high CPU. The device list is read once and the result stays in the static fields until
 * ResetCPUAnswer clears it.
 */
#include "content/OrvLODManager.h"

#include <algorithm>

#include "content/OrvLODConfigManager.h"
#include "core/RJUtils.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Device.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/objects/Runtime.h"

namespace OrvCore {

bool OrvLODManager::IsLowEndDevice() {
    if (forceLowEndDevice || isLowEndDevice) {
        return true;
    }
    // With no runtime the manager is not asked, and the device counts as high-end.
    if (!Engine::Runtime::Current()) {
        return false;
    }
    return !OrvLODConfigManager::Entity()->isHighRez();
}

bool OrvLODManager::IsHighCPU() {
    if (forceLowCPUDevice) {
        return false;
    }
    if (forceHighCPUDevice) {
        return true;
    }
    if (IsLowEndDevice()) {
        return false;
    }
    if (!isFirstCallCPU) {
        return isHighCPUDevice;
    }
    // Lowered before the read, so a failed read is not tried again: later calls return
    // isHighCPUDevice as it stands.
    isFirstCallCPU = false;
    try {
        Engine::Json::Value doc =
            Engine::Json::Parse(RJUtils::GetJsonFileContent("db_LowCPUDeviceList.json"));
        LowCPU_Android.clear();
        LowCPU_IOS.clear();
        for (const Engine::Json::Value& row : doc.as_array()) {
            const auto& o = row.as_object();
            const auto* d = o.if_contains("D");
            const auto* t = o.if_contains("T");
            // A row without a usable model or platform is passed over, so the other rows still
            // count.
            if (!d || !t || !d->is_string() || !t->is_string() || d->as_string().empty()) {
                continue;
            }
            std::string model = Engine::AsciiLower(d->as_string());
            if (t->as_string() == "adr") {
                LowCPU_Android.push_back(model);
            } else if (t->as_string() == "ios") {
                LowCPU_IOS.push_back(model);
            }
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("db_LowCPUDeviceList.json could not be read: ") + e.what());
        return isHighCPUDevice;
    }
    const Engine::DeviceProfile& device = Engine::Device::Current();
    std::string model = Engine::AsciiLower(device.deviceModel);
    if (std::find(LowCPU_Android.begin(), LowCPU_Android.end(), model) != LowCPU_Android.end()) {
        isHighCPUDevice = false;
    } else {
        // A device that is not listed is judged by its graphics memory: 1024 passes, 1023 does
        // not.
        isHighCPUDevice = device.graphicsMemorySize > 1023;
    }
    return isHighCPUDevice;
}

int OrvLODManager::GetMaxTextureSize() {
    return Engine::Device::Current().maxTextureSize;
}

void OrvLODManager::ResetCPUAnswer() {
    isHighCPUDevice = true;
    isFirstCallCPU = true;
    LowCPU_Android.clear();
    LowCPU_IOS.clear();
}

} // namespace OrvCore
