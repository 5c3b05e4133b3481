#include "gear/economy/RewardSessionLinks.h"

RewardSessionLinks::Slots& RewardSessionLinks::Get() {
    static Slots slots;
    return slots;
}

const RewardSessionLinks::Slots& RewardSessionLinks::Filled() {
    EnsureInstalled();
    return Get();
}

void RewardSessionLinks::EnsureFeatureKinds() {
    if (const auto& install = Filled().installFeatureKinds) {
        install();
    }
}

void RewardSessionLinks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a filling that reads a slot finds the install under way, not a loop.
        installed = true;
        Install();
    }
}
