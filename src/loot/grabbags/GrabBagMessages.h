// The grab-bag replies on the message bus: an opened bag (its items, or the storage that is full)
// and the bags on offer, each passed on through the bus's grab-bag events.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

namespace GrabBagMessages {

void RegisterMessageHandlers(OrvCore::KQMultiplayer& bus);

} // namespace GrabBagMessages
