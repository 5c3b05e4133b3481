/*
 * Flips and turns stage props, switches prop effects, and shows or hides the objects of a
 * background's waves. The background model starts with the camera points of wave 0 showing;
 * WaveStart and PrevWaveEnd then move that on, one showing and the other hiding. The objects under
 * the waves' spawn points are switched separately, by HideInactiveWaves and ShowComingWaveProps.
 */
#include "battle/ui/BattleStageComponents.h"

#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace {
void FlipOne(Engine::GameObject* object, Engine::Vector3 axis, Engine::Vector3 rotation, bool skipZeroAxis) {
    if (!object) {
        return;
    }
    Engine::Transform* t = object->transform();
    if (axis != Engine::Vector3::one() && !(skipZeroAxis && axis == Engine::Vector3::zero())) {
        // The scale is multiplied, so a second flip undoes the first: a scale of (2, 1, 1) with
        // axis (-1, 1, 1) becomes (-2, 1, 1), then (2, 1, 1) again. The rotation below is set
        // outright, so repeating it changes nothing.
        t->SetLocalScale(Engine::Vector3::Scale(t->localScale(), axis));
    }
    if (rotation != Engine::Vector3::zero()) {
        t->SetLocalEulerAngles(rotation);
    }
}
} // namespace

void PropOptionScript::Flip() {
    for (const auto& object : FlipObjects) {
        FlipOne(object.Get(), FlipAxis, NewRotation, false);
    }
}

void PropOptionScript::FlipIndividual() {
    for (const PropList& entry : Prop_List) {
        FlipOne(entry.FlipObj.Get(), entry.AxisToFlip, entry.ObjRotation, true);
    }
}

void PropVfxObject::Start() {
    const PropVfxDisplay* display = GetComponentInParent<PropVfxDisplay>(true);
    if (!display) {
        return;
    }
    for (const auto& object : propVfx) {
        if (object) {
            object->SetActive(display->DisplayVfx());
        }
    }
}

void DovBattleBGModel::Awake() {
    // Cleared first so that a repeated call does not list renderers twice.
    BGMeshes.clear();
    for (Engine::MeshRenderer* renderer : GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        BGMeshes.emplace_back(renderer);
    }
    for (int wave = 1; wave < int(WavePoints.size()); ++wave) {
        ShowCameraPoints(wave, false);
    }
}

void DovBattleBGModel::ShowCameraPoints(int wave, bool show) {
    if (!HasWave(wave)) {
        return;
    }
    for (const auto& point : WavePoints[std::size_t(wave)].CameraSpawnPoints) {
        if (point) {
            point->gameObject()->SetActive(show);
        }
    }
}

// Leaves the earlier wave's points showing; PrevWaveEnd with the same number hides them, so for
// wave 2 it hides those of wave 1.
void DovBattleBGModel::WaveStart(int wave) {
    ShowCameraPoints(wave, true);
}

void DovBattleBGModel::PrevWaveEnd(int wave) {
    if (wave > 0) {
        ShowCameraPoints(wave - 1, false);
    }
}

Engine::GameObject* DovBattleBGModel::GetWaveSpawnPoint(int wave) const {
    return HasWave(wave) ? WavePoints[std::size_t(wave)].WaveSpawnPoint.Get() : nullptr;
}

// Points into WavePoints, so it must not be kept across a change to that list.
const std::vector<Engine::Ref<Engine::Transform>>*
DovBattleBGModel::GetCameraPositionObjects(int wave) const {
    return HasWave(wave) ? &WavePoints[std::size_t(wave)].CameraSpawnPoints : nullptr;
}

// Also shows the current wave's objects. A number outside the list hides those of every wave.
void DovBattleBGModel::HideInactiveWaves(int currentWave) {
    for (int wave = 0; wave < int(WavePoints.size()); ++wave) {
        if (Engine::GameObject* point = WavePoints[std::size_t(wave)].WaveSpawnPoint.Get()) {
            ShowChildren(point, wave == currentWave);
        }
    }
}

void DovBattleBGModel::ShowComingWaveProps(int currentWave) {
    if (Engine::GameObject* point = GetWaveSpawnPoint(currentWave)) {
        ShowChildren(point, true);
    }
}

void DovBattleBGModel::ShowChildren(Engine::GameObject* object, bool show) {
    if (!object) {
        return;
    }
    // Inactive objects must be included, or hidden ones could not be shown again. Each object is
    // switched on its own, so showing also turns on those that were off before.
    for (Engine::Transform* t : object->GetComponentsInChildren<Engine::Transform>(true)) {
        if (t->gameObject() != gameObject()) {
            t->gameObject()->SetActive(show);
        }
    }
}
