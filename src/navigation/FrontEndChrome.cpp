/*
 * Answers what screens ask about the menus around them by forwarding each question or command to
 * whatever owns that part, looked up again on every call. The bottom menu, top menu and title
 * strip are reached through their controllers, the tutorial and deep-link state through the slots
 * of NavigationHooks, and pending notices through the player's save data. The chrome object keeps
 * no state, so controllers may come and go between calls. While an owner is absent, commands do
 * nothing and queries give a fixed fallback. Install registers the one shared object with
 * ScreenChrome.
 */
#include "navigation/FrontEndChrome.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "core/data/OrvLocalization.h"
#include "navigation/BottomMenuController.h"
#include "navigation/NavigationHooks.h"
#include "navigation/TopMenuController.h"
#include "navigation/TopMenuTitleBarController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/GameNoticeNode.h"
#include "ui/screens/ScreenChrome.h"

namespace {

class GameScreenChrome final : public ScreenChrome {
public:
    void UpdateBottomButtons() override {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->UpdateBottomButtonsState();
        }
    }
    void ShowSingleMenu(MenuType type) override {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->ShowSingleMenu(MenuTypes::Name(type), false, true);
        }
    }
    void HideMenu(MenuType type) override {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HideMenu(MenuTypes::Name(type));
        }
    }
    // The result tells the caller whether a bottom menu was there to take the back action, not
    // whether anything changed: once one exists it is true whatever the two calls do. The
    // transition is handled before the stack.
    bool HandleBack() override {
        if (!BottomMenuController::HasInstance()) {
            return false;
        }
        BottomMenuController::Instance()->HandleBackButtonTransition();
        BottomMenuController::Instance()->HandleBackButtonStack();
        return true;
    }
    // Without a bottom menu every type counts as unlocked, so a screen running without the bar is
    // not held back by a lock.
    bool IsMenuUnlocked(MenuType type) override {
        return !BottomMenuController::HasInstance() || BottomMenuController::IsMenuUnlocked(type);
    }
    void ShowLockedMenuNotice(MenuType type) override {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(type);
        }
    }
    // Takes a localization key and looks the text up here, because this overload of the
    // controller's handler is given text where the one above is given a menu type.
    void ShowLockedNotice(const std::string& textKey) override {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(OrvCore::OrvLocalization::Get(textKey));
        }
    }
    bool IsExpandLocked() override {
        return BottomMenuController::HasInstance() && BottomMenuController::Instance()->isExpandLocked;
    }
    bool IsFocusedMenuAnimating() override {
        return BottomMenuController::HasInstance() &&
               BottomMenuController::Instance()->IsAnimationActiveForCurrentFocusedMenu();
    }
    bool IsDeepLinkJumpActive() override {
        return Ask(NavigationHooks::deepLinkJumpActive, false);
    }
    // Needs both the player script and its loaded data; before either exists the answer is false.
    // An empty list gives false, and a null entry is passed over because dynamic_cast of a null
    // pointer yields null.
    bool HoldsDailyRewardNotice() override {
        if (!PlayerInfoScript::HasInstance() || !PlayerInfoScript::Instance()->SaveData.PlayerData) {
            return false;
        }
        const auto& notices = PlayerInfoScript::Instance()->SaveData.PlayerData->Notices;
        return std::any_of(notices.begin(), notices.end(), [](const auto& notice) {
            return dynamic_cast<const DailyRewardNoticeNode*>(notice.get()) != nullptr;
        });
    }

    bool HasTopMenu() override { return TopMenuController::HasInstance(); }
    bool IsHeadingHome() override {
        return TopMenuController::HasInstance() && TopMenuController::Instance()->isHeadingHome;
    }
    void UpdateTopIcon(MenuType type) override {
        if (TopMenuController::HasInstance()) {
            TopMenuController::Instance()->UpdateTopIconSprite(type);
        }
    }
    void GoHome() override {
        if (TopMenuController::HasInstance()) {
            TopMenuController::Instance()->OnClickHome();
        }
    }
    bool IsResourceBarVisible(const std::string& currencyId) override {
        return TopMenuController::HasInstance() &&
               TopMenuController::Instance()->IsResourceBarVisible(currencyId);
    }
    void OpenStore(const std::string& tab) override {
        if (TopMenuController::HasInstance()) {
            TopMenuController::Instance()->ShowStore(tab);
        }
    }
    // Without a title bar onShown is dropped uncalled, so a caller can't rely on it for work that
    // must happen.
    void ShowTitleBar(const std::string& shortName, std::function<void()> onShown,
                      bool shownByOtherScreen) override {
        if (TopMenuTitleBarController::HasInstance()) {
            TopMenuTitleBarController::Instance()->ShowTitleBar(shortName, std::move(onShown),
                                                                shownByOtherScreen);
        }
    }
    void HideTitleBar(bool goBackward, const std::string& nextShortName) override {
        if (TopMenuTitleBarController::HasInstance()) {
            TopMenuTitleBarController::Instance()->HideTitleBar(goBackward, nextShortName);
        }
    }

    bool HasTutorial() override { return Ask(NavigationHooks::tutorialPresent, false); }
    // The fallback is true here, unlike its neighbours: with no tutorial hooked up, the first run
    // counts as finished and nothing waits for it.
    bool IsFirstRunTutorialComplete() override { return Ask(NavigationHooks::firstRunTutorialComplete, true); }
    bool IsAnyTutorialActive() override { return Ask(NavigationHooks::anyTutorialActive, false); }
    void KeepTouchableDuringTutorial(Engine::GameObject* object) override {
        NavigationHooks::EnsureInstalled();
        if (object && NavigationHooks::keepTouchableDuringTutorial) {
            NavigationHooks::keepTouchableDuringTutorial(object);
        }
    }

private:
    // The hook comes by reference on purpose: the argument is bound before EnsureInstalled runs,
    // so a copy could be taken of a still empty slot, while the reference sees what the install
    // has just put there.
    static bool Ask(const std::function<bool()>& hook, bool otherwise) {
        NavigationHooks::EnsureInstalled();
        return hook ? hook() : otherwise;
    }
};

} // namespace

namespace FrontEndChrome {

// The function-local static is built on the first call and lives until the program ends, so the
// pointer given to ScreenChrome stays valid. Further calls register the same object again.
// Returning a value lets the call stand as the initializer of a variable.
bool Install() {
    static GameScreenChrome chrome;
    ScreenChrome::Install(&chrome);
    return true;
}

} // namespace FrontEndChrome
