// The player's last visit to each limited-time loot event, kept on the device, and the "new" mark
// it gives: an event is new until visited after it started. The visit is stored as the server's
// Unix seconds and compared with the event's start on the same clock, so the device's time zone
// cannot show a visited event as new again, nor hide a new one.
#pragma once
#include <string>

struct GachaEventStatus;

namespace GachaVisits {

// "Gacha_Event_Last_Visit_" + the event id.
std::string VisitKey(const std::string& eventId);
// Shows its countdown and runs in a window.
bool IsLimitedTimeEvent(const GachaEventStatus& status);
// A limited-time event not visited since it started (a stored visit that does not read is
// logged and counts as none).
bool IsGachaNew(const GachaEventStatus& status);
// Stores the server time now as the visit of a limited-time event.
void SaveGachaVisitNow(const GachaEventStatus& status);

} // namespace GachaVisits
