/*
 * Prepares a character's model for a match or the roster, then drives its animation, gaze, ball
 * handling, lighting and cloth. CharacterSetup comes first: it finds the animator, bones and hand
 * colliders that the later calls read, and many of those calls return quietly when a reference is
 * empty. The scene is told by which singletons exist, not by a flag. SetLookatTarget only records
 * the wanted gaze, and OnAnimatorIK eases towards it call by call. Body size sits either on the
 * root or on the pelvis, and usingTL says which.
 */
#include "characters/visuals/CharacterModelScript.h"

#include <charconv>
#include <cmath>

#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/animation/DummyClipEventReceiver.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/VisualComponentTypes.h"
#include "characters/visuals/components/AnimOffsets.h"
#include "characters/visuals/components/CharacterClipEventReceiver.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "core/ScenicExtensions.h"
#include "content/OrvLODConfigManager.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/components/Cloth.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

// The whole text must be one number that fits an int: "6" gives 6, while "", "6a" and " 6" give
// none. A minus sign is accepted, so callers check the sign themselves.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Null when the model has no child of that name; callers keep the null and test it at use.
Engine::Transform* Bone(Engine::GameObject* model, std::string_view name) {
    Engine::GameObject* found = ScenicExtensions::FindInChildren(model, name);
    return found ? found->transform() : nullptr;
}

// A negative answer means the project names no "Hand" layer, and the fixed number is used instead.
int HandLayer() {
    const int named = Engine::LayerMask::NameToLayer("Hand");
    return named >= 0 ? named : kHandLayer;
}

// The reference is taken by value, so the routine owns its copy across the wait, and it is read
// again afterwards because the animator may be gone by then.
Engine::Routine IdleIndexAfterFidget(Engine::Ref<Engine::Animator> animator) {
    co_await Engine::WaitForSeconds{1.0f};
    if (Engine::Animator* a = animator.Get()) {
        a->SetFloat("Idle_Index", float(Engine::Random::Range(0, 2)));
    }
}

} // namespace

// Returns the stored function by reference so that other code can assign the source of the period.
// It starts empty, and calling an empty std::function throws, so test it first as InitSweatValue
// does.
std::function<std::optional<int>()>& CharacterModelScript::CurrentGamePeriod() {
    static std::function<std::optional<int>()> source;
    return source;
}

void CharacterModelScript::RegisterOperations() {
    // CharacterSetup comes here for every model; the static flag keeps the registration to one per
    // run.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Engine::Methods::Register<CharacterModelScript, int>("OnAnimatorIK", &CharacterModelScript::OnAnimatorIK);
}

// Feet and inches become a scale relative to 81 inches: "6_9" gives 1, "6_3" gives 75 / 81 =
// 0.926, and "7" without inches gives 84 / 81 = 1.037. "6_" and "6_3_1" fail, because the part
// after the first "_" must be a whole number.
std::optional<CharacterModelScript::HeightScale> CharacterModelScript::ParseHeight(const std::string& text) {
    const std::size_t cut = text.find('_');
    const std::optional<int> feet = WholeNumber(std::string_view(text).substr(0, cut));
    const std::optional<int> inches =
        cut == std::string::npos ? std::optional<int>(0) : WholeNumber(std::string_view(text).substr(cut + 1));
    if (!feet || !inches || *feet <= 0 || *inches < 0) {
        return std::nullopt;
    }
    HeightScale out;
    // Holds for five feet with any inches and for 6_0 to 6_4; from 6_5 upwards the arms get no
    // counter scale.
    out.counterScale = (*feet == 6 && *inches < 5) || *feet == 5;
    out.scale = float(12 * *feet + *inches) / 81.0f;
    return out;
}

void CharacterModelScript::CharacterSetup(PlayerState* player) {
    // Stored before the other overload runs, because that one reads Player for the object's name
    // and slot. A player without a character is stored too, but no setup follows.
    Player = player;
    if (player && player->Character()) {
        CharacterSetup(*player->Character());
    } else {
        Engine::Debug::LogError("CharacterSetup: a player without a character");
    }
}

// The order matters: bones are found before the colliders and arm scales that use them, and
// sizeScale is settled before everything derived from it.
void CharacterModelScript::CharacterSetup(const CharacterItem& character) {
    RegisterOperations();
    Engine::GameObject* model = gameObject();
    animator.Reset(GetComponent<Engine::Animator>());
    auto* offsets = model->GetOrAddComponent<WrestlerAnimOffset>();

    // A running match adds the clip event receiver and the catch targets; elsewhere the model gets
    // the dummy receiver and catchTargetScript is not filled.
    if (BattleCourtMatch::HasInstance()) {
        CharacterClipEventReceiver::RegisterEvents();
        model->GetOrAddComponent<CharacterClipEventReceiver>();
        const Engine::GameObject* prefab =
            BattleCharacterController::HasInstance() ? BattleCharacterController::Instance()->CatchTargetPrefab.Get() : nullptr;
        if (prefab) {
            Engine::GameObject* targets = Engine::Instantiate(prefab, transform());
            catchTargetScript.Reset(targets->GetComponentInChildren<CatchTargetsScript>(true));
        }
    } else {
        model->GetOrAddComponent<DummyClipEventReceiver>();
    }

    Engine::Animator* a = animator.Get();
    // A controller the model already carries is kept. Otherwise the scene's shared one is used, or
    // none if that scene's controller object does not exist.
    if (a && !a->runtimeController) {
        Engine::Animator* style = nullptr;
        if (BattleCourtMatch::HasInstance()) {
            if (BattleWorldController::HasInstance()) {
                style = BattleWorldController::Instance()->StyleOverrideController.Get();
            }
        } else if (RosterWorldController::HasInstance()) {
            style = RosterWorldController::Instance()->StyleOverrideController.Get();
        }
        a->runtimeController.Reset(style);
    }

    // Only a missing root bone is logged here. The other bones may stay empty, so code using them
    // has to test them.
    PuppetRoot.Reset(Bone(model, "Puppet"));
    Head.Reset(Bone(model, "Puppet_Head"));
    Chest.Reset(Bone(model, "Puppet_Spine2"));
    Pelvis.Reset(Bone(model, "Puppet_Pelvis"));
    ThrowCatchNodeL.Reset(Bone(model, "Puppet_L_Prop"));
    ThrowCatchNodeR.Reset(Bone(model, "Puppet_R_Prop"));
    HandL.Reset(Bone(model, "Puppet_L_Hand"));
    HandR.Reset(Bone(model, "Puppet_R_Hand"));
    ArmL.Reset(Bone(model, "Puppet_L_Clavicle"));
    ArmR.Reset(Bone(model, "Puppet_R_Clavicle"));
    if (!PuppetRoot) {
        Engine::Debug::LogError("DATA ERROR: model [" + model->name + "] has no \"Puppet\" skeleton");
    }

    HandColliderL.Reset(MakeHandCollider("_L"));
    HandColliderR.Reset(MakeHandCollider("_R"));

    const std::string height = character.Form ? character.Form->SizeScale() : std::string();
    // The scale stays 1 both for an empty height, silently, and for a malformed one, with an
    // error.
    sizeScale = 1;
    if (!height.empty()) {
        if (const std::optional<HeightScale> parsed = ParseHeight(height)) {
            sizeScale = parsed->scale;
            useCounterScale = parsed->counterScale;
        } else {
            // Form is not null here: a height that is not empty can only have come from it.
            const SSGroupData* group = character.Form->SSGroup();
            Engine::Debug::LogError("DATA ERROR: db_SSGroup row [" + (group ? group->ID() : std::string()) +
                                    "] SizeScale \"" + height + "\" is not feet_inches; scale 1");
        }
    }
    // Widens the arms of a short model against its overall shrinking: at scale 0.926 the counter
    // is 1.074, and their product is about 0.99. The x axis keeps its scale of 1.
    if (ArmL && ArmR && useCounterScale) {
        const float counter = 2 - sizeScale;
        ArmL->SetLocalScale({1, counter, counter});
        ArmR->SetLocalScale({1, counter, counter});
    }
    // Zero at full scale and negative for shorter models; at 0.926 it is -0.074, and the hand
    // rotation offset below becomes about 2.2.
    offsetY = sizeScale - 1;
    NonTLusingCharScale();
    offsets->handRotOffset = (sizeScale - 1) * -30.0f;
    sweatGroup = Engine::Random::Range(0, 3);

    std::string prefix = "Roster";
    int slot = -1;
    if (Player) {
        // Compares addresses, so only the shared User type object yields "Player"; every other
        // type, or none, yields "Enemy".
        prefix = Player->Type() == &OrvCore::PlayerType::User() ? "Player" : "Enemy";
        if (BattleCourtMatch::HasInstance()) {
            slot = BattleCourtMatch::Instance()->SlotNumberOf(Player);
        }
    }
    const std::string rowId = character.Form ? character.Form->ID() : std::string();
    // Slot -1 marks a model with no player or outside a match, as in "Roster_Slot-1[Body]row7" for
    // a model named Body with the row ID row7.
    model->name = prefix + "_Slot" + std::to_string(slot) + "[" + model->name + "]" + rowId;

    if (a) {
        a->SetTrigger("CharacterTPoseTest");
    }
    // The first fidget waits exactly the plain interval; TriggerFidgetInRoster adds the random
    // part to later ones.
    if (RosterWorldController::HasInstance()) {
        fidgetTimer = RosterWorldController::Instance()->fidgetInterval;
    }
}

// The suffix forms the bone's name, so "_L" looks for "Puppet_L_Hand". The collider is a child of
// that bone and follows the hand; without the bone the result is null, which the callers store.
Engine::GameObject* CharacterModelScript::MakeHandCollider(const char* suffix) {
    Engine::Transform* hand = Bone(gameObject(), std::string("Puppet") + suffix + "_Hand");
    if (!hand) {
        Engine::Debug::LogError("DATA ERROR: model [" + gameObject()->name + "] has no bone Puppet" + suffix +
                                "_Hand; no hand collider");
        return nullptr;
    }
    Engine::GameObject* collider = Engine::GameObject::Create(std::string("HandCollider") + suffix, hand);
    collider->layer = HandLayer();
    collider->transform()->SetLocalPosition({-0.06f, 0.02f, 0});
    collider->transform()->SetLocalRotation(Engine::Quaternion::identity());
    // Multiplies with the box size below: 0.1 becomes 0.25 by 0.054 by 0.133 in the hand's own
    // units.
    collider->transform()->SetLocalScale({2.5f, 0.54f, 1.33f});
    collider->AddComponent<Engine::BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
    // Kinematic, so the hand bone moves the body and physics forces do not.
    collider->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    return collider;
}

// Puts the size on the root and stops LateUpdate from writing the pelvis.
void CharacterModelScript::NonTLusingCharScale() {
    usingTL = false;
    transform()->SetLocalScale({sizeScale, sizeScale, sizeScale});
}

// Sets the root to 1 and leaves the size to the pelvis, which LateUpdate scales. The size must sit
// in one place only, since parent and child scales multiply. Without a pelvis bone the model shows
// at scale 1.
void CharacterModelScript::TLusingCharScale() {
    transform()->SetLocalScale({1, 1, 1});
    usingTL = true;
}

void CharacterModelScript::LateUpdate() {
    // Written on each LateUpdate rather than once, so that it holds against a pose written to the
    // bone earlier in the frame.
    if (usingTL && Pelvis) {
        Pelvis->SetLocalScale({sizeScale, sizeScale, sizeScale});
    }
}

// Looks the layer up again and puts both colliders back on it; a side without a collider is
// skipped.
void CharacterModelScript::HandLayerSetup() {
    const int hand = HandLayer();
    for (Engine::GameObject* collider : {HandColliderL.Get(), HandColliderR.Get()}) {
        if (collider) {
            collider->layer = hand;
        }
    }
}

void CharacterModelScript::HandColliderOnOff(bool onoff) {
    for (Engine::GameObject* collider : {HandColliderL.Get(), HandColliderR.Get()}) {
        if (collider) {
            // Switches the collider's whole object, leaving the hand bone itself active.
            collider->SetActive(onoff);
        }
    }
}

void CharacterModelScript::InitSweatValue() {
    // With no source set, or a source that has no period to give, the materials stay as they are.
    const std::optional<int> period = CurrentGamePeriod() ? CurrentGamePeriod()() : std::nullopt;
    if (!period) {
        return;
    }
    // Spreads the onset over the periods: in period 2, models of groups 0 and 1 get 1 and group 2
    // still gets 0. The group is drawn once per CharacterSetup, so repeated calls agree.
    const float sweat = sweatGroup < *period ? 1.0f : 0.0f;
    for (Engine::SkinnedMesh* mesh : GetComponentsInChildren<Engine::SkinnedMesh>(true)) {
        // The shared material decides for the whole mesh, so OwnMaterials is asked only of meshes
        // whose shared material has the property.
        const auto shared = mesh->sharedMaterial();
        if (!shared || !shared->HasProperty("_SpecBlend")) {
            continue;
        }
        for (const auto& material : mesh->OwnMaterials()) {
            if (material) {
                material->SetFloat("_SpecBlend", sweat);
            }
        }
    }
}

void CharacterModelScript::SetIdleState(bool isOffense, bool hasBall, bool isDribbling) {
    Engine::Animator* a = animator.Get();
    if (!a) {
        return;
    }
    a->SetFloat("OffenseDefense", isOffense ? 0.0f : 1.0f);
    a->SetFloat("HasBall", hasBall ? 1.0f : 0.0f);
    // Zero only for an attacker who is not dribbling; a defender gets 1 whatever isDribbling says.
    a->SetFloat("IsDribbling", isOffense && !isDribbling ? 0.0f : 1.0f);
    a->SetFloat("ParentZone", float(int(parentZone)));
    a->SetFloat("Var", animVar);
}

void CharacterModelScript::TriggerIdle() {
    Engine::Animator* a = animator.Get();
    // Nothing is triggered in mid-transition, so no idle trigger is left waiting for when the
    // transition ends.
    if (!a || a->IsInTransition(0)) {
        return;
    }
    // A model still in its T-pose state enters idle through a trigger of its own.
    a->SetTrigger(a->currentState() == "Character_TPose" ? "InitialIdle" : "Idle");
}

// Only a model in the "Idle" state plays the fidget, but the timer is rearmed and the idle index
// is redrawn a second later in either case.
void CharacterModelScript::TriggerFidgetInRoster() {
    currentFidgetTimer = 0;
    const int index = Engine::Random::Range(0, 6);
    Engine::Animator* a = animator.Get();
    if (a && a->currentState() == "Idle") {
        a->SetTrigger("Fidget");
        a->SetFloat("Fidget_Index", float(index));
    }
    if (RosterWorldController::HasInstance()) {
        const RosterWorldController* stand = RosterWorldController::Instance();
        // With an interval of 5 and a factor of 2 the next wait lies between 3 and 7.
        fidgetTimer = stand->fidgetInterval + Engine::Random::Range(-stand->fidgetRandomFactor, stand->fidgetRandomFactor);
    }
    StartRoutine(IdleIndexAfterFidget(animator), "RandomIdle");
}

void CharacterModelScript::FaceToAnotherModel(CharacterModelScript* model, bool opposite, bool animate) {
    if (model) {
        FaceToAnotherObject(model->gameObject(), opposite, animate);
    }
}

void CharacterModelScript::FaceToAnotherObject(Engine::GameObject* obj, bool opposite, bool animate) {
    if (!obj) {
        return;
    }
    const Engine::Vector3 t = obj->transform()->position();
    const Engine::Vector3 m = transform()->position();
    // The target's height is not used: y is measured from this model to height 0, so a model
    // standing at 0 turns without tilting.
    Engine::Vector3 direction{t.x - m.x, -m.y, t.z - m.z};
    if (opposite) {
        direction = direction * -1.0f;
    }
    const Engine::Quaternion rotation = Engine::Quaternion::LookRotation(direction, Engine::Vector3::up());
    // The animated turn takes half a second; otherwise the rotation applies at once.
    if (animate) {
        Engine::Tween::RotateTo(gameObject(), rotation.eulerAngles(), 0.5f);
    } else {
        transform()->SetRotation(rotation);
    }
}

void CharacterModelScript::TweenRotToTargetObj(Engine::Quaternion targetRot) {
    Engine::Tween::RotateTo(gameObject(), targetRot.eulerAngles(), 0.5f);
}

void CharacterModelScript::MoveToSide(bool isLeft, float moveDistance) {
    // TransformPoint works in the model's own axes and includes its scale: with the root at 0.926,
    // a distance of 1 moves it 0.926 sideways.
    transform()->SetPosition(transform()->TransformPoint({isLeft ? -moveDistance : moveDistance, 0, 0}));
}

void CharacterModelScript::SetLookatTarget(Engine::Transform* lookatTarget) {
    if (!lookatTarget) {
        // Only the weight drops here. The old target is kept so that the gaze can ease away from
        // it; OnAnimatorIK releases it later.
        weight = 0;
        return;
    }
    LookAtTarget.Reset(lookatTarget);
    weight = 1;
}

void CharacterModelScript::OnAnimatorIK(int layerIndex) {
    (void)layerIndex;
    Engine::Animator* a = animator.Get();
    if (!a) {
        return;
    }
    // Start and end are fixed when a blend begins. A weight changed during the blend waits: the
    // running blend ends at its own targetW, and the next call starts another from there.
    if (!isLerping && currentW != weight) {
        isLerping = true;
        elapsed = 0;
        startW = currentW;
        targetW = weight;
    }
    if (isLerping) {
        elapsed += Engine::Time::deltaTime();
        // The blend lasts one second, so elapsed serves directly as the fraction: from 0 to 1, a
        // quarter second gives 0.25.
        currentW = startW + (targetW - startW) * std::min(elapsed, 1.0f);
        if (elapsed > 1) {
            elapsed = 1;
            // Assigned exactly rather than left to the sum, because the test above compares the
            // two weights with != and a rounding remainder would start another blend.
            currentW = targetW;
            // The target may go only when no gaze is wanted any more; after a blend towards a
            // target it must stay for the position below.
            if (weight == 0) {
                LookAtTarget.Reset();
            }
            isLerping = false;
        }
    }
    a->SetLookAtWeight(currentW, bodyWeight, headWeight, 0, clampWeight);
    if (LookAtTarget) {
        a->SetLookAtPosition(LookAtTarget->position());
    }
}

void CharacterModelScript::ShootBall(const std::string& stringParam, ShotType shotType) {
    (void)stringParam;
    // A ghost performs the throwing motion without touching the ball or its trail.
    if (isGhostCharacter) {
        return;
    }
    // The trail leaves the hand with the ball.
    if (VFXManagerVRN::HasInstance()) {
        VFXManagerVRN::Instance()->SwitchBallTrailParent(true);
    }
    if (!BallShooterController::HasInstance() || !BattleWorldController::HasInstance()) {
        return;
    }
    // A model without a player or player type shoots for side 0.
    const int side = Player && Player->Type() ? Player->Type()->Index() : 0;
    Engine::GameObject* target = BattleWorldController::Instance()->GetShootTarget(side, shotType);
    // The score marker switches to the collider only if the shooter reports that the shot was made
    // on its way; the && keeps that order.
    if (BallShooterController::Instance()->ShootBall(side, target, shotType) && CinemaTLController::HasInstance()) {
        CinemaTLController::Instance()->UseColliderForScoreMarker();
    }
}

// Matches "R" and "L" exactly. Other text gives null, and so does a prop bone that CharacterSetup
// did not find.
Engine::Transform* CharacterModelScript::GetAttachHand(const std::string& stringParam) const {
    if (stringParam == "R") {
        return ThrowCatchNodeR.Get();
    }
    if (stringParam == "L") {
        return ThrowCatchNodeL.Get();
    }
    return nullptr;
}

void CharacterModelScript::CatchBall(CatchTargetEnum targetType) {
    // The catcher stops looking at its earlier target; the gaze eases out while the catch plays.
    SetLookatTarget(nullptr);
    if (Engine::Animator* a = animator.Get()) {
        // The animator gets the enum's number, so renumbering CatchTargetEnum would change what
        // its CatchTarget parameter selects.
        a->SetFloat("CatchTarget", float(int(targetType)));
        a->SetTrigger("Pass_Catch");
    }
}

Engine::Transform* CharacterModelScript::GetCatchTarget(CatchTargetEnum targetType) const {
    // Null unless CharacterSetup ran during a match with a catch target prefab at hand.
    return catchTargetScript ? catchTargetScript->Get(targetType) : nullptr;
}

void CharacterModelScript::DistantFromAnotherModel(CharacterModelScript* model, float distance) {
    if (!model || !BattleWorldController::HasInstance()) {
        return;
    }
    const int team = CinemaTLController::HasInstance() ? CinemaTLController::Instance()->CurrentTeam : 0;
    const Engine::GameObject* hoop = BattleWorldController::Instance()->GetOpponentHoop(team);
    if (!hoop) {
        return;
    }
    // The direction has length 1 in three dimensions and then loses its height, so the ground
    // offset is shorter than distance when the hoop is higher: a hoop 4 away and 3 up gives 0.8,
    // and a distance of 2 places the model 1.6 away.
    const Engine::Vector3 u = (hoop->transform()->position() - transform()->position()).normalized();
    const Engine::Vector3 destination = model->transform()->position() + Engine::Vector3{u.x, 0, u.z} * distance;
    Engine::Tween::MoveTo(gameObject(), destination, 0.3f);
    transform()->SetPosition(destination);
}

void CharacterModelScript::PlaySetupAction(int passType) {
    if (BallShooterController::HasInstance()) {
        // Cleared before the throw is triggered, and even when the model has no animator.
        BallShooterController::Instance()->applyForceToBall = false;
    }
    if (Engine::Animator* a = animator.Get()) {
        a->SetFloat("PassType", float(passType));
        a->SetTrigger("Pass_Throw");
    }
    if (!BattleCourtMatch::HasInstance() || !BattleCharacterController::HasInstance()) {
        return;
    }
    const int team = CinemaTLController::HasInstance() ? CinemaTLController::Instance()->CurrentTeam : 0;
    const PlayerState* focused = BattleCourtMatch::Instance()->GetFocusedTeammate(team);
    CharacterModelScript* catcher = BattleCharacterController::Instance()->GetCharacterModel(focused);
    // The passer looks at the focused teammate's head; with no model or head bone the present gaze
    // stays.
    if (catcher && catcher->Head) {
        SetLookatTarget(catcher->Head.Get());
    }
}

CharacterModelScript* CharacterModelScript::FindClosestOffenseGuy() const {
    if (!Pelvis || !BattleCharacterController::HasInstance()) {
        return nullptr;
    }
    const int team = CinemaTLController::HasInstance() ? CinemaTLController::Instance()->CurrentTeam : 0;
    CharacterModelScript* closest = nullptr;
    // Also the search limit: a teammate 100 or more units away is not found, and the result can be
    // null.
    float best = 100;
    for (CharacterModelScript* other : BattleCharacterController::Instance()->OffenseModels(team)) {
        if (!other || other == this) {
            continue;
        }
        // Measured from this model's pelvis to the other's root, so the pelvis height counts too.
        // On a tie the earlier one stays: distances 12, 8, 8 return the second model.
        const float d = Engine::Vector3::Distance(other->transform()->position(), Pelvis->position());
        if (d < best) {
            best = d;
            closest = other;
        }
    }
    return closest;
}

// The turn is fixed when the routine is started; a change of turn during the delay does not reach
// it.
Engine::Routine CharacterModelScript::DelayedInitialRimLightSetup(float delay, bool offenseTurn) {
    co_await Engine::WaitForSeconds{delay};
    SetDirectionalRimLight(offenseTurn);
}

void CharacterModelScript::SetDirectionalRimLight(bool offenseTurn) {
    BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    const Engine::Camera* camera = world ? world->BattleCamera.Get() : nullptr;
    if (!world || !camera) {
        return;
    }
    const OrvCore::PlayerType& offense = offenseTurn ? OrvCore::PlayerType::User() : OrvCore::PlayerType::Opponent();
    // A model without a player or type is lit with the defence settings.
    const bool onOffense = Player && Player->Type() && *Player->Type() == offense;
    const Engine::Vector3 from = Pelvis ? Pelvis->position() : transform()->position();
    const float d = (from - camera->transform()->position()).magnitude();
    for (Engine::SkinnedMesh* mesh : gameObject()->GetComponentsInChildren<Engine::SkinnedMesh>(true)) {
        // The mesh object's name picks the settings: with "Uniform" in it, in that exact case, it
        // takes the uniform set, otherwise the body set.
        const bool uniform = mesh->gameObject()->name.find("Uniform") != std::string::npos;
        const RimLightSetting& setting = uniform ? world->UniformRimLight : world->BodyRimLight;
        const Engine::Vector3 p = onOffense ? setting.RimLightPos_Off : setting.RimLightPos_Def;
        const Engine::Color c = onOffense ? setting.RimLightColor_Off : setting.RimLightColor_Def;
        const float s = onOffense ? setting.RimSpread_Off : setting.RimSpread_Def;
        // x and y are fractions of the screen and z is added to the model's distance from the
        // camera: (0.5, 1, 2) on 1000 by 800 pixels at distance 10 gives the point (500, 800, 12).
        const Engine::Vector3 w = camera->ScreenToWorldPoint(
            {p.x * float(camera->pixelWidth()), p.y * float(camera->pixelHeight()), d + p.z});
        // A vector from the light's place to a point 5 units above the model's root, not a
        // position, despite the property's name.
        const Engine::Vector3 light = transform()->position() + Engine::Vector3{0, 5, 0} - w;
        for (const auto& material : mesh->OwnMaterials()) {
            if (material) {
                material->SetVector("_LightWrdPos", {light.x, light.y, light.z, 0});
                material->SetColor("_RimColor", c);
                material->SetFloat("_RimSpread", s);
            }
        }
    }
}

// Writes ready values to every mesh alike, with no split between body and uniform and no need of
// the battle camera.
void CharacterModelScript::SetRimLightShaderVal(Engine::Vector3 shaderLightPos, Engine::Color rimColor, float rimSpread) {
    for (Engine::SkinnedMesh* mesh : gameObject()->GetComponentsInChildren<Engine::SkinnedMesh>(true)) {
        for (const auto& material : mesh->OwnMaterials()) {
            if (material) {
                material->SetVector("_LightWrdPos", {shaderLightPos.x, shaderLightPos.y, shaderLightPos.z, 0});
                material->SetColor("_RimColor", rimColor);
                material->SetFloat("_RimSpread", rimSpread);
            }
        }
    }
}

void CharacterModelScript::SetupMeshCloth() {
    // Refills the reference that EnableMeshCloth depends on; it becomes empty when the model has
    // no cloth.
    meshCloth.Reset(gameObject()->GetComponentInChildren<Engine::Cloth>(true));
    if (Engine::Cloth* cloth = meshCloth.Get()) {
        cloth->distanceCulling = true;
        cloth->cullDistance = 15;
        cloth->cullFadeDistance = 5;
        const Engine::Camera* camera = BattleWorldController::HasInstance()
                                           ? BattleWorldController::Instance()->BattleCamera.Get()
                                           : nullptr;
        if (camera) {
            // Takes the camera's place at the time of this call.
            cloth->cullCameraPosition = camera->transform()->position();
        }
    }
}

void CharacterModelScript::EnableMeshCloth(bool enable) {
    // Does nothing at lower detail, or until SetupMeshCloth, ResetCloth or DisableCloth has found
    // a cloth.
    if (!OrvCore::OrvLODConfigManager::Entity()->isHighRez() || !meshCloth) {
        return;
    }
    meshCloth->SetEnabled(enable);
    // The deformer is switched along with the cloth so that the two stay in step.
    if (auto* deformer = meshCloth->gameObject()->GetComponent<Engine::ClothDeformer>()) {
        deformer->SetEnabled(enable);
    }
}

// Finds the cloth itself, so it needs no earlier setup. The parameter hides the member weight,
// which belongs to the gaze and is not touched.
void CharacterModelScript::SetClothWeight(float weight) {
    if (auto* cloth = gameObject()->GetComponentInChildren<Engine::Cloth>(true)) {
        cloth->blendWeight = weight;
    }
}

void CharacterModelScript::ResetCloth() {
    // Searches again instead of trusting the stored reference, in case the model's cloth has been
    // replaced.
    meshCloth.Reset(gameObject()->GetComponentInChildren<Engine::Cloth>(true));
    if (Engine::Cloth* cloth = meshCloth.Get()) {
        cloth->ResetFromPose();
    }
}

// True turns the cloth off. Unlike EnableMeshCloth this ignores the detail level and leaves the
// deformer alone.
void CharacterModelScript::DisableCloth(bool disable) {
    meshCloth.Reset(gameObject()->GetComponentInChildren<Engine::Cloth>(true));
    if (Engine::Cloth* cloth = meshCloth.Get()) {
        cloth->SetEnabled(!disable);
    }
}

bool CharacterModelScript::isVisibleInCamera() const {
    // The first skinned mesh found answers for the whole model; without one the model counts as
    // not visible.
    const auto* mesh = gameObject()->GetComponentInChildren<Engine::SkinnedMesh>(true);
    return mesh && Engine::IsVisibleToAnyCamera(*mesh);
}

Engine::Routine CharacterModelScript::PlayShortNavRun(Engine::Vector3 destPos, Engine::Quaternion destRot) {
    // The routine's own reference, tested again after every wait because the animator can vanish
    // between frames.
    Engine::Ref<Engine::Animator> a = animator;
    if (!a) {
        co_return;
    }
    a->SetTrigger("Run");
    // Only x counts, and without its sign: for destPos.x of 4 the run ends past 4 or past -4. A
    // negative destPos.x ends it at once.
    while (a && !(std::abs(a->bodyPosition().x) > destPos.x)) {
        co_await Engine::NextFrame{};
    }
    // Keeps at least one frame between the "Run" and "Run_Stop" triggers, even when the loop above
    // did not wait.
    co_await Engine::NextFrame{};
    if (a) {
        a->SetTrigger("Run_Stop");
    }
    TweenRotToTargetObj(destRot);
}
