/*
 * Builds the connect scene's logo, fades its alpha from 0 to 1 over the given time, and at the end
 * of the fade sets the flag without which the connect screen's Update returns at once.
 */
#include "startup/CompanyLogoTweenController.h"

#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "startup/ConnectScreenController.h"
#include "ui/tweens/Tweens.h"

void CompanyLogoTweenController::OnTweenComplete() {
    // The screen is looked up only when the fade ends; if none is found, the call does nothing.
    if (auto* screen = Engine::FindObjectOfType<ConnectScreenController>()) {
        screen->IsLogoTweenCompleted = true;
    }
}

CompanyLogoTweenController* CompanyLogoTweenController::BuildLogo(float fadeInSeconds) {
    // Built inactive, so that the tween group collects its tween and plays once it is complete.
    auto* logo = Engine::GameObject::Create("CompanyLogo");
    logo->SetActive(false);
    auto* rect = logo->AddComponent<Engine::RectTransform>();
    logo->AddComponent<Engine::CanvasGroup>();
    auto* fade = logo->AddComponent<TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = fadeInSeconds;
    fade->target.Reset(rect);
    auto* tween = logo->AddComponent<UITweenController>();
    tween->AutoPlayOnEnable = true;
    tween->DisableInput = false;
    auto* controller = logo->AddComponent<CompanyLogoTweenController>();
    controller->ShowOrvTween.Reset(tween);
    // Bound while the object is still inactive, so the callback is in place before activation
    // below starts the fade.
    EventDelegate::Add(&tween->OnFinished,
                       EventDelegate::Callback(controller, &CompanyLogoTweenController::OnTweenComplete, "OnTweenComplete"));
    logo->SetActive(true);
    return controller;
}
