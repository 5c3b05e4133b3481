/*
 * Keeps the home screen at the bottom of the screen stack in step with the menus and, with the
 * city gate on, with the city scene. Setup links the screen to the home panel and starts the
 * city's loading; from push to pop a subscription watches other screens leave the stack; gaining
 * and losing focus switch the panel, the bars and the child objects. The home itself is reached
 * only through NavigationHooks slots, and an empty slot simply skips its step. One token is the
 * state shared by the push, pop and destroy paths.
 */
#include "navigation/MainMenuStackRoot.h"

#include <functional>
#include <string>

#include "core/OrvSceneManager.h"
#include "core/StackCountManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "navigation/BottomMenuController.h"
#include "navigation/MenuBaseScript.h"
#include "navigation/NavigationHooks.h"
#include "navigation/TopMenuController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/StackBaseController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {
using Hooks = NavigationHooks;
// Null when the slot is empty or the hook has no panel to give, so callers check the result.
MenuBaseScript* HomePanel() {
    Hooks::EnsureInstalled();
    return Hooks::homePanel ? Hooks::homePanel() : nullptr;
}
// Takes the slot by reference so that a hook filled by EnsureInstalled on this very call is still
// seen and run.
void Run(const std::function<void()>& hook) {
    Hooks::EnsureInstalled();
    if (hook) {
        hook();
    }
}
void ShowCityCanvas(bool show) {
    Hooks::EnsureInstalled();
    if (Hooks::showCityCanvas) {
        Hooks::showCityCanvas(show);
    }
}
} // namespace

// The cast of a null top screen gives null, so an empty stack answers false, as does a missing
// UIManager.
bool MainMenuStackRoot::isTop() {
    return UIManager::HasInstance() && dynamic_cast<MainMenuStackRoot*>(UIManager::Instance()->TopScreen());
}

void MainMenuStackRoot::Setup() {
    const bool city = FeatureGateManager::IsFeatureActive(FeatureGate::city);
    // HomePanel also makes sure the hooks are installed, which the direct reads of homeBackground
    // and citySceneName further down depend on; keep it ahead of them.
    if (MenuBaseScript* panel = HomePanel()) {
        // With the city on, the panel's tweens are not taken over. Otherwise only the first of
        // each list is used, and an empty list leaves the current tween as it was.
        if (!city) {
            if (!panel->ShowTweens.empty()) {
                IntroTween = panel->ShowTweens.front();
            }
            if (!panel->HideTweens.empty()) {
                OutroTween = panel->HideTweens.front();
            }
        }
        Engine::GameObject* root = panel->Root();
        hideFocusRoot.Reset(root);
        // The array gets two entries even without a background; the second is then an empty
        // reference.
        hideFocusRootArray = {Engine::Ref<Engine::GameObject>(root),
                              Engine::Ref<Engine::GameObject>(Hooks::homeBackground ? Hooks::homeBackground() : nullptr)};
    }
    if (!city) {
        return;
    }
    Run(Hooks::hideOldHomeMenu);
    // The city stands where the home's own body was; taps on it reach the city.
    for (const auto& hidden : cityHiddenObjects) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
    // Once per front end: a second copy would stand a second plot under every name.
    const std::string cityScene = Hooks::citySceneName ? Hooks::citySceneName() : std::string();
    // An empty name means there is no city scene to load, so both the lookup and the load are
    // skipped.
    const Engine::Scene* loaded = cityScene.empty() ? nullptr : Engine::SceneManager::GetSceneByName(cityScene);
    if (!cityScene.empty() && (!loaded || !loaded->isLoaded())) {
        OrvSceneManager::Instance()->LoadLevelAdditiveAsync(cityScene);
    }
}

Engine::Routine MainMenuStackRoot::PushRoutine(InfoPtr info) {
    // Drops any earlier subscription first, so a second push without a pop between doesn't make
    // one popped screen be handled twice.
    Unsubscribe();
    if (UIManager::HasInstance()) {
        // The callback holds a reference that tests false once this object is destroyed, rather
        // than a bare this, so a late event does nothing.
        Engine::Ref<MainMenuStackRoot> self(this);
        poppedToken_ = UIManager::Instance()->onScreenPopped.Subscribe([self](UIScreen* screen) {
            if (self) {
                self->OnScreenPopped(screen);
            }
        });
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

Engine::Routine MainMenuStackRoot::PopRoutine() {
    Unsubscribe();
    co_await UIScreen::PopRoutine();
}

// A token of 0 means not subscribed. It is cleared even when the UIManager is already gone, which
// makes repeated calls harmless: a pop followed by OnDestroy unsubscribes once.
void MainMenuStackRoot::Unsubscribe() {
    if (poppedToken_ && UIManager::HasInstance()) {
        UIManager::Instance()->onScreenPopped.Unsubscribe(poppedToken_);
    }
    poppedToken_ = 0;
}

// Covers a root destroyed without having been popped, as when its scene is unloaded.
void MainMenuStackRoot::OnDestroy() {
    Unsubscribe();
}

// Only screens derived from StackBaseController send the bottom menu's focus home; a popup of
// another kind leaves it where it is.
void MainMenuStackRoot::OnScreenPopped(UIScreen* screen) {
    if (dynamic_cast<StackBaseController*>(screen) && BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->RevertCurrentFocusedToMain();
    }
}

void MainMenuStackRoot::PostPush() {
    UIScreen::PostPush();
    Run(Hooks::homePushed);
    // A first push shows the home without a focus call; the home's notices are fetched all the same.
    Run(Hooks::refreshHomeNotices);
}

void MainMenuStackRoot::OnShowByOtherScreen() {
    ShowCityCanvas(true);
    UIScreen::OnShowByOtherScreen();
}

void MainMenuStackRoot::OnHideByOtherScreen() {
    ShowCityCanvas(false);
    UIScreen::OnHideByOtherScreen();
}

void MainMenuStackRoot::Back() {
    BackButtonManager::ShowQuitPrompt();
}

void MainMenuStackRoot::OnBackCancel() {
    BackButtonManager::OnClickResume();
}

void MainMenuStackRoot::OnFocus() {
    UIScreen::OnFocus();
    Run(Hooks::homeFocused);
    if (BottomMenuController::HasInstance()) {
        BottomMenuController* bottom = BottomMenuController::Instance();
        bottom->ShowBottomMenuButtons();
        bottom->ActivatedMenu = MenuType::Main;
        MenuBaseScript* panel = HomePanel();
        // The panel is shown only if the bottom menu still has Main as its current menu and the
        // panel is inactive, so regaining focus over a visible panel doesn't show it a second
        // time.
        if (bottom->GetCurrentMenu() == MenuType::Main && panel && !panel->IsActive()) {
            panel->ShowMenuWithLayerDepth(0);
        }
    }
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->UpdateTopIconSprite(MenuType::Main);
    }
    // Comes after the panel step above, so that with the city on the hiding has the last word. The
    // house-build count starts again from 0 on every focus.
    if (FeatureGateManager::IsFeatureActive(FeatureGate::city)) {
        Run(Hooks::hideOldHomeMenu);
        StackCountManager::Instance().Set(StackCountType::Stack_JobHouseBuild, 0);
    }
    ShowChildren(true);
}

// The hook runs first, while the child objects are still as they were under focus; they are hidden
// last.
void MainMenuStackRoot::OnLostFocus() {
    Run(Hooks::homeFocusLost);
    UIScreen::OnLostFocus();
    ShowChildren(false);
}

void MainMenuStackRoot::ShowChildren(bool show) {
    for (auto& child : childObjects) {
        // Entries that are unset or already destroyed are skipped.
        if (child) {
            child->SetActive(show);
        }
    }
}
