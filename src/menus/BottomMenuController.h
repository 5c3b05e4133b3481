// The front end's bottom menu, as far as other screens ask it: whether its expansion is locked,
// which features the player has unlocked, and the notice shown when a locked feature is tapped. A
// scene-placed singleton.
#pragma once
#include <map>
#include <set>
#include <string>

#include "core/Singleton.h"
#include "menus/MenuType.h"

class BottomMenuController : public OrvCore::Singleton<BottomMenuController> {
public:
    bool isExpandLocked = false;
    // The features the player has unlocked (None always counts as unlocked).
    std::set<MenuType> unlockedMenus;
    // The locked-feature text of a menu (a text key), as the saved data gives it.
    std::map<MenuType, std::string> lockedMenuTexts;

    bool IsMenuUnlocked(MenuType menu) const;
    // Shows the text as the locked-feature notice.
    void HandleOnClickLockedMenu(const std::string& message);
    // Shows the menu's locked-feature text as a notice, with the error sound.
    void HandleOnClickLockedMenu(MenuType menu);

    // The notice shown last, and how many were shown.
    const std::string& lastLockedNotice() const { return lastLockedNotice_; }
    int lockedNoticeCount() const { return lockedNoticeCount_; }

private:
    std::string lastLockedNotice_;
    int lockedNoticeCount_ = 0;
};
