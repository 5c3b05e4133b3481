/*
 * Registers the two bus handlers that copy the server's account answers into the live player
 * section. Each one drops a refused reply, checks the payload's shape and the player's presence,
 * and only then writes, so a bad message leaves the player as it was.
 */
#include "session/player/PlayerAccountMessages.h"

#include <optional>
#include <string>

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"

namespace {
// The live saved state's player section, when the holder and its section exist.
QFPlayerData* LivePlayerData() {
    // Looked up again for each message and not captured at registration, so a handler writes to
    // the section that is live when the reply comes. The pointer is not owned.
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                           : nullptr;
}
} // namespace

void RegisterPlayerAccountHandlers(OrvCore::KQMultiplayer& bus) {
    using OrvCore::MessageCursor;
    using T = OrvCore::KQMPMessageType;
    // A refusal of its type is logged by the bus, and the handler does nothing else.
    // The player's name, as the server keeps it.
    bus.AddCommMessageHandlerAction(
        T::GET_PLAYER_NAME, [&bus](const std::string& type, MessageCursor payload) {
            if (bus.IsRefused(type)) {
                return;
            }
            const Engine::Json::Value* name = payload.Current();
            QFPlayerData* player = LivePlayerData();
            // A name that arrives before the player section exists is dropped without a log line;
            // nothing here keeps it for later.
            if (!name || !name->is_string() || !player) {
                return;
            }
            player->Name = std::string(name->as_string());
            // Both name fields and the analytics property are set together so that they agree.
            player->MultiplayerPlayerName = player->Name;
            player->SetAnalyticsProperty("player_name", Engine::Json::Value(player->Name.c_str()));
        });
    // The ban status as four items: banned, type, end time stamp, reason.
    bus.AddCommMessageHandlerAction(
        T::GET_BAN_STATUS, [&bus](const std::string& type, MessageCursor payload) {
            if (bus.IsRefused(type)) {
                return;
            }
            const Engine::Json::Value* list = payload.Current();
            QFPlayerData* player = LivePlayerData();
            // The size must be exactly four, which makes the fixed indexes below valid.
            if (!list || !list->is_array() || list->as_array().size() != 4 || !player) {
                return;
            }
            const Engine::Json::Array& items = list->as_array();
            // Gives no value for anything but an integer, so text or a fraction is told apart from
            // a real 0.
            const auto number = [](const Engine::Json::Value& v) -> std::optional<long long> {
                if (v.is_int64()) {
                    return v.as_int64();
                }
                if (v.is_uint64()) {
                    return static_cast<long long>(v.as_uint64());
                }
                return std::nullopt;
            };
            // The flag may come as a bool or as a number: true and 1 both end up as banned, false
            // and 0 as not banned.
            const std::optional<long long> banned =
                items[0].is_bool() ? std::optional<long long>(items[0].as_bool()) : number(items[0]);
            const std::optional<long long> status = number(items[1]);
            const std::optional<long long> date = number(items[2]);
            // The items are checked together before the call, so a half-readable status such as a
            // text time stamp is logged and none of it is applied.
            if (!banned || !status || !date || !items[3].is_string()) {
                Engine::Debug::LogWarning("ban status of an unexpected form: " + Engine::Json::Write(*list));
                return;
            }
            player->LoadBanStatus(*banned != 0, int(*status), *date, std::string(items[3].as_string()));
        });
}
