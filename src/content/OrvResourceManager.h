// The resource manager: the one entry through which assets are loaded by resource path, from the
// indexed bundles of the asset bundle manager or from the resources packed with the app (the
// registered object templates), synchronously or as tracked loads with numeric ids; the shared
// retry alert of failed bundle downloads; the post-load fix-ups; and a few files in the app's
// temporary cache folder.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "content/bundles/BundleTypes.h"
#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/platform/Bundle.h"

namespace Engine {
class GameObject;
class Graphic;
class Image;
class RawImage;
class Material;
class Object;
class Texture;
} // namespace Engine

namespace OrvCore {

class OrvResourceManager : public OrvSingleton<OrvResourceManager> {
public:
    static constexpr const char* kFastUIMaterialName = "FastUI";
    static constexpr const char* kDefaultUIMaterialName = "Default UI Material";
    static constexpr int MAX_RETRY_COUNT = 3;
    static constexpr const char* LOCAL_TEXTURE_CACHE_DIRECTORY = "TextureCache";

    using Asset = std::shared_ptr<Engine::Asset>;
    using LoadResourceCallback = std::function<void(const Asset& asset, const std::any& param)>;
    using LoadAssetBundleCallback =
        std::function<void(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param)>;

    struct TrackedLoadResourceCoroutine {
        Engine::RoutineHandle routine;
        bool doneWaiting = false;
        std::string assetBundleName;
        float started = 0.0f;
        bool isODL = false;
        float timeElapsed() const;
    };
    struct LoadAssetBundleCallbackParam {
        bool success = false;
        std::string errMsg;
        std::shared_ptr<Engine::AssetBundle> assetBundle;
    };
    // The retry alert as shown: a native one-button alert.
    struct Alert {
        std::string title, body, button;
    };

    // ---- fields ----
    bool useLocalResources = false;
    bool createSpriteWithRectFull = true;
    bool m_UsingAssetBundles = false;
    bool ForceLoadODBSS = false;
    std::string assetBundleBaseURL;
    std::string ODLassetBundleBaseURL;
    std::string ODBassetBundleBaseURL;
    bool areBaseURLsLoaded = false;
    bool retryDone = false;
    bool retryCancelled = false;
    bool showWaitIndicator = false;
    std::map<int, TrackedLoadResourceCoroutine> TrackedLoadResourceCoroutines;
    int lastLoadId = 0;
    bool isRetryPopupShown = false;
    bool showingAndroidAlert = false;
    std::vector<std::function<void()>> alertRetryCallbackStack;

    // ---- paths and switches ----
    static std::string FixPath(std::string_view path, bool forceHighRes = false,
                               AssetBundleType assetBundleType = AssetBundleType::None);
    static std::string GetResourceName(std::string_view name);
    static std::string GetResourceName(std::string_view name, bool lowRes);
    void SetUsingAssetBundles(bool bUsingAssetBundles, bool bForcing = false);
    bool IsUsingAssetBundles() const { return m_UsingAssetBundles; }
    bool LoadSSFromODB() const { return m_UsingAssetBundles || ForceLoadODBSS; }

    // ---- synchronous loads (null when nothing is found) ----
    // The object template at path.
    static Engine::GameObject* LoadResource(std::string_view path);
    // The asset at path, of kind t (Any: whatever it is).
    static Asset LoadResource(std::string_view path, Engine::AssetKind t);
    // A sprite is the one that shows all of the texture at path: a sprite is no asset itself, so a
    // plain cast of the loaded asset never found one.
    template <class T> static std::shared_ptr<T> LoadResource(std::string_view path) {
        if constexpr (std::is_same_v<T, Engine::Sprite>) {
            auto texture = std::dynamic_pointer_cast<Engine::TextureAsset>(
                LoadResource(path, Engine::AssetKind::Texture));
            return texture ? texture->sprite : nullptr;
        } else {
            return std::dynamic_pointer_cast<T>(LoadResource(path, Engine::AssetKind::Any));
        }
    }
    static Asset LoadResource(const std::shared_ptr<Engine::AssetBundle>& assetBundle, std::string_view path,
                              AssetBundleType bundleType = AssetBundleType::None, bool forceHirez = false);
    static Asset _LoadResource(std::string_view path, Engine::AssetKind t = Engine::AssetKind::Any,
                               std::shared_ptr<Engine::AssetBundle> assetBundle = nullptr,
                               AssetBundleType bundleType = AssetBundleType::None, bool forceHirez = false);
    // Exactly that asset path from the bundle; no fix-ups.
    static Asset LoadAsset(const std::shared_ptr<Engine::AssetBundle>& assetBundle, std::string_view path,
                           Engine::AssetKind t = Engine::AssetKind::Any);

    // An asynchronous read: done when its asset (or nothing) is there.
    class ResourceRequest : public Engine::AsyncOperation {
    public:
        Asset asset;
        bool fromBundle = false;
    };
    static std::shared_ptr<ResourceRequest>
    LoadResourceAsync(std::string_view path, std::shared_ptr<Engine::AssetBundle> assetBundle = nullptr,
                      Engine::AssetKind t = Engine::AssetKind::Any,
                      AssetBundleType assetBundleType = AssetBundleType::None);
    // The asset of a finished read, after the fix-ups; null for an unfinished or empty one.
    static Asset GetAsset(const std::shared_ptr<Engine::AsyncOperation>& operation);
    // Reads exactly that asset path from the bundle and calls back with it (null when missing); no
    // fix-ups. Ends at once, calling nothing, without a bundle.
    static Engine::Routine LoadAssetCoroutine(std::shared_ptr<Engine::AssetBundle> assetBundle,
                                              std::string path, Engine::AssetKind t = Engine::AssetKind::Any,
                                              std::function<void(const Asset&)> cb = {});

    // Logs the current call stack, one entry per line.
    static void DumpStackTrace();

    // Run once when the manager starts: without a start-up downloader nothing would settle the
    // content addresses, so one is made and its address routine runs on this manager.
    void Start() override { StartGame(); }
    void StartGame();

    // ---- tracked loads ----
    int StartLoadResourceCoroutine(const std::string& path, Engine::AssetKind t,
                                   const std::string& assetBundleName,
                                   LoadResourceCallback loadResourceCallback,
                                   std::any loadResourceCallbackParam, bool retryOnError,
                                   AssetBundleType assetBundleType = AssetBundleType::None,
                                   bool cacheAssetBundle = true, bool unloadAssetBundle = false,
                                   bool unloadAllLoadedObjects = false);
    Engine::Routine EnumerateLoadResourceCoroutine(int loadId);
    void StopLoadResourceCoroutine(int loadId, bool _odlOnly = true);
    void ForceStopAllResourceCoroutine(bool _odlOnly = true);
    void RemoveCoroutineFromTracker(int _loadId) { TrackedLoadResourceCoroutines.erase(_loadId); }
    // Loads that are reading: tracked ones past their wait, and stopped ones still running.
    int currentlyLoadingCount() const;
    // How many stopped loads are still kept as reading (they leave once their read ends).
    std::size_t stoppedLoadsStillReading() const { return untrackedReading_.size(); }
    std::vector<std::string> currentlyLoadingBundleName() const;
    // The unloaders' side of the exclusion: a flag that tracked loads wait on, set for the guard's
    // life, and a wait until no load is reading.
    class ExclusiveUnload {
    public:
        explicit ExclusiveUnload(bool& flag) : flag_(flag) { flag_ = true; }
        ~ExclusiveUnload() { flag_ = false; }
        ExclusiveUnload(const ExclusiveUnload&) = delete;
        ExclusiveUnload& operator=(const ExclusiveUnload&) = delete;

    private:
        bool& flag_;
    };
    static Engine::Routine WaitWhileLoading();

    // ---- bundles by name ----
    Engine::Routine LoadAssetBundleCoroutine(bool isODL, std::string assetBundleName,
                                             LoadAssetBundleCallback loadAssetBundleCallback = {},
                                             std::any loadAssetBundleCallbackParam = {},
                                             bool cacheAssetBundle = true, bool showProgressBar = true,
                                             AssetBundleType bundleType = AssetBundleType::None,
                                             bool retryOnError = true);
    // A table row's package load: waits while the row's other load runs (*busy), holds *busy for
    // its own, and loads the bundle once without a progress bar or retry (on demand when
    // alwaysOnDemand or packages come from bundles). *out gets the bundle, none when it failed.
    Engine::Routine LoadRowPackageCo(std::string name, bool* busy, bool alwaysOnDemand,
                                     std::shared_ptr<Engine::AssetBundle>* out);

    // ---- the retry alert ----
    // While enabled the manager listens to the platform's native alert: its button and its
    // dismissal answer the retry alert this manager opened.
    void OnEnable() override;
    void OnDisable() override;
    void ErrorRetryCallback();
    void ErrorCancelCallback();
    // The alert on screen, if any; a tester or the platform answers it.
    const std::optional<Alert>& ShownAlert() const { return shownAlert_; }
    // The alert's button (retry) and its dismissal (give up: the load goes on without the bundle).
    void OnAlertButtonPressed();
    void OnAlertDismissed();

    // ---- post-load fix-ups ----
    // Shaders the authored content provides.
    static constexpr const char* kFastUIShaderName = "Orv/Orv_UI_Fast-Default";
    static constexpr const char* kMobileDiffuseColorShaderName = "Orv/Mobile/Diffuse Color";
    // The shared fast UI material, made on first use from the fast shader; kept for the run.
    static inline std::shared_ptr<Engine::Material> mFastUIMat;
    // The default UI material's name, remembered from the first graphic seen on it; empty until
    // then.
    static inline std::string mDefaultUIMat;

    static void FixLoadedResource(const Asset& asset);
    static void FixLoadedResource(Engine::GameObject* asset);
    static void FixAudioMixers(Engine::GameObject* asset);
    // Each asset in turn.
    static void FixAudioMixers(const std::vector<Engine::GameObject*>& assets);
    static void ApplyFastUIShaderForFPS(Engine::GameObject* asset);
    // On a low-frame-rate device, moves every non-text UI graphic under parentObj (inactive ones
    // included) that draws with the default UI material, and is not clipped by a mask, to the
    // shared fast material; elsewhere nothing.
    static void ApplyFastUIShaderToChildren(Engine::GameObject* parentObj);
    static void ApplyFastUIShaderToChildrenGame(Engine::GameObject* parentObj) {
        ApplyFastUIShaderToChildren(parentObj);
    }
    // Whether the graphic now draws with the fast material.
    static bool ApplyFastUIShaderToSingle(Engine::Graphic* graphic);
    static void ApplyLowVisibility(Engine::GameObject* asset);
    // A look-at aid for art checks: every active skinned mesh under the asset draws its shared
    // material with the plain mobile diffuse-colour shader. Nothing in the game calls it.
    static void DebugMobileShader(Engine::GameObject* asset);
    // Run on every instance the game's instantiation helpers make; nothing needs fixing yet.
    void FixPrefabInstance(Engine::Object* instance) { (void)instance; }

    // ---- the temporary cache folder ----
    static std::string TemporaryCachePath();
    static bool DoesTempCacheDataExist(const std::string& filename);
    static bool SaveTempCacheData(const std::string& filename, const std::vector<std::uint8_t>& bytes);
    static std::optional<std::vector<std::uint8_t>> LoadTempCacheData(const std::string& filename);
    static void PurgeTempCacheData(const std::string& filename);
    static void PurgeAllTempCacheData();
    static std::vector<std::uint8_t> StringToBytes(std::string_view str) { return {str.begin(), str.end()}; }
    static std::string BytesToString(const std::vector<std::uint8_t>& bytes) {
        return {bytes.begin(), bytes.end()};
    }

    // ---- on-demand loose textures in UI images ----
    // A texture fetched when a screen needs it, on a tracked load, into a sprite image (hidden
    // until it arrives, under a shared loading icon, faded in) or a material. A second load for an
    // image still loading replaces the first and takes over its icon.
    using LoadTextureCallback = std::function<void(const std::string& textureName,
                                                   const std::shared_ptr<Engine::Texture>& texture,
                                                   const std::any& param)>;
    static constexpr const char* kODLSpritePrefix = "ODLSprite___";
    struct ODLImageData {
        std::string spritePath;
        int trackingID = 0;
        Engine::Ref<Engine::GameObject> loadingObject;
        // The map is keyed by address: a destroyed image's entry must not pass for a new image made at the same
        // address, so each entry also holds the image weakly.
        Engine::Ref<Engine::Object> image;
    };
    // One entry per image whose load is running.
    std::map<const Engine::Image*, ODLImageData> odlInProgress;

    // The load id; 0 when the image already shows that file (the whole path compared), -1 for an
    // empty path. An image destroyed before its texture arrives calls nobody back: its owner is
    // gone with it.
    int LoadOnDemandLooseTextureToImage(const std::string& path, Engine::Image* image,
                                        LoadAssetBundleCallback loadAssetBundleCallback = {},
                                        LoadTextureCallback loadTextureCallback = {}, bool retryOnError = false,
                                        bool disableProgressBar = true, std::any loadTextureCallbackParam = {},
                                        float fadeInTime = 0.25f, bool checkIfLoadedFirst = true);
    // The texture into a material's main texture; the load id, or -1 for an empty path.
    int LoadOnDemandLooseTextureResourceToRawImage(const std::string& path, Engine::Material* material,
                                                   LoadAssetBundleCallback loadAssetBundleCallback = {},
                                                   LoadTextureCallback loadTextureCallback = {},
                                                   bool retryOnError = false, bool disableProgressBar = true,
                                                   std::any loadTextureCallbackParam = {});
    // The texture into a raw image: one that is exactly a raw image is hidden under a loading
    // icon until the texture comes, then faded in over 0.5 s; the load id, or -1 for an empty path.
    int LoadOnDemandLooseTextureResourceToRawImage(const std::string& path, Engine::RawImage* rawImage,
                                                   LoadAssetBundleCallback loadAssetBundleCallback = {},
                                                   LoadTextureCallback loadTextureCallback = {},
                                                   bool retryOnError = false, bool disableProgressBar = true,
                                                   std::any loadTextureCallbackParam = {});
    // "parent/object", or the object's name when it has no parent; for error texts.
    static std::string GetParentPath(const Engine::GameObject* obj);
    // Whether the image's running load is for sprite.
    bool IsODLLoading(const std::string& sprite, const Engine::Image* image) const;
    // Forgets the image's running load (its icon is left alone); for callers that stop a load of
    // their own.
    void RemoveOdlLoadingIcon(const Engine::Image* image) { odlInProgress.erase(image); }
    // Fades the image in from transparent over seconds of real time.
    void StartImageFadeinSequence(Engine::Image* image, float seconds);
    void StartRawImageFadeinSequence(Engine::RawImage* image, float seconds);
    // Whether an image still waits for its texture or is fading it in.
    bool AnyLooseTextureArriving() const;

private:
    Engine::Routine LoadResourceRoutine(int loadId, std::string path, Engine::AssetKind t,
                                        std::string assetBundleName, LoadResourceCallback callback,
                                        std::any param, bool retryOnError, AssetBundleType type,
                                        bool cacheAssetBundle, bool unloadAssetBundle,
                                        bool unloadAllLoadedObjects);
    Engine::Routine DownloadBundleWithRetry(bool isODL, std::string name, bool retryOnError,
                                            bool cacheAssetBundle, bool showProgressBar, AssetBundleType type,
                                            std::shared_ptr<LoadAssetBundleCallbackParam> result);
    void ShowMessage(const std::string& title, const std::string& body, const std::string& button,
                     std::function<void()> retryCallback);
    Engine::Routine RunAfterAlertCloses(std::function<void()> callback);
    static Asset ReadPacked(std::string_view path, Engine::AssetKind t);
    void OnImageTextureLoaded(const Asset& asset, const std::any& param);
    Engine::Routine ImageFadeinSequence(Engine::Ref<Engine::Graphic> image, float seconds);

    std::optional<Alert> shownAlert_;
    Engine::SubscriptionToken alertButtonToken_ = 0;
    Engine::SubscriptionToken alertCancelToken_ = 0;
    int fadesRunning_ = 0;
    // Loads stopped while reading, by load id; they count as reading until they end, and each
    // leaves when it does.
    std::map<int, Engine::RoutineHandle> untrackedReading_;
};

} // namespace OrvCore
