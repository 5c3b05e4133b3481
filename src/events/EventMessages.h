// The message bus's handlers of the live events: the rules-based events' messages (the event
// lists, the progress lists, single and partial progress, the leaderboard, the milestone claims,
// and the server's developer operations on progress, answered by fetching the progress again) and
// the current PVP tournament (GET_TOURNAMENTS). The handlers hand what arrives to RBEManager.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterEventHandlers(OrvCore::KQMultiplayer& bus);
