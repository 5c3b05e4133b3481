/*
 * Applies coins, turbo pads and oil slicks to the karts that touch them. Contacts arrive through
 * the trigger-enter handlers registered at start-up, and KartOf turns the collider into a kart. A
 * coin then counts itself and is destroyed, while a pad or slick stays and goes through a per-kart
 * cooldown before OnVehicleHit. CountDown has to run regularly, or a kart once hit is not affected
 * by that pickup again.
 */
#include "modes/racing/track/TrackPickups.h"

#include "engine/objects/Methods.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RacingGame.h"

namespace ZUProto {

namespace {
// Runs during static initialisation; the variable exists only to make that happen, so nothing
// reads it.
[[maybe_unused]] const bool registered = [] {
    const std::string enter(Engine::Physics::OnTriggerEnter);
    Engine::Methods::Register<CoinPickupExecutor>(enter, &CoinPickupExecutor::OnTriggerEnter);
    Engine::Methods::Register<TrackCollisionTrigger>(enter, &TrackCollisionTrigger::OnTriggerEnter);
    return true;
}();

// Looks upwards from the collider, so a collider on a child part of the kart still finds it. Null
// when there is no collider or no kart above it.
RacingGameVehicle* KartOf(Engine::Collider* collider) {
    return collider ? collider->gameObject()->GetComponentInParent<RacingGameVehicle>() : nullptr;
}
} // namespace

void CoinPickupExecutor::OnTriggerEnter(Engine::Collider* other) {
    RacingGameVehicle* kart = KartOf(other);
    if (!kart || !kart->IsUserControlled || kart->Finished || !kart->Race()) {
        return;
    }
    // Set before PickUp, which prefers this race to the global instance.
    race = kart->Race();
    PickUp();
}

void CoinPickupExecutor::PickUp() {
    if (IsDestroyPending()) {
        return; // the magnet and the contact in one frame take it once
    }
    // PickUp may be called without a contact having set the race; the current instance then counts
    // the coin, if there is one.
    if (race) {
        race->OnCoinPickedUp();
    } else if (RacingGame::HasInstance()) {
        RacingGame::Instance()->OnCoinPickedUp();
    }
    if (mPickup && mPickup->PickupFX) {
        // The effect plays on after the coin is gone.
        mPickup->PickupFX->transform()->SetParent(nullptr);
        mPickup->PickupFX->SetActive(true);
    }
    Engine::Object::Destroy(gameObject());
}

void CoinPickupExecutor::SetSpinAngle(float degrees) {
    if (mPickup && mPickup->RotateParent) {
        mPickup->RotateParent->SetLocalEulerAngles({0, degrees, 0});
    }
}

void CoinPickupExecutor::Spin(float dt) {
    if (mPickup && mPickup->RotateParent) {
        Engine::Vector3 angles = mPickup->RotateParent->localEulerAngles();
        angles.y += mPickup->RotateSpeed * dt;
        mPickup->RotateParent->SetLocalEulerAngles(angles);
    }
}

void TrackCollisionTrigger::OnTriggerEnter(Engine::Collider* other) {
    RacingGameVehicle* kart = KartOf(other);
    if (!kart || kart->Finished) {
        return;
    }
    if (kart->Race()) {
        kart->Race()->RegisterPickup(this);
    }
    // A kart has one entry, kept after its time runs out and reused at the next hit. Touching
    // again 3 seconds after a hit finds about 2 seconds left and does nothing.
    for (Cooldown& entry : mCooldowns) {
        if (entry.Vehicle.Get() == kart) {
            if (entry.Time > 0) {
                return;
            }
            entry.Time = kCooldownSeconds;
            OnVehicleHit(kart);
            return;
        }
    }
    mCooldowns.push_back(Cooldown{Engine::Ref<RacingGameVehicle>(kart), kCooldownSeconds});
    OnVehicleHit(kart);
}

void TrackCollisionTrigger::CountDown(float dt) {
    for (Cooldown& entry : mCooldowns) {
        // The last step may end slightly below zero, which counts as ready just as zero does.
        if (entry.Time > 0) {
            entry.Time -= dt;
        }
    }
}

void TurboPadExecutor::OnVehicleHit(RacingGameVehicle* vehicle) {
    vehicle->ApplyTurboEffect(true, -1);
}

void OilSlickExecutor::OnVehicleHit(RacingGameVehicle* vehicle) {
    vehicle->ApplyOilSlowdown();
    // The flag is set even if nothing is found, so the search happens once per slick.
    if (!particlesLookedUp_) {
        particlesLookedUp_ = true;
        trackParticles.Reset(GetComponent<TrackCollisionParticles>());
    }
    if (trackParticles) {
        trackParticles->PlayParticles();
    }
}

void TrackCollisionParticles::PlayParticles() {
    if (particles) {
        particles->Play();
    }
}

} // namespace ZUProto
