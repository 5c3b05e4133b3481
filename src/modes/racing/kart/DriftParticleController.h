// The drift sparks on one rear wheel: the base sparks start with the drift and each further level
// joins half a second after the one before, so a long drift burns brighter.
#pragma once
#include <vector>

#include "engine/components/ParticleEffect.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace ZUProto {

class RacingGameVehicle;

class DriftParticleController : public Engine::Behaviour {
public:
    static constexpr float kLevelInterval = 0.5f;
    std::vector<Engine::Ref<Engine::ParticleEffect>> baseParticles;
    // Each level's effects, in the order they join.
    std::vector<std::vector<Engine::Ref<Engine::ParticleEffect>>> levels;
    // The kart the sparks belong to.
    Engine::Ref<RacingGameVehicle> vehicle;

    // The kart's body animation gives the sparks their kart.
    void InitializeDriftParticles(RacingGameVehicle* owner);
    void StartDrift();
    void StopDrift();
    // Stops the base sparks and each level's, in order.
    void ResetDriftParticles();
    bool IsRunning() const { return running_; }

private:
    Engine::Routine Escalate();
    Engine::RoutineHandle escalation_;
    bool running_ = false;
};

} // namespace ZUProto
