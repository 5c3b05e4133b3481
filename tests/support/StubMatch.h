// A battle scene's stand-in match for tests that run the client without a race: it starts as a
// race does once its karts are in, when the loading screen over it has handed the scene over,
// and so takes the loading screen down.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "navigation/loading/LoadingScreenController.h"

namespace Testing {

class StubMatch : public Engine::Behaviour {
public:
    // Left false, the match never starts and the loading screen stays over it.
    bool startsWhenHandedOver = true;
    bool started = false;

    void Update() override {
        if (started || !startsWhenHandedOver) {
            return;
        }
        LoadingScreenController* screen =
            LoadingScreenController::HasInstance() ? LoadingScreenController::Instance() : nullptr;
        if (!screen || screen->ReadyToMoveForward) {
            started = true;
            LoadingScreenController::HideWaitIndicator();
        }
    }
};

// Builds the stand-in's object in the scene being built.
inline StubMatch* BuildStubMatch() {
    return Engine::GameObject::Create("StubMatch")->AddComponent<StubMatch>();
}

} // namespace Testing
