#include "session/SessionManager.h"

#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/RJUtils.h"
#include "core/data/LoadingManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Journey.h"
#include "engine/Log.h"
#include "engine/Zip.h"
#include "server/HXSettings.h"
#include "server/ServerVersionInfo.h"
#include "server/web/HXWebFileServer.h"
#include "session/PlayerInfoScript.h"
#include "ui/popups/SimplePopupController.h"
#include "core/data/OrvLocalization.h"

namespace {

constexpr const char* kZipUrlPath = "kq_blueprint/get_blueprints_zip_url/";
constexpr const char* kBlueprintsZip = "blueprints.zip";
constexpr const char* kLocalizationZip = "localization.zip";

std::string TextOf(const std::optional<std::vector<std::uint8_t>>& data) {
    return data ? std::string(data->begin(), data->end()) : std::string();
}

bool IsNone(const std::string& text) {
    return text.size() == 4 && (text[0] | 0x20) == 'n' && (text[1] | 0x20) == 'o' && (text[2] | 0x20) == 'n' &&
           (text[3] | 0x20) == 'e';
}

} // namespace

const char* SessionManager::StateName(States s) {
    static constexpr const char* kNames[] = {
        "NONE",        "START_VERSION_CHECK",    "WAITING_FOR_VERSION_CHECK", "LOAD_BLUEPRINTS_DICT_URL",
        "LOAD_BLUEPRINTS_DICT", "LOAD_BOOTSTRAP_DATA", "WAITING_FOR_USERID", "LOGGING_IN",
        "LOAD_SERVER_SETTINGS", "PATCHING",    "LOAD_LOCALIZATIONS_URL",    "LOAD_LOCALIZATIONS",
        "LOAD_VARIANT_DICT_URL", "LOAD_VARIANT_DICT", "LOAD_DATA", "LOAD_GAMEDATA_FROM_SERVER",
        "GET_CURRENCY", "READY"};
    const int i = int(s);
    return i >= 0 && i <= 17 ? kNames[i] : "?";
}

SessionManager::SessionManager() = default;
SessionManager::~SessionManager() = default;

void SessionManager::Awake() {
    Singleton::Awake();
    UserLoginFailed = false;
    nonSecureWebFileClient_ = std::make_unique<OrvCore::RJWebFileServer>();
}

void SessionManager::Start() {
    // Only the connect scene's manager runs the road; one placed elsewhere (the tests of later
    // screens) is a holder that whoever placed it drives.
    if (!runsStartUp || !OrvCore::HXSettings::isInited) {
        return;
    }
    session.reset();
    blueprintZipPath = OrvCore::HXSettings::PERSISTENT_ASSETS_PATH + "/" + kBlueprintsZip;
    localizationZipPath = OrvCore::HXSettings::PERSISTENT_ASSETS_PATH + "/" + kLocalizationZip;
    IsServerVersionInfoReady = false;
    SetState(States::START_VERSION_CHECK);
}

void SessionManager::OnDestroy() {
    if (loginFailSubscribed_) {
        Session::OnSessionUserLoginFail().Unsubscribe(loginFailToken_);
        loginFailSubscribed_ = false;
    }
    session.reset();
    Singleton::OnDestroy();
}

bool SessionManager::IsReady() const {
    return session && (loginFinished || session->IsLoggedIn()) && state == States::READY;
}

bool SessionManager::IsLoggedIn() const {
    return session && (loginFinished || session->IsLoggedIn());
}

void SessionManager::SetState(States s) {
    Engine::Debug::Log(std::string("State: ") + StateName(s) + " time: " + Engine::DateTime::Now().ToString("HH:mm:ss.ff"));
    state = s;
    NetState = StateName(s);
    Engine::Journey::Log(std::string("session ") + StateName(s));
}

void SessionManager::InitProgIncrement(States s) {
    if (std::find(pastInitStates.begin(), pastInitStates.end(), s) == pastInitStates.end()) {
        pastInitStates.push_back(s);
    }
}

void SessionManager::UserLoadProgIncrement(States s) {
    if (std::find(pastUserLoadStates.begin(), pastUserLoadStates.end(), s) == pastUserLoadStates.end()) {
        pastUserLoadStates.push_back(s);
    }
}

OrvCore::HXWebFileServer& SessionManager::webService() {
    if (!webService_) {
        webService_ = std::make_unique<OrvCore::HXWebFileServer>();
    }
    return *webService_;
}

void SessionManager::Login(const std::string& deviceId, const std::string& aliasId, const std::string& platformId,
                           const std::string& adId) {
    if (!loginFailSubscribed_) {
        loginFailToken_ = Session::OnSessionUserLoginFail().Subscribe([this] { OnSessionUserLoginFail(); });
        loginFailSubscribed_ = true;
    }
    UserLoginFailed = false;
    SetState(States::LOGGING_IN);
    session = std::make_unique<Session>(CurrentVersion, deviceId, aliasId, platformId, adId);
    session->AttachGame(std::make_unique<Game>());
}

void SessionManager::OnSessionUserLoginFail() {
    UserLoginFailed = true;
    OnUserLoginFail.Invoke();
}

// ---- the per-frame driver ----------------------------------------------------------------------

void SessionManager::Update() {
    if (session) {
        session->OnUpdate();
    }
    if (state == States::START_VERSION_CHECK) {
        InitProgIncrement(state);
        if (!NeedsForcedUpdate && !versionChecking) {
            versionChecking = true;
            ExecuteStartVersionCheck();
        }
        SetState(States::WAITING_FOR_VERSION_CHECK);
    }
    if (state == States::WAITING_FOR_VERSION_CHECK && !versionChecking) {
        InitProgIncrement(state);
        if (!NeedsForcedUpdate) {
            blueprintLoadState = BlueprintLoadState::none;
            SetState(States::LOAD_BLUEPRINTS_DICT_URL);
            webService().GetAssetURL(kZipUrlPath, kBlueprintsZip,
                                     [this](const auto& data, int status) { SaveBlueprintsURL(data, status); },
                                     "Default");
        }
    }
    if (state == States::LOAD_BLUEPRINTS_DICT_URL && blueprintLoadState == BlueprintLoadState::urlLoaded) {
        InitProgIncrement(state);
        blueprintLoadState = BlueprintLoadState::none;
        SetState(States::LOAD_BLUEPRINTS_DICT);
        Engine::Debug::Log("LoadBlueprintsData...............");
        webService().GetAssetData(blueprintURL, kBlueprintsZip,
                                  [this](const auto& data, int status) { SaveRawBlueprintData(data, status); });
    }
    if ((state == States::LOAD_BLUEPRINTS_DICT_URL || state == States::LOAD_BLUEPRINTS_DICT) &&
        blueprintLoadState == BlueprintLoadState::blueprintLoaded) {
        InitProgIncrement(state);
        blueprintLoadState = BlueprintLoadState::none;
        SetState(States::LOAD_BOOTSTRAP_DATA);
        // The data set has no segmentation table of its own: the player's variables arrive with
        // the login, so there is nothing to read before it.
        SetState(States::WAITING_FOR_USERID);
    }
    if (state == States::WAITING_FOR_USERID) {
        InitProgIncrement(state);
        if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->PlatformIDReady) {
            PlayerInfoScript::Instance()->DoLogin();
        }
    }
    if (state == States::LOGGING_IN && session && session->IsLoggedIn()) {
        InitProgIncrement(state);
        PlayerID = session->PlayerID;
        session->GetServerSettingsAsync();
        SetState(States::LOAD_SERVER_SETTINGS);
    }
    if (state == States::LOAD_SERVER_SETTINGS && session->IsServerSettingsLoaded() && session->IsReady()) {
        InitProgIncrement(state);
        SetState(States::PATCHING);
    }
    if (state == States::PATCHING) {
        InitProgIncrement(state);
        blueprintLoadState = BlueprintLoadState::none;
        blueprintURL.clear();
        localizationURL.clear();
        state = States::LOAD_LOCALIZATIONS_URL;
        session->WebFileServer().GetAssetURL(kZipUrlPath, kLocalizationZip,
                                             [this](const auto& data, int status) { SaveLocalizationURL(data, status); },
                                             "localization_EN");
    }
    if (state == States::LOAD_LOCALIZATIONS_URL && blueprintLoadState == BlueprintLoadState::urlLoaded) {
        InitProgIncrement(state);
        blueprintLoadState = BlueprintLoadState::none;
        SetState(States::LOAD_LOCALIZATIONS);
        session->WebFileServer().GetAssetData(localizationURL, kLocalizationZip, [this](const auto& data, int status) {
            SaveRawLocalizationData(data, status);
        });
    }
    if ((state == States::LOAD_LOCALIZATIONS_URL || state == States::LOAD_LOCALIZATIONS) &&
        blueprintLoadState == BlueprintLoadState::blueprintLoaded) {
        // The data set assigns no blueprint variants, so the tables load next.
        blueprintLoadState = BlueprintLoadState::none;
        SetState(States::LOAD_DATA);
        StartLoadingData();
    }
    if (blueprintLoadState == BlueprintLoadState::blueprintFailedToLoad ||
        blueprintLoadState == BlueprintLoadState::urlFailedToLoad) {
        blueprintLoadState = BlueprintLoadState::none;
        ShowDataError();
    }
    if (state == States::LOAD_DATA && loadingDataFinished) {
        UserLoadProgIncrement(state);
        SetState(States::LOAD_GAMEDATA_FROM_SERVER);
        session->LoadGameFromNetwork();
    }
    if (state == States::LOAD_GAMEDATA_FROM_SERVER && session) {
        if (session->SavedStateFailed()) {
            ShowConnectionError();
        } else if ((!session->TheGame() || session->TheGame()->IsDoneServerAccess()) &&
                   session->FeatureGatesPostedToServer && session->BlueprintVariantsPostedToServer) {
            UserLoadProgIncrement(state);
            SetState(States::GET_CURRENCY);
            if (myOnReadyCallback) {
                myOnReadyCallback();
            }
        }
    }
    if (state == States::GET_CURRENCY && session->IsGetResourceDone) {
        UserLoadProgIncrement(state);
        SetState(States::READY);
    }
}

void SessionManager::ExecuteStartVersionCheck() {
    if (!OrvCore::HXSettings::VERSION_URL) {
        OnProcessVersionCheck(std::nullopt);
        return;
    }
    nonSecureWebFileClient_->GetFile(*OrvCore::HXSettings::VERSION_URL, {}, false,
                                     [this](const OrvCore::RJWebFileResponse& response) {
                                         OnProcessVersionCheck(response.StatusCode == 200 ? response.Data
                                                                                          : std::nullopt);
                                     });
}

void SessionManager::OnProcessVersionCheck(const std::optional<std::string>& body) {
    if (!versionChecking || NeedsForcedUpdate) {
        return;
    }
    std::optional<ServerVersionInfo> info;
    if (body) {
        if (auto value = Engine::Json::TryParse(*body); value && value->is_object()) {
            info = ServerVersionInfo::ReadJson(&value->as_object());
        }
    }
    if (!info) {
        // The version file did not come: the connection error, whose retry asks again.
        IsServerVersionInfoReady = false;
        ShowMessage("!!WARNING_CONNECTIONERROR", "!!WARNING_CONNECTIONERROR_DESC", "!!BUTTON_RETRY",
                    [this] { ExecuteStartVersionCheck(); }, true);
        return;
    }
    IsServerVersionInfoReady = true;
    versionChecking = false;
    const auto client = AppVersion::Parse(Engine::Application::version())
                            .value_or(*AppVersion::Parse("1.0"));
    if (!info->IsLegacyVersion(client)) {
        return;
    }
    const std::string legacy = info->getLegacyServerUrl(client, OrvCore::RJUtils::ServerTimeUtc());
    if (!legacy.empty()) {
        OrvCore::HXSettings::SetServerUrl(legacy);
        return;
    }
    NeedsForcedUpdate = true;
    ShowMessage("!!APP_NEEDS_UPDATE_TITLE", "!!APP_NEEDS_UPDATE_DESC", "!!BUTTON_OK", nullptr);
}

void SessionManager::ShowMessage(const std::string& titleKey, const std::string& bodyKey,
                                 const std::string& buttonKey, std::function<void()> callback, bool serverError) {
    const std::string title = OrvCore::OrvLocalization::Get(titleKey);
    const std::string body = OrvCore::OrvLocalization::Get(bodyKey);
    const std::string button = OrvCore::OrvLocalization::Get(buttonKey);
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            title, body, std::move(callback), button,
            serverError ? OrvCore::PopupPriority::ServerError : OrvCore::PopupPriority::Normal);
        return;
    }
    OrvCore::QFAssetBundleDownloader::Instance()->ShowMessage(title, body, std::move(callback), button);
}

void SessionManager::ShowDataError() {
    OrvCore::QFAssetBundleDownloader::Instance()->ShowMessage(
        "DATA ERROR", "Error loading data",
        [this] {
            if (session) {
                session->ReloadGame();
            } else {
                Session().ReloadGame();
            }
        },
        "Restart");
}

void SessionManager::ShowConnectionError() {
    if (!UserLoginFailed) {
        OnSessionUserLoginFail();
    }
}

void SessionManager::StartLoadingData() {
    loadingDataFinished = false;
    OrvCore::LoadingManager* loading = OrvCore::LoadingManager::HasInstance() ? OrvCore::LoadingManager::Instance() : nullptr;
    if (!loading) {
        Engine::Debug::LogError("no table loader in the scene");
        return;
    }
    loading->FeatureGatesLoadedEvent.Subscribe([] {
        Orv::GameFeatures::GameFeatureManager::Instance()->Initialize();
    });
    StartRoutine(loading->LoadAll([this] {
        loadingDataFinished = true;
        loadingDataFinishedEvent.Invoke();
    }));
}

// ---- archive completions -------------------------------------------------------------------------

void SessionManager::SaveBlueprintsURL(const std::optional<std::vector<std::uint8_t>>& data, int status) {
    blueprintURL.clear();
    if (status == 304) {
        SaveRawBlueprintData(std::nullopt, 304);
        return;
    }
    if (status == 200 && data) {
        blueprintURL = TextOf(data);
    }
    if (blueprintURL.empty() || IsNone(blueprintURL)) {
        // The main archive has no variant to fall back on: without it the tables cannot load.
        Engine::Debug::LogError("blueprint URL invalid: " + blueprintURL);
        blueprintLoadState = BlueprintLoadState::urlFailedToLoad;
        return;
    }
    blueprintLoadState = BlueprintLoadState::urlLoaded;
}

void SessionManager::SaveRawBlueprintData(const std::optional<std::vector<std::uint8_t>>&, int status) {
    // A current answer is only good with the archive on disk (a 304 reads it from there).
    const bool inPlace = (status == 200 || status == 304) && Engine::Files::Exists(blueprintZipPath);
    if (inPlace) {
        blueprintZip_.reset();
        UseZipBlueprints = true;
        blueprintLoadState = BlueprintLoadState::blueprintLoaded;
    } else {
        blueprintLoadState = BlueprintLoadState::blueprintFailedToLoad;
    }
}

void SessionManager::SaveLocalizationURL(const std::optional<std::vector<std::uint8_t>>& data, int status) {
    if (status == 304) {
        SaveRawLocalizationData(std::nullopt, 304);
        return;
    }
    localizationURL = TextOf(data);
    if (status != 200 || localizationURL.empty() || IsNone(localizationURL)) {
        Engine::Debug::LogError("localization URL invalid: " + localizationURL);
        blueprintLoadState = BlueprintLoadState::urlFailedToLoad;
        return;
    }
    blueprintLoadState = BlueprintLoadState::urlLoaded;
}

void SessionManager::SaveRawLocalizationData(const std::optional<std::vector<std::uint8_t>>&, int status) {
    if ((status != 200 && status != 304) || !Engine::Files::Exists(localizationZipPath)) {
        blueprintLoadState = BlueprintLoadState::blueprintFailedToLoad;
        return;
    }
    localizationZip_.reset();
    blueprintLoadState = BlueprintLoadState::blueprintLoaded;
}

// ---- reading tables -----------------------------------------------------------------------------

Engine::Zip::Archive* SessionManager::OpenZip(const std::string& zipPath,
                                              std::unique_ptr<Engine::Zip::Archive>& slot) {
    if (slot) {
        return slot.get();
    }
    if (zipPath.empty() || !Engine::Files::Exists(zipPath)) {
        Engine::Debug::LogWarning("Blueprints Zip File Does not exist: " + zipPath);
        return nullptr;
    }
    int code = 0;
    slot = Engine::Zip::Archive::Open(zipPath, &code);
    if (!slot) {
        Engine::Debug::LogWarning("Blueprints Zip File could not be opened: " + zipPath + " (" +
                                  Engine::Zip::ErrorText(code) + ")");
    }
    return slot.get();
}

std::optional<std::string> SessionManager::GetJsonStringFromZip(const std::string& path) {
    static constexpr std::string_view kFolder = "Blueprints/";
    if (path.size() <= kFolder.size() || path.compare(0, kFolder.size(), kFolder) != 0) {
        return std::nullopt;
    }
    std::string fileName = path.substr(kFolder.size());
    if (fileName.find_first_of("/\\") != std::string::npos) {
        return std::nullopt;
    }
    const std::string entry = "blueprints/" + fileName;
    const bool localization = entry == "blueprints/db_Localization.json";
    const std::string& zipPath = localization ? localizationZipPath : blueprintZipPath;
    // One archive serves both when the localisation comes in the blueprint zip.
    std::unique_ptr<Engine::Zip::Archive>& slot =
        localization && localizationZipPath != blueprintZipPath ? localizationZip_ : blueprintZip_;
    Engine::Zip::Archive* zip = OpenZip(zipPath, slot);
    int code = 0;
    std::optional<std::string> text = zip ? zip->Read(entry, &code) : std::nullopt;
    if (!text && zip) {
        Engine::Debug::LogWarning("Could not extract " + entry + " from " + zipPath + ": result " +
                                  std::to_string(code) + " (" + Engine::Zip::ErrorText(code) + ")");
    }
    if (!text && Engine::Files::Exists(zipPath) && !Engine::Zip::Validate(zipPath)) {
        Engine::Debug::LogWarning("file appears to be invalid. deleting to force re-download for: " +
                                  zipPath);
        slot.reset();
        Engine::Files::Delete(zipPath);
        Engine::Files::Delete(OrvCore::HXWebFileServer::ETagPathOf(zipPath));
    }
    return text;
}

void SessionManager::UnloadBlueprint() {
    blueprintZip_.reset();
    localizationZip_.reset();
}

std::string SessionManager::GetStreamingAssetsPath(const std::string& path) {
    return OrvCore::RJUtils::GetStreamingAssetsFile(path);
}
