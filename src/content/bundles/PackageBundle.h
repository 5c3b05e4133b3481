// An on-demand package ("ODB"): one package bundle, plus for packages with textures a
// texture-variant bundle of the current level of detail. The record loads both (the texture
// variant first) through the resource manager, which caches them, and releases both.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "content/bundles/BundleTypes.h"
#include "engine/platform/Bundle.h"
#include "engine/objects/Routine.h"

namespace Engine {
class GameObject;
}

namespace OrvCore {

class PackageBundle : public std::enable_shared_from_this<PackageBundle> {
public:
    using LoadCallback =
        std::function<void(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param)>;

    PackageBundle() = default;
    PackageBundle(std::string name, ODBPackageType type) : packageType(type), packageName(std::move(name)) {}
    virtual ~PackageBundle() = default;

    ODBPackageType packageType = ODBPackageType::PROP;
    std::string packageName;
    std::shared_ptr<Engine::AssetBundle> odbPackageBundle;
    std::shared_ptr<Engine::AssetBundle> odbPackageBundleTex;
    // Set by the package's manager once its objects are ready; cleared by unloading.
    bool isDoneLoading = false;
    // The path of the package's main template inside the package, and of its placeholder.
    std::string resourcePath;
    std::string PH_Path;
    // One of the package's bundles is being loaded.
    bool loading = false;

    // "" for an empty name, else the bundle name of the package's type and name.
    std::string GetAssetBundleName() const;
    // Starts the load on the resource manager; the handle can be waited on. The callback gets the
    // package bundle (none when it could not be loaded); nothing else reports a failure.
    Engine::RoutineHandle LoadAssetBundleAsync(LoadCallback callback, std::any param);
    Engine::Routine LoadAssetBundleCoroutine(LoadCallback callback, std::any param);
    // Releases both bundles at once, keeping what was already made from them.
    void UnloadAssetBundle();
    // A copy, unparented at the origin with no rotation, of the package bundle's template named
    // templateName (case-blind); none while models are not taken from bundles, without the bundle
    // or without such a template.
    Engine::GameObject* InstantiateTemplate(const std::string& templateName) const;

private:
    // Holds the package alive while its load runs.
    static Engine::Routine LoadRoutine(std::shared_ptr<PackageBundle> self, LoadCallback callback,
                                       std::any param);
    static Engine::Routine LoadOne(std::shared_ptr<PackageBundle> self, std::string name,
                                   std::shared_ptr<Engine::AssetBundle> PackageBundle::*slot);
};

// Releases every package of a map of packages by name, and empties it.
template <class Map> void UnloadAllPackages(Map& packages) {
    for (auto& entry : packages) {
        entry.second->UnloadAssetBundle();
    }
    packages.clear();
}

// A track's package (its template "BattleBG/<name>/<name>") or the shared track-object package.
class BattleBGBundle : public PackageBundle {
public:
    BattleBGBundle(const std::string& trackName, bool isSharedPkg);
    std::string skyboxPath;
};

} // namespace OrvCore
