/*
 * Derives the package names and paths for a driver or a car part, and runs the load, instancing
 * and release of part packages. The bundle constructors turn a character or weapon row into a
 * name, type, path and placeholder. PartsODBManager keeps one PartsBundle per model package name,
 * and both preloading and LoadParts go through PackageFor, so they share what is already loaded.
 * Loading FrontEndScene empties that store.
 */
#include "characters/visuals/packages/CharacterPackages.h"

#include <utility>

#include "characters/CharacterItem.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "gear/parts/WeaponDataManager.h"

std::string CharacterBundle::PackageNameOf(const CharacterItem& character) {
    const SkinVisualData* visual = character.EquipedSkinVisual;
    return visual && visual->CharPrefab() ? *visual->CharPrefab() : std::string();
}

CharacterBundle::CharacterBundle(const CharacterItem& character) {
    packageName = PackageNameOf(character);
    packageType = OrvCore::ODBPackageType::ALLINONE;
    // Folder and asset carry the same name: a package Foo gives Chars/Foo/Foo.
    resourcePath = "Chars/" + packageName + "/" + packageName;
    PH_Path = "PlaceholderPackages/PH_Character";
}

// These types do not describe the part: exhausts travel as LEAFNODE and wheels as GENERIC_ANIM,
// while engines fall under the default.
OrvCore::ODBPackageType PartsBundle::GetWeaponODBPackageType(WeaponType type) {
    switch (type) {
    case WeaponType::Exhaust:
        return OrvCore::ODBPackageType::LEAFNODE;
    case WeaponType::Wheels:
        return OrvCore::ODBPackageType::GENERIC_ANIM;
    default:
        return OrvCore::ODBPackageType::WEAPON;
    }
}

std::string PartsBundle::GetResourcePath(WeaponType type) {
    switch (type) {
    case WeaponType::Engine:
        return "Parts_Engines";
    case WeaponType::Exhaust:
        return "Parts_Exhausts";
    case WeaponType::Wheels:
        return "Parts_Wheels";
    default:
        return "";
    }
}

std::string PartsBundle::GetPHAssetPath(WeaponType type) {
    switch (type) {
    case WeaponType::Engine:
        return "PlaceholderPackages/PH_Engine";
    case WeaponType::Exhaust:
        return "PlaceholderPackages/PH_Exhaust";
    case WeaponType::Wheels:
        return "PlaceholderPackages/PH_Wheels";
    default:
        return "";
    }
}

PartsBundle::PartsBundle(const WeaponData& weapon) {
    packageName = weapon.WeaponModelPackageName;
    partsType = weapon.Family;
    packageType = GetWeaponODBPackageType(partsType);
    // An engine part with the package Foo gives Parts_Engines/Foo/Foo.
    resourcePath = GetResourcePath(partsType) + "/" + packageName + "/" + packageName;
    PH_Path = GetPHAssetPath(partsType);
}

void PartsODBManager::Awake() {
    sceneLoadedToken_ = Engine::SceneManager::sceneLoaded().Subscribe(this, &PartsODBManager::OnLevelLoaded);
    OrvSingleton::Awake();
}

void PartsODBManager::OnDestroy() {
    // The token from Awake ends the subscription; without this the event would still call a
    // destroyed manager.
    Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
    OrvSingleton::OnDestroy();
}

void PartsODBManager::OnLevelLoaded(Engine::Scene* scene, Engine::LoadSceneMode) {
    if (scene && scene->name() == "FrontEndScene") {
        UnloadCarPartsODB();
    }
}

std::shared_ptr<PartsBundle> PartsODBManager::PackageFor(const WeaponData& weapon) {
    // The reference is to the map's own slot, created empty on first use, so filling it stores the
    // package. Parts that share a model package name share one bundle, with the family of
    // whichever came first.
    std::shared_ptr<PartsBundle>& slot = PartsBundleDict[weapon.WeaponModelPackageName];
    if (!slot) {
        slot = std::make_shared<PartsBundle>(weapon);
    }
    return slot;
}

Engine::RoutineHandle PartsODBManager::PreLoadPartsPackage(const WeaponData& weapon,
                                                           OrvCore::PackageBundle::LoadCallback callback,
                                                           std::any param) {
    return PackageFor(weapon)->LoadAssetBundleAsync(std::move(callback), std::move(param));
}

void PartsODBManager::LoadParts(const WeaponData& weapon, PartCallback callback) {
    // The routine receives its own shared pointer, so the package outlives an UnloadCarPartsODB
    // that clears the map in mid-load.
    StartRoutine(LoadPartsCo(PackageFor(weapon), std::move(callback)), "LoadParts");
}

Engine::Routine PartsODBManager::LoadPartsCo(std::shared_ptr<PartsBundle> pkg, PartCallback callback) {
    // Waits only if bundles are in use, none is held yet and there is a name to load; otherwise
    // the instance is made straight away.
    if (OrvCore::OrvResourceManager::Instance()->LoadSSFromODB() && !pkg->odbPackageBundle &&
        !pkg->packageName.empty()) {
        co_await pkg->LoadAssetBundleCoroutine(nullptr, {});
    }
    Engine::GameObject* instance = LoadPartsPrefab(*pkg);
    // Called even when no instance could be made, so the callback must accept null.
    if (callback) {
        callback(instance);
    }
}

Engine::GameObject* PartsODBManager::LoadPartsPrefab(const PartsBundle& pkg) {
    return pkg.InstantiateTemplate(pkg.packageName);
}

void PartsODBManager::UnloadCarPartsODB() {
    OrvCore::UnloadAllPackages(PartsBundleDict);
    // The parts' own packages, cached on their rows when a racer's model was loaded, go too:
    // otherwise nothing releases them for the rest of the run.
    if (WeaponDataManager::HasInstance()) {
        WeaponDataManager::Instance().UnloadAllWeaponAssetBundles();
    }
}
