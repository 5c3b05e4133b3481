// The message bus's handlers of what the server says of the player's standing: the rank XP a reply
// adds, the day's daily rewards, the store offers and the player's own faction profile. Each hands
// the server's word to the player section, the notices, the offers table or the faction manager.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterPlayerStandingHandlers(OrvCore::KQMultiplayer& bus);
