/*
 * Drives a canvas group's alpha from a toggle: it snaps to the toggle's state at start, then
 * follows each change either at once or through a linear tween. The tween reaches back into the
 * component by method name, which is why the two methods are registered.
 */
#include "ui/fades/ToggleCanvasGroups.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/components/Tween.h"

namespace {
// Runs during static initialisation, so the names are known before a tween asks for them. They
// must match the strings in OnToggleValueChanged exactly.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<ToggleCanvasGroups, float>("TweenCanvasGroup",
                                                         &ToggleCanvasGroups::TweenCanvasGroup);
    Engine::Methods::Register<ToggleCanvasGroups>("TweenCanvasGroupComplete",
                                                  &ToggleCanvasGroups::TweenCanvasGroupComplete);
    return true;
}();
} // namespace

void ToggleCanvasGroups::Start() {
    toggle.Reset(GetComponent<Engine::Toggle>());
    if (Engine::Toggle* t = toggle.Get()) {
        t->onValueChanged.AddListener(this, &ToggleCanvasGroups::OnToggleValueChanged);
        TweenCanvasGroup(t->isOn() ? 1.0f : 0.0f);
    }
}

void ToggleCanvasGroups::OnDestroy() {
    if (Engine::Toggle* t = toggle.Get()) {
        t->onValueChanged.RemoveListener(this, &ToggleCanvasGroups::OnToggleValueChanged);
    }
}

void ToggleCanvasGroups::OnToggleValueChanged(bool isOn) {
    Engine::Toggle* t = toggle.Get();
    // A toggle without a visual transition gets no fade either; the alpha jumps straight to 0 or
    // 1.
    if (!t || t->transition == Engine::Selectable::Transition::None) {
        TweenCanvasGroup(isOn ? 1.0f : 0.0f);
        return;
    }
    Engine::TweenArgs args;
    args.from = isOn ? 0.0f : 1.0f;
    args.to = isOn ? 1.0f : 0.0f;
    args.time = duration;
    args.onupdate = "TweenCanvasGroup";
    args.oncomplete = "TweenCanvasGroupComplete";
    args.easeType = Engine::EaseType::linear;
    Engine::Tween::ValueTo(gameObject(), args);
}

void ToggleCanvasGroups::TweenCanvasGroup(float value) {
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(value);
    }
}

void ToggleCanvasGroups::TweenCanvasGroupComplete() {
    Engine::Toggle* t = toggle.Get();
    // Settles on the toggle's state at this moment, not on the tween's end value; without a toggle
    // the group ends at 0.
    TweenCanvasGroup(t && t->isOn() ? 1.0f : 0.0f);
}
