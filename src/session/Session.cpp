#include "session/Session.h"

#include <filesystem>
#include <string_view>

#include "core/RJUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/GameFeature.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "server/HXServer.h"
#include "server/OrvHttpHealthMonitor.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "server/web/HXWebFileServer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/SessionManager.h"
#include "session/SessionServices.h"
#include "session/economy/CurrencyManager.h"
#include "session/player/QFPVEProgressionData.h"

namespace {

Session::ProgressLoadStep& RegisteredProgressLoadStep() {
    static Session::ProgressLoadStep step;
    return step;
}

const Engine::Json::Object& DataOr(const Engine::Json::Object& reply) {
    if (auto it = reply.find("data"); it != reply.end() && it->value().is_object()) {
        return it->value().as_object();
    }
    return reply;
}

// The server client of SessionManager's current session, or null when there is none.
HXServer* CurrentSessionServer() {
    if (!SessionManager::HasInstance()) {
        return nullptr;
    }
    SessionManager* manager = SessionManager::Instance();
    return manager ? HXServer::For(manager->session.get()) : nullptr;
}

} // namespace

// ---- Player ------------------------------------------------------------------------------------

Player::Player(std::string id, bool fresh) : playerId(std::move(id)), isNew(fresh) {
    Engine::Debug::Log("new player: " + playerId + " isNew: " + (isNew ? "True" : "False"));
    cacheDir = Engine::Application::persistentDataPath() + "/" + PlayerFolder();
}

std::unique_ptr<Player> Player::LoadFromDataDict(const Engine::Json::Object& reply) {
    const auto& data = DataOr(reply);
    const auto* id = data.if_contains("user_id");
    const auto* fresh = data.if_contains("is_new");
    if (!id || !id->is_string() || id->as_string().empty() || !fresh || !fresh->is_bool()) {
        return nullptr;
    }
    // The id names the player's cache folder: nothing that could leave the data folder.
    const std::string text(id->as_string());
    if (text.find_first_of("/\\") != std::string::npos || text.find("..") != std::string::npos) {
        return nullptr;
    }
    return std::make_unique<Player>(text, fresh->as_bool());
}

std::string Player::LastPlayedFile() {
    return Engine::Application::persistentDataPath() + "/" + LAST_PLAYED;
}

void Player::SaveLocally() const {
    std::error_code ec;
    std::filesystem::create_directories(cacheDir, ec);
    Engine::Files::WriteAllText(LastPlayedFile(), PlayerFolder());
}

// ---- Session -----------------------------------------------------------------------------------

Engine::Event<>& Session::OnSessionUserLoginFail() {
    static Engine::Event<> event;
    return event;
}

Session::Session() {
    HXServer::currentServer = &CurrentSessionServer;
}

Session::Session(int, std::string deviceId, std::string aliasId, std::string platformId, std::string adid)
    : deviceId_(std::move(deviceId)), aliasId_(std::move(aliasId)), platformId_(std::move(platformId)),
      adId_(std::move(adid)) {
    HXServer::currentServer = &CurrentSessionServer;
    // The device facts (its name goes with the saved-game upload) and the date culture of the
    // replies; the tables switch dates to the invariant culture when they are first made.
    OrvCore::RJUtils::Init("en-US");
    Engine::Debug::Log("Trying to create the session...");
    // The segmentation layer starts its provider once this session's player is logged in; the
    // gates and variants it then applies are posted to the server.
    SessionServices& services = SessionServices::Current();
    services.StartSegmentation();
    services.FollowSegmentation(*this);
    Engine::Debug::Log("Starting to User login");
    Login();
}

Session::~Session() {
    *alive_ = false;
    SessionServices::Current().StopFollowingSegmentation(*this);
}

HXServer& Session::Server() {
    if (!server_) {
        server_ = std::make_unique<HXServer>();
    }
    return *server_;
}

HXAuth& Session::Auth() {
    if (!auth_) {
        auth_ = std::make_unique<HXAuth>();
    }
    return *auth_;
}

OrvCore::HXWebFileServer& Session::WebFileServer() {
    if (!webFileServer_) {
        webFileServer_ = std::make_unique<OrvCore::HXWebFileServer>();
    }
    return *webFileServer_;
}

void Session::AttachGame(std::unique_ptr<Game> g) {
    game = std::move(g);
    if (game && player) {
        game->SetPlayer(player.get());
    }
}

bool Session::IsReady() const {
    return _finishedLogin && SessionServices::Current().IsSegmentationReady();
}

void Session::ReloadGame() {
    reloadRequested = false;
    ++ReloadGameCalls;
    Engine::Journey::Log("reload game");
    if (Engine::SceneManager::GetBuildIndexByName("AppReloadScene") >= 0) {
        Engine::SceneManager::LoadScene("AppReloadScene");
    } else {
        Engine::Debug::LogWarning("Session.ReloadGame: \"AppReloadScene\" is not in the build list");
    }
}

void Session::Login(bool retry) {
    ++loginAttempts_;
    std::weak_ptr<bool> alive = alive_;
    auto parked = [this, alive](const Engine::Json::Object* dict, int) {
        if (alive.expired()) {
            return;
        }
        loginReply_ = dict ? std::optional(*dict) : std::nullopt;
        loginReplied_ = true;
    };
    // A login whose reply was lost goes out again identically: the server may have created the
    // account already, and answers the same form with the reply it kept (a new player stays new).
    if (retry) {
        Auth().RetryLogin(*this, parked, deviceId_, aliasId_, platformId_, adId_);
    } else {
        Auth().AuthUser(*this, parked, deviceId_, aliasId_, platformId_, adId_);
    }
}

void Session::OnUpdate() {
    if (!_finishedLogin) {
        if (player) {
            Engine::Debug::Log("User logged In");
            _finishedLogin = true;
        } else if (loginReplied_) {
            loginReplied_ = false;
            const Engine::Json::Object reply = loginReply_.value_or(Engine::Json::Object());
            // No readable reply at all (a 503 page, a cut connection) counts as a network error.
            const bool networkError = !loginReply_ || HXServer::IsNetworkError(&reply);
            const auto* e = reply.if_contains("error");
            const auto* verdict = reply.if_contains("success");
            const std::string error = e                               ? Engine::Json::ToText(*e)
                                      : verdict && !verdict->is_bool() ? "\"success\" is neither true nor false"
                                                                       : "Unknown";
            if (LoginSucceeded(loginReply_ ? &reply : nullptr)) {
                AcceptLogin(reply);
            }
            if (!player) {
                Engine::Debug::LogError("gcAuth call returned successfully, but success was FALSE.  Error: '" + error +
                                        "'.  Is it a Network Error? " + (networkError ? "True" : "False"));
                if (networkError && loginAttempts_ <= LOGIN_RETRIES) {
                    Login(true);
                } else {
                    OnSessionUserLoginFail().Invoke();
                }
            }
        }
    }
    while (!fileReplies_.empty()) {
        auto [key, response] = std::move(fileReplies_.front());
        fileReplies_.pop_front();
        OrvHttpHealthMonitor::UpdateStatus(response.StatusCode);
        if (key == LOAD_GAME) {
            ProcessSavedState(response);
        }
    }
}

bool Session::LoginSucceeded(const Engine::Json::Object* reply) {
    if (!reply || HXServer::IsNetworkError(reply)) {
        return false;
    }
    const auto* s = reply->if_contains("success");
    if (!s) {
        // A server that reports nothing went wrong has let the player in; one that names an
        // error without a verdict has not.
        return !reply->contains("error");
    }
    // A verdict of another type (a text, a number, null) is not read as either: refused.
    return s->is_bool() && s->as_bool();
}

void Session::AcceptLogin(const Engine::Json::Object& reply) {
    // A reply that says success but names no player is a failed login (the caller raises it).
    player = Player::LoadFromDataDict(reply);
    if (!player) {
        return;
    }
    // A new account must not carry the device properties of whoever played on this device before.
    if (player->isNew) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->ClearDevicePropertiesForUser();
        }
    }
    const auto& data = DataOr(reply);
    if (const auto* method = data.if_contains("auth_method"); method && method->is_string()) {
        authMethod = std::string(method->as_string());
    }
    if (const auto* token = data.if_contains("session_token"); token && token->is_string()) {
        OrvCore::KQMultiplayer::sessionToken = std::string(token->as_string());
    }
    if (const auto* time = data.if_contains("session_token_time"); time && time->is_int64()) {
        OrvCore::KQMultiplayer::sessionTokenTime = time->as_int64();
    }
    if (const auto* country = data.if_contains("country_code"); country && country->is_string()) {
        OrvCore::KQMultiplayer::country_code = std::string(country->as_string());
    }
    PlayerID = player->playerId;
    if (game) {
        game->SetPlayer(player.get());
    }
    player->SaveLocally();
    WebFileServer().Username(Auth().userName);
    WebFileServer().SetPlayerInfo(player->playerId, player->CacheDir());
    Engine::Journey::Log("login " + player->playerId + (player->isNew ? " new" : " returning"));
    // Variables applied before there was a player (a refresh after a reload) are posted now;
    // otherwise their update posts them.
    if (SessionServices::Current().IsSegmentationReady()) {
        OnFeatureGatesUpdated();
        OnBlueprintVariantsUpdated();
    }
}

void Session::GetServerSettingsAsync() {
    ++settingsAttempts_;
    std::weak_ptr<bool> alive = alive_;
    Server().GetSettings([this, alive](const Engine::Json::Object* dict, int status) {
        if (alive.expired()) {
            return;
        }
        OrvHttpHealthMonitor::UpdateStatus(status);
        const Engine::Json::Value* data = dict ? dict->if_contains("data") : nullptr;
        if (status == 200 && data && data->is_object()) {
            serverSettings = data->as_object();
            serverSettingsLoaded = true;
            return;
        }
        // Without its settings the start-up cannot go on: a few more tries, then the connection error.
        if (settingsAttempts_ <= SETTINGS_RETRIES) {
            GetServerSettingsAsync();
        } else {
            OnSessionUserLoginFail().Invoke();
        }
    });
}

void Session::GetServerTime() {
    Server().GetTime([](const Engine::Json::Object* dict, int status) {
        OrvHttpHealthMonitor::UpdateStatus(status);
        ApplyServerTime(dict, status);
    });
}

bool Session::ApplyServerTime(const Engine::Json::Object* reply, int status) {
    if (!reply || status != 200) {
        return false;
    }
    const Engine::Json::Value* data = reply->if_contains("data");
    const Engine::Json::Value* time =
        data && data->is_object() ? data->as_object().if_contains("server_time") : nullptr;
    if (!time || !time->is_string()) {
        return false;
    }
    const Engine::DateTime none;
    const Engine::DateTime when = OrvCore::RJUtils::ParseDateTime(std::string_view(time->as_string()), none);
    if (when == none) {
        Engine::Debug::LogWarning("server time could not be read: " + std::string(time->as_string()));
        return false;
    }
    OrvCore::RJUtils::UpdateServerTime(when);
    return true;
}

void Session::OnFeatureGatesUpdated() {
    if (!player) {
        Engine::Debug::LogWarning("updating feature gates, but player isn't logged in yet!");
        return;
    }
    if (isPostingFeatureGate) {
        needsPostingFeatureGate = true;
        return;
    }
    isPostingFeatureGate = true;
    std::weak_ptr<bool> alive = alive_;
    Server().PostFeatureGateUpdate(SessionServices::Current().FeatureGates(),
                                   [this, alive](const Engine::Json::Object*, int) {
                                       if (alive.expired()) {
                                           return;
                                       }
                                       FeatureGatesPostedToServer = true;
                                       isPostingFeatureGate = false;
                                       if (needsPostingFeatureGate) {
                                           needsPostingFeatureGate = false;
                                           OnFeatureGatesUpdated();
                                       }
                                   });
}

void Session::OnBlueprintVariantsUpdated() {
    if (!player) {
        Engine::Debug::LogWarning("updating blueprint variants, but player isn't logged in yet!");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    Server().PostBlueprintVariantsUpdate(SessionServices::Current().BlueprintVariants(),
                                         [this, alive](const Engine::Json::Object*, int) {
                                             if (!alive.expired()) {
                                                 BlueprintVariantsPostedToServer = true;
                                             }
                                         });
}

void Session::LoadGameFromNetwork() {
    if (!game) {
        return;
    }
    game->_finishedAccess = false;
    savedStateFailed = false;
    savedStateUnreadable = false;
    std::weak_ptr<bool> alive = alive_;
    WebFileServer().GetGameData([this, alive](const OrvCore::RJWebFileResponse& response) {
        if (!alive.expired()) {
            fileReplies_.emplace_back(LOAD_GAME, response);
        }
    });
}

void Session::ProcessSavedState(const OrvCore::RJWebFileResponse& response) {
    const int status = response.StatusCode;
    if (status == 304) {
        // The saved state is not kept on the device, so "unchanged" leaves nothing to load: ask
        // again for the whole record.
        Engine::Debug::Log("Server returned status 304. Fetching the whole saved state");
        WebFileServer().DeleteETagFile();
        LoadGameFromNetwork();
        return;
    }
    game->_finishedAccess = true;
    if (status == 404) {
        Engine::Debug::Log("Server returned status 404. Loading from local data");
        Engine::Debug::Log("Initializing new game");
        WebFileServer().DeleteETagFile();
        Engine::Json::Object playerData;
        playerData["PlayerId"] = PlayerID;
        StartNewPlayer(std::move(playerData));
        return;
    }
    if (status != 200) {
        Engine::Debug::Log("What is going on? This is not an expected outcome: response status " +
                           std::to_string(status) + " Network down: " + (response.NetworkDown ? "True" : "False"));
        savedStateFailed = true;
        return;
    }
    Engine::Debug::Log("Server returned success (gamedata). Loading from network response");
    std::optional<Engine::Json::Value> parsed = Engine::Json::TryParse(response.Data.value_or(""));
    if (!parsed || !parsed->is_object() || !parsed->as_object().contains("version")) {
        Engine::Debug::LogError("Server returned invalid gamedata: " + response.Data.value_or(""));
        savedStateFailed = true;
        savedStateUnreadable = true;
        return;
    }
    Engine::Json::Object& reply = parsed->as_object();
    const Engine::Json::Value* pd = reply.if_contains("player_data");
    const Engine::Json::Value* cd = pd && pd->is_object() ? pd->as_object().if_contains("client_data") : nullptr;
    if (!cd || !cd->is_string()) {
        Engine::Debug::LogError("Server returned save game with no client_data: " + response.Data.value_or(""));
        savedStateFailed = true;
        savedStateUnreadable = true;
        return;
    }
    if (cd->as_string().starts_with("new")) {
        StartNewPlayer(pd->as_object());
        return;
    }
    if (!PlayerInfoScript::Load(reply)) {
        // A partly read state must never be written back over the server's copy.
        savedStateFailed = true;
        savedStateUnreadable = true;
        return;
    }
    StartServerLoadActions();
}

void Session::StartNewPlayer(Engine::Json::Object playerData) {
    playerData["client_data"] = PlayerInfoScript::NewSaveDocument(PlayerID);
    Engine::Json::Object reply;
    reply["version"] = 1;
    reply["player_data"] = std::move(playerData);
    if (!PlayerInfoScript::Load(reply)) {
        savedStateFailed = true;
        return;
    }
    StartServerLoadActions();
}

// ---- the after-login load queue --------------------------------------------------------------------

void Session::RegisterProgressLoadStep(ProgressLoadStep step) {
    RegisteredProgressLoadStep() = std::move(step);
}

void Session::AddServerLoadAction(ServerLoadAction step) {
    if (IsGetResourceDone) {
        Engine::Debug::LogError("cannot add a new load step, get resource is already done.");
        return;
    }
    if (!serverLoadActions) {
        serverLoadActions = std::make_unique<std::deque<ServerLoadAction>>();
    }
    serverLoadActions->push_back(std::move(step));
}

void Session::LoadStep(const char* request, OrvCore::KQMPMessageType messageType,
                       OrvCore::MessageCallback done) {
    auto op = Multiplayer::Multiplayer::GenericRequest(*this, request, std::nullopt, std::move(done));
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        bus->BlockTillMessage(messageType, nullptr, op);
    }
    op->Execute();
}

void Session::StartServerLoadActions() {
    using OrvCore::KQMPMessageType;
    static constexpr std::pair<const char*, KQMPMessageType> kSteps[] = {
        {"qf_userdata/get_all_user_currency", KQMPMessageType::GET_ALL_CURRENCY},
        {"qf_userdata/get_user_xp", KQMPMessageType::GET_XP},
        {"qf_userdata/get_all_user_posters", KQMPMessageType::GET_ALL_POSTERS},
        {"pve/progress", KQMPMessageType::GET_PVE_PROGRESS},
        {"weapons/owned", KQMPMessageType::GET_OWNED_WEAPONS},
        {"kq_multiplayer/superstars/get", KQMPMessageType::GET_ALL_WRESTLERS},
        {"offers/get_offers", KQMPMessageType::GET_OFFERS},
    };
    SessionHooks::EnsureInstalled();
    std::deque<ServerLoadAction> steps;
    for (const auto& [request, type] : kSteps) {
        if (std::string_view(request) == "pve/progress") {
            // The campaign progress sends its own fetch, which blocks on the same message.
            if (ProgressLoadStep progress = RegisteredProgressLoadStep()) {
                steps.push_back([this, progress = std::move(progress)](OrvCore::MessageCallback done) {
                    progress(*this, done);
                });
            }
            continue;
        }
        steps.push_back([this, request, type](OrvCore::MessageCallback done) {
            // The balances, the rank XP and the posters come through the currency manager when it
            // runs for this session; the same request, sent as it sends it.
            if (type == KQMPMessageType::GET_ALL_CURRENCY || type == KQMPMessageType::GET_XP ||
                type == KQMPMessageType::GET_ALL_POSTERS) {
                CurrencyManager* currencies =
                    CurrencyManager::HasInstance() ? CurrencyManager::Instance() : nullptr;
                SessionManager* manager =
                    SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
                if (currencies && manager && manager->session.get() == this) {
                    if (type == KQMPMessageType::GET_ALL_CURRENCY) {
                        currencies->RefreshCurrency(std::move(done));
                    } else if (type == KQMPMessageType::GET_XP) {
                        currencies->GetPlayerRankXP(std::move(done));
                    } else {
                        currencies->GetAllPosters(std::move(done));
                    }
                    return;
                }
            }
            LoadStep(request, type, done);
        });
    }
    steps.push_back([this](OrvCore::MessageCallback done) {
        auto op = Multiplayer::Multiplayer::GetPlayerProfile(*this, std::move(done));
        if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
            bus->BlockTillMessage(KQMPMessageType::GET_PLAYER_PROFILE, nullptr, op);
        }
        op->Execute();
    });
    if (Orv::GameFeatures::GameFeatureManager::HasInstance() &&
        Orv::GameFeatures::GameFeatureManager::Instance()->IsInitialized()) {
        for (auto* feature : Orv::GameFeatures::GameFeatureManager::Instance()->GetFeatures()) {
            for (auto& step : feature->GetServerLoadSteps()) {
                steps.push_back(std::move(step));
            }
        }
    }
    // Steps added before the queue started run after the fixed ones.
    if (serverLoadActions) {
        for (auto& step : *serverLoadActions) {
            steps.push_back(std::move(step));
        }
    }
    serverLoadActions = std::make_unique<std::deque<ServerLoadAction>>(std::move(steps));
    ProcessNextServerLoadAction(false, nullptr);
}

void Session::ProcessNextServerLoadAction(bool, const Engine::Json::Object*) {
    if (!serverLoadActions || serverLoadActions->empty()) {
        IsGetResourceDone = true;
        serverLoadActions.reset();
        return;
    }
    ServerLoadAction step = std::move(serverLoadActions->front());
    serverLoadActions->pop_front();
    std::weak_ptr<bool> alive = alive_;
    step([this, alive](bool success, const Engine::Json::Object* data) {
        if (!alive.expired()) {
            ProcessNextServerLoadAction(success, data);
        }
    });
}
