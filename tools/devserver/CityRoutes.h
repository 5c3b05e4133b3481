// The city's endpoints: POST /city/<endpoint>/ with a signed form, answered from the player's
// city in the holdings by the rules of CityRules.h, each reply carrying the awaited message type
// "city/<endpoint>" (with a negative code when refused). A reply that moves balances or storage
// capacities sends the inventory update of the changed values first; a repeated nonce gets the
// kept reply. "construct_job_house" and the four slot operations the city does not use
// ("fill_slot", "empty_slot", "unlock_slot", "unlock_slot_group") always answer NOTFOUND.
// Until the player's first-run tutorial has ended (as the session's end_tutorial recorded it), a
// request's "force_outcome" gives every craft the first tier.
#pragma once
#include <string>

#include "engine/util/Json.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddCityRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

// The calendar records of the player's running city boosts, for the player's event calendar.
Engine::Json::Array CityBoostEvents(const ServerOptions& options, Store& store, const std::string& player);

} // namespace Devserver
