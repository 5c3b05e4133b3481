#include "factions/FactionProfileMessages.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/AllianceManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"

namespace {

using OrvCore::MessageCursor;

void Malformed(const std::string& type, const Engine::Json::Value* item) {
    Engine::Debug::LogError("message " + type + " has a malformed payload, nothing changed: " +
                            (item ? Engine::Json::ToText(*item).substr(0, 200) : std::string("(none)")));
}

// 48: item 0 is the JSON text of a list whose first element is the player's profile.
void PlayerProfile(const std::string& type, MessageCursor payload) {
    const Engine::Json::Value* item = payload.Current();
    const std::optional<Engine::Json::Value> list =
        item && item->is_string() ? Engine::Json::TryParse(item->as_string()) : std::nullopt;
    if (!list || !list->is_array()) {
        Malformed(type, item);
        return;
    }
    if (list->as_array().empty()) {
        return;
    }
    const Engine::Json::Value& profile = list->as_array().front();
    if (!profile.is_object()) {
        Malformed(type, &profile);
        return;
    }
    AllianceManager::Instance().LoadPlayerDataFromDict(profile.as_object());
}

} // namespace

void RegisterFactionProfileHandlers(OrvCore::KQMultiplayer& bus) {
    // "Player not found" is no error here; any other code is.
    bus.AddCommMessageHandlerAction(
        OrvCore::KQMPMessageType::GET_PLAYER_PROFILE, [&bus](const std::string& type, MessageCursor payload) {
            const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(type);
            const int code = response ? response->errorCode : 0;
            if (code == -1) {
                return;
            }
            if (code != 0) {
                OrvCore::KQMultiplayer::LogErrorToConsole(*response, type);
                return;
            }
            PlayerProfile(type, std::move(payload));
        });
}
