// An authoring tool on a button: ticking AutoAssign finds the button's background, price cover,
// icon and labels by their art and object names; ticking ApplyConformity forces the standard size,
// anchoring and font set-up on them, as a plain button or as a button with a price (when it has a
// price label). Each switch acts once, on the next frame, and clears itself.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/RectTransform.h"

class ButtonConformityHelper : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RectTransform> MainRect;
    Engine::Ref<Engine::RectTransform> BGRect;
    Engine::Ref<Engine::RectTransform> MainLabel;
    Engine::Ref<Engine::RectTransform> CostBGRect;
    Engine::Ref<Engine::RectTransform> CostLabel;
    Engine::Ref<Engine::RectTransform> IconRect;
    float setWidth = -1;
    float defaultWidth = 200;
    float defaultCostWidth = 220;
    bool AutoAssign = false;
    bool ApplyConformity = false;

    void Update() override;

private:
    void AssignParts();
    void Conform();
};
