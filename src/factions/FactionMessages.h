// The message bus's faction handlers: the player's membership (create, join, leave, applications,
// invitations, members arriving and leaving), the lookups of other factions, and the officers'
// administration notices (roles, leadership, properties, level, funds, the store).
#pragma once
#include <string>

namespace OrvCore {
class KQMultiplayer;
}

void RegisterFactionMessageHandlers(OrvCore::KQMultiplayer& bus);

// The types that may arrive on the faction's push channel: the notices to the faction's members
// and to the other side of an application or invitation, the help requests' progress and the
// feud's notices. Replies to one's own request never come
// that way, so a pushed one is dropped.
bool IsFactionPushType(const std::string& messageType);
