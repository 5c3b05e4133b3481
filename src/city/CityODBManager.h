// The city's building art: one on-demand bundle with its texture-variant companion, holding the
// building sprite atlases (one per quality level), the package object and the building objects.
// The manager loads each bundle once, one load at a time, and hands sprites and objects to every
// screen that shows a building. Requests made before the bundle is there wait for it.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class AssetBundle;
class GameObject;
class SpriteAtlasAsset;
class Transform;
} // namespace Engine

// Marks the root of the city's package object.
class CityPackage : public Engine::Behaviour {
public:
    // Makes the marker known to templates read from bundles; once is enough.
    static void RegisterType();
};

class CityODBManager : public OrvCore::OrvSingleton<CityODBManager> {
public:
    static constexpr const char* kBundleAssetName = "city";
    static constexpr const char* kPackageName = "CityPkg";
    static constexpr const char* kAtlasPrefix = "Buildings_";

    using BundleCallback = std::function<void(const std::shared_ptr<Engine::AssetBundle>&, const std::any&)>;
    struct LoadAssetBundleCallbackParam {
        std::shared_ptr<Engine::AssetBundle> assetBundle;
    };

    Engine::Ref<CityPackage> CityPkg;
    std::shared_ptr<Engine::AssetBundle> CityAssetBundle;
    std::shared_ptr<Engine::AssetBundle> CityAssetBundleTex;
    std::shared_ptr<Engine::SpriteAtlasAsset> BuildingAtlas;
    bool loadingODB = false;

    static std::string BundleName();
    static std::string TextureBundleName();
    // The atlas sprite requests read: the current level of detail's suffix.
    static std::string SpriteAtlasName();
    // The atlas the package load reads: low or high by the device.
    static std::string PackageAtlasName();

    // The package load: the bundles (callback once they are there), then the atlas and the package
    // object, neither waited for. Does nothing while bundles are not in use.
    Engine::RoutineHandle LoadCityAssetBundleAsync(BundleCallback callback, std::any param);
    // The two bundles, each loaded once; the callback gets the city bundle (none when it failed).
    Engine::RoutineHandle LoadODBAssetBundleAsync(BundleCallback callback, std::any param);
    Engine::Routine LoadODBAssetBundleCoroutine(BundleCallback callback, std::any param);

    // Puts the atlas's sprite of that name (else the fallback's) on target, a world sprite or a UI
    // image, then calls back. While the atlas is missing it waits for the city bundle and loads it.
    void LoadBuildingSprite(const std::string& spriteName, Engine::Component* target,
                            const std::string& fallbackSpriteName, std::function<void()> callback);
    Engine::Routine GetBuildingSpriteCo(std::string spriteName, Engine::Ref<Engine::Component> target,
                                        std::string fallbackSpriteName, std::function<void()> callback);

    // A copy of the bundle's object of that name under spawnPoint, handed to the callback once the
    // bundle is there; nothing when the bundle has no such object.
    Engine::RoutineHandle LoadPrefabFromODB(const std::string& assetName, Engine::Transform* spawnPoint,
                                            std::function<void(Engine::GameObject*)> callback);

    // Releases the city bundle, keeping what was loaded from it; a second call does nothing.
    void UnloadCityAssetBundle();
    static void LoadAssetBundleCallback(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param);

    void Awake() override;

private:
    Engine::Routine LoadCityPackageCo(BundleCallback callback, std::any param);
    Engine::Routine LoadPrefabFromODBCo(std::string assetName, Engine::Ref<Engine::Transform> spawnPoint,
                                        std::function<void(Engine::GameObject*)> callback);
    Engine::Routine LoadOneBundle(std::string name, std::shared_ptr<Engine::AssetBundle> CityODBManager::*slot);
    void AssignSpToObject(const std::string& spriteName, Engine::Component* target,
                          const std::string& fallbackSpriteName, const std::function<void()>& callback) const;
};
