// The message bus's handlers of the rank XP a reply adds, the day's daily rewards and the store
// offers: each hands the server's word to the player section, the notices or the offers table.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterRewardNoticeHandlers(OrvCore::KQMultiplayer& bus);
