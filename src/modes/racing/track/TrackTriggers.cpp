#include "modes/racing/track/TrackTriggers.h"

#include "modes/racing/BattleGameZU.h"
#include "modes/racing/controller/RaceTutorial.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/track/RacingGameTrack.h"

namespace ZUProto {

Engine::Transform* TrackTriggerBase::Placement() const {
    Engine::Transform* placement = PlacementTransform.Get();
    return placement ? placement : transform();
}

void TrackTriggerExecutorBase::SetUp() {
    mTrigger.Reset(GetComponent<TrackTriggerBase>());
    animationTriggers_ = GetComponents<AttachedAnimationTrigger>();
    for (AttachedAnimationTrigger* a : animationTriggers_) {
        a->Animator.Reset(a->Target ? a->Target->GetComponentInChildren<Engine::Animator>() : nullptr);
    }
    particleTriggers_ = GetComponents<AttachedParticleTrigger>();
    for (AttachedParticleTrigger* p : particleTriggers_) {
        p->ParticleSystems.clear();
    }
}

void TrackTriggerExecutorBase::SetTrackPosition(const RacingGameTrack* track, float d) {
    if (!track) {
        return;
    }
    calculatedTrackDistance_ = d;
    Engine::Transform* placement = mTrigger ? mTrigger->Placement() : transform();
    const Engine::Vector3 position = track->GetTrackPosition(d, false);
    placement->SetPosition(position);
    placement->SetRotation(Engine::Quaternion::LookRotation(track->GetTrackTangent(d)));
    mLastPlacementPos = position;
}

void TrackTriggerExecutorBase::ExecuteTrigger(RacingGameVehicle* car) {
    OnTriggered(car);
    for (AttachedAnimationTrigger* a : animationTriggers_) {
        if (a->Animator && !a->Animation.empty()) {
            a->Animator->Play(a->Animation);
        }
    }
    for (AttachedParticleTrigger* p : particleTriggers_) {
        if (p->AlsoPlayCarJumpVFX && car) {
            car->PlayJumpVFX();
        }
    }
}

void CameraTriggerExecutor::OnTriggered(RacingGameVehicle* car) {
    // The player's camera cuts to one of the marker's cameras when the racing settings allow camera
    // triggers; the engine has no virtual cameras yet, so the list is empty and nothing cuts.
    (void)car;
}

void JumpLaunchTriggerExecutor::OnTriggered(RacingGameVehicle* car) {
    if (car) {
        car->OnHitJumpTrigger(dynamic_cast<JumpLaunchTrigger*>(mTrigger.Get()));
    }
}

void LaunchTriggerExecutor::OnTriggered(RacingGameVehicle* car) {
    auto* launch = dynamic_cast<LaunchTrigger*>(mTrigger.Get());
    if (car && launch) {
        car->ApplyLaunchVelocity(launch->Height, launch->MinDistance, launch->MaxDistance);
    }
}

void TutorialTriggerExecutor::OnTriggered(RacingGameVehicle* car) {
    auto* tutorial = dynamic_cast<TutorialTrigger*>(mTrigger.Get());
    BattleGameZU* race = BattleGameZU::HasInstance() ? BattleGameZU::Instance() : nullptr;
    if (car && tutorial && car->IsUserControlled && race && race->IsInTutorialRace) {
        RaceTutorial::Current().StartTutorial(tutorial->TutorialID);
    }
}

void TurboRechargeTriggerExecutor::OnTriggered(RacingGameVehicle* car) {
    if (car) {
        car->AddTurboCharge();
    }
}

} // namespace ZUProto
