// A fighter's battle model: its key bones, the packages its attacks are shown with, its idle
// fidgets, and the routines an attack is presented with (the attack wait, the opponent's step
// out and back, the tint flash, the fade of a defeated model). No match mode drives the attack
// routines yet; the animation state hooks and the bone offsets use the rest.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "battle/ui/StrikeAnimPackage.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/BattleModelPackages.h"
#include "content/fx/FXTimedComponents.h"
#include "engine/components/Animator.h"
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"

namespace OrvCore {
class PlayerType;
} // namespace OrvCore
class CharacterItem;
class PlayerState;

enum class DeathState { none = 0, falling = 1, fallen = 2, fading = 3 };

class WrestlerModel : public Engine::Behaviour {
public:
    static constexpr float FALLING_ANIMATION_SECONDS = 0.2f;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Transform> head;
    Engine::Ref<Engine::Transform> spine2;
    Engine::Ref<Engine::Transform> RootBone;
    Engine::Ref<Engine::GameObject> myShadow;
    Engine::Ref<Engine::GameObject> shootTarget;
    Engine::Ref<Engine::Transform> shootTargetForPortrait;
    Engine::Ref<Engine::GameObject> oppZoomCamTarget;
    Engine::Ref<Engine::Transform> MuzzleBone;
    float ReticlePlacementOffset = 1;
    Engine::Vector3 damagePos;
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    std::vector<std::shared_ptr<Engine::Material>> TankDupMats;
    // The model's "exclusion": the strike variations it cannot play from idle, found on Awake.
    Engine::Ref<StrikeExclusionScript> exclusionScript;
    // Only the opponent's model fidgets; none: no side.
    const OrvCore::PlayerType* Type = nullptr;
    PlayerState* Player = nullptr;
    ::BodyGroup BodyGroup = ::BodyGroup::Small;
    bool ShouldYieldForAnimation = false;
    // The weapon package moves the hand (the grip offset is switched with the idle).
    bool offsetNeeded = false;
    // The ability animation needs the head-bone offsets.
    bool ABNeedsOffset = false;
    Engine::Ref<Engine::GameObject> currentStatusVFX;
    ::DeathState deathState = ::DeathState::none;
    bool deathStateReadyToFade = false;
    Engine::Ref<TankModelPackage> TankModelPkg;
    Engine::Ref<TankAnimPackage> TankAnimPkg;
    Engine::Ref<PropPackage> PropPkg;
    int camPresetIndex = 0;
    bool lowerCam = false;
    Engine::Ref<Engine::GameObject> AtkPositionNode;
    OpponentAttackBehavior OpponentAtkBehavior = OpponentAttackBehavior::LungeForward;
    AttackEffectType HitEffectType = AttackEffectType::None;
    Engine::Ref<Engine::GameObject> HitEffectPrefab;
    Engine::Ref<FX_MeleeWeaponTrail> meleeTrailScript;
    float fidgetTimer = 100;
    float currentFidgetTimer = 0;
    float OffsetBetweenCharX = 1;
    float OffsetBetweenCharZ = 1;
    float index = 0;
    int id = 0;
    float characterType = 0;
    Engine::Vector3 worldUp{0, 1, 0};
    bool isFired = false;
    // The longest wait of an attack animation, in seconds.
    float forceTimer = 3.5f;
    // The match's own stream for this model's idle draws (fidgets, the first idle's delay), so a
    // match replays the same; outside a match the shared generator serves.
    mutable std::optional<Engine::RandomStream> matchDraws;
    float DrawRange(float minInclusive, float maxInclusive) const;

    // The player's teammate index in the registered battle game (0 without one).
    int PlayerIndex() const;
    Engine::Vector3 ReticleAttachPos() const;

    // Takes the animator, the key bones (inactive ones too) and the exclusion list.
    void Awake() override;
    // Gives the model its aim offsets when missing and moves it to its slot of the line-up.
    void Init(int playerIndex, int teammateCount);
    // The node an opponent stands at to attack; none for the user's side.
    Engine::GameObject* CreateAttackPositionTransform(OpponentAttackBehavior atkBehavior);
    void WeaponAnimInit(const Engine::GameObject* weaponPrefab);
    void ZombieInit(Engine::GameObject* allInOneObj);
    void InitForRoster(const CharacterItem& wrestler);
    // The effect package of the player's equipped skin, made under the model; none leaves PropPkg
    // empty.
    Engine::Routine LoadPropPackageCo();

    // Effect templates of the packages; none when the package is absent.
    Engine::GameObject* GetCommonPropFromPkg(int index) const;
    Engine::GameObject* GetHitVFX(bool isDefeat, bool isAbility) const;
    Engine::GameObject* GetMuzzleVFX() const;
    Engine::GameObject* GetTracerVFX() const;
    Engine::GameObject* GetP1ABGroundImpactVFX() const;
    Engine::GameObject* GetDeathVFX() const;
    Engine::GameObject* GetP1ShortAttackVFX() const;
    Engine::GameObject* GetMuzzleAttach() const;
    Engine::GameObject* GetSmokeAttach() const;
    // The model's melee trail; none when its template has none.
    FX_MeleeWeaponTrail* GetTrailEffect() const { return meleeTrailScript.Get(); }
    // "GunFire" events of the ability clip and "GunFireAttack" events of the attack clip; 1 when
    // the package or the clip is missing.
    int GetAbilityTotalHitCount() const;
    int GetAttackTotalHitCount() const;
    static int CountNamedClipEvents(const std::string& clipName, const std::string& ceName);
    float GetAbilityHitInterval() const;
    Engine::Vector3 GetRandomDamageSpawnPosition() const;

    // Idle fidgets of the opponent's model, counted in fixed steps.
    void FixedUpdate() override;
    void TriggerFidget();
    void ForceBackToIdle();
    // After t seconds fires the trigger, when the model is idle then.
    void TimedAnimTrigger(float t, const std::string& triggerName);

    // Gives every renderer below obj (shadows excepted) its own copy of each shared material,
    // one copy per distinct material.
    void MaterialInstantiate(Engine::GameObject* obj, bool isWeapon);
    Engine::Routine CharacterAtkTintCo(float duration);

    // Alpha of every mesh below the target (the model by default), on the renderers' own materials.
    void SetMeshAlpha(float value, Engine::GameObject* targetObj = nullptr);
    void SwapTankWithDefeatedModel();
    Engine::Routine FadeOutMeshCo(Engine::Ref<Engine::GameObject> fadingObj, bool fadeOut);
    void DeathState_ReadyToFade();
    void FadeOutBody();
    Engine::Routine FadeOutBodyCo();

    // Waits for the shot (at most forceTimer seconds).
    Engine::Routine PlayAttackAnimation(bool isAbilityByPlayer);
    void SetIsFired(bool fire) { isFired = fire; }
    Engine::Routine ResetOpponentTargettingCo();
    Engine::Routine ExitCamCo();
    Engine::Routine EnemyJumpToPlayer(float time, bool isShortAttack);
    Engine::Routine DelayEnemyGoBack(float time, Engine::Vector3 startPos, Engine::Vector3 startRot);
    Engine::Routine ProjectileModelOff(float duration);

    void CreateOppZoomCamTargetObject();
    void HideCharacterObjects(bool hide);
    void SetCharacterOffset(bool onoff);
    void EnableMirrorAnim(bool enable);
    void SetClonedAnimator(Engine::Animator* controller);
    void SetAnimatorIndexes(const PlayerState& player);
    void GetIndexStatus();
    void ResetStatusEffect();
    void ImpactDesat(bool) {}
    void SetCharacterTransform() {}
    void SetTargetReticle() {}

private:
    bool IsIdle() const;
    bool IsUserSide() const;
    bool IsOpponentSide() const;
};
