// The Fight Card as the server decides it: a card is open while its league's window runs on the
// server clock, and one run is keyed by the card row and the window's end. A join takes a free
// play while the card has one, else the tier's ticket once; the league record keeps the lineup,
// the run's key, the tier, the talent and the free plays used, and marks the lineup's characters.
// When the run's end passes the record is emptied and the characters are released. The records
// reach the client inside the campaign progress, under their leagues, and so do each league's
// best stars per match over every run (the lifetime part). A league whose every match was won
// once may have its whole event simulated outside a run: a sim ticket a match and the run's entry
// (a free play while one is left) a run, the tier's match rewards paid, all checked first.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/util/Json.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

namespace FightCardRules {
// The end (Unix seconds) of the window of a league's "StartTime1"/"EndTime1" that holds now: a
// weekly one ("Monday, 00:00" to "Sunday, 22:00") or dates ("MM/dd/yyyy HH:mm"); none when
// closed or unreadable.
std::optional<std::int64_t> WindowEnd(std::string_view start, std::string_view end, std::int64_t now);
// The HP a race takes from the card's racer: a quarter of its maximum for a win, half for a
// loss, rounded up.
int RaceHPLoss(int maximum, bool win);
} // namespace FightCardRules

// Whether a league is a fight-card league of the server's tables.
bool IsFightCardLeague(const ServerOptions& options, const std::string& leagueId);
// Whether the player may race the quest now: the league's run is open, joined, the racer is in
// the lineup and the quest is the first or follows a won one.
bool FightCardQuestOpen(const ServerOptions& options, Engine::Json::Object& holdings, const std::string& leagueId,
                        const std::string& questId, const std::string& racer);
// A raced quest of a joined run: the opponents' remaining health as the request gives it (never
// more values than the quest has opponents), the racer's HP loss kept on its record and in the
// league's health state, and on a win the winner, the quest's stars and the tier's reward for
// that match, paid once per run (its new balances go into balances). A refusal raises
// std::invalid_argument and leaves the holdings to be dropped. Answers the progress piece of
// the league.
Engine::Json::Object FightCardRaceEnd(const ServerOptions& options, Engine::Json::Object& holdings,
                                      const std::string& leagueId, const std::string& questId, bool won, int stars,
                                      const std::string& racer, const Engine::Json::Value& opponentDamage,
                                      Engine::Json::Object& balances);

void AddFightCardRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

// Closes the runs whose end has passed (changed is set) and adds the league records to a
// progress tree under the "Default" book.
void AddFightCardProgress(const ServerOptions& options, Engine::Json::Object& holdings, Engine::Json::Object& tree,
                          bool& changed);

} // namespace Devserver
