#include "modes/racing/kart/DriftParticleController.h"

#include "modes/racing/kart/RacingGameVehicle.h"

namespace ZUProto {

namespace {
void PlayAll(const std::vector<Engine::Ref<Engine::ParticleEffect>>& effects) {
    for (const auto& e : effects) {
        if (e) {
            e->Play();
        }
    }
}
void StopAll(const std::vector<Engine::Ref<Engine::ParticleEffect>>& effects) {
    for (const auto& e : effects) {
        if (e) {
            e->Stop();
        }
    }
}
} // namespace

void DriftParticleController::StopAllParticles() {
    StopAll(baseParticles);
    for (const auto& level : levels) {
        StopAll(level);
    }
}

void DriftParticleController::StartDrift() {
    if (running_) {
        return;
    }
    StopRoutine(escalation_);
    StopAllParticles();
    running_ = true;
    escalation_ = StartRoutine(Escalate(), "DriftEscalation");
}

void DriftParticleController::StopDrift() {
    if (!running_) {
        return;
    }
    StopRoutine(escalation_);
    StopAllParticles();
    running_ = false;
}

Engine::Routine DriftParticleController::Escalate() {
    PlayAll(baseParticles);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        co_await Engine::WaitForSeconds{kLevelInterval};
        PlayAll(levels[i]);
    }
}

} // namespace ZUProto
