// The rewarded-video cooldown the server keeps: the grant of a watched video's reward (pushed)
// and the reset of the last reward time. Both write the saved state's last rewarded time.
#pragma once
#include <functional>

namespace OrvCore {
class KQMultiplayer;
}

namespace AdRewardMessages {

// Told of every video reward message, with whether it granted (false: refused with an error
// code): the ads manager fills it.
inline std::function<void(bool granted)> GrantVideoRewardCallback;

void RegisterMessageHandlers(OrvCore::KQMultiplayer& bus);

} // namespace AdRewardMessages
