#include "session/SessionHooks.h"

void SessionHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a hook finds the install under way, not a loop.
        installed = true;
        Install();
    }
}
