// The deep-link walker behind navigation/DeepLinkHooks.h; part of the composition root because it
// names the home's walker.
#include "navigation/DeepLinkHooks.h"

#include "home/deeplinks/DeepLinkManager.h"

void DeepLinkHooks::Install() {
    current = []() -> Links* { return DeepLinkManager::HasInstance() ? DeepLinkManager::Instance() : nullptr; };
    handleOnDeepLinkRequested = [](const std::string& link, bool shade) {
        DeepLinkManager::HandleOnDeepLinkRequested(link, shade);
    };
}
