#include "characters/visuals/components/BasketballBall.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"

namespace {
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

Engine::Transform* VRNBasketball::GetRootTransform() const { return transform(); }

Engine::Vector3 VRNBasketball::GetPosition() const { return GetRootTransform()->position(); }

Engine::Quaternion VRNBasketball::GetRotation() const { return GetRootTransform()->rotation(); }

void VRNBasketball::Start() {
    collider = gameObject()->GetComponentInChildren<Engine::Collider>();
    body = gameObject()->GetComponentInChildren<Engine::PhysicsBody>();
    if (auto* sphere = dynamic_cast<Engine::SphereCollider*>(collider)) {
        ballRadius = sphere->radius * GetRootTransform()->lossyScale().x;
    } else if (collider) {
        ballRadius = collider->bounds().size().x * 0.5f;
    }
    const float now = Engine::Time::fixedTime();
    prevPosition = currPosition = GetPosition();
    prevRotation = currRotation = GetRotation();
    prevTime = currTime = now;
}

void VRNBasketball::Sample(Engine::Vector3 position, Engine::Quaternion rotation, float time) {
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
    played = true;
    if (clips.empty()) {
        return;
    }
    const int count = int(clips.size());
    const int index = pick ? std::clamp(pick(count), 0, count - 1) : 0;
    OrvCore::OrvSoundPlayer::PlayOneShot(clips[std::size_t(index)], false, 0.0f);
}

void BoardSFXManager::PlayBoardSFX(const std::string& objectName) {
    std::string name = objectName;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "m_backboard_frame") {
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
