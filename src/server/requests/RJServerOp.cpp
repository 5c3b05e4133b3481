/*
 * Turns each reply into a queued callback that stores status and response on the operation and
 * then calls its handler. The health monitor gets the status at once, before queuing. JSON replies
 * pass through OnReply, while text replies are stored directly.
 */
#include "server/requests/RJServerOp.h"

#include <optional>

#include "server/OrvHttpHealthMonitor.h"
#include "server/bus/KQMultiplayer.h"

namespace OrvCore {

RJServer::JsonResponseHandler RJServerOpJson::Completion() {
    auto self = std::static_pointer_cast<RJServerOpJson>(Self());
    return [self](const Engine::Json::Object* dict, int status) {
        OrvHttpHealthMonitor::UpdateStatus(status);
        // The queued callback runs later, when the pointed-to object may be gone, so it needs its
        // own copy. A null reply stays null.
        std::optional<Engine::Json::Object> copy;
        if (dict) {
            copy = *dict;
        }
        KQMultiplayer::AddResponseCallback(
            [self, copy = std::move(copy), status] { self->OnReply(copy ? &*copy : nullptr, status); });
    };
}

void RJServerOpJson::OnReply(const Engine::Json::Object* dict, int status) {
    statusCode = status;
    completed = true;
    // "data" wins over "error" when both are present. A null reply leaves the text untouched.
    if (dict) {
        if (auto it = dict->find("data"); it != dict->end()) {
            response = Engine::Json::ToText(it->value());
        } else if (auto e = dict->find("error"); e != dict->end()) {
            response = Engine::Json::ToText(e->value());
        } else {
            response.clear();
        }
    }
    // With completed already set, the status decides: a blocking 503 stops here, a 400 still
    // reaches the handler.
    if (blocking && !Succeeded()) {
        return;
    }
    if (callback) {
        callback(dict, status);
    }
}

void RJServerOpPostString::ExecuteInternal() {
    auto self = std::static_pointer_cast<RJServerOpPostString>(Self());
    Server()->PostToString(url_, payload_, [self](const std::string& text, int status) {
        OrvHttpHealthMonitor::UpdateStatus(status);
        KQMultiplayer::AddResponseCallback([self, text, status] {
            self->statusCode = status;
            self->response = text;
            self->completed = true;
            if (self->callback) {
                self->callback(text, status);
            }
        });
    });
}

} // namespace OrvCore
