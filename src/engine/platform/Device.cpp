#include "engine/platform/Device.h"

#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace Engine::Device {

namespace {
DeviceProfile& Profile() {
    static DeviceProfile profile;
    return profile;
}

template <class T> void ReadMember(const Json::Object& o, std::string_view key, T& out) {
    const Json::Value* v = o.if_contains(key);
    if (!v) {
        return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (!v->is_string()) {
            throw std::invalid_argument(std::string(key) + " is not a text");
        }
        out = std::string(v->as_string());
    } else {
        if (!v->is_int64()) {
            throw std::invalid_argument(std::string(key) + " is not an integer");
        }
        out = static_cast<T>(v->as_int64());
    }
}
} // namespace

const DeviceProfile& Current() {
    return Profile();
}
void Set(const DeviceProfile& profile) {
    Profile() = profile;
}
void Reset() {
    Profile() = DeviceProfile{};
}

bool LoadProfile(const std::string& path) {
    try {
        Json::Value doc = Json::Parse(Files::ReadAllText(path));
        if (!doc.is_object()) {
            throw std::invalid_argument("not a JSON object");
        }
        const Json::Object& o = doc.as_object();
        DeviceProfile p;
        ReadMember(o, "deviceModel", p.deviceModel);
        ReadMember(o, "deviceType", p.deviceType);
        ReadMember(o, "graphicsDeviceName", p.graphicsDeviceName);
        ReadMember(o, "systemMemorySize", p.systemMemorySize);
        ReadMember(o, "graphicsMemorySize", p.graphicsMemorySize);
        ReadMember(o, "processorFrequency", p.processorFrequency);
        ReadMember(o, "screenWidth", p.screenWidth);
        ReadMember(o, "maxTextureSize", p.maxTextureSize);
        ReadMember(o, "freeStorageMB", p.freeStorageMB);
        ReadMember(o, "totalStorageMB", p.totalStorageMB);
        ReadMember(o, "internetReachability", p.internetReachability);
        Profile() = p;
        return true;
    } catch (const std::exception& e) {
        Debug::LogError("device profile " + path + ": " + e.what());
        return false;
    }
}

} // namespace Engine::Device
