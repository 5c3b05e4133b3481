/*
 * Points static hooks of the Leanplum manager and the settings menu at the notification and
 * Facebook managers, which are looked up at each call and not at install time.
 */
#include "game/PlatformHooks.h"

#include <functional>
#include <utility>

#include "home/MoreMenuController.h"
#include "services/segmentation/OrvLeanplumManager.h"
#include "services/social/QFFacebookManager.h"
#include "social/OrvNotificationsManager.h"

namespace GamePlatform {

void InstallPlatformHooks() {
    OrvLeanplumManager::addNotificationsEnabledListener = [](std::function<void()> listener) {
        OrvNotificationsManager::Instance().OnNotificationsEnabled.Subscribe(std::move(listener));
    };
    MoreMenuController::linkAccount = [] {
        if (QFFacebookManager* social = QFFacebookManager::Instance()) {
            social->Link();
        }
    };
    MoreMenuController::unlinkAccount = [](std::function<void(bool)> done) {
        if (QFFacebookManager* social = QFFacebookManager::Instance()) {
            social->Unlink(std::move(done));
        } else if (done) {
            // Without a manager the callback still gets an answer, so its caller is not left
            // waiting; an empty one would throw if called.
            done(false);
        }
    };
}

} // namespace GamePlatform
