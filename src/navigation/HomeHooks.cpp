#include "navigation/HomeHooks.h"

void HomeHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a hook finds the install under way, not a loop.
        installed = true;
        Install();
    }
}

HomeHooks::Home* HomeHooks::Current() {
    EnsureInstalled();
    return current ? current() : nullptr;
}

void HomeHooks::AddMapSidebar(Engine::GameObject* where) {
    EnsureInstalled();
    if (addMapSidebar && where) {
        addMapSidebar(where);
    }
}

HomeHooks::RedirectList* HomeHooks::AddRedirectList(Engine::GameObject* where) {
    EnsureInstalled();
    return addRedirectList && where ? addRedirectList(where) : nullptr;
}
