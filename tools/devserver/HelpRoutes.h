// The faction's help with injured characters, as the server runs it: a member asks for help with
// one character injured by its stored record (one open request per character, at most the misc
// table's "HelpCount" at a time), ending when that injury ends; the other members accept it, each
// once and each paying one "FactionToken", and once its progress is full the requester's stored
// character is healed, once. The members hear of new requests, their progress and their end on
// the faction's push channel. A refusal is the awaited message with its code and charges nothing;
// a repeated nonce gets the first reply.
#pragma once
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

namespace httplib {
class Server;
}

namespace Devserver {

class PushHub;
class ReplayCache;
class Store;
struct ServerOptions;

// The most help a request needs; fewer when the faction has fewer other members.
inline constexpr int kHelpProgressMax = 3;
// What each help costs the helper.
inline constexpr const char* kHelpCurrency = "FactionToken";

// The "new request" message of each request of the faction still open on the server's clock.
std::vector<Engine::Json::Array> OpenHelpMessages(const ServerOptions& options, Store& store, const std::string& faction);
// The faction's requests as stored, open, complete and expired ("state"), with their helpers.
Engine::Json::Array HelpRequestsOf(Store& store, const std::string& faction);

// The player's help points as the client reads them: [points now, most, seconds per point]. A
// player starts with the first number of "help_count" in data/devserver/factions.json.
Engine::Json::Array HelpPointsOf(const ServerOptions& options, Store& store, const std::string& player);

void AddHelpRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push);

} // namespace Devserver
