// Starts the install-attribution service once the game has heard back from its version check.
// Nothing else of the game calls the service, and none of its answers is handled.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Routine.h"

class AppsFlyerInit : public Engine::Behaviour {
public:
    static constexpr float POLL_SECONDS = 0.5f;
    // The object that would receive the service's answers (the game has none).
    static constexpr const char* CALLBACK_OBJECT = "AppsFlyerTrackerCallbacks";

    void Start() override;
    bool IsStarted() const { return started_; }

private:
    Engine::Routine StartWhenVersionKnown();
    bool started_ = false;
};
