/*
 * Chooses the quality configuration for the device and keeps the choice. Entity finds or builds
 * the manager; the first GetCurrentLODConfig while playing starts the fetch of the device lists
 * and answers with element 0 until the fetch is done. After that SetCurrentLODConfig decides once,
 * by a forced setting, the device lists, screen width, memory and processor speed, in that order.
 * Element 0 of LODConfigs is the high configuration and the fallback, so the order of that vector
 * matters. Listeners hear of a choice through OnLODConfigChange.
 */
#include "content/OrvLODConfigManager.h"

#include <algorithm>

#include "content/OrvLODManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/RJUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Device.h"
#include "engine/objects/Find.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/objects/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "server/http/OrvWWWManager.h"

namespace OrvCore {

namespace {

// A reference resolved against a base address: an absolute reference stands alone; otherwise
// the base loses everything after its last "/".
std::string ResolveRelative(const std::string& base, const std::string& reference) {
    if (reference.find("://") != std::string::npos) {
        return reference;
    }
    std::size_t slash = base.rfind('/');
    std::size_t scheme = base.find("://");
    if (slash == std::string::npos || (scheme != std::string::npos && slash < scheme + 3)) {
        return base + "/" + reference;
    }
    return base.substr(0, slash + 1) + reference;
}

std::string PathOf(const std::string& url) {
    std::size_t scheme = url.find("://");
    std::size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? "/" : url.substr(slash);
}
} // namespace

OrvLODConfig::OrvLODConfig(std::string name, std::string assetPath, std::string variant,
                           std::string spriteSuffix, float scale, int ramMB, int cpuMHz, int screenWidth,
                           int uploadBuffer, int uploadTimeSlice, int frameRate, int renderInterval,
                           bool disableCloth, bool disableCrowd)
    : ConfigName(std::move(name)), AssetPath(std::move(assetPath)), AssetBundleVariant(std::move(variant)),
      SpriteAtlasSuffix(std::move(spriteSuffix)), Scale(scale), MaximumRamMB(ramMB), MaximumCPUMHz(cpuMHz),
      MaxScreenWidth(screenWidth), AsyncUploadBufferSize(uploadBuffer), AsyncUploadTimeSlice(uploadTimeSlice),
      TargetFrameRate(frameRate), RenderFrameInterval(renderInterval), DisableCloth(disableCloth),
      DisableCrowd(disableCrowd) {}

// Used when neither the template nor the scene supplies a manager. The numbers follow the
// constructor's order, so Low reads as 1024 MB, 1200 MHz, width 512, a 16 MB upload buffer, a
// slice of 2, 60 frames, render interval 2, cloth kept and crowd disabled.
std::vector<OrvLODConfig> OrvLODConfigManager::BuiltInConfigs() {
    // The processor limits are ours: High never matches the processor rule (it is element 0),
    // Low takes slow processors.
    return {
        OrvLODConfig("High", "_hirez", "high", "High", 1.0f, -1, -1, -1, 48, 4, 60, 1, false, false),
        OrvLODConfig("Low", "_lowrez", "low", "Low", 0.5f, 1024, 1200, 512, 16, 2, 60, 2, false, true),
    };
}

// Returns the manager already known, or else tries a copy of the template, then one that exists in
// the scene, then a new object with the built-in configurations.
OrvLODConfigManager* OrvLODConfigManager::Entity() {
    if (entity_) {
        return entity_.Get();
    }
    OrvLODConfigManager* manager = nullptr;
    if (Engine::GameObject* tmpl = Engine::Resources::Load("OrvLODConfig/OrvLODConfig")) {
        if (Engine::GameObject* copy = Engine::Instantiate(tmpl)) {
            manager = copy->GetComponent<OrvLODConfigManager>();
        }
    }
    if (!manager) {
        manager = Engine::FindObjectOfType<OrvLODConfigManager>(true);
    }
    if (!manager) {
        Engine::GameObject* go = Engine::GameObject::Create("OrvLODConfigManager");
        manager = go->AddComponent<OrvLODConfigManager>();
        manager->LODConfigs = BuiltInConfigs();
    }
    // Only a manager without a parent is marked to survive scene loads; one inside a hierarchy
    // lives as long as that hierarchy.
    if (Engine::Application::isPlaying() && !manager->transform()->parent()) {
        Engine::DontDestroyOnLoad(manager->gameObject());
    }
    // Drops any index the found manager carries, so that the choice is made afresh.
    manager->currentIndex_.reset();
    entity_ = manager;
    return manager;
}

// The object is destroyed at once, so the next Entity call cannot find it in the scene and builds
// a new manager.
void OrvLODConfigManager::ResetEntity() {
    if (OrvLODConfigManager* m = entity_.Get()) {
        Engine::Object::DestroyImmediate(m->gameObject());
    }
    entity_.Reset();
}

// The model must be in lower case: ParseDeviceList stores the names that way and the comparison is
// exact.
bool OrvLODConfigManager::IsApplicable(const OrvLODConfig& config, const std::string& model) const {
    const std::vector<std::string> list = tierDeviceList(config);
    return std::find(list.begin(), list.end(), model) != list.end();
}

// A tier without a list gives an empty one, which matches no model.
std::vector<std::string> OrvLODConfigManager::tierDeviceList(const OrvLODConfig& config) const {
    auto it = DeviceListDict.find(config.ConfigName);
    return it == DeviceListDict.end() ? std::vector<std::string>{} : it->second;
}

// Null when there are no configurations. Otherwise the pointer leads into LODConfigs and is valid
// only until that vector is resized or replaced.
const OrvLODConfig* OrvLODConfigManager::GetCurrentLODConfig() {
    if (LODConfigs.empty()) {
        return nullptr;
    }
    if (Engine::Application::isPlaying() && !isDoneGettingBlackList) {
        // Marked started only when the fetch does start: an inactive manager tries again on a
        // later ask instead of keeping the default configuration for good.
        if (!GettingBlackListStarted && gameObject()->activeInHierarchy()) {
            GettingBlackListStarted = true;
            StartRoutine(GetBlackListsFromS3({}), "GetBlackListsFromS3");
        }
        // A provisional answer: currentIndex_ stays as it was, so the real choice still happens on
        // the first ask after the lists are in.
        return &LODConfigs[0];
    }
    if (!currentIndex_) {
        SetCurrentLODConfig();
    }
    // The index has a value here, because SetCurrentLODConfig sets 0 before it does anything else.
    return &LODConfigs[*currentIndex_];
}

bool OrvLODConfigManager::isHighRez() {
    const OrvLODConfig* current = GetCurrentLODConfig();
    // Compares addresses, not names. Without configurations, and while the lists are being
    // fetched, the answer is true.
    return !current || current == &LODConfigs[0];
}

// Takes the first configuration of that name; an unknown name changes nothing and tells nobody. A
// choice forced before the lists arrive takes effect afterwards, since a set index is not decided
// again.
void OrvLODConfigManager::ForceLODConfig(const std::string& name) {
    for (std::size_t i = 0; i < LODConfigs.size(); ++i) {
        if (LODConfigs[i].ConfigName == name) {
            currentIndex_ = i;
            OnLODConfigChange.Invoke();
            return;
        }
    }
}

bool OrvLODConfigManager::isAdreno500Models() const {
    const std::string& gpu = Engine::Device::Current().graphicsDeviceName;
    return gpu.find("Adreno") != std::string::npos && gpu.find('5') != std::string::npos;
}

void OrvLODConfigManager::SetCurrentLODConfig() {
    currentIndex_ = 0;
    auto decided = [&](std::size_t index) {
        // The index is set before the listeners run, so one that asks for the current
        // configuration gets the new choice and does not start a second decision.
        currentIndex_ = index;
        OnLODConfigChange.Invoke();
    };
    int forced = Engine::SettingsStore::GetInt("forcingLODLevel", 0);
    // 0 means not forced, so this setting cannot force element 0. With two configurations only 1
    // counts; 2 or a negative number is ignored.
    if (forced != 0 && forced > 0 && static_cast<std::size_t>(forced) < LODConfigs.size()) {
        return decided(static_cast<std::size_t>(forced));
    }
    const Engine::DeviceProfile& device = Engine::Device::Current();
    const int ram = device.systemMemorySize;
    const int cpu = device.processorFrequency;
    const int width = device.screenWidth;
    const std::string model = Engine::AsciiLower(device.deviceModel);
    Engine::Debug::Log("LOD: device model " + model + ", type " + device.deviceType);

    // Runs from the last element down to 0, so a model listed for several tiers gets the last of
    // them. Unlike the loops below it includes element 0, since a device can be listed for the
    // high tier too.
    for (std::size_t i = LODConfigs.size(); i-- > 0;) {
        if (!IsApplicable(LODConfigs[i], model)) {
            continue;
        }
        if (auto options = DeviceCustomConfigs.find(model); options != DeviceCustomConfigs.end()) {
            // A reference, so the device's options change the stored configuration itself. Options
            // the device list does not give keep the tier's value.
            OrvLODConfig& c = LODConfigs[i];
            const OrvLODDeviceOptions& o = options->second;
            c.AsyncUploadBufferSize = o.AsyncUploadBufferSize.value_or(c.AsyncUploadBufferSize);
            c.AsyncUploadTimeSlice = o.AsyncUploadTimeSlice.value_or(c.AsyncUploadTimeSlice);
            c.DisableCloth = o.DisableCloth.value_or(c.DisableCloth);
            c.DisableCrowd = o.DisableCrowd.value_or(c.DisableCrowd);
            c.RenderFrameInterval = o.RenderFrameInterval.value_or(c.RenderFrameInterval);
            c.TargetFrameRate = o.TargetFrameRate.value_or(c.TargetFrameRate);
            Engine::Json::Object shown;
            const auto show = [&shown](const char* key, const auto& value) {
                // Tests whether the option was given, not its value: a given 0 or false is still
                // logged.
                if (value) {
                    shown[key] = *value;
                }
            };
            show("AsyncUploadBufferSize", o.AsyncUploadBufferSize);
            show("AsyncUploadTimeSlice", o.AsyncUploadTimeSlice);
            show("TargetFrameRate", o.TargetFrameRate);
            show("RenderFrameInterval", o.RenderFrameInterval);
            show("DisableCloth", o.DisableCloth);
            show("DisableCrowd", o.DisableCrowd);
            Engine::Debug::Log("LOD: device options for " + model +
                               " applied: " + Engine::Json::Write(Engine::Json::Value(std::move(shown))));
        }
        return decided(i);
    }
    // From here on element 0 is left out, as it is the fallback: with two configurations the loop
    // tests index 1 and stops. Width is tried before memory, and memory before processor speed.
    for (std::size_t i = LODConfigs.size(); i-- > 1;) {
        if (LODConfigs[i].IsWidthApplicable(width)) {
            return decided(i);
        }
    }
    for (std::size_t i = LODConfigs.size(); i-- > 1;) {
        if (LODConfigs[i].IsRamApplicable(ram)) {
            return decided(i);
        }
    }
    // A reported speed of 200 or less is not used to pick a tier.
    if (cpu > 200) {
        for (std::size_t i = LODConfigs.size(); i-- > 1;) {
            if (LODConfigs[i].IsCPUApplicable(cpu)) {
                return decided(i);
            }
        }
    }
    const OrvLODConfig& high = LODConfigs[0];
    int slice = high.AsyncUploadTimeSlice;
    if (slice < 1) {
        // Applies only when the configuration gives no slice. With a limit of 2000, a speed of
        // 1500 gives 2, while 2500 or 150 gives 4. The built-in High has a slice of 4 and keeps
        // it.
        slice = (cpu < 201 || cpu > high.MaximumCPUMHz) ? 4 : 2;
    }
    // The slice decides here too: without one the buffer is 16 whatever the configuration says;
    // the built-in High keeps its 48.
    int buffer = high.AsyncUploadTimeSlice < 1 ? 16 : high.AsyncUploadBufferSize;
    // Stored before decided runs, so listeners can already read both values.
    appliedAsyncUploadTimeSlice = slice;
    appliedAsyncUploadBufferSize = buffer;
    Engine::Debug::Log("Setting Async Upload Pipeline (AUP) buffer size to " + std::to_string(buffer) +
                       " MB and transfer time slice of " + std::to_string(slice) + "ms");
    decided(0);
}

// Adds a JSON list of devices to the two dictionaries. A row {"D": "AbC", "T": "Low", "C":
// {"DisableCrowd": 1}} puts "abc" in the list of "Low" and gives that model options with
// DisableCrowd true. A row without text in D and T is skipped and the others still count.
void OrvLODConfigManager::ParseDeviceList(const std::string& text) {
    if (text.empty()) {
        return;
    }
    auto doc = Engine::Json::TryParse(text);
    if (!doc || !doc->is_array()) {
        Engine::Debug::LogError("device list " + DeviceListName + " is not a JSON list");
        return;
    }
    for (const Engine::Json::Value& row : doc->as_array()) {
        if (!row.is_object()) {
            continue;
        }
        const auto& o = row.as_object();
        const auto* d = o.if_contains("D");
        const auto* t = o.if_contains("T");
        if (!d || !t || !d->is_string() || !t->is_string()) {
            continue;
        }
        // T has to equal a configuration's ConfigName, case included, for the list to be found
        // again.
        std::vector<std::string>& list = DeviceListDict[std::string(t->as_string())];
        std::string model = Engine::AsciiLower(std::string(d->as_string()));
        if (model.empty()) {
            continue;
        }
        list.push_back(model);
        const auto* c = o.if_contains("C");
        // The first row with options for a model wins; an empty C does not take that place, so a
        // later row can still give them.
        if (c && c->is_object() && !c->as_object().empty() && !DeviceCustomConfigs.contains(model)) {
            OrvLODDeviceOptions options;
            const auto& co = c->as_object();
            auto readInt = [&](const char* key, std::optional<int>& out) {
                // A value of another type leaves the option unset, and the tier's own value then
                // stays.
                if (const auto* v = co.if_contains(key); v && v->is_int64()) {
                    out = static_cast<int>(v->as_int64());
                }
            };
            auto readBool = [&](const char* key, std::optional<bool>& out) {
                if (const auto* v = co.if_contains(key)) {
                    // Accepts true and false as well as integers, where 0 is false and other
                    // numbers are true.
                    if (v->is_bool()) {
                        out = v->as_bool();
                    } else if (v->is_int64()) {
                        out = v->as_int64() != 0;
                    }
                }
            };
            readInt("AsyncUploadBufferSize", options.AsyncUploadBufferSize);
            readInt("AsyncUploadTimeSlice", options.AsyncUploadTimeSlice);
            readInt("TargetFrameRate", options.TargetFrameRate);
            readInt("RenderFrameInterval", options.RenderFrameInterval);
            readBool("DisableCloth", options.DisableCloth);
            readBool("DisableCrowd", options.DisableCrowd);
            DeviceCustomConfigs.emplace(model, options);
        }
    }
}

// Fetches the device list, from the network when a base address is known and otherwise from a
// local JSON file, and parses it. When the lists are already in, the callback is called at once
// and nothing is fetched.
Engine::Routine OrvLODConfigManager::GetBlackListsFromS3(std::function<void()> doneCallback) {
    if (isDoneGettingBlackList) {
        if (doneCallback) {
            doneCallback();
        }
        co_return;
    }
    // The downloader's address routine reads the version file, which names where the device
    // lists live; it ends once the loose address is known.
    if (QFAssetBundleDownloader* downloader = QFAssetBundleDownloader::Instance()) {
        Engine::Routine addresses = downloader->GetAssetBundleURLCoroutine();
        // Has to finish before s3BaseURL is read below, which decides between network and local
        // file.
        co_await std::move(addresses);
    }
    OrvAssetBundleManager* bundles = OrvAssetBundleManager::Instance();
    if (DeviceListName.empty()) {
        co_return;
    }
    std::string fileName = DeviceListName;
    // "devices" becomes "devices.json"; a name that already contains ".json" stays as it is.
    if (fileName.find(".json") == std::string::npos) {
        fileName += ".json";
    }
    std::string text;
    if (bundles && !bundles->s3BaseURL.empty()) {
        std::string url = ResolveRelative(bundles->s3BaseURL, bundles->s3BaseURL_folder + "/" + fileName);
        OrvWWWManager* web = OrvWWWManager::Instance();
        auto record = web->newWWW(url);
        co_await OrvWWWManager::WaitForWWWCoroutine(record);
        auto body = record->text();
        // An empty body counts as a failed download. The text then stays empty; the local file is
        // not tried instead.
        if (record->error() || !body || body->empty()) {
            Engine::Debug::LogError("www download fail: " + PathOf(url));
        } else {
            text = *body;
        }
        // Comes after the last use of the record; the body has been copied into text by then.
        OrvWWWManager::DestroyWWW(record);
    } else {
        try {
            text = RJUtils::GetJsonFileContent(fileName);
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning("device list " + fileName + ": " + e.what());
        }
    }
    ParseDeviceList(text);
    if (doneCallback) {
        doneCallback();
    }
    // Set even when the download or the file failed: the lists are then empty and the choice falls
    // to the forced setting and the hardware rules.
    isDoneGettingBlackList = true;
}

} // namespace OrvCore
