/*
 * Projects points between the city's world and UI cameras, gates the drags that scroll the city,
 * and shifts background layers with the world camera. The helpers reach the cameras through the
 * CityCamController singleton and do nothing when it or its world camera is missing. In the scroll
 * view two flags decide: the override blocks the begin and drag steps, and m_Dragging records that
 * a drag has been accepted and not yet ended. Both the pass-through helper and the parallax layers
 * take their references once in Start.
 */
#include "city/views/CityCamController.h"

#include <memory>

#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"

// ---- the cameras -----------------------------------------------------------------------------------------

Engine::Vector3 CityCamController::GetProjectedUIPos(Engine::Vector3 objPos, const Engine::Camera* cam1,
                                                     const Engine::Camera* cam2) const {
    if (!cam1) {
        cam1 = CityCamWorld.Get();
    }
    if (!cam2) {
        cam2 = CityCamUI.Get();
    }
    // With one shared camera, or a camera missing even after the defaults, no projection is
    // possible or needed, so the point comes back unchanged.
    if (cam1 == cam2 || !cam1 || !cam2) {
        return objPos;
    }
    return cam2->ScreenToWorldPoint(cam1->WorldToScreenPoint(objPos));
}

bool CityCamController::CameraEnabled() const { return gameObject()->activeSelf(); }

void CityCamController::SetCameraEnabled(bool enabled) { gameObject()->SetActive(enabled); }

// ---- the drag gate ---------------------------------------------------------------------------------------

void CameraZoomAndDragScrollRect::Awake() {
    ScrollRect::Awake();
    // Found once here because SetOverrideDrag needs an event system to build its own end-of-drag
    // event.
    eventSystem.Reset(Engine::FindObjectOfType<Engine::EventSystem>());
}

void CameraZoomAndDragScrollRect::SetOverrideDrag(bool value) {
    overrideDrag_ = value;
    // The pointer is still down, so no end event has come from the input. One is made here, which
    // lets the scroll view finish its drag and clears m_Dragging.
    if (m_Dragging) {
        auto ended = std::make_shared<Engine::PointerEventData>(eventSystem.Get());
        OnEndDrag(*ended);
    }
}

void CameraZoomAndDragScrollRect::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (overrideDrag_) {
        return;
    }
    ScrollRect::OnBeginDrag(eventData);
    m_Dragging = true;
}

void CameraZoomAndDragScrollRect::OnDrag(Engine::PointerEventData& eventData) {
    if (overrideDrag_) {
        return;
    }
    // A gesture that began under the override is taken up once it is lifted.
    if (!m_Dragging) {
        // The base scroll view needs its begin step before any drag step, since that is where it
        // takes its starting point. Beginning here, at the present pointer position, keeps the
        // content from jumping by the distance covered under the override.
        OnBeginDrag(eventData);
    }
    ScrollRect::OnDrag(eventData);
}

void CameraZoomAndDragScrollRect::OnEndDrag(Engine::PointerEventData& eventData) {
    // Not gated by the override: SetOverrideDrag sets the flag first and then relies on this call
    // to end the drag.
    ScrollRect::OnEndDrag(eventData);
    m_Dragging = false;
}

void CameraZoomAndDragScrollRect::OnInitializePotentialDrag(Engine::PointerEventData&) {}

void CameraZoomAndDragScrollRect::OnBaseInitializePotentialDrag(Engine::PointerEventData& eventData) {
    ScrollRect::OnInitializePotentialDrag(eventData);
}

// ---- drags over the city's UI ----------------------------------------------------------------------------

void PassDragToCameraZoomAndDrag::Start() {
    // A scroll view assigned beforehand is kept; otherwise the first one below the world camera is
    // looked up, inactive ones included.
    if (cityScrollRect || !CityCamController::HasInstance()) {
        return;
    }
    if (Engine::Camera* world = CityCamController::Instance()->CityCamWorld.Get()) {
        cityScrollRect.Reset(world->gameObject()->GetComponentInChildren<Engine::ScrollRect>(true));
    }
}

void PassDragToCameraZoomAndDrag::ScreenToWorldTransform(Engine::PointerEventData& eventData) {
    // Decided on the first call and kept from then on, so a later change of canvas mode or camera
    // goes unnoticed. Without a parent canvas the answer is false and positions stay as they are.
    if (!needScreenToWorldTransform) {
        const Engine::Canvas* canvas = gameObject()->GetComponentInParent<Engine::Canvas>(true);
        needScreenToWorldTransform = canvas && canvas->rootCanvas()->renderMode() != Engine::RenderMode::WorldSpace;
        if (*needScreenToWorldTransform) {
            fromCamera.Reset(canvas->rootCanvas()->worldCamera());
            const Engine::Canvas* target =
                cityScrollRect ? cityScrollRect->gameObject()->GetComponentInParent<Engine::Canvas>(true) : nullptr;
            toCamera.Reset(target ? target->rootCanvas()->worldCamera() : nullptr);
        }
    }
    if (*needScreenToWorldTransform && toCamera) {
        const Engine::Vector3 world = toCamera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0});
        eventData.position = {world.x, world.y};
    }
}

// ---- parallax --------------------------------------------------------------------------------------------

void CityParallaxScroller::Start() {
    const Engine::Camera* cam =
        CityCamController::HasInstance() ? CityCamController::Instance()->CityCamWorld.Get() : nullptr;
    if (!cam) {
        return;
    }
    // Both starting points are taken together, and Update measures from them. started_ stays false
    // when there was no camera, which keeps Update from moving the layer.
    camStartPos = cam->transform()->position();
    objStartPos = transform()->position();
    started_ = true;
}

void CityParallaxScroller::Update() {
    const Engine::Camera* cam =
        CityCamController::HasInstance() ? CityCamController::Instance()->CityCamWorld.Get() : nullptr;
    if (!started_ || !cam) {
        return;
    }
    const Engine::Vector3 at = cam->transform()->position();
    // Computed from the starting points rather than added up frame by frame, so no error builds
    // up. With the default speeds, a camera 10 units right and 10 up of its start puts the layer 2
    // right and 1 up of its own; z never changes.
    transform()->SetPosition({objStartPos.x + (at.x - camStartPos.x) * relativeSpeedX,
                              objStartPos.y + (at.y - camStartPos.y) * relativeSpeedY, objStartPos.z});
}
