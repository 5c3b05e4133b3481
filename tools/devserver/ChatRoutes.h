// The chat road: the publish/subscribe service's client publish, history and time, the global
// room's join (account/update_chat/), chat reports, and the chat-through-server requests. Every
// channel log lives in the store with strictly rising time tokens, so a restarted server keeps
// its history. A published chat record is checked and stamped here: the sender is the session's
// player, system types, oversize lines and the server's own channels are refused, and the text
// is stored masked with the client's profanity table.
#pragma once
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

void AddChatRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push);

} // namespace Devserver
