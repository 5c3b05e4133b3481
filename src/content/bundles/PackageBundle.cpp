/*
 * Loads, hands out and releases the two bundles behind one package: the variant bundle and the
 * base bundle, each kept in its own slot. Both public load calls run LoadRoutine, which fills the
 * slots one after the other through LoadOne and reports the base bundle to the callback.
 * InstantiateTemplate then reads prefabs from that base slot, so it gives null until a load has
 * filled it.
 */
#include "content/bundles/PackageBundle.h"

#include "content/OrvResourceManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"

namespace OrvCore {

std::string PackageBundle::GetAssetBundleName() const {
    return packageName.empty()
               ? std::string()
               : QFAssetBundleDownloader::GetBundleNameByPackageType(packageType, packageName);
}

// The package must already be owned by a shared_ptr, since shared_from_this throws otherwise; the
// pointer handed over keeps it alive until the routine ends.
Engine::RoutineHandle PackageBundle::LoadAssetBundleAsync(LoadCallback callback, std::any param) {
    return OrvResourceManager::Instance()->StartRoutine(
        LoadRoutine(shared_from_this(), std::move(callback), std::move(param)), "PackageBundle.Load");
}

Engine::Routine PackageBundle::LoadAssetBundleCoroutine(LoadCallback callback, std::any param) {
    return LoadRoutine(shared_from_this(), std::move(callback), std::move(param));
}

// The pointer to member lets one body fill either slot; a slot already filled ends the call at
// once.
Engine::Routine PackageBundle::LoadOne(std::shared_ptr<PackageBundle> self, std::string name,
                                       std::shared_ptr<Engine::AssetBundle> PackageBundle::*slot) {
    if ((*self).*slot) {
        co_return;
    }
    // A bundle the manager already holds is adopted without a new load.
    if (auto cached = OrvAssetBundleManager::Instance()->GetAssetBundleByName(name)) {
        (*self).*slot = std::move(cached);
        co_return;
    }
    // Both slots share one loading flag, so a second caller waits here frame by frame.
    while (self->loading) {
        co_await Engine::NextFrame{};
    }
    self->loading = true;
    // Cleared however the load ends, a stopped routine included.
    struct Clear {
        // A raw pointer is enough: the coroutine's self parameter is destroyed after its locals.
        PackageBundle* p;
        ~Clear() { p->loading = false; }
    } clear{self.get()};
    OrvResourceManager* resources = OrvResourceManager::Instance();
    // Held on the heap so the callback never writes into a destroyed frame; if no bundle is
    // delivered, the slot stays null.
    auto delivered = std::make_shared<std::shared_ptr<Engine::AssetBundle>>();
    co_await resources->LoadAssetBundleCoroutine(
        false, name,
        [delivered](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any&) {
            *delivered = bundle;
        },
        {}, true, false, resources->LoadSSFromODB() ? AssetBundleType::OnDemandBundle : AssetBundleType::None,
        false);
    (*self).*slot = *delivered;
}

Engine::Routine PackageBundle::LoadRoutine(std::shared_ptr<PackageBundle> self, LoadCallback callback,
                                           std::any param) {
    const std::string base = self->GetAssetBundleName();
    if (base.empty()) {
        // A package without a name has no bundles to load.
        if (callback) {
            callback(nullptr, param);
        }
        co_return;
    }
    co_await LoadOne(self, QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(base),
                     &PackageBundle::odbPackageBundleTex);
    co_await LoadOne(self, base, &PackageBundle::odbPackageBundle);
    // The callback runs even when a load failed, so its bundle may be null.
    if (callback) {
        callback(self->odbPackageBundle, param);
    }
}

void PackageBundle::UnloadAssetBundle() {
    for (auto* slot : {&odbPackageBundleTex, &odbPackageBundle}) {
        if (*slot) {
            // Objects already loaded from the bundle are kept, and the release skips the queue.
            OrvAssetBundleManager::Instance()->UnloadAssetBundle(*slot, false, false);
            slot->reset();
        }
    }
    isDoneLoading = false;
}

Engine::GameObject* PackageBundle::InstantiateTemplate(const std::string& templateName) const {
    if (!OrvResourceManager::Instance()->LoadSSFromODB() || !odbPackageBundle) {
        return nullptr;
    }
    Engine::GameObject* prefab = FindTemplateByFileName(odbPackageBundle, templateName + ".prefab");
    if (!prefab) {
        return nullptr;
    }
    return RectTransformExtensions::InstantiatePrefab(prefab, Engine::Vector3::zero(),
                                                      Engine::Quaternion::identity());
}

BattleBGBundle::BattleBGBundle(const std::string& trackName, bool isSharedPkg) {
    packageName = trackName;
    packageType = ODBPackageType::BATTLEBG;
    if (isSharedPkg) {
        // For "Canyon", shared gives "BattleBG/Canyon"; otherwise "BattleBG/Canyon/Canyon", with
        // skybox "BattleBG/Canyon/Skybox/Canyon_skybox".
        resourcePath = "BattleBG/" + trackName;
    } else {
        resourcePath = "BattleBG/" + trackName + "/" + trackName;
        skyboxPath = "BattleBG/" + trackName + "/Skybox/" + trackName + "_skybox";
        PH_Path = "PlaceholderPackages/PH_Track";
    }
}

} // namespace OrvCore
