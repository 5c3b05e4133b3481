// session/ reaches the features and platform services above it only through hooks it declares:
// the reward kinds of RewardEntry, the saved sections and the cash-contract lookup of
// QFPlayerData, the progress load step of Session, the PVP sender and the formations' loadouts of
// QFMultiplayerData, the client's match bundle of RewardManager and the SessionServices. Each
// starts empty and then does what the session does without that feature. The composition root
// fills them, like the feature classes, on first use: every reader of a hook calls
// EnsureInstalled first.
#pragma once

class SessionHooks {
public:
    // Lets the composition root register its pieces, once per run; later calls do nothing.
    static void EnsureInstalled();

private:
    // The game's registrations (src/game/), which name the features that fill the hooks.
    static void Install();
};
