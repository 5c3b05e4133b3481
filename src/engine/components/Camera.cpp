/*
 * Converts between world, viewport and screen points by way of camera space, where z is the
 * distance ahead, and keeps the list of enabled cameras. Both directions scale by the same
 * half-extents of the view at the point's depth, and ScreenPointToRay builds on
 * ScreenToWorldPoint. OnEnable and OnDisable maintain the list that main and allCameras read,
 * while IsVisibleToAnyCamera searches the scene's objects instead.
 */
#include "engine/components/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/components/RenderTexture.h"
#include "engine/components/Render.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"

namespace Engine {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Rect Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    return Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
}

int Camera::pixelWidth() const {
    return int(pixelRect().width);
}
int Camera::pixelHeight() const {
    return int(pixelRect().height);
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::ToCameraSpace(Vector3 world) const {
    const Transform* t = transform();
    // Undoes FromCameraSpace: the position comes off first, then the rotation. The object's scale
    // plays no part, so z stays in world units.
    return t->rotation().Inverse() * (world - t->position());
}

Vector3 Camera::FromCameraSpace(Vector3 local) const {
    const Transform* t = transform();
    return t->rotation() * local + t->position();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 p = ToCameraSpace(world);
    // A 60 degree view reaches about 0.577 * z above and below its axis, so at z = 10 a point 5.77
    // up lands at y = 1. An orthographic view has the same extent at every depth.
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * p.z;
    float halfW = halfH * aspect();
    // A perspective point at z = 0 has no extent to divide by, so the centre of the view stands in
    // for it.
    if (halfH == 0 || halfW == 0) {
        return {0.5f, 0.5f, p.z};
    }
    return {p.x / halfW * 0.5f + 0.5f, p.y / halfH * 0.5f + 0.5f, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Rect r = pixelRect();
    float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * screen.z;
    float halfW = halfH * aspect();
    return FromCameraSpace({(vx * 2 - 1) * halfW, (vy * 2 - 1) * halfH, screen.z});
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    if (orthographic) {
        Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
        return {origin, transform()->rotation() * Vector3::forward()};
    }
    // Perspective rays start at the camera's position, not on the near plane. The near-plane point
    // only gives the direction, so nearClipPlane must not be 0 here.
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    Vector3 origin = transform()->position();
    return {origin, (nearPoint - origin).normalized()};
}

Camera* Camera::main() {
    for (Camera* c : Enabled()) {
        if (c->gameObject()->CompareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // Returns a copy, so a caller may enable or disable cameras while going through it.
    return Enabled();
}
int Camera::allCamerasCount() {
    return int(Enabled().size());
}

void Camera::OnEnable() {
    Enabled().push_back(this);
    WatchRenderTargets();
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool IsVisibleToAnyCamera(const Renderer& renderer) {
    const GameObject* owner = renderer.gameObject();
    if (!renderer.enabled() || !owner || !owner->activeInHierarchy()) {
        return false;
    }
    const Vector3 centre = renderer.bounds().center;
    for (Camera* camera : FindObjectsOfType<Camera>(false)) {
        if (!camera->enabled() || !camera->SeesLayer(owner->layer)) {
            continue;
        }
        const Vector3 view = camera->WorldToViewportPoint(centre);
        // With a positive near plane the z test also rejects points behind a perspective camera,
        // whose x and y can still fall within 0..1.
        if (view.x >= 0 && view.x <= 1 && view.y >= 0 && view.y <= 1 && view.z >= camera->nearClipPlane &&
            view.z <= camera->farClipPlane) {
            return true;
        }
    }
    return false;
}

} // namespace Engine
