// The grab bags, decided here: which bags each player may get now (the bag table's windows on the
// devserver clock, with the player's stock left), and the opening of bags. A bag is priced from the
// server's own copy of the bag table; every pull draws one item from the bag's pools together, at
// the pool columns' weights, with the generator seeded from the server's seed and the player's
// draw count. The grants go out in the inventory update before the open reply; the stock is lowered
// once per request. A refusal (out of stock, outside the window, not enough currency, a full
// storage) changes nothing, and a repeated nonce gets the stored reply.
#pragma once
#include <string>
#include <vector>

#include "devserver/GachaRoutes.h"
#include "engine/util/Json.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddGrabBagRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

// What one pull of a bag can give: each pool of the bag in its key order, each pool row once (the
// first row of an item id; a later row of the same id joins no pool), at its weight in that pool.
std::vector<GachaDrop> GrabBagDrops(const ServerOptions& options, const Engine::Json::Object& bagRow);

// The number of items one bag gives at a position of the seed's sequence: one of the row's pull
// counts at their weights (the first pull count when no weight is set; at least one).
long long GrabBagPullCount(const Engine::Json::Object& bagRow, std::uint64_t seed, std::uint64_t position);

// The player's bag record as the store keeps it: {"draws": n, "bags": {id: {"got": n}}}.
Engine::Json::Object GrabBagRecord(Store& store, const ServerOptions& options, const std::string& player);

} // namespace Devserver
