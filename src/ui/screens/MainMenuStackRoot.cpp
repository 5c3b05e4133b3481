#include "ui/screens/MainMenuStackRoot.h"

#include "engine/GameObject.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"

bool MainMenuStackRoot::isTop() {
    return UIManager::HasInstance() && dynamic_cast<MainMenuStackRoot*>(UIManager::Instance()->TopScreen());
}

void MainMenuStackRoot::Back() {
    BackButtonManager::ShowQuitPrompt();
}

void MainMenuStackRoot::OnFocus() {
    UIScreen::OnFocus();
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
