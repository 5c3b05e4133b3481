/*
 * Runs a colour fade on a gradient component for as long as the behaviour is enabled. Enabling
 * looks up both gradient components, prefers the two-colour one and starts a routine that advances
 * once a frame; disabling stops it and drops the handles. The side being faded and the cycle index
 * are members and outlive a stop, while the elapsed time and the colour pair are locals of the
 * routine and start anew with it.
 */
#include "ui/tweens/UIGradientAnimator.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"

void UIGradientAnimator::OnEnable() {
    twoColorGradient.Reset(GetComponent<Engine::UIGradient>());
    fourColorGradient.Reset(GetComponent<Engine::UICornersGradient>());
    if (twoColorGradient) {
        StartTwoColorGradientAnimation();
    } else if (fourColorGradient) {
        StartFourColorGradientAnimation();
    }
}

void UIGradientAnimator::OnDisable() {
    StopRoutine(TwoColorGradientCo);
    StopRoutine(FourColorGradientCo);
    TwoColorGradientCo = {};
    FourColorGradientCo = {};
}

void UIGradientAnimator::StartTwoColorGradientAnimation() {
    // Stopping first keeps a single routine on the gradient; two at once would both write colours
    // and both flip currentTargetSide.
    StopRoutine(TwoColorGradientCo);
    TwoColorGradientCo = StartRoutine(TwoColorGradientRoutine());
}

void UIGradientAnimator::StartFourColorGradientAnimation() {
    StopRoutine(FourColorGradientCo);
    FourColorGradientCo = StartRoutine(FourColorGradientRoutine());
}

Engine::Routine UIGradientAnimator::TwoColorGradientRoutine() {
    Engine::UIGradient* gradient = twoColorGradient.Get();
    if (!gradient || CycleColors.size() < 2) {
        co_return;
    }
    gradient->SetColor1(CycleColors[0]);
    gradient->SetColor2(CycleColors[0]);
    float time = 0.0f;
    Engine::Color from = CycleColors[0];
    Engine::Color to = CycleColors[1];
    // The gradient may be destroyed between frames, so the reference is tested and the pointer
    // fetched again after each wait.
    while (twoColorGradient) {
        gradient = twoColorGradient.Get();
        time += Engine::Time::deltaTime();
        // With animTime 3, a time of 1.5 gives 0.5; a last frame that overshoots to 3.02 is held
        // at 1.
        float t = Engine::Mathf::Clamp01(time / animTime);
        if (useAnimCurve) {
            t = animCurve.Evaluate(t);
        }
        Engine::Color c = Engine::Color::Lerp(from, to, t);
        if (currentTargetSide == 0) {
            gradient->SetColor1(c);
        } else {
            gradient->SetColor2(c);
        }
        // Tested after the colour is written, so the fading end gets its t = 1 colour before the
        // sides switch.
        if (time >= animTime) {
            time = 0.0f;
            if (currentTargetSide == 0) {
                currentTargetSide = 1;
            } else {
                currentTargetSide = 0;
                from = to;
                currentCycleIndex = (currentCycleIndex + 1) % int(CycleColors.size());
                to = CycleColors[std::size_t(currentCycleIndex)];
            }
        }
        if (auto* image = GetComponent<Engine::Image>()) {
            image->SetVerticesDirty();
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine UIGradientAnimator::FourColorGradientRoutine() {
    // A four-corner gradient keeps its authored colours.
    co_return;
}
