// The match endpoints. "qf_match/match/start_match/" checks the form, that the racers are owned
// and the quest exists and is unlocked, charges the quest's entry cost (ADD_CURRENCY before
// START_MATCH) and remembers the started match. "qf_match/match/end_match/" checks that the
// result agrees with itself and with the started match, then grants the rewards of
// data/devserver/match/rules.json (a win only), the racer's XP and level by the sample curve and
// the campaign record's change, and answers them in END_MATCH after the inventory update (and a
// CREATE_WEAPON for every part a reward unlocks); a PVP race's end is scored by the PVP rules
// (PvpRoutes.h). "qf_match/match/open_locked_loot_box/" opens a bag the last ended match (a win)
// left locked, once, at the price of the server's copy of the bag's "LootOpenCost" and with a
// reward drawn from the quest's loot by the player's and the match's own stream; a new start
// forgets the bags. "qf_match/match/simulate_match/" plays runs of a quest the player holds three
// stars on for one "SimTicket" each (-2090 when short, nothing taken), grants each run's rewards
// drawn from the player's and the quest's stream, counts the plays towards the quest's replay
// limit and answers SIMULATE_MATCH with the results and the league's partial tree;
// "pve/refresh_pve_limit_by_hc/" buys a used-up limit back at the quest's refresh price, once per
// use-up. The resurrection and the in-match consumable answer their awaited messages. Every refusal answers
// the awaited type with a negative code and changes nothing; a repeated nonce gets its first
// reply, so a retried end never grants twice.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class PushHub;
class ReplayCache;
class Store;
struct ServerOptions;

void AddMatchRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                    PushHub& push);

} // namespace Devserver
