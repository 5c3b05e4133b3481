#include "server/requests/Multiplayer.h"

#include <optional>

#include "core/OrvLogger.h"
#include "server/bus/KQMultiplayer.h"

namespace Multiplayer {

OrvCore::RJServer::JsonResponseHandler Multiplayer::GetMessageHandler(OrvCore::MessageCallback callback) {
    return [callback](const Engine::Json::Object* dict, int status) {
        using OrvCore::KQMultiplayer;
        if (!dict) {
            KQMultiplayer::AddMultiplayerCallback(callback, std::nullopt, false);
            return;
        }
        const Engine::Json::Value* v = nullptr;
        if (auto it = dict->find("data"); it != dict->end()) {
            v = &it->value();
        } else if (auto e = dict->find("error"); e != dict->end()) {
            v = &e->value();
        }
        if (!v) {
            KQMultiplayer::AddMultiplayerCallback(callback, std::nullopt, false);
            return;
        }
        if (v->is_string() && v->as_string() == "success") {
            KQMultiplayer::AddMultiplayerCallback(callback, std::nullopt, true);
            return;
        }
        const Engine::Json::Value* successEntry = nullptr;
        if (auto s = dict->find("success"); s != dict->end()) {
            successEntry = &s->value();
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
        const bool success = status == 200 && wellFormedSuccess && successEntry->as_bool();
        KQMultiplayer::AddMultiplayerCallback(callback, std::move(list), success);
    };
}

} // namespace Multiplayer
