// The layouts of the curtain and of the front end's shared background.
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {
using namespace ScreenLayout;

// A fade of part's group from one alpha to another, played by the group it returns.
UITweenController* AlphaTween(Engine::GameObject* part, Engine::Transform* holderParent,
                              const std::string& name, float from, float to, float duration, bool switchOff) {
    part->GetOrAddComponent<Engine::CanvasGroup>();
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->AddComponent<Engine::RectTransform>();
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    // A fade around a scene change leaves the input to the steps that change the scene.
    controller->DisableInput = false;
    auto* tween = holder->AddComponent<TweenAlpha>();
    tween->target.Reset(Engine::AsRectTransform(part->transform()));
    tween->from = from;
    tween->to = to;
    tween->duration = duration;
    tween->disableWhenFinished = switchOff;
    holder->SetActive(true);
    return controller;
}
} // namespace

ScreenFadeController* ScreenFadeController::Build() {
    // Over everything a scene draws, the spinner included; it never catches a tap.
    Engine::GameObject* root = OverlayRoot("ScreenFadeController", nullptr, 3000);
    auto* fader = root->AddComponent<ScreenFadeController>();
    Engine::GameObject* curtain = Fill("FadePlane", root->transform());
    Engine::Image* plane = Paint(curtain, Engine::Color::black(), "UI_FadePlane");
    plane->raycastTarget = false;
    fader->FadePlane.Reset(plane);
    fader->FadeBlackShowTween.Reset(
        AlphaTween(curtain, root->transform(), "FadeBlackShowTween", 0, 1, 0.25f, false));
    fader->FadeBlackHideTween.Reset(
        AlphaTween(curtain, root->transform(), "FadeBlackHideTween", 1, 0, 0.25f, true));
    auto* group = curtain->GetComponent<Engine::CanvasGroup>();
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    fader->canvasGroup.Reset(group);
    curtain->SetActive(false);
    root->SetActive(true);
    return fader;
}

GlobalBGScreenFadeController* GlobalBGScreenFadeController::Build() {
    // Under every screen of the front end.
    Engine::GameObject* root = OverlayRoot("GlobalBGScreenFadeController", nullptr, -100);
    auto* bg = root->AddComponent<GlobalBGScreenFadeController>();

    Engine::GameObject* fallback = Fill("DefaultBackground", root->transform());
    Paint(fallback, Engine::Color(0.08f, 0.1f, 0.16f), "UI_DefaultBackground")->raycastTarget = false;
    bg->DefaultBackground.Reset(fallback);
    auto* scrolling = Fill("StaticRawBackground", fallback->transform())->AddComponent<Engine::RawImage>();
    scrolling->textureColor = Engine::Color(0.12f, 0.15f, 0.24f);
    scrolling->raycastTarget = false;
    bg->StaticRawBackground.Reset(scrolling);

    Engine::GameObject* feature = Fill("ODLBackground", root->transform());
    auto* picture = feature->AddComponent<Engine::Image>();
    picture->raycastTarget = false;
    feature->SetActive(false);
    bg->ODLBackground.Reset(picture);
    bg->FadeOutODLTween.Reset(AlphaTween(feature, root->transform(), "FadeOutODLTween", 1, 0, 0.25f, false));

    // Darkening lays a black veil over the background and takes it away again.
    Engine::GameObject* veil = Fill("Darkener", root->transform());
    Paint(veil, Engine::Color::black(), "UI_Darkener")->raycastTarget = false;
    bg->DarkenTween.Reset(AlphaTween(veil, root->transform(), "DarkenTween", 0, 0.6f, 0.2f, false));
    bg->BrightenTween.Reset(AlphaTween(veil, root->transform(), "BrightenTween", 0.6f, 0, 0.2f, false));
    veil->GetComponent<Engine::CanvasGroup>()->SetAlpha(0);
    root->SetActive(true);
    return bg;
}
