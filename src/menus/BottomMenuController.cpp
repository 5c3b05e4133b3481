/*
 * Answers whether a menu is unlocked and records locked-feature notices: the menu overload plays
 * the error sound and hands the localised text to the string overload, which keeps and counts it.
 */
#include "menus/BottomMenuController.h"

#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"

bool BottomMenuController::IsMenuUnlocked(MenuType menu) const {
    return menu == MenuType::None || unlockedMenus.count(menu) > 0;
}

void BottomMenuController::HandleOnClickLockedMenu(const std::string& message) {
    lastLockedNotice_ = message;
    ++lockedNoticeCount_;
    Engine::Debug::Log("locked feature notice: " + message, this);
}

void BottomMenuController::HandleOnClickLockedMenu(MenuType menu) {
    auto it = lockedMenuTexts.find(menu);
    OrvCore::OrvSoundPlayer::PlayErrorSound();
    // A menu without a text still counts as a notice, with empty text.
    HandleOnClickLockedMenu(it == lockedMenuTexts.end() ? std::string()
                                                        : OrvCore::OrvLocalization::Get(it->second));
}
