// The message bus's handler of the player's own faction profile (GET_PLAYER_PROFILE), which the
// faction manager loads.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterFactionProfileHandlers(OrvCore::KQMultiplayer& bus);
