// The front end's main menu. Only the flag that tells it has finished populating exists yet.
#pragma once
#include "core/Singleton.h"

class MainMenuController : public OrvCore::Singleton<MainMenuController> {
public:
    bool mPopulated = false;
};
