/*
 * Spawns one effect through the particle canvas whenever Trigger runs, and a pointer click simply
 * calls Trigger. Awake must have prepared the template first. SpawnVFX places the effect by the
 * canvas's defaults, after which Trigger applies its own parent, depth and layer.
 */
#include "content/fx/UISpawnVFXOnClick.h"

#include "content/OrvPrefabManager.h"
#include "content/fx/ParticleCanvasController.h"

using namespace Engine;

void UISpawnVFXOnClick::Awake() {
    // The template gets the loader's fix-ups; only an object template is kept.
    GameObject* prefab = OrvCore::OrvPrefabManager::FixPrefab(VFXPrefab.Get());
    // Anything that is not a template becomes null, and SpawnVFX then returns nullptr, so a
    // trigger shows nothing.
    VFXPrefab = prefab && prefab->isTemplate() ? prefab : nullptr;
}

void UISpawnVFXOnClick::OnPointerClick(PointerEventData&) {
    Trigger();
}

void UISpawnVFXOnClick::Trigger() {
    ParticleCanvasController* canvas = ParticleCanvasController::Instance();
    if (!canvas) {
        return;
    }
    Transform* parent = nullptr;
    if (!SpawnPoint) {
        SpawnPoint = canvas->VFXSpawnPoint.Get();
        parent = canvas->transform();
    } else {
        parent = UseUICanvas ? SpawnPoint.Get() : canvas->transform();
    }
    GameObject* spawned = canvas->SpawnVFX(VFXPrefab.Get(), SpawnPoint.Get());
    mSpawnedObject = spawned;
    if (!spawned || !parent) {
        return;
    }
    // SpawnVFX has already put the effect on the canvas; this moves it to the chosen parent
    // without shifting it in the world. The depth is then taken from this component's spawn point,
    // which may differ from the canvas's default.
    spawned->transform()->SetParent(parent, true);
    if (Transform* point = SpawnPoint.Get()) {
        Vector3 p = spawned->transform()->position();
        p.z = point->position().z;
        spawned->transform()->SetPosition(p);
    }
    // The effect and everything under it draw on the parent's layer.
    const int layer = parent->gameObject()->layer;
    spawned->ForEachInHierarchy([layer](GameObject& go) { go.layer = layer; });
}
