// The start-up screens behind tutorial/steps/StartupTutorialHooks.h; part of the composition root
// because it names them.
#include "tutorial/steps/StartupTutorialHooks.h"

#include "startup/AgeGateController.h"
#include "ui/screens/UIManager.h"

void StartupTutorialHooks::Install() {
    openLegalPopup = [](std::function<void()> onDone) { LegalPopupViewController::OpenLegalPopup(true, std::move(onDone)); };
    legalPopupOpen = [] {
        UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
        return ui && ui->TryGetScreen<LegalPopupViewController>() != nullptr;
    };
}
