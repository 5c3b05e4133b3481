// The active moves of a character, kept by the server: the player names the moves for the equip
// slots, the server checks they are the character's (unlocked at its level, within its row's slot
// count, each once), stores them as the record's "Loadout" and answers with the whole record.
// Each request is answered once per nonce; a refusal changes nothing.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddMoveRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
