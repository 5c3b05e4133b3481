// Two small helpers of the city scene: the scene's own input event system gives way when the city
// is loaded into another scene (whose event system then is the only one), and a demo tile follows
// a building on the city's canvas.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

class CityDebugScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> EventSystemObject;
    void Awake() override;
};

class CityDemoBuildlingTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> BuildingToAttach;
    void Init(Engine::GameObject* building) { BuildingToAttach.Reset(building); }
    // After the camera and the buildings have moved.
    void LateUpdate() override;
};
