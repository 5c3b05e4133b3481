// The social aliases of accounts: "fb_<id>" and "ai_<id>" each name at most one player. The check
// is open (a device asks before it links); linking, moving and unlinking an alias need the
// player's live session. The login resolves an alias it carries through this table.
#pragma once
#include <string>

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddSocialAliasRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

// "fb_" or "ai_" followed by at least one character.
bool IsSocialAlias(const std::string& alias);
// The player the alias is linked to; empty when it is linked to nobody (or is no alias).
std::string AliasPlayer(Store& store, const std::string& alias);

} // namespace Devserver
