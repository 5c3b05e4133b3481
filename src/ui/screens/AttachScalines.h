// Adds the scan-line overlay (the registry template "frontEnd_scanLineEffect") to a screen when it
// starts; at most once per component, and not again when the template is missing.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

class AttachScalines : public Engine::Behaviour {
public:
    static constexpr const char* kScanLinePrefab = "frontEnd_scanLineEffect";

    // Its own object when not set.
    Engine::Ref<Engine::GameObject> attachRoot;
    bool isInit = false;

    void Start() override;
};
