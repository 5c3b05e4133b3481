// The trainers of the player's characters, kept by the server: a request names, per character, the
// trainer in each of its slots. Every id must be the player's; a trainer sits in one slot of one
// character, so placing it empties the slot it held before in the same change; a slot the player's
// rank has not opened takes no new trainer; each trainer that leaves a character is paid for by its
// contract break cost in that cost's own currency. The reply carries the new balances and every
// changed record. Each request is answered once per nonce; a refusal changes nothing.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddTrainerRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
