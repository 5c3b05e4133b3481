// The faction screens' requests: each sent as the game sends it, the screen blocked until the
// awaited message, and the reply's code handed back once.
#pragma once
#include <functional>
#include <memory>

#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"

class ServerSession;
namespace OrvCore {
class RJServerOp;
}

namespace FactionRequests {

using Build = std::function<std::shared_ptr<OrvCore::RJServerOp>(ServerSession&, OrvCore::MessageCallback)>;

// Hands then the reply's code: 0 for success, the server's negative code, or -1 when nothing
// readable came. False (and then never called) when nothing could be sent.
bool Send(OrvCore::KQMPMessageType awaited, const Build& build, std::function<void(int code)> then);
// As Send, with the screen left free: the awaited message still comes and its code is handed back
// through the request's completion.
bool SendUnblocked(OrvCore::KQMPMessageType awaited, const Build& build, std::function<void(int code)> then);
// A session and a message bus to send on.
bool Ready();

} // namespace FactionRequests
