// What the tutorial's steps ask of the start-up screens above it: the terms and privacy popup a
// step plays. Empty until the composition root fills them; then no popup opens and none is up.
#pragma once
#include <functional>

class StartupTutorialHooks {
public:
    // Opens the legal popup (the upgrade variant); onDone runs when it closes.
    static void OpenLegalPopup(std::function<void()> onDone);
    // Whether the legal popup is on the screen stack.
    static bool LegalPopupOpen();

    // Lets the composition root register the start-up screens, once per run; later calls do nothing.
    static void EnsureInstalled();
    static inline std::function<void(std::function<void()>)> openLegalPopup;
    static inline std::function<bool()> legalPopupOpen;

private:
    // The game's registration (src/game/), which names the start-up screens.
    static void Install();
};
