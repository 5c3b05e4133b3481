#include "content/fx/ParticleCanvasController.h"

#include "engine/components/Camera.h"
#include "engine/objects/Resources.h"

using namespace Engine;

GameObject* ParticleCanvasController::SpawnVFX(const GameObject* effectTemplate, Transform* spawnPoint) {
    if (!effectTemplate) {
        return nullptr;
    }
    Transform* parent = spawnPoint ? spawnPoint : VFXSpawnPoint.Get();
    if (!parent) {
        parent = transform();
    }
    return Instantiate(effectTemplate, parent, false);
}

GameObject* ParticleCanvasController::SpawnEmptyVFX(Transform* spawnPoint) {
    Transform* parent = spawnPoint ? spawnPoint : VFXSpawnPoint.Get();
    if (!parent) {
        parent = transform();
    }
    GameObject* empty = GameObject::Create("EmptyVFX", parent);
    empty->layer = gameObject()->layer;
    return empty;
}

Vector3 ParticleCanvasController::GetProjectedGemUIPos(Vector3 worldPos, const Camera* boardCamera) const {
    if (!boardCamera) {
        return worldPos;
    }
    const Vector3 screen = boardCamera->WorldToScreenPoint(worldPos);
    return {screen.x, screen.y, transform()->position().z};
}
