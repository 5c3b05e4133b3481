// The start-up bundle downloader of "AssetLoaderScene": it settles the three content addresses,
// clears the bundle cache once per client version, loads the start-up bundles one at a time with a
// disk check and a retry popup each, plays the first music, loads the next scene, and later loads
// the character bundles of the connect scene. It also names bundles for every loader.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/bundles/BundleTypes.h"
#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "core/Singleton.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/platform/Bundle.h"
#include "engine/ui/Text.h"
#include "server/ServerVersionInfo.h"

namespace Engine {
class AudioMixer;
class Scene;
enum class LoadSceneMode;
} // namespace Engine

namespace OrvCore {

class QFAssetBundleDownloader : public OrvSingleton<QFAssetBundleDownloader> {
public:
    static constexpr const char* COMMON_ASSET_BUNDLE_NAME = "qf_common";
    static constexpr const char* RESOURCE_ASSET_BUNDLE_NAME = "qf_resources";
    static constexpr const char* RESOURCE_TEX_ASSET_BUNDLE_NAME = "qf_resources_tex";
    static constexpr const char* RESOURCE_AFTER_FTUE_ASSET_BUNDLE_NAME = "qf_resources_after_ftue";
    static constexpr const char* SCENE_ASSET_BUNDLE_NAME = "qf_scenes";
    static constexpr const char* SHAREDROSTER_ASSET_BUNDLE_NAME = "odb/rosters/_rostersharedpackage";
    static constexpr const char* ON_DEMAND_LOOSE_FOLDER_NAME = "OnDemandLoose";
    static constexpr const char* ON_DEMAND_BUNDLE_FOLDER_NAME = "ODB";

    static inline std::string ODB_CARS_ASSETBUNDLE_NAME_PREFIX = "odb/cars/";
    static inline std::string ODB_MAP_ASSETBUNDLE_NAME_PREFIX = "odb/map/";
    static inline std::string ODB_PROP_ASSETBUNDLE_NAME_PREFIX = "odb/props/";
    static inline std::string ODB_CHARACTER_ASSETBUNDLE_NAME_PREFIX = "odb/chars/";
    static inline std::string ODB_ROSTERBG_ASSETBUNDLE_NAME_PREFIX = "odb/rosterbg/";
    static inline std::string ODB_CITY_ASSETBUNDLE_NAME_PREFIX = "odb/citypackage/";
    static inline std::string ODB_FONTASSET_ASSETBUNDLE_NAME_PREFIX = "odb/fontassets/";
    static inline std::string ODB_BATTLEBG_ASSETBUNDLE_NAME_PREFIX = "odb/battlebg/";
    static inline std::string ODB_PARTS_ENGINE_ASSETBUNDLE_NAME_PREFIX = "odb/parts_engines/";
    static inline std::string ODB_PARTS_WHEELS_ASSETBUNDLE_NAME_PREFIX = "odb/parts_wheels/";
    static inline std::string ODB_PARTS_EXHAUST_ASSETBUNDLE_NAME_PREFIX = "odb/parts_exhausts/";

    // The package prefixes, filled on first use.
    static inline std::map<ODBPackageType, std::string> ODBAssetBundlePrefix;
    // The loose path of the first music track the start-up list loads.
    static inline std::string FirstMusicPath = "BGM/Music_12";

    static std::string GetBundleNameByPackageType(ODBPackageType type, std::string_view assetName,
                                                  bool isLowrez = false);
    static std::string GetCharacterAssetBundleName(std::string_view group, std::string_view modelName,
                                                   bool lowRez = false);
    // The character bundle of a character id's table row; none when the character table lacks it.
    std::optional<std::string> GetCharacterAssetBundleName(const std::string& characterId) const;
    static std::string GetSSVariantAssetBundleName(std::string_view group, std::string_view modelName,
                                                   bool lowRez, std::string_view variant);
    static std::string GetHiLoVariantAssetBundleName(std::string_view baseName, bool forceHigh = false);
    static std::string GetHiLowVariant(bool isLow = false);
    static std::string GetOnDemandLooseAssetBundleName(std::string_view assetName, bool appendVariantPrefix,
                                                       bool withVariant);
    static std::string GetMusicAssetBundleName();
    static std::string GetMusicAssetBundleNameVRN();
    static std::string GetCommonAssetBundleName() { return COMMON_ASSET_BUNDLE_NAME; }
    static std::string GetResourceAssetBundleName() { return RESOURCE_ASSET_BUNDLE_NAME; }
    static std::string GetResourceAssetBundleNameTex(bool isLow = false);
    static std::string GetSceneAssetBundleName(bool lowrez = false) {
        (void)lowrez;
        return SCENE_ASSET_BUNDLE_NAME;
    }
    static std::string GetSharedRosterAssetBundleName() { return SHAREDROSTER_ASSET_BUNDLE_NAME; }
    // The bundle of a start-up list entry; empty for a name the list does not know.
    static std::string GetAssetBundleName(std::string_view startUpName);

    // ---- the start-up list ----
    struct BundleConfig {
        std::string Name;
        int Size = 0;
        std::function<void(const std::shared_ptr<Engine::AssetBundle>&)> DoneCallback;
        AssetBundleType BundleType = AssetBundleType::None;
        std::string AssetBundleName() const { return GetAssetBundleName(Name); }
    };
    // One character bundle of the connect scene.
    struct AssetBundleInfo {
        std::string name;
        std::string groupID;
        AssetBundleAssetType assetType = AssetBundleAssetType::None;
        ODBPackageType odbType = ODBPackageType::NONE;
    };

    static constexpr const char* DEFAULT_FIRST_MUSIC_PATH = "BGM/Music_12";
    static constexpr float SESSION_TIMEOUT_TIME = 3.0f;
    static constexpr const char* CLIENT_VERSION_KEY = "QFAssetBundleDownloader_ClientVersionString";
    static constexpr const char* DOWNLOAD_VIA_CARRIER_DATA_WARNIUNG = "downloadViaCarrierDataWarning";
    static constexpr const char* ALLOW_DATA_DOWNLOADING = "allowDataDownloading";
    static constexpr const char* ASSET_BUNDLE_SETTINGS_FILE = ServerVersionInfo::CLIENT_SETTINGS_FILE;
    static constexpr std::uint64_t CACHE_MAXIMUM_DISK_SPACE = 1073741824;
    // Set once the full progress screen replaced the light one in this run.
    static inline bool reloadedUI = false;

    // ---- configured ----
    std::string forcingLODConfig;
    std::string nextSceneToLoad;
    std::string preloadAssetBundleDownloaderUIPrefabName;
    std::string assetBundleDownloaderUIPrefabName;
    std::string simplePopupPrefabName;
    std::string resourcePathPrefix_hires;
    std::string resourcePathPrefix_lores;
    Engine::Ref<Engine::AudioSource> musicAudioSource;
    // The mixer whose "musicVol" the first music sets to the player's music level; none: untouched.
    Engine::AudioMixer* masterMixer = nullptr;
    // The mixer content from bundles plays through: the downloader's, when the game runs with
    // bundles and the downloader has one; else none.
    static Engine::AudioMixer* BundleMasterMixer();
    // Labels a scene may have given the downloader; neither is shown, both go when it starts.
    Engine::Ref<Engine::Text> mBuildVersion;
    Engine::Ref<Engine::Text> StepProgressionText;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // While enabled, the native alert's button and its dismissal both run the newest callback of
    // alertRetryCallbackStack.
    void OnEnable() override;
    void OnDisable() override;
    void AlertButtonClickedEvent();
    void AlertCancelledEvent();

    // ---- what the scenes, the progress screen and the table loaders read ----
    // The progress screen the downloader drives; the asset-loader scene hands it the light one.
    QFAssetBundleDownloaderUI* UI() const { return ui.Get(); }
    void SetUI(QFAssetBundleDownloaderUI* screen) { ui.Reset(screen); }
    // Start-up bundles started and done.
    int LoadCount() const { return loadCount; }
    int DoneCount() const { return doneCount; }
    // The network is watched while the start-up bundles load.
    bool ChecksConnection() const { return checkConnection; }
    bool StartedAssetBundleDownload() const { return startedAssetBundleDownload; }
    const std::vector<AssetBundleInfo>& CharacterAssetBundlesToLoad() const {
        return characterAssetBundlesToLoad;
    }
    bool LoadingCharacterAssetBundle() const { return loadingCharacterAssetBundle; }
    bool IsDoneDownloadingCharacters() const { return doneDownloadingCharacters; }
    int TotalCharLoadProgress() const { return totalCharLoadProgress; }
    // A progress text the table loaders write; nothing shows it.
    const std::string& StepProgression() const { return StepProgressionString; }
    void SetStepProgression(const std::string& text, bool append);

    // ---- content addresses ----
    Engine::Routine GetAssetBundleURLCoroutine();
    void GetAssetBundleURLFromLocal();
    void ErrorVersionCallback(const std::string& error);
    std::string GetAssetBundleBaseURL();
    std::string GetODLAssetBundleBaseURL() const;
    std::string GetODBAssetBundleBaseURL() const;
    std::string GetAssetBundleURL(AssetBundleType type);
    // A packed address without a scheme names a folder of the packed data.
    static std::string ResolvePackedAddress(const std::string& address);

    // ---- the start-up download ----
    void InitializeStartUpBundleConfig();
    // Starts the start-up download once the run's analytics are up, outside a battle, in the
    // asset-loader scene; answers whether it started.
    bool OnDeviceTokenReceived();
    void StartAssetBundleDownload();
    Engine::Routine GetClientVersionFromS3();
    Engine::Routine StartAssetBundleDownloadCoroutine();
    void CalculateDownloadSize();
    void StartUpBundleDownload();
    void LoadStartupAssetBundleDoneCallback(bool success, const std::string& error,
                                            const std::shared_ptr<Engine::AssetBundle>& bundle,
                                            const std::any& param);
    void OnAssetBundleLoaded() { ++doneCount; }
    bool DoneLoadingStartupBundles() const { return loadCount >= 1 && doneCount >= loadCount; }
    float GetLoadProgress() const { return currentLoadProgress; }
    int totalLoadProgress() const { return static_cast<int>(StartUpAssetBundleList.size()); }
    bool GetProgressCallback(std::string& message, float& progress);
    bool IsMusicPlaying() const;
    void StopMusic();
    void FinishLoadMusicAssetBundle(const std::shared_ptr<Engine::AssetBundle>& bundle);
    void PlayMusic(const std::shared_ptr<Engine::AssetBundle>& bundle, bool bIgnoreCacheCheck);
    void FinishLoadFontAssetBundle(const std::shared_ptr<Engine::AssetBundle>& bundle);
    static std::string ToMB(int bytes) { return std::to_string(bytes / 1048576); }
    // The size of the bundle file baseURL + "Android/" + name from a blocking HEAD request; false
    // (and 0) when the server gives none or the request fails in any way.
    static bool GetDownloadSize(const std::string& baseURL, const std::string& name, int& size);
    const std::string& Hirez_ResourcePathPrefix() const { return resourcePathPrefix_hires; }
    // The device's network, read again at most once a second outside the asset-loader scene.
    int GetNetReachability();
    void OnConnectionError();
    void RetryConnectionCallback();
    // The retry of a failed start-up bundle: the same entry again once no popup shows.
    void ErrorRetryCallback();
    // The retry of a failed character bundle: that bundle again once no popup shows.
    void ErrorRetryCallback1a();
    // Whether a popup is on screen (the popup controller shows one).
    static bool IsAnyPopupShowing();
    // A retry that runs the list's weighting and first load again once no popup shows; no popup
    // of the start-up attaches it.
    void ErrorRetryCallbackCalc();
    // Blocks the game at the no-space message: each press, once no popup shows, shows it again.
    Engine::Routine FatalError();
    // The shared roster package, instantiated and kept across scene loads; its bundle is let go
    // with its objects kept.
    void SpawnSharedRosterPackage();

    // ---- character bundles ----
    void LoadCharacterAssetBundles();
    void SetCharacterBundleList();
    void LoadNextCharacterAssetBundle(bool loadSceneAssetBundle = false);
    void LoadCharacterAssetBundleDoneCallback(bool success, const std::string& error,
                                              const std::shared_ptr<Engine::AssetBundle>& bundle,
                                              const std::any& param);
    bool IsDone() const;
    bool IsBusyDownloadingCharacterAssetBundles() const;
    float GetCharacterAssetBundleProgress() const;
    float GetCharLoadProgress() const { return static_cast<float>(characterAssetBundleIndex); }
    int GetCharacterLoadSteps() const { return static_cast<int>(characterAssetBundleNamesToLoad.size()); }
    void AddTotalCharLoadProgress() { ++totalCharLoadProgress; }
    // The slide show belongs to the content host, not to a downloader: no instance is needed.
    static void StartSlideShow(int tipsType);
    static void StopSlideShow();
    // A return to the front end before the first-run tutorial is done asks for the after-tutorial
    // download and its slide show.
    void RequestAfterFTUEDownload() { ShouldTriggerAfterFTUEDownload = ShouldTriggerSlideShow = true; }
    bool IsAfterFTUEDownloadRequested() const { return ShouldTriggerAfterFTUEDownload; }
    bool IsSlideShowRequested() const { return ShouldTriggerSlideShow; }

    struct Message {
        std::string title;
        std::string body;
        std::string buttonText;
        std::function<void()> callback;
    };

    // Shows a one-button message: queued on the popup controller (found, or made from
    // simplePopupPrefabName) with title + " - " + body logged as a critical error; without one as
    // the device's native alert, whose button and dismissal both run the newest callback.
    void ShowMessage(const std::string& titleText, const std::string& bodyText,
                     std::function<void()> retryCallback, const std::string& retryButtonText);
    // Every native alert shown, in order.
    const std::vector<Message>& Messages() const { return messages_; }
    // Taps the button of the native alert on screen: it closes and its callback runs.
    void PressButton();
    // Callbacks of the native alerts shown, newest first.
    std::vector<std::function<void()>> alertRetryCallbackStack;

private:
    // The game's own music has taken over: the first music no longer repeats.
    bool firstMusicStopped_ = false;
    // ---- run-time state ----
    std::vector<std::optional<BundleConfig>> StartUpAssetBundleList;
    int loadCount = 0;
    int doneCount = 0;
    int totalDownloadSize = 0;
    int downloadedSize = 0;
    int currentAssetBundleSize = 0;
    float currentLoadProgress = 0.0f;
    float currProgress = 0.0f;
    float startTime = 0.0f;
    float startupTime = -1.0f;
    bool checkConnection = true;
    float mConnectionWaitTime = 2.8f;
    bool mShowingErrorMessage = false;
    bool startedAssetBundleDownload = false;
    bool mClickToProceed = false;
    std::uint32_t lastNetworkCheckTS = 0;
    int networkReachability = 0;
    Engine::Ref<QFAssetBundleDownloaderUI> ui;
    bool ShouldTriggerAfterFTUEDownload = false;
    bool ShouldTriggerSlideShow = false;
    bool UseStepLoadSession = false;
    // The content addresses as last read; see GetAssetBundleURLCoroutine.
    std::string m_CachedAssetBundleBaseURL;
    std::string m_CachedODLAssetBundleBaseURL;
    std::string m_CachedODBAssetBundleBaseURL;
    std::string m_ODLBundlefileURL;
    std::string m_ODBBundlefileURL;

    // ---- character bundles of the connect scene ----
    std::vector<std::string> characterAssetBundleNamesToLoad;
    std::vector<AssetBundleInfo> characterAssetBundlesToLoad;
    int characterAssetBundleIndex = 0;
    std::set<std::string> loadedCharacterAssetBundles;
    bool loadingCharacterAssetBundle = false;
    bool doneDownloadingCharacters = false;
    int totalCharLoadProgress = 0;
    // Written by the table loaders; nothing shows it.
    std::string StepProgressionString;

    void OnLevelLoaded(Engine::Scene* scene, Engine::LoadSceneMode mode);
    Engine::Routine RunWhenNoPopup(std::function<void()> action);
    void HandAddressesToResourceManager();
    void FinishCharacterPass();
    void StartCharacterBundle(const AssetBundleInfo& info);

    void RunNewestAlertCallback();

    std::vector<Message> messages_;
    // The popup controller's object, found or made on the first message.
    Engine::Ref<Engine::GameObject> simplePopupPrefab;
    Engine::SubscriptionToken alertButtonToken_ = 0;
    Engine::SubscriptionToken alertCancelToken_ = 0;
    bool loggedFinish_ = false;
    bool subscribedSceneLoaded_ = false;
    Engine::SubscriptionToken sceneLoadedToken_{};
};

} // namespace OrvCore

// The after-tutorial variant of the downloader: two counters and nothing else.
class QFAssetBundleDownloaderAfterFTUE : public OrvCore::Singleton<QFAssetBundleDownloaderAfterFTUE> {
public:
    int loadCount = 0;
    int doneCount = 0;
};
