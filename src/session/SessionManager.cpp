/*
 * Takes the player from the version check to READY through a state machine that Update advances
 * once per frame, then serves pause, resume, logout and the older save calls. Entering a state
 * sends its request; the archive completions leave their outcome in blueprintLoadState_, which a
 * later test in Update consumes, resets to none and answers with the next state. The main
 * blueprint zip is fetched before the login, the localisation and the variant zips after it,
 * because the variant list is asked for once the session is ready. The completions also fill
 * BlueprintsVariantLookup, and the table readers at the end use it to choose the archive on disk
 * that holds a table. Whoever adds a state must keep that handshake: clear the outcome, change the
 * state, and send the request last.
 */
#include "session/SessionManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <utility>

#include "characters/tables/SSGroupDataManager.h"
#include "content/audio/OrvMusicController.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/RJUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/IDataManager.h"
#include "core/data/Language.h"
#include "core/data/LoadingManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Zip.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "server/HXSettings.h"
#include "server/ServerVersionInfo.h"
#include "server/web/HXScenicWebFileClient.h"
#include "server/web/HXWebFileServer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionScreenViews.h"
#include "session/SessionServices.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"

namespace {

// The screens read the session through their view.
[[maybe_unused]] const bool viewInstalled = SessionScreenViews::InstallSessionView();

constexpr const char* kZipUrlPath = "kq_blueprint/get_blueprints_zip_url/";
constexpr const char* kBlueprintsZip = "blueprints.zip";
constexpr const char* kLocalizationZip = "localization.zip";

// A reply without a body reads as empty text, which the URL completions then refuse in the same
// way as an empty body.
std::string TextOf(const std::optional<std::vector<std::uint8_t>>& data) {
    return data ? std::string(data->begin(), data->end()) : std::string();
}

long long MemoryInUse() {
    return Engine::Platform::MemoryUse().allocated;
}

// Tells the word "none", in upper or lower case, from a real URL. The length is tested first so
// that the four index reads stay in range. Setting bit 0x20 lowers an ASCII capital: 'N' is 0x4E
// and becomes 0x6E, 'n'.
bool IsNone(const std::string& text) {
    return text.size() == 4 && (text[0] | 0x20) == 'n' && (text[1] | 0x20) == 'o' && (text[2] | 0x20) == 'n' &&
           (text[3] | 0x20) == 'e';
}

} // namespace

// Finds the name by walking the enum's member table. Callers use the result as a C string, so the
// names in that table have to end with a zero.
const char* SessionManager::StateName(States s) {
    for (const auto& member : Engine::EnumTraits<States>::members) {
        if (member.value == s) {
            return member.name.data();
        }
    }
    // A value outside the table still gives printable text, so logging a state cannot fail on a
    // null pointer.
    return "?";
}

// Runs the version file client's delivery routine on the manager component.
class SessionManagerRoutines final : public OrvCore::HXScenicWebFileClient::RoutineExecutor {
public:
    // Keeps a reference, so this object must not outlive the manager; the manager owns it through
    // routines_.
    explicit SessionManagerRoutines(SessionManager& owner) : owner_(owner) {}
    Engine::RoutineHandle StartRoutine(Engine::Routine routine) override {
        return owner_.StartRoutine(std::move(routine), "web file deliveries");
    }
    void StopRoutine(const Engine::RoutineHandle& handle) override { owner_.StopRoutine(handle); }

private:
    SessionManager& owner_;
};

SessionManager::SessionManager() = default;
// AttemptSave and AttemptConnection give their callbacks a weak_ptr to alive_ and test whether it
// has expired. It is the release of alive_ with this object that turns a late reply away, so
// nothing else should keep a lasting shared copy.
SessionManager::~SessionManager() {
    *alive_ = false;
}

namespace {

// The crash reports earlier runs left: each readable one is reported once, and all are deleted
// (one that cannot be read, unsent). Without analytics they stay for a later start.
void SendStoredCrashReports(QFAnalyticsManager* analytics) {
    if (!analytics) {
        return;
    }
    for (const Engine::CrashReports::Report& report : Engine::CrashReports::Stored()) {
        if (report.readable) {
            analytics->TrackClientCrash({report.stacktrace, report.time});
        }
        // Deleting in the same pass keeps a report from being sent again at the next start.
        Engine::CrashReports::Delete(report);
    }
}

} // namespace

void SessionManager::Awake() {
    Singleton::Awake();
    userLoginFailed_ = false;
    // Made before the web file client, which takes a reference to it.
    routines_ = std::make_unique<SessionManagerRoutines>(*this);
    nonSecureWebFileClient_ = std::make_unique<OrvCore::HXScenicWebFileClient>(*routines_);
}

void SessionManager::Start() {
    // The run keeps one manager; one that arrives with a later scene gives way (its start still
    // runs this frame, the object goes at the frame's end). Only a tagged one is a run's manager:
    // an untagged holder that a screen's setup places is not counted and never given way.
    if (gameObject()->tag == "SessionMgr" &&
        Engine::GameObject::FindGameObjectsWithTag("SessionMgr").size() > 1) {
        Destroy(gameObject());
    }
    // Only the connect scene's manager runs the road; one placed elsewhere (the tests of later
    // screens) is a holder that whoever placed it drives.
    if (!runsStartUp || !OrvCore::HXSettings::isInited) {
        return;
    }
    // The level and the collection sizes go out as 0 and -1 here, since no player data is read on
    // this path. HandleApplicationPause sends the same event with counted figures after a resume.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAppOpen("0", {{"collection_size", -1LL}, {"collection_max", -1LL}});
    }
    session.reset();
    // Both paths depend on the persistent folder, hence the isInited test above. The requests pass
    // the bare file names to the web file server, while the completions look for the archives at
    // these paths, so names and paths have to agree.
    blueprintZipPath = OrvCore::HXSettings::PERSISTENT_ASSETS_PATH + "/" + kBlueprintsZip;
    localizationZipPath = OrvCore::HXSettings::PERSISTENT_ASSETS_PATH + "/" + kLocalizationZip;
    IsServerVersionInfoReady = false;
    // SetState and not Transition: no start-up step has run yet whose time could be reported.
    SetState(States::START_VERSION_CHECK);
    initializePreLoginController_ = false;
}

void SessionManager::OnDestroy() {
    // The login-fail event belongs to the class and outlives this component, and its handler
    // captures this. Left subscribed, it would call into a destroyed manager.
    if (loginFailSubscribed_) {
        Session::OnSessionUserLoginFail().Unsubscribe(loginFailToken_);
        loginFailSubscribed_ = false;
    }
    session.reset();
    // Its delivery routine stops with this component.
    nonSecureWebFileClient_.reset();
    // The services hold this object as a follower, so it must be taken off before it goes.
    if (marketingSubscribed_) {
        SessionServices::Current().StopFollowingMarketingVariables(*this);
        marketingSubscribed_ = false;
    }
    Singleton::OnDestroy();
}

void SessionManager::OnMarketingVariablesLoaded() {
    StartRoutine(ApprovePushNotificationsDeferred());
}

Engine::Routine SessionManager::ApprovePushNotificationsDeferred() {
    // The platform asks for push approval itself; one frame is all this waits.
    co_await Engine::NextFrame{};
}

// The clock is read here and passed on, so the pause logic works from the time it is given.
void SessionManager::OnApplicationPause(bool paused) {
    HandleApplicationPause(paused, Engine::DateTime::Now());
}

void SessionManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        OrvCore::OrvMusicController::UpdateMusicStatus();
    }
}

void SessionManager::HandleApplicationPause(bool paused, Engine::DateTime now) {
    // Back in the game the music follows the player's setting again, ready or not.
    if (!paused) {
        OrvCore::OrvMusicController::UpdateMusicStatus();
    }
    // IsReady is true only with a session, which is why the code below uses session without a test
    // of its own. Before READY a pause is not recorded either.
    if (!IsReady()) {
        return;
    }
    SessionServices& services = SessionServices::Current();
    if (paused) {
        pauseTime_ = now;
        services.ScheduleLocalNotifications();
        return;
    }
    services.CancelLocalNotifications();
    // Without a recorded pause there is no length to measure, so the session count, the analytics
    // event and the currency update are left out; the server time below is still asked for.
    if (pauseTime_) {
        CheckSessionCount(now);
        // A null pointer stands both for resume analytics switched off and for no analytics
        // manager, so one test covers the two cases.
        QFAnalyticsManager* analytics = useResumeAnalytics ? QFAnalyticsManager::IfPresent() : nullptr;
        if (analytics) {
            const int level =
                PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->GetRankLevel() : 0;
            // The collection the player can complete: superstars the lists leave out do not count.
            long long groups = 0;
            if (SSGroupDataManager::HasInstance()) {
                for (const SSGroupData* group : SSGroupDataManager::Instance().GetDatabase()) {
                    if (group && group->InventoryPortraitState() != SSGroupData::PortraitState::Excluded) {
                        ++groups;
                    }
                }
            }
            // Counts the characters held in the save, 0 without a player script. Together with the
            // group count above it gives owned out of obtainable.
            const long long owned =
                PlayerInfoScript::HasInstance()
                    ? static_cast<long long>(PlayerInfoScript::Instance()->SaveData.ResourceData.Characters.size())
                    : 0;
            analytics->TrackAppOpen(std::to_string(level),
                                    {{"collection_size", owned}, {"collection_max", groups}});
        }
        RequestCurrencyUpdate();
    }
    // Asked for on each resume once ready, with or without a recorded pause, because the session
    // takes its server clock from the reply.
    session->GetServerTime();
}

// Counts a new session for the tutorial after a long enough pause. The comparison is strict: a
// pause of exactly SESSION_COUNT_PAUSE_SECONDS does not count, one second more does.
void SessionManager::CheckSessionCount(Engine::DateTime now) {
    if (!pauseTime_ || (now - *pauseTime_).TotalSeconds() <= SESSION_COUNT_PAUSE_SECONDS) {
        return;
    }
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        ++PlayerInfoScript::Instance()->SaveData.PlayerData->SessionCountForTutorial;
    }
}

// Ready needs three things together: a session, a finished login and the last start-up state.
// loginFinished can stand in for the session's own login flag, but not for the session itself.
bool SessionManager::IsReady() const {
    return session && (loginFinished || session->IsLoggedIn()) && state == States::READY;
}

bool SessionManager::IsLoggedIn() const {
    return session && (loginFinished || session->IsLoggedIn());
}

// Changes the state without a timing report. netState_ and the journey log are kept in step here,
// so a direct write to state bypasses both; use Transition when the time spent in the old state
// should be reported.
void SessionManager::SetState(States s) {
    Engine::Debug::Log(std::string("State: ") + StateName(s) + " time: " + Engine::DateTime::Now().ToString("HH:mm:ss.ff"));
    state = s;
    netState_ = StateName(s);
    Engine::Journey::Log(std::string("session ") + StateName(s));
}

void SessionManager::Transition(States next) {
    // Reported before SetState, while state still names the step that is ending; the other way
    // round the time would be booked on the next step.
    QFAnalyticsManager::ReportStartupTime(StateName(state), false, LoadTimerReportType::Initial);
    SetState(next);
}

void SessionManager::ReportMemory(const char* label, long long& slot) {
    // The slot is filled even without analytics, so the figure can be read later in either case.
    slot = MemoryInUse();
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackStartupBPProcessing(label, slot);
    }
}

// Records a state the first time it is passed. States come round again, such as
// LOAD_VARIANT_DICT_URL once per variant, so without the search the list would grow with repeats
// and stop being a count of distinct steps.
void SessionManager::InitProgIncrement(States s) {
    if (std::find(pastInitStates_.begin(), pastInitStates_.end(), s) == pastInitStates_.end()) {
        pastInitStates_.push_back(s);
    }
}

// The same record for the steps from the table load onwards, kept in its own list.
void SessionManager::UserLoadProgIncrement(States s) {
    if (std::find(pastUserLoadStates_.begin(), pastUserLoadStates_.end(), s) == pastUserLoadStates_.end()) {
        pastUserLoadStates_.push_back(s);
    }
}

// Created on first use, because the main zip is fetched before any session exists. The main and
// variant archives go through this server object, the localisation archive through the session's.
OrvCore::HXWebFileServer& SessionManager::webService() {
    if (!webService_) {
        webService_ = std::make_unique<OrvCore::HXWebFileServer>();
    }
    return *webService_;
}

void SessionManager::Login(const std::string& deviceId, const std::string& aliasId, const std::string& platformId,
                           const std::string& adId) {
    // Subscribed before the session is made, since that constructor starts the login at once. The
    // flag keeps a second login from adding a second handler.
    if (!loginFailSubscribed_) {
        loginFailToken_ = Session::OnSessionUserLoginFail().Subscribe([this] { OnSessionUserLoginFail(); });
        loginFailSubscribed_ = true;
    }
    // Cleared for the new attempt: ShowConnectionError stays silent while it is set.
    userLoginFailed_ = false;
    // Set ahead of the constructor, so that the state already reads LOGGING_IN when the login goes
    // out.
    SetState(States::LOGGING_IN);
    session = std::make_unique<Session>(CurrentVersion, deviceId, aliasId, platformId, adId);
    session->AttachGame(std::make_unique<Game>());
}

void SessionManager::OnSessionUserLoginFail() {
    // Kept besides raising the event, because ShowConnectionError uses it to raise a failure once
    // and not in each frame.
    userLoginFailed_ = true;
    OnUserLoginFail.Invoke();
}

// ---- the per-frame driver ----------------------------------------------------------------------

void SessionManager::Update() {
    // The session takes up its parked replies first, so the tests below see their results in the
    // same frame. Those tests are separate ifs in start-up order, so one frame may pass several
    // states: settings that have arrived lead through PATCHING to the localisation request without
    // waiting a frame.
    if (session) {
        session->OnUpdate();
    }
    if (state == States::START_VERSION_CHECK) {
        InitProgIncrement(state);
        versionCheckStarted_ = true;
        if (!needsForcedUpdate_ && !versionChecking_) {
            // Set before the call: with no version URL, OnProcessVersionCheck runs inside it and
            // ignores answers while this flag is false.
            versionChecking_ = true;
            ExecuteStartVersionCheck();
        }
        Transition(States::WAITING_FOR_VERSION_CHECK);
    }
    if (state == States::WAITING_FOR_VERSION_CHECK && !versionChecking_) {
        InitProgIncrement(state);
        // A forced update keeps the start-up in this state; the check is over, but no further step
        // is taken.
        if (!needsForcedUpdate_) {
            // The outcome is cleared and the state changed before the request is sent, so a
            // completion that runs inside GetBlueprintsURL keeps its result. The other request
            // steps follow the same order.
            blueprintLoadState_ = BlueprintLoadState::none;
            Transition(States::LOAD_BLUEPRINTS_DICT_URL);
            GetBlueprintsURL(std::nullopt);
        }
    }
    if (state == States::LOAD_BLUEPRINTS_DICT_URL && blueprintLoadState_ == BlueprintLoadState::urlLoaded) {
        InitProgIncrement(state);
        blueprintLoadState_ = BlueprintLoadState::none;
        Transition(States::LOAD_BLUEPRINTS_DICT);
        LoadBlueprintsData(std::nullopt);
    }
    // The URL state is accepted here as well, because a 304 to the URL request means the zip on
    // disk is current: SaveBlueprintsURL then goes straight to blueprintLoaded, and the download
    // state is skipped.
    if ((state == States::LOAD_BLUEPRINTS_DICT_URL || state == States::LOAD_BLUEPRINTS_DICT) &&
        blueprintLoadState_ == BlueprintLoadState::blueprintLoaded) {
        InitProgIncrement(state);
        blueprintLoadState_ = BlueprintLoadState::none;
        Transition(States::LOAD_BOOTSTRAP_DATA);
        // The segmentation table alone, from the main zip just obtained: it declares the variables
        // the login's segmentation reads.
        OrvCore::IDataManager* segmentationTable =
            OrvCore::LoadingManager::HasInstance() ? SessionServices::Current().SegmentationTable() : nullptr;
        if (segmentationTable) {
            StartRoutine(
                OrvCore::LoadingManager::Instance()->LoadOneDirect(segmentationTable, nullptr, [this] {
                    // The load ends some time later, when Logout may have set the state back. Only
                    // a start-up still waiting at this step is moved on.
                    if (state == States::LOAD_BOOTSTRAP_DATA) {
                        SetState(States::WAITING_FOR_USERID);
                    }
                }));
        } else {
            // Without a loader or a segmentation table there is nothing to wait for, so the login
            // step follows at once.
            SetState(States::WAITING_FOR_USERID);
        }
    }
    if (state == States::WAITING_FOR_USERID) {
        InitProgIncrement(state);
        // The social sign-in's start-up routine starts the login, once the platform id is ready.
        if (!initializePreLoginController_) {
            initializePreLoginController_ = true;
            if (!SessionServices::Current().StartSocialSignIn()) {
                Engine::Debug::LogError("no social sign-in manager of the game's: the login cannot start");
            }
        }
    }
    if (state == States::LOGGING_IN && session && session->IsLoggedIn()) {
        InitProgIncrement(state);
        playerId_ = session->PlayerID;
        session->GetServerSettingsAsync();
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->SetProfileUserId(playerId_);
        }
        // Guards against following twice when a second login passes here; OnDestroy uses the same
        // flag to stop following.
        if (!marketingSubscribed_) {
            marketingSubscribed_ = true;
            SessionServices::Current().FollowMarketingVariables(*this);
        }
        // The segmentation layer starts its provider once it has the player's id.
        SessionServices::Current().SetSegmentationUserId(playerId_);
        userIdSet_ = true;
        Transition(States::LOAD_SERVER_SETTINGS);
    }
    // Needs the server settings and also the session's own readiness, which includes the applied
    // segmentation variables. The variant list is asked for after this point.
    if (state == States::LOAD_SERVER_SETTINGS && session && session->IsServerSettingsLoaded() &&
        session->IsReady()) {
        InitProgIncrement(state);
        Transition(States::PATCHING);
    }
    if (state == States::PATCHING) {
        InitProgIncrement(state);
        // The timing is reported by hand, because the state below is assigned directly and not
        // through Transition.
        QFAnalyticsManager::ReportStartupTime(StateName(state), false, LoadTimerReportType::Initial);
        BlueprintsVariantLookup.clear();
        variantZips_.clear();
        blueprintLoadState_ = BlueprintLoadState::none;
        variantLoadIndex_ = 0;
        // The blueprint completions tell a variant from the main archive by this member, so a
        // value left from an earlier pass would make them take the wrong branch.
        blueprintVariantId.reset();
        blueprintUrl_.clear();
        localizationUrl_.clear();
        BlueprintsDict.clear();
        // A direct assignment: it writes no log line, and netState_ keeps the previous name until
        // the next SetState.
        state = States::LOAD_LOCALIZATIONS_URL;
        GetLocalizationURL();
    }
    if (state == States::LOAD_LOCALIZATIONS_URL && blueprintLoadState_ == BlueprintLoadState::urlLoaded) {
        InitProgIncrement(state);
        blueprintLoadState_ = BlueprintLoadState::none;
        Transition(States::LOAD_LOCALIZATIONS);
        LoadLocalizationsData();
    }
    if (state == States::LOAD_VARIANT_DICT_URL) {
        InitProgIncrement(state);
        if (blueprintLoadState_ == BlueprintLoadState::urlNoneLoaded) {
            // The server has no zip for this variant: skipped, without a timing report.
            SetState(States::LOAD_VARIANT_DICT);
            // Marked as loaded although nothing was fetched, so that the shared block below goes
            // on to the next variant in this same frame.
            blueprintLoadState_ = BlueprintLoadState::blueprintLoaded;
        } else if (blueprintLoadState_ == BlueprintLoadState::urlLoaded) {
            blueprintLoadState_ = BlueprintLoadState::none;
            Transition(States::LOAD_VARIANT_DICT);
            LoadBlueprintsData(blueprintVariantId);
        }
    }
    // The common way out of the localisation and of the variants: each pass starts the next
    // variant or, after the last one, the table load. The URL states are included for 304 answers,
    // which need no download.
    if ((state == States::LOAD_LOCALIZATIONS_URL || state == States::LOAD_LOCALIZATIONS ||
         state == States::LOAD_VARIANT_DICT_URL || state == States::LOAD_VARIANT_DICT) &&
        blueprintLoadState_ == BlueprintLoadState::blueprintLoaded) {
        // LoadBlueprintsData sets this mark, so memory is reported only if an archive has been
        // requested since the last report, and once per mark.
        if (profileBlueprintRequest_) {
            profileBlueprintRequest_ = false;
            ReportMemory("retrieve", memoryAtBlueprintArrival_);
        }
        blueprintLoadState_ = BlueprintLoadState::none;
        const std::vector<std::string>& variants = SessionServices::Current().BlueprintVariants();
        // The index is read before it is raised. With variants a and b, the finished localisation
        // gives index 0 and loads a, finished a gives 1 and loads b, and finished b gives 2, which
        // is past the end, so the data load starts.
        const std::size_t index = std::size_t(variantLoadIndex_);
        if (!variants.empty()) {
            ++variantLoadIndex_;
        }
        if (index < variants.size()) {
            blueprintVariantId = variants[index];
            Transition(States::LOAD_VARIANT_DICT_URL);
            GetBlueprintsURL(blueprintVariantId);
        } else {
            // Has to wait for the last variant. The lookup fills as the variants arrive, so an
            // earlier run would take the files of those still to come for unused ones.
            DeleteUnusedVariantFiles();
            // The cached zips are downloads: they stay out of the device's backups.
            OrvCore::RJUtils::SetiOSNoBackupFlagRecursively(
                std::filesystem::path(BlueprintsCachePath(std::string("x"))).parent_path().string());
            Transition(States::LOAD_DATA);
            StartLoadingData();
            dataLoadingStarted_ = true;
        }
    }
    if (blueprintLoadState_ == BlueprintLoadState::blueprintFailedToLoad ||
        blueprintLoadState_ == BlueprintLoadState::urlFailedToLoad) {
        // Reset first, so that one failure shows one message and not one per frame. This test
        // covers every state, while urlNoneLoaded is no failure and is left alone.
        blueprintLoadState_ = BlueprintLoadState::none;
        ShowDataError();
    }
    // The flag is set by FinishedLoadingData. The tables come before the saved state, so the fetch
    // starts only once the load has reported its end.
    if (state == States::LOAD_DATA && loadingDataFinished_ && session) {
        UserLoadProgIncrement(state);
        Transition(States::LOAD_GAMEDATA_FROM_SERVER);
        session->LoadGameFromNetwork();
    }
    if (state == States::LOAD_GAMEDATA_FROM_SERVER && session) {
        // Tested before the general failure, because an unreadable record needs its own message:
        // the connection is not at fault. Both tests repeat in each frame while the state holds,
        // so the two message functions guard against repeats themselves.
        if (session->SavedStateUnreadable()) {
            ShowSavedStateError();
        } else if (session->SavedStateFailed()) {
            ShowConnectionError();
        } else if ((!session->TheGame() || session->TheGame()->IsDoneServerAccess()) &&
                   session->FeatureGatesPostedToServer && session->BlueprintVariantsPostedToServer) {
            UserLoadProgIncrement(state);
            Transition(States::GET_CURRENCY);
            // Runs once for each pass through the road, since the state has already left this
            // branch.
            if (myOnReadyCallback) {
                myOnReadyCallback();
            }
        }
    }
    if (state == States::GET_CURRENCY && session && session->IsGetResourceDone) {
        UserLoadProgIncrement(state);
        QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
        // The stored mark asks for the device properties to be sent anew; it is then cleared, so
        // the next start takes the attribute update instead.
        if (PlayerInfoScript::LoadAnalyticsRepopulate()) {
            if (analytics) {
                analytics->SetDevicePropertiesForUser();
            }
            PlayerInfoScript::SaveAnalyticsRepopulate(false);
        } else if (analytics) {
            analytics->ForceUpdateUserAttributeForLeanplum();
        }
        if (analytics) {
            analytics->SetCrashReportingCustomMetaData();
        }
        Transition(States::READY);
        if (PlayerInfoScript::HasInstance()) {
            PlayerInfoScript::Instance()->SaveData.ResourceData.StartOwnedCharacterJourney();
        }
    }
    // The reply callback only stores a status. The waiting callback is run from here, within the
    // frame and after the state tests.
    if (saveToServerResponse_) {
        HandleSaveResponse();
    }
    if (attemptConnectionResponse_) {
        HandleConnectionResponse();
    }
}

void SessionManager::ExecuteStartVersionCheck() {
    if (!OrvCore::HXSettings::VERSION_URL) {
        // No address is handled like a file that did not arrive: the connection message with its
        // retry.
        OnProcessVersionCheck(std::nullopt);
        return;
    }
    // The client is released in OnDestroy, and a retry button may still call this afterwards.
    if (!nonSecureWebFileClient_) {
        return;
    }
    nonSecureWebFileClient_->GetFile(*OrvCore::HXSettings::VERSION_URL, {}, false,
                                     [this](const OrvCore::RJWebFileResponse& response) {
                                         // Any status but 200 drops the body, so an error page is
                                         // not parsed as version data.
                                         OnProcessVersionCheck(response.StatusCode == 200 ? response.Data
                                                                                          : std::nullopt);
                                     });
}

void SessionManager::OnProcessVersionCheck(const std::optional<std::string>& body) {
    // Ignores an answer that arrives when no check is running or when the update has already been
    // demanded.
    if (!versionChecking_ || needsForcedUpdate_) {
        return;
    }
    std::optional<ServerVersionInfo> info;
    if (body) {
        // A body that is not JSON, or whose top level is not an object, leaves info empty and is
        // handled like a missing file.
        if (auto value = Engine::Json::TryParse(*body); value && value->is_object()) {
            info = ServerVersionInfo::ReadJson(&value->as_object(), OrvCore::RJUtils::AmazonDevice());
        }
    }
    if (!info) {
        // The version file did not come: the connection error, whose retry asks again.
        IsServerVersionInfoReady = false;
        // versionChecking_ stays true while the message is up. That holds Update in
        // WAITING_FOR_VERSION_CHECK and lets the answer to the retry pass the guard at the top.
        ShowMessage("!!WARNING_CONNECTIONERROR", "!!WARNING_CONNECTIONERROR_DESC", "!!BUTTON_RETRY",
                    [this] { ExecuteStartVersionCheck(); }, true);
        return;
    }
    IsServerVersionInfoReady = true;
    serverVersionInfo_ = info;
    // From here Update may leave the waiting state. needsForcedUpdate_ is settled within this same
    // call, so the driver sees the two together.
    versionChecking_ = false;
    const AppVersion client = clientVersion();
    if (!info->IsLegacyVersion(client)) {
        return;
    }
    // A legacy client may still have a server of its own, chosen by its version and the server
    // time. A non-empty address switches the settings to it and the start-up goes on; an empty one
    // leads to the forced update.
    const std::string legacy = info->getLegacyServerUrl(client, OrvCore::RJUtils::ServerTimeUtc());
    if (!legacy.empty()) {
        OrvCore::HXSettings::SetServerUrl(legacy);
        return;
    }
    needsForcedUpdate_ = true;
    ShowMessage("!!APP_NEEDS_UPDATE_TITLE", "!!APP_NEEDS_UPDATE_DESC", "!!BUTTON_OK",
                [this] { OpenAppStoreURL(); });
}

std::string SessionManager::BuildNumberOf(const std::string& assetBundleUrl) {
    return ServerVersionInfo::BuildNumberOf(assetBundleUrl);
}

std::string SessionManager::GetClientBuildNumber() {
    return ServerVersionInfo::GetClientBuildNumber();
}

const std::string& SessionManager::GetClientBuildVersion() {
    return ServerVersionInfo::GetClientBuildVersion();
}

void SessionManager::OpenAppStoreURL() const {
    if (serverVersionInfo_ && serverVersionInfo_->updateUrl && !serverVersionInfo_->updateUrl->empty()) {
        Engine::Application::OpenURL(*serverVersionInfo_->updateUrl);
    }
}

std::optional<std::string> SessionManager::iOSAppStoreID() const {
    // Both are tested because a failed later check clears the ready flag but leaves the earlier
    // information in place.
    if (!IsServerVersionInfoReady || !serverVersionInfo_) {
        return std::nullopt;
    }
    return serverVersionInfo_->iOSAppStoreID;
}

void SessionManager::ShowMessage(const std::string& titleKey, const std::string& bodyKey,
                                 const std::string& buttonKey, std::function<void()> callback, bool serverError) {
    const std::string title = OrvCore::OrvLocalization::Get(titleKey);
    const std::string body = OrvCore::OrvLocalization::Get(bodyKey);
    const std::string button = OrvCore::OrvLocalization::Get(buttonKey);
    // The popup controller is preferred, since it can rank a server error above other messages.
    // Without one the asset downloader's box shows the same text, and the priority has no effect
    // there.
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            title, body, std::move(callback), button,
            serverError ? OrvCore::PopupPriority::ServerError : OrvCore::PopupPriority::Normal);
        return;
    }
    OrvCore::QFAssetBundleDownloader::Instance()->ShowMessage(title, body, std::move(callback), button);
}

// The texts are given directly and not looked up, as this error can come up before the
// localisation archive has been read.
void SessionManager::ShowDataError() {
    OrvCore::QFAssetBundleDownloader::Instance()->ShowMessage(
        "DATA ERROR", "Error loading data",
        [this] {
            if (session) {
                session->ReloadGame();
            } else {
                // A failure before the login has no session. A temporary one made without a login
                // is enough to ask for the reload.
                Session().ReloadGame();
            }
        },
        "Restart");
}

void SessionManager::ShowSavedStateError() {
    // Update calls this in each frame while the state is unreadable; the flag keeps a single
    // prompt up.
    if (showingSavedStateError_) {
        return;
    }
    showingSavedStateError_ = true;
    // Nothing is written back (the state never loaded), so the server's copy stays as it is. The
    // player may try again, which fetches the record anew, or leave.
    auto reload = [this] {
        // Cleared before the reload, so that a record that is still unreadable brings the prompt
        // back.
        showingSavedStateError_ = false;
        if (session) {
            session->ReloadGame();
        }
    };
    const std::string title = OrvCore::OrvLocalization::Get("!!SAVED_GAME_UNREADABLE_TITLE");
    const std::string body = OrvCore::OrvLocalization::Get("!!SAVED_GAME_UNREADABLE_DESC");
    // The controller offers retry and quit. The fallback box below has one button and so offers
    // the retry alone.
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowPrompt(
            title, body, reload, [] { Engine::Application::Quit(0); },
            OrvCore::OrvLocalization::Get("!!BUTTON_RETRY"), OrvCore::OrvLocalization::Get("!!BUTTON_QUIT"));
        return;
    }
    OrvCore::QFAssetBundleDownloader::Instance()->ShowMessage(
        title, body, reload, OrvCore::OrvLocalization::Get("!!BUTTON_RETRY"));
}

void SessionManager::ShowConnectionError() {
    // Update calls this in each frame after a failed fetch. The flag, set by the handler and
    // cleared by the next Login, makes it one event per login; a login that has already failed
    // raises nothing further.
    if (!userLoginFailed_) {
        OnSessionUserLoginFail();
    }
}

void SessionManager::StartLoadingData() {
    // Cleared first, otherwise the mark of an earlier load would let Update leave LOAD_DATA before
    // these tables are in. Without a loader it stays false and the start-up remains in that state.
    loadingDataFinished_ = false;
    OrvCore::LoadingManager* loading = OrvCore::LoadingManager::HasInstance() ? OrvCore::LoadingManager::Instance() : nullptr;
    if (!loading) {
        Engine::Debug::LogError("no table loader in the scene");
        return;
    }
    // The hand-over runs once and is never doubled by a second load.
    loading->FeatureGatesLoadedEvent.Unsubscribe(this, &SessionManager::OnFeatureGatesLoaded);
    loading->FeatureGatesLoadedEvent.Subscribe(this, &SessionManager::OnFeatureGatesLoaded);
    StartRoutine(loading->LoadAll([this] { FinishedLoadingData(); }));
}

// Takes itself off the event on its first call, so the screens and the features are set up once
// per load even if the event is raised again.
void SessionManager::OnFeatureGatesLoaded() {
    if (OrvCore::LoadingManager::HasInstance()) {
        OrvCore::LoadingManager::Instance()->FeatureGatesLoadedEvent.Unsubscribe(
            this, &SessionManager::OnFeatureGatesLoaded);
    }
    // The screen registry's paths follow the gates; then the game features register.
    if (UIManager::HasInstance()) {
        UIManager::Instance()->Init();
    }
    Orv::GameFeatures::GameFeatureManager::Instance()->Initialize();
}

void SessionManager::FinishedLoadingData() {
    // Update reads this mark to leave LOAD_DATA. The listeners, the memory figure and the crash
    // reports are dealt with here, before the next state test sees it.
    loadingDataFinished_ = true;
    loadingDataFinishedEvent.Invoke();
    ReportMemory("populate", memoryAfterTables_);
    SendStoredCrashReports(QFAnalyticsManager::IfPresent());
}

// ---- readiness, versions, logout -----------------------------------------------------------------

bool SessionManager::IsSaveDone() const {
    // With no session or no game there is no server access to wait for, so the answer is true.
    return !session || !session->TheGame() || session->TheGame()->IsDoneServerAccess();
}

std::string SessionManager::GetClientVersionString() {
    return Engine::Application::version();
}

const AppVersion& SessionManager::clientVersion() {
    // Parsed on the first call and kept afterwards. An empty text, or one that does not parse,
    // counts as version 1.0, so callers get a usable version in any case.
    if (!clientVersion_) {
        const std::string text = GetClientVersionString();
        clientVersion_ = AppVersion::Parse(text.empty() ? "1.0" : text).value_or(*AppVersion::Parse("1.0"));
    }
    return *clientVersion_;
}

const std::string& SessionManager::GetClientNativeVersion() {
    static const std::string version = Engine::Application::version();
    return version;
}

void SessionManager::Logout() {
    // The subscription goes together with the session; the next Login subscribes again because the
    // flag is down.
    if (loginFailSubscribed_) {
        Session::OnSessionUserLoginFail().Unsubscribe(loginFailToken_);
        loginFailSubscribed_ = false;
    }
    if (session) {
        // OnDestroy needs the session object, so it runs before the reset.
        session->OnDestroy();
    }
    session.reset();
    // Sets the road back to its first state, from which the next Update starts again.
    SetState(States::START_VERSION_CHECK);
}

// Starts a check outside the state machine, with the same guard as Update: not while one is
// running and not once an update is demanded. The state itself is left as it is.
void SessionManager::StartVersionCheck() {
    if (needsForcedUpdate_ || versionChecking_) {
        return;
    }
    versionChecking_ = true;
    ExecuteStartVersionCheck();
}

// ---- the older save and connection path ----------------------------------------------------------

namespace {
// Only the value 0 counts as no network; any other kind of connection is accepted.
bool DeviceHasNetwork() {
    return Engine::Device::Current().internetReachability != 0;
}
} // namespace

void SessionManager::SaveToServer(const std::optional<std::string>& gameData,
                                  std::function<void()> callback) {
    if (!session || !session->TheGame()) {
        return;
    }
    // Two ways to save. Without a callback the game object sends the data and reports through its
    // dialog flags; with one, the data and the callback are kept here and the result comes back
    // through Update.
    if (!callback) {
        session->TheGame()->SaveToServer(*session, gameData);
        return;
    }
    saveToServerData_ = gameData;
    saveToServerCallback_ = std::move(callback);
    AttemptSave();
}

void SessionManager::AttemptSave() {
    // Leaves without a word when there is no network, no session or no data. Nothing is sent then,
    // so the callback is not called.
    if (!DeviceHasNetwork() || !session || !saveToServerData_) {
        return;
    }
    // The reply may arrive after this manager is gone. The weak pointer does not keep it alive; it
    // only shows whether this may still be used.
    std::weak_ptr<bool> alive = alive_;
    session->WebFileServer().SaveGameData(*saveToServerData_,
                                          [this, alive](const OrvCore::RJWebFileResponse& r) {
                                              if (!alive.expired()) {
                                                  RecordSaveResponse(r);
                                              }
                                          });
}

// Only the status is kept; HandleSaveResponse reads it in the frame.
void SessionManager::RecordSaveResponse(const OrvCore::RJWebFileResponse& response) {
    saveToServerResponse_ = response.StatusCode;
}

void SessionManager::HandleSaveResponse() {
    // The slot is emptied before the callback runs, so a callback that starts another save does
    // not wipe out the new reply. Each status is thus handled once.
    const std::optional<int> status = std::exchange(saveToServerResponse_, std::nullopt);
    // Both 200 and 201 count as saved. Any other status is consumed without a call.
    if ((status == 200 || status == 201) && saveToServerCallback_) {
        saveToServerCallback_();
    }
}

void SessionManager::AttemptConnection(std::function<void()> callback) {
    // Unlike SaveToServer, this does nothing without a callback, as the callback is its only
    // result.
    if (!session || !callback || !session->TheGame()) {
        return;
    }
    attemptConnectionCallback_ = std::move(callback);
    AttemptConnection();
}

void SessionManager::AttemptConnection() {
    if (!DeviceHasNetwork() || !session) {
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    session->WebFileServer().GetServerVersion([this, alive](const OrvCore::RJWebFileResponse& r) {
        if (!alive.expired()) {
            RecordConnectionResponse(r);
        }
    });
}

void SessionManager::RecordConnectionResponse(const OrvCore::RJWebFileResponse& response) {
    attemptConnectionResponse_ = response.StatusCode;
}

void SessionManager::HandleConnectionResponse() {
    // Taken out before the callback for the same reason as the save status. Here only 200 counts
    // as a connection.
    const std::optional<int> status = std::exchange(attemptConnectionResponse_, std::nullopt);
    if (status == 200 && attemptConnectionCallback_) {
        attemptConnectionCallback_();
    }
}

void SessionManager::LoadFromServer() {
    if (session && session->TheGame()) {
        session->LoadGameFromNetwork();
    }
}

void SessionManager::DeleteFromServer() {
    if (session && session->TheGame()) {
        session->DeleteGameFromNetwork();
    }
}

void SessionManager::TestConnectivity() {
    if (session && session->TheGame()) {
        session->TestConnectivity();
    }
}

void SessionManager::DeleteLocal() {
    if (session && session->TheGame()) {
        Game::DestroyCache(session->ThePlayer());
    }
}

std::optional<AppVersion> SessionManager::GetServerVersion() const {
    // Reads the copy the game object holds and sends no request.
    if (session && session->TheGame()) {
        return session->TheGame()->MyServerVersion();
    }
    return std::nullopt;
}

std::optional<std::string> SessionManager::GetMyUserInfoJson() const {
    if (session && session->TheGame()) {
        return session->TheGame()->MyUserInfo();
    }
    return std::nullopt;
}

std::string SessionManager::GetPlayerDataPath(const std::string& fileName) const {
    // Without a logged-in player the result is an empty string, which callers have to test before
    // using it as a path.
    return session && session->ThePlayer() ? session->ThePlayer()->CacheFile(fileName) : std::string();
}

bool SessionManager::HasNewMessagesReady() const {
    return session && session->TheGame() && !session->TheGame()->MyMessages().empty();
}

// ---- archive completions -------------------------------------------------------------------------

void SessionManager::SaveBlueprintsURL(const std::optional<std::vector<std::uint8_t>>& data, int status) {
    // Cleared first, so that an answer without a URL cannot leave the previous archive's address
    // in use. This completion serves the main zip and the variants alike and tells them apart by
    // blueprintVariantId.
    blueprintUrl_.clear();
    // An unchanged answer carries no URL and needs none: the step that checks the copy on disk
    // runs directly.
    if (status == 304) {
        SaveRawBlueprintData(std::nullopt, 304);
        return;
    }
    if (status == 200 && data) {
        blueprintUrl_ = TextOf(data);
    }
    if (blueprintUrl_.empty() || IsNone(blueprintUrl_)) {
        const bool variant = blueprintVariantId && !blueprintVariantId->empty();
        // Separates a missing variant from a failure. For a variant, status 404 or the text "none"
        // skips it, while status 500 with no text is a failure; for the main archive each of these
        // is a failure.
        if (variant && (status == 404 || IsNone(blueprintUrl_))) {
            // The server has no zip for this variant: it is skipped.
            blueprintLoadState_ = BlueprintLoadState::urlNoneLoaded;
            return;
        }
        // The main archive has no variant to fall back on: without it the tables cannot load.
        Engine::Debug::LogError("blueprint URL invalid: " + blueprintUrl_);
        blueprintLoadState_ = BlueprintLoadState::urlFailedToLoad;
        return;
    }
    blueprintLoadState_ = BlueprintLoadState::urlLoaded;
}

// The bytes passed in are not used: the archive is opened at its cache path, for a download and
// for a 304 alike.
void SessionManager::SaveRawBlueprintData(const std::optional<std::vector<std::uint8_t>>&, int status) {
    if (blueprintVariantId && !blueprintVariantId->empty()) {
        const std::string& variant = *blueprintVariantId;
        const std::string zipPath = BlueprintsCachePath(variant);
        if (status != 200 && status != 304) {
            // The variant is skipped: it supplies no table this start, so its cached copy goes
            // with the unused variants' files once every variant has been fetched.
            Engine::Debug::LogError("variant blueprint was expected but not received. " +
                                    std::to_string(status));
            // Reported as loaded so that Update goes on. No entry is added to the lookup, so the
            // tables of this variant come from elsewhere, normally the main zip.
            blueprintLoadState_ = BlueprintLoadState::blueprintLoaded;
            return;
        }
        const std::string folder = std::filesystem::path(zipPath).parent_path().string();
        // Opened here just to list the entries and closed at the end of this branch;
        // GetJsonStringFromZip opens its own copy when a table is read.
        std::unique_ptr<Engine::Zip::Archive> zip = Engine::Zip::Archive::Open(zipPath);
        const std::vector<std::string> entries = zip ? zip->EntryNames() : std::vector<std::string>();
        // An archive that does not open and one without entries both end in the data error, since
        // the variant was promised but supplies nothing.
        if (entries.empty()) {
            Engine::Debug::LogError("Error reading blueprint variant ZIP. variant: " + variant +
                                    ", size: " + std::to_string(entries.size()) + " zipPath: " + zipPath +
                                    ", tempFolder: " + folder);
            blueprintLoadState_ = BlueprintLoadState::blueprintFailedToLoad;
            return;
        }
        std::string names;
        for (const std::string& entry : entries) {
            names += (names.empty() ? "" : "\n") + entry;
        }
        Engine::Debug::Log("Blueprint files in variant '" + variant + "' zip:\n" + names);
        for (const std::string& entry : entries) {
            if (auto previous = BlueprintsVariantLookup.find(entry);
                previous != BlueprintsVariantLookup.end()) {
                Engine::Debug::LogError("Multiple variants contain the same file '" + entry +
                                        "': this variant='" + variant + "', previous variant='" +
                                        previous->second + "'");
            }
            // Maps an entry name to the variant that supplies it. The last one wins: if variants a
            // and b both hold the same entry, it is read from b, the later in the list.
            BlueprintsVariantLookup[entry] = variant;
        }
        // Drops an archive opened from an earlier file, so the next table read opens the one just
        // stored. The main and localisation slots are reset for the same reason.
        variantZips_.erase(variant);
        UseZipBlueprints = true;
        blueprintLoadState_ = BlueprintLoadState::blueprintLoaded;
        return;
    }
    // A current answer is only good with the archive on disk (a 304 reads it from there).
    const bool inPlace = (status == 200 || status == 304) && Engine::Files::Exists(blueprintZipPath);
    if (inPlace) {
        blueprintZip_.reset();
        UseZipBlueprints = true;
        blueprintLoadState_ = BlueprintLoadState::blueprintLoaded;
    } else {
        blueprintLoadState_ = BlueprintLoadState::blueprintFailedToLoad;
    }
}

void SessionManager::SaveLocalizationURL(const std::optional<std::vector<std::uint8_t>>& data, int status) {
    if (status == 304) {
        SaveRawLocalizationData(std::nullopt, 304);
        return;
    }
    localizationUrl_ = TextOf(data);
    // There is no case to skip here as there is for a variant: without a usable localisation
    // address the start-up shows the data error.
    if (status != 200 || localizationUrl_.empty() || IsNone(localizationUrl_)) {
        Engine::Debug::LogError("localization URL invalid: " + localizationUrl_);
        blueprintLoadState_ = BlueprintLoadState::urlFailedToLoad;
        return;
    }
    blueprintLoadState_ = BlueprintLoadState::urlLoaded;
}

// Reads the localisation table at once and puts it into BlueprintsDict under its bare file name,
// so that GetJsonAsset finds it for "Blueprints/db_Localization.json". The bytes passed in are not
// used.
void SessionManager::SaveRawLocalizationData(const std::optional<std::vector<std::uint8_t>>&, int status) {
    // A current answer is only good with the archive on disk (a 304 reads it from there).
    if ((status != 200 && status != 304) || !Engine::Files::Exists(localizationZipPath)) {
        blueprintLoadState_ = BlueprintLoadState::blueprintFailedToLoad;
        return;
    }
    localizationZip_.reset();
    // Holds the result of the last zip step, open or read, for the error text below.
    int code = 0;
    std::unique_ptr<Engine::Zip::Archive> zip = Engine::Zip::Archive::Open(localizationZipPath, &code);
    const std::optional<std::string> text =
        zip ? zip->Read("blueprints/db_Localization.json", &code) : std::nullopt;
    std::optional<Engine::Json::Value> document = text ? DeserializeJSON(*text) : std::nullopt;
    if (document) {
        BlueprintsDict.insert_or_assign("db_Localization.json", std::move(*document));
        Engine::Debug::Log("loaded localization data");
    } else {
        // The start-up goes on: the table loader reports the missing table itself.
        Engine::Debug::LogError("localization data could not be read from " + localizationZipPath +
                                ": result " + std::to_string(code) + " (" + Engine::Zip::ErrorText(code) +
                                ")");
    }
    blueprintLoadState_ = BlueprintLoadState::blueprintLoaded;
}

void SessionManager::GetLocalizationURL() {
    // Relies on a session, which every way into PATCHING has. The last argument carries the
    // current language, while the file name stays the same for all languages.
    session->WebFileServer().GetAssetURL(
        kZipUrlPath, kLocalizationZip,
        [this](const auto& data, int status) { SaveLocalizationURL(data, status); },
        "localization_" + Engine::EnumToString(Language::currentLanguage()));
}

void SessionManager::LoadLocalizationsData() {
    session->WebFileServer().GetAssetData(
        localizationUrl_, kLocalizationZip,
        [this](const auto& data, int status) { SaveRawLocalizationData(data, status); });
}

// ---- reading tables -----------------------------------------------------------------------------

Engine::Zip::Archive* SessionManager::OpenZip(const std::string& zipPath,
                                              std::unique_ptr<Engine::Zip::Archive>& slot) {
    // An open archive stays in its slot and is reused for the following tables. The returned
    // pointer belongs to the slot and is valid until the slot is reset; after a failed open the
    // slot stays empty, so the next call tries again.
    if (slot) {
        return slot.get();
    }
    // The file is looked for only when it cannot be opened: the open itself finds it.
    int code = 0;
    if (!zipPath.empty()) {
        slot = Engine::Zip::Archive::Open(zipPath, &code);
    }
    if (!slot) {
        if (zipPath.empty() || !Engine::Files::Exists(zipPath)) {
            Engine::Debug::LogWarning("Blueprints Zip File Does not exist: " + zipPath);
        } else {
            Engine::Debug::LogWarning("Blueprints Zip File could not be opened: " + zipPath + " (" +
                                      Engine::Zip::ErrorText(code) + ")");
        }
    }
    return slot.get();
}

std::optional<std::string> SessionManager::GetJsonStringFromZip(const std::string& path) {
    static constexpr std::string_view kFolder = "Blueprints/";
    // The path has to begin with the folder and be longer than it, so "Blueprints/" alone gives
    // nothing.
    if (path.size() <= kFolder.size() || path.compare(0, kFolder.size(), kFolder) != 0) {
        return std::nullopt;
    }
    // Built without temporaries: this runs once for every table of every load.
    const std::string_view fileName = std::string_view(path).substr(kFolder.size());
    // Only a plain file name is accepted; a further folder in the path is refused before any
    // archive is touched.
    if (fileName.find('/') != std::string_view::npos || fileName.find('\\') != std::string_view::npos) {
        return std::nullopt;
    }
    static constexpr std::string_view kEntryFolder = "blueprints/";
    // Tables are read on the main thread, one at a time: the name is built in the room of the
    // last one.
    static thread_local std::string entry;
    // The folder is spelled in lower case inside the zip: "Blueprints/db_Localization.json"
    // becomes "blueprints/db_Localization.json". The lookup's keys are entry names in that form,
    // so the search needs this text and not the path.
    entry.assign(kEntryFolder).append(fileName);
    const bool localization = entry == "blueprints/db_Localization.json";
    // The localisation table is not searched for among the variants; it has its own archive. For
    // other tables a variant's entry takes precedence over the main zip.
    const auto variant = localization || BlueprintsVariantLookup.empty() ? BlueprintsVariantLookup.end()
                                                                          : BlueprintsVariantLookup.find(entry);
    // Declared outside the expression because zipPath is a reference. The assignment below yields
    // this variable itself, so the reference stays valid to the end of the method.
    std::string variantPath;
    const std::string& zipPath = localization                                ? localizationZipPath
                                 : variant != BlueprintsVariantLookup.end() ? (variantPath = BlueprintsCachePath(variant->second))
                                                                             : blueprintZipPath;
    // One archive serves both when the localisation comes in the blueprint zip.
    std::unique_ptr<Engine::Zip::Archive>& slot =
        variant != BlueprintsVariantLookup.end()                  ? variantZips_[variant->second]
        : localization && localizationZipPath != blueprintZipPath ? localizationZip_
                                                                  : blueprintZip_;
    Engine::Zip::Archive* zip = OpenZip(zipPath, slot);
    int code = 0;
    std::optional<std::string> text = zip ? zip->Read(entry, &code) : std::nullopt;
    // Logged only when the archive did open, as OpenZip has already reported one that did not.
    if (!text && zip) {
        Engine::Debug::LogWarning("Could not extract " + entry + " from " + zipPath + ": result " +
                                  std::to_string(code) + " (" + Engine::Zip::ErrorText(code) + ")");
    }
    // The web file server's check: the zip opens and, but for the localisation zip, its MD5 is
    // its stored e-tag. A broken one goes with its e-tag, so that the next start fetches it.
    if (!text && Engine::Files::Exists(zipPath) && !webService().ValidateZipFile(zipPath)) {
        Engine::Debug::LogWarning("file appears to be invalid. deleting to force re-download for: " +
                                  zipPath);
        // The archive is closed before its file is deleted, and the empty slot keeps later reads
        // from using it.
        slot.reset();
        webService().DeleteAssetAndETag(zipPath);
    }
    return text;
}

std::optional<Engine::Json::Value> SessionManager::GetJsonAssetFromZip(const std::string& path) {
    // An empty entry counts as a missing table, so it is not passed to the parser.
    const std::optional<std::string> text = GetJsonStringFromZip(path);
    return text && !text->empty() ? DeserializeJSON(*text) : std::nullopt;
}

std::optional<Engine::Json::Value> SessionManager::GetJsonAsset(const std::string& path) {
    static constexpr std::string_view kFolder = "Blueprints/";
    // Accepts the same form of path as the zip reader, a file directly under the folder, and looks
    // it up by its bare name.
    if (!path.starts_with(kFolder)) {
        return std::nullopt;
    }
    const std::string fileName = path.substr(kFolder.size());
    if (fileName.empty() || fileName.find_first_of("/\\") != std::string::npos) {
        return std::nullopt;
    }
    auto it = BlueprintsDict.find(fileName);
    if (it == BlueprintsDict.end()) {
        return std::nullopt;
    }
    // The document is moved out and its entry erased, which saves copying a large table. A second
    // call for the same name therefore gives nothing until the dictionary is filled again.
    Engine::Json::Value document = std::move(it->second);
    BlueprintsDict.erase(it);
    return document;
}

void SessionManager::ParseBluprintsData(const std::optional<std::string>& data) {
    if (data) {
        // Expects one object whose field names are the file names; a field already present is
        // replaced. Text that does not parse adds nothing, and the step still counts as loaded.
        if (std::optional<Engine::Json::Value> parsed = DeserializeJSON(*data);
            parsed && parsed->is_object()) {
            for (const auto& field : parsed->as_object()) {
                BlueprintsDict.insert_or_assign(std::string(field.key()), field.value());
            }
        }
    }
    blueprintLoadState_ = BlueprintLoadState::blueprintLoaded;
}

std::optional<Engine::Json::Value> SessionManager::DeserializeJSON(const std::string& json) {
    return Engine::Json::TryParse(json);
}

// Frees the parsed tables and closes the archives, so pointers from OpenZip end here. The paths
// and the variant lookup stay, and a later zip read opens its archive again.
void SessionManager::UnloadBlueprint() {
    BlueprintsDict.clear();
    blueprintZip_.reset();
    localizationZip_.reset();
    variantZips_.clear();
}

// ---- blueprint variants ---------------------------------------------------------------------------

std::string SessionManager::BlueprintAssetName(const std::optional<std::string>& variantId) {
    return variantId ? "blueprints@" + *variantId + ".zip" : std::string(kBlueprintsZip);
}

std::string SessionManager::BlueprintsCachePath(const std::optional<std::string>& variantId) const {
    if (!variantId) {
        return blueprintZipPath;
    }
    // Variant zips lie beside the main one. Until Start has set the main path, the persistent
    // folder stands in. Callers that need just this folder pass a dummy id and take the parent
    // path.
    const std::filesystem::path folder =
        blueprintZipPath.empty() ? std::filesystem::path(OrvCore::HXSettings::PERSISTENT_ASSETS_PATH)
                                 : std::filesystem::path(blueprintZipPath).parent_path();
    return (folder / BlueprintAssetName(variantId)).string();
}

// The id becomes part of a file name, so a separator or ".." could place the file outside the
// cache folder. The test is plain: "a..b" is refused too, and so is an empty id.
bool SessionManager::IsUsableVariantId(const std::string& variantId) {
    return !variantId.empty() && variantId.find_first_of("/\\") == std::string::npos &&
           variantId.find("..") == std::string::npos;
}

std::optional<std::string> SessionManager::VariantOfCacheFile(const std::string& fileName) {
    // Only the file's own name counts, and only in the exact form the cache writes: a folder
    // whose path holds an "@" must not make the main zip look like a variant's.
    static constexpr std::string_view kPrefix = "blueprints@";
    std::string_view name = fileName;
    // Both endings are tried, so a variant's stored e-tag file is recognised along with its zip
    // and is removed with it.
    for (std::string_view extension : {std::string_view(".zip"), std::string_view(".etag")}) {
        if (name.size() > kPrefix.size() + extension.size() && name.starts_with(kPrefix) &&
            name.ends_with(extension)) {
            return std::string(name.substr(kPrefix.size(), name.size() - kPrefix.size() - extension.size()));
        }
    }
    return std::nullopt;
}

void SessionManager::GetBlueprintsURL(const std::optional<std::string>& variantId) {
    if (variantId && !IsUsableVariantId(*variantId)) {
        Engine::Debug::LogError("blueprint variant id not usable as a file name: " + *variantId);
        // An id that cannot be used is treated like a variant the server does not have, so Update
        // skips it and the start-up goes on.
        blueprintLoadState_ = BlueprintLoadState::urlNoneLoaded;
        return;
    }
    // The completion takes no id and reads blueprintVariantId, so Update sets that member before
    // calling this for a variant.
    webService().GetAssetURL(
        kZipUrlPath, BlueprintAssetName(variantId),
        [this](const auto& data, int status) { SaveBlueprintsURL(data, status); },
        variantId ? *variantId : std::string("Default"));
}

void SessionManager::LoadBlueprintsData(const std::optional<std::string>& variantId) {
    ReportMemory("pre_retrieve", memoryAtBlueprintRequest_);
    // Lets Update report the memory once after the archive has arrived, to be set against the
    // figure taken just above.
    profileBlueprintRequest_ = true;
    Engine::Debug::Log("LoadBlueprintsData...............");
    // The address was left in blueprintUrl_ by SaveBlueprintsURL, so this may follow only a
    // urlLoaded outcome.
    webService().GetAssetData(blueprintUrl_, BlueprintAssetName(variantId),
                              [this](const auto& data, int status) { SaveRawBlueprintData(data, status); });
}

void SessionManager::DeleteUnusedVariantFiles() {
    auto lower = [](std::string text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    std::vector<std::string> inUse;
    // A variant appears once for each entry it supplies; the repeats do no harm, as the list is
    // only searched. A variant whose entries were all taken over by later ones is missing here and
    // counts as unused.
    for (const auto& [entry, variant] : BlueprintsVariantLookup) {
        inUse.push_back(lower(variant));
    }
    const std::filesystem::path folder =
        std::filesystem::path(BlueprintsCachePath(std::string("x"))).parent_path();
    // With an error code, a folder that cannot be opened gives an empty loop and not an exception.
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
        const std::optional<std::string> variant = VariantOfCacheFile(file.path().filename().string());
        // Other files in the folder, the main zip among them, do not have the variant form and are
        // passed over.
        if (!variant || !file.is_regular_file(ec)) {
            continue;
        }
        // Both sides are in lower case, so a file whose name differs from a used id only in its
        // capitals is kept.
        if (std::find(inUse.begin(), inUse.end(), lower(*variant)) == inUse.end()) {
            Engine::Debug::Log("deleting unused variant '" + *variant + "' file: " + file.path().string());
            Engine::Files::Delete(file.path().string());
        }
    }
}

std::string SessionManager::GetStreamingAssetsPath(const std::string& path) {
    return OrvCore::RJUtils::GetStreamingAssetsFile(path);
}
