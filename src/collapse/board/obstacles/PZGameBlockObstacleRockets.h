// Obstacles that fire when their last layer is taken: the rocket flies along its row or column
// and hits every piece in its path; the launcher's missiles steer to their target cells. Each
// projectile holds a directional count on the driver while it flies.
#pragma once
#include <string>
#include <vector>

#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"

namespace GXProto {

class PZGameBlockObstacleRocket : public PZGameBlockObstacle {
public:
    enum class RocketDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

    GemType rocketColor = GemType::Red;
    RocketDirection rocketDirection = RocketDirection::Up;
    Engine::Ref<Engine::GameObject> healthBar;
    Engine::Ref<Engine::Image> healthBarFill;
    Engine::Ref<Engine::Image> healthBarBackground;
    Engine::Ref<Engine::GameObject> rocketExhaust;
    std::vector<std::shared_ptr<Engine::Sprite>> rocketImages;
    float acceleration = 300;
    float maxVelocity = 500;
    bool launched = false;
    bool launchDone = false;
    // The health bar's fill: 1 − counter ÷ startingCounter.
    float healthBarFillAmount = 0;

    void Start() override;
    void OnDestroy() override;
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
    void Launch();
    void UpdateGemText() override;
    void SetupSprite() override;
    void Deserialize(const Engine::Json::Object& map, int gridcellIndex) override;
    // A gem of the rocket's colour destroyed anywhere takes a layer; the last one launches it.
    void OnAnyBlockDestroyed(PZGameBlock* block, DestroyType destroyType, bool silent);

private:
    Engine::Routine LaunchRoutine();
    bool subscribed_ = false;
};

class PZGameBlockObstacleMissiles : public PZGameBlockObstacle {
public:
    std::string targetGridCells;
    Engine::Ref<Engine::GameObject> missilesRoot;
    std::vector<Engine::Ref<Engine::GameObject>> missiles;
    std::vector<Engine::Ref<Engine::GameObject>> missileExhausts;
    DestroyType missileDestroyType = DestroyType::AreaClear;
    float acceleration = 300;
    float maxVelocity = 500;
    // Radians per second.
    float rotateSpeed = 1;
    float DIST_EPSILON = 5;
    float NO_TURN_DURATION = 0.5f;

    void Awake() override;
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
    void Deserialize(const Engine::Json::Object& map, int gridcellIndex) override;
    void ProcessSpawnParams(const std::string& spawnParams) override {
        if (!spawnParams.empty()) {
            targetGridCells = spawnParams;
        }
    }
    // The cells the names give that exist on the board, in order.
    std::vector<PZGameGridCell*> Targets() const;
    void LaunchMissile(Engine::GameObject* missile, PZGameGridCell* gc);
    // The missile's heading turned toward a point by at most maxRadians (length kept).
    static Engine::Vector3 TurnToward(Engine::Vector3 heading, Engine::Vector3 from, Engine::Vector3 to, float maxRadians);
    // Degrees about z for a heading: atan2 in degrees − 90.
    static float FacingAngle(Engine::Vector3 heading);
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::PZGameBlockObstacleRocket::RocketDirection> {
    using T = GXProto::PZGameBlockObstacleRocket::RocketDirection;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"Up", T::Up}, {"Down", T::Down}, {"Left", T::Left}, {"Right", T::Right}};
};
