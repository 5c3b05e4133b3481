#include "server/requests/Multiplayer.h"

#include <optional>

#include "core/OrvLogger.h"
#include "core/devtools/DebugRemoteConsoleController.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/OrvHttpHealthMonitor.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/RJServerOp.h"

namespace Multiplayer {

OrvCore::RJServer::JsonResponseHandler Multiplayer::GetMessageHandler(OrvCore::MessageCallback callback,
                                                                       std::string path) {
    return [callback, path](const Engine::Json::Object* dict, int status) {
        using OrvCore::KQMultiplayer;
        if (!dict) {
            KQMultiplayer::AddMultiplayerCallback(callback, std::nullopt, false, path);
            return;
        }
        const Engine::Json::Value* v = nullptr;
        if (auto it = dict->find("data"); it != dict->end()) {
            v = &it->value();
        } else if (auto e = dict->find("error"); e != dict->end()) {
            v = &e->value();
        }
        if (!v) {
            KQMultiplayer::AddMultiplayerCallback(callback, std::nullopt, false, path);
            return;
        }
        const Engine::Json::Value* successEntry = nullptr;
        if (auto s = dict->find("success"); s != dict->end()) {
            successEntry = &s->value();
        }
        const bool saysSuccess = status == 200 && successEntry && successEntry->is_bool() && successEntry->as_bool();
        if (v->is_string() && v->as_string() == "success") {
            // A plain acknowledgement; it still needs the status and the flag to be a success.
            KQMultiplayer::AddMultiplayerCallback(callback, std::nullopt, saysSuccess, path);
            return;
        }
        std::optional<Engine::Json::Array> list;
        if (v->is_array()) {
            list = v->as_array();
        }
        const bool wellFormedSuccess = successEntry && successEntry->is_bool();
        if ((!v->is_null() && !v->is_array()) || (status == 200 && !wellFormedSuccess)) {
            OrvDebug::LogCriticalError(
                "server response data was not in expected format, should be object list: " +
                Engine::Json::ToText(*v));
        }
        KQMultiplayer::AddMultiplayerCallback(callback, std::move(list), saysSuccess, path);
    };
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::Build(ServerSession& session, const std::string& path,
                                                        Engine::Json::Object form, OrvCore::MessageCallback callback) {
    HXServer& server = session.Server();
    std::string signature = server.SignDictionary(form);
    form["signature"] = signature;
    return std::make_shared<OrvCore::RJServerOpPostJson>(&server.tfServer, OrvCore::HXSettings::SERVER_URL + path,
                                                         std::move(form),
                                                         GetMessageHandler(std::move(callback), path));
}

namespace {
// The own completions: success when the status is 200 and the reply says "success": true.
OrvCore::RJServer::JsonResponseHandler FlagHandler(SuccessCallback callback, bool extraStep,
                                                   std::string path = {}) {
    return [callback, extraStep, path](const Engine::Json::Object* dict, int status) {
        // Messages the reply carries still reach their handlers (a session taken over by another
        // device is told so in the reply to its write).
        if (dict) {
            const Engine::Json::Value* v = dict->if_contains("data");
            if (!v || !v->is_array()) {
                v = dict->if_contains("error");
            }
            if (v && v->is_array() && !v->as_array().empty()) {
                OrvCore::KQMultiplayer::AddMultiplayerCallback(nullptr, v->as_array(), false, path);
            }
        }
        bool ok = false;
        if (dict && status == 200) {
            auto it = dict->find("success");
            ok = it != dict->end() && it->value().is_bool() && it->value().as_bool();
        }
        const OrvCore::ResponseFlag flag = ok ? OrvCore::ResponseFlag::Success : OrvCore::ResponseFlag::Error;
        if (!callback) {
            return;
        }
        if (extraStep) {
            OrvCore::KQMultiplayer::AddResponseCallback([callback, flag] { callback(flag); });
        } else {
            callback(flag);
        }
    };
}

std::shared_ptr<OrvCore::RJServerOp> BuildWith(ServerSession& session, const std::string& path, Engine::Json::Object form,
                                               OrvCore::RJServer::JsonResponseHandler handler) {
    HXServer& server = session.Server();
    std::string signature = server.SignDictionary(form);
    form["signature"] = signature;
    return std::make_shared<OrvCore::RJServerOpPostJson>(&server.tfServer, OrvCore::HXSettings::SERVER_URL + path,
                                                         std::move(form), std::move(handler));
}
} // namespace

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ChangeMultiplayerName(ServerSession& session, const std::string& name,
                                                                        SuccessCallback callback) {
    Engine::Json::Object form;
    form["name"] = name;
    return BuildWith(session, KQUrls::POST_CHANGE_PLAYER_NAME, std::move(form), FlagHandler(std::move(callback), false));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::CheckAndSetUniquePlayerName(ServerSession& session, const std::string& name,
                                                                              int, OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["name"] = name;
    return Build(session, KQUrls::CHECK_AND_SET_UNIQUE_PLAYER_NAME, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetPlayerProfile(ServerSession& session, OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_PLAYER_PROFILE, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetPlayerProfileById(ServerSession& session, const std::string& user_id,
                                                                       OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["user_id"] = user_id;
    return Build(session, KQUrls::GET_PLAYER_PROFILE_BY_ID, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GenericRequest(ServerSession& session, const std::string& request,
                                                                 std::optional<Engine::Json::Object> dict,
                                                                 OrvCore::MessageCallback callback) {
    return Build(session, request + "/", dict ? std::move(*dict) : Engine::Json::Object(), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::SetClientData(ServerSession& session, const std::string& clientData,
                                                                SuccessCallback callback) {
    Engine::Json::Object form;
    form["client_data"] = clientData;
    return BuildWith(session, KQUrls::POST_CLIENT_DATA, std::move(form),
                     FlagHandler(std::move(callback), true, KQUrls::POST_CLIENT_DATA));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::SetPVPData(ServerSession& session, const std::string& playerName,
                                                             const std::string& loadout, int talent,
                                                             OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["pName"] = playerName;
    form["loadout"] = loadout;
    form["talent"] = talent;
    return Build(session, KQUrls::SET_PVP, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::EndTutorial(ServerSession& session, OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::END_TUTORIAL, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ResetUserFromTutorial(ServerSession& session,
                                                                        OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::RESET_USER_FROM_TUTORIAL, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::UpdateLastOnline(ServerSession& session, OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::UPDATE_LAST_ONLINE, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::DebugConsole(ServerSession&, const std::string&, OrvCore::MessageCallback) {
    return std::make_shared<OrvCore::RJServerOpDummy>();
}

void Multiplayer::RegisterAccountHandlers(OrvCore::KQMultiplayer& bus) {
    using OrvCore::KQMultiplayer;
    using OrvCore::MessageCursor;
    // The session was opened on another device after this one's login.
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::CHECK_SESSION_TOKEN,
                                    [&bus](const std::string& type, MessageCursor payload) {
                                        const OrvCore::KQMessageResponse* r = bus.GetMessageResponse(type);
                                        if (!r || r->errorCode != 0) {
                                            return;
                                        }
                                        const Engine::Json::Value* token = payload.Current();
                                        if (!token || !token->is_string()) {
                                            return;
                                        }
                                        long long time = 0;
                                        if (payload.MoveNext()) {
                                            const Engine::Json::Value* t = payload.Current();
                                            if (t->is_int64()) {
                                                time = t->as_int64();
                                            } else if (t->is_uint64()) {
                                                time = static_cast<long long>(t->as_uint64());
                                            }
                                        }
                                        if (!KQMultiplayer::sessionToken.empty() &&
                                            KQMultiplayer::sessionToken != token->as_string() &&
                                            time >= KQMultiplayer::sessionTokenTime) {
                                            OrvHttpHealthMonitor::DisconnectFromMultipleDevice();
                                            // This session is over: nothing it holds may be written over the
                                            // newer session's.
                                            if (HXServer* server = HXServer::ForCurrentSession()) {
                                                server->SetLoggedOut();
                                            }
                                        }
                                    });
    // A refusal of its type is logged, and the handler does nothing else.
    auto refused = [&bus](const std::string& type) {
        const OrvCore::KQMessageResponse* r = bus.GetMessageResponse(type);
        if (r && r->errorCode < 0) {
            KQMultiplayer::LogErrorToConsole(*r, type);
            return true;
        }
        return false;
    };
    // Acknowledged.
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::PLAYER_LAST_ONLINE,
                                    [refused](const std::string& type, MessageCursor) { refused(type); });
    // The server's debug console answers with one text, kept for the developer console.
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::DEBUGCONSOLE,
                                    [refused](const std::string& type, MessageCursor payload) {
                                        if (refused(type)) {
                                            return;
                                        }
                                        const Engine::Json::Value* reply = payload.Current();
                                        std::optional<std::string> text;
                                        if (reply && reply->is_string()) {
                                            text = std::string(reply->as_string());
                                        } else if (reply && !reply->is_null()) {
                                            text = Engine::Json::ToText(*reply);
                                        }
                                        DebugRemoteConsoleController::SetDebugConsoleResponse(text);
                                    });
    for (const auto quiet : {OrvCore::KQMPMessageType::JOIN_TOURNAMENT, OrvCore::KQMPMessageType::SET_PVP,
                             OrvCore::KQMPMessageType::ACKNOWLEDGE_NOTIFICATION}) {
        bus.AddCommMessageHandlerAction(quiet, [](const std::string&, MessageCursor) {});
    }
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ReportChat(ServerSession& session, const std::string& chatRoom,
                                                            const std::string& chatterUuid,
                                                            const std::string& chatterUsername, long long timestampMs,
                                                            const std::string& chatContent,
                                                            const std::string& reporterUsername) {
    Engine::Json::Object form;
    form["chatter_uuid"] = chatterUuid;
    form["chatter_username"] = chatterUsername;
    form["chatroom"] = chatRoom;
    form["timestamp"] = std::int64_t(timestampMs);
    form["chat_content"] = chatContent;
    form["reporter_username"] = reporterUsername;
    return BuildWith(session, KQUrls::REPORT_CHAT, std::move(form), [](const Engine::Json::Object*, int) {});
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetAlliance(ServerSession& session,
                                                              const std::string& alliance_id,
                                                              OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["syndicate_id"] = alliance_id;
    return Build(session, KQUrls::GET_ALLIANCE_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetPIPCount(ServerSession& session) {
    return Build(session, KQUrls::GET_PIP_COUNT, Engine::Json::Object(), nullptr);
}

std::string Multiplayer::GetChatGetUrl(ChatChannel channel) {
    const char* path = channel == ChatChannel::Faction ? KQUrls::CHAT_HISTORY_FACTION
                       : channel == ChatChannel::FFeud ? KQUrls::CHAT_HISTORY_FFEUD
                                                       : KQUrls::CHAT_HISTORY_GLOBAL;
    return OrvCore::HXSettings::SERVER_URL + path;
}

std::string Multiplayer::GetChatPostUrl(ChatChannel channel) {
    const char* path = channel == ChatChannel::Faction ? KQUrls::CHAT_MESSAGE_FACTION
                       : channel == ChatChannel::FFeud ? KQUrls::CHAT_MESSAGE_FFEUD
                                                       : KQUrls::CHAT_MESSAGE_GLOBAL;
    return OrvCore::HXSettings::SERVER_URL + path;
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetChat(ServerSession& session, ChatChannel channel,
                                                         const std::string& locale, OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    if (channel != ChatChannel::Faction && channel != ChatChannel::FFeud) {
        form["locale"] = locale;
    }
    const std::string url = GetChatGetUrl(channel);
    return Build(session, url.substr(OrvCore::HXSettings::SERVER_URL.size()), std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::PostChat(ServerSession& session, ChatChannel channel,
                                                          const std::string& message, const std::string& locale,
                                                          OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["message"] = message;
    if (channel != ChatChannel::Faction && channel != ChatChannel::FFeud) {
        form["locale"] = locale;
    }
    const std::string url = GetChatPostUrl(channel);
    return Build(session, url.substr(OrvCore::HXSettings::SERVER_URL.size()), std::move(form), std::move(callback));
}

} // namespace Multiplayer
