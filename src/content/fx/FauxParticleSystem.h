// Particle-like effects made of UI images, for screens that cannot use the engine's particles:
// template images are cloned into a fixed set of particles and, at random intervals, one particle
// is launched again with random position, rotation, scale, alpha and colour tweens. A system emits
// continuously, fires one burst, or dies out after a number of particles (then resets itself and
// switches its object off once the longest lifetime has passed); it can start pre-warmed.
//
// A range is a pair (x = first, y = second) from which a uniform value is drawn.
#pragma once
#include <algorithm>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Math.h"
// The particles' parts are copied with the system, so their types are complete here.
#include "engine/ui/Graphic.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

class FauxParticleSystem : public Engine::Behaviour {
public:
    using Range = Engine::Vector2;

    // ---- settings --------------------------------------------------------------------------------
    bool preview = false;
    bool isPreviewing = false;
    bool previewTick = false;
    bool isPaused = false;
    int OneShotCount = -1; // -1: continuous
    int DieOutCount = -1;  // -1: never dies out
    bool WarmUp = false;
    int StartDelay = 0; // seconds
    Range delayRange{0, 0};
    Range lifetimeRange{0, 0};

    bool isTweenPos = false;
    Range posXAmp{0, 0}, posYAmp{0, 0};
    Range posXRandom{0, 0}, posYRandom{0, 0};
    Range posXToRandom{0, 0}, posYToRandom{0, 0};
    bool isToOrFromRandomEdge = false;
    Range posXRandomOffset{0, 0}, posYRandomOffset{0, 0};
    float chanceOffsetTowardsCenter = -1;
    float offsetThresholdX = -1, offsetThresholdY = -1;
    Engine::AnimationCurve posCurve = Linear();

    bool isTweenRotation = false;
    Range rotationAmp{0, 0};
    Range rotationRandom{0, 0}, rotationToRandom{0, 0};
    bool isRotEitherOrRandom = false;
    Range rotationRandomOffset{0, 0};
    Engine::AnimationCurve rotationCurve = Linear();

    bool isTweenScale = false;
    Range scaleXAmp{0, 0}, scaleYAmp{0, 0};
    Range scaleXRandom{0, 0}, scaleYRandom{0, 0};
    Range scaleXToRandom{0, 0}, scaleYToRandom{0, 0};
    Range scaleXRandomOffset{0, 0}, scaleYRandomOffset{0, 0};
    bool isRandomFlipX = false, isRandomFlipY = false, isLockAspect = false;
    Engine::AnimationCurve scaleCurve = Linear();

    bool isTweenAlpha = false;
    Range alphaAmp{0, 0};
    Range alphaRandom{0, 0}, alphaToRandom{0, 0};
    Engine::AnimationCurve alphaCurve = Linear();

    bool isTweenColor = false;
    std::vector<Engine::Color> colors;
    bool isFromColorRandom = false, isToColorRandom = false;
    Engine::AnimationCurve colorCurve = Linear();

    std::vector<Engine::Ref<Engine::Image>> sourceParticles;
    int maxParticles = -1; // -1: derived

    // ---- run-time state --------------------------------------------------------------------------
    std::vector<Engine::Ref<Engine::Image>> particles;
    int actualMaxParticles = 1;
    int DieOutCounter = 0;
    float DieOutCountDownTotal = 0, DieOutCountDownCurrent = 0;
    int curParticleIndex = 0;
    float rateTicker = 0, rateTarget = 0;
    bool OneShotFired = false;
    bool isDestroyed = false;
    Engine::Vector2 lastOffsetPosition{0, 0};
    int rotEitherOrMean = 0, rotToEitherOrMean = 0;
    std::vector<Engine::Ref<UITweenController>> tweenControllers;
    std::vector<Engine::Ref<TweenPosition>> posTweens;
    std::vector<Engine::Ref<TweenRotation>> rotTweens;
    std::vector<Engine::Ref<TweenScale>> scaleTweens;
    std::vector<Engine::Ref<TweenAlpha>> alphaTweens;
    std::vector<Engine::Ref<TweenColor>> colorTweens;

    static float GetDifference(float numA, float numB) { return std::max(numA, numB) - std::min(numA, numB); }

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    static Engine::AnimationCurve Linear() { return Engine::AnimationCurve::Linear(0, 0, 1, 1); }
    void Initialise();
    void Emit(float frameTime);
    void AdvanceIndex();
    void Launch(float fastForward);
    void MakeTweens();
    // Clears the run, destroying the particles; the object is switched off when deactivate.
    void ResetSystem(bool deactivate);
    int RandomColorIndex() const;
};
