// The scene-placed start-up session: once per frame it carries the game from a cold start to a
// logged-in player whose tables are loaded and whose saved state has arrived (READY), through the
// version check, the blueprint and localisation archives, the login, the server settings, the
// table load, the save fetch and the after-login load steps. It owns the Session.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/util/DateTime.h"
#include "engine/util/Enum.h"
#include "server/ServerVersionInfo.h"
#include "session/Session.h"

namespace Engine::Zip {
class Archive;
}
namespace OrvCore {
class HXWebFileServer;
class HXScenicWebFileClient;
} // namespace OrvCore
class SessionManagerRoutines;

class SessionManager : public OrvCore::Singleton<SessionManager> {
public:
    enum class States {
        NONE = 0,
        START_VERSION_CHECK = 1,
        WAITING_FOR_VERSION_CHECK = 2,
        LOAD_BLUEPRINTS_DICT_URL = 3,
        LOAD_BLUEPRINTS_DICT = 4,
        LOAD_BOOTSTRAP_DATA = 5,
        WAITING_FOR_USERID = 6,
        LOGGING_IN = 7,
        LOAD_SERVER_SETTINGS = 8,
        PATCHING = 9,
        LOAD_LOCALIZATIONS_URL = 10,
        LOAD_LOCALIZATIONS = 11,
        LOAD_VARIANT_DICT_URL = 12,
        LOAD_VARIANT_DICT = 13,
        LOAD_DATA = 14,
        LOAD_GAMEDATA_FROM_SERVER = 15,
        GET_CURRENCY = 16,
        READY = 17,
    };
    enum class BlueprintLoadState {
        none = 0,
        urlLoaded = 1,
        urlFailedToLoad = 2,
        urlNoneLoaded = 3,
        blueprintLoaded = 4,
        blueprintFailedToLoad = 5,
    };
    static constexpr int CurrentVersion = 1;
    // The save fetch ended acceptably (a saved state read, or none kept yet: 304 or 404).
    static inline bool loginCompletedWithoutError = false;
    static constexpr int totalInitProgress = 10;
    static constexpr int totalUserLoadProgress = 3;
    static const char* StateName(States s);

    SessionManager();
    ~SessionManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

    // Seconds away from a READY game after which a resume counts as a new session.
    static constexpr double SESSION_COUNT_PAUSE_SECONDS = 1800;
    // Resumes report an app open to analytics.
    static inline bool useResumeAnalytics = true;
    // What a pause or resume does, with the time it happened at (OnApplicationPause passes now).
    void HandleApplicationPause(bool paused, Engine::DateTime now);
    // Counts a new session for the tutorial when more than SESSION_COUNT_PAUSE_SECONDS have
    // passed since the pause.
    void CheckSessionCount(Engine::DateTime now);
    // Set once the analytics profile user id is the player's.
    bool IsUserIdSet() const { return userIdSet_; }

    // ---- set by callers ----------------------------------------------------------------------
    // Set by the connect scene: Start begins the start-up road.
    bool runsStartUp = false;
    // The current session; may be missing.
    std::unique_ptr<Session> session;
    // Set by SetState as the road goes on; tests of later screens set it by hand.
    States state = States::NONE;
    // Kept for callers that mark a session logged in by hand (tests of later screens).
    bool loginFinished = false;
    // Tables are read from the downloaded blueprint zip; they refuse to load otherwise.
    bool UseZipBlueprints = false;
    // Where the downloaded zips are kept.
    std::string blueprintZipPath;
    std::string localizationZipPath;
    // Which variant zip supplies a zip entry ("blueprints/<file>"); entries absent come from the
    // main zip.
    std::map<std::string, std::string> BlueprintsVariantLookup;
    // The variant being fetched (none for the main zip).
    std::optional<std::string> blueprintVariantId;
    // Set once the version file has been read (the attribution kit waits for it).
    bool IsServerVersionInfoReady = false;
    // Run once when the session is READY; cleared by whoever has run it.
    std::function<void()> myOnReadyCallback;
    // Raised when the login (or the road right after it) failed; the connect screen offers a retry.
    Engine::Event<> OnUserLoginFail;
    Engine::Event<> loadingDataFinishedEvent;

    // ---- read by callers -------------------------------------------------------------------------
    // Local time at which the app was last paused while READY; none until then.
    const std::optional<Engine::DateTime>& PauseTime() const { return pauseTime_; }
    BlueprintLoadState GetBlueprintLoadState() const { return blueprintLoadState_; }
    bool IsLoadingDataFinished() const { return loadingDataFinished_; }
    bool HasUserLoginFailed() const { return userLoginFailed_; }
    // The player's id once the login has finished.
    const std::string& PlayerID() const { return playerId_; }
    // The parsed version file, once one has arrived.
    const std::optional<ServerVersionInfo>& GetServerVersionInfo() const { return serverVersionInfo_; }

    // The client's build number and its per-run value the requests send; kept here for their
    // callers, worked out by the server client (ServerVersionInfo).
    static std::string GetClientBuildNumber();
    static std::string BuildNumberOf(const std::string& assetBundleUrl);
    static const std::string& GetClientBuildVersion();
    // Opens the version file's store page of the update, when it names one.
    void OpenAppStoreURL() const;
    // The app's store id the version file's update page names, once the file has been read.
    std::optional<std::string> iOSAppStoreID() const;

    // A session exists, its login has finished and the state is READY.
    bool IsReady() const;
    bool IsInGetCurrency() const { return state == States::GET_CURRENCY; }
    bool IsLoadDataDone() const { return loadingDataFinished_; }
    // Marks the data tables loaded (or not) without a load: tests that build the session by hand.
    void SetLoadDataDone(bool done) { loadingDataFinished_ = done; }
    // The session's game holder has finished its server access (true without either).
    bool IsSaveDone() const;
    bool IsGetResourceDone() const { return session && session->IsGetResourceDone; }
    bool IsVersionCheckActive() const { return versionChecking_; }
    bool NeedsForcedUpdate() const { return needsForcedUpdate_; }
    const std::string& NetState() const { return netState_; }
    Session* theSession() const { return session.get(); }
    bool IsVersionCheckStarted() const { return versionCheckStarted_; }
    bool IsDataLoadingStarted() const { return dataLoadingStarted_; }

    // The app's version name; clientVersion is it read as a dotted version ("1.0" when empty).
    static std::string GetClientVersionString();
    const AppVersion& clientVersion();
    // The version the platform reports, sent as "X-QL-Client-Version".
    static const std::string& GetClientNativeVersion();

    // The marketing variables have loaded: the push-notification approval is deferred a frame.
    void OnMarketingVariablesLoaded();
    Engine::Routine ApprovePushNotificationsDeferred();

    // Drops the session and starts the road again at the version check.
    void Logout();
    // A version check, unless a forced update is pending or one is running.
    void StartVersionCheck();

    // ---- the older save and connection path (the saved state is written back by
    // PlayerInfoScript::SaveQF instead) ---------------------------------------------------------
    // Without a callback the game holder's own save; with one, the data and callback are kept and
    // the callback runs once the server has taken the save (200 or 201).
    void SaveToServer(const std::optional<std::string>& gameData, std::function<void()> callback = {});
    void AttemptSave();
    void RecordSaveResponse(const OrvCore::RJWebFileResponse& response);
    void HandleSaveResponse();
    // The callback runs once the server version file answers 200.
    void AttemptConnection(std::function<void()> callback);
    void AttemptConnection();
    void RecordConnectionResponse(const OrvCore::RJWebFileResponse& response);
    void HandleConnectionResponse();
    void LoadFromServer();
    void DeleteFromServer();
    void TestConnectivity();
    // Removes the logged-in player's cache on the device.
    void DeleteLocal();
    // The game holder's server version and user-info text; none without them.
    std::optional<AppVersion> GetServerVersion() const;
    std::optional<std::string> GetMyUserInfoJson() const;
    // A file in the logged-in player's cache folder; empty before the login.
    std::string GetPlayerDataPath(const std::string& fileName) const;
    bool HasNewMessagesReady() const;
    // In the battle or the front end: asks, without blocking, for the Fight Card tickets and the
    // regenerating balances.
    // While the message bus waits on a blocking reply, the request waits for it to arrive.
    void RequestCurrencyUpdate();
    // Asks, without blocking, for the Fight Card tickets and the regenerating balances.
    void RefreshCurrency();
    bool IsLoggedIn() const;
    int GetInitProgress() const { return int(pastInitStates_.size()); }
    int GetUserLoadProgress() const { return int(pastUserLoadStates_.size()); }
    void SetState(States s);

    void Login(const std::string& deviceId, const std::string& aliasId, const std::string& platformId,
               const std::string& adId);

    // The web file server of the blueprint requests (the address request and its download must
    // share one: the announced e-tag is looked up there).
    OrvCore::HXWebFileServer& webService();

    // The UTF-8 text of one table of the blueprint zip, or none. The path must be "Blueprints/" and
    // a file name; the entry read is "blueprints/" + the file name, from the localisation zip for
    // db_Localization.json. A zip that fails validation is deleted so that it is downloaded again.
    std::optional<std::string> GetJsonStringFromZip(const std::string& path);
    // "blueprints.zip" for the main zip, "blueprints@<id>.zip" for a variant.
    static std::string BlueprintAssetName(const std::optional<std::string>& variantId);
    // The cached zip of the main blueprints (none) or of a variant, beside the main zip.
    std::string BlueprintsCachePath(const std::optional<std::string>& variantId) const;
    // A variant id names files: one with a directory separator or a parent-folder step is unusable.
    static bool IsUsableVariantId(const std::string& variantId);
    // The variant that a cache file ("blueprints@<id>.zip" or its ".etag") belongs to; none for
    // any other file.
    static std::optional<std::string> VariantOfCacheFile(const std::string& fileName);
    std::string LocalizationCachePath() const { return localizationZipPath; }
    // The localisation zip's address for the current language, then the zip; both through the
    // session's web file server.
    void GetLocalizationURL();
    void LoadLocalizationsData();
    // Raw documents kept in memory by file name ("db_Localization.json" once its zip is in).
    std::map<std::string, Engine::Json::Value> BlueprintsDict;
    // The parsed table file of the cache; none for a path of another form or a missing entry.
    std::optional<Engine::Json::Value> GetJsonAssetFromZip(const std::string& path);
    // The document kept under the file name of a "Blueprints/" path, taken out of BlueprintsDict.
    std::optional<Engine::Json::Value> GetJsonAsset(const std::string& path);
    // Every key of a JSON object into BlueprintsDict; the load state says the blueprints arrived.
    void ParseBluprintsData(const std::optional<std::string>& data);
    static std::optional<Engine::Json::Value> DeserializeJSON(const std::string& json);
    void GetBlueprintsURL(const std::optional<std::string>& variantId);
    void LoadBlueprintsData(const std::optional<std::string>& variantId);
    // Deletes the cached zips and e-tags of variants that supplied no entry in this start-up.
    void DeleteUnusedVariantFiles();
    // Drops the opened zips; the next read opens them again.
    void UnloadBlueprint();
    // The persistent "Contents" copy of a packed file when one exists, else the packed path.
    static std::string GetStreamingAssetsPath(const std::string& path);

    // A one-button message: the screen stack's popup when there is one, else the start-up
    // downloader's message. serverError shows it above the game's own popups.
    static void ShowMessage(const std::string& titleKey, const std::string& bodyKey, const std::string& buttonKey,
                            std::function<void()> callback, bool serverError = false);

    // Completion handlers of the archive requests.
    void SaveBlueprintsURL(const std::optional<std::vector<std::uint8_t>>& data, int status);
    void SaveRawBlueprintData(const std::optional<std::vector<std::uint8_t>>& data, int status);
    void SaveLocalizationURL(const std::optional<std::vector<std::uint8_t>>& data, int status);
    void SaveRawLocalizationData(const std::optional<std::vector<std::uint8_t>>& data, int status);

private:
    Engine::Zip::Archive* OpenZip(const std::string& zipPath, std::unique_ptr<Engine::Zip::Archive>& slot);
    // A transition of the per-frame driver: the start-up time of the state left is reported.
    void Transition(States next);
    void ReportMemory(const char* label, long long& slot);
    void InitProgIncrement(States s);
    void UserLoadProgIncrement(States s);
    void ExecuteStartVersionCheck();
    void OnProcessVersionCheck(const std::optional<std::string>& body);
    void ShowDataError();
    void ShowConnectionError();
    // The saved state arrived but could not be read: said so, with a retry and a way out.
    void ShowSavedStateError();
    void OnSessionUserLoginFail();
    void StartLoadingData();
    // The gate table has loaded: the screen registry and the game features are set up.
    void OnFeatureGatesLoaded();
    void FinishedLoadingData();

    // The road's own state.
    BlueprintLoadState blueprintLoadState_ = BlueprintLoadState::none;
    std::string blueprintUrl_;
    std::string localizationUrl_;
    bool loadingDataFinished_ = false;
    bool versionCheckStarted_ = false;
    bool dataLoadingStarted_ = false;
    // Index of the next variant to fetch.
    int variantLoadIndex_ = 0;
    // A zip request is being profiled; memory in use at its request, arrival, and after the tables.
    bool profileBlueprintRequest_ = false;
    long long memoryAtBlueprintRequest_ = 0;
    long long memoryAtBlueprintArrival_ = 0;
    long long memoryAfterTables_ = 0;
    std::optional<ServerVersionInfo> serverVersionInfo_;
    bool versionChecking_ = false;
    bool needsForcedUpdate_ = false;
    bool userLoginFailed_ = false;
    std::string playerId_;
    std::string netState_;
    std::vector<States> pastInitStates_;
    std::vector<States> pastUserLoadStates_;
    std::optional<Engine::DateTime> pauseTime_;

    std::unique_ptr<Engine::Zip::Archive> blueprintZip_;
    std::unique_ptr<Engine::Zip::Archive> localizationZip_;
    std::map<std::string, std::unique_ptr<Engine::Zip::Archive>> variantZips_;
    bool userIdSet_ = false;
    std::unique_ptr<OrvCore::HXWebFileServer> webService_;
    // The version file's client delivers on the main thread through this manager's routines; the
    // routines outlive the client (declared first).
    std::unique_ptr<SessionManagerRoutines> routines_;
    std::unique_ptr<OrvCore::HXScenicWebFileClient> nonSecureWebFileClient_;
    Engine::SubscriptionToken loginFailToken_{};
    bool loginFailSubscribed_ = false;
    bool showingError_ = false;
    bool showingSavedStateError_ = false;
    std::optional<AppVersion> clientVersion_;
    // The marketing variables' event is followed (once, from the login on).
    bool marketingSubscribed_ = false;
    // The older save and connection path: what is kept, and the statuses not yet handled.
    std::optional<std::string> saveToServerData_;
    std::function<void()> saveToServerCallback_;
    std::optional<int> saveToServerResponse_;
    std::function<void()> attemptConnectionCallback_;
    std::optional<int> attemptConnectionResponse_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The social sign-in, which starts the login, has been initialised (once per start-up).
    bool initializePreLoginController_ = false;
};

// The states' names, as the journey log and the start-up timings print them.
template <> struct Engine::EnumTraits<SessionManager::States> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<SessionManager::States> members[] = {
        {"NONE", SessionManager::States::NONE},
        {"START_VERSION_CHECK", SessionManager::States::START_VERSION_CHECK},
        {"WAITING_FOR_VERSION_CHECK", SessionManager::States::WAITING_FOR_VERSION_CHECK},
        {"LOAD_BLUEPRINTS_DICT_URL", SessionManager::States::LOAD_BLUEPRINTS_DICT_URL},
        {"LOAD_BLUEPRINTS_DICT", SessionManager::States::LOAD_BLUEPRINTS_DICT},
        {"LOAD_BOOTSTRAP_DATA", SessionManager::States::LOAD_BOOTSTRAP_DATA},
        {"WAITING_FOR_USERID", SessionManager::States::WAITING_FOR_USERID},
        {"LOGGING_IN", SessionManager::States::LOGGING_IN},
        {"LOAD_SERVER_SETTINGS", SessionManager::States::LOAD_SERVER_SETTINGS},
        {"PATCHING", SessionManager::States::PATCHING},
        {"LOAD_LOCALIZATIONS_URL", SessionManager::States::LOAD_LOCALIZATIONS_URL},
        {"LOAD_LOCALIZATIONS", SessionManager::States::LOAD_LOCALIZATIONS},
        {"LOAD_VARIANT_DICT_URL", SessionManager::States::LOAD_VARIANT_DICT_URL},
        {"LOAD_VARIANT_DICT", SessionManager::States::LOAD_VARIANT_DICT},
        {"LOAD_DATA", SessionManager::States::LOAD_DATA},
        {"LOAD_GAMEDATA_FROM_SERVER", SessionManager::States::LOAD_GAMEDATA_FROM_SERVER},
        {"GET_CURRENCY", SessionManager::States::GET_CURRENCY},
        {"READY", SessionManager::States::READY},
    };
};
