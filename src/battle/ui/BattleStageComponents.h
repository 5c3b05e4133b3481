// Scene pieces of a battle stage: props that flip or turn to suit a stage, props' timing and
// effects, a stage logo, the effect templates of the board, a combo of abilities, a stamp effect
// on a board cell, and a background model whose waves of spawn points show one wave at a time.
#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "battle/abilities/AbilityState.h" // AbilityObjectiveRequirement: one record for both
#include "engine/components/Animator.h"
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Animator;
class GameObject;
class Transform;
} // namespace Engine

class PropOptionScript : public Engine::Behaviour {
public:
    struct PropList {
        Engine::Ref<Engine::GameObject> FlipObj;
        Engine::Vector3 AxisToFlip = Engine::Vector3::one();
        Engine::Vector3 ObjRotation = Engine::Vector3::zero();
    };
    Engine::Vector3 FlipAxis = Engine::Vector3::one();
    Engine::Vector3 NewRotation = Engine::Vector3::zero();
    std::vector<Engine::Ref<Engine::GameObject>> FlipObjects;
    std::vector<PropList> Prop_List;

    // Every object of FlipObjects scaled by FlipAxis (unless it is (1, 1, 1)) and turned to
    // NewRotation (unless it is zero).
    void Flip();
    // The same per entry of Prop_List with its own axis (skipped also when zero) and rotation.
    void FlipIndividual();
};

class PropParamScript : public Engine::Behaviour {
public:
    float WaitTime = 1.0f;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> impactVFX;
    Engine::Ref<Engine::GameObject> destroyVFX;
};

class PropVfxDisplay : public Engine::Behaviour {
public:
    bool displayVfx = false;
    bool DisplayVfx() const { return displayVfx; }
};

// Shows its effects as the nearest display switch above it says; without one it leaves them.
class PropVfxObject : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> propVfx;
    void Start() override;
};

class StagePropScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::MeshRenderer> LogoRender;
};

class PrototypeAbilityCombo : public Engine::Behaviour {
public:
    std::vector<AbilityObjectiveRequirement> Objectives;
};

// One stamp effect placed on a board cell (the cell is the board's own object).
class StampInfo {
public:
    Engine::Ref<Engine::Component> gc;
    Engine::Ref<Engine::Transform> stampTarget;
    Engine::Vector3 stampPos = Engine::Vector3::zero();
    Engine::Ref<Engine::GameObject> flyObj;
    Engine::Ref<Engine::GameObject> stampObj;
};

class BattleVFXContainerScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> GemMatch_LowRezPrefab;
    Engine::Ref<Engine::GameObject> Blast_HiRezPrefab;
    Engine::Ref<Engine::GameObject> Blast_LowRezPrefab;
    Engine::Ref<Engine::GameObject> GemAdd_HiRezPrefab;
    Engine::Ref<Engine::GameObject> GemAdd_LowRezPrefab;
    Engine::Ref<Engine::GameObject> GemFly_HiRezPrefab;
    Engine::Ref<Engine::GameObject> GemFly_LowRezPrefab;
};

struct OnFlyFXDoneCallbackData {
    Engine::Ref<Engine::Component> target;
    float amount = 0;
    int multiplier = 0;
    std::any param;
};
// Called when a flying effect reaches its HUD target.
using FlyFXDoneCallback = std::function<void(const OnFlyFXDoneCallbackData&)>;

class DovBattleBGModel : public Engine::Behaviour {
public:
    struct CameraWaveSpawnPoints {
        std::vector<Engine::Ref<Engine::Transform>> CameraSpawnPoints;
        Engine::Ref<Engine::GameObject> WaveSpawnPoint;
    };
    std::vector<Engine::Ref<Engine::MeshRenderer>> BGMeshes;
    std::vector<CameraWaveSpawnPoints> WavePoints;
    Engine::Color characterTintColor{1, 1, 1, 1};

    // Collects the renderers below it and hides the camera spawn points of every wave but the first.
    void Awake() override;
    void WaveStart(int wave);
    // Hides the camera spawn points of the wave before (nothing for wave 0).
    void PrevWaveEnd(int wave);
    // That wave's entries; none for a wave beyond the list.
    Engine::GameObject* GetWaveSpawnPoint(int wave) const;
    const std::vector<Engine::Ref<Engine::Transform>>* GetCameraPositionObjects(int wave) const;
    void HideInactiveWaves(int currentWave);
    void ShowComingWaveProps(int currentWave);
    // Every object below the given one (inactive ones and the given one included), except the
    // model's own object, shown or hidden.
    void ShowChildren(Engine::GameObject* object, bool show);

private:
    void ShowCameraPoints(int wave, bool show);
    bool HasWave(int wave) const { return wave >= 0 && wave < int(WavePoints.size()); }
};
