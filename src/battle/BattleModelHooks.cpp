#include "battle/BattleModelHooks.h"

void BattleModelHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a slot finds the install under way, not a loop.
        installed = true;
        Install();
    }
}
