// The fading components: the full-screen curtain around scene changes and match transitions, the
// front end's shared scrolling background (darkened and brightened around a transition, showing a
// feature's own picture in place of the default one), one object faded in or out, and a whole
// group faded out and back in. None of them decides when to fade; screens and sequences call them.
#pragma once
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RawImage;
} // namespace Engine
class TweenAlpha;
class UITweenController;

class ScreenFadeController : public OrvCore::Singleton<ScreenFadeController> {
public:
    Engine::Ref<UITweenController> FadeBlackShowTween;
    Engine::Ref<UITweenController> FadeBlackHideTween;
    Engine::Ref<Engine::Image> FadePlane;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // The curtain on its own overlay canvas over everything, hidden; a scene places one.
    static ScreenFadeController* Build();

    void ShowBlackFade(std::function<void()> callback, bool isWhite);
    void HideBlackFade(std::function<void()> callback, bool isWhite);
    void ShowBlackInstant(bool isWhite);
    void HideBlackInstant(bool isWhite);
    bool IsAnimationActive() const;

private:
    void SetColour(bool isWhite);
};

class GlobalBGScreenFadeController : public OrvCore::Singleton<GlobalBGScreenFadeController> {
public:
    static constexpr const char* kGenericBackground = "UI/Backgrounds/WRAP_GenericBackground";

    Engine::Ref<Engine::Image> StaticBackground; // not used by the code
    Engine::Ref<Engine::GameObject> DefaultBackground;
    Engine::Ref<Engine::RawImage> StaticRawBackground;
    Engine::Ref<Engine::Image> DefaultODLBackground; // not used by the code
    Engine::Ref<Engine::Image> ODLBackground;
    Engine::Ref<UITweenController> DarkenTween;
    Engine::Ref<UITweenController> BrightenTween;
    Engine::Ref<UITweenController> FadeOutODLTween;
    // Texture widths per second.
    float BGScrollSpeed = 0.01f;
    bool isLoadingODLBackground = false;
    std::string lastKnownPath;

    // The background on its own overlay canvas under every screen; the front end places one.
    static GlobalBGScreenFadeController* Build();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    bool IsAnimationActive() const;
    // A darken always ends in a brighten; the callback runs in between, while it is dark.
    void DarkenPanel(std::function<void()> callback, float duration);
    void BrightenPanel(std::function<void()> callback, float duration);
    // A feature's own picture in place of the default background; the empty path shows the default.
    void SetODLBackground(const std::string& ODLpath);
    void ApplyODLBackground();

private:
    void DarkenPanelCallback();
    std::function<void()> mCallback;
};

// Fades one object in or out and switches it on or off accordingly.
class FadeVisibility : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> target;
    float fadeDuration = 0.1f;
    Engine::RoutineHandle fadeCo;
    Engine::Ref<TweenAlpha> tweenAlpha;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    bool isInit = false; // not used
    bool isVisible = false;

    // The given fader unchanged, else a new one on controllerGO for targetGO (fadeDur -1 keeps the
    // default duration).
    static FadeVisibility* InitFader(Engine::GameObject* controllerGO, Engine::GameObject* targetGO,
                                     FadeVisibility* fader, float fadeDur);
    void Init();
    void SetVisible(bool isOn);
    void SetTargetActive(bool isOn);
    void StartFade(bool isFadingUp);

private:
    Engine::Routine Finish(bool isFadingUp);
};

// Fades its object's group out and back in, then removes itself (and the group when it added it).
class CanvasFader : public Engine::Behaviour {
public:
    Engine::Ref<Engine::CanvasGroup> TargetCanvasGroup;
    bool mHadAlready = false;
    float mStartAlpha = 1.0f;
    bool mInitDone = false;

    void Init();
    void FadeStart(float time);
    void FadeBackIn(float time);
    // Back at once, as before the fade, and gone (with the group it added), for when the one
    // who faded the canvas cannot bring it back.
    void RestoreNow();

private:
    Engine::Routine Blend(float fromAlpha, float toAlpha, float time, bool removeAtEnd);
};
