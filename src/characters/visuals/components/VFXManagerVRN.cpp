/*
 * Turns effect markers into effects on the court: OnEffectMarker parses a kind and passes its on
 * or off state to the matching method. Spawned effects share one pattern: the template is copied
 * under a target, the copy is kept in the matching Obj field, and switching on again replaces it.
 * Colour changes run as routines through RunColorTween, which hands each step to UpdateColor or
 * UpdateBoardColor. The attacked hoop and the backboard are looked up from the current side at
 * each use.
 */
#include "characters/visuals/components/VFXManagerVRN.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/components/ScenarioController.h"
#include "content/OrvPrefabManager.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/ScenicUtils.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"

namespace {

// Without a director the side counts as 0, so the hoop lookup below takes key 1.
int CurrentSide() { return CinemaTLController::HasInstance() ? CinemaTLController::Instance()->CurrentTeam : 0; }

BattleWorldController* Court() {
    return BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
}

// The hoop the current side attacks.
Engine::GameObject* AttackedHoop() {
    BattleWorldController* court = Court();
    if (!court) {
        return nullptr;
    }
    // The hoop is keyed by the other side: side 0 looks up hoop 1, side 1 looks up hoop 0. A key
    // the map lacks gives null.
    const auto it = court->hoops.find(1 - CurrentSide());
    return it == court->hoops.end() ? nullptr : it->second.Get();
}

// The current side's backboard: the visible mesh of the hoop it attacks, and its renderer.
Engine::GameObject* BackboardMesh() {
    BattleWorldController* court = Court();
    return court ? court->GetOpponentBackboardMesh(CurrentSide()) : nullptr;
}

// Takes the reference itself so that the field is emptied at once, even when the object lives on
// for the delay; a later switch-on then cannot touch the dying copy.
void DestroyEffect(Engine::Ref<Engine::GameObject>& object, float delay = 0) {
    if (object) {
        Engine::Object::Destroy(object.Get(), delay);
    }
    object = {};
}

} // namespace

void VFXManagerVRN::Awake() {
    OrvCore::Singleton<VFXManagerVRN>::Awake();
    ShootVFX.Reset(OrvCore::OrvPrefabManager::FixPrefab(ShootVFX.Get()));
    AfterShootTrailVFX.Reset(OrvCore::OrvPrefabManager::FixPrefab(AfterShootTrailVFX.Get()));
}

void VFXManagerVRN::PlayEffectSound(const OrvCore::OrvSoundPlayer::Clip& clip) {
    if (clip) {
        OrvCore::OrvSoundPlayer::PlaySound(clip, true, false, false, 1.0f, 20, 1.0f);
    }
}

void VFXManagerVRN::TriggerBallTrail(bool enable) {
    if (!enable) {
        DestroyEffect(BallTrailVFXObj);
        return;
    }
    const BallShooterController* shooter = BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
    Engine::Transform* bone = shooter && shooter->riggedBall ? shooter->riggedBall->GetRootTransform() : nullptr;
    // Without a shooter, a rigged ball or a template, a trail that already runs is left as it is.
    if (!BallTrailVFX || !bone) {
        return;
    }
    DestroyEffect(BallTrailVFXObj);
    Engine::GameObject* trail = OrvCore::ScenicUtils::InstantiateAsChild(BallTrailVFX.Get(), bone);
    // The copy joins the bone object's layer, since cameras choose what they draw by layer.
    OrvCore::ScenicUtils::SetLayerRecursive(trail, bone->gameObject()->layer);
    BallTrailVFXObj = Engine::Ref<Engine::GameObject>(trail);
}

// Moves the live trail between the physics ball and the rigged ball's root bone, so the same
// object carries on through the change of ball.
void VFXManagerVRN::SwitchBallTrailParent(bool usePhysics) {
    const BallShooterController* shooter = BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
    if (!BallTrailVFXObj || !shooter) {
        return;
    }
    Engine::Transform* parent = usePhysics ? (shooter->physicsBall ? shooter->physicsBall->transform() : nullptr)
                                           : (shooter->riggedBall ? shooter->riggedBall->GetRootTransform() : nullptr);
    if (parent) {
        BallTrailVFXObj->transform()->SetParent(parent, true);
        // Whatever offset the change of parent leaves, this puts the trail at the new parent's
        // origin.
        BallTrailVFXObj->transform()->SetLocalPosition(Engine::Vector3::zero());
    }
}

// Switching on has two independent parts, the effect under the hoop and the flare on the canvas.
// Both need the attacked hoop, but a missing template or canvas stops only its own part.
void VFXManagerVRN::TriggerShootVFX(bool enable) {
    if (!enable) {
        DestroyEffect(ShootVFXObj);
        DestroyEffect(ShootLensFlareFXObj);
        return;
    }
    Engine::GameObject* hoop = AttackedHoop();
    if (ShootVFX && hoop) {
        DestroyEffect(ShootVFXObj);
        Engine::GameObject* effect = OrvCore::ScenicUtils::InstantiateAsChild(ShootVFX.Get(), hoop->transform());
        OrvCore::ScenicUtils::SetLayerRecursive(effect, Engine::LayerMask::NameToLayer("FocusCamera"));
        ShootVFXObj = Engine::Ref<Engine::GameObject>(effect);
    }
    ParticleCanvasController* canvas = ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    if (ShootLensFlareFX && hoop && canvas) {
        DestroyEffect(ShootLensFlareFXObj);
        if (Engine::GameObject* flare = canvas->SpawnVFX(ShootLensFlareFX.Get())) {
            // Where the court's focus camera shows the hoop, on the canvas.
            if (!ParticleCanvasController::courtFocusCamera) {
                // The hook is static, so it is set only while empty, and one set elsewhere is
                // kept. It captures nothing and looks the court up at each call, so it stays valid
                // after the court is gone.
                ParticleCanvasController::courtFocusCamera = []() -> const Engine::Camera* {
                    return BattleWorldController::HasInstance() ? BattleWorldController::Instance()->FocusCamera.Get()
                                                                : nullptr;
                };
            }
            // The flare gets its place once, at the spawn; this method does not follow the hoop
            // afterwards.
            flare->transform()->SetPosition(canvas->GetProjectedUIPosVRN(hoop->transform()->position()));
            ShootLensFlareFXObj = Engine::Ref<Engine::GameObject>(flare);
        }
        // The flare's sound: it comes with the flare, not with the shooting effect.
        PlayEffectSound(bluescreenFinishSound);
    }
}

void VFXManagerVRN::TriggerSpotLightVFX(bool enable) {
    if (!enable) {
        DestroyEffect(SpotLightVFXObj);
        return;
    }
    Engine::GameObject* board = BackboardMesh();
    if (SpotLightVFX && board) {
        DestroyEffect(SpotLightVFXObj);
        Engine::GameObject* light = OrvCore::ScenicUtils::InstantiateAsChild(SpotLightVFX.Get(), board->transform());
        OrvCore::ScenicUtils::SetLayerRecursive(light, board->layer);
        SpotLightVFXObj = Engine::Ref<Engine::GameObject>(light);
    }
}

// Switching on finds the shooter's model and hangs the trail on its pelvis; switching off lets the
// trail fade before its object is destroyed.
void VFXManagerVRN::TriggerPostAbilityBodyTrailVFX(bool enable) {
    if (enable) {
        // The shooter: the current side's focused player; in a post-up or wing play the second
        // actor of the play; when that model is not in the scene, the director's shooter track.
        CharacterModelScript* shooter = ScenarioController::GetFocusActorModel(true);
        const CinemaTLController* director = CinemaTLController::HasInstance() ? CinemaTLController::Instance() : nullptr;
        // An activeTL containing "RWing" with two or more actors takes CurrentTLActors[1]; with
        // neither name part, or with one actor, the focused player stays.
        if (director &&
            (director->activeTL.find("LHighPost") != std::string::npos ||
             director->activeTL.find("RWing") != std::string::npos) &&
            director->CurrentTLActors.size() >= 2 && director->CurrentTLActors[1]) {
            shooter = director->CurrentTLActors[1]->GetComponent<CharacterModelScript>();
        }
        // An actor without a CharacterModelScript gives null above and lands here too, so the
        // director's shooter is the last resort.
        if (!shooter || !shooter->gameObject()->activeInHierarchy()) {
            shooter = director && director->currentTLShooter
                          ? director->currentTLShooter->GetComponent<CharacterModelScript>()
                          : nullptr;
            if (!shooter) {
                return;
            }
        }
        if (!AfterShootTrailVFX) {
            return;
        }
        // A model with no Pelvis set carries the trail on its own transform.
        Engine::Transform* pelvis = shooter->Pelvis ? shooter->Pelvis.Get() : shooter->transform();
        DestroyEffect(AfterShootTrailVFXObj);
        Engine::GameObject* trail = OrvCore::ScenicUtils::InstantiateAsChild(AfterShootTrailVFX.Get(), pelvis);
        trail->layer = shooter->gameObject()->layer;
        AfterShootTrailVFXObj = Engine::Ref<Engine::GameObject>(trail);
        return;
    }
    if (!AfterShootTrailVFXObj) {
        return;
    }
    // The particles die out, the trails shrink to nothing over a second, the object goes at 1.2 s.
    Engine::GameObject* trail = AfterShootTrailVFXObj.Get();
    // With looping off, a particle effect ends after its current cycle instead of starting again
    // during the fade.
    TurnLoopOffOnParticle(trail, false);
    for (Engine::TrailEmitter* emitter : trail->GetComponentsInChildren<Engine::TrailEmitter>(true)) {
        const float start = emitter->time;
        // The routine can outlive the emitter, so it holds a Ref and tests it at each step instead
        // of using the raw pointer.
        Engine::Ref<Engine::TrailEmitter> kept(emitter);
        StartRoutine([kept, start]() -> Engine::Routine {
            for (float elapsed = 0;; elapsed += Engine::Time::deltaTime()) {
                const float k = std::min(1.0f, elapsed / 1.0f);
                if (kept) {
                    // A start time of 0.8 is down to 0.4 after half a second and 0 after one, when
                    // the loop ends.
                    kept->time = start * (1 - k);
                }
                if (k >= 1) {
                    break;
                }
                co_await Engine::NextFrame{};
            }
        });
    }
    // The delay is longer than the one-second shrink, so the shrink can finish first. The field is
    // empty from now on, so a new trail can start meanwhile.
    DestroyEffect(AfterShootTrailVFXObj, 1.2f);
}

// Interpolates the four channels separately. From white to the default ColorTo, a linear tween of
// 0.5 s has red at 1 + (0.3 - 1) * 0.5 = 0.65 after 0.25 s. With seconds at zero or below, t is 1
// on the first pass, so apply gets one call and the routine ends.
void VFXManagerVRN::RunColorTween(Engine::Color from, Engine::Color to, float seconds, Engine::EaseType ease,
                                  void (VFXManagerVRN::*apply)(Engine::Color)) {
    StartRoutine([this, from, to, seconds, ease, apply]() -> Engine::Routine {
        for (float elapsed = 0;; elapsed += Engine::Time::deltaTime()) {
            const float t = seconds > 0 ? std::min(1.0f, elapsed / seconds) : 1.0f;
            const float k = Engine::Easing::Evaluate(ease, t);
            (this->*apply)(Engine::Color{from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k,
                                         from.b + (to.b - from.b) * k, from.a + (to.a - from.a) * k});
            // The end is judged by time, not by the eased value, which need not grow steadily.
            if (t >= 1) {
                break;
            }
            co_await Engine::NextFrame{};
        }
    });
}

// Both directions start from a fixed colour, not from boardColor, so a call in the middle of a
// tween starts over from white or ColorTo.
void VFXManagerVRN::TriggerBoardColorAnimate(bool enable) {
    RunColorTween(enable ? Engine::Color::white() : ColorTo, enable ? ColorTo : Engine::Color::white(),
                  BoardColorAnimTime, BoardColorEaseType, &VFXManagerVRN::UpdateBoardColor);
}

// The tint goes into the shared material, so whatever else uses that material changes with it. The
// colour is stored even when there is no board to paint.
void VFXManagerVRN::UpdateBoardColor(Engine::Color color) {
    boardColor = color;
    Engine::GameObject* mesh = BackboardMesh();
    Engine::Renderer* board = mesh ? mesh->GetComponent<Engine::Renderer>() : nullptr;
    if (board && board->sharedMaterial() && board->sharedMaterial()->HasProperty("_Color")) {
        board->sharedMaterial()->SetColor("_Color", color);
    }
}

// fadeTriggered holds the last direction, so a repeated on or off is dropped; otherwise the screen
// would jump back to the start colour and fade again.
void VFXManagerVRN::FadePostProcessingColor(bool fadeIn) {
    if (fadeIn == fadeTriggered) {
        return;
    }
    if (fadeIn) {
        // Only the fade in touches the focus camera; EndAbilityEffects is what switches it off.
        if (BattleWorldController* court = Court()) {
            court->EnableFocusCamera(true);
        }
    }
    RunColorTween(fadeIn ? Engine::Color::white() : ColorTo, fadeIn ? ColorTo : Engine::Color::white(), RTColorAnimTime,
                  RTColorEaseType, &VFXManagerVRN::UpdateColor);
    fadeTriggered = fadeIn;
    if (fadeIn) {
        PlayEffectSound(bluescreenSound);
    }
}

void VFXManagerVRN::UpdateColor(Engine::Color color) {
    screenColor = color;
    if (BattleWorldController* court = Court()) {
        court->UpdateScreenOverlayColor(color);
    }
}

// Starts one routine for each material with an "_Opacity" property, so they fade side by side. The
// materials are changed in place, so a ghost needs its own copies or others sharing them would
// fade too.
void VFXManagerVRN::FadeInOutGhostMat(Engine::Renderer* renderer, float duration, bool fadeIn) {
    if (!renderer) {
        return;
    }
    if (fadeIn) {
        renderer->SetEnabled(true);
    }
    Engine::Ref<Engine::Renderer> kept(renderer);
    for (const auto& material : renderer->sharedMaterials) {
        if (!material || !material->HasProperty("_Opacity")) {
            continue;
        }
        // A fade out starts from the present opacity, so interrupting a fade in causes no jump:
        // from 0.3 over 2 s it is at 0.15 after one second.
        const float start = fadeIn ? 0.0f : material->GetFloat("_Opacity");
        const float end = fadeIn ? 0.51f : 0.0f;
        if (fadeIn) {
            material->SetFloat("_Opacity", 0);
        }
        // The routine shares ownership of the material, so it stays valid even if the renderer is
        // destroyed midway.
        std::shared_ptr<Engine::Material> faded = material;
        StartRoutine([kept, faded, start, end, duration, fadeIn]() -> Engine::Routine {
            float elapsed = 0;
            // A duration of zero or less takes the loop once: k is 1, the end value is set, and
            // the break leaves before any wait. Testing it first also keeps the division from
            // running with zero.
            while (duration <= 0 || elapsed / duration < 1) {
                elapsed += Engine::Time::deltaTime();
                const float k = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
                faded->SetFloat("_Opacity", start + (end - start) * k);
                if (duration <= 0) {
                    break;
                }
                co_await Engine::NextFrame{};
            }
            // The renderer is disabled only after the fade has run; the Ref is empty if it was
            // destroyed in the meantime.
            if (!fadeIn && kept) {
                kept->SetEnabled(false);
            }
        });
    }
}

void VFXManagerVRN::TurnLoopOffOnParticle(Engine::GameObject* object, bool loop) {
    if (!object) {
        return;
    }
    for (Engine::ParticleEffect* effect : object->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        effect->loop = loop;
    }
}

void VFXManagerVRN::OnEffectMarker(const std::string& type, bool on) {
    const auto kind = Engine::ParseEnum<MarkerType>(type);
    // A type that names no MarkerType is dropped before anything is logged.
    if (!kind) {
        return;
    }
    Engine::Journey::Log("basketball vfx " + type + (on ? " on" : " off"));
    switch (*kind) {
    case MarkerType::VFXPostProcessingMarker:
        FadePostProcessingColor(on);
        break;
    case MarkerType::VFXBallTrail:
        TriggerBallTrail(on);
        break;
    case MarkerType::VFXSpotLights:
        TriggerSpotLightVFX(on);
        break;
    case MarkerType::VFXShootEffects:
        TriggerShootVFX(on);
        break;
    case MarkerType::VFXPostAbilityBodyTrail:
        TriggerPostAbilityBodyTrailVFX(on);
        break;
    case MarkerType::VFXBoardColr:
        TriggerBoardColorAnimate(on);
        break;
    // These two parse as valid kinds, and are logged, but start nothing here.
    case MarkerType::VFXBlueGhost:
    case MarkerType::VFXBanner:
        break;
    }
}

// Can be called when some or all of these effects are already off: the empty fields and the
// fadeTriggered test turn those calls into no-ops.
void VFXManagerVRN::EndAbilityEffects() {
    TriggerShootVFX(false);
    TriggerPostAbilityBodyTrailVFX(false);
    FadePostProcessingColor(false);
    TriggerBallTrail(false);
    TriggerSpotLightVFX(false);
    if (BattleWorldController* court = Court()) {
        court->EnableFocusCamera(false);
    }
}
