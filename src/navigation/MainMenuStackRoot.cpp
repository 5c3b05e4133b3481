#include "navigation/MainMenuStackRoot.h"

#include "city/views/CityView.h"
#include "core/OrvSceneManager.h"
#include "core/StackCountManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "home/MainMenuController.h"
#include "navigation/BottomMenuController.h"
#include "navigation/MenuBaseScript.h"
#include "navigation/TopMenuController.h"
#include "social/GameNoticeManager.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/StackBaseController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {
MainMenuController* HomeScreen() {
    return MainMenuController::HasInstance() ? MainMenuController::Instance() : nullptr;
}
MenuBaseScript* HomePanel() {
    MainMenuController* home = HomeScreen();
    return home ? home->GetComponent<MenuBaseScript>() : nullptr;
}
} // namespace

bool MainMenuStackRoot::isTop() {
    return UIManager::HasInstance() && dynamic_cast<MainMenuStackRoot*>(UIManager::Instance()->TopScreen());
}

void MainMenuStackRoot::Setup() {
    const bool city = FeatureGateManager::IsFeatureActive(FeatureGate::city);
    if (MenuBaseScript* panel = HomePanel()) {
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
        hideFocusRootArray = {Engine::Ref<Engine::GameObject>(root), HomeScreen()->bgGroupRoot};
    }
    if (!city) {
        return;
    }
    if (MainMenuController* home = HomeScreen()) {
        home->HideOldMainMenu();
    }
    // The city stands where the home's own body was; taps on it reach the city.
    for (const auto& hidden : cityHiddenObjects) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
    // Once per front end: a second copy would stand a second plot under every name.
    const Engine::Scene* loaded = Engine::SceneManager::GetSceneByName(CityView::kSceneName);
    if (!loaded || !loaded->isLoaded()) {
        OrvSceneManager::Instance()->LoadLevelAdditiveAsync(CityView::kSceneName);
    }
}

Engine::Routine MainMenuStackRoot::PushRoutine(InfoPtr info) {
    Unsubscribe();
    if (UIManager::HasInstance()) {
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

void MainMenuStackRoot::Unsubscribe() {
    if (poppedToken_ && UIManager::HasInstance()) {
        UIManager::Instance()->onScreenPopped.Unsubscribe(poppedToken_);
    }
    poppedToken_ = 0;
}

void MainMenuStackRoot::OnDestroy() {
    Unsubscribe();
}

void MainMenuStackRoot::OnScreenPopped(UIScreen* screen) {
    if (dynamic_cast<StackBaseController*>(screen) && BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->RevertCurrentFocusedToMain();
    }
}

void MainMenuStackRoot::PostPush() {
    UIScreen::PostPush();
    if (MainMenuController* home = HomeScreen()) {
        home->UpdateBoosted();
        home->LoadCharacterModel();
    }
    // A first push shows the home without a focus call; the home's notices are fetched all the same.
    if (GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->RefreshQue();
    }
}

void MainMenuStackRoot::OnShowByOtherScreen() {
    if (CityView::HasInstance()) {
        CityView::Instance()->ToggleCanvas(true);
    }
    UIScreen::OnShowByOtherScreen();
}

void MainMenuStackRoot::OnHideByOtherScreen() {
    if (CityView::HasInstance()) {
        CityView::Instance()->ToggleCanvas(false);
    }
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
    MainMenuController* home = HomeScreen();
    if (home) {
        home->MenuShowFunc();
        home->OnEndDragAndRefresh();
        if (GameNoticeManager::HasInstance()) {
            GameNoticeManager::Instance()->RefreshQue();
        }
        home->UpdateBoosted();
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController* bottom = BottomMenuController::Instance();
        bottom->ShowBottomMenuButtons();
        bottom->ActivatedMenu = MenuType::Main;
        MenuBaseScript* panel = HomePanel();
        if (bottom->GetCurrentMenu() == MenuType::Main && panel && !panel->IsActive()) {
            panel->ShowMenuWithLayerDepth(0);
        }
    }
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->UpdateTopIconSprite(MenuType::Main);
    }
    if (FeatureGateManager::IsFeatureActive(FeatureGate::city)) {
        if (home) {
            home->HideOldMainMenu();
        }
        StackCountManager::Instance().Set(StackCountType::Stack_JobHouseBuild, 0);
    }
    ShowChildren(true);
}

void MainMenuStackRoot::OnLostFocus() {
    if (MainMenuController* home = HomeScreen()) {
        home->FocusLost();
        home->StopScrollCoroutine();
    }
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
