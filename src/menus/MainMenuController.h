// The front end's main menu (the home screen's panels). So far: the flag that tells it has
// finished populating, the switch that hides the old home menu when the city stands in for it, the
// background group that goes with the home panel, and the hooks the main-menu root calls on push
// and focus, which the home screen fills.
#pragma once
#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

class MainMenuController : public OrvCore::Singleton<MainMenuController> {
public:
    bool mPopulated = false;
    bool oldMainMenuHidden = false;
    // The home screen's background group, shown and hidden with the home panel.
    Engine::Ref<Engine::GameObject> bgGroupRoot;

    void HideOldMainMenu() { oldMainMenuHidden = true; }

    // Called by the main-menu root; the home screen's own refreshes.
    void MenuShowFunc() {}
    void OnEndDragAndRefresh() {}
    void UpdateBoosted() {}
    void LoadCharacterModel() {}
    void FocusLost() {}
    void StopScrollCoroutine() {}
};
