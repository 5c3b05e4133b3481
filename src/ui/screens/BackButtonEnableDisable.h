// Registers a back action while its object is enabled: the back key then runs onBackButton.
#pragma once
#include "core/Delegate.h"
#include "engine/objects/Component.h"

class BackButtonEnableDisable : public Engine::Behaviour {
public:
    // Listeners may come and go from any thread: the list is swapped whole by compare-and-swap.
    OrvCore::AtomicDelegate<> onBackButton;

    void RegisterBackButton(bool yes);
    // Runs a snapshot of the listeners, when there are any.
    void OnBackButtonCallback();

    void OnEnable() override { RegisterBackButton(true); }
    void OnDisable() override;
};
