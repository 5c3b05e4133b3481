// The PVP tournaments (qf_tournament/r6/). The tournaments of data/devserver/pvp/tournaments.json
// have windows written relative to the time the server's clock started; the one whose window holds
// the clock is in force. Each player who joins it gets a record (league from the league table by
// rank points, the fixture's starting rank points, no fame) and stores a defence team; opponents
// are other players' stored teams nearest in rank points, then the fixture's bots, and only an
// offered opponent (or one of the player's own unused revenges) can be raced. A PVP race's end
// moves both players' rank points by the rating rule below, writes an offence row for the attacker
// and a defence row with a fresh revenge id for the defender, and the boards rank the stored
// records and the bots by rank points.
//
// The rating rule: with E = 1 / (1 + 10^((opponent - player) / 400)), a win gains
// round(K * (1 - E)) and a loss loses round(K * E), K being the fixture's "elo_k"; the opponent
// moves by the opposite amount, and nobody falls below 0. A win adds the fixture's "fame_win" to
// the attacker's fame and one to the win streak; a loss adds "fame_loss" and ends the streak. Fame
// that reaches a milestone of the tournament's milestone group mails its reward, once, into the
// player's "PVP" mailbox (custom data "fame_idx", "tourney", "notify_id" "MilestoneReward", and
// the rewards to claim).
#pragma once
#include <optional>
#include <string>

#include "engine/util/Json.h"

namespace httplib {
class Server;
}

namespace Devserver {

class PushHub;
class ReplayCache;
class Store;
struct ServerOptions;

void AddPvpRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

namespace Pvp {

// The rank-point change of the player for a win and for a loss against the opponent.
struct EloStakes {
    long long win = 0;
    long long lose = 0;
};
EloStakes Stakes(long long player, long long opponent, long long k);

// The end of the player's PVP race started by match_start: the result record of the match-end
// reply ("win_streak", "fame", "fame_delta", "elo", "elo_delta", "opponent_elo",
// "opponent_elo_delta", "xp"), both records and both logs changed. None when no PVP match of the
// player is open.
std::optional<Engine::Json::Object> FinishMatch(Store& store, const ServerOptions& options, PushHub& push,
                                                const std::string& player, bool won);

} // namespace Pvp

} // namespace Devserver
