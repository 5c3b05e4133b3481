/*
 * Hangs an arrow on a tutorial target and reports taps on that target to TutorialModuleController.
 * Attach puts the indicator on the target but the arrow under the panel, where a follower
 * component moves it and Update only turns it. Taps arrive either through the button's listener or
 * through OnPointerClick, and OnDestroy undoes both the listener and the arrow.
 */
#include "tutorial/presentation/TutorialSimpleIndicatorObject.h"

#include "engine/components/Camera.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/modules/TutorialModuleData.h"
#include "tutorial/presentation/TutorialObjectFollower.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"

TutorialSimpleIndicatorObject* TutorialSimpleIndicatorObject::Attach(Engine::GameObject* target,
                                                                     TutorialModuleData* module) {
    if (!target || !module || !module->State) {
        return nullptr;
    }
    for (auto* existing : target->GetComponents<TutorialSimpleIndicatorObject>()) {
        // Duplicates are judged by state ID, not by module pointer: two modules on the same state
        // share one indicator, while different states can each have their own on one target.
        if (existing->Module && existing->Module->State &&
            existing->Module->State->ID() == module->State->ID()) {
            return nullptr;
        }
    }
    TutorialPanel* panel = TutorialPanel::Current();
    if (!panel || !panel->arrowPrefab) {
        return nullptr;
    }
    Engine::GameObject* arrow = Engine::Instantiate(panel->arrowPrefab.Get(), panel->transform(), false);
    arrow->SetActive(true);
    auto* indicator = target->AddComponent<TutorialSimpleIndicatorObject>();
    indicator->Module = module;
    indicator->arrow.Reset(arrow);
    indicator->offset = Engine::Vector3(module->State->TargetOffset[0], module->State->TargetOffset[1], 0);
    // The follower keeps the arrow on the target as the panel's camera sees it; the step's offset
    // stays added (set once, it would be lost at the follower's next placing).
    arrow->AddComponent<TutorialObjectFollower>()->StartFollow(
        target, Engine::Vector2(indicator->offset.x, indicator->offset.y), module->State->AnimationIndex, false);
    if (auto* button = target->GetComponent<Engine::Button>()) {
        // The listener holds a Ref and checks it on each click instead of keeping a bare pointer
        // to the indicator.
        Engine::Ref<TutorialSimpleIndicatorObject> self(indicator);
        indicator->clickButton.Reset(button);
        indicator->clickToken = button->onClick.AddListener([self] {
            if (self && self->Module) {
                TutorialModuleController::TargetClicked(self->Module);
            }
        });
    }
    // Turns the arrow now, so it doesn't show the template's rotation until the next frame.
    indicator->Update();
    Engine::Debug::Log("Tutorial Simple Indicator Attached for State ID [" + module->State->ID() + "]");
    return indicator;
}

float TutorialSimpleIndicatorObject::GetArrowRotationZ(Engine::Vector3 worldPosition) {
    TutorialPanel* panel = TutorialPanel::Current();
    Engine::Canvas* canvas = panel ? panel->TUTORIAL_CANVAS() : nullptr;
    Engine::Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    const float y = camera ? camera->WorldToScreenPoint(worldPosition).y : worldPosition.y;
    const float h = (canvas ? canvas->pixelRect().height : static_cast<float>(Engine::Screen::height())) / 2;
    // Height is measured from the middle in half-screens. On a 1600-high canvas h is 800: y 1500
    // gives 0.875 and so 0 degrees, while y 1400 gives exactly 0.75 and stays at 180. A zero
    // height also yields 180, without dividing.
    return h > 0 && (y - h) / h > 0.75f ? 0.0f : 180.0f;
}

void TutorialSimpleIndicatorObject::OnPointerClick(Engine::PointerEventData& /*eventData*/) {
    // A button on the target already reports its click through its own listener.
    const auto* button = GetComponent<Engine::Button>();
    // A button that isn't interactable doesn't stop here, so a tap on it is still reported below.
    if (button && button->IsInteractable()) {
        return;
    }
    if (Module) {
        TutorialModuleController::TargetClicked(Module);
    }
}

void TutorialSimpleIndicatorObject::Update() {
    if (!arrow) {
        return;
    }
    Engine::Transform* follow = arrow->transform();
    // The arrow's own position decides the turn, not the target's, so the step's offset counts
    // too.
    follow->SetLocalEulerAngles(Engine::Vector3(0, 0, GetArrowRotationZ(follow->position())));
}

void TutorialSimpleIndicatorObject::OnDestroy() {
    if (Engine::Button* button = clickButton.Get()) {
        // The button may outlive this component, so the listener is taken off by its token.
        button->onClick.RemoveListener(clickToken);
    }
    clickButton.Reset();
    if (arrow) {
        // The arrow sits under the panel, not under the target, so it wouldn't go with the target
        // by itself.
        Engine::Object::Destroy(arrow.Get());
    }
}
