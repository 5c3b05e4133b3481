// The home screen's background race: whether it runs at all, and showing its camera only while
// the home menu is up with no campaign mode screen over it.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
}

class FrontEndRaceController : public Engine::Behaviour {
public:
    // The gate "home_screen_race" is on, and the device is high-CPU or the gate
    // "home_screen_race_lowrez_disable" is off. The home screen then shows a background race
    // instead of the kart stand.
    static bool IsHomeScreenRaceEnabled();
    // The campaign's mode-select screen, by its short name.
    static constexpr const char* kModeSelectScreen = "frontEnd_battle_pve";

    // The object holding the race's logic.
    Engine::Ref<Engine::GameObject> GameLogicParent;
    bool mFirstFrame = true;
    bool mShowingRace = false;

    // The race camera on or off.
    void ShowRace(bool show);

protected:
    // Without the race its logic rests inactive and the controller takes no steps.
    void Awake() override;
    // Shown while the bottom menu shows the home menu and no mode-select screen is up.
    void Update() override;
};
