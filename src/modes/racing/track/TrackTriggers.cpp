/*
 * Carries out what a track's markers do when a kart passes them. SetUp gathers the marker, its
 * attached effects and any cameras, SetTrackPosition places the marker on the road, and
 * ExecuteTrigger runs the executor's own OnTriggered before the attached effects. SetUp must come
 * first, because the later steps work from the references it stored. The specific executors cast
 * the shared marker reference to the marker type whose values they need.
 */
#include "modes/racing/track/TrackTriggers.h"

#include "engine/components/VirtualCamera.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/camera/RacingGameVantelCamera.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/race/RacingGame.h"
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
        // Resolved here once, so firing needs no search. A trigger without a target gets an empty
        // animator and is skipped when the marker fires.
        a->Animator.Reset(a->Target ? a->Target->GetComponentInChildren<Engine::Animator>() : nullptr);
    }
    particleTriggers_ = GetComponents<AttachedParticleTrigger>();
    for (AttachedParticleTrigger* p : particleTriggers_) {
        // Emptied first, so that running the set-up again does not list an effect twice.
        p->ParticleSystems.clear();
        if (!p->Target) {
            continue;
        }
        for (Engine::ParticleEffect* effect : p->Target->GetComponentsInChildren<Engine::ParticleEffect>()) {
            p->ParticleSystems.emplace_back(effect);
        }
    }
}

void TrackTriggerExecutorBase::SetTrackPosition(const RacingGameTrack* track, float d) {
    if (!track) {
        return;
    }
    calculatedTrackDistance_ = d;
    // An executor without a marker moves its own object instead.
    Engine::Transform* placement = mTrigger ? mTrigger->Placement() : transform();
    const Engine::Vector3 position = track->GetTrackPosition(d, false);
    placement->SetPosition(position);
    placement->SetRotation(Engine::Quaternion::LookRotation(track->GetTrackTangent(d)));
    mLastPlacementPos = position;
}

// A null kart is passed on to OnTriggered, so each override checks for it; the attached effects
// play even then.
void TrackTriggerExecutorBase::ExecuteTrigger(RacingGameVehicle* car) {
    OnTriggered(car);
    for (AttachedAnimationTrigger* a : animationTriggers_) {
        if (a->Animator && !a->Animation.empty()) {
            a->Animator->Play(a->Animation);
        }
    }
    for (AttachedParticleTrigger* p : particleTriggers_) {
        for (const auto& effect : p->ParticleSystems) {
            // Checked at every firing, because the references were gathered back at set-up.
            if (effect) {
                effect->Play();
            }
        }
        // Independent of the target: an entry with no particle effects still plays the kart's jump
        // effect when flagged. Two flagged entries play it twice.
        if (p->AlsoPlayCarJumpVFX && car) {
            car->PlayJumpVFX();
        }
    }
}

// Collects only cameras that are enabled and then disables them, so a second run would leave out
// those still switched off.
void CameraTriggerExecutor::SetUp() {
    TrackTriggerExecutorBase::SetUp();
    cameras.clear();
    for (Engine::VirtualCamera* camera : GetComponentsInChildren<Engine::VirtualCamera>()) {
        if (camera->enabled()) {
            cameras.emplace_back(camera);
            camera->SetEnabled(false);
        }
    }
}

void CameraTriggerExecutor::SetCameraTargets(Engine::Transform* playerFollow, const Engine::GameObject* standIn) {
    if (!standIn) {
        return;
    }
    for (const auto& camera : cameras) {
        if (!camera) {
            continue;
        }
        if (camera->follow && camera->follow->gameObject() == standIn) {
            camera->follow.Reset(playerFollow);
        }
        if (camera->lookAt && camera->lookAt->gameObject() == standIn) {
            camera->lookAt.Reset(playerFollow);
        }
    }
}

void CameraTriggerExecutor::OnTriggered(RacingGameVehicle* car) {
    if (!car || !car->IsUserControlled || !RacingGameSettingsData::Instance().Settings().EnableCameraTriggers ||
        !RacingGameVantelCamera::HasInstance()) {
        return;
    }
    // Stays null when the marker has no cameras, and null is still handed to the race camera
    // below.
    Engine::VirtualCamera* pick = nullptr;
    if (!cameras.empty()) {
        RacingGame* race = RacingGame::HasInstance() ? RacingGame::Instance() : nullptr;
        // The index is used unchecked, so it must stay below the number of cameras. Without a race
        // the first camera is taken.
        const int i = race ? race->Streams().Presentation().Range(0, int(cameras.size())) : 0;
        pick = cameras[std::size_t(i)].Get();
    }
    RacingGameVantelCamera::Instance()->SetActiveVirtualCamera(pick);
}

void JumpLaunchTriggerExecutor::OnTriggered(RacingGameVehicle* car) {
    if (car) {
        // The cast gives null when the marker is of another type, and the kart is still told of
        // the jump, with that null.
        car->OnHitJumpTrigger(dynamic_cast<JumpLaunchTrigger*>(mTrigger.Get()));
    }
}

void LaunchTriggerExecutor::OnTriggered(RacingGameVehicle* car) {
    auto* launch = dynamic_cast<LaunchTrigger*>(mTrigger.Get());
    // Unlike the jump, a launch needs its marker, since the height and distances are read from it.
    if (car && launch) {
        car->ApplyLaunchVelocity(launch->Height, launch->MinDistance, launch->MaxDistance);
    }
}

void TutorialTriggerExecutor::OnTriggered(RacingGameVehicle* car) {
    auto* tutorial = dynamic_cast<TutorialTrigger*>(mTrigger.Get());
    BattleGameZU* race = BattleGameZU::HasInstance() ? BattleGameZU::Instance() : nullptr;
    // Prompts start only for the player's kart and only in a tutorial race; in other races the
    // marker's attached effects still play.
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
