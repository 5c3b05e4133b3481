// The presentation packages a fighter's battle model takes its attacks from: the weapon's
// animations and offsets, the turret model's attach points, and the effect templates. They are
// components on loaded templates; what they hold is art data.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

enum class AttackEffectType { None = 0, GunFire = 1, SwordSlash = 2, Arrow = 3, Explosion = 4 };
enum class OpponentAttackBehavior { LungeForward = 0, StepForward = 1, InPlace = 2 };

namespace OrvCore {

// One animation of a set: the character's clip, by the clip's name (empty: none).
struct SingleAnimationSet {
    std::string Char;
};

} // namespace OrvCore

class TankAnimPackage : public Engine::Behaviour {
public:
    OrvCore::SingleAnimationSet Attack;
    OrvCore::SingleAnimationSet AB1;
    float HitInterval = 0.1f;
    AttackEffectType HitEffectType = AttackEffectType::None;
    Engine::Ref<Engine::GameObject> HitEffectPrefab;
    OpponentAttackBehavior OpponentAtkBehavior = OpponentAttackBehavior::LungeForward;
    bool isOneHand = false;
    bool AttachLeftHand = false;
    Engine::Vector3 HandWeaponOffset;
    bool LowerCam = false;
    // The package has no second-player ability clips of its own.
    bool UseSharedP2Ability = false;
};

class TankModelPackage : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> MuzzleAttachPoint;
    Engine::Ref<Engine::GameObject> SmokeAttachPoint;
    Engine::Ref<Engine::GameObject> projectile;
};

class PropPackage : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> CommonVFXPrefabs;
    Engine::Ref<Engine::GameObject> MuzzleEffectPrefab;
    Engine::Ref<Engine::GameObject> P1ABGroundImpactPrefab;
    Engine::Ref<Engine::GameObject> HitEffectPrefab;
    Engine::Ref<Engine::GameObject> AbilityHitEffectPrefab;
    Engine::Ref<Engine::GameObject> DefeatEffectPrefab;
    Engine::Ref<Engine::GameObject> P1ShortAttackPrefab;
    Engine::Ref<Engine::GameObject> TracerEffectPrefab;
};

class MMAllInOnePackage : public Engine::Behaviour {
public:
    AttackEffectType HitEffectType = AttackEffectType::None;
    OpponentAttackBehavior OpponentAtkBehavior = OpponentAttackBehavior::LungeForward;
};
