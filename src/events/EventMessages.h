// The message bus's handlers of the live events the home screen fetches: the active rules-based
// events (GET_RULES_BASED_EVENTS), the player's progress in them (GET_RULES_BASED_EVENTS_PROGRESS)
// and the current PVP tournament (GET_TOURNAMENTS).
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterEventHandlers(OrvCore::KQMultiplayer& bus);
