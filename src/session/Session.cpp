/*
 * Takes a session from the login to a loaded player state and works through its server replies.
 * JSON replies are parked under a key until somebody asks for that key, while web-file replies are
 * also queued and handled by the session's own update. A login reply yields the player, the game
 * then gets its saved state, and a loaded state starts a queue of fetches that run one after
 * another. Callbacks hold a weak reference to their owner's alive token, so a reply that comes
 * after the owner is gone does nothing. Progress and failure are reported mainly through flags
 * that other code polls.
 */
#include "session/Session.h"

#include <filesystem>
#include <random>
#include <string_view>

#include "core/RJUtils.h"
#include "core/RJUtilsCulture.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/GameFeature.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "server/Codecs.h"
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

// The step lives in a function-local static, built on the first call, so code that registers
// during static initialisation does not depend on the order in which source files are initialised.
// Until something is registered it tests false, and the load queue leaves the step out.
Session::ProgressLoadStep& RegisteredProgressLoadStep() {
    static Session::ProgressLoadStep step;
    return step;
}

// Accepts both layouts of a reply: {"data":{"user_id":"7"}} gives the inner object, while
// {"user_id":"7"}, or a reply whose "data" is a list, gives the reply itself. The result is a
// reference into the argument, so it must not outlive the reply.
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

std::string Player::CACHE_ROOT() {
    // The trailing slash is part of the result, because the constructor appends the player's
    // folder name directly to it.
    return Engine::Application::persistentDataPath() + "/";
}

// The id is moved into playerId before the body runs, so the body reads playerId and not the
// emptied parameter. The cache folder is only named here; SaveLocally creates it.
Player::Player(std::string id, bool fresh) : playerId(std::move(id)), isNew(fresh) {
    Engine::Debug::Log("new player: " + playerId + " isNew: " + (isNew ? "True" : "False"));
    cacheDir = CACHE_ROOT() + PlayerFolder();
}

// Nothing is returned: the reply is parked in the session under the key, and the caller has to
// collect it with CheckAsyncRequest, as Authorizing::OnUpdate does for USER_LOGIN.
void Player::LoadFromNetwork(const std::string& key, Session& session, const std::string& deviceId,
                             const std::string& aliasId, const std::string& platformId,
                             const std::string& adId) {
    session.Auth().AuthUser(session, session.AsyncResponder(key), deviceId, aliasId, platformId, adId);
}

std::unique_ptr<Player> Player::LoadFromDataDict(const Engine::Json::Object& reply) {
    const auto& data = DataOr(reply);
    const auto* id = data.if_contains("user_id");
    const auto* fresh = data.if_contains("is_new");
    // Both fields must be present with the right type. A reply with "is_new":"true" as a text is
    // refused just like one without an id, and AcceptLogin takes the null as a failed login.
    if (!id || !id->is_string() || id->as_string().empty() || !fresh || !fresh->is_bool()) {
        return nullptr;
    }
    // The id names the player's cache folder: nothing that could leave the data folder.
    const std::string text(id->as_string());
    // The test for ".." looks at the whole id, not at path parts, so "a..b" is refused as well as
    // "../x", while "ab.12" passes.
    if (text.find_first_of("/\\") != std::string::npos || text.find("..") != std::string::npos) {
        return nullptr;
    }
    return std::make_unique<Player>(text, fresh->as_bool());
}

// A file that cannot be read, text that is not JSON and JSON that is not an object all end in the
// same null, so the caller sees one kind of failure.
std::unique_ptr<Player> Player::LoadFromFile(const std::string& path) {
    const std::optional<std::string> text = Engine::Files::TryReadAllText(path);
    std::optional<Engine::Json::Value> parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        return nullptr;
    }
    return LoadFromDataDict(parsed->as_object());
}

// The dictionary is flat, without a "data" object, and LoadFromFile can still read it because
// DataOr falls back to the reply itself. "is_new" is written as false whatever isNew holds, so a
// player read back from a file counts as a returning one.
Engine::Json::Object Player::ToDict() const {
    Engine::Json::Object dict;
    dict["user_id"] = playerId;
    dict["is_new"] = false;
    return dict;
}

void Player::SaveLocally() const {
    std::error_code ec;
    // A failure to create the folder goes into ec and is not reported. An existing folder is no
    // error, so repeated saves are fine.
    std::filesystem::create_directories(cacheDir, ec);
    Engine::Files::WriteAllText(LAST_PLAYED_FILE(), PlayerFolder());
}

// ---- Game --------------------------------------------------------------------------------------

void Game::SetPlayer(Player* p) {
    // The game borrows the player and does not own it; the session holds the object. Whoever
    // replaces the session's player has to call this again, or the pointer dangles. A null player
    // also empties gameFile.
    player = p;
    gameFile = p ? p->CacheFile(GAME_FILE) : std::string();
}

void Game::LoadFromNetwork(const std::string& key, Session& session) {
    // This flag is shared by the game's requests: it is lowered when one is sent and raised once a
    // reply has been handled, in ProcessAsyncResponse for parked replies and in saveCBHandler for
    // a save. It says that an access has finished, not whether it succeeded.
    _finishedAccess = false;
    session.WebFileServer().GetGameData(session.AsyncFileResponder(key));
}

void Game::DeleteFromNetwork(const std::string& key, Session& session) {
    _finishedAccess = false;
    session.WebFileServer().DeleteGameData(session.AsyncFileResponder(key));
}

void Game::GetUserInfo(const std::string& key, Session& session) {
    _finishedAccess = false;
    session.WebFileServer().GetUserInfo(session.AsyncFileResponder(key));
}

void Game::GetServerVersion(const std::string& key, Session& session) {
    _finishedAccess = false;
    session.WebFileServer().GetServerVersion(session.AsyncFileResponder(key));
}

void Game::GetMessagesList(const std::string& key, Session& session) {
    _finishedAccess = false;
    session.WebFileServer().GetMessageList(session.AsyncFileResponder(key));
}

void Game::GetMessage(const std::string& key, const std::string& id, Session& session) {
    _finishedAccess = false;
    session.WebFileServer().GetMessage(session.AsyncFileResponder(key), id);
}

void Game::AssignFacebookIDToUser(const std::string& key, const std::string& facebookID, Session& session) {
    _finishedAccess = false;
    session.WebFileServer().AssignFacebookIDToUser(session.AsyncFileResponder(key), facebookID);
}

// No value means there is nothing to save. That case returns before _finishedAccess is lowered,
// since no reply would come to raise it again. An empty text is still a value and is sent.
void Game::SaveToServer(Session& session, const std::optional<std::string>& gameData) {
    if (!gameData) {
        Engine::Debug::Log("Null gameData, not saving");
        return;
    }
    _finishedAccess = false;
    Engine::Debug::Log("Saving gamedata to server");
    // The upload may finish after this game has been destroyed. The callback keeps only a weak
    // reference, so it does not prolong the game's life and can tell that the game is gone before
    // it touches this.
    std::weak_ptr<bool> alive = alive_;
    session.WebFileServer().SaveGameData(*gameData,
                                         [this, alive](const OrvCore::RJWebFileResponse& response) {
                                             if (!alive.expired()) {
                                                 saveCBHandler(response);
                                             }
                                         });
}

// Runs straight from the upload's callback and not through the parked replies, so it has to raise
// _finishedAccess itself. The outcome is left in flags for the dialogs. A 412, HTTP's failed
// precondition, asks for a reload, while codes without a branch of their own, such as 500, count
// as the network being down.
void Game::saveCBHandler(const OrvCore::RJWebFileResponse& response) {
    const int status = response.StatusCode;
    if (status == 200 || status == 201) {
        Engine::Debug::Log("Game saved to server " + std::to_string(status));
        if (status == 200) {
            needsReloadErrorDialog = false;
            needsSaveSuccessfulDialog = true;
        } else {
            needsSaveFailedDialog = true;
        }
    } else if (status == 412) {
        Engine::Debug::Log("Reloading game from server " + std::to_string(status));
        needsReloadErrorDialog = true;
    } else {
        Engine::Debug::Log("Network down. continuing offline play without saving to server.");
        needsNetworkDownErrorDialog = true;
    }
    _finishedAccess = true;
}

// A null player skips just the player's own folder; the last-played file and the texture cache are
// still removed. The error code overloads keep a missing or locked path from throwing, so one
// failed removal does not stop the ones after it.
void Game::DestroyCache(const Player* p) {
    std::error_code ec;
    if (p && std::filesystem::is_directory(p->CacheDir(), ec)) {
        Engine::Debug::Log("Removing directory: " + p->CacheDir());
        std::filesystem::remove_all(p->CacheDir(), ec);
    }
    const std::string lastPlayed = Player::LAST_PLAYED_FILE();
    if (std::filesystem::exists(lastPlayed, ec)) {
        Engine::Debug::Log("Removing file: " + lastPlayed);
        std::filesystem::remove(lastPlayed, ec);
    }
    const std::string textures = Player::LOCAL_TEXTURE_CACHE_DIRECTORY();
    if (std::filesystem::is_directory(textures, ec)) {
        Engine::Debug::Log("Removing directory: " + textures);
        std::filesystem::remove_all(textures, ec);
    }
}

namespace {

// Twelve masks, and the bit positions through which the chosen one's index is kept scrambled.
constexpr const char* kGameCryptoMasks[12] = {
    "q7Lm2Xv9Rt4Kp1Zs", "Hb8Nc3Wd6Jf0Gy5U", "e4Tq9Mz2Vx7Lk1Ra", "Yp3Sd8Fh2Jw6Nc0B",
    "m1Gz7Qr4Ht9Xv2Ke", "Uc6Lb0Pn3Wy8Ds5A", "r9Kx2Tm7Vq4Zp1Lh", "Fj5Nw0Cd8Gs3Yb6E",
    "t2Hv8Rk4Mx1Qz7Pa", "Ws0Yd5Lc9Nb2Gf6J", "k8Zp3Xt1Vm6Rq9Hc", "Bd4Gn7Sj0Fw2Ly5T",
};
const std::vector<int> kGameCryptoSwizzle = {17, 3, 29, 11, 24, 6, 20, 14};

// Gives the index saved by GetMask, or nothing when there is no entry or the entry unscrambles to
// a number past the table. A stored word that reads as 200 gives nullopt, for instance, and
// GetMask then draws a new index instead of reading beyond the twelve masks.
std::optional<int> StoredMaskIndex() {
    if (!Engine::SettingsStore::HasKey(Game::GameCrypto::MASK_KEY)) {
        return std::nullopt;
    }
    // The settings store holds signed integers, so GetMask saves the word cast to int. The cast
    // back restores the same 32 bits, also when the top bit is set and the stored number is
    // negative.
    const auto word = std::uint32_t(Engine::SettingsStore::GetInt(Game::GameCrypto::MASK_KEY));
    const int index = OrvCore::SwizzleCrypto(kGameCryptoSwizzle).DecryptByte(word);
    return index < 12 ? std::optional(index) : std::nullopt;
}

} // namespace

// The chosen index is stored, so later calls return the same mask until a new one is forced.
// Decrypt uses the stored index, which means contents written under an earlier mask no longer read
// back after a forced change to another one. Force a new key only together with contents that
// replace the old ones.
std::string Game::GameCrypto::GetMask(bool forceGenNewKey) {
    std::optional<int> index = forceGenNewKey ? std::nullopt : StoredMaskIndex();
    if (!index) {
        std::random_device device;
        index = int(device() % 12);
        const std::uint32_t word = OrvCore::SwizzleCrypto(kGameCryptoSwizzle).Encrypt(std::uint8_t(*index));
        Engine::SettingsStore::SetInt(MASK_KEY, int(word));
    }
    return kGameCryptoMasks[*index];
}

// Failures from drawing the mask, masking or writing come back as false with a warning in the log,
// not as an exception, so the caller has to look at the result.
bool Game::GameCrypto::EncryptAndSave(const std::string& filename, const std::string& contents,
                                      bool forceGenNewKey) {
    try {
        Engine::Files::WriteAllText(filename, OrvCore::XorCrypto(GetMask(forceGenNewKey)).Encrypt(contents));
        return true;
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("could not write the masked file: ") + e.what());
        return false;
    }
}

// Just a FormatError, meaning contents that are not in the masked form, becomes nullopt; other
// exceptions pass through to the caller. The mask has to be the one the contents were written
// with.
std::optional<std::string> Game::GameCrypto::Decrypt(const std::string& contents) {
    try {
        return OrvCore::XorCrypto(GetMask()).Decrypt(contents);
    } catch (const OrvCore::FormatError&) {
        return std::nullopt;
    }
}

// ---- Session -----------------------------------------------------------------------------------

Engine::Event<>& Session::OnSessionUserLoginFail() {
    // One event for the whole process, not one per session, so subscribers stay attached when a
    // reload replaces the session and must detach themselves.
    static Engine::Event<> event;
    return event;
}

// Handlers receive a reference to the session's own serverSettings. The event is raised just
// before serverSettingsLoaded is set, so a handler must not wait for that flag.
Engine::Event<const Engine::Json::Object&>& Session::OnServerSettingsLoaded() {
    static Engine::Event<const Engine::Json::Object&> event;
    return event;
}

Session::Session() {
    // Installs a function and not this session: the server client is looked up through
    // SessionManager at the time of each call, so replacing the session needs no update here.
    HXServer::currentServer = &CurrentSessionServer;
}

Session::Session(int version, std::string deviceId, std::string aliasId, std::string platformId,
                 std::string adid)
    : deviceId_(std::move(deviceId)), aliasId_(std::move(aliasId)), platformId_(std::move(platformId)),
      adId_(std::move(adid)), currentVersion(version) {
    HXServer::currentServer = &CurrentSessionServer;
    // The device facts (its name goes with the saved-game upload) and the date culture of the
    // replies; the tables switch dates to the invariant culture when they are first made.
    OrvCore::RJUtils::Init("en-US");
    Engine::Debug::Log("Trying to create the session...");
    // The segmentation layer starts its provider once this session's player is logged in; the
    // gates and variants it then applies are posted to the server.
    SessionServices& services = SessionServices::Current();
    services.StartSegmentation();
    // The subscription refers to this session, and the destructor ends it through OnDestroy.
    services.FollowSegmentation(*this);
    // The login request leaves during construction, but its reply is only parked. OnUpdate has to
    // be called for the login to complete. The members are passed because the parameters were
    // moved from above.
    authorizing.OnEnter(*this, deviceId_, aliasId_, platformId_, adId_);
}

Session::~Session() {
    *alive_ = false;
    OnDestroy();
}

void Session::OnDestroy() {
    SessionServices::Current().StopFollowingSegmentation(*this);
}

// Created on first use and kept for the session's lifetime, as are the two clients below. Settings
// made on a client, such as the player info that AcceptLogin gives the web file server, therefore
// still apply to later requests.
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

// The game and the player may arrive in either order. When the login came first the player is
// handed over here; when the game came first AcceptLogin does it.
void Session::AttachGame(std::unique_ptr<Game> g) {
    game = std::move(g);
    if (game && player) {
        game->SetPlayer(player.get());
    }
}

// Being logged in is not enough: the feature gates and variants must have arrived too, and either
// of the two may finish first.
bool Session::IsReady() const {
    return IsLoggedIn() && SessionServices::Current().IsSegmentationReady();
}

void Session::ReloadGame() {
    // The request flags are cleared before the scene is loaded, so code that polls them does not
    // ask for the same reload again.
    reloadRequested = false;
    needsReload = false;
    ++ReloadGameCalls;
    Engine::Journey::Log("reload game");
    if (Engine::SceneManager::GetBuildIndexByName("AppReloadScene") >= 0) {
        Engine::SceneManager::LoadScene("AppReloadScene");
    } else {
        Engine::Debug::LogWarning("Session.ReloadGame: \"AppReloadScene\" is not in the build list");
    }
}

// ---- the login ---------------------------------------------------------------------------------

void Session::Authorizing::OnEnter(Session& session, const std::string& deviceId, const std::string& aliasId,
                                   const std::string& platformId, const std::string& adId) {
    Engine::Debug::Log("Starting to User login");
    // Lowering the flag makes OnUpdate poll again, so entering this state a second time starts a
    // fresh login attempt.
    _finishedLogin = false;
    Player::LoadFromNetwork(USER_LOGIN, session, deviceId, aliasId, platformId, adId);
}

// Each call ends in one of four ways: the login is already finished, a player has appeared and
// finishes it, no reply has come yet, or a reply is taken and judged. Taking a reply removes it,
// so a refused login is reported once per reply and not on each update. After a refusal
// _finishedLogin stays false, and a later reply is still picked up.
void Session::Authorizing::OnUpdate(Session& session) {
    if (_finishedLogin) {
        return;
    }
    if (session.player) {
        Engine::Debug::Log("User logged In");
        _finishedLogin = true;
        return;
    }
    const std::optional<Engine::Json::Object> parked = session.CheckAsyncRequest(USER_LOGIN);
    if (!parked) {
        return;
    }
    const Engine::Json::Object& reply = *parked;
    const bool networkError = HXServer::IsNetworkError(&reply);
    const auto* e = reply.if_contains("error");
    const auto* verdict = reply.if_contains("success");
    // An "error" field wins over the verdict. Without one, {"success":"yes"} is logged as neither
    // true nor false, and {"success":false} as "Unknown".
    const std::string error = e                                ? Engine::Json::ToText(*e)
                              : verdict && !verdict->is_bool() ? "\"success\" is neither true nor false"
                                                               : "Unknown";
    if (LoginSucceeded(&reply)) {
        session.AcceptLogin(reply);
    }
    // Tests the player and not the verdict, because AcceptLogin can still turn down a reply that
    // says success. When a player is there, the next update sets _finishedLogin.
    if (session.player) {
        return;
    }
    Engine::Debug::LogError("gcAuth call returned successfully, but success was FALSE.  Error: '" + error +
                            "'.  Is it a Network Error? " + (networkError ? "True" : "False"));
    if (!OnSessionUserLoginFail().Empty()) {
        Engine::Debug::Log("OnSessionUserLoginFail event subscribed to, calling event.");
        OnSessionUserLoginFail().Invoke();
    } else {
        Engine::Debug::Log("User Login failed due network error");
    }
}

void Session::Authorizing::LoadSessionTokenFromDataDict(const Engine::Json::Object& reply) {
    // The three fields are read independently, and one that is missing or of another type leaves
    // the earlier value in place. A time sent as the text "1700000000" is passed over, for
    // example, while the token next to it is still taken.
    const auto& data = DataOr(reply);
    if (const auto* token = data.if_contains("session_token"); token && token->is_string()) {
        OrvCore::KQMultiplayer::sessionToken = std::string(token->as_string());
    }
    if (const auto* time = data.if_contains("session_token_time"); time && time->is_int64()) {
        OrvCore::KQMultiplayer::sessionTokenTime = time->as_int64();
    }
    if (const auto* country = data.if_contains("country_code"); country && country->is_string()) {
        OrvCore::KQMultiplayer::country_code = std::string(country->as_string());
    }
}

void Session::OnUpdate() {
    // The login goes first, so a login reply that is already parked has set the player before file
    // replies are handled in the same update.
    authorizing.OnUpdate(*this);
    ProcessAsyncResponses();
}

// Traced through: {} is accepted, {"error":"x"} is refused, {"success":true,"error":"x"} is
// accepted because the verdict outranks the error, and {"success":1} is refused. A null reply or
// the parked network error is refused before any field is read.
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
    // Leaves before the session token, PlayerID and the files on the device are touched, so a
    // refused reply changes none of them.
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
    Authorizing::LoadSessionTokenFromDataDict(reply);
    PlayerID = player->playerId;
    // The assignment above created a new Player object, so a game that was attached earlier needs
    // the new pointer.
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
        // These calls have to come after the player is set, since both return with a warning while
        // there is none.
        OnFeatureGatesUpdated();
        OnBlueprintVariantsUpdated();
    }
}

void Session::GetServerSettingsAsync() {
    // Counts the first fetch too, and is raised before the request goes out. With SETTINGS_RETRIES
    // at 2, failures of fetches 1 and 2 ask again, and failure 3 raises the login-fail event, so
    // three requests go out in all. A retry starts directly from the failed reply's callback,
    // without a delay.
    ++settingsAttempts_;
    std::weak_ptr<bool> alive = alive_;
    Server().GetSettings([this, alive](const Engine::Json::Object* dict, int status) {
        if (alive.expired()) {
            return;
        }
        OrvHttpHealthMonitor::UpdateStatus(status);
        const Engine::Json::Value* data = dict ? dict->if_contains("data") : nullptr;
        if (status == 200 && data && data->is_object()) {
            // The settings are copied because the reply is merely lent to the callback. Handlers
            // of the event run before the flag is raised, so code waiting for serverSettingsLoaded
            // goes on after they are done.
            serverSettings = data->as_object();
            OnServerSettingsLoaded().Invoke(serverSettings);
            serverSettingsLoaded = true;
            return;
        }
        // Without its settings the start-up would wait in LOAD_SERVER_SETTINGS for good: a few more
        // tries, then the connection error, whose retry reloads the game.
        if (settingsAttempts_ <= SETTINGS_RETRIES) {
            GetServerSettingsAsync();
        } else {
            OnSessionUserLoginFail().Invoke();
        }
    });
}

void Session::GetServerTime() {
    // Captures nothing, and ApplyServerTime needs no session, so a reply that arrives after this
    // session is gone can still set the clock.
    Server().GetTime([](const Engine::Json::Object* dict, int status) {
        OrvHttpHealthMonitor::UpdateStatus(status);
        ApplyServerTime(dict, status);
    });
}

// Returns true only when the clock was really set. A failed status, a missing or non-text
// "server_time" and an unreadable date leave the previous server time untouched.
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
    // The default date serves as the mark for "could not be parsed": ParseDateTime gets it as its
    // fallback, so getting it back means the text was no date.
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
    // At most one post is under way. Updates that arrive meanwhile just set a flag, so three of
    // them during one post lead to a single further post, which reads the gates as they are by
    // then and so carries the latest state.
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
                                       // Both flags must be lowered before the call below. With
                                       // isPostingFeatureGate still set, that call would only note
                                       // another update and return, and nothing would be left to
                                       // send it.
                                       isPostingFeatureGate = false;
                                       if (needsPostingFeatureGate) {
                                           needsPostingFeatureGate = false;
                                           OnFeatureGatesUpdated();
                                       }
                                   });
}

// Unlike the feature gates, posts are not merged here: a second update during a running post sends
// its own request.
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
    // A new fetch starts with a clean result. This also clears savedStateRefetched_, which is why
    // ProcessAsyncResponses sets that flag after calling this method and not before.
    savedStateFailed = false;
    savedStateUnreadable = false;
    savedStateRefetched_ = false;
    game->LoadFromNetwork(LOAD_GAME, *this);
}

void Session::DeleteGameFromNetwork() {
    if (game) {
        game->DeleteFromNetwork(DELETE_GAME, *this);
    }
}

void Session::GetUserInfo() {
    if (game) {
        game->GetUserInfo(GET_USERINFO, *this);
    }
}

void Session::GetServerVersion() {
    if (game) {
        game->GetServerVersion(GET_SERVERVERSION, *this);
    }
}

void Session::TestConnectivity() {
    if (game) {
        // Sends the same request as GetServerVersion under another key. ProcessAsyncResponse
        // treats both keys alike, so this also overwrites myserverversion.
        game->GetServerVersion(TEST_CONNECTIVITY, *this);
    }
}

void Session::GetMessagesList() {
    if (game) {
        game->GetMessagesList(GET_MESSAGES_LIST, *this);
    }
}

void Session::GetMessage(const std::string& id) {
    if (game) {
        game->GetMessage(GET_MESSAGE, id, *this);
    }
}

// Reads the update address as a side effect, and does so before looking at the version, so the
// address is kept even when the version falls back to 1.0. On an Amazon device
// {"amazon_version":"2.3","version":"2.1"} gives 2.3, and without the first field it gives 2.1.
// The common field is used only when the platform's own is absent:
// {"amazon_version":5,"version":"2.1"} gives 1.0.
AppVersion Session::ProcessVersionData(const std::string& text) {
    const AppVersion fallback = *AppVersion::Parse("1.0");
    std::optional<Engine::Json::Value> parsed = Engine::Json::TryParse(text);
    if (!parsed || !parsed->is_object()) {
        return fallback;
    }
    const Engine::Json::Object& dict = parsed->as_object();
    const bool amazon = OrvCore::RJCultureUtils::AmazonDevice();
    if (const auto* url = dict.if_contains(amazon ? "amazon_url" : "android_url"); url && url->is_string()) {
        updateUrl = std::string(url->as_string());
    }
    const auto* version = dict.if_contains(amazon ? "amazon_version" : "android_version");
    if (!version) {
        version = dict.if_contains("version");
    }
    if (!version || !version->is_string()) {
        return fallback;
    }
    // A version text that does not read as a dotted version counts as none.
    return AppVersion::Parse(std::string_view(version->as_string())).value_or(fallback);
}

// ---- parked replies --------------------------------------------------------------------------------

HXServer::Handler Session::AsyncResponder(const std::string& key) {
    // The returned handler may run long after this call, so it keeps its own copy of the key. It
    // drops the status code: the reader of a parked reply has to judge by its contents, as
    // LoginSucceeded does.
    std::weak_ptr<bool> alive = alive_;
    return [this, alive, key](const Engine::Json::Object* dict, int) {
        if (alive.expired()) {
            return;
        }
        // No readable reply at all (a 503 page, a cut connection) is parked as the transport's
        // network error, so the reader sees one kind of failure.
        static const Engine::Json::Object networkError =
            Engine::Json::Parse(OrvCore::RJServer::NETWORK_ERROR_JSON).as_object();
        AddAsyncResponse(key, dict ? *dict : networkError);
    };
}

// One reply is kept per key and the last one wins. If two replies arrive before anyone asks, the
// first goes to the log and the reader gets the second, so requests that overlap need different
// keys.
void Session::AddAsyncResponse(const std::string& key, const Engine::Json::Object& reply) {
    std::lock_guard<std::mutex> lock(asyncRequestsLock_);
    if (auto it = asyncRequests.find(key); it != asyncRequests.end()) {
        Engine::Debug::Log("Warning: got second async response for " + key +
                           "; Existing value was: " + Engine::Json::Write(it->second));
        it->second = reply;
        return;
    }
    asyncRequests.emplace(key, reply);
}

// Hands a reply out once: it is moved out and erased under the same lock, so a second call gives
// nullopt until another reply comes. Nullopt means "not arrived yet", which is different from an
// empty object that did arrive.
std::optional<Engine::Json::Object> Session::CheckAsyncRequest(const std::string& key) {
    std::lock_guard<std::mutex> lock(asyncRequestsLock_);
    auto it = asyncRequests.find(key);
    if (it == asyncRequests.end()) {
        return std::nullopt;
    }
    Engine::Json::Object reply = std::move(it->second);
    asyncRequests.erase(it);
    return reply;
}

// File replies have their own map, lock and queue. Unlike the replies of AsyncResponder, nobody
// has to poll for them by key, because ProcessAsyncResponses works through the queue.
OrvCore::RJWebFileServer::FileCallbackHandler Session::AsyncFileResponder(const std::string& key) {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive, key](const OrvCore::RJWebFileResponse& response) {
        if (!alive.expired()) {
            AddAsyncFileResponse(key, response);
        }
    };
}

void Session::AddAsyncFileResponse(const std::string& key, const OrvCore::RJWebFileResponse& response) {
    std::lock_guard<std::mutex> lock(asyncFileRequestsLock_);
    // The latest reply replaces an earlier one, but the key is queued again each time. After two
    // quick replies under one key the first pass handles the newer reply, and the second finds
    // nothing and returns.
    asyncFileRequests.insert_or_assign(key, response);
    if (game) {
        // The reply is here but not yet dealt with, so the access counts as open until
        // ProcessAsyncResponse is done with it.
        game->_finishedAccess = false;
    }
    QueueResponse(key);
}

std::optional<OrvCore::RJWebFileResponse> Session::CheckAsyncFileRequest(const std::string& key) {
    std::lock_guard<std::mutex> lock(asyncFileRequestsLock_);
    auto it = asyncFileRequests.find(key);
    if (it == asyncFileRequests.end()) {
        return std::nullopt;
    }
    OrvCore::RJWebFileResponse response = std::move(it->second);
    asyncFileRequests.erase(it);
    return response;
}

// Called with the lock of asyncFileRequests held.
void Session::QueueResponse(const std::string& key) {
    // Must not take the lock itself: std::mutex is not recursive, and the caller already holds it.
    // Keys are kept in the order of arrival.
    queuedResponses.push_back(key);
}

void Session::ProcessAsyncResponses() {
    std::vector<std::string> keys;
    {
        std::lock_guard<std::mutex> lock(asyncFileRequestsLock_);
        // The queue is swapped out so that the lock is free while replies are handled. Handling
        // one can send a new request, and a reply parked from within that call would otherwise
        // block on the lock. Keys queued meanwhile wait for the next call.
        keys.swap(queuedResponses);
    }
    for (const std::string& key : keys) {
        ProcessAsyncResponse(key);
    }
    // The saved state answered "unchanged": fetched again whole once this reply is done with.
    if (refetchSavedState_) {
        // Waiting until here matters for _finishedAccess: a fetch sent from inside
        // ProcessSavedState would lower the flag, and the end of ProcessAsyncResponse would raise
        // it again with the new request still open.
        refetchSavedState_ = false;
        LoadGameFromNetwork();
        // Set after the fetch because LoadGameFromNetwork clears it. Set earlier, it would be
        // lost, and repeated 304 replies would be fetched again without end.
        savedStateRefetched_ = true;
    }
}

// Takes the reply out of the map before acting on it, so a key that was queued twice is handled
// once. Handling goes by key, and a key without a branch is dropped after its status has been
// passed to the health monitor.
void Session::ProcessAsyncResponse(const std::string& key) {
    std::optional<OrvCore::RJWebFileResponse> parked = CheckAsyncFileRequest(key);
    if (!parked) {
        return;
    }
    const OrvCore::RJWebFileResponse& response = *parked;
    const int status = response.StatusCode;
    const bool ok = status == 200;
    OrvHttpHealthMonitor::UpdateStatus(status);
    const auto nothingToDo = [status] {
        Engine::Debug::Log("Server returned status " + std::to_string(status) + ". Nothing we can do....");
    };
    if (key == LOAD_GAME) {
        if (game) {
            ProcessSavedState(response);
        }
    } else if (key == DELETE_GAME) {
        if (ok) {
            Engine::Debug::Log("Server returned success (delete game).");
        } else {
            nothingToDo();
        }
    } else if (key == GET_SERVERVERSION || key == TEST_CONNECTIVITY) {
        if (game) {
            // A failed request gives 0.0, while a reply that came but could not be read gives 1.0
            // from ProcessVersionData, so the two cases can be told apart.
            game->myserverversion =
                ok ? ProcessVersionData(response.Data.value_or("")) : AppVersion{{0, 0, -1, -1}};
        }
    } else if (key == GET_USERINFO) {
        if (ok) {
            Engine::Debug::Log("Server returned success (" + key + "). Loading from network response");
            Engine::Debug::Log("Return = " + response.Data.value_or(""));
        } else {
            nothingToDo();
        }
        if (game) {
            // On failure the field receives a small JSON error object, so a reader that parses it
            // still finds valid JSON.
            game->myuserinfo = ok ? response.Data.value_or("") : std::string(R"({"error":"no data"})");
        }
    } else if (key == GET_MESSAGE) {
        ProcessMessage(response, ok);
    }
    // "getMessagesList" replies are taken and left alone: nothing fills the list from them.
    if (game) {
        // Comes last, so whoever waits for the flag finds the result already stored.
        game->_finishedAccess = true;
    }
}

void Session::ProcessMessage(const OrvCore::RJWebFileResponse& response, bool ok) {
    if (!ok) {
        Engine::Debug::Log("Server returned status " + std::to_string(response.StatusCode) +
                           ". Nothing we can do....");
        if (game) {
            game->myuserinfo = R"({"error":"no data"})";
        }
        return;
    }
    Engine::Debug::Log(std::string("Server returned success (") + GET_MESSAGE +
                       "). Loading from network response");
    Engine::Debug::Log("Return = " + response.Data.value_or(""));
    if (!game) {
        return;
    }
    // The id list drives a chain of requests, with the id being fetched at the front. With ids a
    // and b, the reply for a removes a and requests b; the reply for b removes b, finds the list
    // empty and sets messageListLoaded. Just one message request of the chain is open at a time.
    std::vector<std::string>& ids = game->mymessageslist;
    if (!ids.empty()) {
        ids.erase(ids.begin());
    }
    if (!ids.empty()) {
        GetMessage(ids.front());
    } else {
        messageListLoaded = true;
    }
    game->mymessages.push_back(response.Data.value_or(""));
}

// Registering an id a second time replaces the handler that was waiting under it.
void Session::registerExternalCallback(const std::string& requestId, HXServer::Handler handler) {
    externalRequests.insert_or_assign(requestId, std::move(handler));
}

void Session::onExternalMessage(const std::string& text) {
    Engine::Debug::Log("decoding message: " + text);
    std::optional<Engine::Json::Value> parsed = Engine::Json::TryParse(text);
    if (!parsed || !parsed->is_object()) {
        return;
    }
    const Engine::Json::Object& message = parsed->as_object();
    const auto* idValue = message.if_contains("requestId");
    // An id that is not a text is turned into its JSON form, so {"requestId":7} finds the handler
    // registered under "7".
    const std::string id =
        idValue ? (idValue->is_string() ? std::string(idValue->as_string()) : Engine::Json::Write(*idValue))
                : std::string();
    auto it = externalRequests.find(id);
    if (it == externalRequests.end()) {
        Engine::Debug::Log("No handler found for id: " + id);
        return;
    }
    // The handler is moved out and its entry erased before it is called. It can therefore register
    // the same id again without its new entry being removed afterwards, and it answers one message
    // only.
    HXServer::Handler handler = std::move(it->second);
    externalRequests.erase(it);
    const auto* data = message.if_contains("data");
    if (data && data->is_object()) {
        // The message carries no status of its own, so the handler is given 200 as for a good
        // server reply.
        handler(&data->as_object(), 200);
    } else {
        Engine::Debug::Log("Callback result is not a Dictionary<string, object>");
    }
}

// ---- the saved state -----------------------------------------------------------------------------

void Session::ProcessSavedState(const OrvCore::RJWebFileResponse& response) {
    const int status = response.StatusCode;
    if (status != 200) {
        Engine::Debug::Log("Server returned status " + std::to_string(status) + ". Loading from local data");
        // 304 and 404 are expected answers with their own handling below, so they do not count as
        // login errors; a 500, for example, does. For a 200 the flag is left as it is here and set
        // once the state has loaded.
        SessionManager::loginCompletedWithoutError = status == 304 || status == 404;
    }
    if (status == 304) {
        // The saved state is not kept on the device, so "unchanged" leaves nothing to load: the
        // e-tag goes and the whole record is asked for again once this reply is done with.
        Engine::Debug::Log(
            "What is going on? This is not an expected outcome: response status 304 Network down: " +
            std::string(response.NetworkDown ? "True" : "False"));
        if (savedStateRefetched_) {
            // The refetch went without an e-tag, so "unchanged" answers nothing: asking again
            // would only loop. The record counts as unreadable; the player gets its error.
            Engine::Debug::LogError("Server returned 304 to a saved-state fetch without an e-tag");
            savedStateFailed = true;
            savedStateUnreadable = true;
            return;
        }
        WebFileServer().DeleteETagFile();
        refetchSavedState_ = true;
        return;
    }
    if (status == 404) {
        Engine::Debug::Log("Initializing new game");
        WebFileServer().DeleteETagFile();
        // The server keeps no record for this player yet. Left at that, the after-login queue
        // would never start and the start-up would wait in GET_CURRENCY for good; the player
        // starts on a fresh save instead, as for a record whose client data is "new".
        Engine::Json::Object playerData;
        playerData["PlayerId"] = PlayerID;
        StartNewPlayer(std::move(playerData));
        return;
    }
    if (status != 200) {
        Engine::Debug::Log("What is going on? This is not an expected outcome: response status " +
                           std::to_string(status) + " Network down: " + (response.NetworkDown ? "True" : "False"));
        // Only the first flag is set, because no record arrived at all. Where a record came but
        // cannot be used, savedStateUnreadable is set as well, which lets the two failures be told
        // apart.
        savedStateFailed = true;
        return;
    }
    Engine::Debug::Log("Server returned success (gamedata). Loading from network response");
    std::optional<Engine::Json::Value> parsed = Engine::Json::TryParse(response.Data.value_or(""));
    // Data that is missing altogether is parsed as an empty text and fails here too. The "version"
    // field is required before anything else is read, so an error object sent with status 200 is
    // not taken for a save.
    if (!parsed || !parsed->is_object() || !parsed->as_object().contains("version")) {
        Engine::Debug::LogError("Server returned invalid gamedata: " + response.Data.value_or(""));
        savedStateFailed = true;
        savedStateUnreadable = true;
        return;
    }
    Engine::Json::Object& reply = parsed->as_object();
    // Filled in by the call below to refer to the player data within the reply, so it is used only
    // while parsed is still in scope.
    const Engine::Json::Object* pd = nullptr;
    const std::optional<std::string> cd = PlayerInfoScript::GetClientDataFromDict(reply, &pd);
    if (!cd || !pd) {
        Engine::Debug::LogError("Server returned save game with no client_data: " + response.Data.value_or(""));
        savedStateFailed = true;
        savedStateUnreadable = true;
        return;
    }
    // A prefix test: client data that reads "new", with or without anything after it, marks a
    // record without a save.
    if (cd->starts_with("new")) {
        StartNewPlayer(*pd);
        return;
    }
    if (!PlayerInfoScript::Load(reply)) {
        // A partly read state must never be written back over the server's copy.
        savedStateFailed = true;
        savedStateUnreadable = true;
        return;
    }
    SessionManager::loginCompletedWithoutError = true;
    StartServerLoadActions();
}

// Builds a record in the form the server sends, so that new players go through the same
// PlayerInfoScript::Load as returning ones. The player data is taken by value because its
// "client_data" is overwritten; its other fields are kept. Both the 404 case, with just a
// PlayerId, and the "new" record end up here.
void Session::StartNewPlayer(Engine::Json::Object playerData) {
    playerData["client_data"] = PlayerInfoScript::NewSaveDocument(PlayerID);
    Engine::Json::Object reply;
    reply["version"] = 1;
    reply["player_data"] = std::move(playerData);
    if (!PlayerInfoScript::Load(reply)) {
        savedStateFailed = true;
        return;
    }
    SessionManager::loginCompletedWithoutError = true;
    StartServerLoadActions();
}

// ---- the after-login load queue --------------------------------------------------------------------

void Session::RegisterProgressLoadStep(ProgressLoadStep step) {
    // The queue copies the step when it is built, so registering has to happen before
    // StartServerLoadActions. A later registration takes effect with the next queue.
    RegisteredProgressLoadStep() = std::move(step);
}

// What happens depends on the moment. Before the queue starts the step is held back and placed
// after the fixed ones, while the queue runs it goes to the end, and after the queue has finished
// it is refused. While the last step is still waiting for its answer the queue is empty but not
// finished, so a step added then still runs.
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

// The wait is set up before the request is sent, so an answer that comes at once already finds it.
// The op is shared with the bus and therefore passed as a copy of the pointer. Without a bus it is
// simply executed.
void Session::LoadStep(std::shared_ptr<OrvCore::RJServerOp> op, OrvCore::KQMPMessageType messageType) {
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        bus->BlockTillMessage(messageType, nullptr, op);
    }
    op->Execute();
}

void Session::GetOwnedWeapons(OrvCore::MessageCallback done) {
    // The completion travels inside the op. The load queue moves on when it is called, so every
    // step written like this one has to pass its done along.
    LoadStep(Multiplayer::Multiplayer::GetWeaponsOwned(*this, std::move(done)),
             OrvCore::KQMPMessageType::GET_OWNED_WEAPONS);
}

void Session::RequestGetWrestlers(OrvCore::MessageCallback done) {
    LoadStep(Multiplayer::Multiplayer::GetWrestlers(*this, std::move(done)),
             OrvCore::KQMPMessageType::GET_ALL_WRESTLERS);
}

void Session::GetUserOffers(OrvCore::MessageCallback done) {
    LoadStep(Multiplayer::Multiplayer::GetOffers(*this, std::move(done)),
             OrvCore::KQMPMessageType::GET_OFFERS);
}

void Session::GetPlayerProfile(OrvCore::MessageCallback done) {
    LoadStep(Multiplayer::Multiplayer::GetPlayerProfile(*this, std::move(done)),
             OrvCore::KQMPMessageType::GET_PLAYER_PROFILE);
}

void Session::StartServerLoadActions() {
    using OrvCore::KQMPMessageType;
    SessionHooks::EnsureInstalled();
    // The currency manager sends the first three through the current session; a session that is
    // not the manager's (one made on its own) sends the same requests itself, so that every step
    // still calls its completion.
    const auto currencies = [this]() -> CurrencyManager* {
        // This runs when a step starts and not when the queue is built, so a manager or session
        // that changes while earlier steps wait is taken into account.
        CurrencyManager* manager = CurrencyManager::HasInstance() ? CurrencyManager::Instance() : nullptr;
        const bool current = SessionManager::HasInstance() && SessionManager::Instance() &&
                             SessionManager::Instance()->session.get() == this;
        return current ? manager : nullptr;
    };
    std::deque<ServerLoadAction> steps;
    steps.push_back([this, currencies](OrvCore::MessageCallback done) {
        if (CurrencyManager* manager = currencies()) {
            manager->RefreshCurrency(std::move(done));
        } else {
            LoadStep(Multiplayer::Multiplayer::GetAllCurrency(*this, std::move(done)),
                     KQMPMessageType::GET_ALL_CURRENCY);
        }
    });
    steps.push_back([this, currencies](OrvCore::MessageCallback done) {
        if (CurrencyManager* manager = currencies()) {
            manager->GetPlayerRankXP(std::move(done));
        } else {
            LoadStep(Multiplayer::Multiplayer::GetXP(*this, std::move(done)), KQMPMessageType::GET_XP);
        }
    });
    steps.push_back([this, currencies](OrvCore::MessageCallback done) {
        if (CurrencyManager* manager = currencies()) {
            manager->GetAllPosters(std::move(done));
        } else {
            LoadStep(Multiplayer::Multiplayer::GetAllPosters(*this, std::move(done)),
                     KQMPMessageType::GET_ALL_POSTERS);
        }
    });
    // The campaign progress sends its own fetch, which blocks on the same message.
    if (ProgressLoadStep progress = RegisteredProgressLoadStep()) {
        // The step keeps its own copy of the registered function, so a new registration does not
        // change a queue that is already built.
        steps.push_back(
            [this, progress = std::move(progress)](OrvCore::MessageCallback done) { progress(*this, done); });
    }
    steps.push_back([this](OrvCore::MessageCallback done) { GetOwnedWeapons(std::move(done)); });
    steps.push_back([this](OrvCore::MessageCallback done) { RequestGetWrestlers(std::move(done)); });
    steps.push_back([this](OrvCore::MessageCallback done) { GetUserOffers(std::move(done)); });
    steps.push_back([this](OrvCore::MessageCallback done) { GetPlayerProfile(std::move(done)); });
    // Features add their steps only if the manager is initialised by now; it is not asked again
    // later for this queue.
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
    // The early steps have been moved into the new list by now, so the old one can be dropped.
    // From here on AddServerLoadAction appends to the running queue.
    serverLoadActions = std::make_unique<std::deque<ServerLoadAction>>(std::move(steps));
    ProcessNextServerLoadAction(false, nullptr);
}

// The result of the finished step is ignored, so a failed fetch does not hold up the ones after
// it. A step that does not call its completion stops the queue for good, and IsGetResourceDone
// stays false.
void Session::ProcessNextServerLoadAction(bool, const Engine::Json::Object*) {
    if (!serverLoadActions || serverLoadActions->empty()) {
        IsGetResourceDone = true;
        serverLoadActions.reset();
        return;
    }
    // The step is taken out before it runs. Its completion may be called straight away, which
    // enters this method again and pops the next step or, at the end, deletes the queue. A step
    // still stored there would be run twice or destroyed in the middle of its own call.
    ServerLoadAction step = std::move(serverLoadActions->front());
    serverLoadActions->pop_front();
    std::weak_ptr<bool> alive = alive_;
    step([this, alive](bool success, const Engine::Json::Object* data) {
        if (!alive.expired()) {
            ProcessNextServerLoadAction(success, data);
        }
    });
}

// ---- frame rate ------------------------------------------------------------------------------------

void Session::FramerateWatcher::Update(float deltaTime, float timeScale) {
    if (deltaTime <= 0.0f) {
        return; // a frame without time says nothing about the rate
    }
    // Adds up the rate of each frame, corrected for the time scale. At scale 1, frames of 0.02 and
    // 0.05 seconds add 50 and 20, and the window's result is 70 / 2 = 35. With slow motion at 0.5,
    // a scaled frame time of 0.01 gives 0.5 / 0.01 = 50, the rate in real time.
    accum += timeScale / deltaTime;
    ++frames;
    waitTime += deltaTime;
    // The window closes with the first frame that takes it past the frequency, so at least one
    // frame has been counted before the division. Until then prevWindowsFPS keeps the result of
    // the window before.
    if (waitTime > frequency) {
        prevWindowsFPS = accum / float(frames);
        accum = 0.0f;
        frames = 0;
        waitTime = 0.0f;
    }
}

void Session::FramerateWatcher::Update() {
    // Feeds in the engine's clock; the arithmetic stays in the other overload, which can be driven
    // with chosen values.
    Update(Engine::Time::deltaTime(), Engine::Time::timeScale());
}
