// What the server client and the wait spinner reach above themselves, installed by the game.
#pragma once

namespace OrvCore {

// Installs, once: the message handlers every bus registers as it wakes (the player's account
// messages, then economy, campaign, events, match, and the standing messages: rank and daily
// rewards, store offers, the faction profile), the match builders' roster readers, the block's
// wait spinner, the player channel, the login's segmentation and the device class. Call before
// the first bus wakes.
void InstallServerHooks();

} // namespace OrvCore
