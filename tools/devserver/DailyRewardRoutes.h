// The login calendar: qf_userdata/get_daily_rewards/ keeps per player a day counter (0 before the
// first grant) and the server day (RulesEvents::ServerDay) of the last grant. The first call of a
// server day moves the counter on by one, grants that day's rewards from the server's copy of
// db_DailyReward.json (the inventory update first) and answers 3080 with [day, "<item>:<amount>",
// ...]; any later call of the same server day answers [day] alone and grants nothing. A day the
// table does not hold is answered without rewards. The calendar runs on a settable clock
// (--clock) only: on the machine's clock every call answers [day] alone.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddDailyRewardRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

// The rewards of a day of the table: its rows' "Reward1".."Reward4" cells, a row "^" adding to the
// day before; a cell that is no "<item>[:<amount>]" with a positive amount is left out.
std::vector<std::pair<std::string, long long>> DailyRewardsOfDay(const ServerOptions& options, long long day);

} // namespace Devserver
