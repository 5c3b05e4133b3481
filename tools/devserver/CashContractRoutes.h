// The cash contracts, decided here: the player's running contract and proposals, the start of a
// contract with a held token (the token consumed; -2901 when no contract row names it, the token
// kept; -2900 while another contract runs), and the claim of its drops, one per drop interval on
// the server's clock (-2903 before the interval has passed, -2904 once every drop is claimed). A
// drop's bag is drawn as an opened bag is (GrabBagRoutes.h), with the seeded generator, and sent
// as the bag-open message before the claim's own; balances move only through the inventory
// update, sent first. The proposals are the file devserver/qf_cashcontract/offers.json, made only
// while no contract runs. Test hooks move a running contract's time on, finish it or delete it,
// and push the matching message on the player's channel.
#pragma once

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

} // namespace Devserver
