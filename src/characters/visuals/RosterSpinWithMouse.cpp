/*
 * Finger input becomes a turn of the object's own transform. Update copies the engine's touches,
 * tests a lone finger against the UI and the box fitted by Awake, lets the touch phase start,
 * steer or end a drag, and applies theSpeed as a rotation. Between frames, prevTouches carries the
 * last positions and dragging tells whether the press was accepted.
 */
#include "characters/visuals/RosterSpinWithMouse.h"

#include "characters/visuals/RosterWorldController.h"
#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/EventSystem.h"

namespace {
constexpr float kTouchRayLength = 10000.0f;
} // namespace

std::vector<RosterSpinWithMouse::TouchInfo> RosterSpinWithMouse::ConvertToTouchInfo(
    const std::vector<Engine::Touch>& touches) {
    std::vector<TouchInfo> out;
    out.reserve(touches.size());
    for (const Engine::Touch& t : touches) {
        out.push_back({t.position, t.deltaPosition, t.phase, t.deltaTime, t.fingerId});
    }
    return out;
}

void RosterSpinWithMouse::Awake() {
    Engine::BoxCollider* box = GetComponent<Engine::BoxCollider>();
    if (!box) {
        box = gameObject()->AddComponent<Engine::BoxCollider>();
    }
    // A box standing on the model's feet that encloses a model of the stand's scale.
    box->size = {1.2f, 2.2f, 1.2f};
    // Half of the height 2.2 brings the bottom face to 1.1 - 1.1 = 0, level with the feet.
    box->center = {0, 1.1f, 0};
    CharCollider.Reset(box);
    // On the roster stand alone there is no kart roster view above the model: its own camera.
    if (RosterWorldController::HasInstance()) {
        TargetCam = RosterWorldController::Instance()->RosterCamera;
    }
}

void RosterSpinWithMouse::Update() {
    const std::vector<TouchInfo> touches = ConvertToTouchInfo(Engine::Input::touches());
    if (touches.empty()) {
        dragging = false;
    }
    // The frame after a touch by several fingers is left out: the first previous entry need not be
    // the finger that stayed, and the difference would make the model jump.
    if (touches.size() == 1 && prevTouches.size() <= 1) {
        const TouchInfo& touch = touches.front();
        mInputPos = {touch.position.x, touch.position.y, 0};
        Engine::EventSystem* events = Engine::EventSystem::current();
        const bool overUI = events && events->IsPointerOverGameObject(touch.fingerId);
        bool onModel = false;
        if (TargetCam && CharCollider) {
            const Engine::Ray ray = TargetCam->ScreenPointToRay(mInputPos);
            Engine::RayHit hit;
            onModel = Engine::Physics::CastRayAt(*CharCollider, ray.origin, ray.direction, kTouchRayLength, hit);
        }
        switch (touch.phase) {
        case Engine::TouchPhase::Began:
            if (overUI || !onModel) {
                return;
            }
            dragging = true;
            theSpeed = Engine::Vector3::zero();
            break;
        case Engine::TouchPhase::Moved:
            if (dragging) {
                const Engine::Vector2 delta =
                    prevTouches.empty() ? Engine::Vector2{} : touch.position - prevTouches.front().position;
                // With the default 7, a move of 21 pixels to the right gives x = -3, hence -3
                // degrees at RotationSpeed 1. Frame time does not enter, so the turn depends on
                // the distance dragged. The y part is not used for turning.
                theSpeed = {-delta.x / TouchDragSensitivity, delta.y / TouchDragSensitivity, 0};
            }
            break;
        // A finger that rests must zero the speed, or the last step would be applied again every
        // frame. The drag itself goes on until the finger lifts.
        default:
            if (dragging) {
                theSpeed = Engine::Vector3::zero();
                if (touch.phase == Engine::TouchPhase::Ended) {
                    dragging = false;
                }
            }
            break;
        }
    }
    if (touches.empty()) {
        theSpeed = Engine::Vector3::zero();
    }
    prevTouches = touches;
    Engine::Transform* t = transform();
    const Engine::Vector3 up = t->rotation() * Engine::Vector3::up();
    // The left factor turns about the up axis as it stands after the current rotation, so a tilted
    // model still spins about itself.
    t->SetRotation(Engine::Quaternion::AngleAxis(theSpeed.x * RotationSpeed, up) * t->rotation());
}
