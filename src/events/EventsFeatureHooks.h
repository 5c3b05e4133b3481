// events/ reaches the features above it only through these slots: the PVP hub opens the race
// and the revenge pre-match of the team screens and asks for opponents through the team
// utilities, and the PVP replies report a refused match and leave the match channel through the
// match messages. Each starts empty, which does what the events do without those features:
// nothing. The composition root fills them on first use; every reader calls EnsureInstalled first.
#pragma once
#include <functional>

#include "gear/boosts/MatchMode.h"
#include "server/ServerCallbacks.h"

class EventsFeatureHooks {
public:
    // Lets the composition root register its pieces, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            // Set first: a registration that reads a hook finds the install under way, not a loop.
            installed = true;
            Install();
        }
    }

    // Queues the pre-race screen in that mode.
    static inline std::function<void(MatchMode mode)> pushPreRace;
    // The pre-match screen against the revenge opponent.
    static inline std::function<void()> openRevengePreMatch;
    // The error popup of a refused match start.
    static inline std::function<void(int errorCode)> matchStartError;
    // Asks the server for PVP opponents (fresh ones when forced), blocking the UI till they come
    // when asked; the callback runs after the hub holds them.
    static inline std::function<void(bool forceRefresh, bool showBusy, OrvCore::MessageCallback callback)>
        populateMatches;
    // Leaves the player's PVP match channel.
    static inline std::function<void()> leaveMatchChannel;

private:
    // The game's registrations (src/game/), which name the features that fill the slots.
    static void Install();
};
