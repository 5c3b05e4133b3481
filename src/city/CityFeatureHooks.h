// What city/ asks of the features after it: whether the pre-match screen is up (the inventory's
// get-more then offers the bag rather than the lab). The slot starts empty, and empty means no
// pre-match screen. The composition root fills it on first use: every reader calls
// EnsureInstalled first.
#pragma once
#include <functional>

class CityFeatureHooks {
public:
    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

    static inline std::function<bool()> preMatchShown;

private:
    // The game's registrations (src/game/), which name the features that fill the slots.
    static void Install();
};

inline void CityFeatureHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a slot finds the install under way, not a loop.
        installed = true;
        Install();
    }
}
