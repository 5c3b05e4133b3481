/*
 * Keeps the main menu in step with the screen stack: gaining or losing focus switches
 * childObjects, and being covered or uncovered by another screen switches the city canvas. With
 * the city feature on, Setup loads the city scene additively and hides the old main menu. Back
 * asks whether to quit.
 */
#include "ui/screens/MainMenuStackRoot.h"

#include "city/views/CityView.h"
#include "core/OrvSceneManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "menus/MainMenuController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"

bool MainMenuStackRoot::isTop() {
    // True for any screen of this type on top, not just this one; the cast turns a null top into
    // false.
    return UIManager::HasInstance() && dynamic_cast<MainMenuStackRoot*>(UIManager::Instance()->TopScreen());
}

void MainMenuStackRoot::Setup() {
    if (!FeatureGateManager::IsFeatureActive(FeatureGate::city)) {
        return;
    }
    if (MainMenuController::HasInstance()) {
        MainMenuController::Instance()->HideOldMainMenu();
    }
    OrvSceneManager::Instance()->LoadLevelAdditiveAsync("CityScene");
}

void MainMenuStackRoot::OnShowByOtherScreen() {
    if (CityView::HasInstance() && CityView::Instance()->canvas) {
        CityView::Instance()->canvas->SetEnabled(true);
    }
    UIScreen::OnShowByOtherScreen();
}

void MainMenuStackRoot::OnHideByOtherScreen() {
    if (CityView::HasInstance() && CityView::Instance()->canvas) {
        // Only the canvas is disabled, so the city stays loaded and returns without a reload.
        CityView::Instance()->canvas->SetEnabled(false);
    }
    UIScreen::OnHideByOtherScreen();
}

void MainMenuStackRoot::Back() {
    BackButtonManager::ShowQuitPrompt();
}

void MainMenuStackRoot::OnFocus() {
    UIScreen::OnFocus();
    if (FeatureGateManager::IsFeatureActive(FeatureGate::city) && MainMenuController::HasInstance()) {
        // Repeated on focus because Setup may have run before the controller existed.
        MainMenuController::Instance()->HideOldMainMenu();
    }
    ShowChildren(true);
}

void MainMenuStackRoot::OnLostFocus() {
    UIScreen::OnLostFocus();
    ShowChildren(false);
}

void MainMenuStackRoot::ShowChildren(bool show) {
    for (auto& child : childObjects) {
        if (child) {
            child->SetActive(show);
        }
    }
}
