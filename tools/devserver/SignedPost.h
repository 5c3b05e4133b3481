// A state-changing signed post of a logged-in player: a form that is not signed with the
// session's nonce is refused in the awaited message (INVALIDINPUT), a session ended by a newer
// login gets its notice, and a repeated nonce gets the kept reply.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "server/bus/WireVocabulary.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

using SignedAnswer =
    std::function<std::string(const std::string& player, const std::map<std::string, std::string>& form)>;

void AddSignedPost(httplib::Server& http, const std::string& path, OrvCore::KQMPMessageType messageType,
                   const ServerOptions& options, Store& store, ReplayCache& replay, SignedAnswer answer);

} // namespace Devserver
