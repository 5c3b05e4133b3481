// Loads the race track of a match (its "battle background"), its props and the shared track
// objects as on-demand packages, and makes their objects from the packages' templates.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/PackageBundle.h"
#include "core/Singleton.h"
#include "engine/objects/Routine.h"
#include "engine/platform/Bundle.h"

namespace Engine {
class GameObject;
}

namespace OrvCore {

class BattleBGODBManager : public OrvSingleton<BattleBGODBManager> {
public:
    static constexpr const char* COMMON_TRACK_OBJECTS = "common_track_objects";

    std::shared_ptr<PackageBundle> bgPackage;
    std::shared_ptr<PackageBundle> trackPropPackage;
    // The shared track-object package; kept for the run once made.
    std::shared_ptr<PackageBundle> commonPackage;
    // Selects the light-probe variant of track templates.
    bool UseLightProbeTestTrack = false;

    // Loads and makes the track and its props (an empty prop name for none) and calls back with
    // [track, props], either possibly null; the props are put under the track when both exist.
    Engine::Routine
    LoadTrackAndPropsCo(std::string trackName, std::string propName,
                        std::function<void(const std::vector<Engine::GameObject*>&)> callback);
    // Makes one object of the shared track-object package: the template of that name, else the
    // package's own template, else none.
    Engine::Routine LoadCommonTrackAssetCo(std::string commonAssetName,
                                           std::function<void(Engine::GameObject*)> callback);
    // Releases and forgets the track and props packages; the shared package stays.
    void UnloadBattleBGAssetBundle();
    // A loading screen's pre-loads: a new track (or props) package for the quest's template,
    // logging an error when one is still held, and the shared package (made once); each starts
    // its package's load, which calls back with (package bundle or none, param).
    // The quest's background fields are read by the caller's code (content knows no quest rows).
    template <class Quest>
    Engine::RoutineHandle LoadBattleBGAssetBundleAsync(const Quest& quest, PackageBundle::LoadCallback callback,
                                                       std::any param) {
        return LoadBattleBGPackageAsync(quest.TrackPrefab().value_or(""), std::move(callback), std::move(param));
    }
    template <class Quest>
    Engine::RoutineHandle LoadBattleTrackPropAssetBundleAsync(const Quest& quest,
                                                              PackageBundle::LoadCallback callback,
                                                              std::any param) {
        return LoadTrackPropPackageAsync(quest.TrackPropPrefab().value_or(""), std::move(callback),
                                         std::move(param));
    }
    Engine::RoutineHandle LoadBattleBGPackageAsync(const std::string& trackPrefab,
                                                   PackageBundle::LoadCallback callback, std::any param);
    Engine::RoutineHandle LoadTrackPropPackageAsync(const std::string& trackPropPrefab,
                                                    PackageBundle::LoadCallback callback, std::any param);
    Engine::RoutineHandle LoadBattleTrackCommonAssetBundleAsync(PackageBundle::LoadCallback callback,
                                                                std::any param);

private:
    Engine::Routine LoadPackageCo(std::shared_ptr<PackageBundle> pkg,
                                  std::shared_ptr<Engine::Ref<Engine::GameObject>> out,
                                  std::shared_ptr<bool> done, bool loadSkybox);
    Engine::GameObject* LoadPrefab(const PackageBundle& pkg);
};

// The asset of that kind whose file name (case-blind, with its extension) is fileName, wherever
// the bundle holds it; none when it holds no such asset.
std::shared_ptr<Engine::Asset> FindAssetByFileName(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                                   const std::string& fileName, Engine::AssetKind kind);
// The template whose file name (case-blind, with its extension) is fileName, wherever the bundle
// holds it; none when it holds no such template.
Engine::GameObject* FindTemplateByFileName(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                           const std::string& fileName);

} // namespace OrvCore
