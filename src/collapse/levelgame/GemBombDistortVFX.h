// A gem bomb's ripple over the screen: for a short time the board's screen shader is fed the
// ripple's strength, fall-off and source through process-wide shader values. One bomb ripples at
// a time; one that starts during another's ripple stands aside. And the floating damage number a
// board cell can show over its gem.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Outline.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine

namespace GXProto {

class PZGameGridCell;

class GemBombDistortVFX : public Engine::Behaviour {
public:
    static constexpr const char* kIntensity = "_GemBombIntensity";
    static constexpr const char* kExponent = "_GemBombExponent";
    static constexpr const char* kSourcePos = "_GemBombSourcePos";

    // No ripple: a scene starting afresh clears what an earlier one left.
    static void ResetShader();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    float Delay = 0;
    float Duration = 0.4f;
    float RadialIntensity = 0.06f;
    Engine::Vector2 DirectionalIntensity{0, 0};
    float DistanceExponent = 0.2f;
    // The ripple's envelope over 0..1 of its duration.
    Engine::AnimationCurve IntensityOverDuration{{0, 1}, {1, 1}};
    float mTimer = 0;
    bool mDone = false;
};

class GemDamageIndicator : public Engine::Behaviour {
public:
    // Without a label set on the template, the first active label on the object or its children.
    void Start() override;

    Engine::Ref<Engine::TextLabel> label;
    Engine::Ref<Engine::Outline> outline;
};

// The board's damage number: a number with dark edges over a cell that goes after a moment.
Engine::GameObject* GemDamageTemplate();
// A host game's damage number over the cell, on the particle canvas when there is one (else under
// the cell itself), kept by the cell under the template's name + "_damage"; none below 1.
GemDamageIndicator* ShowGemDamage(PZGameGridCell* cell, int amount);

} // namespace GXProto
