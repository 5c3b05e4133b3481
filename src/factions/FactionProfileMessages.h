// The message bus's handlers of faction profiles: the player's own (GET_PLAYER_PROFILE), which the
// faction manager loads, and another player's looked up by id (GET_PLAYER_PROFILE_BY_ID), which
// joins the member cache.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterFactionProfileHandlers(OrvCore::KQMultiplayer& bus);
// The profile by id, registered apart because it joins the bus later than the player's own.
void RegisterFactionHandlers(OrvCore::KQMultiplayer& bus);
