// Watches a visit to the store on behalf of the activate and promote screens: once the store has
// opened and closed again, a character the player owns that can now be activated or promoted gets
// the notice that reopens its screen. At most one watch runs; a new one replaces it.
#pragma once
#include <string>

#include "engine/objects/Component.h"
#include "roster/promote/ActivatePromoteController.h"

class StorePurchaseObserver : public Engine::Behaviour {
public:
    using Mode = ActivatePromoteController::Mode;

    static void StartStorePurchaseObserverForCharacterActivate(Mode mode, const std::string& wrestlerID, float wait);
    static bool IsWatching();

    void Update() override;

private:
    void Finish();

    Mode mode_ = Mode::View;
    std::string wrestlerID_;
    float wait_ = 0.0f;
    bool storeSeen_ = false;
};
