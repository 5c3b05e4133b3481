// The device's level-of-detail configuration: the configurations best first, the device lists
// that pin models to one, and the choice made once in a fixed rule order.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"

namespace OrvCore {

struct OrvLODConfig {
    std::string ConfigName;
    std::string AssetPath = "_hirez";
    std::string AssetBundleVariant = "high";
    std::string SpriteAtlasSuffix = "High";
    float Scale = 1.0f;
    int MaximumRamMB = 1024;
    int MaximumCPUMHz = 2000;
    int MaxScreenWidth = 1024;
    int AsyncUploadBufferSize = 16;
    int AsyncUploadTimeSlice = 2;
    int TargetFrameRate = 60;
    int RenderFrameInterval = 2;
    bool DisableCloth = false;
    bool DisableCrowd = false;

    OrvLODConfig() = default;
    OrvLODConfig(std::string name, std::string assetPath, std::string variant, std::string spriteSuffix,
                 float scale, int ramMB, int cpuMHz, int screenWidth, int uploadBuffer, int uploadTimeSlice,
                 int frameRate, int renderInterval, bool disableCloth, bool disableCrowd);

    std::string LegacyResourcePath() const { return "Assets/" + AssetPath + "/Resources/"; }
    bool IsWidthApplicable(int w) const { return MaxScreenWidth >= w; }
    bool IsRamApplicable(int r) const { return MaximumRamMB >= r; }
    bool IsCPUApplicable(int c) const { return c >= 201 && MaximumCPUMHz >= c; }
};

struct OrvLODDeviceOptions {
    std::optional<int> AsyncUploadBufferSize, AsyncUploadTimeSlice, TargetFrameRate, RenderFrameInterval;
    std::optional<bool> DisableCloth, DisableCrowd;
    bool operator==(const OrvLODDeviceOptions&) const = default;
};

class OrvLODConfigManager : public Engine::Behaviour {
public:
    std::string DeviceListName = "db_LowRezDeviceList.json";
    std::vector<OrvLODConfig> LODConfigs;
    Engine::Event<> OnLODConfigChange;
    std::map<std::string, std::vector<std::string>> DeviceListDict;
    std::map<std::string, OrvLODDeviceOptions> DeviceCustomConfigs;
    bool GettingBlackListStarted = false;
    bool isDoneGettingBlackList = false;

    // The built-in High and Low configurations.
    static std::vector<OrvLODConfig> BuiltInConfigs();

    // The one manager: from the packed template "OrvLODConfig/OrvLODConfig", else the scene's,
    // else a new one with the built-in configurations; kept across scene loads.
    static OrvLODConfigManager* Entity();
    // Forgets the run's manager (tests, the game's reload).
    static void ResetEntity();

    // The current configuration; the default high one until the device lists have arrived.
    const OrvLODConfig* GetCurrentLODConfig();
    const OrvLODConfig* DefaultHighConfig() const { return LODConfigs.empty() ? nullptr : &LODConfigs[0]; }
    bool isHighRez();
    // Makes the named configuration current and announces it; an unknown name changes nothing.
    void ForceLODConfig(const std::string& name);
    bool isAdreno500Models() const;

    // The device lists of the device-list file; then the lists count as fetched.
    Engine::Routine GetBlackListsFromS3(std::function<void()> doneCallback);
    void ParseDeviceList(const std::string& text);
    std::vector<std::string> tierDeviceList(const OrvLODConfig& config) const;
    // Whether the (lower-case) device model is pinned to the configuration by its device list.
    bool IsApplicable(const OrvLODConfig& config, const std::string& model) const;

    // The async upload settings the last choice applied (the engine has no uploader of its own).
    int appliedAsyncUploadTimeSlice = -1;
    int appliedAsyncUploadBufferSize = -1;

private:
    void SetCurrentLODConfig();
    // The chosen configuration (currentLODconfig) as its index in LODConfigs: the options of a
    // device list change the element in place.
    std::optional<std::size_t> currentIndex_;
    static inline Engine::Ref<OrvLODConfigManager> entity_;
};

} // namespace OrvCore
