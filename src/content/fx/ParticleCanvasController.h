// The canvas on which UI particle effects are spawned (a scene singleton). Headless, an effect is
// its object tree: spawning copies the template under the spawn point.
#pragma once
#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Camera;
}

class ParticleCanvasController : public OrvCore::Singleton<ParticleCanvasController> {
public:
    // The default spawn point.
    Engine::Ref<Engine::Transform> VFXSpawnPoint;
    // Where an ability's effects start (its icon, its flying stamps); the canvas itself when unset.
    Engine::Ref<Engine::Transform> VFXSpawnPointAbility;

    // A board gem's world position as a point on this canvas: the board camera's screen point of
    // it, at the canvas's depth. Without a camera the position as it is.
    Engine::Vector3 GetProjectedGemUIPos(Engine::Vector3 worldPos, const Engine::Camera* boardCamera) const;

    // Copies the effect template as a child of the spawn point (the default one when none is
    // given); nullptr without a template or a place to put it.
    Engine::GameObject* SpawnVFX(const Engine::GameObject* effectTemplate,
                                 Engine::Transform* spawnPoint = nullptr);
    // An empty effect object under the spawn point (the default one when none is given), for a
    // flight that carries nothing of its own; nullptr without a place to put it.
    Engine::GameObject* SpawnEmptyVFX(Engine::Transform* spawnPoint = nullptr);

    // Spawned effects stay inactive while it is set.
    bool ForceDisableVFX = false;
};
