// The canvas on which UI particle effects are spawned (a scene singleton). Headless, an effect is
// its object tree: spawning copies the template under the spawn point.
#pragma once
#include <functional>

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

    // A position seen by the board camera as a world position seen by the camera that renders the
    // canvas's layer, through the same screen point and depth; unchanged when the two are one
    // camera. Without a board camera the position as it is; without a canvas camera the board
    // camera's screen point at the canvas's depth.
    Engine::Vector3 GetProjectedGemUIPos(Engine::Vector3 worldPos, const Engine::Camera* boardCamera) const;
    // The same from cam1 (the court's focus camera when none is given) to cam2 (the canvas camera
    // when none is given).
    Engine::Vector3 GetProjectedUIPosVRN(Engine::Vector3 worldPos, const Engine::Camera* cam1 = nullptr,
                                         const Engine::Camera* cam2 = nullptr) const;
    // The court's focus camera; the basketball match fills this.
    static inline std::function<const Engine::Camera*()> courtFocusCamera;
    // The first camera that renders the canvas's layer, or none.
    const Engine::Camera* CanvasCamera() const;

    // Copies the effect template as a child of the spawn point (the default one when none is
    // given), at the default spawn point's depth, on the canvas's layer, and active unless
    // ForceDisableVFX; nullptr without a template or a place to put it.
    Engine::GameObject* SpawnVFX(const Engine::GameObject* effectTemplate,
                                 Engine::Transform* spawnPoint = nullptr);
    // An empty effect object "VFXObject" under the spawn point (the default one when none is
    // given), placed the same way, for a flight that carries nothing of its own.
    Engine::GameObject* SpawnEmptyVFX(Engine::Transform* spawnPoint = nullptr);

    // Spawned effects stay inactive while it is set.
    bool ForceDisableVFX = false;
};
