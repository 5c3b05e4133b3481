#include "game/PlatformHooks.h"

#include <utility>

#include "home/MoreMenuController.h"
#include "services/social/QFFacebookManager.h"

namespace GamePlatform {

void InstallPlatformHooks() {
    MoreMenuController::linkAccount = [] {
        if (QFFacebookManager* social = QFFacebookManager::Instance()) {
            social->Link();
        }
    };
    MoreMenuController::unlinkAccount = [](std::function<void(bool)> done) {
        if (QFFacebookManager* social = QFFacebookManager::Instance()) {
            social->Unlink(std::move(done));
        } else if (done) {
            done(false);
        }
    };
}

} // namespace GamePlatform
