/*
 * Samples the ball's pose at each physics step, forwards hoop contacts to callbacks and turns the
 * name of a hit part into a sound. Start fills both samples with one pose, FixedUpdate then feeds
 * Sample, and SampledVelocity divides the difference of the two by their time. The detector hands
 * its own object's name to the sound callback, and PlayBoardSFX takes such names. A flag for each
 * kind of part then blocks repeats until ResetPlayCounter clears them.
 */
#include "characters/visuals/components/BasketballBall.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"

namespace {
// Initialising this constant runs the lambda, and that is what binds the physics messages to the
// handlers; the value itself is not read.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<BallTriggerVolumeDetector>(std::string(Engine::Physics::OnTriggerEnter),
                                                         &BallTriggerVolumeDetector::OnTriggerEnter);
    Engine::Methods::Register<BallTriggerVolumeDetector>(std::string(Engine::Physics::OnCollisionEnter),
                                                         &BallTriggerVolumeDetector::OnCollisionEnter);
    Engine::Methods::Register<VRNBasketballPhysics>(std::string(Engine::Physics::OnCollisionEnter),
                                                    &VRNBasketballPhysics::ReportContact);
    Engine::Methods::Register<VRNBasketballPhysics>(std::string(Engine::Physics::OnCollisionStay),
                                                    &VRNBasketballPhysics::ReportContact);
    return true;
}();
} // namespace

float HalfWidthOfEnabledColliders(const Engine::GameObject* object) {
    if (!object) {
        return 0;
    }
    bool any = false;
    Engine::Bounds all;
    for (const Engine::Collider* collider : object->GetComponentsInChildren<Engine::Collider>(false)) {
        const Engine::Bounds b = collider->bounds();
        const Engine::Vector3 size = b.size();
        if (!collider->enabled() || size.x <= 0 || size.y <= 0 || size.z <= 0) {
            continue;
        }
        if (any) {
            all.Encapsulate(b);
        } else {
            // The first usable box seeds the union, so a default box never takes part. Boxes
            // spanning x 4 to 5 and 4.5 to 5.5 join to 4 to 5.5, which gives 0.75.
            all = b;
            any = true;
        }
    }
    return any ? all.size().x * 0.5f : 0.0f;
}

Engine::Transform* VRNBasketball::GetRootTransform() const { return transform(); }

Engine::Vector3 VRNBasketball::GetPosition() const { return GetRootTransform()->position(); }

Engine::Quaternion VRNBasketball::GetRotation() const { return GetRootTransform()->rotation(); }

Engine::Vector3 VRNBasketball::GetEulerAngles() const { return GetRootTransform()->rotation().eulerAngles(); }

Engine::Vector3 VRNBasketball::GetLocalPosition() const { return GetRootTransform()->localPosition(); }

Engine::Quaternion VRNBasketball::GetLocalRotation() const { return GetRootTransform()->localRotation(); }

Engine::Vector3 VRNBasketball::GetLocalEulerAngles() const { return GetRootTransform()->localEulerAngles(); }

void VRNBasketball::Start() {
    collider = gameObject()->GetComponentInChildren<Engine::Collider>();
    body = gameObject()->GetComponentInChildren<Engine::PhysicsBody>();
    ballRadius = HalfWidthOfEnabledColliders(gameObject());
    const float now = Engine::Time::fixedTime();
    // Both samples start equal in pose and time, so SampledVelocity returns zero until the ball
    // has moved.
    prevPosition = currPosition = GetPosition();
    prevRotation = currRotation = GetRotation();
    prevTime = currTime = now;
}

void VRNBasketball::Sample(Engine::Vector3 position, Engine::Quaternion rotation, float time) {
    // A resting ball keeps its older sample, so its velocity fades rather than dropping to zero at
    // once. From x 0 at 1.00 s to x 0.1 at 1.02 s the speed is 5; an unchanged sample at 1.04 s
    // makes it 0.1 / 0.04 = 2.5.
    if (position == currPosition && rotation == currRotation) {
        currTime = time;
        return;
    }
    prevPosition = currPosition;
    prevRotation = currRotation;
    prevTime = currTime;
    currPosition = position;
    currRotation = rotation;
    currTime = time;
}

Engine::Vector3 VRNBasketball::SampledVelocity() const {
    const float dt = currTime - prevTime;
    return dt > 0 ? (currPosition - prevPosition) / dt : Engine::Vector3::zero();
}

void VRNBasketball::FixedUpdate() {
    // A body found in Start supplies the pose, since physics moves that transform; otherwise the
    // virtual root does, which may be the rigged ball's bone.
    const Engine::Transform* root = body ? body->transform() : GetRootTransform();
    Sample(root->position(), root->rotation(), Engine::Time::fixedTime());
}

void VRNBasketballPhysics::ReportContact(const Engine::Collision& collision) {
    if (collisionCallback) {
        collisionCallback(collision);
    }
}

Engine::Transform* VRNBasketballRigged::GetRootTransform() const {
    return rootBone ? rootBone.Get() : transform();
}

void VRNBasketballRigged::Awake() {
    parentNode = Engine::Ref<Engine::Transform>(transform()->parent());
    animator = Engine::Ref<Engine::Animator>(gameObject()->GetComponentInChildren<Engine::Animator>(true));
}

void BallTriggerVolumeDetector::OnTriggerEnter(Engine::Collider* other) {
    if (triggerEnterCallback) {
        triggerEnterCallback(other);
    }
    if (triggerBoardSoundCallback) {
        triggerBoardSoundCallback(gameObject()->name);
    }
}

void BallTriggerVolumeDetector::OnCollisionEnter(const Engine::Collision&) {
    if (triggerBoardSoundCallback) {
        triggerBoardSoundCallback(gameObject()->name);
    }
}

void BoardSFXManager::PlayOne(const OrvCore::OrvSoundPlayer::ClipList& clips, bool& played) {
    if (played) {
        return;
    }
    // Marked before the list is checked, so an empty list also uses up the turn.
    played = true;
    if (clips.empty()) {
        return;
    }
    const int index = clipDraws.Next(0, int(clips.size()));
    OrvCore::OrvSoundPlayer::PlayOneShot(clips[std::size_t(index)], false, 0.0f);
}

void BoardSFXManager::PlayBoardSFX(const std::string& objectName) {
    std::string name = objectName;
    // The cast to unsigned char matters: tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "m_backboard_frame") {
        // Logged before PlayOne, which sets the flag this test reads.
        if (!boardPlayed) {
            Engine::Journey::Log("basketball sound board");
        }
        PlayOne(BoardSounds, boardPlayed);
    } else if (name == "m_rim" || name == "m_hoop") {
        if (!rimPlayed) {
            Engine::Journey::Log("basketball sound rim");
        }
        PlayOne(RimSounds, rimPlayed);
    } else if (name == "balltriggervolumedetector") {
        if (!netPlayed) {
            Engine::Journey::Log("basketball sound net");
        }
        PlayOne(NetSounds, netPlayed);
    }
}
