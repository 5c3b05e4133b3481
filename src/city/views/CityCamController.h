// The city's two cameras: the world camera that shows the plots and buildings, and the UI camera
// that draws the city's canvas (building labels and menus). UI elements that stand over a world
// object are placed by projecting its position from one camera to the other. The player moves over
// the city by dragging a scroll view under the world camera; background layers follow the world
// camera with parallax. There is no zoom: nothing changes the world camera's size.
#pragma once
#include <optional>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/Object.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Math.h"

class CityCamController : public OrvCore::Singleton<CityCamController> {
public:
    Engine::Ref<Engine::Camera> CityCamWorld;
    Engine::Ref<Engine::Camera> CityCamUI;

    // objPos seen by cam1 (the world camera when none), as the point cam2 (the UI camera when
    // none) sees at the same place on screen, the screen depth carried over; objPos itself when
    // both are the same camera.
    Engine::Vector3 GetProjectedUIPos(Engine::Vector3 objPos, const Engine::Camera* cam1 = nullptr,
                                      const Engine::Camera* cam2 = nullptr) const;

    // Whether the cameras' object is active; switching it shows or hides the whole city view.
    bool CameraEnabled() const;
    void SetCameraEnabled(bool enabled);
};

// The city's scroll view: a drag can be overridden (by a building being moved, for example), which
// ends a running drag at once and ignores the rest of that gesture until the override is lifted.
// Touching the city never stops a running glide.
class CameraZoomAndDragScrollRect : public Engine::ScrollRect {
public:
    bool overrideDrag() const { return overrideDrag_; }
    void SetOverrideDrag(bool value);
    bool IsDragAccepted() const { return m_Dragging; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& eventData) override;
    // The scroll view's own touch-down step, for callers that want it.
    void OnBaseInitializePotentialDrag(Engine::PointerEventData& eventData);

    void Awake() override;

private:
    bool overrideDrag_ = false;
    bool m_Dragging = false;
    Engine::Ref<Engine::EventSystem> eventSystem;
};

// On UI elements above the city: takes the drag events so that they do not reach what lies behind,
// and converts a pointer position for the city's scroll view.
class PassDragToCameraZoomAndDrag : public Engine::Behaviour,
                                    public Engine::IBeginDragHandler,
                                    public Engine::IDragHandler,
                                    public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::ScrollRect> cityScrollRect;
    Engine::Ref<Engine::Camera> fromCamera, toCamera;
    std::optional<bool> needScreenToWorldTransform;

    void ScreenToWorldTransform(Engine::PointerEventData& eventData);

    void OnBeginDrag(Engine::PointerEventData&) override {}
    void OnDrag(Engine::PointerEventData&) override {}
    void OnEndDrag(Engine::PointerEventData&) override {}
    void Start() override;
};

// Marks the city's camera rig. It carries nothing and does nothing: dragging goes through the
// scroll view above, and nothing changes the world camera's size.
class CameraZoomAndDrag : public Engine::Behaviour {};

// A background layer that follows the world camera at a fraction of its movement.
class CityParallaxScroller : public Engine::Behaviour {
public:
    float relativeSpeedX = 0.2f;
    float relativeSpeedY = 0.1f;

    void Start() override;
    void Update() override;

private:
    Engine::Vector3 camStartPos, objStartPos;
    bool started_ = false;
};
