// The message bus's handlers of the account messages that write the player: the name the server
// keeps (GET_PLAYER_NAME) and the ban status (GET_BAN_STATUS). The bus's own account handlers
// (the session-token check and the no-op types) are Multiplayer::RegisterAccountHandlers.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterPlayerAccountHandlers(OrvCore::KQMultiplayer& bus);
