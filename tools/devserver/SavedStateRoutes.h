// The older per-player endpoints under the saved-state base ("/persist/..."): the player's user
// info, the message list (empty until messages are put in the store), the friends graph
// (requests, confirmations, denials, removals), the assigned social id, and the server version
// file (/static/version.txt: the app version of data/devserver/version.json). Every persist call is answered
// once the player has signed it with a Digest answer to the server's challenge (the user name is
// the player's device or alias id, the password the shared signing secret), and a repeated
// answer gets the kept reply. Also the developers' load-time collector (/loadtime/upload), which
// keeps each player's last uploaded table.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddSavedStateRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

// The friends graph of a player, as the store keeps it.
struct FriendsOf {
    std::vector<std::string> friends, received, sent, denied;
};
FriendsOf LoadFriends(Store& store, const std::string& player);
// The last load-time table the player uploaded; none before one.
std::optional<std::string> LoadTimeTableOf(Store& store, const std::string& player);

} // namespace Devserver
