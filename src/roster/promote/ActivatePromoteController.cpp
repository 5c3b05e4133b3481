#include "roster/promote/ActivatePromoteController.h"

#include <memory>
#include <strings.h>

#include "roster/promote/PromotePopup.h"
#include "ui/screens/UIManager.h"

bool ActivatePromoteController::Show(Mode mode, const std::string& wrestlerID) {
    if (mode == Mode::Promote) {
        return PromotePopup::RaisePromotePopup(wrestlerID);
    }
    if (!UIManager::HasInstance()) {
        return false;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(MODE, mode);
    info->Add(WRESTLER_ID, wrestlerID);
    UIManager::Instance()->QueuePush(PREFAB_NAME, info);
    return true;
}

const char* ActivatePromoteController::ModeName(Mode mode) {
    switch (mode) {
    case Mode::Activate:
        return "Activate";
    case Mode::Promote:
        return "Promote";
    case Mode::PosterActivate:
        return "PosterActivate";
    case Mode::View:
        return "View";
    }
    return "View";
}

std::optional<ActivatePromoteController::Mode> ActivatePromoteController::ParseMode(std::string_view name) {
    const std::string text(name);
    for (Mode mode : {Mode::Activate, Mode::Promote, Mode::PosterActivate, Mode::View}) {
        if (strcasecmp(text.c_str(), ModeName(mode)) == 0) {
            return mode;
        }
    }
    return std::nullopt;
}
