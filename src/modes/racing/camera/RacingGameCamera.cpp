/*
 * Keeps one camera enabled per viewing mode and moves it after the target. SaveDefaults records
 * the poses that SetupCameras restores on each mode change, so the entry points that need them
 * save first if that has not happened. SetCameraMode notes the old camera and a start time, and
 * TransitionStep then shows a separate blend camera between the old and new views until the time
 * is up. Init has to run for blends to appear, since it makes that camera; without it a mode
 * change is a plain cut.
 */
#include "modes/racing/camera/RacingGameCamera.h"

#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"

namespace ZUProto {

using Engine::Quaternion;
using Engine::Vector3;

void RacingGameCamera::SaveDefaults() {
    saved_ = true;
    const std::size_t n = cameras.size();
    // Offsets already set are kept and missing ones become zero, while the defaults below are
    // rebuilt from scratch. An empty camera slot gets a zero position, no rotation and a field of
    // view of 60.
    cameraOffsets.resize(n, Vector3::zero());
    defaultPositions.assign(n, Vector3::zero());
    defaultRotations.assign(n, Quaternion::identity());
    defaultFOVs.assign(n, 60.0f);
    for (std::size_t i = 0; i < n; ++i) {
        if (const Engine::Camera* c = cameras[i].Get()) {
            defaultPositions[i] = c->transform()->position();
            defaultRotations[i] = c->transform()->rotation();
            defaultFOVs[i] = c->fieldOfView;
        }
    }
}

void RacingGameCamera::Start() {
    if (!saved_) {
        SaveDefaults();
    }
}

Engine::Camera* RacingGameCamera::GetCamera(CameraMode mode) const {
    const int i = int(mode);
    return i >= 0 && std::size_t(i) < cameras.size() ? cameras[std::size_t(i)].Get() : nullptr;
}

Vector3 RacingGameCamera::GetDefaultPosition(CameraMode mode) const {
    const int i = int(mode);
    return i >= 0 && std::size_t(i) < defaultPositions.size() ? defaultPositions[std::size_t(i)] : Vector3::zero();
}

Vector3 RacingGameCamera::GetPosition(const Engine::Camera* c) {
    return c ? c->transform()->position() : Vector3::zero();
}

Quaternion RacingGameCamera::GetRotation(const Engine::Camera* c) {
    return c ? c->transform()->rotation() : Quaternion::identity();
}

void RacingGameCamera::Init() {
    if (!saved_) {
        SaveDefaults();
    }
    if (Engine::Camera* old = transitionCamera.Get()) {
        Engine::Object::Destroy(old->gameObject());
    }
    // Cleared before SetupCameras, so the TransitionStep it ends with finds no blend camera and
    // returns.
    transitionCamera.Reset(nullptr);
    SetupCameras();
    if (Engine::Camera* current = camera()) {
        Engine::Transform* t = current->transform();
        Engine::GameObject* copy = Engine::Instantiate(current->gameObject(), t->parent(), true);
        copy->name = "TransitionCamera";
        copy->transform()->SetPosition(t->position());
        copy->transform()->SetRotation(t->rotation());
        auto* c = copy->GetComponent<Engine::Camera>();
        // The copy stays off until TransitionStep needs it, so it does not draw beside the camera
        // it was copied from.
        c->SetEnabled(false);
        transitionCamera.Reset(c);
    }
}

void RacingGameCamera::SetupCameras() {
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Engine::Camera* c = cameras[i].Get();
        if (!c) {
            continue;
        }
        c->SetEnabled(int(i) == int(cameraMode));
        // The default lists are sized together, so one check covers both reads. Cameras added
        // after the save keep their pose.
        if (i < defaultPositions.size()) {
            c->transform()->SetPosition(defaultPositions[i]);
            c->transform()->SetRotation(defaultRotations[i]);
        }
    }
    // The loop has just enabled the new mode's camera; a running blend must take the view back at
    // once or that camera would show for a frame.
    TransitionStep();
}

void RacingGameCamera::SetCameraMode(CameraMode mode, float duration) {
    if (!saved_) {
        SaveDefaults();
    }
    // Has to come before the mode changes, because camera() goes by cameraMode.
    transitionFromCamera.Reset(camera());
    cameraMode = mode;
    follow = true;
    transitionDuration = duration;
    // A negative start time means no transition, so a duration of 0 or less cuts straight to the
    // new camera.
    transitionStartTime = duration > 0 ? Engine::Time::time() : -1.0f;
    if (mode == CameraMode::Orbit) {
        orbitAngle = 0;
    }
    // These modes hold their default pose; the two low ones start following again if follow is set
    // to true afterwards.
    if (mode == CameraMode::LowFront || mode == CameraMode::LowRear || mode == CameraMode::Overhead) {
        follow = false;
    }
    SetupCameras();
}

// A rate of 0 or less jumps to the goal. Otherwise the step is a share of the remaining way
// whatever the frame time: at 0.995, a gap of 10 shrinks to 0.05 in one frame.
void RacingGameCamera::MoveTowards(Engine::Transform* t, Vector3 goal, float rate) {
    t->SetPosition(rate <= 0 ? goal : Vector3::Lerp(t->position(), goal, rate));
}

void RacingGameCamera::TurnTowards(Engine::Transform* t, Quaternion goal, float rate) {
    t->SetRotation(rate <= 0 ? goal : Quaternion::Slerp(t->rotation(), goal, rate));
}

void RacingGameCamera::LateUpdate() {
    Step(Engine::Time::deltaTime());
}

void RacingGameCamera::Step(float dt) {
    if (!isActiveAndEnabled() || !target) {
        return;
    }
    if (!saved_) {
        SaveDefaults();
    }
    Engine::Camera* current = camera();
    const std::size_t mode = std::size_t(cameraMode);
    const Vector3 offset = mode < cameraOffsets.size() ? cameraOffsets[mode] : Vector3::zero();
    const Vector3 at = target->position();
    if (cameraMode == CameraMode::Orbit) {
        // With fewer than two cameras the offset is dropped and the goal falls on the target
        // itself.
        const Vector3 turned = cameras.size() < 2 ? Vector3::zero() : Quaternion::AngleAxis(orbitAngle, Vector3::up()) * offset;
        const Vector3 goal = at + turned;
        if (current && follow) {
            MoveTowards(current->transform(), goal, kMoveRate);
        }
        // Advanced after the goal is worked out, so a new orbit starts at angle 0. At 45 degrees a
        // second a full circle takes 8 seconds.
        orbitAngle += orbitSpeed * dt;
        // A goal on the target gives no direction to look in, so the turn is skipped.
        if (current && (at - goal).sqrMagnitude() > 0) {
            TurnTowards(current->transform(), Quaternion::LookRotation(at - goal), kTurnRate);
        }
    } else if (cameraMode == CameraMode::Follow ||
               (follow && (cameraMode == CameraMode::LowFront || cameraMode == CameraMode::LowRear))) {
        // The offset is in the target's own axes and then turned by the rig's rotation; looking
        // along its negative faces the target from the goal.
        const Vector3 turned = transform()->rotation() * (target->rotation() * offset);
        if (current) {
            MoveTowards(current->transform(), at + turned, kMoveRate);
            if (turned.sqrMagnitude() > 0) {
                TurnTowards(current->transform(), Quaternion::LookRotation(-turned), kTurnRate);
            }
        }
    }
    // Runs after the move so the blend uses this frame's pose of the new camera.
    TransitionStep();
}

void RacingGameCamera::TransitionStep() {
    Engine::Camera* blend = transitionCamera.Get();
    Engine::Camera* from = transitionFromCamera.Get();
    Engine::Camera* to = camera();
    if (!blend || !from || !to || from == to || transitionDuration <= 0 || transitionStartTime < 0) {
        return;
    }
    const float elapsed = Engine::Time::time() - transitionStartTime;
    // The new camera is enabled as the blend camera goes off, so the view has no gap.
    if (elapsed > transitionDuration) {
        transitionStartTime = -1;
        blend->SetEnabled(false);
        to->SetEnabled(true);
        return;
    }
    blend->SetEnabled(true);
    to->SetEnabled(false);
    // A quarter of the way through, the eased share is about 0.156. The new camera keeps moving
    // while disabled, so the blend heads for a live pose.
    const float u = Engine::Mathf::SmoothStep(0, 1, elapsed / transitionDuration);
    blend->transform()->SetPosition(Vector3::Lerp(from->transform()->position(), to->transform()->position(), u));
    blend->transform()->SetRotation(Quaternion::Slerp(from->transform()->rotation(), to->transform()->rotation(), u));
    blend->fieldOfView = Engine::Mathf::Lerp(from->fieldOfView, to->fieldOfView, u);
}

void RacingGameCamera::MoveCameraTo(Engine::Transform* trackOrigin, Vector3 trackEndPt, Quaternion trackEndRot) {
    if (!saved_) {
        SaveDefaults();
    }
    if (trackOrigin) {
        transform()->SetPosition(trackOrigin->position());
        transform()->SetRotation(trackOrigin->rotation());
    }
    if (Engine::Camera* overhead = GetCamera(CameraMode::Overhead)) {
        // The overhead view moves over the track's end but keeps its saved height, which is why
        // defaults must exist before this point.
        const float height = GetDefaultPosition(CameraMode::Overhead).y;
        overhead->transform()->SetPosition({trackEndPt.x, height, trackEndPt.z});
        overhead->transform()->SetRotation(trackEndRot);
    }
    // Makes the new poses the ones SetupCameras restores. It records every camera as it stands
    // now, not just the overhead one.
    SaveDefaults();
}

void RacingGameCamera::ShowSpeedLines(bool show) {
    for (const auto& line : speedLines) {
        if (Engine::GameObject* go = line.Get(); go && go->activeSelf() != show) {
            go->SetActive(show);
        }
    }
}

} // namespace ZUProto
