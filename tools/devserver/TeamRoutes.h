// The player's teams, kept per player with the holdings: the owned formations (those the
// formation table owns from the start, given when the player's teams are first read), and one list
// of loadouts for the formations and one for the plain character loadouts. A save is checked
// loadout by loadout and replaces the stored list only when every loadout passes.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddTeamRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
