// The handlers of the PVP tournament's replies (opponents, revenge, cancel, cooldown, boards and
// battle log); the match start and result and the player's record are teams/MatchMessages'.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterPvpHandlers(OrvCore::KQMultiplayer& bus);
