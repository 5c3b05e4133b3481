/*
 * Turns resource paths into assets, taken from an asset bundle when the index knows one and
 * otherwise from the resources packed with the app. FixPath picks the folder for the device's
 * level of detail, and loaded templates pass through FixLoadedResource before they are handed out
 * by the resource loads. Tracked loads run as routines under an id; the unloaders wait until
 * currentlyLoadingCount falls to zero, and the loads in turn wait for the unloaders. A failed
 * download may raise one retry alert, whose answer reaches the waiting downloads through shared
 * flags. The temporary cache folder is handled apart from all this.
 */
#include "content/OrvResourceManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/components/AudioSource.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/Render.h"
#include "engine/components/SkinnedMesh.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "content/AnimationPackages.h"
#include "content/ContentUIAssets.h"
#include "content/OrvLODConfigManager.h"
#include "content/OrvLODManager.h"
#include "content/OrvMemoryManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/OrvLogger.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/PackedMaterials.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace OrvCore {

namespace fs = std::filesystem;

namespace {
// The UI kit loads its templates, textures and sounds through the content.
[[maybe_unused]] const bool uiAssetsInstalled = ContentUIAssets::Install();

// A graphic with no material of its own draws with the engine's default UI material.
std::string MaterialNameOf(const Engine::Graphic& graphic) {
    return graphic.material.empty() ? OrvResourceManager::kDefaultUIMaterialName : graphic.material;
}

// The authored content's shaders are packed with the app: known from start-up on.
[[maybe_unused]] const bool contentShadersKnown = [] {
    Engine::Shader::Register(OrvResourceManager::kFastUIShaderName);
    Engine::Shader::Register(OrvResourceManager::kMobileDiffuseColorShaderName);
    return true;
}();

// Stencil and rectangle masks on the graphic's object or above it (inactive ones included) clip
// with the default material only.
bool IsMasked(const Engine::Graphic& graphic) {
    for (const Engine::Transform* t = graphic.transform(); t; t = t->parent()) {
        const Engine::GameObject* go = t->gameObject();
        if (go->GetComponent<Engine::Mask>() || go->GetComponent<Engine::RectMask2D>()) {
            return true;
        }
    }
    return false;
}

void ReplaceFirst(std::string& s, std::string_view what, std::string_view with) {
    // Only the first match is replaced, and a string without one stays as it is.
    if (std::size_t at = s.find(what); at != std::string::npos) {
        s.replace(at, what.size(), with);
    }
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // The cut stops at the end of the string, so a string shorter than the prefix compares unequal
    // and nothing is read past its end.
    return s.substr(0, prefix.size()) == prefix;
}

// The asset path of a resource path with the extension the index recorded for it.
std::string WithIndexedExtension(const OrvAssetBundleManager* bundles, const std::string& assetPath) {
    if (!bundles) {
        return assetPath;
    }
    // A path the index has no extension for is used as it stands.
    return assetPath + bundles->GetResourceExtension(assetPath).value_or("");
}

Engine::GameObject* RootOf(const OrvResourceManager::Asset& asset) {
    auto* t = dynamic_cast<Engine::TemplateAsset*>(asset.get());
    // The cast gives null for a missing asset as well as for one that is not a template, so
    // callers need no test of their own.
    return t ? t->root.Get() : nullptr;
}

OrvAssetBundleManager* Bundles() {
    return OrvAssetBundleManager::Instance();
}
} // namespace

float OrvResourceManager::TrackedLoadResourceCoroutine::timeElapsed() const {
    return Engine::Time::realtimeSinceStartup() - started;
}

// ---- paths -----------------------------------------------------------------------------------------

std::string OrvResourceManager::FixPath(std::string_view path, bool forceHighRes,
                                        AssetBundleType assetBundleType) {
    // Loads of type None and OnDemandBundle resolve to the default high configuration whatever the
    // device is. The other types follow the current configuration unless the caller forces the
    // high one.
    bool forced = forceHighRes || assetBundleType == AssetBundleType::None ||
                  assetBundleType == AssetBundleType::OnDemandBundle;
    // These paths follow the current configuration even when the caller or the bundle type asks
    // for the high one.
    if (std::string_view(path).find("UI/Gems") != std::string_view::npos) {
        forced = false;
    }
    // Stays in use when there is no runtime to ask or the manager holds no configuration.
    std::string folder = "Assets/_hirez/Resources/";
    if (Engine::Runtime::Current()) {
        OrvLODConfigManager* lod = OrvLODConfigManager::Entity();
        const OrvLODConfig* config = forced ? lod->DefaultHighConfig() : lod->GetCurrentLODConfig();
        if (!config) {
            config = lod->DefaultHighConfig();
        }
        if (config) {
            folder = config->LegacyResourcePath();
        }
    }
    // On-demand content sits in a subfolder of the chosen one: "Assets/_hirez/Resources/" becomes
    // "Assets/_hirez/OnDemandLoose/Resources/" for loose files and "Assets/_hirez/ODB/Resources/"
    // for bundles.
    if (assetBundleType == AssetBundleType::OnDemandLoose) {
        ReplaceFirst(folder, "/Resources/", "/OnDemandLoose/Resources/");
    } else if (assetBundleType == AssetBundleType::OnDemandBundle) {
        ReplaceFirst(folder, "/Resources/", "/ODB/Resources/");
    }
    // Tested before the shorter "Assets/" prefix, which would match these paths too and return
    // them unchanged. With the default folder both "Assets/Resources/UI/Icon" and "UI/Icon" give
    // "Assets/_hirez/Resources/UI/Icon", while a full path such as
    // "Assets/_lowrez/Resources/UI/Icon" is kept.
    if (StartsWith(path, "Assets/Resources/")) {
        return folder + std::string(path.substr(std::string_view("Assets/Resources/").size()));
    }
    if (StartsWith(path, "Assets/")) {
        return std::string(path);
    }
    return folder + std::string(path);
}

std::string OrvResourceManager::GetResourceName(std::string_view name) {
    return GetResourceName(name, OrvLODManager::IsLowEndDevice());
}

std::string OrvResourceManager::GetResourceName(std::string_view name, bool lowRes) {
    if (!lowRes) {
        return std::string(name);
    }
    std::size_t slash = name.rfind('/');
    std::size_t lastStart = slash == std::string_view::npos ? 0 : slash + 1;
    // The prefix goes on the last part of the path: "UI/Shop/icon" becomes "UI/Shop/low_icon". A
    // name that already has it is returned as it is, so calling this twice does not add it twice.
    if (StartsWith(name.substr(lastStart), OrvLODManager::LOW_PREFIX)) {
        return std::string(name);
    }
    return std::string(name.substr(0, lastStart)) + OrvLODManager::LOW_PREFIX +
           std::string(name.substr(lastStart));
}

void OrvResourceManager::SetUsingAssetBundles(bool bUsingAssetBundles, bool bForcing) {
    if (useLocalResources) {
        return;
    }
    // Without bForcing the flag can be raised but not lowered, so one caller's false does not undo
    // another's true. Only a forced call turns bundles off again.
    m_UsingAssetBundles = bForcing ? bUsingAssetBundles : (m_UsingAssetBundles || bUsingAssetBundles);
}

// ---- synchronous loads -------------------------------------------------------------------------------

OrvResourceManager::Asset OrvResourceManager::ReadPacked(std::string_view path, Engine::AssetKind t) {
    // The resources packed with the app are the registered object templates and materials, and
    // the text resources.
    if (t == Engine::AssetKind::Any || t == Engine::AssetKind::Material) {
        // Materials are looked up before templates, so for a load of any kind a material hides a
        // template registered under the same path.
        if (auto material = Engine::Resources::FindMaterial(path)) {
            auto asset = std::make_shared<Engine::MaterialAsset>();
            asset->name = material->name;
            asset->material = std::move(material);
            return asset;
        }
    }
    // Texts are asked for by kind only: a load of any kind stays a template or material load.
    if (t == Engine::AssetKind::Text) {
        std::optional<std::string> text = Engine::TextAssets::Load(path);
        if (!text) {
            return nullptr;
        }
        auto asset = std::make_shared<Engine::TextAsset>();
        const std::size_t slash = path.rfind('/');
        // The asset is named by the last part of its path: "data/cars" gives "cars", and a path
        // without a slash is the name itself.
        asset->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
        asset->text = std::move(*text);
        return asset;
    }
    if (t != Engine::AssetKind::Any && t != Engine::AssetKind::Template) {
        return nullptr;
    }
    Engine::GameObject* root = Engine::Resources::Load(path);
    if (!root) {
        return nullptr;
    }
    auto asset = std::make_shared<Engine::TemplateAsset>();
    asset->name = root->name;
    asset->root = root;
    asset->resourceKey = std::string(path);
    return asset;
}

Engine::GameObject* OrvResourceManager::LoadResource(std::string_view path) {
    return RootOf(_LoadResource(path, Engine::AssetKind::Template));
}

OrvResourceManager::Asset OrvResourceManager::LoadResource(std::string_view path, Engine::AssetKind t) {
    return _LoadResource(path, t);
}

OrvResourceManager::Asset
OrvResourceManager::LoadResource(const std::shared_ptr<Engine::AssetBundle>& assetBundle,
                                 std::string_view path, AssetBundleType bundleType, bool forceHirez) {
    return _LoadResource(path, Engine::AssetKind::Any, assetBundle, bundleType, forceHirez);
}

// Tries the sources in a fixed order and returns the first hit after its fix-ups. On a low-end
// device "UI/icon" is looked up in the index under the current configuration's folder, then under
// the high one, and is then read from the packed resources as "UI/low_icon" and last as "UI/icon".
// The call does not wait for frames and downloads nothing; when no source has the asset, an error
// is logged and null returned.
OrvResourceManager::Asset OrvResourceManager::_LoadResource(std::string_view path, Engine::AssetKind t,
                                                            std::shared_ptr<Engine::AssetBundle> assetBundle,
                                                            AssetBundleType bundleType, bool forceHirez) {
    if (path.empty()) {
        Engine::Debug::LogError("cannot load resource, path is empty!");
        return nullptr;
    }
    OrvResourceManager* self = Engine::Runtime::Current() ? Instance() : nullptr;
    const bool low = OrvLODManager::IsLowEndDevice();
    std::string assetPath = FixPath(path, forceHirez, bundleType);
    OrvAssetBundleManager* bundles = self ? Bundles() : nullptr;
    // A bundle passed by the caller is used as it is, without asking the index. Without a runtime
    // there is no index, which leaves the packed resources.
    if (self && !self->useLocalResources && !assetBundle && bundles) {
        assetBundle = bundles->GetAssetBundleForResource(assetPath);
        if (!assetBundle && low) {
            // The high-resolution path replaces the first one for good, because the read below
            // must use the path under which the bundle was found.
            assetPath = FixPath(path, true, AssetBundleType::None);
            assetBundle = bundles->GetAssetBundleForResource(assetPath);
        }
    }
    if (assetBundle) {
        Asset asset = assetBundle->LoadAsset(WithIndexedExtension(bundles, assetPath), t);
        if (!asset && low) {
            asset = assetBundle->LoadAsset(path, t);
        }
        // A bundle that lacks the asset is not yet a failure: the packed resources are tried next.
        if (asset) {
            FixLoadedResource(asset);
            return asset;
        }
    }
    Asset asset = ReadPacked(GetResourceName(path), t);
    // On other devices the first read already used the plain path, so a second would repeat it.
    if (!asset && low) {
        asset = ReadPacked(path, t);
    }
    if (!asset) {
        Engine::Debug::LogError("failed to load resource: " + std::string(path));
        return nullptr;
    }
    FixLoadedResource(asset);
    return asset;
}

OrvResourceManager::Asset
OrvResourceManager::LoadAsset(const std::shared_ptr<Engine::AssetBundle>& assetBundle, std::string_view path,
                              Engine::AssetKind t) {
    // Reads from the given bundle alone, with no second source. No fix-ups are applied here, so a
    // template comes back as the bundle holds it.
    return assetBundle ? assetBundle->LoadAsset(path, t) : nullptr;
}

std::shared_ptr<OrvResourceManager::ResourceRequest>
OrvResourceManager::LoadResourceAsync(std::string_view path, std::shared_ptr<Engine::AssetBundle> assetBundle,
                                      Engine::AssetKind t, AssetBundleType assetBundleType) {
    auto request = std::make_shared<ResourceRequest>();
    OrvResourceManager* self = Engine::Runtime::Current() ? Instance() : nullptr;
    std::string assetPath = FixPath(path, false, assetBundleType);
    OrvAssetBundleManager* bundles = self ? Bundles() : nullptr;
    // Unlike the synchronous load, the index is asked only while art comes from bundles, and
    // there is no second try at the high-resolution path.
    if (self && bundles && !assetBundle && !self->useLocalResources && self->LoadSSFromODB()) {
        assetBundle = bundles->GetAssetBundleForResource(assetPath);
    }
    // Once a bundle is chosen its answer is final: a miss leaves the request without an asset, and
    // the packed resources are not tried.
    if (assetBundle) {
        request->asset = assetBundle->LoadAsset(WithIndexedExtension(bundles, assetPath), t);
        request->fromBundle = true;
    } else {
        request->asset = ReadPacked(GetResourceName(path), t);
        if (!request->asset && OrvLODManager::IsLowEndDevice()) {
            request->asset = ReadPacked(path, t);
        }
    }
    // The read has already been made, so the request is complete when the caller gets it. Its
    // asset has had no fix-ups yet; GetAsset applies them.
    request->progress = 1.0f;
    request->Complete();
    return request;
}

OrvResourceManager::Asset
OrvResourceManager::GetAsset(const std::shared_ptr<Engine::AsyncOperation>& operation) {
    auto request = std::dynamic_pointer_cast<ResourceRequest>(operation);
    // An operation of another type, an unfinished request and one that found nothing all give
    // null.
    if (!request || !request->isDone || !request->asset) {
        return nullptr;
    }
    FixLoadedResource(request->asset);
    return request->asset;
}

Engine::Routine OrvResourceManager::LoadAssetCoroutine(std::shared_ptr<Engine::AssetBundle> assetBundle,
                                                       std::string path, Engine::AssetKind t,
                                                       std::function<void(const Asset&)> cb) {
    // Without a bundle the callback is not called at all, while an asset missing from the bundle
    // calls it with null. Code that waits for the callback has to allow for both.
    if (!assetBundle) {
        co_return;
    }
    co_await Engine::NextFrame{};
    Asset asset = assetBundle->LoadAsset(path, t);
    if (cb) {
        cb(asset);
    }
}

void OrvResourceManager::DumpStackTrace() {
    std::string trace = OrvDebug::CaptureStackTrace();
    int line = 0;
    std::size_t start = 0;
    // Lines are numbered from 01, as in "STACKTRACE07: ...". A newline at the very end of the
    // trace adds no empty line, because the start then equals the size and the loop stops.
    while (start < trace.size()) {
        std::size_t end = trace.find('\n', start);
        std::string text = trace.substr(start, end == std::string::npos ? std::string::npos : end - start);
        ++line;
        Engine::Debug::Log(std::string("STACKTRACE") + (line < 10 ? "0" : "") + std::to_string(line) + ": " +
                           text);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

// ---- tracked loads ---------------------------------------------------------------------------------

int OrvResourceManager::StartLoadResourceCoroutine(const std::string& path, Engine::AssetKind t,
                                                   const std::string& assetBundleName,
                                                   LoadResourceCallback loadResourceCallback,
                                                   std::any loadResourceCallbackParam, bool retryOnError,
                                                   AssetBundleType assetBundleType, bool cacheAssetBundle,
                                                   bool unloadAssetBundle, bool unloadAllLoadedObjects) {
    if (path.empty()) {
        Engine::Debug::LogError("cannot load resource, path is empty!");
        return -1;
    }
    // Ids are counted up before use and not handed out again, so an old id cannot reach a newer
    // load. The -1 above is the answer for a load that was not started.
    const int loadId = ++lastLoadId;
    // The entry is made before the routine starts, since the routine looks itself up by this id to
    // mark that it is done waiting.
    TrackedLoadResourceCoroutine& tracked = TrackedLoadResourceCoroutines[loadId];
    tracked.assetBundleName = assetBundleName;
    tracked.isODL = assetBundleType == AssetBundleType::OnDemandLoose;
    tracked.started = Engine::Time::realtimeSinceStartup();
    Engine::RoutineHandle handle =
        StartRoutine(LoadResourceRoutine(loadId, path, t, assetBundleName, std::move(loadResourceCallback),
                                         std::move(loadResourceCallbackParam), retryOnError, assetBundleType,
                                         cacheAssetBundle, unloadAssetBundle, unloadAllLoadedObjects),
                     "LoadResourceRoutine");
    // Looked up again and not reached through the reference above, which would be invalid if the
    // load had already left the table.
    if (auto it = TrackedLoadResourceCoroutines.find(loadId); it != TrackedLoadResourceCoroutines.end()) {
        it->second.routine = handle;
    }
    return loadId;
}

Engine::Routine OrvResourceManager::LoadResourceRoutine(int loadId, std::string path, Engine::AssetKind t,
                                                        std::string assetBundleName,
                                                        LoadResourceCallback callback, std::any param,
                                                        bool retryOnError, AssetBundleType type,
                                                        bool cacheAssetBundle, bool unloadAssetBundle,
                                                        bool unloadAllLoadedObjects) {
    // The id leaves the tracker however the routine ends by itself.
    struct Untrack {
        OrvResourceManager* self;
        int id;
        bool active = true;
        // Runs when the routine's frame is destroyed. StopLoadResourceCoroutine may have removed
        // the entry before; erasing an id that is not there does nothing. A load that was left
        // running is taken out of untrackedReading_ here, which lets waiting unloaders go on.
        ~Untrack() {
            if (active) {
                self->TrackedLoadResourceCoroutines.erase(id);
                self->untrackedReading_.erase(id);
            }
        }
    } untrack{this, loadId};

    const bool isODL = type == AssetBundleType::OnDemandLoose;
    while (true) {
        // Both managers are looked up again in each round, as either may appear or go while the
        // load waits. A manager that does not exist holds nothing back.
        OrvMemoryManager* memory = OrvMemoryManager::FindInstance();
        OrvAssetBundleManager* bundles = OrvAssetBundleManager::FindInstance();
        if (!(memory && memory->busy()) && !(bundles && bundles->isUnloading)) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    if (auto it = TrackedLoadResourceCoroutines.find(loadId); it != TrackedLoadResourceCoroutines.end()) {
        // From here on the load counts as running. While it waited above it did not, otherwise an
        // unloader waiting for loads and a load waiting for the unloader would block each other.
        // There is no wait between the last test and this mark, so an unload cannot begin
        // unnoticed in between.
        it->second.doneWaiting = true;
    }
    const bool low = OrvLODManager::IsLowEndDevice();
    std::string assetPath = FixPath(path, false, type);
    OrvAssetBundleManager* bundles = Bundles();
    std::shared_ptr<Engine::AssetBundle> bundle;
    bool downloaded = false;
    // The on-demand bundle type goes to bundles even when local resources are in use; the other
    // types do so only when they are not.
    if ((!useLocalResources && (isODL || LoadSSFromODB())) || type == AssetBundleType::OnDemandBundle) {
        bundle = bundles->GetAssetBundleForResource(assetPath);
        // A download is made only when the index has no bundle for the path and the caller named
        // one. Without a name the load goes on to the packed resources.
        if (!bundle && !assetBundleName.empty()) {
            auto result = std::make_shared<LoadAssetBundleCallbackParam>();
            co_await DownloadBundleWithRetry(isODL, assetBundleName, retryOnError, cacheAssetBundle, true,
                                             type, result);
            bundle = result->assetBundle;
            // Marks a bundle that this load brought in. One that was already there may be in use
            // elsewhere and is not released by this load.
            downloaded = bundle != nullptr;
        }
    }
    // Called after the callback, so the callback still finds the bundle loaded, and also when the
    // bundle did not have the asset. It does nothing for a bundle that was found and not
    // downloaded, or when the caller asked to keep it.
    auto releaseDownloaded = [&] {
        if (downloaded && bundle && bundle->IsAlive() && unloadAssetBundle) {
            bundles->UnloadAssetBundle(bundle, unloadAllLoadedObjects, true);
        }
    };
    if (bundle) {
        // Reads complete on the next frame, as the engine's asynchronous reads do.
        co_await Engine::NextFrame{};
        Asset asset;
        // The bundle may have been unloaded during the frame just waited, so it is checked again
        // before it is read.
        if (!bundle->IsAlive()) {
            Engine::Debug::LogError("the asset bundle no longer exists! may cause missing images. " +
                                    bundle->name());
        } else {
            asset = bundle->LoadAsset(WithIndexedExtension(bundles, assetPath), t);
            if (!asset && low) {
                asset = bundle->LoadAsset(path, t);
            }
        }
        if (asset) {
            FixLoadedResource(asset);
            if (callback) {
                callback(asset, param);
            }
            releaseDownloaded();
            co_return;
        }
    }
    // Nothing was found in a bundle. A downloaded one is given back before the packed resources
    // are tried.
    releaseDownloaded();
    co_await Engine::NextFrame{};
    Asset asset = ReadPacked(GetResourceName(path), t);
    if (!asset && low) {
        asset = ReadPacked(path, t);
    }
    if (asset) {
        FixLoadedResource(asset);
    }
    // The callback is also called when nothing was found, with a null asset, so it has to test for
    // that. Unlike _LoadResource, this path logs no error.
    if (callback) {
        callback(asset, param);
    }
}

Engine::Routine OrvResourceManager::EnumerateLoadResourceCoroutine(int loadId) {
    auto it = TrackedLoadResourceCoroutines.find(loadId);
    if (it == TrackedLoadResourceCoroutines.end()) {
        co_return;
    }
    // The handle is copied because the load removes its entry when it ends, which would leave the
    // iterator invalid during the wait. An id that is unknown or already finished ends this
    // routine at once.
    Engine::RoutineHandle handle = it->second.routine;
    while (handle.IsRunning()) {
        co_await Engine::NextFrame{};
    }
}

void OrvResourceManager::StopLoadResourceCoroutine(int loadId, bool _odlOnly) {
    auto it = TrackedLoadResourceCoroutines.find(loadId);
    if (it == TrackedLoadResourceCoroutines.end()) {
        return;
    }
    // Copied before the erase, since the handle and flags are still needed once the entry is gone.
    TrackedLoadResourceCoroutine tracked = it->second;
    TrackedLoadResourceCoroutines.erase(it);
    // With _odlOnly set, just the OnDemandLoose loads are stopped. The others run on to their
    // callback, but their id can no longer be used to stop or await them.
    if (!_odlOnly || tracked.isODL) {
        StopRoutine(tracked.routine);
    } else if (tracked.doneWaiting && tracked.routine.IsRunning()) {
        // A load left running keeps the unloaders away from what it reads until it ends.
        untrackedReading_[loadId] = tracked.routine;
    }
}

void OrvResourceManager::ForceStopAllResourceCoroutine(bool _odlOnly) {
    (void)_odlOnly;
    // The ids are collected first because each stop erases from the table, which must not happen
    // while it is being walked.
    std::vector<int> ids;
    for (const auto& [id, tracked] : TrackedLoadResourceCoroutines) {
        (void)tracked;
        ids.push_back(id);
    }
    for (int id : ids) {
        // Passes true whatever the caller gave: OnDemandLoose loads are stopped, while the rest
        // leave the table and run to their end. Those already reading still count, so the number
        // logged below can be above zero.
        StopLoadResourceCoroutine(id, true);
    }
    Engine::Debug::LogWarning("EEEEEE : TrackedCoroutine Force cleared : count is " +
                              std::to_string(currentlyLoadingCount()));
}

int OrvResourceManager::currentlyLoadingCount() const {
    int count = 0;
    for (const auto& [id, tracked] : TrackedLoadResourceCoroutines) {
        (void)id;
        // A load still held back by an unloader is left out, since it reads nothing yet and the
        // unloader must not wait for it.
        if (tracked.routine.IsRunning() && tracked.doneWaiting) {
            ++count;
        }
    }
    // An id is put here only after it has left the tracked table, so no load is counted twice. Two
    // tracked loads past their wait and one left running give 3.
    for (const auto& [id, handle] : untrackedReading_) {
        (void)id;
        count += handle.IsRunning() ? 1 : 0;
    }
    return count;
}

Engine::Routine OrvResourceManager::WaitWhileLoading() {
    while (true) {
        // Looked up again each frame, so a manager that goes away during the wait ends it. Without
        // a manager there is nothing to wait for.
        OrvResourceManager* rm = FindInstance();
        if (!rm || rm->currentlyLoadingCount() <= 0) {
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

std::vector<std::string> OrvResourceManager::currentlyLoadingBundleName() const {
    std::vector<std::string> names;
    for (const auto& [id, tracked] : TrackedLoadResourceCoroutines) {
        (void)id;
        // Uses the same test as the count, but loads moved to untrackedReading_ are not named. A
        // name can appear more than once when several loads use the same bundle, and it is empty
        // for a load started without one.
        if (tracked.routine.IsRunning() && tracked.doneWaiting) {
            names.push_back(tracked.assetBundleName);
        }
    }
    return names;
}

// ---- bundles by name -------------------------------------------------------------------------------

Engine::Routine OrvResourceManager::LoadAssetBundleCoroutine(bool isODL, std::string assetBundleName,
                                                             LoadAssetBundleCallback loadAssetBundleCallback,
                                                             std::any loadAssetBundleCallbackParam,
                                                             bool cacheAssetBundle, bool showProgressBar,
                                                             AssetBundleType bundleType, bool retryOnError) {
    std::shared_ptr<Engine::AssetBundle> bundle;
    if ((!useLocalResources && (LoadSSFromODB() || isODL)) || bundleType == AssetBundleType::OnDemandBundle) {
        bundle = Bundles()->GetAssetBundleByName(assetBundleName);
        // A bundle that is already loaded under this name is handed on without a download.
        if (!bundle && !assetBundleName.empty()) {
            auto result = std::make_shared<LoadAssetBundleCallbackParam>();
            co_await DownloadBundleWithRetry(isODL, assetBundleName, retryOnError, cacheAssetBundle,
                                             showProgressBar, bundleType, result);
            bundle = result->assetBundle;
        }
    }
    // Called however the routine got here: with the bundle, or with null when bundles are not in
    // use, the name is empty or the download failed.
    if (loadAssetBundleCallback) {
        loadAssetBundleCallback(bundle, loadAssetBundleCallbackParam);
    }
}

Engine::Routine OrvResourceManager::LoadRowPackageCo(std::string name, bool* busy, bool alwaysOnDemand,
                                                     std::shared_ptr<Engine::AssetBundle>* out) {
    // Loads that share the flag run one after another. The flag is raised right after the last
    // test, with no wait in between, so of several waiting routines one gets through at a time.
    // The caller must keep both busy and out alive until the routine has ended.
    while (*busy) {
        co_await Engine::NextFrame{};
    }
    *busy = true;
    // Lowered however the load ends, a stopped routine included, so later loads do not wait forever.
    struct BusyDown {
        bool* busy;
        ~BusyDown() { *busy = false; }
    } busyDown{busy};
    auto holder = std::make_shared<LoadAssetBundleCallbackParam>();
    const LoadAssetBundleCallback keep = [holder](const std::shared_ptr<Engine::AssetBundle>& bundle,
                                                  const std::any&) { holder->assetBundle = bundle; };
    // Runs without a progress bar and without retry, so a failed download shows no alert and
    // leaves null in out. When neither alwaysOnDemand nor LoadSSFromODB() holds, the type is None,
    // no bundle is looked for and out becomes null as well.
    co_await LoadAssetBundleCoroutine(false, std::move(name), keep, {}, true, false,
                                      alwaysOnDemand || LoadSSFromODB() ? AssetBundleType::OnDemandBundle
                                                                        : AssetBundleType::None,
                                      false);
    *out = holder->assetBundle;
}

Engine::Routine
OrvResourceManager::DownloadBundleWithRetry(bool isODL, std::string name, bool retryOnError,
                                            bool cacheAssetBundle, bool showProgressBar, AssetBundleType type,
                                            std::shared_ptr<LoadAssetBundleCallbackParam> result) {
    // The bundle type is tested before isODL, so an on-demand bundle uses its own address even
    // when both apply.
    const std::string base = type == AssetBundleType::OnDemandBundle ? ODBassetBundleBaseURL
                             : isODL                                 ? ODLassetBundleBaseURL
                                                                     : assetBundleBaseURL;
    // Named locals, not temporaries, live across the waits of this loop.
    auto attempt = std::make_shared<LoadAssetBundleCallbackParam>();
    // Holds the attempt by shared pointer, so the callback still writes to a living object if this
    // routine's frame is already gone.
    OrvAssetBundleManager::DoneCallback done = [attempt](bool success, const std::string& error,
                                                         std::shared_ptr<Engine::AssetBundle> bundle,
                                                         const std::any&) {
        attempt->success = success;
        attempt->errMsg = error;
        attempt->assetBundle = std::move(bundle);
    };
    while (true) {
        *attempt = LoadAssetBundleCallbackParam{};
        Engine::Routine download = Bundles()->LoadAssetBundleCoroutine({.baseURL = base,
                                                                        .name = name,
                                                                        .type = type,
                                                                        .isODL = isODL,
                                                                        .cache = cacheAssetBundle,
                                                                        .showProgressBar = showProgressBar},
                                                                       done);
        co_await std::move(download);
        // Without retry the first outcome is final, failure included. A failed attempt has its
        // bundle cleared, so callers can go by the bundle alone.
        if (!retryOnError || attempt->success) {
            *result = *attempt;
            if (!attempt->success) {
                result->assetBundle.reset();
            }
            co_return;
        }
        // Several downloads can fail while one alert is open. The first to fail shows it; the
        // others skip this block and wait below for the same answer.
        if (!isRetryPopupShown) {
            // Lowered before the alert is shown, otherwise the answer to an earlier alert would
            // end the wait below at once.
            retryDone = false;
            isRetryPopupShown = true;
            // The spinner would sit over the alert; it comes back once the alert is answered.
            KQWaitIndicator* spinner = KQWaitIndicator::HasInstance() ? KQWaitIndicator::Instance() : nullptr;
            // Remembers whether the spinner was really showing, so that answering the alert does
            // not bring up one that was hidden before.
            showWaitIndicator = spinner && spinner->Shown();
            if (showWaitIndicator) {
                spinner->Hide();
            }
            ShowMessage(OrvLocalization::Get("!!ERROR_LOADING_ASSETS_TITLE"),
                        OrvLocalization::Get("!!ERROR_LOADING_ASSETS_BODY") + "\n" + name,
                        OrvLocalization::Get("!!BUTTON_RETRY"), [this] { ErrorRetryCallback(); });
            OrvDebug::LogCriticalError(OrvLocalization::Get("!!ERROR_LOADING_ASSET_TITLE") + " - " +
                                       OrvLocalization::Get("!!ERROR_LOADING_ASSET_BODY"));
        }
        while (!retryDone) {
            co_await Engine::NextFrame{};
        }
        isRetryPopupShown = false;
        // A cancelled retry ends like a failed download without a bundle, and LoadResourceRoutine
        // then goes on to the packed resources. Otherwise the loop starts over with a cleared
        // attempt.
        if (retryCancelled) {
            result->success = false;
            result->assetBundle.reset();
            co_return;
        }
    }
}

// ---- the retry alert -----------------------------------------------------------------------------

namespace {
void ShowSpinnerAgain(bool& showWaitIndicator) {
    if (showWaitIndicator && KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->Show();
    }
    // Lowered once used, so a second answer does not show the spinner again.
    showWaitIndicator = false;
}
} // namespace

void OrvResourceManager::ErrorRetryCallback() {
    // This flag releases the waiting downloads, and retryCancelled tells them whether to try again
    // or give up.
    retryDone = true;
    retryCancelled = false;
    ShowSpinnerAgain(showWaitIndicator);
}

void OrvResourceManager::ErrorCancelCallback() {
    retryDone = true;
    retryCancelled = true;
    ShowSpinnerAgain(showWaitIndicator);
}

void OrvResourceManager::StartGame() {
    // A downloader that is already there means the address fetch is not started a second time from
    // here.
    if (QFAssetBundleDownloader::GetInstance(false, false)) {
        return;
    }
    if (QFAssetBundleDownloader* downloader = QFAssetBundleDownloader::Instance()) {
        StartRoutine(downloader->GetAssetBundleURLCoroutine(), "GetAssetBundleURLCoroutine");
    }
}

void OrvResourceManager::OnEnable() {
    alertButtonToken_ =
        Engine::Platform::alertButtonPressed().Subscribe(this, &OrvResourceManager::OnAlertButtonPressed);
    alertCancelToken_ =
        Engine::Platform::alertCancelled().Subscribe(this, &OrvResourceManager::OnAlertDismissed);
}

void OrvResourceManager::OnDisable() {
    Engine::Platform::alertButtonPressed().Unsubscribe(alertButtonToken_);
    Engine::Platform::alertCancelled().Unsubscribe(alertCancelToken_);
    // Cleared so that the tokens do not outlive the subscriptions they stood for; OnEnable fills
    // them again.
    alertButtonToken_ = alertCancelToken_ = 0;
}

void OrvResourceManager::ShowMessage(const std::string& title, const std::string& body,
                                     const std::string& button, std::function<void()> retryCallback) {
    // One alert is shown at a time. A message that arrives while one is open is not displayed
    // itself: its callback runs once the open alert has closed, so the one answer serves both.
    if (showingAndroidAlert) {
        StartRoutine(RunAfterAlertCloses(std::move(retryCallback)), "RunAfterAlertCloses");
        return;
    }
    // Put at the front, where OnAlertButtonPressed takes it from: the newest callback is the one
    // the button runs.
    alertRetryCallbackStack.insert(alertRetryCallbackStack.begin(), std::move(retryCallback));
    showingAndroidAlert = true;
    shownAlert_ = Alert{title, body, button};
    Engine::Platform::ShowAlert(title, body, button);
    Engine::Journey::Log("popup \"" + title + "\"");
}

Engine::Routine OrvResourceManager::RunAfterAlertCloses(std::function<void()> callback) {
    while (showingAndroidAlert) {
        co_await Engine::NextFrame{};
    }
    callback();
}

void OrvResourceManager::OnAlertButtonPressed() {
    // A press that arrives while this manager has no alert open is ignored.
    if (!showingAndroidAlert) {
        return;
    }
    // The state is cleared before the callback runs, so a callback that calls ShowMessage gets a
    // new alert and is not queued behind the one just closed.
    showingAndroidAlert = false;
    shownAlert_.reset();
    if (!alertRetryCallbackStack.empty()) {
        // Moved out and removed before it is called, because the callback may itself add to this
        // list.
        auto callback = std::move(alertRetryCallbackStack.front());
        alertRetryCallbackStack.erase(alertRetryCallbackStack.begin());
        callback();
    }
}

// The alert offers only a retry, so dismissing it answers the same way as its button.
void OrvResourceManager::OnAlertDismissed() {
    OnAlertButtonPressed();
}

// ---- post-load fix-ups ---------------------------------------------------------------------------

void OrvResourceManager::FixLoadedResource(const Asset& asset) {
    // Only templates have something to fix; materials, texts and a null asset pass through
    // untouched.
    if (Engine::GameObject* root = RootOf(asset)) {
        FixLoadedResource(root);
        // A package a bundle carried is told once it has loaded.
        auto templ = std::dynamic_pointer_cast<Engine::TemplateAsset>(asset);
        if (templ && templ->resourceKey.starts_with("bundle#")) {
            for (const std::string& kind : PackageKindsOf(*root)) {
                Engine::Journey::Log("bundle package " + kind + " " + root->name + " loaded");
            }
        }
    }
}

// Changes the template itself, so copies placed later carry the fixes. GetAsset runs this on each
// call, so every step has to give the same result when it is applied again to a template already
// fixed.
void OrvResourceManager::FixLoadedResource(Engine::GameObject* asset) {
    if (!asset) {
        return;
    }
    FixAudioMixers(asset);
    ApplyFastUIShaderForFPS(asset);
    ApplyLowVisibility(asset);
}

void OrvResourceManager::FixAudioMixers(Engine::GameObject* asset) {
    // Content from bundles brings its own copy of the mixer: its sources go back to the master
    // mixer's group of the same name, when it has one.
    const OrvResourceManager* manager = GetInstance(false, false);
    const QFAssetBundleDownloader* downloader = QFAssetBundleDownloader::GetInstance(false, false);
    const Engine::AudioMixer* master = downloader ? downloader->masterMixer : nullptr;
    // Nothing is rerouted unless bundles are in use and a downloader with a master mixer exists.
    // Both managers are asked for in a way that copes with their absence.
    if (!asset || !manager || !manager->m_UsingAssetBundles || !master) {
        return;
    }
    for (Engine::AudioSource* source : asset->GetComponentsInChildren<Engine::AudioSource>(true)) {
        // A source without a group keeps the output it has.
        if (source->outputAudioMixerGroup.empty()) {
            continue;
        }
        const std::vector<std::string> groups = master->FindMatchingGroups(source->outputAudioMixerGroup);
        if (!groups.empty()) {
            source->outputAudioMixer = master;
            // When several groups match, the first one found is taken. A source whose group has no
            // match keeps its own mixer.
            source->outputAudioMixerGroup = groups.front();
        }
    }
}

void OrvResourceManager::FixAudioMixers(const std::vector<Engine::GameObject*>& assets) {
    for (Engine::GameObject* asset : assets) {
        FixAudioMixers(asset);
    }
}

void OrvResourceManager::ApplyFastUIShaderForFPS(Engine::GameObject* asset) {
    if (asset && OrvLODManager::IsLowFPS()) {
        ApplyFastUIShaderToChildren(asset);
    }
}

void OrvResourceManager::ApplyFastUIShaderToChildren(Engine::GameObject* parentObj) {
    if (!parentObj || !OrvLODManager::IsLowFPS()) {
        return;
    }
    std::shared_ptr<Engine::Shader> shader = Engine::Shader::Find(kFastUIShaderName);
    // Without the shader the graphics keep their materials.
    if (!shader) {
        return;
    }
    // One material is made on first use and shared by the graphics, which refer to it by name.
    if (!mFastUIMat) {
        mFastUIMat = std::make_shared<Engine::Material>(shader);
        mFastUIMat->name = kFastUIMaterialName;
    }
    // Rich-text labels (ours and the platform's) are text graphics: they keep their font material.
    for (Engine::Graphic* graphic : parentObj->GetComponentsInChildren<Engine::Graphic>(true)) {
        if (dynamic_cast<Engine::TextLabel*>(graphic)) {
            continue;
        }
        // The default material's name is learned from the first graphic that uses it. Until then
        // ApplyFastUIShaderToSingle turns away graphics that are not on the fast material already,
        // so this has to come before the call.
        if (mDefaultUIMat.empty() && MaterialNameOf(*graphic) == kDefaultUIMaterialName) {
            mDefaultUIMat = kDefaultUIMaterialName;
        }
        ApplyFastUIShaderToSingle(graphic);
    }
}

bool OrvResourceManager::ApplyFastUIShaderToSingle(Engine::Graphic* graphic) {
    if (!graphic) {
        return false;
    }
    // An image without a sprite is left as it is.
    if (auto* image = dynamic_cast<Engine::Image*>(graphic); image && !image->sprite()) {
        return false;
    }
    const std::string current = MaterialNameOf(*graphic);
    const bool onFast = mFastUIMat && current == mFastUIMat->name;
    // Just the default material is exchanged. A graphic with a material of its own keeps it, as
    // the fast one would change how it looks.
    if (!onFast && (mDefaultUIMat.empty() || current != mDefaultUIMat)) {
        return false;
    }
    if (onFast) {
        // Put back on the default first, so that a graphic which has come under a mask since the
        // last pass stays there when the mask test returns. An empty name stands for the engine's
        // default material.
        graphic->material = mDefaultUIMat == kDefaultUIMaterialName ? std::string() : mDefaultUIMat;
    }
    try {
        if (IsMasked(*graphic)) {
            return false;
        }
    } catch (const std::exception& e) {
        // An unreadable mask leaves the graphic unclipped: it may as well draw fast.
        Engine::Debug::LogError(std::string("ApplyFastUIShaderToSingle: ") + e.what());
    }
    graphic->material = mFastUIMat->name;
    graphic->SetMaterialDirty();
    return true;
}

void OrvResourceManager::DebugMobileShader(Engine::GameObject* asset) {
    if (!asset) {
        return;
    }
    std::shared_ptr<Engine::Shader> shader = Engine::Shader::Find(kMobileDiffuseColorShaderName);
    for (Engine::SkinnedMesh* mesh : asset->GetComponentsInChildren<Engine::SkinnedMesh>(false)) {
        // The material is shared, so the new shader shows on the other meshes that use it too.
        if (std::shared_ptr<Engine::Material> material = mesh->sharedMaterial()) {
            material->shader = shader;
        }
    }
}

void OrvResourceManager::ApplyLowVisibility(Engine::GameObject* asset) {
    if (!asset || !OrvLODManager::IsLowEndDevice()) {
        return;
    }
    std::vector<Engine::GameObject*> tagged;
    asset->ForEachInHierarchy(
        [&](Engine::GameObject& go) {
            // An object that is already switched off is not listed, so a second pass over the same
            // template finds nothing new.
            if (go.activeSelf() && go.CompareTag("DestroyInLow")) {
                tagged.push_back(&go);
            }
        },
        // A template is never active in a scene; its own switches say what its copies show.
        asset->isTemplate());
    int number = 0;
    // Switched off after the walk and not during it, so the walk sees the hierarchy unchanged.
    for (Engine::GameObject* go : tagged) {
        Engine::Debug::LogWarning("DestroyInLow " + std::to_string(++number) + ": " + go->name);
        go->SetActive(false);
    }
}

// ---- the temporary cache folder ------------------------------------------------------------------

std::string OrvResourceManager::TemporaryCachePath() {
    // Lies under the app's persistent data folder, not in a cache folder of the system, and the
    // purge functions below are what empties it.
    return (fs::path(Engine::Application::persistentDataPath()) / "Cache").string();
}

bool OrvResourceManager::DoesTempCacheDataExist(const std::string& filename) {
    std::error_code ec;
    // A folder of that name does not count, and a check that fails reads as not there.
    return fs::is_regular_file(fs::path(TemporaryCachePath()) / filename, ec);
}

bool OrvResourceManager::SaveTempCacheData(const std::string& filename,
                                           const std::vector<std::uint8_t>& bytes) {
    const std::string file = (fs::path(TemporaryCachePath()) / filename).string();
    try {
        // Only the file layer's own error is turned into false; other exceptions pass on to the
        // caller.
        Engine::Files::WriteReplacing(file, bytes);
    } catch (const Engine::Files::IoError& e) {
        Engine::Debug::LogError(std::string("SaveTempCacheData: ") + e.what());
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> OrvResourceManager::LoadTempCacheData(const std::string& filename) {
    try {
        std::ifstream in(fs::path(TemporaryCachePath()) / filename, std::ios::binary);
        // A file that cannot be opened gives no value, while an empty file gives an empty list, so
        // the caller can tell the two apart.
        if (!in) {
            return std::nullopt;
        }
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("LoadTempCacheData: ") + e.what());
        return std::nullopt;
    }
}

void OrvResourceManager::PurgeTempCacheData(const std::string& filename) {
    std::error_code ec;
    fs::remove(fs::path(TemporaryCachePath()) / filename, ec);
    // Removing a file that does not exist sets no error, so purging twice logs nothing.
    if (ec) {
        Engine::Debug::LogError("PurgeTempCacheData: " + ec.message());
    }
}

void OrvResourceManager::PurgeAllTempCacheData() {
    std::error_code ec;
    // If the folder does not exist, the error is set at once and the loop does not run. The folder
    // itself and its subfolders stay, since regular files directly inside are what is removed.
    for (auto it = fs::directory_iterator(TemporaryCachePath(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            // A separate error code, so a file that cannot be removed does not end the loop and
            // the rest are still purged.
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

} // namespace OrvCore
