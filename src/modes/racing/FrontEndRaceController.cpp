/*
 * Awake reads the gates once and may switch the whole controller off; otherwise Update derives the
 * wanted visibility from the menus each frame and calls ShowRace on a change. Hiding the race
 * switches off just its camera and leaves GameLogicParent alone.
 */
#include "modes/racing/FrontEndRaceController.h"

#include "content/OrvLODManager.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "navigation/BottomMenuController.h"
#include "modes/racing/camera/RacingGameVantelCamera.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include <string>

bool FrontEndRaceController::IsHomeScreenRaceEnabled() {
    // With both gates on, a device that is not high-CPU gets false; with the second gate off it
    // gets true.
    return FeatureGateManager::IsFeatureActive(FeatureGate::home_screen_race) &&
           (OrvCore::OrvLODManager::IsHighCPU() ||
            !FeatureGateManager::IsFeatureActive(FeatureGate::home_screen_race_lowrez_disable));
}

void FrontEndRaceController::Awake() {
    if (!IsHomeScreenRaceEnabled()) {
        if (GameLogicParent) {
            GameLogicParent->SetActive(false);
        }
        SetEnabled(false);
    }
}

void FrontEndRaceController::Update() {
    const BottomMenuController* menu = BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
    const UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    const UIScreen* modeSelectScreen = screens ? screens->GetScreen(std::string(kModeSelectScreen)) : nullptr;
    const bool modeSelect = modeSelectScreen && modeSelectScreen->HasBeenSetup;
    // No menu instance means hidden, while a missing screen manager or screen counts as no
    // mode-select screen.
    const bool show = menu && menu->ActivatedMenu == MenuType::Main &&
                      menu->CheckMenuStatus() == BottomMenuController::BottomMenuStatus::Show && !modeSelect;
    // mShowingRace starts false, so without mFirstFrame an initially hidden race would never have
    // its camera switched off.
    if (mFirstFrame || show != mShowingRace) {
        mFirstFrame = false;
        ShowRace(show);
    }
}

void FrontEndRaceController::ShowRace(bool show) {
    mShowingRace = show;
    if (ZUProto::RacingGameVantelCamera::HasInstance()) {
        if (Engine::Camera* camera = ZUProto::RacingGameVantelCamera::Instance()->RaceCamera.Get()) {
            camera->SetEnabled(show);
        }
    }
}
