// The one place where asset bundles are fetched, held, indexed and released: the three manifests
// (main, on-demand loose, on-demand bundles), hash-versioned cached downloads with a bound on
// those in flight, the index of asset paths, the unload queue drained when idle, and the content
// version file.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/BundleTypes.h"
#include "core/Singleton.h"
#include "engine/platform/Bundle.h"
#include "server/http/OrvWWWManager.h"

namespace OrvCore {

class OrvAssetBundleManager : public OrvSingleton<OrvAssetBundleManager> {
public:
    using DoneCallback =
        std::function<void(bool success, const std::string& error,
                           std::shared_ptr<Engine::AssetBundle> bundle, const std::any& param)>;

    struct AssetInfo {
        std::string extension; // with its point
        std::shared_ptr<Engine::AssetBundle> assetBundle;
    };
    struct UnloadQueueItem {
        std::shared_ptr<Engine::AssetBundle> assetBundle;
        bool unloadAllLoadedObjects = false;
    };

    static inline int maxODLoadingCount = 1000;
    static constexpr int maxODLoadingCountOverride = 16;
    static inline bool disableTimedUnloadingAB = false;
    static inline float timedUnloadInterval = 5.0f;
    static constexpr int MinimumDiskSpace = 300;
    static constexpr float ODL_URL_REFRESH_SECONDS = 300.0f;
    static constexpr const char* LOCAL_MANIFEST_CACHE_DIRECTORY = "ManifestCache";
    static constexpr const char* ETAG_EXTENSION = ".QuillfenEtag";

    std::shared_ptr<Engine::AssetBundleManifest> mainManifest, odlManifest, odbManifest;
    bool mainManifestLoading = false, odlManifestLoading = false, odbManifestLoading = false;
    std::map<std::string, AssetInfo, std::less<>> assetInfoDict;
    std::vector<std::shared_ptr<Engine::AssetBundle>> loadedAssetBundles;
    std::map<std::string, std::shared_ptr<Engine::AssetBundle>, std::less<>> assetBundleDict;
    OrvWWWManager::Record activeWWW, activeFTUEWWW, activeODLWWW;
    int getExtensionsCount = 0;
    int getExtensionsProgress = 0;
    float loadProgress = 0.0f;
    int isBusy = 0;
    std::vector<std::string> loadingAssetBundles;
    float lastAssetBundleURLUpdate = -1.0f;
    std::vector<OrvWWWManager::Record> ActiveWebReqs;
    std::vector<UnloadQueueItem> unloadQueue;
    int CurrentLoadStep = 0;
    int TotalLoadSteps = 0;
    bool isUnloading = false;
    std::string AssetBundleURL;
    std::string ODLVersionFileURL;
    std::string ODBVersionFileURL;
    std::string s3BaseURL;
    std::string s3BaseURL_folder;
    float idleStartTime = -1.0f;

    // Bases of the on-demand content of the current release; a new value drops that manifest.
    const std::string& ODLAssetBundleURL() const { return odlAssetBundleURL; }
    void SetODLAssetBundleURL(const std::string& url);
    const std::string& ODBAssetBundleURL() const { return odbAssetBundleURL; }
    void SetODBAssetBundleURL(const std::string& url);

    // ---- loading and lookup ----
    // One bundle to load: its name under a base address, its kind, and how it is kept and shown.
    struct BundleRequest {
        std::string baseURL;
        std::string name;
        AssetBundleType type = AssetBundleType::None;
        // From the loose on-demand content (its own manifest).
        bool isODL = false;
        // Kept in the device's bundle cache once loaded.
        bool cache = true;
        // Counts as busy for the progress screen while it loads.
        bool showProgressBar = false;
    };
    // The done callback gets doneCallbackParam back.
    void LoadAssetBundle(BundleRequest request, DoneCallback doneCallback, std::any doneCallbackParam = {});
    Engine::Routine LoadAssetBundleCoroutine(BundleRequest request, DoneCallback doneCallback,
                                             std::any doneCallbackParam = {});
    std::shared_ptr<Engine::AssetBundle> GetAssetBundleByName(const std::string& name) const;
    bool IsAssetBundleLoaded(const std::string& name) const { return GetAssetBundleByName(name) != nullptr; }
    std::shared_ptr<Engine::AssetBundle> GetAssetBundleForResource(const std::string& path) const;
    std::optional<std::string> GetResourceExtension(const std::string& path) const;
    bool IsBundleCached(const std::string& name) const;
    std::shared_ptr<Engine::AssetBundleManifest> GetMainManifest() const { return mainManifest; }
    std::shared_ptr<Engine::AssetBundleManifest> GetODLManifest() const { return odlManifest; }
    std::shared_ptr<Engine::AssetBundleManifest> GetODBManifest() const { return odbManifest; }
    Engine::Routine LoadMainManifest(std::string folder);
    Engine::Routine LoadODLManifest(std::string folder);
    Engine::Routine LoadODBManifest(std::string folder);
    // Reads the content version file; the callback gets "" or the error text.
    Engine::Routine GetODLUrlFromS3(std::function<void(const std::string&)> doneCallback);
    // Reads the version file again and hands the content bases to the resource manager.
    void TriggerAssetBundleURLCoroutine();
    Engine::Routine CacheAssetBundle(std::shared_ptr<Engine::AssetBundle> assetBundle,
                                     std::string assetBundleName);

    // ---- releasing ----
    void UnloadAssetBundle(const std::shared_ptr<Engine::AssetBundle>& bundle, bool unloadAllLoadedObjects,
                           bool queued);
    void UnloadQueuedAssetBundles(bool forceUnloadAllLoadedObjects);
    Engine::Routine UnloadQueuedAssetBundlesCoroutine(bool forceUnloadAllLoadedObjects);
    void UncacheAssetBundle(const std::shared_ptr<Engine::AssetBundle>& bundle);
    void UnloadAllAssetBundles();
    void UnloadAllODLandODB();

    // ---- progress and state ----
    bool IsBusy() const;
    void SetIsBusy(bool value) { isBusy += value ? 1 : -1; }
    float GetLoadProgress(bool currentFileOnly, bool useFTUEwww);
    float GetAssetBundleInitProgress() const;
    // At most MinimumDiskSpace megabytes free.
    bool IsDiskSpaceFull() const;
    static void SetMaxODLoadingCount() { maxODLoadingCount = maxODLoadingCountOverride; }
    // Debug dumps to the log: the index keys with the name-map keys, and the names being loaded.
    void PrintAssetNamesInDict() const;
    void PrintLoadingAssetBundles() const;
    // A start-up time mark of the content road, kept with the other start-up timings.
    static void ReportStartupTimeGame(const std::string& stat);
    // The app's version name and its version code as text.
    static void GetClientReleaseVersion(std::string& bundleVersion, std::string& bundleShortVersion);
    static void ODBFailToQuitGame();
    static void ODBLoadFailedCallback(ODBPackageType type, const std::string& id,
                                      const std::string& missingBundleName);

    // The address of a bundle in a platform folder (a base + "Android/"): each segment of the name
    // percent-encoded for a web or file address ("big banner" gives "big%20banner"), as it stands
    // for a plain path to the packed files.
    static std::string BundleURL(const std::string& folder, const std::string& bundleName);

    // Where the cached on-demand manifest and its e-tag live.
    static std::string ManifestCachePath();
    static std::string ManifestETagPath();

    void Awake() override;
    void Update() override;

private:
    bool InBattleScene() const;
    void RemoveFromIndex(const std::shared_ptr<Engine::AssetBundle>& bundle);
    std::string odlAssetBundleURL;
    std::string odbAssetBundleURL;
    std::string savedODLFolder_;
};

} // namespace OrvCore
