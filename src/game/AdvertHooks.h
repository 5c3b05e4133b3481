// What the advert network does outside the client: its server tells the game server of a
// rewarded video. Installed once at start-up.
#pragma once

namespace GameAdverts {

void InstallAdvertHooks();

} // namespace GameAdverts
