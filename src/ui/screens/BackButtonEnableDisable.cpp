/*
 * Ties a back action to the enabled state: OnEnable registers it with BackButtonManager and
 * OnDisable removes it by the same target and name.
 */
#include "ui/screens/BackButtonEnableDisable.h"

#include "ui/screens/BackButtonManager.h"

void BackButtonEnableDisable::RegisterBackButton(bool yes) {
    if (yes) {
        // The lambda holds a bare this, so the entry must not outlive the component.
        BackButtonManager::AddBackCall({this, "OnBackButtonCallback", [this] { OnBackButtonCallback(); }});
    } else {
        BackButtonManager::RemoveBackCall(this, "OnBackButtonCallback");
    }
}

void BackButtonEnableDisable::OnBackButtonCallback() {
    if (const auto listeners = onBackButton.Get()) {
        listeners();
    }
}

void BackButtonEnableDisable::OnDisable() {
    if (BackButtonManager::HasInstance()) {
        RegisterBackButton(false);
    }
}
