// The message bus's handlers of faction records that arrive outside the faction screens: another
// player's profile looked up by id (GET_PLAYER_PROFILE_BY_ID), which joins the member cache.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterFactionHandlers(OrvCore::KQMultiplayer& bus);
