/*
 * Builds and animates a kart outside the race. InstantiateVisuals attaches a model and finds its
 * parts, Start fits those parts and sets the idle poses, and Update then counts down to the
 * driver's next fidget. Fidgets and celebrations share one timer and one driver animator, so each
 * affects when the next fidget comes.
 */
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"

#include <cstddef>

#include "core/OrvUtils.h"
#include "engine/components/Animator.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "modes/racing/MyExtensions.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/frontend/RosterWorldViewZU.h"
#include "modes/racing/kart/KartPresentation.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"

namespace ZUProto {

void FrontEndRacingGameVehicle::InstantiateVisuals(RacingGameVehicleReferences* visuals, bool useODB) {
    if (!visuals) {
        return;
    }
    gameObject()->name = visuals->gameObject()->name;
    Engine::GameObject* model = visuals->gameObject();
    // With useODB the given object itself moves under this kart and shares its lifetime; otherwise
    // the original stays where it was and only the copy belongs here.
    if (useODB) {
        model->transform()->SetParent(transform(), false);
    } else {
        model = Engine::Instantiate(model, transform());
    }
    model->transform()->SetLocalPosition(Engine::Vector3::zero());
    model->transform()->SetLocalRotation(Engine::Quaternion::identity());
    mRefs.Reset(model->GetComponent<RacingGameVehicleReferences>());
    // The parts are searched from this object rather than from the model, so parts already hung
    // beside the model are found too. That is why the search follows the attaching.
    mWheels.Reset(GetComponentInChildren<RacingGameWheelsReferences>(true));
    mExhaust.Reset(GetComponentInChildren<RacingGameExhaustReferences>(true));
    mEngine.Reset(GetComponentInChildren<RacingGameEngineReferences>(true));
}

// Works on the references InstantiateVisuals stored, so visuals attached after this has run get no
// fitting, idle poses or size.
void FrontEndRacingGameVehicle::Start() {
    mFidgetTimer = NextFidgetDelay();
    RacingGameVehicleReferences* refs = mRefs.Get();
    RacingGameVehicle::SetupVisuals(transform(), refs, mWheels.Get(), mExhaust.Get(), mEngine.Get());
    if (RacingGameExhaustReferences* exhaust = mExhaust.Get()) {
        for (const auto& animator : exhaust->Animators) {
            if (animator) {
                animator->Play("stand");
            }
        }
        for (const auto& point : exhaust->SpecialExhaust) {
            if (!point) {
                continue;
            }
            Engine::Transform* t = point->transform();
            // The point is reset before the effect is made because the effect copies its world
            // position and rotation. The effect hangs under the point's parent, beside the point.
            t->SetLocalPosition(Engine::Vector3::zero());
            t->SetLocalRotation(Engine::Quaternion::Euler(-90, 0, 0));
            if (Exhaust) {
                Engine::GameObject* effect = Engine::Instantiate(Exhaust.Get(), t->parent());
                effect->transform()->SetPosition(t->position());
                effect->transform()->SetRotation(t->rotation());
                OrvCore::OrvUtils::SetLayerRecursive(effect, kRosterWorldLayer);
                if (auto* fx = effect->GetComponentInChildren<Engine::ParticleEffect>(true)) {
                    fx->Play();
                }
            }
        }
        // The trails stay in place and only stop drawing new lengths.
        for (const auto& trail : exhaust->SpecialExhaustTrails) {
            if (auto* emitter = trail ? trail->GetComponentInChildren<Engine::TrailEmitter>(true) : nullptr) {
                emitter->emitting = false;
            }
        }
    }
    if (RacingGameEngineReferences* engine = mEngine.Get(); engine && engine->Animator) {
        engine->Animator->Play("stand");
    }
    if (refs) {
        if (refs->CarAnimator) {
            refs->CarAnimator->Play("stand");
        }
        // The offset replaces whatever local position this object was given when it was placed,
        // and the scale goes on this object so that the model and everything under it grow
        // together.
        if (refs->useCustomOffset) {
            transform()->SetLocalPosition(refs->customOffsetVector);
        }
        transform()->SetLocalScale(GetCarSizeScale(refs->size));
    }
}

void FrontEndRacingGameVehicle::Update() {
    Fidget();
    // The suspension bones follow the wheels, as on a racing kart.
    if (RacingGameVehicleReferences* refs = mRefs.Get()) {
        RacingGameVehicleAnimation::UpdateSuspension(
            refs, refs->GetComponentInChildren<RacingGameWheelsReferences>(true));
    }
}

void FrontEndRacingGameVehicle::Fidget() {
    RacingGameVehicleReferences* refs = mRefs.Get();
    Engine::Animator* driver = refs ? refs->CharacterAnimator() : nullptr;
    // The timer runs only while the driver is in "stand1". During a fidget or a celebration it
    // stands still, so the delay counts idle time and not time since the last animation began.
    if (!refs || refs->StartLineFidgetAnimations.empty() || !driver || driver->currentState() != "stand1") {
        return;
    }
    mFidgetTimer -= Engine::Time::deltaTime();
    if (mFidgetTimer > 0.0f) {
        return;
    }
    // Adding keeps the overshoot: a timer at -0.02 with a new delay of 7 becomes 6.98.
    mFidgetTimer += NextFidgetDelay();
    const auto& fidgets = refs->StartLineFidgetAnimations;
    int index;
    // Draws from one fewer than there are and steps over the last one shown. With three fidgets
    // and the last at 1, a draw of 0 stays 0 and a draw of 1 becomes 2. As mLastFidget starts at
    // 0, the first fidget is never the one at index 0.
    if (fidgets.size() >= 2) {
        // Never the same one twice in a row.
        index = rng_.Range(0, int(fidgets.size()) - 1);
        if (index >= mLastFidget) {
            ++index;
        }
    } else {
        // A lone fidget has no other to alternate with, so it repeats.
        index = MyExtensions::RandomIndex(fidgets, rng_);
    }
    mLastFidget = index;
    driver->CrossFade(fidgets[std::size_t(index)], kFidgetFade);
}

void FrontEndRacingGameVehicle::LateUpdate() {
    RacingGameVehicleAnimation::UpdateSuspension(mRefs.Get(), mWheels.Get());
}

void FrontEndRacingGameVehicle::PlayeLevelUpAnimation() {
    // Recorded before the driver is looked up, so the request is listed even when there is no
    // driver to play it.
    played.emplace_back("levelup");
    Celebrate("celebration_a");
}

void FrontEndRacingGameVehicle::PlayEvoAnimation() {
    played.emplace_back("evo");
    Celebrate("celebration_b");
}

void FrontEndRacingGameVehicle::Celebrate(const std::string& state) {
    if (Engine::Animator* driver = mRefs ? mRefs->CharacterAnimator() : nullptr) {
        driver->CrossFade(state, kFidgetFade);
    }
    // Set rather than added, so a nearly spent timer cannot start a fidget right behind the
    // celebration.
    mFidgetTimer = NextFidgetDelay();
}

float FrontEndRacingGameVehicle::NextFidgetDelay() {
    return MyExtensions::Random(FidgetTime, rng_);
}

// The scales are statics that RosterWorldViewZU copies from its own fields when it wakes and
// before it places the turntable, so the result depends on that copy having been made.
Engine::Vector3 FrontEndRacingGameVehicle::GetCarSizeScale(FrontEndCarSize size) {
    switch (size) {
    case FrontEndCarSize::XSmall:
        return RosterWorldViewZU::Scale_Vector_XSmall;
    case FrontEndCarSize::Small:
        return RosterWorldViewZU::Scale_Vector_Small;
    case FrontEndCarSize::Medium:
        return RosterWorldViewZU::Scale_Vector_Medium;
    case FrontEndCarSize::Large:
        return RosterWorldViewZU::Scale_Vector_Large;
    case FrontEndCarSize::XLarge:
        return RosterWorldViewZU::Scale_Vector_XLarge;
    case FrontEndCarSize::RaceSceneSize:
        return RosterWorldViewZU::Scale_Vector_RaceSceneDisplay;
    }
    return Engine::Vector3::one();
}

} // namespace ZUProto
