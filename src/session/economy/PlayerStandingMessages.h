// The message bus's handlers of what the server says of the player's standing: the rank XP a reply
// adds and the day's daily rewards. Each hands the server's word to the player section or the
// notices. (The store offers and the faction profile the same replies carry have their own
// handlers: store/offers/OfferMessages, factions/FactionProfileMessages.)
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterPlayerStandingHandlers(OrvCore::KQMultiplayer& bus);
