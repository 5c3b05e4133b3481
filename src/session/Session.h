// The logged-in session: the player's login, the server clients it owns (account server, web file
// server, authentication), the save fetch, the server settings, the gate and variant posts and the
// after-login queue of load steps whose end lets the start-up reach READY. Replies are taken up
// once per frame on the main thread.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/util/Json.h"
#include "server/ServerCallbacks.h"
#include "server/ServerSession.h"
#include "server/bus/WireVocabulary.h"
#include "server/web/RJWebFileServer.h"

class HXAuth;
class HXServer;
namespace OrvCore {
class HXWebFileServer;
}

// The authenticated player and its cache folder on the device.
class Player {
public:
    static constexpr const char* LAST_PLAYED = "lastplayer";
    Player(std::string playerId, bool isNew);

    // From a login reply ("data" when present): "user_id" text and "is_new" bool, both required.
    static std::unique_ptr<Player> LoadFromDataDict(const Engine::Json::Object& reply);
    std::string PlayerFolder() const { return "p_" + playerId; }
    std::string CacheDir() const { return cacheDir; }
    std::string CacheFile(const std::string& name) const { return cacheDir + "/" + name; }
    static std::string LastPlayedFile();
    // The last-player file holds "p_" + the player id.
    void SaveLocally() const;

    std::string playerId;
    bool isNew = false;
    std::string cacheDir;
};

// The holder of the save fetch.
class Game {
public:
    void SetPlayer(Player* p) { player = p; }
    bool IsDoneServerAccess() const { return _finishedAccess; }
    bool _finishedAccess = false;
    Player* player = nullptr;
};

// The server client reads the session as its ServerSession.
class Session : public ServerSession {
public:
    using ServerLoadAction = std::function<void(OrvCore::MessageCallback done)>;
    static constexpr const char* USER_LOGIN = "userLogin";
    static constexpr const char* LOAD_GAME = "loadGame";
    // Logins refused for want of a connection are tried again this many times before the
    // login counts as failed.
    static constexpr int LOGIN_RETRIES = 2;

    // The session without a login (tests and the table loading use it).
    Session();
    // Starts the login at once.
    Session(int currentVersion, std::string deviceId, std::string aliasId, std::string platformId, std::string adid);
    ~Session() override;

    // A login reply that makes a player: "success" is the JSON value true, or the reply has
    // neither "success" nor "error"; a "success" of another type (a text, a number, null) is a
    // refusal, and the transport's canned failure always fails.
    static bool LoginSucceeded(const Engine::Json::Object* reply);
    // Raised when the login reply reports failure.
    static Engine::Event<>& OnSessionUserLoginFail();

    // Login polling, then the parked file replies. Once per frame.
    void OnUpdate();
    void ReloadGame();

    HXServer& Server() override;
    HXAuth& Auth();
    OrvCore::HXWebFileServer& WebFileServer();
    Game* TheGame() { return game.get(); }
    Player* ThePlayer() { return player.get(); }
    void AttachGame(std::unique_ptr<Game> g);

    bool IsLoggedIn() const { return _finishedLogin; }
    // Logged in and the segmentation variables applied.
    bool IsReady() const;
    bool IsServerSettingsLoaded() const { return serverSettingsLoaded; }
    const Engine::Json::Object& GetServerSettings() const { return serverSettings; }
    bool FeatureGatesPostedToServer = false;
    bool BlueprintVariantsPostedToServer = false;
    bool IsGetResourceDone = false;

    // Settings requests that failed are tried again up to this many times.
    static constexpr int SETTINGS_RETRIES = 3;
    void GetServerSettingsAsync();
    void GetServerTime();
    // A time/ reply: its "data"."server_time" (a date text) sets the server clock. False, leaving
    // the clock alone, for a failed reply or a time that does not read.
    static bool ApplyServerTime(const Engine::Json::Object* reply, int status);
    void OnFeatureGatesUpdated();
    void OnBlueprintVariantsUpdated();
    // Fetches the saved state; the reply is taken up by OnUpdate.
    void LoadGameFromNetwork();
    // False when the fetch ended without a usable saved state (the caller shows the error).
    bool SavedStateFailed() const { return savedStateFailed; }
    // The saved state arrived but could not be read: no connection trouble, and a reload alone
    // would read the same record again.
    bool SavedStateUnreadable() const { return savedStateUnreadable; }

    // The campaign's progress fetch, run as the after-login step of "pve/progress" (it sends its own
    // request, which blocks on the same message). Registered by the campaign; without it the step
    // is left out.
    using ProgressLoadStep = std::function<void(Session& session, OrvCore::MessageCallback done)>;
    static void RegisterProgressLoadStep(ProgressLoadStep step);

    void AddServerLoadAction(ServerLoadAction step);
    void StartServerLoadActions();
    void ProcessNextServerLoadAction(bool success, const Engine::Json::Object* data);

    bool reloadRequested = false;
    // The logged-in player's id; empty before the login.
    std::string PlayerID;
    // The logged-in player; none before login.
    std::unique_ptr<Player> player;
    std::string authMethod;

    // Reloads asked for in this process (tests read it).
    static inline int ReloadGameCalls = 0;

private:
    // The first login, or (retry) the one whose reply was lost, sent again identically.
    void Login(bool retry = false);
    void AcceptLogin(const Engine::Json::Object& reply);
    void ProcessSavedState(const OrvCore::RJWebFileResponse& response);
    void StartNewPlayer(Engine::Json::Object playerData);
    void LoadStep(const char* request, OrvCore::KQMPMessageType messageType, OrvCore::MessageCallback done);

    std::unique_ptr<HXServer> server_;
    std::unique_ptr<HXAuth> auth_;
    std::unique_ptr<OrvCore::HXWebFileServer> webFileServer_;
    std::unique_ptr<Game> game;
    std::string deviceId_, aliasId_, platformId_, adId_;
    int loginAttempts_ = 0;
    bool _finishedLogin = false;
    std::optional<Engine::Json::Object> loginReply_;
    bool loginReplied_ = false;
    std::deque<std::pair<std::string, OrvCore::RJWebFileResponse>> fileReplies_;
    bool serverSettingsLoaded = false;
    int settingsAttempts_ = 0;
    Engine::Json::Object serverSettings;
    bool isPostingFeatureGate = false;
    bool needsPostingFeatureGate = false;
    bool savedStateFailed = false;
    bool savedStateUnreadable = false;
    std::unique_ptr<std::deque<ServerLoadAction>> serverLoadActions;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
