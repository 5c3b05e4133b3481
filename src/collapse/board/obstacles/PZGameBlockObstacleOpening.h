// Obstacles with a closed and an open state, worn down only while open (the oyster, the mole,
// the safe), and the magic hat whose objective pops out before it flies to the goal icon.
#pragma once
#include <optional>

#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "core/OrvSpring.h"
#include "engine/objects/Routine.h"

namespace GXProto {

class PZGameBlockObstacleOyster : public PZGameBlockObstacle {
public:
    Engine::Ref<Engine::Image> frozenImage;
    Engine::Ref<Engine::Image> popsicleImage;
    Engine::Ref<Engine::GameObject> freezeFXPrefab;
    Engine::Ref<Engine::GameObject> unfreezeFXPrefab;
    Engine::Ref<Engine::GameObject> breakFXPrefab;
    Engine::Ref<OrvCore::OrvSpring> popsicleSpringX;
    Engine::Ref<OrvCore::OrvSpring> popsicleSpringY;
    Engine::Ref<Engine::Transform> topShell;
    float closedAngle = 0;
    float openAngle = -90;
    static constexpr float DAMAGE_SPRING_FORCE_X = 50, DAMAGE_SPRING_FORCE_Y = 150;
    static constexpr float POPSICLE_SPRING_FORCE_X = 50, POPSICLE_SPRING_FORCE_Y = 150;
    float currAngle = 0;
    std::optional<float> targetAngle;
    bool open = false;
    bool tookDamage = false;
    float currProgress = 0;
    float currDir = 0;
    // Freeze and unfreeze effects spawned (for the tests and the log).
    int freezeEffects = 0, unfreezeEffects = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void Open();
    void Close();
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
    void OnBeginTurn() override { tookDamage = false; }
    void OnEndTurn(bool matched) override;
    Engine::GameObject* GetObjectivePrefab() const override;
    void SpawnObjectiveSprites(Engine::GameObject* objectivePrefab, Engine::Vector3 offset) override;
    void UpdateProgress(float progress, float dir);
    // The shell breaks (after the lid opens), the popsicle shows and grows, then flies to the
    // goal icon; what it needs is noted first, since the oyster goes at the end of the frame.
    static Engine::Routine BreakRoutine(PZGameBlockObstacleOyster* oyster, Engine::GameObject* objective,
                                        Engine::Vector3 offset);
};

class PZGameBlockObstacleMole : public PZGameBlockObstacle {
public:
    Engine::Ref<Engine::Transform> mole;
    float inY = -54;
    float outY = -4;
    float currY = 0;
    std::optional<float> targetY;
    bool isOut = false;
    bool tookDamage = false;
    int poppedOutTurnCount = -1;
    bool forceRetract = false;

    void Awake() override;
    void FixedUpdate() override;
    void Out();
    void In();
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
    void OnBeginTurn() override;
    void OnEndTurn(bool matched) override;
};

class PZGameBlockObstacleSafe : public PZGameBlockObstacle {
public:
    Engine::Ref<Engine::GameObject> diamond;
    Engine::Ref<Engine::Transform> safeDoor;
    float closedAngle = 0;
    float openAngle = -90;
    float currAngle = 0;
    std::optional<float> targetAngle;
    bool open = false;
    bool diamondCollected = false;

    void Start() override {
        PZGameBlockObstacle::Start();
        Close();
    }
    void FixedUpdate() override;
    void Open();
    void Close();
    void OnEndTurn(bool matched) override;
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
};

class PZGameBlockObstacleMagicHat : public PZGameBlockObstacle {
public:
    Engine::Ref<OrvCore::OrvSpring> damageSpringX;
    Engine::Ref<OrvCore::OrvSpring> damageSpringY;
    Engine::Vector3 objectiveSpriteOffset{0, 25, 0};
    static constexpr float DAMAGE_SPRING_FORCE_X = 50, DAMAGE_SPRING_FORCE_Y = -1000;

    void Update() override;
    void SpawnObjectiveSprites(Engine::GameObject* objectivePrefab, Engine::Vector3 offset) override;
    // The hat squashes, its objective pops out and flies to the goal icon 0.1 s later.
    static Engine::Routine PopRoutine(PZGameBlockObstacleMagicHat* hat, Engine::GameObject* objective,
                                      Engine::Vector3 offset);
};

} // namespace GXProto
