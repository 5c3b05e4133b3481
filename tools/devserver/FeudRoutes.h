// The faction feud on the devserver, kept in its store and decided on its clock: the current
// occurrence of each feud row (its id the row's id and start date), each member's saved lineup,
// the team a faction forms with one paid ticket per member, matchmaking of full teams of
// different factions, claims on rival lineups that lapse after ten minutes, the war score of
// each feud race from the scoring table, and the brawl that ends once, on its war timer or when
// a side has no racer standing; the end of each occurrence, done once (the ranks frozen, the
// prizes mailed, the trophy given). GET /dev/feud shows it all to loopback callers. Each refusal is
// the awaited message with its code and changes nothing; a repeated nonce gets the first reply.
#pragma once
#include <string>
#include <vector>

#include "engine/util/Json.h"

namespace httplib {
class Server;
}

namespace Devserver {

class PushHub;
class ReplayCache;
class Store;
struct ServerOptions;

// One feud race's war score: the damage row's OutValue per whole InValue percent of damage,
// the defeat row's OutValue per racer knocked out, both times the multiplier.
struct FeudScore {
    long long damageScore = 0;
    long long defeatScore = 0;
    double multiplier = 1.0;
    long long warScore = 0;
};
// damagePercent: the whole percents of damage dealt; knockouts: racers brought to 0 HP; rows:
// the feud's scoring rows; multiplier: the talent band's value plus the ticket's boost.
FeudScore ScoreFeudRace(long long damagePercent, int knockouts, const Engine::Json::Array& scoringRows,
                        double multiplier);

// The multiplier of the first band group that holds the talent (1.0 when none).
double FeudTalentMultiplier(const Engine::Json::Array& multiplierRows, long long talent);

// The index of the prize tier (given by their minimum ranks, best first) that covers the rank:
// each tier up to the next one's minimum, the last one every worse rank too; -1 for none.
int FeudPrizeTierIndex(const std::vector<long long>& minimumRanks, long long rank);

// Ends, once each, every occurrence whose end the clock has passed: its board frozen, the prizes
// of each ranked faction's tier mailed to the members who held a place on its teams (kept per
// player, so a restart pays nobody twice) and the tier's trophy given to the faction and pushed
// to its members. The server runs it before every request.
void SettleEndedFeuds(const ServerOptions& options, Store& store, PushHub& push);

void AddFeudRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push);

// The "ff" match start and end of the match routes: empty when the race may go on (start) or
// the reply items to add (end); a refusal code otherwise.
struct FeudMatchAnswer {
    int code = 0;
    Engine::Json::Array items;
};
FeudMatchAnswer FeudMatchStart(const ServerOptions& options, Store& store, const std::string& player);
FeudMatchAnswer FeudMatchEnd(const ServerOptions& options, Store& store, PushHub& push, const std::string& player,
                             const Engine::Json::Object& damage);

} // namespace Devserver
