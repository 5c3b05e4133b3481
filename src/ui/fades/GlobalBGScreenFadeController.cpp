/*
 * Plays fades through tween controllers for the curtain and the shared background, and through
 * routines for single objects and whole groups. Curtain and background calls set their state
 * first, then hand a callback to PlayTransition. A change of background picture runs over several
 * steps: SetODLBackground fades the old picture out, ApplyODLBackground starts the load, and
 * Update hides the default once the new picture is opaque. The object fader pairs an alpha tween
 * with a routine that settles the final state. The group fader remembers the starting alpha so
 * that it can put it back.
 */
#include "ui/fades/GlobalBGScreenFadeController.h"

#include <algorithm>
#include <any>
#include <memory>

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "ui/UIAssets.h"
#include "ui/screens/PlayTransition.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {
// A missing controller counts as not playing, so both IsAnimationActive methods also work with
// unset tweens.
bool Playing(const Engine::Ref<UITweenController>& tween) {
    return tween && tween->AnyTweenPlaying();
}

// The duration is written into the tweens themselves and stays there for later plays, until the
// next call changes it.
void SetDurations(const Engine::Ref<UITweenController>& tween, float duration) {
    if (tween && tween->Tweens()) {
        for (const auto& t : *tween->Tweens()) {
            if (t) {
                t->duration = duration;
            }
        }
    }
}

} // namespace

// --- the curtain ------------------------------------------------------------------------------------

void ScreenFadeController::SetColour(bool isWhite) {
    if (FadePlane) {
        FadePlane->SetColor(isWhite ? Engine::Color::white() : Engine::Color::black());
    }
}

// The colour is set before the transition begins, so the plane never starts a fade in the colour
// of the previous one.
void ScreenFadeController::ShowBlackFade(std::function<void()> callback, bool isWhite) {
    SetColour(isWhite);
    PlayTransition(FadeBlackShowTween, std::move(callback));
}

void ScreenFadeController::HideBlackFade(std::function<void()> callback, bool isWhite) {
    SetColour(isWhite);
    PlayTransition(FadeBlackHideTween, std::move(callback));
}

void ScreenFadeController::ShowBlackInstant(bool isWhite) {
    SetColour(isWhite);
    if (canvasGroup) {
        canvasGroup->gameObject()->SetActive(true);
        canvasGroup->SetAlpha(1);
    }
}

void ScreenFadeController::HideBlackInstant(bool isWhite) {
    SetColour(isWhite);
    if (canvasGroup) {
        canvasGroup->gameObject()->SetActive(false);
        canvasGroup->SetAlpha(0);
    }
}

bool ScreenFadeController::IsAnimationActive() const {
    return Playing(FadeBlackHideTween) || Playing(FadeBlackShowTween);
}

// --- the front end's background -------------------------------------------------------------------------

void GlobalBGScreenFadeController::Start() {
    if (!StaticRawBackground) {
        return;
    }
    // The picture is fetched on demand into the raw image (no retry, no progress bar), which
    // stays hidden until it has arrived.
    UIAssets::Current().LoadLooseTextureToRawImage(kGenericBackground, StaticRawBackground.Get());
}

// Polls for the end of a load. The default background goes off only when the picture is enabled
// and fully opaque, so there is no gap between the two.
void GlobalBGScreenFadeController::Update() {
    // The loader keeps the picture switched off until it has arrived.
    if (isLoadingODLBackground && ODLBackground && ODLBackground->enabled() &&
        ODLBackground->color().a >= 1.0f) {
        if (DefaultBackground) {
            DefaultBackground->SetActive(false);
        }
        isLoadingODLBackground = false;
    }
}

void GlobalBGScreenFadeController::FixedUpdate() {
    if (StaticRawBackground) {
        Engine::Rect uv = StaticRawBackground->uvRect;
        // Only x carries over; y, width and height are rewritten as 0, 1 and 1 at each step. At
        // the default speed of 0.01, a step of 0.02 seconds adds 0.0002, so one texture width
        // takes 100 seconds.
        StaticRawBackground->uvRect = Engine::Rect(uv.x + Engine::Time::deltaTime() * BGScrollSpeed, 0, 1, 1);
    }
}

bool GlobalBGScreenFadeController::IsAnimationActive() const {
    return Playing(DarkenTween) || Playing(BrightenTween);
}

void GlobalBGScreenFadeController::DarkenPanel(std::function<void()> callback, float duration) {
    SetDurations(DarkenTween, duration);
    mCallback = std::move(callback);
    PlayTransition(DarkenTween, [this] { DarkenPanelCallback(); });
}

void GlobalBGScreenFadeController::DarkenPanelCallback() {
    // The member is emptied before the call, so a callback that starts another darken can store
    // its own callback without losing it here. The explicit null is needed because a moved-from
    // std::function has no specified content.
    auto callback = std::move(mCallback);
    mCallback = nullptr;
    if (callback) {
        callback();
    }
    // Takes the duration BrightenTween already holds; the one given to DarkenPanel reaches only
    // the darkening tweens.
    PlayTransition(BrightenTween, nullptr);
}

void GlobalBGScreenFadeController::BrightenPanel(std::function<void()> callback, float duration) {
    SetDurations(BrightenTween, duration);
    PlayTransition(BrightenTween, std::move(callback));
}

void GlobalBGScreenFadeController::SetODLBackground(const std::string& ODLpath) {
    // Asking for the current path again neither restarts the fade nor reloads. The path starts
    // empty, so a first call with an empty path also ends here.
    if (ODLpath == lastKnownPath) {
        return;
    }
    // Must be stored before ApplyODLBackground runs, as that method takes no argument and loads
    // whatever path is kept here.
    lastKnownPath = ODLpath;
    if (ODLpath.empty()) {
        if (DefaultBackground) {
            DefaultBackground->SetActive(true);
        }
        PlayTransition(FadeOutODLTween, nullptr);
        return;
    }
    // With no picture switched on there is nothing to fade out, so the load starts at once.
    if (!ODLBackground || !ODLBackground->gameObject()->activeSelf()) {
        ApplyODLBackground();
        return;
    }
    // The default goes on before the fade, so that it is what shows through as the old picture
    // disappears.
    if (DefaultBackground) {
        DefaultBackground->SetActive(true);
    }
    PlayTransition(FadeOutODLTween, [this] { ApplyODLBackground(); });
}

void GlobalBGScreenFadeController::ApplyODLBackground() {
    if (DefaultBackground) {
        DefaultBackground->SetActive(true);
    }
    isLoadingODLBackground = true;
    if (!ODLBackground) {
        return;
    }
    Engine::GameObject* holder = ODLBackground->gameObject();
    holder->SetActive(true);
    // A fade out of the picture before leaves its group see-through; the picture's own alpha
    // rises as it fades in on arrival.
    if (auto* group = holder->GetComponent<Engine::CanvasGroup>()) {
        group->SetAlpha(1);
    }
    // Zero alpha also keeps Update from taking the old, still opaque picture for the new one and
    // hiding the default too early.
    Engine::Color c = ODLBackground->color();
    c.a = 0;
    ODLBackground->SetColor(c);
    // Loaded even when the image still holds this picture: it was just made see-through above, and a
    // load that stops at "already shown" would leave it so, with the default background never hidden.
    UIAssets::Current().LoadLooseTextureToImage(lastKnownPath, ODLBackground.Get(), {}, {}, false);
}

// --- one object ---------------------------------------------------------------------------------------

FadeVisibility* FadeVisibility::InitFader(Engine::GameObject* controllerGO, Engine::GameObject* targetGO,
                                          FadeVisibility* fader, float fadeDur) {
    if (fader) {
        return fader;
    }
    auto* created = controllerGO->AddComponent<FadeVisibility>();
    // The target has to be set before Init, which returns without doing anything when there is
    // none.
    created->target.Reset(targetGO);
    created->Init();
    if (fadeDur != -1) {
        created->fadeDuration = fadeDur;
    }
    return created;
}

void FadeVisibility::Init() {
    if (!target) {
        return;
    }
    canvasGroup.Reset(target->GetOrAddComponent<Engine::CanvasGroup>());
    // Starts from the object's real state, so a first SetVisible that asks for that same state
    // does nothing.
    isVisible = target->activeSelf();
}

// StartFade sets isVisible to the goal at once, not at the end. Repeating a request during a fade
// is therefore ignored, while the opposite request turns the fade round.
void FadeVisibility::SetVisible(bool isOn) {
    if (!isVisible && isOn) {
        StartFade(true);
    } else if (isVisible && !isOn) {
        StartFade(false);
    }
}

void FadeVisibility::SetTargetActive(bool isOn) {
    isVisible = isOn;
    if (canvasGroup) {
        canvasGroup->SetAlpha(isOn ? 1.0f : 0.0f);
    }
    if (target) {
        target->SetActive(isOn);
    }
}

void FadeVisibility::StartFade(bool isFadingUp) {
    isVisible = isFadingUp;
    // The earlier Finish must not survive: after its wait it would switch the object to the state
    // of the abandoned fade.
    if (fadeCo) {
        StopRoutine(fadeCo);
    }
    // Read before the running tweener goes: removing it ends it, which writes its end value, and an
    // interrupted fade must turn back from where it was.
    const float reached = canvasGroup ? canvasGroup->alpha() : 0.0f;
    if (tweenAlpha) {
        DestroyImmediate(tweenAlpha.Get());
        tweenAlpha.Reset();
    }
    if (!target || !canvasGroup) {
        return;
    }
    canvasGroup->SetAlpha(reached);
    target->SetActive(true);
    auto* tween = target->AddComponent<TweenAlpha>();
    // A turned fade still takes the full duration. Interrupted at alpha 0.4 while fading in, it
    // runs from 0.4 to 0 over the whole 0.1 seconds by default.
    tween->duration = fadeDuration;
    tween->from = reached;
    tween->to = isFadingUp ? 1.0f : 0.0f;
    tween->Play(true);
    tweenAlpha.Reset(tween);
    fadeCo = StartRoutine(Finish(isFadingUp));
}

Engine::Routine FadeVisibility::Finish(bool isFadingUp) {
    co_await Engine::WaitForSeconds{fadeDuration};
    // The tweener goes first, so that SetTargetActive has the last word on the alpha.
    if (tweenAlpha) {
        DestroyImmediate(tweenAlpha.Get());
        tweenAlpha.Reset();
    }
    SetTargetActive(isFadingUp);
}

// --- a whole group --------------------------------------------------------------------------------------

void CanvasFader::Init() {
    // A second pass would read an already faded alpha as the starting one, and would take a group
    // added here for one that was there before.
    if (mInitDone) {
        return;
    }
    mInitDone = true;
    if (auto* group = GetComponent<Engine::CanvasGroup>()) {
        mHadAlready = true;
        mStartAlpha = group->alpha();
        TargetCanvasGroup.Reset(group);
    } else {
        // For an added group mStartAlpha keeps its default of 1.
        TargetCanvasGroup.Reset(gameObject()->AddComponent<Engine::CanvasGroup>());
    }
}

void CanvasFader::FadeStart(float time) {
    Init();
    StartRoutine(Blend(mStartAlpha, 0.0f, time, false));
}

// Relies on an earlier FadeStart, whose Init finds the group and the alpha to return to. The blend
// starts from 0 whatever the current alpha is.
void CanvasFader::FadeBackIn(float time) {
    StartRoutine(Blend(0.0f, mStartAlpha, time, true));
}

void CanvasFader::RestoreNow() {
    // Stopped first, so that a running blend cannot write over the restored alpha.
    StopAllRoutines();
    if (TargetCanvasGroup) {
        TargetCanvasGroup->SetAlpha(mStartAlpha);
        if (!mHadAlready) {
            Destroy(TargetCanvasGroup.Get());
        }
    }
    Destroy(this);
}

Engine::Routine CanvasFader::Blend(float fromAlpha, float toAlpha, float time, bool removeAtEnd) {
    float elapsed = 0;
    for (;;) {
        // From 0.8 to 0 over 2 seconds, 0.5 seconds in gives t = 0.25 and alpha 0.6. The clamp
        // makes a late frame land on the end value, and a time of zero or less gets there on the
        // first pass without waiting a frame.
        const float t = time > 0 ? std::clamp(elapsed / time, 0.0f, 1.0f) : 1.0f;
        if (TargetCanvasGroup) {
            TargetCanvasGroup->SetAlpha(fromAlpha + (toAlpha - fromAlpha) * t);
        }
        if (t >= 1.0f) {
            break;
        }
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    if (removeAtEnd) {
        if (!mHadAlready && TargetCanvasGroup) {
            Destroy(TargetCanvasGroup.Get());
        }
        Destroy(this);
    }
}
