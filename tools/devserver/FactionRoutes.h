// Factions as the server runs them: founding (a unique name, the founder leads), the open and the
// by-name searches, joins of open factions, applications to the others with the officers'
// approval, invitations, leaving (a leader hands over or, last, disbands), kicks, promotions and
// demotions within the role limits of the permission table, the editable properties, and the
// existence check. Each faction lives in the store; the members hear of changes on the faction's
// push channel (named by its id), the other side of an application or invitation on its own
// player channel.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

namespace httplib {
class Server;
}

namespace Devserver {

class Store;
class PushHub;
class ReplayCache;
struct ServerOptions;

// The longest faction name, in characters.
inline constexpr std::size_t kMaxFactionNameLength = 18;
// The shortest.
inline constexpr std::size_t kMinFactionNameLength = 3;
// The most members a faction takes.
inline constexpr std::size_t kMaxFactionMembers = 30;

// The faction the player belongs to; empty when none.
std::string FactionOf(Store& store, const std::string& player);
// The kept record of a faction (ids, names, properties, "member_ids", "roles"); none when unknown.
std::optional<Engine::Json::Object> FactionRecord(Store& store, const std::string& factionId);
// Keeps the faction's record as given.
void SaveFactionRecord(Store& store, const Engine::Json::Object& faction);
// The record as the client reads it (with "member_count" and the members' "user_data").
std::optional<std::string> ClientFactionText(Store& store, const std::string& factionId);
// The faction's chat room: "Chat" and the faction's id, the name its members' client subscribes.
inline constexpr const char* kFactionRoomPrefix = "Chatfaction-";
inline std::string FactionRoom(const std::string& factionId) {
    return "Chat" + factionId;
}

void AddFactionRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                      PushHub& push);

} // namespace Devserver
