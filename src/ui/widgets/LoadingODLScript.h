// The placeholder that covers an image while its on-demand picture loads. It fades in when it
// starts and, once the picture has arrived (FadeAndDestroy), fades out and removes itself.
#pragma once
#include "engine/objects/Component.h"
#include "engine/ui/Canvas.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class GameObject;
}

class LoadingODLScript : public Engine::Behaviour {
public:
    // The loading icon the picture loader lays over an image (the shared sprites' loading icon).
    static constexpr const char* kTemplatePath = "UI/All/UI_All_LoadingODL";
    // A spinner over the whole image in a faded group, with its fade-in; it takes no taps, so
    // whatever the image belongs to stays pressable while the picture comes.
    static Engine::GameObject* BuildTemplate();

    // The faded group; its rectangle is kept on its parent's pivot.
    Engine::Ref<Engine::CanvasGroup> topAlpha;
    float FadeTime = 0.1f; // seconds
    Engine::Ref<UITweenController> FadeInTween;
    bool isFadeInComplete = false;
    bool isFadingOut = false;
    float fadeTimePassed = 0.0f;
    float lastKnownWidth = 0.0f;
    float lastKnownHeight = 0.0f;
    float initialTweenPosTime = -1.0f;

    void Start() override;
    void Update() override;

    void UpdateScales();
    // The picture has arrived: fade out and go, or go at once when not running.
    void FadeAndDestroy();
    void FadeInComplete() { isFadeInComplete = true; }
    void FadeOutComplete();
};
