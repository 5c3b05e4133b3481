// Small components the shots' effect packages and the shooter's debug view carry.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
}

// A shot's effect package: the effect at the release and at the hit, and how the release effect
// moves (travels with the ball, or follows the shooter's bone).
class ShootHitPackage : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> ShootPrefab, HitPrefab;
    bool ShouldShootTravel = true;
    bool ShouldShootFollowBone = false;
    // The templates that are set, after the template manager's fix-ups, in that order.
    std::vector<Engine::Ref<Engine::GameObject>> fixedPrefabs;
    // Each set template goes through the template manager's fix-ups; the results are kept.
    void FixPrefab();
};

// The settings of a launch's predicted arc for a developer's eye (its sampling step and length);
// nothing draws it.
class LaunchArcRenderer : public Engine::Behaviour {
public:
    Engine::Vector3 velocity{};
    float maxTime = 2;
    float timeStep = 0.05f;
    bool shouldDraw = false;
};
