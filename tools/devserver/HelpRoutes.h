// The faction's help with injured characters, as the server runs it: a member asks for help with
// one character (one open request per character, at most the misc table's "HelpCount" at a time),
// the other members accept it, each once and each paying one of their help points, and the
// request is over once its progress is full. The members hear of new requests, their progress and
// their end on the faction's push channel. A refusal is the awaited message with its code; a
// repeated nonce gets the first reply.
#pragma once
#include <string>

#include "engine/util/JsonFwd.h"

namespace httplib {
class Server;
}

namespace Devserver {

class PushHub;
class ReplayCache;
class Store;
struct ServerOptions;

// The progress a request needs.
inline constexpr int kHelpProgressMax = 3;

// The player's help points as the client reads them: [points now, most, seconds per point]. A
// player starts with the first number of "help_count" in data/devserver/factions.json.
Engine::Json::Array HelpPointsOf(const ServerOptions& options, Store& store, const std::string& player);

void AddHelpRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push);

} // namespace Devserver
