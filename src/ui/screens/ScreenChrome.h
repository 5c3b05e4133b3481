// What the screen framework asks of the front end's chrome around the screen stack: the bottom
// menu, the top menu with its title strip, and the tutorial's state. The front end installs its
// chrome at start-up. Without one every call answers as if those parts were missing: operations
// do nothing and each query gives the answer of an absent part.
#pragma once
#include <functional>
#include <string>

#include "core/features/MenuType.h"

namespace Engine {
class GameObject;
}

class ScreenChrome {
public:
    virtual ~ScreenChrome() = default;

    // The installed chrome, or the one that answers for missing parts.
    static ScreenChrome& Current();
    // nullptr puts back the one that answers for missing parts. The chrome must outlive its use.
    static void Install(ScreenChrome* chrome);

    // ---- the bottom menu -----------------------------------------------------------------------
    // Refreshes the bottom buttons for the screen on top.
    virtual void UpdateBottomButtons() {}
    // A section screen is pushed: its menu shows over the current one.
    virtual void ShowSingleMenu(MenuType type) { (void)type; }
    // A section screen is popped: its menu hides.
    virtual void HideMenu(MenuType type) { (void)type; }
    // A closed screen goes back through the bottom menu; false when there is none (the screen
    // then pops itself).
    virtual bool HandleBack() { return false; }
    // Whether the section is open to the player; every section is without a bottom menu.
    virtual bool IsMenuUnlocked(MenuType type) {
        (void)type;
        return true;
    }
    // The notice of a locked section, and one of the localised text of a key.
    virtual void ShowLockedMenuNotice(MenuType type) { (void)type; }
    virtual void ShowLockedNotice(const std::string& textKey) { (void)textKey; }
    // Whether the bottom menu's expand button is locked (taps on toasts are ignored then).
    virtual bool IsExpandLocked() { return false; }
    // Whether the menu the bottom bar has in focus is still moving in or out.
    virtual bool IsFocusedMenuAnimating() { return false; }
    // Whether a deep-link walk is moving through the screens on the player's behalf.
    virtual bool IsDeepLinkJumpActive() { return false; }
    // Whether the player's notices hold a daily reward (the home screen shows it first).
    virtual bool HoldsDailyRewardNotice() { return false; }

    // ---- the top menu and its title strip --------------------------------------------------------
    virtual bool HasTopMenu() { return false; }
    // Whether the top menu is on its way home (screens uncovered meanwhile play no focus tween).
    virtual bool IsHeadingHome() { return false; }
    virtual void UpdateTopIcon(MenuType type) { (void)type; }
    // The top menu's home action.
    virtual void GoHome() {}
    // Whether the top bar shows the currency's balance; ask only while there is a top menu.
    virtual bool IsResourceBarVisible(const std::string& currencyId) {
        (void)currencyId;
        return false;
    }
    // Opens the store on a tab.
    virtual void OpenStore(const std::string& tab) { (void)tab; }
    // The screen of that short name is on top; onShown runs once the strip shows the screen.
    virtual void ShowTitleBar(const std::string& shortName, std::function<void()> onShown,
                              bool shownByOtherScreen) {
        (void)shortName;
        (void)onShown;
        (void)shownByOtherScreen;
    }
    // The top screen gives way to the named screen, or (goBackward, no name) to the one below.
    virtual void HideTitleBar(bool goBackward, const std::string& nextShortName) {
        (void)goBackward;
        (void)nextShortName;
    }

    // ---- the tutorial ----------------------------------------------------------------------------
    // Whether a tutorial controller is placed.
    virtual bool HasTutorial() { return false; }
    // Whether the first-run tutorial is over; it is when there is no tutorial.
    virtual bool IsFirstRunTutorialComplete() { return true; }
    virtual bool IsAnyTutorialActive() { return false; }
    // The object stays touchable while a tutorial restricts touches; nothing without a tutorial.
    virtual void KeepTouchableDuringTutorial(Engine::GameObject* object) { (void)object; }
};
