// The session's account API client: it owns the request engine, keeps the nonce that every
// request signature ends with, signs forms and offers the account calls.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/Json.h"
#include "server/ServerSession.h"
#include "server/http/RJServer.h"

class HXServer {
public:
    enum class LoginType { GENERIC = 0, FACEBOOK = 1 };

    static constexpr const char* FB_CONNECT_URL = "account/fb_connect/";
    static constexpr const char* GC_LOGIN_URL = "account/gcAuth/";
    static constexpr const char* NEW_LOGIN_URL = "account/newAuth/";
    static constexpr const char* REPORT_PLATFORM_ID_URL = "account/reportPlatformID/";
    static constexpr const char* PRE_AUTH_URL = "account/preAuth/";
    static constexpr const char* CONNECT_AUTH_URL = "account/connectAuth/";
    static constexpr const char* REMAP_AUTH_URL = "account/remapAuth/";
    static constexpr const char* DISCONNECT_AUTH_URL = "account/disconnectAuth";
    static constexpr const char* CHECK_AUTH_URL = "account/checkAuth/";
    static constexpr const char* UPDATE_CHAT_URL = "account/update_chat/";
    static constexpr const char* GET_SERVER_TIME = "time/";
    static constexpr const char* GET_SERVER_SETTINGS = "kq_multiplayer/settings/";
    static constexpr const char* POST_FEATURE_GATE_URL = "kq_multiplayer/gates/";
    static constexpr const char* POST_BLUEPRINT_VARIANTS_URL = "kq_multiplayer/variants/";

    using Handler = OrvCore::RJServer::JsonResponseHandler;

    // The server client of a session (the session owns it). Null for no session.
    static HXServer* For(ServerSession* session);
    // The server client of the current session, or null when there is none.
    static HXServer* ForCurrentSession();
    // Where ForCurrentSession looks; the session layer sets it as it makes a session. Unset, there
    // is no current session.
    static inline HXServer* (*currentServer)() = nullptr;
    // Kept for callers that used to drop a session's client by hand: the session's own client
    // goes with the session, so there is nothing left to do.
    static void Forget(const ServerSession*) {}

    OrvCore::RJServer tfServer;
    // Set by the login calls; empty before the first one.
    std::string nonce;

    // Adds a fresh "unique_nonce" to data and answers the signature of data made with the stored
    // nonce and the request-signing secret; the caller stores it under "signature".
    std::string SignDictionary(Engine::Json::Object& data);
    // The general form. Keys (without "signature") sorted by character code, each followed by its
    // value's text, then usedNonce; HMAC-SHA256 under secret; Base64 with "+" as "-" and "/" as
    // "_".
    static std::string SignDictionary(Engine::Json::Object& data, std::string_view usedNonce,
                                      std::string_view secret);
    // The signature of data as it stands (no nonce added): what a server checks against.
    static std::string ComputeSignature(const Engine::Json::Object& data, std::string_view usedNonce,
                                        std::string_view secret);

    // The reply is the transport's canned failure.
    static bool IsNetworkError(const Engine::Json::Object* response);
    // Ends this session's traffic: every later call fails at once.
    void SetLoggedOut() { tfServer.ShortCircuitAllRequests(); }
    // A plain GET through the engine: the unsigned account calls (nonce, link check, time,
    // settings) go through it.
    void GetToJSON(const std::string& url, Handler callback) { tfServer.GetToJSON(url, std::move(callback)); }

    // ---- account calls (replies on the main thread) ----------------------------------------------
    void PreAuth(Handler callback);
    // Posts to account/gcAuth/ when adidInUse, else account/newAuth/.
    void GcLogin(const std::string& deviceId, const std::string& aliasId, const std::string& adId,
                 const std::string& platformId, const std::string& usedNonce, Handler callback, bool adidInUse,
                 const std::vector<std::string>& blueprintVariants = {},
                 const std::vector<std::string>& featureGates = {}, const std::string& deviceToken = {});
    // The server's older social login. Nothing in the game calls it: the account link goes through
    // CheckAuth and ConnectAuth/RemapAuth/DisconnectAuth; it stays for servers that still take it.
    void FbLogin(const std::string& playerId, const std::string& fbAccessToken, const std::string& usedNonce,
                 Handler callback);
    void ConnectAuth(const std::string& connectId, LoginType type, const std::string& usedNonce, Handler callback);
    void RemapAuth(const std::string& connectId, LoginType type, const std::string& usedNonce, Handler callback);
    void DisconnectAuth(const std::string& connectId, LoginType type, const std::string& usedNonce,
                        Handler callback);
    void CheckAuth(const std::string& userId, LoginType type, Handler callback);
    void UpdateChat(const std::string& globalChatId, Handler callback);
    void ReportPlatformID(const std::string& deviceId, const std::string& gcId, const std::string& gpsId,
                          Handler callback);
    // Sends the last login form again as it stands (same nonce, same signature), so that the
    // server answers it as the request it already handled. False when no login was sent.
    bool ResendLogin(Handler callback);
    void GetTime(Handler handler);
    void GetSettings(Handler handler);
    void PostFeatureGateUpdate(const std::vector<std::string>& featureGates, Handler callback);
    void PostBlueprintVariantsUpdate(const std::vector<std::string>& blueprintVariants, Handler callback);

private:
    // Signs the form, posts it and answers the form as sent.
    Engine::Json::Object PostSigned(const char* path, Engine::Json::Object form, Handler callback);

    // The last login's address and form as sent.
    std::optional<std::pair<std::string, Engine::Json::Object>> lastLogin_;
    // The social link calls: the connect id and the login type under typeKey, signed with usedNonce.
    void PostConnect(const char* path, const char* typeKey, const std::string& connectId, LoginType type,
                     const std::string& usedNonce, Handler callback);
};

// The login sequence: a nonce once per session, then the platform login with it.
class HXAuth {
public:
    static constexpr const char* ADID_FIELD = "adid_in_use";

    // What the login carries of the player's segmentation, and the device token the analytics
    // services know this device by.
    struct LoginExtras {
        std::vector<std::string> blueprintVariants;
        std::vector<std::string> featureGates;
        std::string deviceToken;
    };
    // Asked at each login; the composition root sets it. Unset, the login carries none.
    static inline std::function<LoginExtras()> loginExtras;

    bool ALLOW_DEBUG = true;
    std::optional<std::string> currentNonce;
    bool AdID_InUse = false;
    // Chooses the login path and whether the ad id goes with it.
    bool IsAdIdInUse() const { return AdID_InUse; }

    // Fetches the nonce when none is held yet (a failure ends the sequence with the canned
    // failure record and the nonce request's status), then logs in.
    void AuthUser(ServerSession& session, HXServer::Handler callback, const std::string& deviceId,
                  const std::string& aliasId, const std::string& platformId, const std::string& adId);
    void AuthSocial(ServerSession& session, const std::string& accessToken, HXServer::Handler callback);
    void RemapAuthSocial(ServerSession& session, const std::string& accessToken, HXServer::Handler callback);
    void DisconnectAuthSocial(ServerSession& session, const std::string& accessToken, HXServer::Handler callback);
    // The older social login with a social access token, under the session's nonce. The server
    // takes no expiry from the client: the date is not sent. Uncalled, like FbLogin under it.
    void AuthFromFbAccessToken(ServerSession& session, const std::string& playerId, const std::string& accessToken,
                               const std::string& expDate, HXServer::Handler callback);
    // A login whose reply was lost: the identical form again when one was sent, else AuthUser.
    void RetryLogin(ServerSession& session, HXServer::Handler callback, const std::string& deviceId,
                    const std::string& aliasId, const std::string& platformId, const std::string& adId);

    // The name the session's file client signs in with (the alias, or the device id).
    std::string userName;

private:
    void Login(ServerSession& session, HXServer::Handler callback, const std::string& deviceId, const std::string& aliasId,
               const std::string& platformId, const std::string& adId);
};
