// The reference components of a kart model and its parts: the nodes its body turns and tilts on,
// its wheels, exhausts and engine, its animators and its own sounds; and the marker of ramp
// colliders. They only hold values; the kart's set-up and presentation read them.
#pragma once
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace ZUProto {

// The model's size class for the front-end display.
enum class FrontEndCarSize { Medium = 0, Small = 1, Large = 2, XSmall = 3, XLarge = 4, RaceSceneSize = 5 };

// On the root of every kart model. Sounds are clip names; empty ones take the scene's.
class RacingGameVehicleReferences : public Engine::Component {
public:
    std::vector<std::string> StartLineFidgetAnimations;
    std::vector<std::string> PassingAnimations;
    std::string HeadBoneName = "head";
    Engine::Ref<Engine::Transform> CharacterSpawnPoint;
    Engine::Ref<Engine::Animator> CarAnimator;
    Engine::Ref<Engine::Transform> RotateParent;
    Engine::Ref<Engine::Transform> TiltParent;
    Engine::Ref<Engine::Transform> EngineNode;
    std::vector<Engine::Ref<Engine::Transform>> ExhaustNodes;
    // In wheel order: right front, left front, right back, left back.
    std::vector<Engine::Ref<Engine::Transform>> WheelNodes;
    std::vector<Engine::Ref<Engine::Transform>> SuspensionBones;
    std::string EnginePeelOutSound, EngineRaceLoop, EngineRevDownSound, EngineRevUpSound, ShiftDownSound,
        ShiftUpSound;
    std::string TireScreechSound, ShiftGearSound, SlimeChargeSound, JumpSound, JumpLandSound;
    bool useCustomOffset = false;
    Engine::Vector3 customOffsetVector;
    FrontEndCarSize size = FrontEndCarSize::Medium;

    // The driver's animator, set when the driver model is attached.
    Engine::Animator* CharacterAnimator() const { return characterAnimator_.Get(); }
    void SetCharacterAnimator(Engine::Animator* animator) { characterAnimator_.Reset(animator); }

private:
    Engine::Ref<Engine::Animator> characterAnimator_;
};

// On the wheel set of a kart. The material is a name; empty takes the scene's default.
class RacingGameWheelsReferences : public Engine::Component {
public:
    float WheelRadius = 0.4f;
    float WheelWidth = 0.3f;
    std::vector<Engine::Ref<Engine::Transform>> Wheels;
    std::string TireTrackMaterial;
    Engine::Vector2 TireTrackTextureV;
    Engine::Color TireTrackColor{1, 1, 1, 0.38f};
};

// On the exhaust part. Effects and trails are the objects that carry them.
class RacingGameExhaustReferences : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> LeftParent, RightParent;
    std::vector<Engine::Ref<Engine::Animator>> Animators;
    std::vector<Engine::Ref<Engine::GameObject>> SpecialExhaust;
    std::vector<Engine::Ref<Engine::GameObject>> SpecialExhaustTrails;
};

// On the engine part.
class RacingGameEngineReferences : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> Animator;
};

// Marks the colliders of a track's launch ramps; the kart's ground ray reads it.
class RampCollider : public Engine::Component {};

} // namespace ZUProto
