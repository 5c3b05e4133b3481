// The mode select screen's limited-time list: its mode, then the shared league list.
#include <string>

#include "campaign/screens/ModeSelectPVEController.h"

void ModeSelectPVEController::Populate(const UIScreen::ScreenInfo* info) {
    mode = info && info->KeyExists("mode") ? info->TryGet<std::string>("mode") : std::string("PVE");
    PopulateLeagues();
}
