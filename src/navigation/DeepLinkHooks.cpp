#include "navigation/DeepLinkHooks.h"

void DeepLinkHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a hook finds the install under way, not a loop.
        installed = true;
        Install();
    }
}

DeepLinkHooks::Links* DeepLinkHooks::Current() {
    EnsureInstalled();
    return current ? current() : nullptr;
}

void DeepLinkHooks::HandleOnDeepLinkRequested(const std::string& link, bool shade) {
    EnsureInstalled();
    if (handleOnDeepLinkRequested) {
        handleOnDeepLinkRequested(link, shade);
    }
}
