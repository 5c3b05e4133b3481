// The popups a test raised with a title: the one on screen and those waiting behind it.
#pragma once
#include <string>

#include "ui/popups/SimplePopupController.h"

namespace FactionTest {

inline int PopupsTitled(const std::string& title) {
    auto* popups = OrvCore::SimplePopupController::Instance();
    if (!popups) {
        return 0;
    }
    const auto shown = popups->currentPopupData();
    int count = shown && shown->Title == title ? 1 : 0;
    for (auto priority : {OrvCore::PopupPriority::None, OrvCore::PopupPriority::Normal, OrvCore::PopupPriority::QuitButton,
                          OrvCore::PopupPriority::ServerError}) {
        for (const auto& waiting : popups->Waiting(priority)) {
            count += waiting && waiting->Title == title ? 1 : 0;
        }
    }
    return count;
}

} // namespace FactionTest
