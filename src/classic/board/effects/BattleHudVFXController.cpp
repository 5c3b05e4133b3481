/*
 * Flies a small effect from a point to a HUD target and marks gems that an ability has changed.
 * GenericFlyFX spawns and tints the object, then hands it to the Flight routine, which waits,
 * moves it along two straight legs, runs the callback and lets the object fade. FlyWithoutObject
 * uses the same routine with an empty object, so the callback and the count behave alike when
 * nothing is drawn. Flights share mFlyCounter and the camera list, which is gathered once.
 * AbilityGemTreatment stands apart: it neither counts nor calls back.
 */
#include "classic/board/effects/BattleHudVFXController.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvUtils.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"

namespace {

Engine::Vector3 Lerp(Engine::Vector3 a, Engine::Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float Eased(BattleHudVFXController::Ease ease, float t) {
    // Two parabolas that meet at t = 0.5, where both give 0.5. For example 0.25 becomes 0.125 and
    // 0.75 becomes 0.875, so the move starts and ends slowly.
    if (ease == BattleHudVFXController::Ease::InOutQuad) {
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

} // namespace

// A null target gives the zero vector, so a caller that needs a real point must check first, as
// Flight does.
Engine::Vector3 BattleHudVFXController::TargetPosition(const Engine::Transform* target) {
    if (!target) {
        return {};
    }
    // A button aims at its graphic.
    if (const auto* button = target->gameObject()->GetComponent<Engine::Selectable>()) {
        if (const Engine::Graphic* graphic = button->targetGraphic()) {
            target = graphic->transform();
        }
    }
    if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(target)) {
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre wherever the
        // pivot sits: (0, 0) and (4, 2) give (2, 1).
        return Lerp(corners[0], corners[2], 0.5f);
    }
    return target->position();
}

Engine::Vector3 BattleHudVFXController::MiddlePoint(Engine::Vector3 start, Engine::Vector3 end) {
    Engine::Vector3 middle = Lerp(start, end, 0.5f);
    // Averaging the halfway x with the start once more bends the path. From x = 0 to x = 8 the
    // middle lies at x = 2 while y is already half done, so the first leg is steeper than the
    // second.
    middle.x = (start.x + middle.x) * 0.5f;
    return middle;
}

Engine::Vector3 BattleHudVFXController::CarryToFlyCamera(Engine::Vector3 point, const Engine::Transform* target,
                                                         const Engine::GameObject* fly) {
    if (!target || !fly) {
        return point;
    }
    FillActiveCameras();
    std::vector<Engine::Object*> cameras;
    // The list is kept between flights, so a camera destroyed since it was gathered is left out
    // here.
    for (const auto& camera : activeCameras) {
        if (camera) {
            cameras.push_back(camera.Get());
        }
    }
    const Engine::Camera* from = OrvCore::OrvUtils::FindCameraForLayer(target->gameObject()->layer, &cameras);
    const Engine::Camera* to = OrvCore::OrvUtils::FindCameraForLayer(fly->layer, &cameras);
    // A target drawn by another camera than the flight (the court's HUD over the board) is aimed
    // at where it shows on screen.
    if (!from || !to || from == to) {
        return point;
    }
    // The screen is the one space both cameras share: the first camera turns the point into screen
    // coordinates, the second turns these into its own world.
    return to->ScreenToWorldPoint(from->WorldToScreenPoint(point));
}

void BattleHudVFXController::FillActiveCameras() {
    if (activeCameras.empty()) {
        for (Engine::Camera* camera : Engine::Camera::allCameras()) {
            activeCameras.emplace_back(camera);
        }
    }
}

void BattleHudVFXController::Count(int delta) {
    mFlyCounter += delta;
    Engine::Journey::Log("basketball fly " + std::to_string(mFlyCounter));
}

// False is returned before the callback has been stored or anything started, so the caller can
// still fall back to FlyWithoutObject. Once true is returned a routine owns the callback, and a
// second flight for it would deliver it twice.
bool BattleHudVFXController::GenericFlyFX(PlayerState*, Engine::Vector3 startPosition, Engine::Transform* target,
                                          GemType tint, FlyFXDoneCallback callback,
                                          const OnFlyFXDoneCallbackData* callbackData,
                                          const Engine::GameObject* effectTemplate) {
    const Engine::GameObject* chosen = effectTemplate ? effectTemplate : FlyFxPrefab.Get();
    if (!chosen || !target) {
        return false;
    }
    // On the effects' canvas; a scene without one flies it under this controller.
    Engine::GameObject* fly = ParticleCanvasController::HasInstance()
                                  ? ParticleCanvasController::Instance()->SpawnVFX(chosen)
                                  : Engine::Instantiate(chosen, transform());
    // A failed spawn still has to deliver the callback, so it becomes an unseen flight and counts
    // as started.
    if (!fly) {
        FlyWithoutObject(std::move(callback), callbackData);
        return true;
    }
    fly->transform()->SetPosition(startPosition);
    SetGemColor(fly, tint);
    // The data is copied into the routine, because callers pass the address of a local that is
    // gone before the flight lands. The object and target travel as Refs, since either may be
    // destroyed during the waits.
    StartRoutine(Flight(Engine::Ref<Engine::GameObject>(fly), startPosition, Engine::Ref<Engine::Transform>(target),
                        std::move(callback),
                        callbackData ? *callbackData : OnFlyFXDoneCallbackData(nullptr, 0, 0, {})),
                 "FlyFX");
    return true;
}

void BattleHudVFXController::FlyWithoutObject(FlyFXDoneCallback callback, const OnFlyFXDoneCallbackData* callbackData) {
    StartRoutine(Flight({}, {}, {}, std::move(callback),
                        callbackData ? *callbackData : OnFlyFXDoneCallbackData(nullptr, 0, 0, {})),
                 "FlyFX");
}

Engine::Routine BattleHudVFXController::Flight(Engine::Ref<Engine::GameObject> fly, Engine::Vector3 start,
                                               Engine::Ref<Engine::Transform> target, FlyFXDoneCallback callback,
                                               OnFlyFXDoneCallbackData data) {
    Count(1);
    // A target destroyed before take-off is no fault: the flight lands where it started.
    if (fly) {
        // Hidden during the start delay, so the effect does not sit at its start point before it
        // moves. Each wait below is followed by a new check of the object.
        fly->SetActive(false);
        co_await Engine::WaitForSeconds{FlyStartDelay};
        if (fly) {
            fly->SetActive(true);
        }
        // The end is worked out once, after the delay: a target that moved while the effect waited
        // is met at its new place, but one that moves later is not followed.
        const Engine::Vector3 end = target ? CarryToFlyCamera(TargetPosition(target.Get()), target.Get(), fly.Get()) : start;
        const Engine::Vector3 middle = MiddlePoint(start, end);
        for (float elapsed = 0; elapsed < FlyTime; elapsed += Engine::Time::deltaTime()) {
            const float t = Eased(FlyInterpolation, std::min(1.0f, elapsed / std::max(FlyTime, 1e-4f)));
            // Each leg takes half of t, stretched to 0..1. At t = 0.25 the effect is halfway along
            // the first leg, and at t = 0.5 both formulas give the middle point, so there is no
            // jump.
            const Engine::Vector3 at = t < 0.5f ? Lerp(start, middle, t * 2) : Lerp(middle, end, t * 2 - 1);
            if (fly) {
                fly->transform()->SetPosition(at);
            }
            co_await Engine::NextFrame{};
        }
        if (fly) {
            // The loop ends before t reaches 1, so the exact end point is set here.
            fly->transform()->SetPosition(end);
        }
    } else {
        co_await Engine::WaitForSeconds{FlyTime};
    }
    if (callback) {
        callback(data);
    }
    // Lowered after the callback, so isFlyDone stays false while the landing is being handled.
    // Nothing may leave the routine between the two counts, or waiters on the counter would never
    // go on.
    Count(-1);
    if (fly) {
        // Its particles die out while it lingers.
        if (auto* particles = fly->GetComponent<Engine::ParticleEffect>()) {
            particles->Stop();
        }
        Engine::Object::Destroy(fly.Get(), FlyTime);
    }
}

void BattleHudVFXController::AbilityGemTreatment(Engine::GameObject* gem, bool overrideColor, GXProto::GemType gemType) {
    const GXProto::PZGameGridCell* cell = gem ? gem->GetComponent<GXProto::PZGameGridCell>() : nullptr;
    GXProto::PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    if (!block) {
        return;
    }
    const GXProto::SharedSpritesHolderGX* sprites =
        GXProto::SharedSpritesHolderGX::HasInstance() ? GXProto::SharedSpritesHolderGX::Instance() : nullptr;
    // Without the shared sprites there is no colour to look up, so even an override glows white
    // and the picture stays as it was.
    const Engine::Color colour = overrideColor && sprites ? sprites->GetGemColor(gemType) : Engine::Color::white();
    if (GXProto::BattleVFXController::HasInstance()) {
        GXProto::BattleVFXController::Instance()->TargetGemPreglow(cell, colour);
    }
    if (overrideColor && sprites) {
        if (auto* image = block->gameObject()->GetComponent<Engine::Image>()) {
            if (auto sprite = sprites->GetGemSprite(gemType)) {
                image->SetSprite(std::move(sprite));
            }
        }
        ParticleCanvasController* canvas =
            ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
        if (canvas && sprites->AbilityGems.destroyVfx) {
            if (Engine::GameObject* burst = canvas->SpawnVFX(sprites->AbilityGems.destroyVfx.Get())) {
                Engine::Vector3 at = GXProto::ParticleCanvasControllerExtensions::GetProjectedUIPos(
                    canvas, block->transform()->position(), nullptr, nullptr);
                at.z = 0;
                burst->transform()->SetPosition(at);
            }
        }
    }
    StartRoutine(ShakeScale(Engine::Ref<Engine::GameObject>(block->gameObject())), "GemShake");
}

Engine::Routine BattleHudVFXController::ShakeScale(Engine::Ref<Engine::GameObject> target) {
    if (!target) {
        co_return;
    }
    const Engine::Vector3 rest = target->transform()->localScale();
    // A shake that dies away. Its amount of 1.3 is read as a factor on the rest scale (a swing of
    // up to 30 %): a swing of 1.3 itself about a unit scale would turn the gem inside out.
    for (float elapsed = 0; elapsed < kShakeSeconds; elapsed += Engine::Time::deltaTime()) {
        const float t = elapsed / kShakeSeconds;
        // The sign flips every sixtieth of a second of elapsed time, whatever the frame rate. At 0
        // s the swing is +0.3, so the scale is 1.3 times rest; at 0.125 s it is -0.15, so 0.85
        // times rest.
        const float swing = (kShakeAmount - 1.0f) * (1.0f - t) * (int(elapsed * 60.0f) % 2 == 0 ? 1.0f : -1.0f);
        if (!target) {
            co_return;
        }
        target->transform()->SetLocalScale({rest.x * (1 + swing), rest.y * (1 + swing), rest.z * (1 + swing)});
        co_await Engine::NextFrame{};
    }
    if (target) {
        // The last swing is seldom exactly zero, so the stored scale is put back.
        target->transform()->SetLocalScale(rest);
    }
}
