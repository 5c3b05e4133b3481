/*
 * Builds, signs and sends the account requests, and runs the login sequence on top of them. HXAuth
 * gets a nonce through PreAuth, keeps it and passes it to each login or link call, which stores it
 * in the client before signing. Posts that take no nonce argument are signed with the one stored
 * last, so they belong after a login. GET calls go out unsigned. The last platform login is kept
 * as sent, so that a lost reply can be answered by repeating the identical request.
 */
#include "server/HXServer.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/util/Base64.h"
#include "engine/util/Hash.h"
#include "engine/util/Unicode.h"
#include "engine/util/Uuid.h"
#include "server/HXSettings.h"

#include "engine/platform/Application.h"

HXServer* HXServer::For(ServerSession* session) {
    return session ? &session->Server() : nullptr;
}

HXServer* HXServer::ForCurrentSession() {
    return currentServer ? currentServer() : nullptr;
}

std::string HXServer::SignDictionary(Engine::Json::Object& data) {
    return SignDictionary(data, nonce, OrvCore::HXSettings::REQUEST_SIGNING_SECRET);
}

std::string HXServer::SignDictionary(Engine::Json::Object& data, std::string_view usedNonce,
                                     std::string_view secret) {
    // Goes in before the signature is computed so that it is covered by it; two otherwise equal
    // forms therefore sign differently. The caller's object is changed, and an earlier
    // unique_nonce is replaced.
    data["unique_nonce"] = Engine::Uuid::NewText();
    return ComputeSignature(data, usedNonce, secret);
}

// Builds one text and signs it. If ValueText gives "x" for a and "2" for b, then fields b and a
// with the nonce "N" make "axb2N", whatever order they were added in.
std::string HXServer::ComputeSignature(const Engine::Json::Object& data, std::string_view usedNonce,
                                       std::string_view secret) {
    std::vector<std::string> keys;
    keys.reserve(data.size());
    for (const auto& entry : data) {
        // Leaving the signature out lets a form that already carries one be computed again with
        // the same result.
        if (entry.key() != "signature") {
            keys.emplace_back(entry.key());
        }
    }
    // Both sides must arrive at the same text, so the order may not depend on how the object
    // stores its fields.
    std::sort(keys.begin(), keys.end());
    std::string signedText;
    for (const std::string& key : keys) {
        signedText += key;
        signedText += OrvCore::RJServer::ValueText(data.at(key));
    }
    signedText += usedNonce;

    const std::vector<std::uint8_t> keyBytes = Engine::Unicode::AsciiBytes(secret);
    const std::vector<std::uint8_t> textBytes = Engine::Unicode::AsciiBytes(signedText);
    const auto mac = Engine::Hash::HmacSha256(keyBytes, textBytes);
    std::string out = Engine::Base64::Encode(mac);
    // Only the two characters are swapped; the "=" padding stays, unlike in Base64Url::Encode.
    std::replace(out.begin(), out.end(), '+', '-');
    std::replace(out.begin(), out.end(), '/', '_');
    return out;
}

// ---- account calls ------------------------------------------------------------------------------

namespace {
// A plain join: the paths have no leading slash, so SERVER_URL must end with one.
std::string Url(const char* path) {
    return OrvCore::HXSettings::SERVER_URL + path;
}

// {"a", "b"} gives "a,b" and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        out += (out.empty() ? "" : ",") + item;
    }
    return out;
}
} // namespace

// A null response does not count as a network error; the record must hold the transport's error
// text under its error key.
bool HXServer::IsNetworkError(const Engine::Json::Object* response) {
    if (!response) {
        return false;
    }
    auto it = response->find(OrvCore::RJServer::ERROR_KEY);
    return it != response->end() && it->value().is_string() &&
           it->value().as_string() == OrvCore::RJServer::NETWORK_ERROR;
}

// Works on its own copy of the form, since signing adds fields. The answer includes unique_nonce
// and signature, which GcLogin needs for a later resend.
Engine::Json::Object HXServer::PostSigned(const char* path, Engine::Json::Object form, Handler callback) {
    std::string signature = SignDictionary(form);
    form["signature"] = signature;
    tfServer.PostToJSON(Url(path), form, std::move(callback));
    return form;
}

// Goes past PostSigned on purpose: signing again would put in a new unique_nonce and make it a
// different request.
bool HXServer::ResendLogin(Handler callback) {
    if (!lastLogin_) {
        return false;
    }
    tfServer.PostToJSON(lastLogin_->first, lastLogin_->second, std::move(callback));
    return true;
}

void HXServer::PreAuth(Handler callback) {
    GetToJSON(Url(PRE_AUTH_URL), std::move(callback));
}

void HXServer::GcLogin(const std::string& deviceId, const std::string& aliasId, const std::string& adId,
                       const std::string& platformId, const std::string& usedNonce, Handler callback,
                       bool adidInUse, const std::vector<std::string>& blueprintVariants,
                       const std::vector<std::string>& featureGates, const std::string& deviceToken) {
    // Must come before PostSigned, which signs with the stored nonce.
    nonce = usedNonce;
    Engine::Json::Object form;
    form["player_id"] = deviceId;
    // HXAuth::Login applies the same fallback to userName; keep the two in step so both name the
    // same player.
    form["alias"] = aliasId.empty() ? deviceId : aliasId;
    form["leanplum_tag"] = Joined(blueprintVariants);
    form["feature_gate"] = Joined(featureGates);
    form["device_token"] = deviceToken;
    // The flag decides two things, this field and the path below. An empty ad id is left out, but
    // the path still follows the flag.
    if (adidInUse && !adId.empty()) {
        form["ad_id"] = adId;
    }
    // The same id travels under a key that depends on the platform: gc_id on iOS, gps_id
    // elsewhere. An empty id sends neither.
    if (!platformId.empty()) {
        const bool ios = Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer;
        form[ios ? "gc_id" : "gps_id"] = platformId;
    }
    const char* path = adidInUse ? GC_LOGIN_URL : NEW_LOGIN_URL;
    // PostSigned runs first, then its form replaces the previous login. Address and form are kept
    // together because the path varies with adidInUse.
    lastLogin_.emplace(Url(path), PostSigned(path, std::move(form), std::move(callback)));
}

// The player id travels as gc_id here, and the login is not kept, so ResendLogin never repeats it.
void HXServer::FbLogin(const std::string& playerId, const std::string& fbAccessToken, const std::string& usedNonce,
                       Handler callback) {
    nonce = usedNonce;
    Engine::Json::Object form;
    form["fb_access_token"] = fbAccessToken;
    form["fb_expiration_date"] = 0;
    form["gc_id"] = playerId;
    PostSigned(FB_CONNECT_URL, std::move(form), std::move(callback));
}

// typeKey is a parameter because the disconnect call names the field "type" and the other two
// "login_type". The type is sent as its number, so FACEBOOK goes as 1; renumbering the enum would
// change the requests.
void HXServer::PostConnect(const char* path, const char* typeKey, const std::string& connectId, LoginType type,
                           const std::string& usedNonce, Handler callback) {
    nonce = usedNonce;
    Engine::Json::Object form;
    form["connect_id"] = connectId;
    form[typeKey] = int(type);
    PostSigned(path, std::move(form), std::move(callback));
}

void HXServer::ConnectAuth(const std::string& connectId, LoginType type, const std::string& usedNonce,
                           Handler callback) {
    PostConnect(CONNECT_AUTH_URL, "login_type", connectId, type, usedNonce, std::move(callback));
}

void HXServer::RemapAuth(const std::string& connectId, LoginType type, const std::string& usedNonce,
                         Handler callback) {
    PostConnect(REMAP_AUTH_URL, "login_type", connectId, type, usedNonce, std::move(callback));
}

void HXServer::DisconnectAuth(const std::string& connectId, LoginType type, const std::string& usedNonce,
                              Handler callback) {
    PostConnect(DISCONNECT_AUTH_URL, "type", connectId, type, usedNonce, std::move(callback));
}

// Both values are escaped because they become part of the address. For FACEBOOK the query ends in
// "&type=1".
void HXServer::CheckAuth(const std::string& userId, LoginType type, Handler callback) {
    const std::string url = Url(CHECK_AUTH_URL) + "?connect_id=" + OrvCore::RJServer::EscapeValue(userId) +
                            "&type=" + OrvCore::RJServer::EscapeValue(std::to_string(int(type)));
    GetToJSON(url, std::move(callback));
}

// Signs with the nonce of the latest login or link call; before the first one that is an empty
// string.
void HXServer::UpdateChat(const std::string& globalChatId, Handler callback) {
    Engine::Json::Object form;
    form["global_chat_id"] = globalChatId;
    PostSigned(UPDATE_CHAT_URL, std::move(form), std::move(callback));
}

// Both platform ids are sent even when empty, whereas GcLogin omits an empty one.
void HXServer::ReportPlatformID(const std::string& deviceId, const std::string& gcId, const std::string& gpsId,
                                Handler callback) {
    Engine::Json::Object form;
    form["player_id"] = deviceId;
    form["gc_id"] = gcId;
    form["gps_id"] = gpsId;
    PostSigned(REPORT_PLATFORM_ID_URL, std::move(form), std::move(callback));
}

void HXServer::GetTime(Handler handler) {
    GetToJSON(Url(GET_SERVER_TIME), std::move(handler));
}

void HXServer::GetSettings(Handler handler) {
    GetToJSON(Url(GET_SERVER_SETTINGS), std::move(handler));
}

// An empty list still sends the field, with empty text.
void HXServer::PostFeatureGateUpdate(const std::vector<std::string>& featureGates, Handler callback) {
    Engine::Json::Object form;
    form["feature_gate"] = Joined(featureGates);
    PostSigned(POST_FEATURE_GATE_URL, std::move(form), std::move(callback));
}

void HXServer::PostBlueprintVariantsUpdate(const std::vector<std::string>& blueprintVariants, Handler callback) {
    Engine::Json::Object form;
    form["leanplum_tag"] = Joined(blueprintVariants);
    PostSigned(POST_BLUEPRINT_VARIANTS_URL, std::move(form), std::move(callback));
}

// ---- the login sequence -------------------------------------------------------------------------

void HXAuth::AuthUser(ServerSession& session, HXServer::Handler callback, const std::string& deviceId,
                      const std::string& aliasId, const std::string& platformId, const std::string& adId) {
    // A held nonce is reused for every further login; this class does not clear it, so a fresh one
    // is fetched only after currentNonce is reset from outside.
    if (currentNonce) {
        Login(session, std::move(callback), deviceId, aliasId, platformId, adId);
        return;
    }
    // The reply arrives later, so the texts are captured by value. This object and the session are
    // captured as pointers and must still exist when it comes.
    ServerSession* s = &session;
    session.Server().PreAuth([this, s, callback, deviceId, aliasId, platformId, adId](
                                 const Engine::Json::Object* dict, int status) {
        const Engine::Json::Object* data = nullptr;
        // The nonce has to be a string inside an object under "data", in a reply with status 200.
        // Anything less leaves nonceValue null and ends in the one failure path below.
        if (dict && status == 200) {
            if (auto it = dict->find("data"); it != dict->end() && it->value().is_object()) {
                data = &it->value().as_object();
            }
        }
        const Engine::Json::Value* nonceValue = nullptr;
        if (data) {
            if (auto it = data->find("nonce"); it != data->end() && it->value().is_string()) {
                nonceValue = &it->value();
            }
        }
        // currentNonce stays unset here, so the next AuthUser asks again. The status is passed on
        // unchanged: a 200 reply without a nonce reports failure with status 200, so callers
        // should look at "success".
        if (!nonceValue) {
            if (callback) {
                // A local record: the handler may use the pointer only during the call.
                Engine::Json::Object failure;
                failure["success"] = false;
                failure["error"] = OrvCore::RJServer::NETWORK_ERROR;
                callback(&failure, status);
            }
            return;
        }
        // Stored before Login, which reads it from here.
        currentNonce = std::string(nonceValue->as_string());
        // Also has to precede Login, since it selects the path. A missing or non-boolean field
        // keeps the earlier value.
        if (auto ad = data->find(ADID_FIELD); ad != data->end() && ad->value().is_bool()) {
            AdID_InUse = ad->value().as_bool();
        }
        Login(*s, callback, deviceId, aliasId, platformId, adId);
    });
}

void HXAuth::Login(ServerSession& session, HXServer::Handler callback, const std::string& deviceId,
                   const std::string& aliasId, const std::string& platformId, const std::string& adId) {
    // Set when the login is sent, not when it succeeds.
    userName = aliasId.empty() ? deviceId : aliasId;
    // Read anew each time, so a repeated AuthUser picks up changed variants and gates, while a
    // resend carries the old ones.
    const LoginExtras extras = loginExtras ? loginExtras() : LoginExtras{};
    session.Server().GcLogin(deviceId, aliasId, adId, platformId, currentNonce.value_or(""),
                             std::move(callback), IsAdIdInUse(), extras.blueprintVariants,
                             extras.featureGates, extras.deviceToken);
}

void HXAuth::RetryLogin(ServerSession& session, HXServer::Handler callback, const std::string& deviceId,
                        const std::string& aliasId, const std::string& platformId, const std::string& adId) {
    // The callback is copied, not moved, because AuthUser still needs it when there is nothing to
    // resend. After a successful resend the ids passed in are not used: the kept form has its own.
    if (!session.Server().ResendLogin(callback)) {
        AuthUser(session, std::move(callback), deviceId, aliasId, platformId, adId);
    }
}

// The access token is sent as the connect id. Unlike AuthUser, the social calls do not fetch a
// nonce; without one they sign with an empty string, so AuthUser should have obtained it first.
void HXAuth::AuthSocial(ServerSession& session, const std::string& accessToken, HXServer::Handler callback) {
    session.Server().ConnectAuth(accessToken, HXServer::LoginType::FACEBOOK, currentNonce.value_or(""),
                                 std::move(callback));
}

void HXAuth::AuthFromFbAccessToken(ServerSession& session, const std::string& playerId, const std::string& accessToken,
                                   const std::string&, HXServer::Handler callback) {
    session.Server().FbLogin(playerId, accessToken, currentNonce.value_or(""), std::move(callback));
}

void HXAuth::RemapAuthSocial(ServerSession& session, const std::string& accessToken, HXServer::Handler callback) {
    session.Server().RemapAuth(accessToken, HXServer::LoginType::FACEBOOK, currentNonce.value_or(""),
                               std::move(callback));
}

void HXAuth::DisconnectAuthSocial(ServerSession& session, const std::string& accessToken, HXServer::Handler callback) {
    session.Server().DisconnectAuth(accessToken, HXServer::LoginType::FACEBOOK, currentNonce.value_or(""),
                                    std::move(callback));
}
