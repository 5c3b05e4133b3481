/*
 * Two small steps: one queues the pop and sets the caller's flag even when no UIManager exists,
 * the other enables local notifications once the tutorial is complete.
 */
#include "city/views/CityScreenSteps.h"

#include "core/OrvPlatform.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/screens/UIManager.h"

namespace CityScreenSteps {

void PopToAndCloseOnFocus(std::type_index screen, bool& closeOnFocus) {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePopToScreen(screen);
    }
    closeOnFocus = true;
}

void EnableRemindersAfterFirstRun() {
    if (TutorialHooks::IsFTUEComplete()) {
        Orv::OrvPlatform::EnableLocalPushNotification();
    }
}

} // namespace CityScreenSteps
