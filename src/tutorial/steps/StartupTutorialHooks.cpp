#include "tutorial/steps/StartupTutorialHooks.h"

void StartupTutorialHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a hook finds the install under way, not a loop.
        installed = true;
        Install();
    }
}

void StartupTutorialHooks::OpenLegalPopup(std::function<void()> onDone) {
    EnsureInstalled();
    if (openLegalPopup) {
        openLegalPopup(std::move(onDone));
    }
}

bool StartupTutorialHooks::LegalPopupOpen() {
    EnsureInstalled();
    return legalPopupOpen && legalPopupOpen();
}
