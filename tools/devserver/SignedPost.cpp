/*
 * Registers a POST handler that checks the signature first, then whether the session still lives,
 * and only then runs the caller's answer through the replay cache. The handler keeps options,
 * store and replay by reference, so all three must outlive the server's handlers.
 */
#include "devserver/SignedPost.h"

#include "devserver/AccountRoutes.h"
#include "devserver/ReplayCache.h"
#include "devserver/Server.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"

#include <httplib.h>

namespace Devserver {

namespace {

// Builds the body {"success": false, "data": [[type, INVALIDINPUT]]}: the one message sits in an
// array of messages.
std::string Refusal(OrvCore::KQMPMessageType type) {
    Engine::Json::Array message;
    message.emplace_back(OrvCore::Number(type));
    message.emplace_back(OrvCore::Number(OrvCore::QuillfenErrorCode::INVALIDINPUT));
    Engine::Json::Array data;
    data.emplace_back(std::move(message));
    Engine::Json::Object reply;
    reply["success"] = false;
    reply["data"] = std::move(data);
    return Engine::Json::Write(reply);
}

} // namespace

void AddSignedPost(httplib::Server& http, const std::string& path, OrvCore::KQMPMessageType messageType,
                   const ServerOptions& options, Store& store, ReplayCache& replay, SignedAnswer answer) {
    http.Post(path, [messageType, &options, &store, &replay, answer](const httplib::Request& req,
                                                                     httplib::Response& res,
                                                                     const httplib::ContentReader& reader) {
        std::map<std::string, std::string> form;
        const std::string player = SignedPlayerForm(req, res, reader, options, store, form);
        if (player.empty()) {
            // An empty player means the form was refused; status 200 lets the refusal travel as an
            // ordinary message body.
            res.status = 200;
            res.set_content(Refusal(messageType), "application/json");
            return;
        }
        if (SessionEnded(req, res, store)) {
            return;
        }
        // The answer runs only when the cache asks for it, so a repeated request need not change
        // the state twice.
        res.set_content(replay.ReplyTo(
                            form, player, req.path, [&] { return answer(player, form); },
                            [messageType] { return Refusal(messageType); }),
                        "application/json");
    });
}

} // namespace Devserver
