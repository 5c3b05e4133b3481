// A character model on the roster stand or a court: the single handle the drivers use for its
// animator parameters, named bones, size from the character's height, hand colliders, look of its
// materials, facing, look-at and ball play.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "characters/visuals/components/CourtZones.h"
#include "engine/components/Animator.h"
#include "engine/components/Cloth.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

class CharacterItem;
class PlayerState;
enum class ShotType;

enum class BallAttachHandEnum { RHand = 0, LHand = 1, None = 2 };
enum class CatchTargetEnum { AboveHead = 0, High_L = 1, Mid_L = 2, Low_L = 3, High_R = 4, Mid_R = 5, Low_R = 6 };

// The seven points round a basketball model where a pass is caught, found by name among the
// object's children when it starts.
class CatchTargetsScript : public Engine::Behaviour {
public:
    // In CatchTargetEnum order; a name the object lacks leaves its slot empty.
    std::array<Engine::Ref<Engine::Transform>, 7> catchTargets;
    void Start() override;
    Engine::Transform* Get(CatchTargetEnum type) const;
};

class CharacterModelScript : public Engine::Behaviour {
public:
    BasketballZoneEnum parentZone = BasketballZoneEnum::None;
    BasketballSubZoneEnum subZone = BasketballSubZoneEnum::None;
    float animVar = 0;
    Engine::Ref<Engine::Transform> ThrowCatchNodeL;
    Engine::Ref<Engine::Transform> ThrowCatchNodeR;
    Engine::Ref<Engine::Transform> PuppetRoot;
    Engine::Ref<Engine::Transform> Head;
    Engine::Ref<Engine::Transform> Chest;
    Engine::Ref<Engine::Transform> Pelvis;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Transform> HandL;
    Engine::Ref<Engine::Transform> HandR;
    Engine::Ref<Engine::Transform> ArmL;
    Engine::Ref<Engine::Transform> ArmR;
    Engine::Ref<Engine::GameObject> HandColliderL;
    Engine::Ref<Engine::GameObject> HandColliderR;
    // Only in the basketball match.
    Engine::Ref<CatchTargetsScript> catchTargetScript;
    BallAttachHandEnum ballAttachHand = BallAttachHandEnum::RHand;
    // The fighter shown; owned by the match. None on the roster stand.
    PlayerState* Player = nullptr;
    float sizeScale = 1;
    // sizeScale - 1: the vertical offset a timeline gives the model's track.
    float offsetY = 0;
    bool useCounterScale = false;
    bool isGhostCharacter = false;
    // Bound to a timeline: the model's own scale is 1 and the pelvis carries the size.
    bool usingTL = false;
    // 0, 1 or 2: the model sweats from game period sweatGroup + 1 on.
    int sweatGroup = 0;
    float weight = 1;
    float bodyWeight = 0.2f;
    float headWeight = 0.8f;
    float clampWeight = 0.4f;
    Engine::Ref<Engine::Transform> LookAtTarget;
    float startW = 0;
    float targetW = 0;
    float currentW = 0;
    bool isLerping = false;
    float elapsed = 0;
    float fidgetTimer = 0;
    float currentFidgetTimer = 0;

    // The running match's game period, counted from 1; none without a match. Filled by the match.
    static std::function<std::optional<int>()>& CurrentGamePeriod();

    // Keeps the player, then sets the model up for its character.
    void CharacterSetup(PlayerState* player);
    // Takes the animator (giving it the court's or the stand's controller when it has none), the
    // named bones, hand colliders, size from the height text, a sweat group and the model's name.
    void CharacterSetup(const CharacterItem& character);
    // The size of a height text "feet_inches" (81 inches is 1), and whether the clavicles are
    // counter-scaled (5 ft 0 in to 6 ft 4 in). None for a text that is not a
    // positive whole number of feet and whole inches.
    struct HeightScale {
        float scale = 1;
        bool counterScale = false;
    };
    static std::optional<HeightScale> ParseHeight(const std::string& text);

    void NonTLusingCharScale();
    void TLusingCharScale();
    void HandLayerSetup();
    void HandColliderOnOff(bool onoff);

    // Every skinned mesh below the model whose material has "_SpecBlend" gets 1 from its sweat
    // period on, else 0, in its own material: models that share a material sweat apart.
    void InitSweatValue();

    // After delay seconds, SetDirectionalRimLight.
    Engine::Routine DelayedInitialRimLightSetup(float delay, bool offenseTurn);
    // The court's rim light for the model's side, on offense or defense, into every skinned
    // mesh's own materials.
    void SetDirectionalRimLight(bool offenseTurn);
    void SetRimLightShaderVal(Engine::Vector3 shaderLightPos, Engine::Color rimColor, float rimSpread);

    // The cloth of the uniform or body; a model without one ignores these.
    Engine::Ref<Engine::Cloth> meshCloth;
    void SetupMeshCloth();
    // Only on the high level of detail.
    void EnableMeshCloth(bool enable);
    void SetClothWeight(float weight);
    void ResetCloth();
    void DisableCloth(bool disable);
    // Whether the first skinned mesh is seen by some camera.
    bool isVisibleInCamera() const;
    // Runs until the body passes destPos in x, then stops and turns to destRot.
    Engine::Routine PlayShortNavRun(Engine::Vector3 destPos, Engine::Quaternion destRot);

    void SetIdleState(bool isOffense, bool hasBall, bool isDribbling);
    // "InitialIdle" from the T pose, "Idle" from any other state; nothing mid-transition.
    void TriggerIdle();
    void TriggerFidgetInRoster();
    void FaceToAnotherModel(CharacterModelScript* model, bool opposite, bool animate);
    // Turns about the vertical axis (for a model at height 0) towards the object, or away.
    void FaceToAnotherObject(Engine::GameObject* obj, bool opposite, bool animate);
    void TweenRotToTargetObj(Engine::Quaternion targetRot);
    void MoveToSide(bool isLeft, float moveDistance);
    // Stands `distance` beyond the other model towards the hoop the side on offense attacks.
    void DistantFromAnotherModel(CharacterModelScript* model, float distance);
    // None blends the look-at out over a second and drops the target at the end.
    void SetLookatTarget(Engine::Transform* lookatTarget);
    // The look-at blend, in the animator's look-at pass.
    void OnAnimatorIK(int layerIndex);

    // Ball play. A ghost copy releases no shot; a refused shot leaves the score marker alone.
    void ShootBall(const std::string& stringParam, ShotType shotType);
    // "R" the right prop bone, "L" the left one, none otherwise.
    Engine::Transform* GetAttachHand(const std::string& stringParam) const;
    void CatchBall(CatchTargetEnum targetType);
    // The thrower's part of a pass (a pass type's number): the animator starts the throw and the
    // head turns to the focused teammate of the side on offense.
    void PlaySetupAction(int passType);
    // The teammate on offense nearest this model's pelvis, if nearer than 100 units.
    CharacterModelScript* FindClosestOffenseGuy() const;
    // The catch point of that kind; none outside the match or when the model lacks it.
    Engine::Transform* GetCatchTarget(CatchTargetEnum targetType) const;

    void LateUpdate() override;

    // Registers the operations that the animator and clip events call by name.
    static void RegisterOperations();

private:
    Engine::GameObject* MakeHandCollider(const char* suffix);
};
