// The match's ball as the court moves it: the physics ball (a body the shooter throws) and the
// rigged ball (carried by animations), each keeping its last two poses so that a moving rigged
// ball can be handed over to physics at its speed; the hoop parts' contact relay and the board
// sounds, one backboard, one rim and one net sound a play.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/Singleton.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsBody.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"

namespace Engine {
class Animator;
class GameObject;
} // namespace Engine

// Half the x width of the combined bounds of the enabled colliders of the object and its active
// children that have a size on every axis; 0 without one.
float HalfWidthOfEnabledColliders(const Engine::GameObject* object);

class VRNBasketball : public Engine::Behaviour {
public:
    Engine::Vector3 prevPosition, currPosition;
    Engine::Quaternion prevRotation = Engine::Quaternion::identity(), currRotation = Engine::Quaternion::identity();
    float prevTime = 0, currTime = 0;
    float ballRadius = 0;
    Engine::Collider* collider = nullptr;
    Engine::PhysicsBody* body = nullptr;

    // The transform whose pose is the ball's (the rigged ball's root bone).
    virtual Engine::Transform* GetRootTransform() const;
    // The root transform's pose, in the world and in its parent's space.
    Engine::Vector3 GetPosition() const;
    Engine::Quaternion GetRotation() const;
    Engine::Vector3 GetEulerAngles() const;
    Engine::Vector3 GetLocalPosition() const;
    Engine::Quaternion GetLocalRotation() const;
    Engine::Vector3 GetLocalEulerAngles() const;
    // Takes the pose at the given physics time: a pose that changed pushes the current sample
    // back; an unchanged one only moves the current time.
    void Sample(Engine::Vector3 position, Engine::Quaternion rotation, float time);
    // The velocity of the last change, from the two samples (zero for no time between them).
    Engine::Vector3 SampledVelocity() const;

protected:
    void Start() override;
    void FixedUpdate() override;
};

class VRNBasketballPhysics : public VRNBasketball {
public:
    // Every contact that begins or lasts.
    std::function<void(const Engine::Collision&)> collisionCallback;
    void ReportContact(const Engine::Collision& collision);
};

class VRNBasketballRigged : public VRNBasketball {
public:
    Engine::Ref<Engine::Transform> rootBone;
    // Taken when the object wakes: its parent (the node the ball stretch scales) and the first
    // animator under it.
    Engine::Ref<Engine::Transform> parentNode;
    Engine::Ref<Engine::Animator> animator;
    Engine::Transform* GetRootTransform() const override;

protected:
    void Awake() override;
};

// On hoop parts and the volume under the ring: passes their contacts on.
class BallTriggerVolumeDetector : public Engine::Behaviour {
public:
    std::function<void(Engine::Collider*)> triggerEnterCallback;
    std::function<void(const std::string&)> triggerBoardSoundCallback;
    void OnTriggerEnter(Engine::Collider* other);
    void OnCollisionEnter(const Engine::Collision& collision);
};

class BoardSFXManager : public OrvCore::Singleton<BoardSFXManager> {
public:
    OrvCore::OrvSoundPlayer::ClipList NetSounds, BoardSounds, RimSounds;
    bool boardPlayed = false, rimPlayed = false, netPlayed = false;
    // Which clip of a list sounds, each equally likely: a presentation draw, never the match's.
    Engine::RandomStream clipDraws{0};

    // The sound of the part hit (its object name, in any case), once a play per part kind.
    void PlayBoardSFX(const std::string& objectName);
    void ResetPlayCounter() { boardPlayed = rimPlayed = netPlayed = false; }

private:
    void PlayOne(const OrvCore::OrvSoundPlayer::ClipList& clips, bool& played);
};
