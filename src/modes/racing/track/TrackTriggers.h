// The trigger markers a track's designers place (start and finish lines of each variant, curve
// marks, jump ramps, launch pads, turbo-recharge gates, tutorial prompts, camera cuts), the
// executors the event handler adds to them when a track loads, and the steering-target interface
// of the pickups that karts steer onto or around.
#pragma once
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"
#include "modes/racing/track/OrvSpline.h"

namespace ZUProto {

class RacingGameTrack;
class RacingGameVehicle;

// ---- markers -------------------------------------------------------------------------------------

class TrackTriggerBase : public Engine::Behaviour {
public:
    // Marks the trigger's position; at load it is moved onto the spline and turned along the road.
    Engine::Ref<Engine::Transform> PlacementTransform;
    // The spline the trigger belongs to; none means any.
    Engine::Ref<OrvSpline> AttachedToSpline;

    // PlacementTransform, or the marker's own transform when it names none.
    Engine::Transform* Placement() const;
};

// The start line of the variant ID.
class TrackStartTrigger : public TrackTriggerBase {
public:
    std::string ID;
};

// The finish line of the variant ID, and the laps driven before it.
class TrackEndTrigger : public TrackTriggerBase {
public:
    std::string ID;
    int PassesBeforeFinish = 0;
};

class CameraTrigger : public TrackTriggerBase {};

class JumpLaunchTrigger : public TrackTriggerBase {
public:
    float MinimumDistance = -1;
};

class CurveStartTrigger : public TrackTriggerBase {};
class CurveEndTrigger : public TrackTriggerBase {};

class LaunchTrigger : public TrackTriggerBase {
public:
    float Height = 50;
    float MinDistance = 10;
    float MaxDistance = 20;
};

class TutorialTrigger : public TrackTriggerBase {
public:
    std::string TutorialID;
};

class TurboRechargeTrigger : public TrackTriggerBase {};

// Effects next to a marker, played when it fires.
class AttachedAnimationTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> Target;
    // The state to play.
    std::string Animation;
    // The first animation state machine under Target, found when the executor is set up.
    Engine::Ref<Engine::Animator> Animator;
};

class AttachedParticleTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> Target;
    bool AlsoPlayCarJumpVFX = false;
    // The active particle effects under Target, found when the executor is set up.
    std::vector<Engine::Ref<Engine::ParticleEffect>> ParticleSystems;
};

// Which way a variant's race runs along the spline (the event handler's RaceDirection).
enum class RaceDirection { Forward = 0, Backward = 1 };

// Groups the markers of one start/finish variant; the variant's start marker lies below it.
class TrackTriggersParent : public Engine::Behaviour {
public:
    ZUProto::RaceDirection RaceDirection = ZUProto::RaceDirection::Forward;
};

// A variant's camera set-up (below its group or the track root).
class TrackCameraControl : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> PlayerStandIn;
    Engine::Ref<Engine::GameObject> FinishLineCamera;
    Engine::Ref<Engine::GameObject> RaceOverCamera;
};

// ---- steering targets ----------------------------------------------------------------------------

// A pickup on the road that computer karts steer onto (turbo pads) or around (oil slicks).
class ISteeringTarget {
public:
    virtual ~ISteeringTarget() = default;
    // The target's placement.
    virtual Engine::Transform* transform() const = 0;
    virtual float CalculatedTrackDistance() const = 0;
    virtual void SetCalculatedTrackDistance(float value) = 0;
    virtual float TrackSideOffset() const = 0;
    virtual void SetTrackSideOffset(float value) = 0;
    virtual bool Avoid() const = 0;
};

// ---- executors -----------------------------------------------------------------------------------

class TrackTriggerExecutorBase : public Engine::Behaviour {
public:
    float CalculatedTrackDistance() const { return calculatedTrackDistance_; }
    const std::vector<AttachedAnimationTrigger*>& AnimationTriggers() const { return animationTriggers_; }
    const std::vector<AttachedParticleTrigger*>& ParticleTriggers() const { return particleTriggers_; }

    // The marker on the same object.
    Engine::Ref<TrackTriggerBase> mTrigger;
    // Where the marker was placed on the spline.
    Engine::Vector3 mLastPlacementPos;

    // Runs the set-up when the executor is created.
    void Awake() override { SetUp(); }
    // Finds the marker and the attached effects (and their animators) on this object.
    virtual void SetUp();
    // What the marker does to a kart that passes it; nothing here.
    virtual void OnTriggered(RacingGameVehicle* car) { (void)car; }

    // Stands the marker's placement on the spline at d, facing along the road; nothing without a
    // track.
    void SetTrackPosition(const RacingGameTrack* track, float d);
    // OnTriggered, then the attached animations and effects.
    void ExecuteTrigger(RacingGameVehicle* car);

private:
    float calculatedTrackDistance_ = 0;
    std::vector<AttachedAnimationTrigger*> animationTriggers_;
    std::vector<AttachedParticleTrigger*> particleTriggers_;
};

class CameraTriggerExecutor : public TrackTriggerExecutorBase {
public:
    // The active virtual cameras below the marker, switched off at set-up.
    std::vector<Engine::Ref<Engine::VirtualCamera>> cameras;
    void SetUp() override;
    // The player's kart takes the stand-in's place as its cameras' follow and look-at target.
    void SetCameraTargets(Engine::Transform* playerFollow, const Engine::GameObject* standIn);
    // The player's kart cuts to one of the cameras, drawn from the race's presentation stream.
    void OnTriggered(RacingGameVehicle* car) override;
};

class JumpLaunchTriggerExecutor : public TrackTriggerExecutorBase {
public:
    void OnTriggered(RacingGameVehicle* car) override;
};

class CurveStartTriggerExecutor : public TrackTriggerExecutorBase {};
class CurveEndTriggerExecutor : public TrackTriggerExecutorBase {};

class LaunchTriggerExecutor : public TrackTriggerExecutorBase {
public:
    void OnTriggered(RacingGameVehicle* car) override;
};

class TutorialTriggerExecutor : public TrackTriggerExecutorBase {
public:
    void OnTriggered(RacingGameVehicle* car) override;
};

class TurboRechargeTriggerExecutor : public TrackTriggerExecutorBase {
public:
    void OnTriggered(RacingGameVehicle* car) override;
};

} // namespace ZUProto
