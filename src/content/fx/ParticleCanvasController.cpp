#include "content/fx/ParticleCanvasController.h"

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
