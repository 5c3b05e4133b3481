/*
 * Turns the enabled shots into one camera pose per update. Shots join a shared list when enabled
 * and leave it when disabled; a director picks one from it, unless a timeline has set a shot, asks
 * that shot for its pose and writes the result, blended or not, to a camera. Shots work out their
 * pose on demand from their targets' transforms, so target groups and path carts steer a shot
 * simply by moving their own objects. The director remembers the pose it last applied, since a
 * blend starts from there.
 */
#include "engine/components/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"

namespace Engine {

namespace {

// Raw pointers shared by all directors: an entry stays valid only because OnDisable takes it out,
// so a shot has to be disabled before it is destroyed.
std::vector<VirtualCamera*>& Enabled() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

long long& ActivationCounter() {
    static long long counter = 0;
    return counter;
}

// An empty rule also matches a null camera; a named rule never does.
bool Matches(const std::string& rule, const VirtualCamera* camera) {
    return rule.empty() || (camera && camera->gameObject()->name == rule);
}

} // namespace

// ---- VirtualCamera ------------------------------------------------------------------------------

Vector3 VirtualCamera::Position() const {
    if (const Transform* target = follow.Get()) {
        return target->position() + target->rotation() * (followOffset + offset);
    }
    return transform()->position() + transform()->rotation() * offset;
}

Quaternion VirtualCamera::Rotation() const {
    Quaternion base;
    if (const Transform* target = lookAt.Get()) {
        // The view runs from the shot's final position, offsets included, so changing an offset
        // also turns the shot.
        base = Quaternion::LookRotation(target->position() - Position());
    } else if (const Transform* followed = follow.Get()) {
        base = followed->rotation();
    } else {
        base = transform()->rotation();
    }
    // Multiplied on the right, the roll turns about the shot's own forward axis and leaves its aim
    // unchanged.
    return lens.roll == 0.0f ? base : base * Quaternion::AngleAxis(lens.roll, Vector3::forward());
}

const std::vector<VirtualCamera*>& VirtualCamera::AllEnabled() {
    return Enabled();
}

void VirtualCamera::OnEnable() {
    activation_ = ++ActivationCounter();
    Enabled().push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// ---- TargetGroup --------------------------------------------------------------------------------

void TargetGroup::AddMember(Transform* target, float weight, float radius) {
    for (Member& m : members) {
        if (m.target.Get() == target) {
            m.weight = weight;
            m.radius = radius;
            return;
        }
    }
    members.push_back({Ref<Transform>(target), weight, radius});
}

void TargetGroup::RemoveMember(const Transform* target) {
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [target](const Member& m) { return m.target.Get() == target; }),
                  members.end());
}

Vector3 TargetGroup::Center() const {
    Vector3 sum;
    float total = 0.0f;
    for (const Member& m : members) {
        // Skipped members count in neither sum, negative weights included. Weights 1 and 3 at x =
        // 0 and x = 4 give 12 / 4 = 3.
        if (m.target && m.weight > 0) {
            sum = sum + m.target->position() * m.weight;
            total += m.weight;
        }
    }
    return total > 0 ? sum * (1.0f / total) : transform()->position();
}

void TargetGroup::LateUpdate() {
    transform()->SetPosition(Center());
}

// ---- PathCart -----------------------------------------------------------------------------------

float PathCart::PathLength() const {
    float length = 0.0f;
    const std::size_t n = waypoints.size();
    for (std::size_t i = 1; i < n; ++i) {
        length += (waypoints[i] - waypoints[i - 1]).magnitude();
    }
    if (looped && n > 1) {
        length += (waypoints.front() - waypoints.back()).magnitude();
    }
    return length;
}

// Walks the pieces, taking each length off d until d falls inside one. With waypoints at x = 0, 10
// and 30, not looped, a normalized 0.5 gives d = 15; the first piece leaves 5, and 5 / 20 of the
// second is x = 15. Lengths are measured before the path object's transform, so its scale does not
// change them.
Vector3 PathCart::EvaluatePosition(float at) const {
    const Transform* frame = path ? path.Get() : nullptr;
    auto world = [frame](Vector3 local) { return frame ? frame->TransformPoint(local) : local; };
    if (waypoints.empty()) {
        return frame ? frame->position() : Vector3();
    }
    const float length = PathLength();
    if (waypoints.size() == 1 || length <= 0) {
        return world(waypoints.front());
    }
    float d = positionUnits == Units::Normalized ? at * length : at;
    if (looped) {
        d = std::fmod(d, length);
        // fmod keeps the sign of d: on a loop of length 30, -5 stays -5 and becomes 25 here.
        if (d < 0) {
            d += length;
        }
    } else {
        d = std::clamp(d, 0.0f, length);
    }
    const std::size_t pieces = looped ? waypoints.size() : waypoints.size() - 1;
    for (std::size_t i = 0; i < pieces; ++i) {
        const Vector3 a = waypoints[i];
        const Vector3 b = waypoints[(i + 1) % waypoints.size()];
        const float piece = (b - a).magnitude();
        // The last piece takes whatever rounding has left over, and t is capped at 1 so the point
        // cannot overshoot.
        if (d <= piece || i + 1 == pieces) {
            const float t = piece > 0 ? std::min(d / piece, 1.0f) : 0.0f;
            return world(a + (b - a) * t);
        }
        d -= piece;
    }
    return world(waypoints.back());
}

void PathCart::Place() {
    transform()->SetPosition(EvaluatePosition(position));
}

void PathCart::Update() {
    if (speed != 0.0f) {
        // Speed is in the cart's units: normalized, 0.1 covers the path in ten seconds. The
        // position itself is not wrapped or clamped; EvaluatePosition does that on reading.
        position += speed * Time::deltaTime();
    }
    // Placed even at speed 0, so the cart follows a moved path object or a position set from
    // elsewhere.
    Place();
}

// ---- CameraDirector -----------------------------------------------------------------------------

float CameraDirector::BlendState::Weight() const {
    // Returning early for a zero duration also keeps the division below defined.
    if (blend.style == CameraBlend::Style::Cut || blend.duration <= 0) {
        return 1.0f;
    }
    const float t = std::clamp(elapsed / blend.duration, 0.0f, 1.0f);
    return blend.style == CameraBlend::Style::Linear ? t : Mathf::SmoothStep(0.0f, 1.0f, t);
}

void CameraDirector::SetTimelineShot(const Behaviour* timeline, VirtualCamera* shot) {
    if (shot) {
        timeline_.Reset(const_cast<Behaviour*>(timeline));
        timelineShot_.Reset(shot);
    } else if (timeline_.Get() == timeline || !timeline_) {
        timeline_.Reset();
        timelineShot_.Reset();
    }
}

VirtualCamera* CameraDirector::TimelineShot() const {
    VirtualCamera* shot = timeline_ ? timelineShot_.Get() : nullptr;
    return shot && shot->isActiveAndEnabled() ? shot : nullptr;
}

VirtualCamera* CameraDirector::ChooseLive() const {
    if (VirtualCamera* shot = TimelineShot()) {
        return shot;
    }
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Enabled()) {
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationOrder() > best->activationOrder())) {
            best = c;
        }
    }
    return best;
}

CameraBlend CameraDirector::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    // The first match wins, so specific rules must stand before general ones.
    for (const CameraBlendRule& rule : customBlends) {
        if (Matches(rule.from, from) && Matches(rule.to, to)) {
            return rule.blend;
        }
    }
    return defaultBlend;
}

void CameraDirector::Apply(Vector3 position, Quaternion rotation, float fov, float roll) {
    (void)roll;
    // Recorded even when there is no camera to drive, because ManualUpdate starts blends from
    // these values.
    position_ = position;
    rotation_ = rotation;
    fov_ = fov;
    Camera* camera = outputCamera ? outputCamera.Get() : GetComponent<Camera>();
    if (camera) {
        camera->transform()->SetPosition(position);
        camera->transform()->SetRotation(rotation);
        camera->fieldOfView = fov;
    }
}

void CameraDirector::ManualUpdate(float deltaTime) {
    VirtualCamera* next = ChooseLive();
    // The frame that changes shots leaves elapsed at 0, so a blend first shows the old pose;
    // deltaTime counts from the next update.
    if (next != live_.Get()) {
        const CameraBlend blend = BlendFor(live_.Get(), next);
        const bool cut = fresh_ || !live_ || !next || blend.style == CameraBlend::Style::Cut || blend.duration <= 0;
        if (cut) {
            blending_ = false;
        } else {
            // The blend starts from wherever the camera is now, a blend under way included.
            blend_ = BlendState{Ref<VirtualCamera>(live_.Get()), Ref<VirtualCamera>(next), blend, 0.0f};
            blendFrom_ = {position_, rotation_, fov_};
            blending_ = true;
        }
        live_.Reset(next);
    } else if (blending_) {
        blend_.elapsed += deltaTime;
    }
    fresh_ = false;
    // With no shot to show, the camera keeps its last pose.
    if (!next) {
        return;
    }
    const Vector3 p = next->Position();
    const Quaternion q = next->Rotation();
    const float fov = next->lens.fieldOfView;
    if (blending_) {
        const float w = blend_.Weight();
        if (w >= 1.0f) {
            blending_ = false;
        } else {
            // The start pose is frozen while p, q and fov are read afresh each update, so the
            // blend lands on a moving shot without a jump.
            Apply(Vector3::Lerp(blendFrom_.position, p, w), Quaternion::Slerp(blendFrom_.rotation, q, w),
                  Mathf::Lerp(blendFrom_.fov, fov, w), next->lens.roll);
            return;
        }
    }
    Apply(p, q, fov, next->lens.roll);
}

void CameraDirector::LateUpdate() {
    if (manualUpdate) {
        return;
    }
    ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraDirector::OnEnable() {
    fresh_ = true;
    blending_ = false;
}

void CameraDirector::OnDisable() {
    blending_ = false;
    // Clearing the live shot makes ActiveVirtualCamera report none while the director is off.
    live_.Reset();
}

} // namespace Engine
