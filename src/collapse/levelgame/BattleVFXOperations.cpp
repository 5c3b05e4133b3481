// The effect controller's colouring and timed operations, and the flights of trails.
#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "battle/ui/BattleStageComponents.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/levelgame/TrailVFXSet.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvUtils.h"
#include "engine/components/Animator.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/components/Tween.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Gradient.h"

namespace GXProto {

namespace {

// Without a running game the board counts as not silenced.
bool BoardSilenced() { return PZGame::HasInstance() && PZGame::Instance() && PZGame::Instance()->ForceSilent; }

ParticleCanvasController* Canvas() {
    return ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
}

// Runs during static initialisation and enters both landings under the names that PlaySingleTrail
// writes into the move's oncomplete. The strings must stay the same in both places, because the
// tween finds the method by name.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<BattleVFXController, BattleVFXController::TrailLanding>(
        "PlayDestVFX", &BattleVFXController::PlayDestVFX);
    Engine::Methods::Register<BattleVFXController, BattleVFXController::TrailLanding>(
        "PlayDestVFX_HideImmediately", &BattleVFXController::PlayDestVFX_HideImmediately);
    return true;
}();

Engine::Ref<Engine::GameObject> LandedTrail(const std::any& element) {
    // any_cast matches only the exact stored type, so a reference and a raw pointer need a test
    // each. PlaySingleTrail stores the reference.
    if (const auto* ref = std::any_cast<Engine::Ref<Engine::GameObject>>(&element))
        return *ref;
    if (const auto* raw = std::any_cast<Engine::GameObject*>(&element))
        return *raw;
    return {};
}

std::shared_ptr<TrailVFXSet> LandedSet(const std::any& element) {
    const auto* set = std::any_cast<std::shared_ptr<TrailVFXSet>>(&element);
    return set ? *set : nullptr;
}

} // namespace

void BattleVFXController::ColorizeVFX(Engine::GameObject* obj, Engine::Color color, bool playParticleSystems) {
    if (!obj) {
        return;
    }
    // The same colour at both ends keeps the hue constant along the gradient; only the alpha keys,
    // taken from each effect, vary.
    const std::vector<Engine::GradientColorKey> keys{{color, 0}, {color, 1}};
    for (Engine::ParticleEffect* system : obj->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        system->startColor = {color.r, color.g, color.b, system->startColor.a};
        if (system->trails.enabled) {
            Engine::Gradient gradient;
            gradient.SetKeys(keys, system->trails.colorOverLifetime.alphaKeys);
            // Both gradients get the lifetime's alpha keys, so the alpha that colorOverTrail had
            // of its own is replaced.
            system->trails.colorOverTrail = gradient;
            system->trails.colorOverLifetime = gradient;
        }
        if (playParticleSystems) system->Play();
    }
    // Unlike the particle systems above, trail emitters on inactive children are left as they are.
    for (Engine::TrailEmitter* trail : obj->GetComponentsInChildren<Engine::TrailEmitter>(false)) {
        trail->colorGradient.SetKeys(keys, trail->colorGradient.alphaKeys);
    }
}

void BattleVFXController::ColorizeVFXToGem(Engine::GameObject* obj, GemType gemType) {
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    // White stands in when there is no holder to name the gem's colour. Playback is left alone, so
    // particles already in flight keep the colour they started with.
    ColorizeVFX(obj, holder ? holder->GetGemColor(gemType) : Engine::Color::white(), false);
}

Engine::Routine BattleVFXController::DelayActivate(float delay, Engine::Ref<Engine::GameObject> obj, bool start) {
    if (obj) obj->SetActive(start);
    co_await Engine::WaitForSeconds{delay};
    // Tested again after the wait, since the object may be gone by then. With start true and a
    // delay of 2 the object is on at once and off 2 seconds later.
    if (obj) obj->SetActive(!start);
}

Engine::Routine BattleVFXController::VFXSwitch(bool onoff, Engine::Ref<Engine::GameObject> vfxObj, float delay) {
    co_await Engine::WaitForSeconds{delay};
    if (vfxObj) vfxObj->SetActive(onoff);
}

Engine::Routine BattleVFXController::DelayDestroyObj(Engine::Ref<Engine::GameObject> obj, float delay) {
    co_await Engine::WaitForSeconds{delay};
    if (obj) Destroy(obj.Get());
}

Engine::Routine BattleVFXController::PrefabFinish(Engine::Ref<Engine::GameObject> vfxPrefab, bool silent,
                                                  float destroyDelay) {
    if (!vfxPrefab) {
        co_return;
    }
    if (silent || BoardSilenced()) {
        // Immediate, so the object is already gone when the routine ends and nothing of it shows
        // in a silenced board.
        Engine::Object::DestroyImmediate(vfxPrefab.Get());
        co_return;
    }
    if (Engine::Animator* animator = vfxPrefab->GetComponentInChildren<Engine::Animator>()) {
        animator->SetTrigger("Trigger");
    }
    const PropParamScript* prop = vfxPrefab->GetComponent<PropParamScript>();
    if (prop && prop->destroyVFX) {
        // Copied out before the wait: prop belongs to the effect, which may be destroyed in the
        // meantime, and must not be read afterwards.
        Engine::Ref<Engine::GameObject> destroyVfx = prop->destroyVFX;
        co_await GXGameBoard::WaitForSecondsOrSkip(0.35f);
        if (destroyVfx) destroyVfx->SetActive(true);
    }
    // The delay counts from here, after the wait for the destroy effect. With such an effect and a
    // destroyDelay of 1 the object goes about 1.35 s after its trigger, or about 1 s after it when
    // the wait is skipped.
    if (destroyDelay >= 0 && vfxPrefab) {
        Destroy(vfxPrefab.Get(), destroyDelay);
    }
}

float BattleVFXController::GetPropTimer(const Engine::GameObject* propObj, float defaultTime) {
    if (!propObj) {
        return 0;
    }
    const PropParamScript* prop = propObj->GetComponent<PropParamScript>();
    return prop ? prop->WaitTime : defaultTime;
}

// Makes or borrows the trail object, puts it at the set's start and leaves the rest to tweens that
// run side by side: the move, the spin and the scale steps. The move's end calls one of the two
// landings by name. The count of trails in flight is not raised here; a caller that wants it
// counted does so itself.
Engine::GameObject* BattleVFXController::PlaySingleTrail(const std::shared_ptr<TrailVFXSet>& set,
                                                         Engine::GameObject* attachObj, bool, bool hideObjectImmediately,
                                                         Engine::Vector3 offset) {
    if (!set) {
        return nullptr;
    }
    ParticleCanvasController* canvas = Canvas();
    Engine::GameObject* trail = nullptr;
    if (set->TrailVFX) {
        trail = ParticleCanvasControllerExtensions::SpawnVFX(canvas, set->TrailVFX.Get(),
                                                             static_cast<Engine::Transform*>(nullptr), true);
    } else if (!attachObj) {
        return nullptr;
    }
    // A carried object flies even when the set names no trail of its own (or the spawn gave
    // nothing): otherwise it would stay where it started and its icon would wait for it forever.
    if (!trail) {
        // The parent is the canvas's spawn point, else the canvas, else this controller, so a
        // carried object gets a trail even without a canvas.
        Engine::Transform* parent = canvas ? (canvas->VFXSpawnPoint ? canvas->VFXSpawnPoint.Get() : canvas->transform())
                                           : transform();
        trail = Engine::GameObject::Create((attachObj ? attachObj->name : std::string("Trail")) + "_trail", parent);
    }
    if (set->useTrailColor) {
        ColorizeVFX(trail, set->TrailColor, true);
    }
    if (attachObj) {
        attachObj->transform()->SetParent(trail->transform(), false);
        // The carried object sits exactly on the trail, so moving, turning and scaling the trail
        // does the same to it.
        attachObj->transform()->SetLocalPosition({0, 0, 0});
    }
    // The offset is added to the set itself, so it adds up when the same set is played again: a
    // start x of 10 with an offset of 5 gives 15, then 20. The path below is computed from the
    // moved start.
    set->StartPos = {set->StartPos.x + offset.x, set->StartPos.y + offset.y, set->StartPos.z + offset.z};
    trail->transform()->SetPosition(set->StartPos);
    const std::vector<Engine::Vector3> path = set->CalculateSplineControlPoints({0, 0, 0});
    const float flyTime = set->CalculateFlyTime(nullptr);

    Engine::TweenArgs move;
    move.path = path;
    move.movetopath = set->curveType == TrailVFXSet::CurveType::New;
    // The move ends a little before the full fly time, so the landing runs before a caller that
    // waits for the whole of it: with a fly time of 2 the trail lands at 1.9.
    // PlayObjectiveTrailVFX relies on this, as it destroys the trail after its wait.
    move.time = 0.95f * flyTime;
    move.easeType = Engine::EaseType::linear;
    move.oncomplete = hideObjectImmediately ? "PlayDestVFX_HideImmediately" : "PlayDestVFX";
    move.oncompletetarget = gameObject();
    // The pair's element types must match what LandedTrail and LandedSet cast to. Holding the set
    // here keeps it alive until the landing, even if the caller lets go of it.
    move.oncompleteparams = TrailLanding{Engine::Ref<Engine::GameObject>(trail), set};
    Engine::Tween::MoveTo(trail, move);
    if (set->SpinSpeed != 0) {
        Engine::TweenArgs spin;
        // The spin is timed by the set's FlyTime field, not by the computed flyTime of the move.
        // SpinSpeed 90 with FlyTime 2 turns by an amount of 180 around z.
        spin.amount = Engine::Vector3{0, 0, set->SpinSpeed * set->FlyTime};
        spin.time = set->FlyTime;
        spin.easeType = Engine::EaseType::linear;
        Engine::Tween::RotateBy(trail, spin);
    }
    if (set->scaleValues && !set->scaleValues->empty()) {
        const std::vector<float>& steps = *set->scaleValues;
        const float z = trail->transform()->localScale().z;
        trail->transform()->SetLocalScale({steps[0], steps[0], z});
        const std::size_t k = steps.size();
        // The first value is applied at once and every later one gets a tween that starts in its
        // turn but ends with the flight. With values {1, 2, 0.5} and a flyTime of 2, the tween to
        // 2 has delay 0 and time 2, the one to 0.5 has delay 1 and time 1. A single value skips
        // the loop, so k - 1 is never zero in the division.
        for (std::size_t i = 1; i < k; ++i) {
            Engine::TweenArgs scale;
            scale.scale = Engine::Vector3{steps[i], steps[i], z};
            scale.delay = flyTime * float(i - 1) / float(k - 1);
            scale.time = flyTime - scale.delay;
            scale.easeType = Engine::EaseType::linear;
            Engine::Tween::ScaleTo(trail, scale);
        }
    }
    return trail;
}

void BattleVFXController::PlayDestVFX(TrailLanding param) {
    // The flags differ between the two landings: here the trail counts as a character's and stays
    // visible, while the other landing hides it at once. Both use a delay of 1 second.
    StartRoutine(DelayVFXDestroy(LandedTrail(param.first), 1, LandedSet(param.second), true, false));
}

void BattleVFXController::PlayDestVFX_HideImmediately(TrailLanding param) {
    StartRoutine(DelayVFXDestroy(LandedTrail(param.first), 1, LandedSet(param.second), false, true));
}

Engine::Routine BattleVFXController::DelayVFXDestroy(Engine::Ref<Engine::GameObject> obj, float delay,
                                                     std::shared_ptr<TrailVFXSet> set, bool isCharacterTrail,
                                                     bool hideObjectImmediately) {
    // Every landing lowers the count, also for trails that nobody counted, so it can fall below
    // zero. That is why isTrailDone tests for less than 1 and not for 0.
    --doneTrailCount;
    if (hideObjectImmediately && obj) {
        obj->SetActive(false);
    }
    if (set && set->DestVFX) {
        Engine::GameObject* landing = ParticleCanvasControllerExtensions::SpawnVFX(
            Canvas(), set->DestVFX.Get(), static_cast<Engine::Transform*>(nullptr), true);
        if (landing) {
            // When the trail is already gone, the landing effect stays at the canvas's spawn
            // point.
            if (obj) landing->transform()->SetPosition(obj->transform()->position());
            if (set->useTrailColor) ColorizeVFX(landing, set->TrailColor, false);
        }
    }
    // A trail that is not a character's fades its own material copy out before it goes.
    Engine::TrailEmitter* emitter =
        set && set->TrailVFX && !isCharacterTrail && obj ? obj->GetComponentInChildren<Engine::TrailEmitter>(false) : nullptr;
    if (emitter && emitter->sharedMaterial) {
        Engine::Ref<Engine::TrailEmitter> kept = emitter;
        // Other emitters may share the material, so the fade works on a copy and leaves their tint
        // alone.
        auto copy = std::make_shared<Engine::Material>(*emitter->sharedMaterial);
        emitter->sharedMaterial = copy;
        co_await Engine::WaitForSeconds{delay * 0.5f};
        // Checked after the wait: the emitter may be gone or wear another material by now, and
        // then there is nothing to fade.
        if (kept && kept->sharedMaterial == copy) {
            StartRoutine(FadeInOutMaterial(copy, delay * 0.5f, false));
        }
        co_await Engine::WaitForSeconds{delay * 0.5f};
    }
    // This wait follows the fade as well. With a delay of 1, a trail that fades goes after 2
    // seconds (0.5 before the fade, 0.5 for it, 1 here), any other after 1.
    co_await Engine::WaitForSeconds{delay};
    if (obj) Destroy(obj.Get());
}

Engine::Routine BattleVFXController::PlayObjectiveTrailVFX(Engine::Ref<ObjectiveTrailScript> trailScript,
                                                           std::function<void(Engine::GameObject*)> doneCallback,
                                                           Engine::Ref<Engine::GameObject> doneCallbackParam,
                                                           Engine::Vector3 offset) {
    // Nothing to fly: the caller still hears back, so its goal icon does not wait for ever.
    if (!trailScript) {
        if (doneCallback) doneCallback(doneCallbackParam.Get());
        co_return;
    }
    std::shared_ptr<TrailVFXSet> set = trailScript->ObjectiveTrailSet;
    // A script without a set flies on a default one rather than leaving its object behind.
    if (!set) {
        set = std::make_shared<TrailVFXSet>();
    }
    // The script's own object is what the trail carries, and it becomes the trail's child, so
    // destroying the trail below takes it along.
    Engine::Ref<Engine::GameObject> trail = PlaySingleTrail(set, trailScript->gameObject(), false, true, offset);
    co_await GXGameBoard::WaitForSecondsOrSkip(set->CalculateFlyTime(nullptr));
    if (trail) {
        Destroy(trail.Get());
    }
    if (doneCallback) {
        // The parameter may have been destroyed during the flight, so the callback has to cope
        // with a null object.
        doneCallback(doneCallbackParam.Get());
    }
}

Engine::Routine BattleVFXController::FadeInOutMaterial(std::shared_ptr<Engine::Material> material, float duration,
                                                       bool fadeIn) {
    static constexpr const char* kTint = "_TintColor";
    if (!material || !material->HasProperty(kTint)) {
        co_return;
    }
    const Engine::Color c = material->GetColor(kTint);
    // The alpha is read once, before the first change, and is the upper end of both directions.
    // Fading out from 0.8 over 2 seconds gives 0.8 - 0.8 * 0.25 = 0.6 after half a second.
    const float a = c.a == 0 ? 0.5f : c.a;
    const float from = fadeIn ? 0.0f : a;
    const float to = fadeIn ? a : 0.0f;
    float elapsed = 0;
    for (;;) {
        elapsed += Engine::Time::deltaTime();
        // A duration of zero or less counts as complete on the first pass, which also avoids the
        // division.
        const float r = duration > 0 ? elapsed / duration : 1.0f;
        material->SetColor(kTint, {c.r, c.g, c.b, from + (to - from) * std::clamp(r, 0.0f, 1.0f)});
        // Yields before the end test, so the final alpha is set and stands for a frame before the
        // routine ends.
        co_await Engine::NextFrame{};
        if (r >= 1) {
            co_return;
        }
    }
}

Engine::Routine BattleVFXController::ElectricityFlowSetup(std::shared_ptr<TrailVFXSet> set) {
    ParticleCanvasController* canvas = Canvas();
    Engine::GameObject* beam = set && set->ConstantFlowVFX && canvas ? canvas->SpawnVFX(set->ConstantFlowVFX.Get()) : nullptr;
    if (beam) {
        // Kept off while its parts are sized and turned, so that no half-placed beam shows; it is
        // switched on at the end.
        beam->SetActive(false);
        beam->transform()->SetPosition(set->StartPos);
        ColorizeVFX(beam, set->TrailColor, false);
        const float dx = set->DestPos.x - set->StartPos.x, dy = set->DestPos.y - set->StartPos.y;
        // Half the distance in the x-y plane, from which the edge pieces get their size. From {0,
        // 0} to {300, 400} the distance is 500 and h is 250, which gives a radiusSpeedMax of 375,
        // a radius of 230 and a local z of 490.
        const float h = std::sqrt(dx * dx + dy * dy) / 2;
        // The beam's edge pieces stretch over the distance; its other system sits at the end.
        Engine::ParticleEffect* endPiece = nullptr;
        for (Engine::ParticleEffect* system : beam->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
            if (system->shape.shapeType != Engine::ParticleEffect::ShapeModule::Shape::SingleSidedEdge) {
                // When several systems are not edges, the last one found becomes the end piece.
                endPiece = system;
                continue;
            }
            system->shape.radiusSpeedMin = 0;
            system->shape.radiusSpeedMax = h / 100 * 150;
            system->shape.radius = h - 20;
            Engine::Vector3 local = system->transform()->localPosition();
            local.z = 2 * h - 10;
            system->transform()->SetLocalPosition(local);
            // A radius below 5 means that the ends are less than 50 apart, too close for an edge
            // piece; the end piece still shows.
            if (system->shape.radius < 5) {
                system->gameObject()->SetActive(false);
            }
        }
        const Engine::Vector3 from = beam->transform()->position();
        const Engine::Vector3 toward{set->DestPos.x - from.x, set->DestPos.y - from.y, set->DestPos.z - from.z};
        beam->transform()->SetRotation(Engine::Quaternion::LookRotation(toward, Engine::Vector3{-1, 0, 0}));
        // Pushed back in depth only after the direction was taken from the old position, so the
        // shift does not tilt the beam.
        beam->transform()->SetPosition({from.x, from.y, from.z + 300});
        if (endPiece) {
            // The end piece is a child, so it is placed after the beam has been turned and moved,
            // which would otherwise carry it off the destination. The world position goes first,
            // then its local x alone is overwritten.
            endPiece->transform()->SetPosition(set->DestPos);
            Engine::Vector3 local = endPiece->transform()->localPosition();
            local.x = 20;
            endPiece->transform()->SetLocalPosition(local);
        }
        beam->SetActive(true);
    }
    // Waits the frame even when there is no beam, so callers can treat both cases alike.
    co_await Engine::NextFrame{};
}

Engine::Routine BattleVFXController::PlayBlenderTrailVFX(Engine::Ref<PZGameGridCell> start, Engine::Ref<PZGameGridCell> dest,
                                                        std::function<void()> stretchDoneCallback) {
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    std::shared_ptr<TrailVFXSet> set = holder ? holder->BlenderTrailSet : nullptr;
    if (start && dest && set) {
        const ParticleCanvasController* canvas = Canvas();
        const Engine::Vector3 from = ParticleCanvasControllerExtensions::GetProjectedUIPos(
            canvas, start->transform()->position(), puzzleCam.Get(), uiParticleCam.Get());
        const Engine::Vector3 to = ParticleCanvasControllerExtensions::GetProjectedUIPos(
            canvas, dest->transform()->position(), puzzleCam.Get(), uiParticleCam.Get());
        // The holder needs no test of its own here, because a set was found only if there is a
        // holder. A destination without a block takes the colour for None.
        const Engine::Color color = holder->GetGemColor(dest->block ? dest->block->gemType : GemType::None);
        // The set belongs to the holder and is not copied, so each call overwrites the path and
        // colour of the call before.
        set->SetTrailParam(from, to, 1.0f, -0.2f, color, true);
        Engine::RoutineHandle beam = StartRoutine(ElectricityFlowSetup(set));
        // The trail starts only after the beam is set up, since both read the same set.
        while (beam.IsRunning()) {
            co_await Engine::NextFrame{};
        }
        PlaySingleTrail(set, nullptr, false, false, {0, 0, 0});
        const float began = Engine::Time::time();
        // The destination and its block are tested each frame, as either can disappear while the
        // trail flies; a silenced board ends the wait too.
        while (Engine::Time::time() - began < BlenderTrailFlyTime && dest && dest->block && !BoardSilenced()) {
            co_await Engine::NextFrame{};
        }
    }
    // Outside the test above, so the callback also comes, after the same 0.7 s, when a cell or the
    // set is missing and nothing was shown.
    if (stretchDoneCallback) {
        co_await Engine::WaitForSeconds{0.7f};
        stretchDoneCallback();
    }
}

// Has to run before a volley's first trail, because it resets the count. With allTrailsSpawned
// cleared, isTrailDone stays false until that flag is set again.
void BattleVFXController::SetupAbilityTrailTargets(std::vector<Engine::Ref<Engine::GameObject>> targets) {
    abilityTrailTargets = std::move(targets);
    doneTrailCount = 0;
    allTrailsSpawned = false;
}

Engine::Routine BattleVFXController::TrailAbilityTargetSetup(Engine::Ref<Engine::Object> obj,
                                                            std::shared_ptr<TrailVFXSet> set, float interval, int index) {
    // The cast gives null for an empty reference and for an object that is not a component; the
    // routine then ends at once, without waiting the interval.
    const auto* component = dynamic_cast<const Engine::Component*>(obj.Get());
    if (!component || !set) {
        co_return;
    }
    Engine::Vector3 point = component->transform()->position();
    if (const auto* cell = dynamic_cast<const PZGameGridCell*>(component)) {
        if (cell->block) {
            point = cell->block->transform()->position();
        } else if (const Engine::Image* image = cell->mainImage()) {
            const Engine::RectTransform* rect = image->rectTransform();
            // The middle of the picture's rectangle in world space; its transform's own position
            // is the pivot, which need not be the middle.
            point = rect ? rect->TransformPoint(Engine::Vector3{rect->rect().center().x, rect->rect().center().y, 0})
                         : image->transform()->position();
        }
    }
    // The camera is looked up by the target's layer instead of using puzzleCam, because a target
    // need not be on the board.
    const Engine::Camera* seen = OrvCore::OrvUtils::FindCameraForLayer(component->gameObject()->layer);
    const ParticleCanvasController* canvas = Canvas();
    const Engine::Vector3 dest = ParticleCanvasControllerExtensions::GetProjectedUIPos(canvas, point, seen, uiParticleCam.Get());
    set->SetTrailParam({0, 0, 0}, dest, 0.5f, -0.2f, Engine::Color::white(), false);
    // Only the volley's first trail raises the count. With five targets it goes to 1, and the
    // first landing brings it back to 0. If no trail was made, nothing is counted, as no landing
    // would follow.
    if (PlaySingleTrail(set, nullptr, true, false, {0, 0, 0}) && index == 0) {
        ++doneTrailCount;
    }
    if (interval > 0) {
        co_await Engine::WaitForSeconds{interval};
    }
}

Engine::GameObject* BattleVFXController::SpawnBlenderSpinPrefab(PZGameBlock* block, GemType dominantGemType,
                                                                int powerEffectType, bool useBlockPosition) const {
    if (!block) {
        return nullptr;
    }
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    if (!holder) {
        return nullptr;
    }
    constexpr int kClearBoard = 9;
    // A board clear without a rainbow template falls back to the spin of the dominant colour, like
    // the other power types.
    const Engine::GameObject* spin = powerEffectType == kClearBoard && holder->rainbowSpinVfx
                                         ? holder->rainbowSpinVfx.Get()
                                         : holder->GetColorClearSpinVfx(dominantGemType);
    Engine::GameObject* shown =
        spin ? ParticleCanvasControllerExtensions::SpawnVFX(Canvas(), spin, static_cast<Engine::Transform*>(nullptr), true)
             : nullptr;
    if (!shown) {
        return nullptr;
    }
    if (useBlockPosition) {
        shown->transform()->SetPosition(GetUIParticleCamPos(block->transform()->position()));
    } else {
        // Only the height is changed; x and z stay as the spawn point gave them.
        Engine::Vector3 local = shown->transform()->localPosition();
        local.y = 40;
        shown->transform()->SetLocalPosition(local);
    }
    return shown;
}

} // namespace GXProto
