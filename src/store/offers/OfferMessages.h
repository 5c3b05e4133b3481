// The message bus's handler of the store offers the server sends (GET_OFFERS): the list replaces
// the offers table.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterOfferHandlers(OrvCore::KQMultiplayer& bus);
