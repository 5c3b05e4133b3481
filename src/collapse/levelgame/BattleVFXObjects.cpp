/*
 * Removes particle effects that have run out, and places effect copies and board positions on the
 * UI particle canvas. The finisher gathers the systems under its object once and then polls them
 * each frame. Spawning copies a template at a transform, moves it under the canvas and then sets
 * depth, layer, scale and visibility; the overload that takes a position runs through the same
 * steps and moves the copy last. Projection goes through screen space, from the first camera to
 * the second.
 */
#include "collapse/levelgame/BattleVFXObjects.h"

#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/TrailVFXSet.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvUtils.h"
#include "engine/components/Camera.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"

namespace GXProto {

void ParticleFinisher::Cache() {
    if (cached_) {
        return;
    }
    cached_ = true;
    // Taken once and without inactive children, so a system added or switched on later neither
    // keeps the object alive nor is stopped by StopParticles.
    for (Engine::ParticleEffect* system : GetComponentsInChildren<Engine::ParticleEffect>(false)) {
        mSystems.emplace_back(system);
    }
}

void ParticleFinisher::Update() {
    Cache();
    for (const auto& system : mSystems) {
        // A stopped system still counts while it has particles, so after StopParticles the last
        // ones can die out before the object goes. With no systems at all the object goes on the
        // first update.
        if (system && (system->isPlaying() || !system->particles.empty())) {
            return;
        }
    }
    Destroy(gameObject());
}

void ParticleFinisher::StopParticles() {
    Cache();
    for (const auto& system : mSystems) {
        if (system) system->Stop();
    }
}

Engine::Vector3 ParticleCanvasControllerExtensions::GetProjectedUIPos(const ParticleCanvasController* controller,
                                                                      Engine::Vector3 objPos,
                                                                      const Engine::Camera* cam1,
                                                                      const Engine::Camera* cam2) {
    if (!cam2 && controller) {
        cam2 = OrvCore::OrvUtils::FindCameraForLayer(controller->gameObject()->layer);
    }
    if (!cam1 || !cam2 || cam1 == cam2) {
        return objPos;
    }
    return cam2->ScreenToWorldPoint(cam1->WorldToScreenPoint(objPos));
}

Engine::GameObject* ParticleCanvasControllerExtensions::SpawnVFX(ParticleCanvasController* controller,
                                                                 const Engine::GameObject* vfxPrefab,
                                                                 Engine::Transform* spawnPoint, bool applyBoardScale) {
    if (!controller || !vfxPrefab) {
        return nullptr;
    }
    if (!spawnPoint) spawnPoint = controller->VFXSpawnPoint.Get();
    if (!spawnPoint) spawnPoint = controller->transform();
    Engine::GameObject* instance = Engine::Instantiate(vfxPrefab, spawnPoint, false);
    // Created under the spawn point to take its pose, then moved to the canvas with that pose
    // kept, so it does not follow the spawn point afterwards.
    instance->transform()->SetParent(controller->transform(), true);
    Engine::Vector3 at = instance->transform()->position();
    // The depth comes from the canvas's own spawn point even when the caller passed another
    // transform.
    if (controller->VFXSpawnPoint) at.z = controller->VFXSpawnPoint->position().z;
    instance->transform()->SetPosition(at);
    OrvCore::OrvUtils::SetLayerRecursive(instance, controller->gameObject()->layer);
    if (applyBoardScale) {
        if (const PZGameBoard* board = PZGameBoard::Instance()) {
            const Engine::Vector3 by = board->GetBoardScale();
            const Engine::Vector3 own = instance->transform()->localScale();
            instance->transform()->SetLocalScale({own.x * by.x, own.y * by.y, own.z * by.z});
        }
    }
    instance->SetActive(!controller->ForceDisableVFX);
    return instance;
}

Engine::GameObject* ParticleCanvasControllerExtensions::SpawnVFX(ParticleCanvasController* controller,
                                                                 const Engine::GameObject* vfxPrefab,
                                                                 Engine::Vector3 spawnPosition, bool applyBoardScale) {
    Engine::GameObject* instance =
        SpawnVFX(controller, vfxPrefab, static_cast<Engine::Transform*>(nullptr), applyBoardScale);
    // This replaces the depth set above as well, so the caller's z counts.
    if (instance) instance->transform()->SetPosition(spawnPosition);
    return instance;
}

} // namespace GXProto
