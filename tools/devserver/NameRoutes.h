// The player's public name: the check-and-set request answers message 17 with 0 for a name it
// takes, -44 for a profane one (words from the data set's profanity table), -36 for one another
// account holds, and a refusal for anything else; names are unique across accounts, ignoring case.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddNameRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
