/*
 * Spawns effect objects for the canvas and converts positions between cameras. Both spawn methods
 * create the object under a spawn point, which gives it its starting pose, and then hand it to
 * Place, which moves it to the canvas. The two projection methods differ only in how they choose
 * their cameras; Project does the conversion for both.
 */
#include "content/fx/ParticleCanvasController.h"

#include "engine/components/Camera.h"
#include "core/OrvUtils.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/Resources.h"

using namespace Engine;

namespace {

// Moves onto the canvas where it stands (so it neither follows nor dies with its spawn point),
// takes the default spawn point's depth and the canvas's layer, and wakes unless effects are off.
void Place(const ParticleCanvasController& canvas, GameObject* spawned) {
    if (!spawned) {
        return;
    }
    spawned->transform()->SetParent(canvas.transform(), true);
    if (const Transform* depth = canvas.VFXSpawnPoint.Get()) {
        Vector3 at = spawned->transform()->position();
        at.z = depth->position().z;
        spawned->transform()->SetPosition(at);
    }
    // The active state is set after parent, depth and layer, so an inactive copy wakes with all
    // three in place.
    ScenicExtensions::ChangeLayer(spawned, canvas.gameObject()->layer);
    spawned->SetActive(!canvas.ForceDisableVFX);
}

// The test on the source camera comes first, so with neither camera the position comes back
// unchanged. The screen point's z carries the distance from the source camera into the target's
// conversion; fallbackDepth replaces it only when there is no target camera.
Vector3 Project(Vector3 worldPos, const Camera* from, const Camera* to, float fallbackDepth) {
    if (!from || from == to) {
        return worldPos;
    }
    const Vector3 screen = from->WorldToScreenPoint(worldPos);
    if (!to) {
        return {screen.x, screen.y, fallbackDepth};
    }
    return to->ScreenToWorldPoint(screen);
}

} // namespace

GameObject* ParticleCanvasController::SpawnVFX(const GameObject* effectTemplate, Transform* spawnPoint) {
    if (!effectTemplate) {
        return nullptr;
    }
    // The given point wins, then the default one, then the canvas itself. This parent is
    // temporary, as Place moves the copy on to the canvas.
    Transform* parent = spawnPoint ? spawnPoint : VFXSpawnPoint.Get();
    if (!parent) {
        parent = transform();
    }
    GameObject* spawned = ScenicExtensions::InstantiateAsChild(parent, effectTemplate);
    Place(*this, spawned);
    return spawned;
}

GameObject* ParticleCanvasController::SpawnEmptyVFX(Transform* spawnPoint) {
    Transform* parent = spawnPoint ? spawnPoint : VFXSpawnPoint.Get();
    if (!parent) {
        parent = transform();
    }
    GameObject* empty = GameObject::Create("VFXObject", parent);
    Place(*this, empty);
    return empty;
}

const Camera* ParticleCanvasController::CanvasCamera() const {
    return OrvCore::OrvUtils::FindCameraForLayer(gameObject()->layer);
}

Vector3 ParticleCanvasController::GetProjectedGemUIPos(Vector3 worldPos, const Camera* boardCamera) const {
    return Project(worldPos, boardCamera, CanvasCamera(), transform()->position().z);
}

Vector3 ParticleCanvasController::GetProjectedUIPosVRN(Vector3 worldPos, const Camera* cam1, const Camera* cam2) const {
    // The function is tested before the call because calling an empty std::function throws. If it
    // returns null, Project gives the position back unchanged.
    if (!cam1 && courtFocusCamera) {
        cam1 = courtFocusCamera();
    }
    return Project(worldPos, cam1, cam2 ? cam2 : CanvasCamera(), transform()->position().z);
}
