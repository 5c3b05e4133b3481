/*
 * Loads the city's two bundles and hands out sprites and object copies from them. Bundle loads go
 * through LoadOneBundle, which fills a member slot and uses loadingODB as a lock between
 * coroutines. Sprite and prefab requests do not start a load: they poll CityAssetBundle frame by
 * frame until LoadODBAssetBundleCoroutine has filled it. BuildingAtlas is shared by the package
 * load and the sprite requests, and once it is set sprites are answered without the bundle.
 */
#include "city/CityODBManager.h"

#include "city/views/BuildingHighlights.h"
#include "content/OrvLODConfigManager.h"
#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Render.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Bundle.h"
#include "engine/ui/Graphic.h"

using OrvCore::OrvResourceManager;

namespace {

// Without a resource manager this is false, and the package, sprite and prefab coroutines then end
// at once without running their callbacks.
bool FromBundles() {
    OrvResourceManager* resources = OrvResourceManager::Instance();
    return resources && resources->LoadSSFromODB();
}

// The path of the bundle's atlas of that name (case-blind), or "" when it holds none.
std::string AtlasPath(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::string& atlasName) {
    if (!bundle) {
        return {};
    }
    // Only the wanted name is lowered, so the match relies on the bundle listing its paths in
    // lower case. For "Buildings_High" the file name looked for is "buildings_high.spriteatlas".
    const std::string wanted = Engine::AsciiLower(atlasName) + ".spriteatlas";
    for (const std::string& path : bundle->GetAllAssetNames()) {
        const std::size_t slash = path.rfind('/');
        // Compares from after the last slash to the end of the path, so the whole file name must
        // match and a longer name that merely ends the same way does not.
        if (path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, wanted) == 0) {
            return path;
        }
    }
    return {};
}

} // namespace

// Every component type the city bundle's templates carry.
void CityPackage::RegisterType() {
    Engine::ComponentFactory::Register<CityPackage>("CityPackage");
    CityBoostBlinking::RegisterType();
}

// The marker type is registered here, ahead of any package load, because LoadCityPackageCo looks
// for a CityPackage component on the copy it makes.
void CityODBManager::Awake() { CityPackage::RegisterType(); }

// ---- names ---------------------------------------------------------------------------------------------

std::string CityODBManager::BundleName() {
    return OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(OrvCore::ODBPackageType::CITY,
                                                                        kBundleAssetName, false);
}

std::string CityODBManager::TextureBundleName() {
    return OrvCore::QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(BundleName(), false);
}

std::string CityODBManager::SpriteAtlasName() {
    OrvCore::OrvLODConfigManager* lod = OrvCore::OrvLODConfigManager::Entity();
    const OrvCore::OrvLODConfig* config = lod ? lod->GetCurrentLODConfig() : nullptr;
    return std::string(kAtlasPrefix) + (config ? config->SpriteAtlasSuffix : std::string("High"));
}

std::string CityODBManager::PackageAtlasName() {
    return std::string(kAtlasPrefix) + (OrvCore::OrvLODManager::IsLowEndDevice() ? "Low" : "High");
}

// ---- bundles -------------------------------------------------------------------------------------------

void CityODBManager::LoadAssetBundleCallback(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                             const std::any& param) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a param
    // that is not exactly this shared pointer is ignored.
    if (const auto* holder = std::any_cast<std::shared_ptr<LoadAssetBundleCallbackParam>>(&param)) {
        (*holder)->assetBundle = bundle;
    }
}

// The slot is a pointer to member, so one routine serves both bundles. The name is taken by value
// because the coroutine outlives the caller's temporary string.
Engine::Routine CityODBManager::LoadOneBundle(std::string name,
                                              std::shared_ptr<Engine::AssetBundle> CityODBManager::*slot) {
    if (this->*slot) {
        co_return;
    }
    // A bundle that the asset bundle manager already holds is adopted without a new load and
    // without waiting for the lock.
    if (auto loaded = OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName(name)) {
        this->*slot = loaded;
        co_return;
    }
    // One bundle load of this manager at a time; a second request waits for the first.
    while (loadingODB) {
        co_await Engine::NextFrame{};
    }
    // Tested again because the load just waited for may have been for this same slot.
    if (this->*slot) {
        co_return;
    }
    // Nothing suspends between the end of the wait and this line, so of several waiting routines
    // the first to resume takes the lock and the others go on waiting.
    loadingODB = true;
    auto holder = std::make_shared<LoadAssetBundleCallbackParam>();
    co_await OrvResourceManager::Instance()->LoadAssetBundleCoroutine(
        false, name, &CityODBManager::LoadAssetBundleCallback, holder, true, false,
        OrvResourceManager::Instance()->LoadSSFromODB() ? OrvCore::AssetBundleType::OnDemandBundle
                                                        : OrvCore::AssetBundleType::None,
        false);
    // After a failed load the holder is still empty, so the slot stays null and a later request
    // tries again. The lock is released either way.
    this->*slot = holder->assetBundle;
    loadingODB = false;
}

Engine::Routine CityODBManager::LoadODBAssetBundleCoroutine(BundleCallback callback, std::any param) {
    // The two loads run one after the other, and the callback comes after both attempts, whether
    // or not they gave a bundle.
    co_await LoadOneBundle(TextureBundleName(), &CityODBManager::CityAssetBundleTex);
    co_await LoadOneBundle(BundleName(), &CityODBManager::CityAssetBundle);
    if (callback) {
        callback(CityAssetBundle, param);
    }
}

Engine::RoutineHandle CityODBManager::LoadODBAssetBundleAsync(BundleCallback callback, std::any param) {
    // Runs on the resource manager, whereas LoadCityAssetBundleAsync runs its routine on this
    // object.
    return OrvResourceManager::Instance()->StartRoutine(
        LoadODBAssetBundleCoroutine(std::move(callback), std::move(param)), "LoadCityODB");
}

Engine::Routine CityODBManager::LoadCityPackageCo(BundleCallback callback, std::any param) {
    if (!FromBundles()) {
        co_return;
    }
    co_await LoadODBAssetBundleCoroutine(std::move(callback), std::move(param));
    if (!CityAssetBundle) {
        co_return; // reported by the resource manager; nothing to read from
    }
    // The atlas and package steps finish after this coroutine has ended, so they test this
    // reference before touching the manager.
    Engine::Ref<CityODBManager> self(this);
    StartRoutine(OrvResourceManager::LoadAssetCoroutine(CityAssetBundle, AtlasPath(CityAssetBundle, PackageAtlasName()),
                                                        Engine::AssetKind::SpriteAtlas,
                                                        [self](const OrvResourceManager::Asset& asset) {
                                                            if (self && asset) {
                                                                self->BuildingAtlas = std::dynamic_pointer_cast<
                                                                    Engine::SpriteAtlasAsset>(asset);
                                                            }
                                                        }),
                 "LoadCityAtlas");
    // A copy of the pointer, so the step below still has its bundle if UnloadCityAssetBundle
    // resets the member during the frame it waits.
    std::shared_ptr<Engine::AssetBundle> bundle = CityAssetBundle;
    StartRoutine(
        [self, bundle]() -> Engine::Routine {
            co_await Engine::NextFrame{};
            Engine::GameObject* prefab =
                OrvCore::FindTemplateByFileName(bundle, std::string(kPackageName) + ".prefab");
            if (self && prefab) {
                Engine::GameObject* copy = Engine::Instantiate(prefab);
                copy->transform()->SetParent(self->transform(), false);
                self->CityPkg.Reset(copy->GetComponent<CityPackage>());
            }
        },
        "LoadCityPkg");
}

Engine::RoutineHandle CityODBManager::LoadCityAssetBundleAsync(BundleCallback callback, std::any param) {
    return StartRoutine(LoadCityPackageCo(std::move(callback), std::move(param)), "LoadCityPackage");
}

// Resets the city bundle but not the texture bundle. Sprites still come from BuildingAtlas if it
// was loaded; prefab requests wait until the city bundle is loaded again.
void CityODBManager::UnloadCityAssetBundle() {
    if (!CityAssetBundle) {
        return;
    }
    OrvCore::OrvAssetBundleManager::Instance()->UnloadAssetBundle(CityAssetBundle, false, false);
    CityAssetBundle.reset();
}

// ---- sprites -------------------------------------------------------------------------------------------

void CityODBManager::AssignSpToObject(const std::string& spriteName, Engine::Component* target,
                                      const std::string& fallbackSpriteName,
                                      const std::function<void()>& callback) const {
    // Without an atlas the target keeps its picture and the callback does not run.
    if (!BuildingAtlas) {
        return;
    }
    // When neither name is in the atlas the sprite is null and is still assigned, which clears the
    // target's old picture.
    std::shared_ptr<Engine::Sprite> sprite = BuildingAtlas->GetSprite(spriteName);
    if (!sprite && !fallbackSpriteName.empty()) {
        sprite = BuildingAtlas->GetSprite(fallbackSpriteName);
    }
    // A target that was destroyed during the wait arrives as null; both casts then fail and the
    // callback still runs.
    if (auto* quad = dynamic_cast<Engine::SpriteQuad*>(target)) {
        quad->sprite = sprite;
    } else if (auto* image = dynamic_cast<Engine::Image*>(target)) {
        image->SetSprite(sprite);
    }
    if (callback) {
        callback();
    }
}

Engine::Routine CityODBManager::GetBuildingSpriteCo(std::string spriteName, Engine::Ref<Engine::Component> target,
                                                    std::string fallbackSpriteName, std::function<void()> callback) {
    if (!FromBundles()) {
        co_return;
    }
    if (BuildingAtlas) {
        AssignSpToObject(spriteName, target.Get(), fallbackSpriteName, callback);
        co_return;
    }
    // Waits without a limit and starts no load, so someone must have asked for the bundles.
    while (!CityAssetBundle) {
        co_await Engine::NextFrame{};
    }
    // Each waiting request reads the atlas itself; the last read is the one kept.
    auto atlas = CityAssetBundle->LoadAsset<Engine::SpriteAtlasAsset>(AtlasPath(CityAssetBundle, SpriteAtlasName()));
    co_await Engine::NextFrame{};
    // A failed read does not overwrite an atlas that another request stored in the meantime.
    if (atlas) {
        BuildingAtlas = atlas;
    }
    AssignSpToObject(spriteName, target.Get(), fallbackSpriteName, callback);
}

void CityODBManager::LoadBuildingSprite(const std::string& spriteName, Engine::Component* target,
                                        const std::string& fallbackSpriteName, std::function<void()> callback) {
    StartRoutine(GetBuildingSpriteCo(spriteName, Engine::Ref<Engine::Component>(target), fallbackSpriteName,
                                     std::move(callback)),
                 "GetBuildingSprite");
}

// ---- objects -------------------------------------------------------------------------------------------

Engine::Routine CityODBManager::LoadPrefabFromODBCo(std::string assetName, Engine::Ref<Engine::Transform> spawnPoint,
                                                    std::function<void(Engine::GameObject*)> callback) {
    if (!FromBundles()) {
        co_return;
    }
    while (!CityAssetBundle) {
        co_await Engine::NextFrame{};
    }
    Engine::GameObject* prefab = OrvCore::FindTemplateByFileName(CityAssetBundle, assetName + ".prefab");
    if (!prefab) {
        co_return;
    }
    Engine::GameObject* copy = Engine::Instantiate(prefab);
    // With no spawn point, or one destroyed while waiting, the copy is still made and handed over,
    // just without a parent.
    if (spawnPoint) {
        copy->transform()->SetParent(spawnPoint.Get(), false);
    }
    if (callback) {
        callback(copy);
    }
}

Engine::RoutineHandle CityODBManager::LoadPrefabFromODB(const std::string& assetName, Engine::Transform* spawnPoint,
                                                        std::function<void(Engine::GameObject*)> callback) {
    return StartRoutine(LoadPrefabFromODBCo(assetName, Engine::Ref<Engine::Transform>(spawnPoint), std::move(callback)),
                        "LoadCityPrefab");
}
