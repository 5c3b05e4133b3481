// The front end's main menu. Only the flag that tells it has finished populating, and the switch
// that hides the old home menu when the city stands in for it, exist yet.
#pragma once
#include "core/Singleton.h"

class MainMenuController : public OrvCore::Singleton<MainMenuController> {
public:
    bool mPopulated = false;
    bool oldMainMenuHidden = false;

    void HideOldMainMenu() { oldMainMenuHidden = true; }
};
