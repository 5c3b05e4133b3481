// Small parts of the board's effects: the trail set a flying object rides with, the finisher that
// removes an effect once its particles are done, and the spawning and projecting onto the UI
// particle canvas.
#pragma once
#include <memory>
#include <vector>

#include "engine/components/ParticleEffect.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

class ParticleCanvasController;

namespace Engine {
class Camera;
}

namespace GXProto {

class TrailVFXSet;

class ObjectiveTrailScript : public Engine::Behaviour {
public:
    void PlayTrail() {}
    std::shared_ptr<TrailVFXSet> ObjectiveTrailSet;
};

class ParticleFinisher : public Engine::Behaviour {
public:
    void Start() override { Cache(); }
    // Destroys its object once no cached effect plays any more.
    void Update() override;
    void StopParticles();

private:
    void Cache();
    bool cached_ = false;
    std::vector<Engine::Ref<Engine::ParticleEffect>> mSystems;
};

struct ParticleCanvasControllerExtensions {
    // A board position seen by cam1 carried to the same screen point seen by cam2 (without cam2,
    // the camera that draws the canvas's layer); unchanged when a camera is missing or both are one.
    static Engine::Vector3 GetProjectedUIPos(const ParticleCanvasController* controller, Engine::Vector3 objPos,
                                             const Engine::Camera* cam1, const Engine::Camera* cam2);
    // A copy of the template on the canvas at the spawn point's pose, on the canvas's layer, scaled
    // by the board's scale when asked, active unless the canvas switches effects off.
    static Engine::GameObject* SpawnVFX(ParticleCanvasController* controller, const Engine::GameObject* vfxPrefab,
                                        Engine::Transform* spawnPoint, bool applyBoardScale = false);
    static Engine::GameObject* SpawnVFX(ParticleCanvasController* controller, const Engine::GameObject* vfxPrefab,
                                        Engine::Vector3 spawnPosition, bool applyBoardScale = false);
};

} // namespace GXProto
