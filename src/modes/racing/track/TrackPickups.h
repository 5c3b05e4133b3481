// The pickups that lie on the road as common track objects: coins, turbo pads and oil slicks.
// Their markers, and the executors the track attaches when it places them: they act on the karts
// whose colliders enter their trigger volumes (a coin only for the player's kart, a pad or a slick
// at most once per kart every 5 seconds), and hold the steering-target values the track measures.
#pragma once
#include <vector>

#include "engine/components/ParticleEffect.h"
#include "engine/components/Physics.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "modes/racing/track/TrackTriggers.h"

namespace ZUProto {

class RacingGameVehicle;
class RacingGame;

class CoinPickup : public Engine::Behaviour {
public:
    float HorizontalSnapOffset = 0;
    float TrackSnapHeight = 0;
    // Degrees per second.
    float RotateSpeed = 0;
    // The effect released when the coin is taken.
    Engine::Ref<Engine::GameObject> PickupFX;
    // The part that spins.
    Engine::Ref<Engine::Transform> RotateParent;
};

class TurboPad : public Engine::Behaviour {};
class OilSlick : public Engine::Behaviour {};

// Next to an oil slick: the effect its contact plays.
class TrackCollisionParticles : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ParticleEffect> particles;
    // Starts the effect again on every call, so each kart that hits the slick gets its splash.
    void PlayParticles();
};

class CoinPickupExecutor : public Engine::Behaviour {
public:
    Engine::Ref<CoinPickup> mPickup;
    void Awake() override { mPickup.Reset(GetComponent<CoinPickup>()); }
    // Only the player's kart takes coins, and not once it has finished.
    void OnTriggerEnter(Engine::Collider* other);
    // Counts the coin for the race, releases its effect so that it plays on, and destroys the coin.
    void PickUp();
    // The race the coin counts for (the kart that touched it knows it).
    RacingGame* race = nullptr;
    // The spinning part's start angle about up, and its spin over a frame of dt seconds.
    void SetSpinAngle(float degrees);
    void Spin(float dt);
};

// A pickup that acts on the karts whose colliders enter its trigger volume.
class TrackCollisionTrigger : public Engine::Behaviour {
public:
    struct Cooldown {
        Engine::Ref<RacingGameVehicle> Vehicle;
        // Seconds left.
        float Time = 0;
    };
    static constexpr float kCooldownSeconds = 5;
    std::vector<Cooldown> mCooldowns;
    virtual void OnVehicleHit(RacingGameVehicle* vehicle) { (void)vehicle; }
    // A kart's collider entered the volume: acts on that kart at most once every 5 seconds.
    void OnTriggerEnter(Engine::Collider* other);
    // Called once per race frame.
    void CountDown(float dt);
};

// The steering-target values of a placed pickup; its placement is its own object.
class SteeringTargetExecutor : public TrackCollisionTrigger, public ISteeringTarget {
public:
    Engine::Transform* transform() const override { return Engine::Component::transform(); }
    float CalculatedTrackDistance() const override { return calculatedTrackDistance_; }
    void SetCalculatedTrackDistance(float value) override { calculatedTrackDistance_ = value; }
    float TrackSideOffset() const override { return trackSideOffset_; }
    void SetTrackSideOffset(float value) override { trackSideOffset_ = value; }

private:
    float calculatedTrackDistance_ = 0;
    float trackSideOffset_ = 0;
};

class TurboPadExecutor : public SteeringTargetExecutor {
public:
    bool Avoid() const override { return false; }
    void OnVehicleHit(RacingGameVehicle* vehicle) override;
};

class OilSlickExecutor : public SteeringTargetExecutor {
public:
    Engine::Ref<TrackCollisionParticles> trackParticles;
    bool Avoid() const override { return true; }
    void OnVehicleHit(RacingGameVehicle* vehicle) override;

private:
    bool particlesLookedUp_ = false;
};

} // namespace ZUProto
