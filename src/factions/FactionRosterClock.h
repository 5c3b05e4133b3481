// The member list's clock texts: how long ago a time was on the server's clock.
#pragma once
#include <string>

#include "engine/util/DateTime.h"

namespace FactionRosterClock {

// The server's UTC time now minus the time.
Engine::TimeSpan GetDeltaTime(Engine::DateTime time);
// "3 hrs ago" and the like, from the largest whole unit; a future or unknown time reads as an
// unknown number of seconds.
std::string GetTimeAgo(Engine::DateTime time);

} // namespace FactionRosterClock
