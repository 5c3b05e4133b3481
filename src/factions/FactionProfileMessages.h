// The message bus's handlers of faction profiles and records: the player's own profile
// (GET_PLAYER_PROFILE), which the faction manager loads; another player's looked up by id
// (GET_PLAYER_PROFILE_BY_ID), which joins the member cache; another faction's record
// (GET_ALLIANCE); and the faction help count (GET_PIP_COUNT).
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterFactionProfileHandlers(OrvCore::KQMultiplayer& bus);
// The profile by id, registered apart because it joins the bus later than the player's own.
void RegisterFactionHandlers(OrvCore::KQMultiplayer& bus);
