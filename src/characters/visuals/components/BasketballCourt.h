// The least form of the basketball match that the character models talk to: its five scene
// singletons, each keeping what it was asked, for a match to be built on and for tests to read.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "characters/visuals/components/ScenarioController.h"
#include "content/fx/CameraComponents.h"
#include "content/fx/VisualComponents.h"
#include "core/Singleton.h"
#include "characters/visuals/components/BasketballBall.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/components/CourtZones.h"
#include "characters/visuals/components/ShotPackages.h"
#include "characters/visuals/packages/SkinModelLoading.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/components/Cloth.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"

class BattleBackgroundData;
class CharacterCategoryData;
class CharacterModelScript;
class IBattleGame;
class PlayerState;
class VRNBasketballScoreDetector;

enum class ShotType { None = 0, ThreePointer = 1, Layup = 2 };
enum class PassType { SkipPass = 0, BouncePass = 1, Overhead = 2, Chest = 3, None = 4 };
enum class CatchTargetEnum;
// The five positions, by the teammate index of their slot.
enum class BasketPositionEnum { PG = 0, SG = 1, C = 2, PF = 3, SF = 4 };

// What the models read of a running match: its game period (from 1; above 4 is overtime) and
// each player's formation slot, 1-based among its formation's layout slots (absent: not in the
// layout). The match keeps it beside itself and fills it.
class BattleCourtMatch : public OrvCore::Singleton<BattleCourtMatch> {
public:
    int GamePeriod = 1;
    std::map<const PlayerState*, int> formationSlotNumbers;
    // The match's own answer for a player with no entry above (filled by the match).
    std::function<int(const PlayerState*)> slotNumberOfPlayer;
    // Each side's focused player, by side index.
    std::map<int, PlayerState*> focusedTeammates;
    // The match's own answer for a side with no entry above (filled by the match).
    std::function<PlayerState*(int teamIndex)> focusedTeammateOf;
    // The match's state by name, for the load reports.
    std::function<std::string()> gameStateName;
    PlayerState* GetFocusedTeammate(int teamIndex) const;
    // The slot number of the player, -1 when it stands in none of its layout's slots.
    int SlotNumberOf(const PlayerState* player) const;
};

// The ball.
class BallShooterController : public OrvCore::Singleton<BallShooterController> {
public:
    bool applyForceToBall = false;

    // False, launching nothing, while a shot is under way, while the ball sits in the attacked
    // hoop, or without a physics ball or a target.
    bool ShootBall(int side, Engine::GameObject* target, ShotType type);

    // The shot kinds' weights, of a jump shot and of a layup.
    int bankShotWeight = 1, rimShotWeight = 2, swishWeight = 1;
    float layupBankShotWeight = 9;
    int layupRimShotWeight = 2, layupSwishWeight = 1;
    // Degrees per second about each axis that turn rotation a into b in dt seconds, each angle the
    // shortest way (350 degrees in a second is -10 degrees a second); zero for dt <= 0.
    static Engine::Vector3 CalcAngularVelocity(Engine::Quaternion a, Engine::Quaternion b, float dt);

    // ---- the ball in flight ----------------------------------------------------------------------
    enum class ShotSubType { None = 0, BankShot = 1, RimShot = 2, Swish = 3 };
    enum class BallAttachMode { None = 0, ToChar = 1, ToBallRig = 2 };
    // Tuning (degrees, percent of the hoop radius, metres per second).
    float BouncePassSpeed = 10, NormalPassSpeed = 14;
    float MinShootSpeed = 4, MaxShootSpeed = 8;
    Engine::Vector3 minAngularVelocity{0, 0, 10}, maxAngularVelocity{0, 0, 13};
    float minShotOffsetPercent = 50, maxShotOffsetPercent = 100;
    float minForcedShotOffsetPercent = 0, maxForcedShotOffsetPercent = 10;
    float forceAmount_up = 0.1f, forceAmount_down = 0.2f;
    float detachVelocityScale = 0.5f, inBasketVelocityScale = 0.9f, inBasketMaxVelocity = 6;
    float minShotAngle = 45, maxShotAngle = 64, minBankShotAngle = 48, maxBankShotAngle = 52;
    float minBankShotOffset = 0, maxBankShotOffset = 0;
    float minSwishAngle = 65, maxSwishAngle = 66, minSwishOffsetPercent = 10, maxSwishOffsetPercent = 10;
    float minForcedSwishOffsetPercent = 10, maxForcedSwishOffsetPercent = 10;
    float minLayupAngle = 70, maxLayupAngle = 75, minLayupOffsetPercent = 0, maxLayupOffsetPercent = 50;
    Engine::Vector3 minLayupAngularVelocity{0, 0, 0}, maxLayupAngularVelocity{0, 0, 2};
    float minMissedOffsetPercent = -100, maxMissedOffsetPercent = 100;
    float minMissedLateralOffsetPercent = 150, maxMissedLateralOffsetPercent = 170;
    float forceAmount_missed = 0.1f;
    float minMissedLayupOffsetPercent = 0, maxMissedLayupOffsetPercent = 0;
    float minMissedLayupLateralOffsetPercent = 150, maxMissedLayupLateralOffsetPercent = 170;
    float forceAmount_missedLayup = 0.2f;
    float minMissedLayupAngle = 40, maxMissedLayupAngle = 70;
    float missedInBasketRadiusPercent = 0.1f;
    // Kept with the miss settings; nothing reads it.
    float missedInBasketMoveAmount = 0.1f;
    static constexpr float gravityMultiplier = 0.5f;
    // The two balls; the shooter throws the physics one (its body, sphere and pose samples), the
    // animations carry the rigged one (its root bone and sphere).
    Engine::Ref<VRNBasketballPhysics> physicsBall;
    Engine::Ref<VRNBasketballRigged> riggedBall;
    // Scene references the shooter keeps and never draws or reads.
    Engine::Ref<LaunchArcRenderer> debugArcRenderer, debugShootArcRenderer;
    std::vector<Engine::Ref<CharacterModelScript>> players;
    int currentIdx = 0;
    // Every score detector of the scene, found on the first reset.
    std::vector<Engine::Ref<VRNBasketballScoreDetector>> scoreDetectors;
    bool scoreDetectorsFound = false;
    // The play under way.
    float PassDistance = 0;
    bool isBouncePass = false;
    ShotType shotType = ShotType::None;
    bool shotMissed = false;
    ShotSubType shotSubType = ShotSubType::None;
    int shootBallPlayerType = 0;
    Engine::Ref<Engine::GameObject> shootBallTarget;
    bool shot = false;
    BallAttachMode ballAttachMode = BallAttachMode::None;
    // The shot's draws (kind, offsets, angles, spin): presentation, never the match's rules.
    Engine::RandomStream shotDraws{0};

    float PassSpeed() const { return isBouncePass ? BouncePassSpeed : NormalPassSpeed; }
    float bounceDurationMinus() const { return PassDistance / 10 * 0.2f; }
    float PassDuration() const { return PassDistance / PassSpeed() - (isBouncePass ? bounceDurationMinus() : 0.0f); }
    float bounceStrength() const { return PassDistance / 10 * 2 + 4.5f; }
    // From the slowest shot at 0 m to the fastest at 10 m and beyond.
    float ShootingSpeed(float distance) const;
    // Percent of the ring shots that hit the rim rather than swish.
    float GetRimShotVsSwishChance(ShotType type) const;
    float GetShotOffsetPercent();
    Engine::Vector3 GetShotAngularVelocity();
    // The velocity that reaches target from origin in time seconds (a bounce pass is thrown down
    // by bounceStrength).
    Engine::Vector3 CalculateVelocity(Engine::Vector3 target, Engine::Vector3 origin, float time) const;
    // In a vertical plane: the velocity at angle (radians) from origin that passes through target;
    // none when the target lies on or above the line at that angle.
    static std::optional<Engine::Vector2> CalculateVelocityGivenAngle(Engine::Vector2 origin, Engine::Vector2 target,
                                                                      float angle);
    // The low and high launch angles (degrees) that reach target at that speed.
    static std::pair<float, float> CalculateAnglesGivenVelocity(Engine::Vector2 origin, Engine::Vector2 target, float speed);
    // Physics on: gravity and free axes; off: held in place, no gravity.
    void DisableBallPhysics(bool disable);
    // The rigged ball's motion goes over to the physics ball (no upward part, scaled).
    void DetachBall();
    // A new play: no shot under way; every score detector of the scene is reset, then the
    // court's shot target.
    void ResetScoreDetectors();
    // The launch of a shot: kind, aim, angle and spin; false when the ball is already in the
    // attacked hoop.
    bool LaunchShot(int side, Engine::GameObject* target, ShotType type);
    // The physics ball touched something: arms the steering (once for good on a made shot).
    void OnBallContact(const Engine::Collision& collision);
    void FixedUpdate() override;
    // Percent: the bank weight of all three (25 for a jump shot, 75 for a layup with the defaults).
    float GetBankShotChance(ShotType type) const;
    // A shot from the side: the angle between the line from the arena's spawn point to the
    // attacked detector and the physics ball's line to the detector's aim point is 67 degrees or
    // more (false without a detector).
    bool IsSideShot(int side) const;
    // The pass set up by SetPassActors: thrown from the thrower's right hand to the catcher's catch
    // point so that it arrives when the catch animation takes it.
    void ThrowBall(bool bounce);
    void SetPassActors(CharacterModelScript* passThrower, CharacterModelScript* passCatcher, int target);
    Engine::Ref<CharacterModelScript> thrower, catcher;
    int catchTarget = 0;
    // Seconds into the catcher's "Pass_Catch_<target>" clip of its "Catch" event; 0 without one.
    float GetCatchEventTime(int target) const;
    // The physics ball shown, glued to the model's hand, without physics motion.
    void AttachBallToChar(CharacterModelScript* attachChar);
    Engine::Ref<CharacterModelScript> CharacterToAttachBall;
    // The rigged ball shown; the hidden physics ball follows its root bone.
    void FollowBallRbToBallRig();
    // Exactly one ball shows: the physics ball (its rig collider off) or the rig (its collider back
    // a frame later unless kept off); the nets then react to the ball shown.
    void SwitchBallVisibilityBetweenRigAndRB(bool showPhysicsBall, bool keepRigColliderOff);
    // Shows or hides both balls.
    void EnableBall(bool enable);
    void SetApplyForceToBall(bool apply) { applyForceToBall = apply; }
    // The rig's parent stretches to (1, size, 1) over the seconds, unless a stretch still runs.
    void AdjustBallRigSize(float size, float duration);
    bool rigSizing = false;
    // Set while a timeline casts the ball's holder; nothing reads it yet.
    bool UsingTLSetup = false;
    // The rig's sphere goes on the "Ball" layer.
    void SetRigBallToBallLayer();
    // At start the physics ball is hidden until a play shows it, and the rig's sphere goes on the
    // "Ball" layer.
    void Start() override;
    void LateUpdate() override;
};

// Both sides' models.
class BattleCharacterController : public OrvCore::Singleton<BattleCharacterController> {
public:
    // Made under every model at set-up; its catch targets become the model's.
    Engine::Ref<Engine::GameObject> CatchTargetPrefab;
    // The rig the models' face offsets are measured against when no roster stand exists.
    Engine::Ref<Engine::GameObject> AnimOffsetBaseRig;
    // The cloth simulation's blend weight a model takes back after a timeline.
    float clothWeight = 0.85f;
    // How many idle variations the placement draws from (0 to the count, the count itself only on
    // the draw's bound).
    float animVariationCount = 2;
    std::map<const PlayerState*, Engine::Ref<CharacterModelScript>> models;
    // Each side's models in the side's order, by side index.
    std::map<int, std::vector<Engine::Ref<CharacterModelScript>>> sideModels;
    CharacterModelScript* GetCharacterModel(const PlayerState* player) const;
    std::vector<CharacterModelScript*> OffenseModels(int offense) const;
    static constexpr const char* kPlaceholderCharacter = SkinModelLoading::kPlaceholderCharacter;
    // The placeholder packages' local resources (only the character's is read here).
    static constexpr const char* PH_Character = kPlaceholderCharacter;
    static constexpr const char* PH_Anim = "PlaceholderPackages/PH_AnimPackage";
    static constexpr const char* PH_TLPackage = "PlaceholderPackages/PH_TLPackage";
    static constexpr const char* PH_Body = "PlaceholderPackages/PH_Body";
    void Start() override;
    // One load routine per player with a character (its skin's bundles first, with downloaded
    // packages), each side's from slot 0; once the last has ended and the arena is in, logs
    // `basketball models user=<n> opponent=<n> bundle=<n> local=<n> none=<n>` and the court ready
    // line, then runs the completion once.
    void LoadPlayerModels(const std::function<void()>& onComplete);
    std::vector<Engine::RoutineHandle> loadingCos;
    // How many models came from a bundle, from local resources, or not at all (by Source).
    std::array<int, 3> modelSources{};
    // The player's model instance under the spawn point, on the court's layer: the template of
    // that name from the skin's bundle with downloaded packages, else the local one or the
    // placeholder; none without a template.
    Engine::GameObject* LoadPrefab(const PlayerState& player, OrvCore::ODBPackageType type, const std::string& templateName,
                                   SkinModelLoading::Source* source = nullptr) const;
    // The model in the slot of that position (the slot's teammate index is the position's value).
    CharacterModelScript* GetOffensePositionedModel(int side, BasketPositionEnum position) const;
    CharacterModelScript* AddCharacterComponentsRuntime(PlayerState* player, Engine::GameObject* object, int teammateIndex);
    // The model in a side's slot (0..4); none for an empty or missing slot.
    CharacterModelScript* GetCharacterModel(int side, int teammateIndex) const;
    // Another model of the player's side, drawn from the presentation stream; none without one.
    CharacterModelScript* GetRandomTeammateModel(const PlayerState* player);
    Engine::RandomStream teammateDraws{0};
    // Seeds each battle model's own stream of idle draws, in the order the models are made.
    Engine::RandomStream modelDraws{0};
    // Gives a player's model its battle model beside the court's one, with the idle, defeat,
    // status and ability hooks on its animator.
    void AddBattleModel(PlayerState* player, Engine::GameObject* object);
    // Every model shown again; one that was hidden takes its idle (offense for the user's side).
    void UnhideAllPlayers();
    // Every model's object on, or off.
    void ShowAllModels(bool show);
    // Every model's period sweat look.
    void InitSweatValue();
    // Every model's cloth off, and on again half a second later (a timeline's first frames jerk it).
    Engine::Routine DelayEnableCloth();
    // In a one-on-one only what the camera sees stays: each offense model out of view goes, and its
    // defender with it.
    // Answers how many models it hid.
    int HideInvisiblePlayersDuring1v1(int offense);
    static void SetLayerRecursively(Engine::GameObject* object, int layer);

private:
    Engine::Routine LoadPlayerModel(PlayerState* player, int teammateIndex);
    Engine::Routine FinishLoading(std::function<void()> onComplete);
};

// The score detector inside a hoop's ring: it watches the ball leave its volume and judges the
// play once (the result itself was decided before the throw): a make for a ball that came in from
// the top and leaves with its centre under the detector's, a miss for one that came up from below
// and leaves higher than half the ring's radius, or when the miss watch calls it.
class VRNBasketballScoreDetector : public Engine::Behaviour {
public:
    enum class BallEnterDirection { Neither = 0, FromTop = 1, FromBottom = 2 };
    // The side whose hoop this is.
    int playerType = 0;
    // The ring's radius: half the x width of the detector's enabled colliders, measured when it
    // wakes (so it follows the arena's ring and its scale).
    float hoopRadius = 0;
    Engine::Vector3 shotTargetPos{};
    // The aim point of a shot at the ring (not a bank shot): the detector itself when unset.
    Engine::Ref<Engine::GameObject> shootTarget;
    void SetShootTarget(Engine::GameObject* target) { shootTarget = Engine::Ref<Engine::GameObject>(target); }
    bool scored = false;
    bool disqualified = false;
    // Blocks judging entries and exits; nothing recognises an entry from below, so nothing sets it.
    bool enteredFromBottom = false;
    Engine::Event<bool> scoreEvent;
    // The balls inside by their object, with how each came in, and which ball each collider that
    // came in belongs to.
    std::map<const Engine::GameObject*, BallEnterDirection> enterDirHash;
    std::map<const Engine::GameObject*, Engine::Ref<VRNBasketball>> ballHash;

    void Awake() override;
    void Init(int side);
    // A new play: nothing judged yet, nobody inside, no shot target; turned to face its side.
    void Reset();
    // The ball leaves the volume, having come in from `entered`, its centre dy above the detector's.
    void DetectScore(BallEnterDirection entered, float dy, const VRNBasketball* ball = nullptr);
    // A make by `ball`, the one whose exit was judged: a rigged ball is handed to physics.
    void Score(const VRNBasketball* ball = nullptr);
    void Disqualify();
    bool Judged() const { return scored || disqualified; }
    // The shot under way is to miss: the miss watch judges it once the ball falls past the ring.
    bool detectMiss = false;
    Engine::Ref<VRNBasketball> theBall;
    std::vector<Engine::Ref<VRNBasketball>> collidingBalls;
    // Inside the volume, or close enough to touch the ring.
    bool IsBallInScoreDetector(const VRNBasketball* ball) const;
    void OnTriggerEnter(Engine::Collider* other);
    void OnTriggerExit(Engine::Collider* other);
    // While a shot at this hoop is to miss: a ball that left the volume (or the falling physics
    // ball) more than a ring's radius below the centre is a miss.
    void WatchForMiss(int attackingSide, const VRNBasketball* physicsBall);
    // The miss watch, every frame, for the hoop the side on offense attacks.
    void Update() override;
    Engine::Vector3 GetShotTargetPos() const { return shotTargetPos; }

private:
    bool IsInside(const VRNBasketball* ball) const;
    // A judged rigged ball goes on under physics.
    static void HandRiggedBallToPhysics(const VRNBasketball* ball);
};

// The rim: held where it stood, free only to turn a little about its own up axis.
class VRNBasketRim : public Engine::Behaviour {
public:
    float maxRimAngle = 20;
    Engine::Vector3 savedPos{};
    void Start() override;
    void Update() override;
    // The yaw the rim may keep: brought into 0..360, 180 or more becomes 0, above the cap the cap.
    static float ClampYaw(float yaw, float maxAngle);
};

// The net: a ring of small spheres on the net cloth's vertices (vertices closer than the threshold
// share one) so the ball visibly touches it.
class VRNBasketNet : public Engine::Behaviour {
public:
    // Where the spheres hang (the cloth's own transform when unset) and what they are made of.
    Engine::Ref<Engine::Transform> netCollidersRoot;
    std::shared_ptr<Engine::PhysicMaterial> netColliderPhysicMaterial;
    float minNetColliderDistance = 0.01f; // squared metres
    float netColliderRadius = 0.03f;
    float netColliderOffset = 0.06f;
    Engine::Ref<Engine::Cloth> cloth;
    // The hoop's score detector.
    Engine::Ref<VRNBasketballScoreDetector> detector;
    // The cloth's vertices when the net was set up, each with its index as w.
    std::vector<Engine::Vector4> netVertices;
    std::vector<int> netColliderVertexIndices;
    // The spheres' objects, each holding its one sphere collider.
    std::vector<Engine::Ref<Engine::GameObject>> netColliders;
    // Without a cloth the net is logged and left bare.
    void Init(Engine::Cloth* netCloth, VRNBasketballScoreDetector* scoreDetector);
    void SetupNetColliders();
    // Each sphere on its vertex's current place, out along the vertex's normal (a downloaded
    // bundle's normals come turned a quarter round about y and are turned back).
    void UpdateNetColliders();
    void DestroyNetColliders();
    // The spheres follow the cloth once its frame's animation is done.
    void LateUpdate() override;
    // The cloth reacts to the ball shown: the physics ball's sphere, then the rig's, each enabled
    // and active (none: no sphere).
    void UpdateClothColliders();
};

// The court.
class BattleWorldController : public OrvCore::Singleton<BattleWorldController> {
public:
    // The battle scene's battle game, and the ball's shooter; none without them.
    static IBattleGame* BattleGame();
    static BallShooterController* shooter();
    // Called while the arena is prepared: the formation layout's debug placement (which places
    // nothing).
    std::function<void()> placeDebugFormationObjects;
    Engine::Ref<Engine::Camera> BattleCamera;
    // The battle camera's brain (found at start) and the length of a timeline's camera shake.
    Engine::Ref<Engine::CameraDirector> Brain;
    float CameraShakeDuration = 0.5f;
    // The cameras' start: the full-screen effects of the battle camera and of the one-on-one camera
    // off, the one-on-one rig's script and base distance, the freezer and brain of the battle
    // camera, the narrower screen's framing, the focus camera off, the overlay found, the battle
    // camera on.
    void Start() override;
    bool IsBlending() const { return Brain && Brain->IsBlending(); }
    Engine::Ref<Virtual1on1CamScript> virtual1on1CamScript;
    // The rim light of uniform meshes and of every other mesh.
    RimLightSetting UniformRimLight;
    RimLightSetting BodyRimLight;
    // The controller basketball models run when they come with none.
    Engine::Ref<Engine::Animator> StyleOverrideController;
    // What each side's shots aim at by default (the backboard: a bank shot), by attacking side.
    std::map<int, Engine::Ref<Engine::GameObject>> shootTargets;
    // The target chosen for the shot under way; empty between shots (one roll per shot).
    Engine::Ref<Engine::GameObject> shootTarget;
    void ResetForShot() { shootTarget = {}; }
    // Presentation draws (the bank-shot roll): never the match's rule streams.
    Engine::RandomStream shotRolls{0};
    // A bank shot: the roll (0..99) falls under the chance and the shot is not from the side.
    static bool IsBankShot(int roll, float chance, bool sideShot) { return float(roll) < chance && !sideShot; }
    // Each side's own hoop, by side index.
    std::map<int, Engine::Ref<Engine::GameObject>> hoops;

    // The court's set-up cameras (made by Init when the scene gives none) and the one that is the
    // game camera; the last index asked for (-2: none yet).
    std::vector<Engine::Ref<Engine::VirtualCamera>> SetupGameCameras;
    Engine::Ref<Engine::VirtualCamera> VirtualGameCamera;
    int setupGameCam = -2;
    // Where an arena template stands among the local resources: "Arenas/<background name>".
    static constexpr const char* kArenaFolder = "Arenas/";
    // The arena step of the match's start: a frame later the arena comes in (LoadPrefab) and is
    // prepared (Init). The quest's background row names the arena, unless the home team's is to be
    // used and names one.
    void LoadBattleBG(const BattleBackgroundData* questBackground, const CharacterCategoryData* homeTeam,
                      bool useHomeTeamBackground, std::function<void()> onPrepared = {});
    // LoadPrefab (unless an arena is in already) and Init, at once.
    void PrepareArena(const BattleBackgroundData* questBackground, const CharacterCategoryData* homeTeam,
                      bool useHomeTeamBackground);
    // The court's own net rig, for a scene that gives none.
    static constexpr const char* kNetRigPath = "Court/NetRigPrefab";
    // Set once Init has run on whatever LoadBattleBG found; arenaPending from the request to then.
    bool courtPrepared = false;
    bool arenaPending = false;
    // The arena instance under BackgroundSpawnPoint (on the court's layer): the background
    // package's template when models come from bundles and the package holds it, else the local
    // template; none (logged) when neither exists.
    Engine::GameObject* LoadPrefab(const BattleBackgroundData* questBackground, const CharacterCategoryData* homeTeam,
                                   bool useHomeTeamBackground);
    // The arena's parent; the court itself when the scene gives none.
    Engine::Ref<Engine::Transform> BackgroundSpawnPoint;
    Engine::Ref<Engine::GameObject> BattleBGObject;
    Engine::GameObject* GetBattleBGObject() const { return BattleBGObject.Get(); }
    // Prepares the arena: each side's hoop (the "M_Hoop" under a "Dummy_Pole", the left pole the
    // user's) with a net rig, its score detector and ball volume, the shot targets
    // "ShootTarget_L"/"_R", the floor, board and rim materials and the board sounds. What is
    // missing is logged and left empty; without an arena only the cloth and the one-on-one camera
    // are seen to.
    void Init();
    // The net rig made under each hoop centre.
    Engine::Ref<Engine::GameObject> NetRigPrefab;
    std::shared_ptr<Engine::PhysicMaterial> FloorPMat, BoardPMat, HoopPMat;
    std::map<int, Engine::Ref<BallTriggerVolumeDetector>> ballTriggerVolumeDetectors;
    BallTriggerVolumeDetector* GetOpponentBallTriggerVolumeDetector(int offense) const;
    Engine::Cloth* GetOpponentNetCloth(int offense) const;
    // Each net's cloth reacts to the ball shown.
    void UpdateClothColliders();
    // The holder's side on offence (the holder with the ball, dribbling, which the shooter then
    // holds), the other side on defence with only the holder's defender marked as having the ball.
    void ResetIdleParams(const PlayerState* ballHolder);
    // Developer toggle: the wooden floor between the plain mobile diffuse shader and its own.
    void DebugSwapFloorShader();
    // A developer run's F key swaps the floor's shader.
    void Update() override;
    std::shared_ptr<Engine::Shader> debugOriginalShader;
    bool debugShaderKnown = false;
    int debugShaderIdx = 0;
    static constexpr const char* kPlainFloorShader = "Mobile/Diffuse";
    std::map<int, Engine::Ref<Engine::GameObject>> scoreDetectors;
    std::map<int, Engine::Ref<VRNBasketNet>> basketNets;
    // Where the court characters stand (a scene object); the court itself when the scene gives none.
    Engine::Ref<Engine::Transform> CharacterSpawnPoint;
    // Turned half round while the opponent's plays (mirrored packages) show; made by Init.
    Engine::Ref<Engine::Transform> GoalParent;
    // Made by Init for the court's orientation: the floor point under the far hoop (a small cube
    // under GoalParent), the guide the orientation moves, and the two parents it turns the
    // characters under (at the spawn point).
    Engine::Ref<Engine::Transform> GoalCenter, GuideObject, ReOrientParent, FixedOrientParent;
    // Each side's backboard frame and its mesh, by side index.
    std::map<int, Engine::Ref<Engine::GameObject>> backboardColliders, backboardMeshes;
    // The collider of the frame of the backboard side `offense` attacks; none without one.
    Engine::Collider* GetBackboardCollider(int offense) const;
    // The mesh of the backboard side `offense` attacks (the backboard mesh accessor).
    Engine::GameObject* GetOpponentBackboardMesh(int offense) const;
    VRNBasketNet* GetOpponentBasketNet(int offense) const;
    // Every arena object whose name holds "Light", children included, goes on the layer.
    void AssignLayerToLight(int layer);
    // All ten models look at the transform (none clears), or none of them does.
    void SetLookatTargetForAll(Engine::Transform* target);
    // Every model but the holder looks at the holder's head; the holder looks at nothing.
    void SetLookatTargetForAll(CharacterModelScript* ballHolder);
    void ResetLookatTargetsForAll() { SetLookatTargetForAll(static_cast<Engine::Transform*>(nullptr)); }
    // The current team's first player by slot sub-zone (ties in team order) that is neither its
    // focused player nor acting in the current timeline; none without one.
    const PlayerState* GetReboundPlayer() const;
    // ---- the ability pass ------------------------------------------------------------------------
    // Seconds from the throw to the end of an ability pass; the distances (metres) beyond which a
    // pass goes long (skip or overhead) and under which it bounces.
    float PassCameraTime = 1.1f;
    int SkipPassThreshold = 12, BouncePassThreshold = 5;
    // Kept with the pass settings; nothing reads them.
    float CatcherCamSwitch = 0.6f, PassCameraSkipCatch = 0.7f, CatcherOffset = 2;
    // Presentation draws (the pass's kind and catch point): never the match's rule streams.
    Engine::RandomStream passDraws{0};
    // The player at that index of the director's current team throws the ball to the ability's
    // player; the callback comes PassCameraTime after the throw, or at once without both models.
    void PassBallToAbilityPlayer(const PlayerState* abilityPlayer, std::function<void()> callback, int ballHolderIndex);
    // Long: skip or overhead; short: a bounce; between: overhead or chest (each half the time).
    PassType GetAppropriatePassType(const CharacterModelScript* thrower, const CharacterModelScript* catcher);
    // Drawn evenly from the points that suit the distance and the catching side.
    CatchTargetEnum GetAppropriatePassCatch(const CharacterModelScript* thrower, const CharacterModelScript* catcher);
    bool isLeftCatch(const CharacterModelScript* thrower, const CharacterModelScript* catcher) const;
    // Where the rebounder's defender waits (in the attacked hoop's space) and the rebounder from
    // there; on the left side both are mirrored across the hoop's up axis.
    Engine::Vector3 ReboundDefR{1, -1, 0}, ReboundOffR{0, -0.5f, 0};
    // The rebounder (GetReboundPlayer's without one) and its defender take their waiting spots
    // facing the attacked hoop and start their rebound idle.
    void PlayReboundIdles(const PlayerState* rebounder, bool isRight);
    // The score detector of the hoop that side `offense` attacks; none without one.
    VRNBasketballScoreDetector* GetOpponentScoreDetector(int offense) const;
    // Logs `basketball court ready hoops=<n> detectors=<n> targets=<n> models=<a>+<b>`.
    void LogCourtReady(std::size_t userModels, std::size_t opponentModels) const;

    // Slow motion sets the time scale to slowmoTimeScale; switched off it puts back the scale
    // it found, and only when it was the one that set it (a paused match stays paused).
    float slowmoTimeScale = 0.2f;
    void Slowmo(bool on);
    bool SlowmoOn() const { return slowmoOn_; }
    // Camera `index` on and the game camera, every other off; 2 is the game camera with every set-up
    // camera off; -1 switches them all off and keeps the game camera. Logs
    // `basketball camera <name>` when the game camera changes.
    void EnableSetupGameCam(int index);

    // ---- the other court cameras --------------------------------------------------------------
    // The game camera mixes two views, the left (the user's hoop) and the right, by these weights.
    float gameCamWeights[2] = {1, 0};
    void EnableGameCam() { SetActive(VirtualGameCamera.Get(), true); }
    void DisableGameCam() { SetActive(VirtualGameCamera.Get(), false); }
    static void SetActive(Engine::Component* component, bool on);
    // The set-up cameras' parent faces the side's hoop: scale (1, 1, 1) for the user, x -1 else.
    void FlipGameCam(int side);
    void MixCamL(float weight) { gameCamWeights[0] = weight; }
    void MixCamR(float weight) { gameCamWeights[1] = weight; }
    // Over 1.8 s the game camera's mix turns to the hoop the side attacks.
    void NavigationCameraPan(int offense);
    Engine::Ref<Engine::VirtualCamera> Virtual1on1Camera;
    Engine::Ref<Engine::Transform> Virtual1on1CameraParent;
    Engine::Ref<Engine::TargetGroup> Virtual1on1TargetGroup;
    // The one-on-one camera's base distance (its local x) and its framing's screen height.
    float virtual1on1CamDistance = 0;
    float oneOnOneScreenY = 0.5f;
    // The screen is narrower than the reference aspect.
    bool narrowerCam = false;
    Engine::Ref<Engine::Transform> currentFocusActor;
    void Enable1on1Camera(bool on);
    void Flip1on1CamForOffenseSide(int offense);
    // Frames the ball holder, its defender and the hoop it attacks, weighted by the holder's zone.
    void BindActorsTo1on1TargetGroup(CharacterModelScript* offense, CharacterModelScript* defense);
    // The same for a player and the player it faces (the battle game's current target); nothing
    // without either model.
    void BindActorsTo1on1TargetGroup(const PlayerState* player);
    // Places the rig facing the hoop and turns it by the holder's angle from the hoop and its side.
    void Set1v1Camera(Engine::Transform* hoop, CharacterModelScript* offense);
    // Degrees (0..180) between the court's line to the hoop and the model's line to it.
    float GetAngleFromHoop(const Engine::Transform* hoop, const Engine::Transform* model) const;
    void AdjustScreenOffsetY(float y);
    // The hoop's weight in the one-on-one framing, by the holder's place.
    static float HoopFramingWeight(BasketballZoneEnum zone, BasketballSubZoneEnum subZone, bool narrower);
    // The pass cameras behind the thrower and the catcher, framing that model's pelvis.
    Engine::Ref<Engine::VirtualCamera> VirtualCamThrower, VirtualCamCatcher;
    Engine::Ref<Engine::TargetGroup> VirtualCamThrowerTG, VirtualCamCatcherTG;
    float OffsetBackTr = -2, OffsetUpTr = 1.3f, OffsetSideTr = 1.3f;
    float OffsetBackCt = -2, OffsetUpCt = 1.3f, OffsetSideCt = 1.3f;
    void EnableThrowerCamera(CharacterModelScript* thrower, bool leftCatch, bool on);
    // The focus camera of the ability effects, and the colour over the battle camera's picture:
    // the overlay on the battle camera (found at start) takes it, and the colour is kept here
    // without one.
    Engine::Ref<Engine::Camera> FocusCamera;
    Engine::Ref<ScreenColorOverlay> screenOverlay;
    Engine::Color screenOverlayColor = Engine::Color::white();
    void EnableFocusCamera(bool on) { SetActive(FocusCamera.Get(), on); }
    void UpdateScreenOverlayColor(Engine::Color color);
    void EnableCatcherCamera(CharacterModelScript* catcher, bool leftCatch, bool on);

    // The freeze effect on the battle camera, when it has one.
    Engine::Ref<CameraFreezer> freezer;
    void FreezeGameCam(bool freeze) {
        if (freezer) {
            freezer->freeze = freeze;
        }
    }
    // The physics ball's spin held (the spin-freeze clip event) or let go (the placement).
    void FreezeBallRBSpin(bool freeze);
    Engine::GameObject* GetShootTarget(int offense, ShotType shotType);
    // The hoop that side `offense` attacks: the other side's.
    Engine::GameObject* GetOpponentHoop(int offense) const;

private:
    void PrepareHoops(Engine::Transform* arena);
    // The shot targets and the floor, rim and board materials; the colliders given one.
    int AssignArenaMaterials(Engine::Transform* arena);
    void PrepareGoalObjects();
    // Logs `basketball cameras game=<name> views=<n> setup=<n> oneonone=<0|1> pass=<n> focus=<0|1> narrower=<0|1>`.
    void LogCameras() const;
    bool slowmoOn_ = false;
    float scaleBeforeSlowmo_ = 1.0f;
    Engine::Routine AbilityPass(Engine::Ref<CharacterModelScript> thrower, Engine::Ref<CharacterModelScript> catcher,
                                bool leftCatch, std::function<void()> callback);
};

// The timeline director is its own file (CinemaTLController.h), included above.
