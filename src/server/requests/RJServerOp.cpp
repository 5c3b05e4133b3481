#include "server/requests/RJServerOp.h"

#include <optional>

#include "server/bus/KQMultiplayer.h"

namespace OrvCore {

RJServerOpPostJson::RJServerOpPostJson(RJServer* inServer, std::string inUrl, Engine::Json::Object inPayload,
                                       RJServer::JsonResponseHandler inCallback)
    : server(inServer), url_(std::move(inUrl)), payload_(std::move(inPayload)),
      callback(std::move(inCallback)) {}

bool RJServerOpPostJson::Succeeded() const {
    return completed && (statusCode == 100 || statusCode == 200 || statusCode == 400);
}

void RJServerOpPostJson::Execute() {
    completed = false;
    response.clear();
    ++numTries;
    if (!server) {
        return;
    }
    std::shared_ptr<RJServerOpPostJson> self = shared_from_this();
    // The payload goes out unchanged on every execution, so a retry sends the identical form.
    server->PostToJSON(url_, payload_, [self](const Engine::Json::Object* dict, int status) {
        std::optional<Engine::Json::Object> copy;
        if (dict) {
            copy = *dict;
        }
        KQMultiplayer::AddResponseCallback(
            [self, copy = std::move(copy), status] { self->OnReply(copy ? &*copy : nullptr, status); });
    });
}

void RJServerOpPostJson::OnReply(const Engine::Json::Object* dict, int status) {
    statusCode = status;
    completed = true;
    if (dict) {
        if (auto it = dict->find("data"); it != dict->end()) {
            response = Engine::Json::ToText(it->value());
        } else if (auto e = dict->find("error"); e != dict->end()) {
            response = Engine::Json::ToText(e->value());
        } else {
            response.clear();
        }
    }
    // A failed blocking operation leaves the reply to the bus's retry and disconnect flow.
    if (blocking && !Succeeded()) {
        return;
    }
    if (callback) {
        callback(dict, status);
    }
}

} // namespace OrvCore
