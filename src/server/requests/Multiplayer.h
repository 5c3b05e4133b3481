// The request builders' shared pieces.
#pragma once
#include "server/ServerCallbacks.h"
#include "server/http/RJServer.h"

namespace Multiplayer {

class Multiplayer {
public:
    // The standard reply handler: reads the reply envelope, queues its message list on the bus
    // for dispatch and then calls the callback with the reply's success.
    static OrvCore::RJServer::JsonResponseHandler GetMessageHandler(OrvCore::MessageCallback callback);
};

} // namespace Multiplayer
