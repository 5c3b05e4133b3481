/*
 * Connects the UI to the tutorial by handing it callbacks, so the input lock, button blockers and
 * screen manager can reach the tutorial through hooks.
 */
#include "tutorial/TutorialUIHooks.h"

#include <string>

#include "navigation/FrontEndChrome.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "ui/input/IgnoreButtonInput.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIManager.h"

namespace TutorialUIHooks {

bool Install() {
    FrontEndChrome::Install();
    InputLock::SetExpandersProvider(&TutorialController::TryGetExpanders);
    IgnoreButtonInput::SetTutorialHooks(&TutorialController::canSkipByClickingNonTargetObject,
                                        &TutorialController::OnLockedIgnoreButtonInputPointerClick);
    // The screen's name is passed on unchanged as the trigger to check.
    UIManager::SetScreenTriggerHook(
        [](const std::string& screenName) { TutorialModuleController::CheckTrigger(screenName); });
    return true;
}

} // namespace TutorialUIHooks
