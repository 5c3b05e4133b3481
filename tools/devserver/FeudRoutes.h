// The faction feud as far as the client needs it before the feud screens exist: the running feud
// of data/devserver/feud.json, each member's saved roster, the team a faction forms (a member
// joins with one of the feud's entry currencies, up to the team size, and leaves again), the
// team's record and the whole feud state. No matchmaking runs, so a team stays pending: claims
// and brawls are refused, brawl progress has not started and the boards are empty. Each refusal
// is the awaited message with its code; a repeated nonce gets the first reply.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddFeudRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
