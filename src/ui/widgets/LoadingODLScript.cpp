#include "ui/widgets/LoadingODLScript.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/RectTransform.h"

void LoadingODLScript::Start() {
    UpdateScales();
    if (FadeInTween) {
        FadeInTween->PlayWithCallback([this] { FadeInComplete(); }, true);
    }
}

void LoadingODLScript::UpdateScales() {
    if (!topAlpha) {
        return;
    }
    auto* rect = Engine::AsRectTransform(topAlpha->transform());
    if (rect) {
        if (Engine::RectTransform* parent = rect->parentRect()) {
            rect->SetPivot(parent->pivot());
        }
    }
    topAlpha->transform()->SetLocalPosition(Engine::Vector3{});
}

void LoadingODLScript::Update() {
    if (topAlpha && topAlpha->transform()->localPosition() != Engine::Vector3{}) {
        UpdateScales();
    }
    if (!isFadingOut) {
        return;
    }
    fadeTimePassed += Engine::Time::unscaledDeltaTime();
    // A zero fade time ends at the first frame rather than dividing by zero.
    const float progress = FadeTime > 0.0f ? fadeTimePassed / FadeTime : 1.0f;
    if (topAlpha) {
        topAlpha->SetAlpha(1.0f - progress);
    }
    if (progress >= 1.0f) {
        isFadingOut = false;
        Destroy(gameObject());
    }
}

void LoadingODLScript::FadeAndDestroy() {
    if (!isActiveAndEnabled()) {
        Destroy(gameObject());
        return;
    }
    isFadingOut = true;
}

void LoadingODLScript::FadeOutComplete() {
    Destroy(gameObject());
}
