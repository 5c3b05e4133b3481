// The campaign's endpoints: "pve/progress/" answers the player's progress tree from the campaign
// record (GET_PVE_PROGRESS), and "pve/claim_league_rewards/" marks a league's rewards claimed and
// answers the claimed rewards and the full tree (CLAIM_LEAGUE_REWARDS). Both are signed posts; a
// refusal still answers the awaited message type, with a negative code; a repeated nonce gets its
// first reply.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/util/JsonFwd.h"

namespace httplib {
class Server;
}

namespace OrvCore {
enum class KQMPMessageType : int;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

// What a signed post answers, given the player and the form.
using TypedAnswer =
    std::function<std::string(const std::string& player, const std::map<std::string, std::string>& form)>;
// A signed post whose every answer is the message type the client waits for: an unreadable or
// unsigned form answers it with INVALIDINPUT; a repeated nonce gets its first reply.
void AddTypedPost(httplib::Server& http, const std::string& path, OrvCore::KQMPMessageType messageType,
                  const ServerOptions& options, Store& store, ReplayCache& replay, TypedAnswer answer);
// The reply envelope of one message: {"success", "data": [[type, code, payload...]]}.
std::string TypedReply(bool success, OrvCore::KQMPMessageType type, int code, Engine::Json::Array payload);

void AddCampaignRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
