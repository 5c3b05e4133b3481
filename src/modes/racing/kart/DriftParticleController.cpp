/*
 * Runs a coroutine that plays the base sparks and adds the levels one by one until the drift ends.
 * StartDrift and StopDrift can be called every frame, because running_ turns repeated calls into
 * no-ops.
 */
#include "modes/racing/kart/DriftParticleController.h"

#include "modes/racing/MyExtensions.h"
#include "modes/racing/kart/RacingGameVehicle.h"

namespace ZUProto {

void DriftParticleController::InitializeDriftParticles(RacingGameVehicle* owner) {
    vehicle.Reset(owner);
}

void DriftParticleController::ResetDriftParticles() {
    MyExtensions::SetPlayState(baseParticles, false);
    for (const auto& level : levels) {
        MyExtensions::SetPlayState(level, false);
    }
}

void DriftParticleController::StartDrift() {
    if (running_) {
        return;
    }
    StopRoutine(escalation_);
    ResetDriftParticles();
    running_ = true;
    escalation_ = StartRoutine(Escalate(), "DriftEscalation");
}

void DriftParticleController::StopDrift() {
    if (!running_) {
        return;
    }
    StopRoutine(escalation_);
    ResetDriftParticles();
    running_ = false;
}

Engine::Routine DriftParticleController::Escalate() {
    MyExtensions::Play(baseParticles);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Level 0 joins together with the base sparks; with three levels they start at 0, 0.5 and
        // 1 second.
        if (i > 0) {
            co_await Engine::WaitForSeconds{kLevelInterval};
        }
        MyExtensions::Play(levels[i]);
    }
    co_await Engine::WaitForSeconds{kLevelInterval};
}

} // namespace ZUProto
