// Registers a back action while its object is enabled: the back key then runs onBackButton.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"

class BackButtonEnableDisable : public Engine::Behaviour {
public:
    Engine::Event<> onBackButton;

    void RegisterBackButton(bool yes);
    void OnBackButtonCallback() { onBackButton.Invoke(); }

    void OnEnable() override { RegisterBackButton(true); }
    void OnDisable() override { RegisterBackButton(false); }
};
