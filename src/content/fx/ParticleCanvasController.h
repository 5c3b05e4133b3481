// The canvas on which UI particle effects are spawned (a scene singleton). Headless, an effect is
// its object tree: spawning copies the template under the spawn point.
#pragma once
#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

class ParticleCanvasController : public OrvCore::Singleton<ParticleCanvasController> {
public:
    // The default spawn point.
    Engine::Ref<Engine::Transform> VFXSpawnPoint;

    // Copies the effect template as a child of the spawn point (the default one when none is
    // given); nullptr without a template or a place to put it.
    Engine::GameObject* SpawnVFX(const Engine::GameObject* effectTemplate,
                                 Engine::Transform* spawnPoint = nullptr);
};
