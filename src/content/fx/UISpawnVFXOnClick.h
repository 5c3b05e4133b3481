// Spawns a visual effect on the particle canvas when its tween group plays or its object is clicked.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"
#include "ui/tweens/UITweenPlayTrigger.h"

class UISpawnVFXOnClick : public UITweenPlayTrigger, public Engine::IPointerClickHandler {
public:
    // The effect's object template.
    Engine::Ref<Engine::GameObject> VFXPrefab;
    Engine::Ref<Engine::Transform> SpawnPoint;
    bool UseUICanvas = false;
    Engine::Ref<Engine::GameObject> mSpawnedObject;

    void Awake() override;
    void Trigger() override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
};
