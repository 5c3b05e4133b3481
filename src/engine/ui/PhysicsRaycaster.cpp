/*
 * Casts one ray from the camera through the pointer and adds at most one result, for the collider
 * it hits; a disabled camera, a pointer outside its view or a refusing filter adds nothing.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

Camera* PhysicsRaycaster::eventCamera() const { return gameObject()->GetComponent<Camera>(); }

void PhysicsRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Camera* camera = eventCamera();
    if (!camera || !camera->isActiveAndEnabled() || !camera->pixelRect().Contains(eventData.position)) {
        return;
    }
    const Ray ray = camera->ScreenPointToRay({eventData.position.x, eventData.position.y, 0});
    RayHit hit;
    const float reach = camera->farClipPlane - camera->nearClipPlane;
    // A layer must be in both masks; an eventMask of -1 has all bits set and so leaves the choice
    // to the camera.
    if (!Physics::CastRay(ray.origin, ray.direction, reach, camera->cullingMask & eventMask, TriggerFilter::Include,
                          hit) ||
        !hit.collider) {
        return;
    }
    // A filter on the object hit (an input blocker) may make it transparent to this touch.
    for (Component* c : hit.collider->gameObject()->GetComponents<Component>()) {
        // One refusal ends the call, with no second ray for a collider further back.
        if (const auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c);
            filter && !filter->IsRaycastLocationValid(eventData.position, camera)) {
            return;
        }
    }
    RaycastResult r;
    r.gameObject.Reset(hit.collider->gameObject());
    r.module.Reset(this);
    r.distance = hit.distance;
    r.worldPosition = hit.point;
    r.worldNormal = hit.normal;
    r.screenPosition = eventData.position;
    // Numbers the hit after those already in the shared list: with three there, it gets 3.
    r.index = float(results.size());
    results.push_back(r);
}

} // namespace Engine
