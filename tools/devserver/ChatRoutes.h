// The chat road: the publish/subscribe service's client publish, history and time, the global
// room's join (account/update_chat/), chat reports, the chat-through-server requests and the
// player menu's lookups (another player's profile, a faction's record, the help count). Every
// channel log lives in the store with strictly rising time tokens, so a restarted server keeps
// its history. A published chat record is checked and stamped here: the sender is the session's
// player, system types, oversize lines and the server's own channels are refused, and the text
// is stored masked with the client's profanity table.
#pragma once
#include <filesystem>
#include <string>

namespace httplib {
class Server;
}

namespace Devserver {

class Store;
class PushHub;
class ReplayCache;
struct ServerOptions;

// The longest chat line, in characters; the client caps its input at the same length.
inline constexpr std::size_t kMaxChatLineLength = 200;

// The publish/subscribe service's keys ("pubsub_keys.json" of the devserver's data); empty when
// none are configured, and then no key is asked for.
struct PubSubKeys {
    std::string publishKey;
    std::string subscribeKey;
};
PubSubKeys ReadPubSubKeys(const std::filesystem::path& dataDir);
// The form the game's settings reply carries a key in: XOR-ed with the ASCII bytes of the
// settings' "xor_server_key", then Base64.
std::string MaskedKey(const std::filesystem::path& dataDir, const std::string& key);

// A record the server writes into a room itself (a faction's notices): kept in the room's log
// and published live.
void PostRoomRecord(Store& store, PushHub& push, const std::string& room, const std::string& record);

void AddChatRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push);

} // namespace Devserver
