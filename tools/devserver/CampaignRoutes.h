// The campaign's endpoints: "pve/progress/" answers the player's progress tree from the campaign
// record (GET_PVE_PROGRESS), and "pve/claim_league_rewards/" marks a league's rewards claimed and
// answers the claimed rewards and the full tree (CLAIM_LEAGUE_REWARDS). Both are signed posts; a
// refusal still answers the awaited message type, with a negative code; a repeated nonce gets its
// first reply.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddCampaignRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
