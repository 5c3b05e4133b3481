// The cash contracts, decided here: the player's running contract and proposals, the start of a
// contract with a held token (the token consumed; -2901 when no contract row names it, the token
// kept; -2900 while another contract runs), and the claim of its drops, one per drop interval on
// the server's clock (-2903 before the interval has passed, -2904 once every drop is claimed). A
// drop's bag is drawn with the seeded generator from the bag's pools, one item per pull, and sent
// as the bag-open message before the claim's own; balances move only through the inventory
// update, sent first. The proposals are the file devserver/qf_cashcontract/offers.json, made only
// while no contract runs. Test hooks move a running contract's time on, finish it or delete it,
// and push the matching message on the player's channel.
#pragma once
#include <cstdint>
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

void AddCashContractRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                           PushHub& push);

// One drawn item of a bag: the pool row's item id and amount.
struct BagItem {
    std::string item;
    long long amount = 1;
};

// The items a bag gives at a position of the seed's sequence: a pull count drawn from the bag's
// counts at their weights (the first count when none weighs anything), then one item per pull from
// the bag's pools in turn, at the pools' weights. The position moves on by one per draw.
std::vector<BagItem> DrawBag(const ServerOptions& options, const std::string& bagId, std::uint64_t seed,
                             std::uint64_t& position);

} // namespace Devserver
