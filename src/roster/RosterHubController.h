// The roster hub screen "frontEnd_roster_hub", the Roster section of the bottom menu. Only its
// frame exists yet: the screen the section opens, with the bar and the highlight over it; the
// roster's tabs come with the roster screens.
#pragma once
#include "ui/screens/UIScreen.h"

class RosterHubController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_roster_hub";
    void Setup() override {}
};
