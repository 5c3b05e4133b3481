// The logged-in session: the player's login, the server clients it owns (account server, web file
// server, authentication), the save fetch, the server settings, the gate and variant posts and the
// after-login queue of load steps whose end lets the start-up reach READY. Replies are taken up
// once per frame on the main thread.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/util/Json.h"
#include "server/HXServer.h"
#include "server/ServerCallbacks.h"
#include "server/ServerSession.h"
#include "server/ServerVersionInfo.h"
#include "server/bus/WireVocabulary.h"
#include "server/web/RJWebFileServer.h"

class HXAuth;
namespace OrvCore {
class HXWebFileServer;
class RJServerOp;
}

class Session;

// The authenticated player and its cache folder on the device.
class Player {
public:
    static constexpr const char* UNAUTHED_FOLDER = "p_ua";
    static constexpr const char* UNAUTHED_PLAYER_ID = "ua";
    static constexpr const char* LAST_PLAYED = "lastplayer";
    static constexpr const char* LOCAL_TEXTURE_CACHE = "TextureCache";
    // The persistent data folder is known only at run time, so the three class-wide paths are
    // functions: the folder + "/", the last-player file and the texture cache beside the players.
    static std::string CACHE_ROOT();
    static std::string LAST_PLAYED_FILE() { return CACHE_ROOT() + LAST_PLAYED; }
    static std::string LOCAL_TEXTURE_CACHE_DIRECTORY() { return CACHE_ROOT() + LOCAL_TEXTURE_CACHE; }

    Player(std::string playerId, bool isNew);

    // Sends the login exchange; its reply is parked under key for the login polling.
    static void LoadFromNetwork(const std::string& key, Session& session, const std::string& deviceId,
                                const std::string& aliasId, const std::string& platformId,
                                const std::string& adId);
    // From a login reply ("data" when present): "user_id" text and "is_new" bool, both required.
    static std::unique_ptr<Player> LoadFromDataDict(const Engine::Json::Object& reply);
    // A player record written by ToDict; none when the file is missing or does not read as one.
    static std::unique_ptr<Player> LoadFromFile(const std::string& path);
    Engine::Json::Object ToDict() const;
    std::string PlayerFolder() const { return "p_" + playerId; }
    std::string CacheDir() const { return cacheDir; }
    std::string CacheFile(const std::string& name) const { return cacheDir + "/" + name; }
    static std::string LastPlayedFile() { return LAST_PLAYED_FILE(); }
    // The last-player file holds "p_" + the player id.
    void SaveLocally() const;

    std::string playerId;
    bool isNew = false;
    std::string cacheDir;
};

// The holder of the save fetch and of the older per-player requests and save path. Its replies
// are parked on the session under their request names and taken up by the session's frame.
class Game {
public:
    static constexpr const char* GAME_FILE = "game.json";

    Game() = default;
    ~Game() { *alive_ = false; }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void SetPlayer(Player* p);
    void LoadFromNetwork(const std::string& key, Session& session);
    void DeleteFromNetwork(const std::string& key, Session& session);
    void GetUserInfo(const std::string& key, Session& session);
    void GetServerVersion(const std::string& key, Session& session);
    void GetMessagesList(const std::string& key, Session& session);
    void GetMessage(const std::string& key, const std::string& id, Session& session);
    void AssignFacebookIDToUser(const std::string& key, const std::string& facebookID, Session& session);
    // The older whole-document save; the outcome lands in the need...Dialog flags.
    void SaveToServer(Session& session, const std::optional<std::string>& gameData);
    void saveCBHandler(const OrvCore::RJWebFileResponse& response);
    // Removes the player's cache folder, the last-player file and the texture cache.
    static void DestroyCache(const Player* p);
    // The fetched save is not kept on the device.
    void SaveLocally(const std::string&) {}

    bool AccessDone() const { return _finishedAccess; }
    bool IsDoneServerAccess() const { return _finishedAccess; }
    const std::string& MyUserInfo() const { return myuserinfo; }
    const AppVersion& MyServerVersion() const { return myserverversion; }
    const std::vector<std::string>& MyMessages() const { return mymessages; }
    std::vector<std::string>& MyMessagesList() { return mymessageslist; }

    // An older way of masking a local save file: a mask chosen from twelve texts through an index
    // kept scrambled in the device settings, combined with the text by XOR. It hides the text
    // from a casual look only (the masks ship with the app); nothing secret goes through it.
    class GameCrypto {
    public:
        static constexpr const char* MASK_KEY = "gc_mask";
        // The mask in use; a new one is chosen when none is stored or forceGenNewKey is set.
        static std::string GetMask(bool forceGenNewKey = false);
        // Writes the masked text (Base64) to filename; false when it cannot be written.
        static bool EncryptAndSave(const std::string& filename, const std::string& contents,
                                   bool forceGenNewKey = false);
        // The text of a masked file's contents; none when they are not masked text.
        static std::optional<std::string> Decrypt(const std::string& contents);
    };

    std::string gameFile;
    std::string myuserinfo;
    AppVersion myserverversion{};
    std::vector<std::string> mymessages;
    std::vector<std::string> mymessageslist;
    bool _finishedAccess = false;
    bool needsSaveSuccessfulDialog = false;
    bool needsSaveFailedDialog = false;
    bool needsReloadErrorDialog = false;
    bool needsNetworkDownErrorDialog = false;
    Player* player = nullptr;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The server client reads the session as its ServerSession.
class Session : public ServerSession {
public:
    using ServerLoadAction = std::function<void(OrvCore::MessageCallback done)>;
    using GameloopAction = std::function<void()>;
    using AsyncAction = std::function<void()>;
    static constexpr const char* USER_LOGIN = "userLogin";
    static constexpr const char* LOAD_GAME = "loadGame";
    static constexpr const char* DELETE_GAME = "deleteGame";
    static constexpr const char* GET_USERINFO = "getUserInfo";
    static constexpr const char* GET_SERVERVERSION = "getServerVersion";
    static constexpr const char* GET_MESSAGES_LIST = "getMessagesList";
    static constexpr const char* GET_MESSAGE = "getMessage";
    static constexpr const char* TEST_CONNECTIVITY = "testConnectivity";

    // The login step: sends the login and, once per frame, takes up its parked reply.
    class Authorizing {
    public:
        void OnEnter(Session& session, const std::string& deviceId, const std::string& aliasId,
                     const std::string& platformId, const std::string& adId);
        void OnUpdate(Session& session);
        void OnLeave(Session&) {}
        bool IsLoggedIn() const { return _finishedLogin; }
        // The session token, its time and the country code of a login reply ("data" when present).
        static void LoadSessionTokenFromDataDict(const Engine::Json::Object& data);

        bool _finishedLogin = false;
    };

    // Frames per second over half-second windows, scaled by the time scale.
    class FramerateWatcher {
    public:
        // One frame of deltaTime seconds.
        void Update(float deltaTime, float timeScale);
        void Update();
        float Framerate() const { return prevWindowsFPS; }

        float frequency = 0.5f;
        float accum = 0.0f;
        int frames = 0;
        float waitTime = 0.0f;
        float prevWindowsFPS = 0.0f;
    };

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
    // Raised with the "data" object of a settings reply of status 200.
    static Engine::Event<const Engine::Json::Object&>& OnServerSettingsLoaded();

    // Login polling, then the parked file replies. Once per frame.
    void OnUpdate();
    void OnDestroy();
    void ReloadGame();

    HXServer& Server() override;
    HXAuth& Auth();
    OrvCore::HXWebFileServer& WebFileServer();
    Game* TheGame() { return game.get(); }
    Player* ThePlayer() { return player.get(); }
    void AttachGame(std::unique_ptr<Game> g);

    bool IsLoggedIn() const { return authorizing.IsLoggedIn(); }
    // A player is held (the login reply was accepted; the login finishes a frame later).
    bool PlayerIsLoggedIn() const { return player != nullptr; }
    // Logged in and the segmentation variables applied.
    bool IsReady() const;
    bool IsServerSettingsLoaded() const { return serverSettingsLoaded; }
    const Engine::Json::Object& GetServerSettings() const { return serverSettings; }
    bool IsMessagelistLoaded() const { return messageListLoaded; }
    int GetLocalVersion() const { return currentVersion; }
    bool NeedsReload() const { return needsReload; }
    const std::string& UpdateUrl() const { return updateUrl; }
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
    void DeleteGameFromNetwork();
    void GetUserInfo();
    void GetServerVersion();
    // The server-version request, answered under "testConnectivity".
    void TestConnectivity();
    void GetMessagesList();
    void GetMessage(const std::string& id);
    // The older server-version reply: the store URL into UpdateUrl, and the version
    // ("android_version", on the other store "amazon_version", else "version"; 1.0 without one).
    AppVersion ProcessVersionData(const std::string& text);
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
    // The fixed load steps after the currencies, rank XP, posters and campaign progress.
    void GetOwnedWeapons(OrvCore::MessageCallback done);
    void RequestGetWrestlers(OrvCore::MessageCallback done);
    void GetUserOffers(OrvCore::MessageCallback done);
    void GetPlayerProfile(OrvCore::MessageCallback done);

    // ---- parked replies (each map under its own lock; taken up on the main thread) -------------
    HXServer::Handler AsyncResponder(const std::string& key);
    void AddAsyncResponse(const std::string& key, const Engine::Json::Object& reply);
    std::optional<Engine::Json::Object> CheckAsyncRequest(const std::string& key);
    OrvCore::RJWebFileServer::FileCallbackHandler AsyncFileResponder(const std::string& key);
    void AddAsyncFileResponse(const std::string& key, const OrvCore::RJWebFileResponse& response);
    std::optional<OrvCore::RJWebFileResponse> CheckAsyncFileRequest(const std::string& key);
    void QueueResponse(const std::string& key);
    void ProcessAsyncResponses();
    void ProcessAsyncResponse(const std::string& key);

    // Handlers waiting for a reply from the platform side, by request id.
    void registerExternalCallback(const std::string& requestId, HXServer::Handler handler);
    // A platform message {"requestId", "data"}: its handler gets "data" with status 200.
    void onExternalMessage(const std::string& text);

    bool reloadRequested = false;
    // The logged-in player's id; empty before the login.
    std::string PlayerID;
    // The logged-in player; none before login.
    std::unique_ptr<Player> player;
    std::string authMethod;

    // Reloads asked for in this process (tests read it).
    static inline int ReloadGameCalls = 0;

private:
    friend class Authorizing;
    // The cookie store of the account and file servers is the process's one cookie jar
    // (Engine::Http), which both already share.
    void AcceptLogin(const Engine::Json::Object& reply);
    void ProcessSavedState(const OrvCore::RJWebFileResponse& response);
    void ProcessMessage(const OrvCore::RJWebFileResponse& response, bool ok);
    void StartNewPlayer(Engine::Json::Object playerData);
    void LoadStep(std::shared_ptr<OrvCore::RJServerOp> op, OrvCore::KQMPMessageType messageType);

    std::unique_ptr<HXServer> server_;
    std::unique_ptr<HXAuth> auth_;
    std::unique_ptr<OrvCore::HXWebFileServer> webFileServer_;
    std::unique_ptr<Game> game;
    Authorizing authorizing;
    std::string deviceId_, aliasId_, platformId_, adId_;
    int currentVersion = 1;
    bool messageListLoaded = false;
    bool needsReload = false;
    std::string updateUrl;
    bool serverSettingsLoaded = false;
    int settingsAttempts_ = 0;
    Engine::Json::Object serverSettings;
    bool isPostingFeatureGate = false;
    bool needsPostingFeatureGate = false;
    bool savedStateFailed = false;
    bool savedStateUnreadable = false;
    bool refetchSavedState_ = false;
    // The fetch now under way is the refetch sent without an e-tag.
    bool savedStateRefetched_ = false;
    std::unique_ptr<std::deque<ServerLoadAction>> serverLoadActions;
    std::mutex asyncRequestsLock_;
    std::map<std::string, Engine::Json::Object> asyncRequests;
    std::mutex asyncFileRequestsLock_;
    std::map<std::string, OrvCore::RJWebFileResponse> asyncFileRequests;
    std::vector<std::string> queuedResponses;
    std::map<std::string, HXServer::Handler> externalRequests;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
