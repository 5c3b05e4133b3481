// Cameras as data: what the UI needs of them (screen <-> world conversions for canvases that
// render through a camera, the event camera of a hit test) and what scene code asks (culling
// mask, depth, the main camera). Nothing is drawn. A camera looks along its local +z axis with
// +y up; screen points are in pixels with the origin at the bottom-left.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {

class RenderTexture;

struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;    // cameras with a higher depth draw later (on top)
    int cullingMask = -1;  // bit (layer mod 32) set: the layer is seen
    Rect rect{0, 0, 1, 1}; // normalized viewport on the screen
    // Per layer (mod 32): the distance beyond which objects of the layer are culled; 0 uses the
    // far clip plane.
    std::array<float, 32> layerCullDistances{};

    // Where the camera draws instead of the screen; none for the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // What the camera passed on when it last drew: its target, or what its image steps made of
    // it; none when a step passed nothing on (or the camera draws to the screen without steps).
    std::shared_ptr<RenderTexture> shownImage;
    // How many times the camera drew (by the frame or on request).
    int framesDrawn = 0;

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Screen point (x, y in pixels; z the distance in front of the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Whether the camera shows objects of the layer (its bit, layer mod 32, is in cullingMask).
    bool SeesLayer(int layer) const { return (unsigned(cullingMask) >> (unsigned(layer) & 31u)) & 1u; }

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ToCameraSpace(Vector3 world) const;
    Vector3 FromCameraSpace(Vector3 local) const;
};

// A behaviour on a camera's object that takes each picture the camera draws before it is
// passed on (an image effect). The enabled ones run in component order, each given what the one
// before passed on.
class CameraImageStep {
public:
    virtual ~CameraImageStep() = default;
    // `drawn` is the picture so far (none for a camera drawing to the screen). Returns what is
    // passed on; none passes nothing on.
    virtual std::shared_ptr<RenderTexture> OnRenderImage(const std::shared_ptr<RenderTexture>& drawn) = 0;
};

class Renderer;
// Whether an enabled renderer on an active object lies in the view of some enabled camera that
// sees its layer (the centre of its box inside the viewport, between the clip planes).
bool IsVisibleToAnyCamera(const Renderer& renderer);

} // namespace Engine
