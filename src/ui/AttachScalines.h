// Adds the scan-line overlay (the registry template "frontEnd_scanLineEffect") to a screen when it
// starts; at most once per component, and not again when the template is missing.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class AttachScalines : public Engine::Behaviour {
public:
    static constexpr const char* kScanLinePrefab = "frontEnd_scanLineEffect";

    // Its own object when not set.
    Engine::Ref<Engine::GameObject> attachRoot;
    bool isInit = false;

    void Start() override;
};
