// POST /dev/advert_reward: what the advert network's server calls when a player's video has
// rewarded (form: user=<player id>, placement=<name>). Loopback callers only. Within the cooldown
// (db_MiscParams AdvertVideoCooldownMinutes, from the player's last reward, on the server clock)
// it refuses and pushes nothing; otherwise it grants AdvertVideoReward and pushes the inventory
// update and the grant (97) on the player's channel "user_<id>".
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class PushHub;
class Store;
struct ServerOptions;

void AddAdvertRoutes(httplib::Server& http, const ServerOptions& options, Store& store, PushHub& push);

} // namespace Devserver
