// The arrow a trigger module hangs on a target without opening the panel's popup: it follows the
// target, points down from the top of the screen and up elsewhere, and a tap on the target tells
// the module.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"
#include "engine/util/Math.h"

class TutorialModuleData;

class TutorialSimpleIndicatorObject : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    // None when the target already carries an indicator for the same step, or without a panel
    // arrow template.
    static TutorialSimpleIndicatorObject* Attach(Engine::GameObject* target, TutorialModuleData* module);
    // 0 in the top eighth of the screen, else 180.
    static float GetArrowRotationZ(Engine::Vector3 worldPosition);

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void Update() override;
    void OnDestroy() override;

    TutorialModuleData* Module = nullptr;
    Engine::Ref<Engine::GameObject> arrow;
    Engine::Vector3 offset{};

private:
    // The target's button whose click tells the module; the listener goes with the indicator.
    Engine::Ref<Engine::Button> clickButton;
    Engine::SubscriptionToken clickToken = 0;
};
