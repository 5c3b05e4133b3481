/*
 * Builds the spinner overlay and runs its life on two separate canvas groups. Start plays the
 * fade-in tween on the inner one. FadeAndDestroy normally just raises a flag; Update then lowers
 * the outer group's alpha frame by frame and destroys the object at the end. Update also puts the
 * outer group back in place when it has moved.
 */
#include "ui/widgets/LoadingODLScript.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/ScreenLayout.h"

Engine::GameObject* LoadingODLScript::BuildTemplate() {
    using namespace ScreenLayout;
    constexpr float kFadeIn = 0.1f;
    Engine::GameObject* root = Engine::GameObject::Create("LoadingODL");
    auto* rect = root->AddComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    // The fade-out drives the outer group and the fade-in the spinner's own, so that a picture
    // arriving while the icon still comes in fades it away from where it stands.
    Engine::GameObject* top = Fill("TopAlpha", root->transform());
    auto* group = top->AddComponent<Engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Engine::GameObject* spinner = Box("Spinner", top->transform(), {0, 0}, {64, 64});
    Paint(spinner, Engine::Color(0.85f, 0.9f, 1.0f), "UI_LoadingSpinner")->raycastTarget = false;
    UITweenController* fadeIn = Fade(spinner, root->transform(), "FadeInTween", true, kFadeIn, false);
    auto* spinnerGroup = spinner->GetComponent<Engine::CanvasGroup>();
    spinnerGroup->SetBlocksRaycasts(false);
    // Invisible at first, so the icon does not flash before Start plays the fade-in.
    spinnerGroup->SetAlpha(0);
    auto* script = root->AddComponent<LoadingODLScript>();
    script->topAlpha.Reset(group);
    script->FadeInTween.Reset(fadeIn);
    return root;
}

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
    // A local position of zero, with the pivot copied from the parent, makes the two pivot points
    // coincide.
    topAlpha->transform()->SetLocalPosition(Engine::Vector3{});
}

void LoadingODLScript::Update() {
    if (topAlpha && topAlpha->transform()->localPosition() != Engine::Vector3{}) {
        UpdateScales();
    }
    if (!isFadingOut) {
        return;
    }
    // Unscaled time keeps the fade going while the game's time scale is 0. With FadeTime 0.1, 0.05
    // seconds passed give a progress of 0.5 and an alpha of 0.5.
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
    // The fade is carried by Update, which does not run on an inactive or disabled component, so
    // waiting for it would leave the object behind.
    if (!isActiveAndEnabled()) {
        Destroy(gameObject());
        return;
    }
    isFadingOut = true;
}

void LoadingODLScript::FadeOutComplete() {
    Destroy(gameObject());
}
