// The message bus's faction handlers: the player's membership (create, join, leave, applications,
// invitations, members arriving and leaving), the lookups of other factions, and the officers'
// administration notices (roles, leadership, properties, level, funds, the store).
#pragma once
#include <string>

#include "core/analytics/AnalyticsRecords.h"

namespace OrvCore {
class KQMultiplayer;
}
class AllianceData;

void RegisterFactionMessageHandlers(OrvCore::KQMultiplayer& bus);

// The types that may arrive on the faction's push channel: the notices to the faction's members
// and to the other side of an application or invitation, the help requests' progress and the
// feud's notices. Replies to one's own request never come
// that way, so a pushed one is dropped.
bool IsFactionPushType(const std::string& messageType);

// A faction as analytics reports it, with the player's own permission row when the player's
// member record and its row are known.
OrvCore::AnalyticsFaction FactionForAnalytics(const AllianceData& faction);
