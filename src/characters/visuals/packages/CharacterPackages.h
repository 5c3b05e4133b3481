// The on-demand packages of a racer's looks: the driver package of a character's equipped skin,
// and the model package of one car part, with the manager that loads, makes and releases the part
// packages. Part packages are held by name until the front end loads.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/bundles/PackageBundle.h"
#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Scene.h"
#include "gear/parts/WeaponType.h"

namespace Engine {
class GameObject;
} // namespace Engine
class CharacterItem;
class WeaponData;

// The driver package of a character's equipped skin: "odb/chars/<CharPrefab>", an all-in-one
// package. Without a skin visual (or one naming no driver) the name is empty.
class CharacterBundle : public OrvCore::PackageBundle {
public:
    explicit CharacterBundle(const CharacterItem& character);
    static std::string PackageNameOf(const CharacterItem& character);
};

// The model package of one car part, its folder picked by the part's family.
class PartsBundle : public OrvCore::PackageBundle {
public:
    explicit PartsBundle(const WeaponData& weapon);
    WeaponType partsType = WeaponType::None;

    static OrvCore::ODBPackageType GetWeaponODBPackageType(WeaponType type);
    static std::string GetResourcePath(WeaponType type);
    static std::string GetPHAssetPath(WeaponType type);
};

class PartsODBManager : public OrvCore::OrvSingleton<PartsODBManager> {
public:
    using PartCallback = std::function<void(Engine::GameObject*)>;

    std::map<std::string, std::shared_ptr<PartsBundle>> PartsBundleDict;

    void Awake() override;
    void OnDestroy() override;

    // Starts the load of the part's package; the callback gets (model bundle or none, param) when
    // it ends. A package already held is reused, so a second loading run before the front end
    // loads finds its bundles at once.
    Engine::RoutineHandle PreLoadPartsPackage(const WeaponData& weapon,
                                              OrvCore::PackageBundle::LoadCallback callback, std::any param);
    // Makes one instance of the part's model, loading its package first when needed; the callback
    // gets it, or none (no bundle, no template, or models not taken from bundles). With the
    // package loaded the callback runs before this returns.
    void LoadParts(const WeaponData& weapon, PartCallback callback);
    // An instance of the package's template named as the package, unparented at the origin.
    Engine::GameObject* LoadPartsPrefab(const PartsBundle& pkg);
    // Releases every package's bundles and forgets the packages.
    void UnloadCarPartsODB();
    void OnLevelLoaded(Engine::Scene* scene, Engine::LoadSceneMode mode);

private:
    std::shared_ptr<PartsBundle> PackageFor(const WeaponData& weapon);
    Engine::Routine LoadPartsCo(std::shared_ptr<PartsBundle> pkg, PartCallback callback);
    Engine::SubscriptionToken sceneLoadedToken_ = 0;
};
