// The placeholder that covers an image while its on-demand picture loads. It fades in when it
// starts and, once the picture has arrived (FadeAndDestroy), fades out and removes itself.
#pragma once
#include "engine/objects/Component.h"
#include "engine/ui/Canvas.h"
#include "ui/tweens/UITweenController.h"

class LoadingODLScript : public Engine::Behaviour {
public:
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
