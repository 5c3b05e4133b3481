#include "ui/screens/StackBaseController.h"

#include <any>
#include <stdexcept>

#include "engine/util/Log.h"
#include "ui/screens/ScreenChrome.h"

Engine::Routine StackBaseController::PushRoutine(InfoPtr info) {
    // The section is a required parameter; a push without it (or with something else under the
    // key) still pushes the screen, so the screen stack never waits on a failed push.
    type = MenuType::None;
    try {
        if (!info) {
            throw std::out_of_range(std::string("ScreenInfo does not contain an entry for key: ") +
                                    kMenuTypeKey);
        }
        type = info->Get<MenuType>(kMenuTypeKey);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(m_PrefabShortName + ": " + e.what(), this);
        // What the push was given instead, for whoever finds the section missing.
        if (info) {
            info->PrintContent();
        }
    }
    if (type != MenuType::None) {
        ScreenChrome::Current().ShowSingleMenu(type);
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

Engine::Routine StackBaseController::PopRoutine() {
    if (type != MenuType::None) {
        ScreenChrome::Current().HideMenu(type);
    }
    co_await UIScreen::PopRoutine();
}
