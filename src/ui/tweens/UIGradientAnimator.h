// Cycles the colours of the two-colour gradient on its image: the first end fades to the next
// colour, then the second end makes the same fade, and so on through CycleColors. A four-corner
// gradient is left as it is.
#pragma once
#include <vector>

#include "engine/util/AnimationCurve.h"
#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/GradientEffects.h"

class UIGradientAnimator : public Engine::Behaviour {
public:
    // At least two.
    std::vector<Engine::Color> CycleColors;
    float animTime = 3.0f;
    bool useAnimCurve = false;
    Engine::AnimationCurve animCurve;
    // The entry of CycleColors last taken as a target.
    int currentCycleIndex = 0;
    // The end that fades: 0 the first colour, 1 the second.
    int currentTargetSide = 0;
    Engine::Ref<Engine::UIGradient> twoColorGradient;
    Engine::Ref<Engine::UICornersGradient> fourColorGradient;
    Engine::RoutineHandle TwoColorGradientCo;
    Engine::RoutineHandle FourColorGradientCo;

    // Each stops its running animation and starts it anew.
    void StartTwoColorGradientAnimation();
    void StartFourColorGradientAnimation();

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine TwoColorGradientRoutine();
    Engine::Routine FourColorGradientRoutine();
};
