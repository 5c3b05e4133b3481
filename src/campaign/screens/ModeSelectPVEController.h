// The campaign's mode select screen "frontEnd_battle_pve". Only its type exists yet: the bottom
// menu shows its bar over it.
#pragma once
#include "ui/screens/UIScreen.h"

class ModeSelectPVEController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_battle_pve";
};
