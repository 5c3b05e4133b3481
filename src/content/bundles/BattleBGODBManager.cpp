/*
 * Loads race-track packages and makes scene objects from templates found in them by file name.
 * LoadTrackAndPropsCo runs LoadPackageCo for the track and the props side by side, waits on their
 * shared flags, puts the props under the track and calls back. LoadPackageCo loads the bundle if
 * it is not held, makes the object through LoadPrefab and, for the track, sets the sky. The
 * starters at the end fill the same package slots ahead of time, so a later load of the same name
 * can use the bundle already held.
 */
#include "content/bundles/BattleBGODBManager.h"

#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Render.h"
#include "engine/components/SceneLighting.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Bundle.h"
#include "engine/util/Log.h"

namespace OrvCore {

std::shared_ptr<Engine::Asset> FindAssetByFileName(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                                   const std::string& fileName, Engine::AssetKind kind) {
    if (!bundle) {
        return nullptr;
    }
    // Only the wanted name is lowered, so the match relies on the bundle listing its paths in
    // lower case.
    const std::string wanted = Engine::AsciiLower(fileName);
    for (const std::string& path : bundle->GetAllAssetNames()) {
        // The comparison starts after the last slash: for "a/b/track.prefab" it covers
        // "track.prefab", so "mytrack.prefab" does not match. A path without a slash is compared
        // from its start.
        const std::size_t slash = path.rfind('/');
        if (path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, wanted) != 0) {
            continue;
        }
        // A matching name that does not load as the wanted kind does not end the search, since
        // another folder may hold the same file name.
        if (auto asset = OrvResourceManager::LoadAsset(bundle, path, kind)) {
            return asset;
        }
    }
    return nullptr;
}

Engine::GameObject* FindTemplateByFileName(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                           const std::string& fileName) {
    auto asset = FindAssetByFileName(bundle, fileName, Engine::AssetKind::Template);
    // The cast of a null or differently typed asset gives null, so a missing template ends in the
    // null return below.
    if (auto* t = dynamic_cast<Engine::TemplateAsset*>(asset.get()); t && t->root) {
        OrvResourceManager::FixLoadedResource(asset);
        return t->root.Get();
    }
    return nullptr;
}

Engine::GameObject* BattleBGODBManager::LoadPrefab(const PackageBundle& pkg) {
    // A missing bundle is answered with null, not an error, so a load that failed shows up as an
    // absent object.
    if (!OrvResourceManager::Instance()->LoadSSFromODB() || !pkg.odbPackageBundle) {
        return nullptr;
    }
    Engine::GameObject* prefab = nullptr;
    if (UseLightProbeTestTrack) {
        // With the package "oval" this tries "oval_lightprobe.prefab" first; a bundle without that
        // variant falls back to "oval.prefab" below.
        prefab = FindTemplateByFileName(pkg.odbPackageBundle, pkg.packageName + "_lightprobe.prefab");
    }
    if (!prefab) {
        prefab = FindTemplateByFileName(pkg.odbPackageBundle, pkg.packageName + ".prefab");
    }
    if (!prefab) {
        return nullptr;
    }
    Engine::GameObject* instance = RectTransformExtensions::InstantiatePrefab(prefab);
    // The new object takes the layer of this manager's own object in place of the template's.
    ScenicExtensions::ChangeLayer(instance, gameObject()->layer);
    return instance;
}

// Results go into shared cells because the routine runs apart from the one that waits for it. The
// flag must be set last: the waiter reads the object as soon as the flag is true.
Engine::Routine BattleBGODBManager::LoadPackageCo(std::shared_ptr<PackageBundle> pkg,
                                                  std::shared_ptr<Engine::Ref<Engine::GameObject>> out,
                                                  std::shared_ptr<bool> done, bool loadSkybox) {
    const bool fromBundles = OrvResourceManager::Instance()->LoadSSFromODB();
    // A package that was loaded ahead already holds its bundle and skips the wait.
    if (fromBundles && !pkg->odbPackageBundle) {
        co_await pkg->LoadAssetBundleCoroutine(nullptr, {});
    }
    // After a failed load this stores null and the routine goes on to set the flag, so the waiter
    // is not held up.
    out->Reset(LoadPrefab(*pkg));
    if (loadSkybox) {
        // A track without its own sky must not keep the previous track's one.
        std::shared_ptr<Engine::Material> sky;
        if (fromBundles && pkg->odbPackageBundle) {
            auto asset = FindAssetByFileName(pkg->odbPackageBundle, pkg->packageName + "_skybox.mat",
                                             Engine::AssetKind::Material);
            if (auto* m = dynamic_cast<Engine::MaterialAsset*>(asset.get())) {
                sky = m->material;
            }
        }
        Engine::SceneLighting::skyboxMaterial() = std::move(sky);
    }
    *done = true;
}

Engine::Routine BattleBGODBManager::LoadTrackAndPropsCo(
    std::string trackName, std::string propName,
    std::function<void(const std::vector<Engine::GameObject*>&)> callback) {
    // A record of another name is forgotten, not released: its bundles stay cached.
    auto packageFor = [](std::shared_ptr<PackageBundle>& slot, const std::string& name) {
        // A slot of the same name is kept with whatever bundle it holds: asking for "oval" twice
        // reuses the record, while "oval" and then "ring" makes a new one.
        if (slot && slot->packageName != name) {
            slot.reset();
        }
        if (!slot) {
            slot = std::make_shared<BattleBGBundle>(name, false);
        }
        return slot;
    };
    auto track = std::make_shared<Engine::Ref<Engine::GameObject>>();
    auto props = std::make_shared<Engine::Ref<Engine::GameObject>>();
    auto trackDone = std::make_shared<bool>(false);
    // Without props the flag starts true, so the wait below depends on the track alone.
    auto propsDone = std::make_shared<bool>(propName.empty());
    // Both routines are started before the wait, so the packages load at the same time and not one
    // after the other.
    StartRoutine(LoadPackageCo(packageFor(bgPackage, trackName), track, trackDone, true), "LoadTrack");
    if (!propName.empty()) {
        StartRoutine(LoadPackageCo(packageFor(trackPropPackage, propName), props, propsDone, false),
                     "LoadTrackProps");
    }
    while (!*trackDone || !*propsDone) {
        co_await Engine::NextFrame{};
    }
    if (*track && *props) {
        (*props)->transform()->SetParent((*track)->transform(), true);
    }
    // Only the light-probe test track is built to be lit by probes.
    if (*track && !(UseLightProbeTestTrack && trackName.find("sewer_full") != std::string::npos)) {
        for (auto* renderer : (*track)->GetComponentsInChildren<Engine::MeshRenderer>(false)) {
            renderer->sampleLightProbes = false;
        }
    }
    if (callback) {
        callback({track->Get(), props->Get()});
    }
}

Engine::Routine
BattleBGODBManager::LoadCommonTrackAssetCo(std::string commonAssetName,
                                           std::function<void(Engine::GameObject*)> callback) {
    // An empty name is a valid request for nothing: the caller gets null at once and no package is
    // loaded.
    if (commonAssetName.empty()) {
        if (callback) {
            callback(nullptr);
        }
        co_return;
    }
    if (!commonPackage) {
        commonPackage = std::make_shared<BattleBGBundle>(COMMON_TRACK_OBJECTS, true);
    }
    // The local pointer keeps the package alive across the wait, whatever happens to the member
    // meanwhile.
    std::shared_ptr<PackageBundle> pkg = commonPackage;
    if (OrvResourceManager::Instance()->LoadSSFromODB() && !pkg->odbPackageBundle) {
        co_await pkg->LoadAssetBundleCoroutine(nullptr, {});
    }
    // When packages are not in use or the load failed, the bundle is null, both searches give null
    // and the callback receives null.
    Engine::GameObject* prefab = FindTemplateByFileName(pkg->odbPackageBundle, commonAssetName + ".prefab");
    if (!prefab) {
        prefab = FindTemplateByFileName(pkg->odbPackageBundle, std::string(COMMON_TRACK_OBJECTS) + ".prefab");
    }
    Engine::GameObject* instance = prefab ? Engine::Instantiate(prefab) : nullptr;
    if (instance) {
        OrvResourceManager::Instance()->FixPrefabInstance(instance);
    }
    if (callback) {
        callback(instance);
    }
}

void BattleBGODBManager::UnloadBattleBGAssetBundle() {
    // The loop goes over pointers to the members, so the reset clears the manager's own slots and
    // not copies.
    for (auto* slot : {&bgPackage, &trackPropPackage}) {
        if (*slot) {
            (*slot)->UnloadAssetBundle();
            slot->reset();
        }
    }
}

} // namespace OrvCore

namespace OrvCore {

namespace {
Engine::RoutineHandle StartNewPackage(std::shared_ptr<PackageBundle>& slot, const std::string& name,
                                      PackageBundle::LoadCallback callback, std::any param) {
    // The error does not stop the load: the slot receives the new record. Call
    // UnloadBattleBGAssetBundle before asking for another package, so that the held one is
    // released.
    if (slot) {
        Engine::Debug::LogError("battle BG ODB package bundle already exists when creating a new one");
    }
    slot = std::make_shared<BattleBGBundle>(name, false);
    return slot->LoadAssetBundleAsync(std::move(callback), std::move(param));
}
} // namespace

Engine::RoutineHandle BattleBGODBManager::LoadBattleBGPackageAsync(const std::string& trackPrefab,
                                                                   PackageBundle::LoadCallback callback,
                                                                   std::any param) {
    return StartNewPackage(bgPackage, trackPrefab, std::move(callback), std::move(param));
}

Engine::RoutineHandle BattleBGODBManager::LoadTrackPropPackageAsync(const std::string& trackPropPrefab,
                                                                    PackageBundle::LoadCallback callback,
                                                                    std::any param) {
    return StartNewPackage(trackPropPackage, trackPropPrefab, std::move(callback), std::move(param));
}

Engine::RoutineHandle
BattleBGODBManager::LoadBattleTrackCommonAssetBundleAsync(PackageBundle::LoadCallback callback,
                                                          std::any param) {
    // Unlike the track and props slots, a shared package already held is no error; the existing
    // record is used for this load as well.
    if (!commonPackage) {
        commonPackage = std::make_shared<BattleBGBundle>(COMMON_TRACK_OBJECTS, true);
    }
    return commonPackage->LoadAssetBundleAsync(std::move(callback), std::move(param));
}

} // namespace OrvCore
