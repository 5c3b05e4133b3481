// The presentation packages a fighter's battle model takes its attacks from: the weapon's
// animations and offsets, the turret and weapon models' attach points, and the effect templates.
// They are components on loaded templates; what they hold is art data.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "content/AnimationPackage.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

enum class AttackEffectType { None = 0, GunFire = 1, SwordSlash = 2, Arrow = 3, Explosion = 4 };
enum class OpponentAttackBehavior { LungeForward = 0, StepForward = 1, InPlace = 2 };
enum class AbilityCameraPresets { Default = 0, Front = 1 };
enum class P1_VFX_Enum { MuzzleFlash = 0, Slash = 1, Explosion = 2, Arrow = 3 };

// What a weapon's animation packages share: the sets of each move (character and camera clips),
// the weapon's own clips, its sounds and how it is held and hits.
class WeaponAnimFields : public OrvCore::AnimationPackage {
public:
    OrvCore::SingleAnimationSet Attack, HR, Defeat, AB1, Idle, Victory, RosterIdle, Evo, Fidget;
    std::vector<std::string> AudioClips;
    bool isOneHand = false;
    bool AttachLeftHand = false;
    Engine::Vector3 HandWeaponOffset{0, 0, 0};
    float HitInterval = 0.1f;
    AttackEffectType HitEffectType = AttackEffectType::None;
    Engine::Ref<Engine::GameObject> HitEffectPrefab;
    OpponentAttackBehavior OpponentAtkBehavior = OpponentAttackBehavior::LungeForward;
    bool P2AtkAimCam = false;
    std::string Idle_Weapon, Attack_Weapon, AB1_Weapon;
    float P2AbilityCamYoffset = 0;
    AbilityCameraPresets camPreset = AbilityCameraPresets::Default;
    bool LowerCam = false;

    std::vector<std::pair<std::string, std::string*>> ClipFields() override;

protected:
    // The sets in declaration order, with their field names.
    virtual std::vector<std::pair<const char*, OrvCore::SingleAnimationSet*>> Sets();
};

class TankAnimPackage : public WeaponAnimFields {
public:
    OrvCore::SingleAnimationSet AB2;
    // The second player's ability has no character clip of its own: it falls back to the shared one.
    bool UseSharedP2Ability() const { return AB2.Char.empty(); }

protected:
    std::vector<std::pair<const char*, OrvCore::SingleAnimationSet*>> Sets() override;
};

// A hand weapon's animations: the tank's fields without a second ability.
class DovWeaponPackage : public WeaponAnimFields {};

class TankModelPackage : public OrvCore::AnimationPackage {
public:
    Engine::Ref<Engine::GameObject> MuzzleAttachPoint;
    Engine::Ref<Engine::GameObject> SmokeAttachPoint;
    Engine::Ref<Engine::GameObject> TreadObject;
    P1_VFX_Enum P1_VFX_Type = P1_VFX_Enum::MuzzleFlash;
    Engine::Ref<Engine::GameObject> projectile;
    bool NeedsTracerVFX = true;
    bool HasHead = false;
    std::vector<std::pair<std::string, std::string*>> ClipFields() override { return {}; }
};

class DovWeaponModelPackage : public OrvCore::AnimationPackage {
public:
    Engine::Ref<Engine::GameObject> MuzzleAttachPoint;
    Engine::Ref<Engine::GameObject> MuzzleEffectPrefab;
    P1_VFX_Enum P1_VFX_Type = P1_VFX_Enum::MuzzleFlash;
    Engine::Ref<Engine::GameObject> projectile;
    std::vector<std::pair<std::string, std::string*>> ClipFields() override { return {}; }
    // The effect template gets the resource manager's fix-ups once, when the package is made.
    void Awake() override;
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
    // Every effect template but the ability hit's gets the fix-ups once, when the package is made.
    void Awake() override;
};

class MMAllInOnePackage : public OrvCore::AnimationPackage {
public:
    OrvCore::SingleAnimationSet Attack, HR, Defeat, AB1, Idle, Victory, RosterIdle, Evo, Fidget;
    std::vector<std::string> AudioClips;
    AttackEffectType HitEffectType = AttackEffectType::None;
    OpponentAttackBehavior OpponentAtkBehavior = OpponentAttackBehavior::LungeForward;
    std::vector<std::pair<std::string, std::string*>> ClipFields() override;
};
