// The battle model and what runs on it after each frame's animation: the state hooks of its
// controller, its line-up, queries, fidgets and attack waits, and the face, hand, wheel, ground
// and aim offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/animation/CharacterAnimSmb.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/ModelTesting.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/VisualComponentTypes.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/components/AnimOffsets.h"
#include "characters/visuals/components/BoneOffsets.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/fx/FxComponentTypes.h"
#include "core/SceneFlowManager.h"
#include "core/ScenicExtensions.h"
#include "engine/components/AnimationClip.h"
#include "engine/components/Animator.h"
#include "engine/components/Light.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Random.h"
#include "support/TableRows.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using OrvCore::SceneFlowManager;

// Builds fighters whose animator states carry the real hooks, so a test drives them by playing a
// state and stepping the world. The animator, offset, aim and hooks pointers are set by Fighter
// and refer to the fighter made last; a test with several fighters has to use them before it makes
// the next one.
class BattleModel : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        LoadCharacters(R"([{"ID": "G_1", "e8": "G"}])");
    }
    void TearDown() override {
        // Forced random values and the current scene are global. Left behind, they would feed the
        // draws of a later test or turn on its battle-only behaviour.
        Engine::Random::ClearForcedValues();
        SetScene(SceneFlowManager::Scene::None);
        CharacterTables::TearDown();
    }
    // Writes the scene field directly, so the code under test sees another scene without one being
    // loaded.
    static void SetScene(SceneFlowManager::Scene scene) { SceneFlowManager::Instance()->mCurrentScene = scene; }
    std::shared_ptr<CharacterItem> Superstar() {
        auto item = std::make_shared<CharacterItem>();
        item->Form = Row("G_1");
        return item;
    }
    // A model of the side with an animator whose idle, defeat and ability states carry the hooks.
    WrestlerModel* Fighter(int side) {
        GameObject* root = ModelTesting::Model("Fighter" + std::to_string(side), false);
        animator = root->AddComponent<Engine::Animator>();
        offset = root->AddComponent<CharacterOffset>();
        aim = root->AddComponent<CharacterAnimOffsetScript>();
        auto* model = root->AddComponent<WrestlerModel>();
        // The model keeps the address of the player, so the game must outlive the fighter and must
        // not move its players when more are added.
        model->Player = &game.Add(side, Superstar());
        model->offsetNeeded = true;
        for (const char* state : {"M_Idle", "Defeat", "Ability"}) {
            // Each state gets an instance of its own; the member ends up holding the one added
            // last, for "Ability".
            hooks = animator->AddStateBehaviour<CharacterAnimSmb>(state);
        }
        return model;
    }
    // Counts over everything the animator has fired since it was made, so a result of 1 also
    // proves that there was no earlier firing.
    int Fired(const std::string& trigger) const {
        int n = 0;
        for (const auto& t : animator->firedTriggers()) {
            n += t == trigger;
        }
        return n;
    }

    ModelTesting::TeamsGame game;
    Engine::Animator* animator = nullptr;
    CharacterOffset* offset = nullptr;
    CharacterAnimOffsetScript* aim = nullptr;
    CharacterAnimSmb* hooks = nullptr;
};

TEST_F(BattleModel, FirstBattleIdleSchedulesOneIdleTriggerButEveryIdleResetsTheOpponentsFidget) {
    SetScene(SceneFlowManager::Scene::Battle);
    WrestlerModel* model = Fighter(1);
    // The trigger delay (0.1 .. 2.5 s), then the fidget timer (5 .. 35 s) of each entry.
    Engine::Random::ForceNextValues({0.0f, 0.5f});
    animator->Play("M_Idle");
    world.Step();
    EXPECT_FLOAT_EQ(model->fidgetTimer, 20.0f);
    animator->Play("Defeat");
    world.Step();
    EXPECT_FALSE(offset->onoff) << "defeat lets go of the grip";
    // One value is enough for the second entry, because no trigger delay is drawn again. The timer
    // becomes 5 + 1 * 30 = 35 s; had a delay been drawn first, it would have used up the 1.
    Engine::Random::ForceNextValues({1.0f});
    animator->Play("M_Idle");
    world.Step();
    EXPECT_TRUE(offset->onoff) << "the idle takes the grip again";
    EXPECT_FLOAT_EQ(model->fidgetTimer, 35.0f);
    // Longer than the longest delay of 2.5 s, so a second trigger scheduled by mistake would have
    // fired by now and raised the count to 2.
    world.StepSeconds(3.0f);
    EXPECT_EQ(Fired("Idle"), 1) << "the delayed idle fires once, for the first battle idle only";
}

TEST_F(BattleModel, OutsideTheBattleTheIdleSwitchesTheGripButSchedulesNothing) {
    SetScene(SceneFlowManager::Scene::FrontEnd);
    Fighter(0);
    // Switched off by hand, so that finding it on after the step proves the idle hook ran in this
    // scene too.
    offset->onoff = false;
    animator->Play("M_Idle");
    world.Step();
    EXPECT_TRUE(offset->onoff);
    // The wait again exceeds the longest trigger delay, so a count of zero means nothing was
    // scheduled and not that it is still to come.
    world.StepSeconds(3.0f);
    EXPECT_EQ(Fired("Idle"), 0);
    // Stays false through entering and leaving the ability state. In the battle scene leaving it
    // would have set this back to true.
    aim->ApplyOffset = false;
    animator->Play("Ability");
    world.Step();
    animator->Play("M_Idle");
    world.Step();
    EXPECT_FALSE(aim->ApplyOffset) << "ability states only act in the battle scene";
}

TEST_F(BattleModel, AbilityStatesSetTheHeadOffsetsByPackageAndSide) {
    SetScene(SceneFlowManager::Scene::Battle);
    // The last column is what ApplyOffset should be while the ability plays. It starts as true in
    // each case, so false means that the entry hook took over the package's need and true in the
    // opponent rows means it kept the old value or the package asked for it.
    struct Case {
        int side;
        bool sharedP2Ability;
        bool needsOffset;
        bool onEntry;
        bool noPackage = false;
    } cases[] = {
        {0, true, false, false},       // the user's model follows the package's need
        {1, false, false, false},      // an opponent with clips of its own likewise
        {1, true, false, true},        // an opponent on the shared clips keeps what it had
        {1, false, false, true, true}, // an opponent without a package counts as on the shared clips
    };
    for (const Case& c : cases) {
        WrestlerModel* model = Fighter(c.side);
        // An empty AB2 clip name is what puts an opponent on the shared clips; a name of its own
        // takes it off them. The user's side ignores this, as the first case shows.
        auto* package = GameObject::Create("Pkg")->AddComponent<TankAnimPackage>();
        package->AB2.Char = c.sharedP2Ability ? "" : "Tank_AB2";
        model->TankAnimPkg.Reset(c.noPackage ? nullptr : package);
        model->ABNeedsOffset = c.needsOffset;
        aim->ApplyOffset = true;
        animator->Play("Ability");
        world.Step();
        EXPECT_EQ(aim->ApplyOffset, c.onEntry) << "side " << c.side;
        animator->Play("M_Idle");
        world.Step();
        EXPECT_TRUE(aim->ApplyOffset) << "leaving the ability restores the offsets";
    }
}

TEST_F(BattleModel, StateNamesOutsideTheListGiveNothing) {
    CharacterAnimSmb smb;
    // A known state name comes back unchanged and an unknown one as an empty string, so callers
    // can test for empty.
    EXPECT_EQ(smb.GetStateName("Ability"), "Ability");
    EXPECT_EQ(smb.GetStateName("Run"), "");
    Engine::Animator a;
    a.playingClips[0] = {"Idle_A", "Idle_B"};
    // Each clip name is followed by a line break, the last one included, so two clips give two
    // full lines.
    EXPECT_EQ(CharacterAnimSmb::GetAnimClipName(a, 0), "Idle_A\nIdle_B\n");
}

TEST_F(BattleModel, InitLinesTeammatesUpAcrossAndAlternatelyInDepth) {
    struct Case {
        int teammates;
        int index;
        float x;
        // With three teammates x runs 1, 0, -1, centred on the slot, and z alternates -1, 1, -1. A
        // single fighter stays at the origin.
        float z;
    } cases[] = {{3, 0, 1, -1}, {3, 1, 0, 1}, {3, 2, -1, -1}, {1, 0, 0, 0}};
    for (const Case& c : cases) {
        // A game for this case alone, because a player's place depends on its index among the
        // teammates and those of earlier cases would shift it.
        ModelTesting::TeamsGame match;
        PlayerState* player = nullptr;
        for (int i = 0; i < c.teammates; ++i) {
            PlayerState& p = match.Add(0, Superstar());
            if (i == c.index) {
                // The pointer is kept while the loop adds the remaining teammates, so adding must
                // leave earlier players where they are in memory.
                player = &p;
            }
        }
        auto* model = GameObject::Create("Slot")->AddComponent<WrestlerModel>();
        model->Player = player;
        model->Init(99, c.teammates);
        EXPECT_NEAR(model->transform()->localPosition().x, c.x, 1e-5f) << c.teammates << "/" << c.index;
        EXPECT_NEAR(model->transform()->localPosition().z, c.z, 1e-5f) << c.teammates << "/" << c.index;
        EXPECT_NE(model->GetComponent<WrestlerAnimOffset>(), nullptr) << "Init adds the face offsets";
    }
}

TEST_F(BattleModel, HitCountsAndIntervalsFallBackWhenPackagesOrClipsAreMissing) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "AB1_Clip";
    clip->AddEvent({0.1f, "GunFire", "", 0, 0});
    clip->AddEvent({0.2f, "GunFire", "", 0, 0});
    // A near miss in the name: the ability count below is 2 and not 3, so events are matched on
    // the whole name and not on its beginning.
    clip->AddEvent({0.3f, "GunFireAttack", "", 0, 0});
    // Packages carry clip names only, so a clip has to be registered before a count can find it.
    Engine::AnimationClip::Register(clip);
    auto plain = std::make_shared<Engine::AnimationClip>();
    plain->name = "Quiet_Clip";
    Engine::AnimationClip::Register(plain);

    auto* model = GameObject::Create("M")->AddComponent<WrestlerModel>();
    EXPECT_EQ(model->GetAbilityTotalHitCount(), 1) << "no package";
    EXPECT_FLOAT_EQ(model->GetAbilityHitInterval(), 0.1f);
    auto* package = GameObject::Create("Pkg")->AddComponent<TankAnimPackage>();
    model->TankAnimPkg.Reset(package);
    package->AB1.Char = "AB1_Clip";
    package->Attack.Char = "Quiet_Clip";
    EXPECT_EQ(model->GetAbilityTotalHitCount(), 2);
    EXPECT_EQ(model->GetAttackTotalHitCount(), 0) << "a clip without the event counts none";
    package->Attack.Char = "Gone_Clip";
    EXPECT_EQ(model->GetAttackTotalHitCount(), 1) << "a missing clip counts one";
    package->HitInterval = 0.02f;
    // 0.02 is below the smallest interval, so 0.1 is answered; 0.4 is above it and passes through
    // unchanged.
    EXPECT_FLOAT_EQ(model->GetAbilityHitInterval(), 0.1f);
    package->HitInterval = 0.4f;
    EXPECT_FLOAT_EQ(model->GetAbilityHitInterval(), 0.4f);
    // The clip registry is global; clearing it keeps these clips from being found by later tests.
    Engine::AnimationClip::ClearAll();
}

TEST_F(BattleModel, AnAttackWaitEndsOnTheShotOrAfterItsLimit) {
    auto* model = GameObject::Create("M")->AddComponent<WrestlerModel>();
    Engine::RoutineHandle wait = model->StartRoutine(model->PlayAttackAnimation(false));
    // Together with the 0.2 s step below this brackets the limit: the wait still runs at 3.4 s and
    // is over by 3.6 s.
    world.StepSeconds(3.4f);
    EXPECT_TRUE(wait.IsRunning()) << "nobody fired yet";
    world.StepSeconds(0.2f);
    EXPECT_FALSE(wait.IsRunning());
    // Running out of time also sets the flag, so code that looks at it goes on as if the shot had
    // been fired.
    EXPECT_TRUE(model->isFired);

    wait = model->StartRoutine(model->PlayAttackAnimation(false));
    world.Step();
    // Reports the shot long before the limit; the wait notices on the next step. The flag was
    // still set from the first wait when this one started.
    model->SetIsFired(true);
    world.Step();
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(BattleModel, TimedTriggerFiresOnlyWhileIdle) {
    auto* root = GameObject::Create("M");
    auto* a = root->AddComponent<Engine::Animator>();
    auto* model = root->AddComponent<WrestlerModel>();
    a->Play("M_Idle");
    model->TimedAnimTrigger(0.5f, "Wave");
    model->TimedAnimTrigger(0.5f, "Shrug");
    world.StepSeconds(0.2f);
    // The state changes after the trigger was scheduled but before its 0.5 s are up. It is the
    // state at the end of the delay that decides, so "Wave" is dropped although it was asked for
    // during idle.
    a->Play("Attack");
    world.StepSeconds(0.5f);
    for (const auto& t : a->firedTriggers()) {
        EXPECT_NE(t, "Wave");
    }
    a->Play("M_Idle");
    model->TimedAnimTrigger(0.5f, "Shrug");
    world.StepSeconds(0.6f);
    EXPECT_EQ(a->firedTriggers().back(), "Shrug");
}

TEST_F(BattleModel, FidgetTimerDriftsBackIntoItsBand) {
    struct Case {
        float before;
        float draw; // r of the drift's draw
        float after;
    } cases[] = {{10, 0.5f, 12.5f}, {20, 0.5f, 20}, {25, 1.0f, 20}, {100, 1.0f, 95}};
    for (const Case& c : cases) {
        auto* root = GameObject::Create("M");
        auto* a = root->AddComponent<Engine::Animator>();
        auto* model = root->AddComponent<WrestlerModel>();
        a->Play("M_Idle");
        model->fidgetTimer = c.before;
        // Drops values left from the previous case, so that the two forced next are the ones
        // TriggerFidget draws.
        Engine::Random::ClearForcedValues();
        // The fidget index draw, then the drift.
        Engine::Random::ForceNextValues({0.5f, c.draw});
        model->TriggerFidget();
        EXPECT_FLOAT_EQ(model->fidgetTimer, c.after) << c.before;
        // The index draw is 0.5 in each case, so the index stays the same whatever the timer does.
        EXPECT_FLOAT_EQ(a->GetFloat("Fidget_Index"), 1.0f);
    }
}

TEST_F(BattleModel, OnlyAnIdleOpponentCountsTowardsAFidget) {
    auto* root = GameObject::Create("M");
    auto* a = root->AddComponent<Engine::Animator>();
    auto* model = root->AddComponent<WrestlerModel>();
    model->fidgetTimer = 0.05f;
    a->Play("M_Idle");
    // Ten times the fidget timer, so the lack of a trigger comes from the model having no side and
    // not from too short a wait.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(a->firedTriggers().empty()) << "no side: no fidget";
    model->Type = &OrvCore::PlayerType::Opponent();
    model->fidgetTimer = 12;
    world.StepSeconds(0.2f);
    EXPECT_GT(model->currentFidgetTimer, 0.1f);
    // Moves the elapsed time past the limit of 12 by hand, which saves stepping through twelve
    // seconds.
    model->currentFidgetTimer = 13;
    world.StepSeconds(0.05f);
    // The list was empty before the model had a side, so its first entry is the fidget.
    EXPECT_EQ(a->firedTriggers().front(), "Fidget");
}

TEST_F(BattleModel, ZoomTargetIsMadeOnceWithoutRendererOrCollider) {
    auto* model = GameObject::Create("Enemy")->AddComponent<WrestlerModel>();
    model->CreateOppZoomCamTargetObject();
    GameObject* first = model->oppZoomCamTarget.Get();
    ASSERT_NE(first, nullptr);
    model->CreateOppZoomCamTargetObject();
    // A second call finds the target it already holds and keeps it, so callers may ask repeatedly
    // without piling up children.
    EXPECT_EQ(model->oppZoomCamTarget.Get(), first);
    EXPECT_EQ(first->name, "Cube_target_Enemy");
    // As a child of the model the target follows it; without renderer and collider it is neither
    // drawn nor hit by physics queries.
    EXPECT_EQ(first->transform()->parent(), model->transform());
    EXPECT_EQ(first->GetComponent<Engine::Renderer>(), nullptr);
    EXPECT_EQ(first->GetComponent<Engine::Collider>(), nullptr);
}

TEST_F(BattleModel, MaterialCopiesAreOnePerSharedMaterialAndSkipShadows) {
    GameObject* root = ModelTesting::Model("M", false);
    auto shared = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    auto shadow = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    auto* a = ModelTesting::Mesh("A", root, {}, 2, shared);
    auto* b = ModelTesting::Mesh("B", root, {}, 2, shared);
    auto* s = ModelTesting::Mesh("S", root, {}, 2, shadow);
    // The names must be set before MaterialInstantiate runs, since the shadow is told apart by its
    // material name. The meshes share these objects, so naming them late still reaches the meshes.
    shared->name = "Body";
    shadow->name = "Blob_Shadow";
    auto* model = root->AddComponent<WrestlerModel>();
    model->MaterialInstantiate(root, false);
    // Two meshes on one shared material give one copy, which both then use. A copy for each mesh
    // would let a tint written through this list differ between parts of the same body.
    ASSERT_EQ(model->TankDupMats.size(), 1u);
    EXPECT_EQ(a->sharedMaterial(), model->TankDupMats[0]);
    EXPECT_EQ(b->sharedMaterial(), model->TankDupMats[0]);
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(s->sharedMaterial(), shadow);
}

// Adds nothing to the fixture; it groups the tests of the bone and model offsets under a name of
// their own.
class Offsets : public BattleModel {};

TEST_F(Offsets, FaceBonesKeepTheirDifferenceFromTheBaseRigAndAMissingOneIsSkipped) {
    // The facial target is static and outlives a test, so it is cleared to make the component take
    // the rig set up here.
    WrestlerAnimOffset::FacialTargetObj().Reset();
    auto* stand = GameObject::Create("Stand")->AddComponent<RosterWorldController>();
    GameObject* rig = ModelTesting::Model("BaseRig", false);
    stand->AnimOffsetBaseRig.Reset(rig);
    GameObject* model = ModelTesting::Model("Model", false);
    Engine::Transform* left = ScenicExtensions::FindInChildren(model, "Puppet_Eye_L_Blink_Face")->transform();
    // Removed at once and not at the end of the frame, because the component looks its bones up as
    // soon as it is added below.
    Engine::Object::DestroyImmediate(ScenicExtensions::FindInChildren(model, "Puppet_Eye_R_Blink_Face"));
    // The model has to differ from the base rig before the component is added, since that is when
    // the difference of 0.1 is measured.
    left->SetLocalPosition({0.1f, 0, 0});
    auto* offsets = model->AddComponent<WrestlerAnimOffset>();
    ASSERT_EQ(offsets->FacialBones[0].size(), 2u);
    // The missing bone keeps an empty slot, so the remaining entries still line up with those of
    // the base rig.
    EXPECT_EQ(offsets->FacialBones[1][1].Get(), nullptr);
    // The animation would put the base pose back; the offset then adds the model's own.
    left->SetLocalPosition({});
    world.Step();
    EXPECT_NEAR(left->localPosition().x, 0.1f, 1e-5f);
}

TEST_F(Offsets, HandsTurnBySizeOnlyWhileAlignedAndSized) {
    struct Case {
        bool align;
        float sizeScale;
        float turned;
    } cases[] = {{true, 1.2f, -6}, {false, 1.2f, 0}, {true, 0, 0}};
    for (const Case& c : cases) {
        GameObject* model = ModelTesting::Model("Model", false);
        auto* script = model->AddComponent<CharacterModelScript>();
        script->HandL.Reset(ScenicExtensions::FindInChildren(model, "Puppet_L_Hand")->transform());
        script->sizeScale = c.sizeScale;
        auto* offsets = model->AddComponent<WrestlerAnimOffset>();
        offsets->Init();
        // Set after Init, so these are the values in force during the step whatever Init puts
        // there.
        offsets->Align = c.align;
        offsets->handRotOffset = -6;
        world.Step();
        float z = script->HandL->localEulerAngles().z;
        // Euler angles are read back as 0 to 360, so a turn of -6 appears as 354; taking off 360
        // makes it comparable with the table.
        z = z > 180 ? z - 360 : z;
        EXPECT_NEAR(z, c.turned, 1e-3f) << c.align << " " << c.sizeScale;
    }
}

TEST_F(Offsets, WheelsTurnByTheDistanceTheRootBoneMoved) {
    GameObject* model = ModelTesting::Model("Kart", false);
    // Must exist before aim->Init below, which gathers the wheels.
    GameObject* wheel = ModelTesting::Node("Puppet_Wheel_FL", ScenicExtensions::FindInChildren(model, "Puppet"));
    auto* wm = model->AddComponent<WrestlerModel>();
    GameObject* base = ModelTesting::Model("Base", false);
    auto* aim = model->AddComponent<CharacterAnimOffsetScript>();
    // Ground alignment is turned off so that the model stays put and the root bone's movement is
    // the only one.
    aim->AlignToLevel = false;
    aim->baseHierarchy.Reset(base);
    aim->Init();
    ASSERT_EQ(aim->wheels.size(), 1u);
    // Runs one frame before the move, so that the distance is measured from the bone's resting
    // place.
    world.Step();
    wm->RootBone->SetLocalPosition(wm->RootBone->localPosition() + Vector3{0, 0, 0.34f});
    world.Step();
    EXPECT_NEAR(aim->localVector.z, 0.34f, 1e-5f);
    // 57.29578 degrees is one radian: a move of 0.34 divided by a wheel radius of 0.34. Angle has
    // no sign, so this checks how far the wheel turned and not which way.
    EXPECT_NEAR(Engine::Quaternion::Angle(wheel->transform()->localRotation(), Engine::Quaternion::identity()),
                57.29578f, 1e-2f);
}

TEST_F(Offsets, GroundAlignmentSettlesTheModelAFifthAboveTheGround) {
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<Engine::PlaneCollider>();
    // One start above the resting height and one exactly on it: the first must come down to 0.2
    // and the second must not drift. Alignment is not switched on here, so the test also relies on
    // it being on by default.
    for (float height : {1.0f, 0.2f}) {
        GameObject* model = GameObject::Create("Kart");
        model->transform()->SetPosition({0, height, 0});
        model->AddComponent<CharacterAnimOffsetScript>();
        world.Step(2);
        EXPECT_NEAR(model->transform()->position().y, 0.2f, 1e-4f) << height;
        // Gone before the next pass, so the next height is tried with a single model over the
        // ground.
        Engine::Object::DestroyImmediate(model);
    }
}

TEST_F(Offsets, OnlyTheOpponentAimsAndItsChargeLightIsMadeOnce) {
    SetScene(SceneFlowManager::Scene::Battle);
    for (int side : {0, 1}) {
        // Also points aim and animator at the new fighter, so the lines below act on the side of
        // this pass.
        WrestlerModel* model = Fighter(side);
        aim->baseHierarchy.Reset(ModelTesting::Model("Base", false));
        aim->AlignToLevel = false;
        aim->Init();
        aim->shouldAim = true;
        world.Step();
        if (side == 0) {
            EXPECT_FALSE(aim->pointLight) << "the user's side never aims";
            continue;
        }
        ASSERT_TRUE(aim->pointLight);
        Engine::Light* light = aim->pointLight.Get();
        EXPECT_EQ(animator->firedTriggers().back(), "Idle") << "aiming sends the model back to idle";
        world.StepSeconds(0.15f);
        EXPECT_GT(light->intensity, 0.0f) << "the charge light rises";
        aim->shouldAim = false;
        // The model needs a frame without aiming; otherwise setting the flag again would merely
        // continue the same charge.
        world.Step();
        aim->shouldAim = true;
        world.Step();
        EXPECT_EQ(aim->pointLight.Get(), light) << "later charges reuse the light";
        (void)model;
    }
}

} // namespace

namespace {

TEST_F(BattleModel, ADefeatedModelFadesOnlyOnceItHasFallenAndThenGoes) {
    GameObject* root = ModelTesting::Model("Fallen", false);
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Register("Tests/Fade"));
    material->shader->properties = {"_Alpha", "_Blend", "_TintColor"};
    // Starts at 1 so that the fade's 0 can be seen, and so that the shared material still showing
    // 1 afterwards proves that a copy was changed.
    material->SetFloat("_Blend", 1);
    auto* body = ModelTesting::Mesh("Body", root, {}, 2, material);
    auto* model = root->AddComponent<WrestlerModel>();
    model->DeathState_ReadyToFade();
    // Longer than a whole fade takes, so a fade started too early would already have removed the
    // model.
    world.StepSeconds(0.3f);
    EXPECT_EQ(model->deathState, DeathState::none) << "not fallen yet: only the flag";
    EXPECT_TRUE(model->deathStateReadyToFade);
    // A Ref reads as empty once its object is destroyed, whereas the raw root pointer could not be
    // checked after that.
    Engine::Ref<GameObject> held(root);
    // Once the model has fallen, the same call that only set the flag before starts the fade at
    // once.
    model->deathState = DeathState::fallen;
    model->DeathState_ReadyToFade();
    EXPECT_EQ(model->deathState, DeathState::fading);
    world.Step();
    const auto own = body->sharedMaterial();
    EXPECT_NE(own, material) << "the fade writes the mesh's own material";
    EXPECT_FLOAT_EQ(own->GetFloat("_Blend"), 0);
    EXPECT_LT(own->GetFloat("_Alpha"), 1.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Blend"), 1);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(held) << "gone after a tenth of a second";
}

} // namespace

namespace {

TEST_F(BattleModel, ThePropPackageOfTheEquippedSkinIsMadeUnderTheModel) {
    // Look_P names its prop in "a14" and Look_None has none. The prop's name appears twice in the
    // template path, as folder and as file: Props/Crate/Crate.
    TableRows::Reload(SkinVisualDataManager::Instance(),
                      R"([{"a0": "Look_P", "a4": "kit", "a14": "Crate"}, {"a0": "Look_None", "a4": "kit"}])");
    // Registers a builder, not an object: each load of the path runs it and gets a crate of its
    // own.
    Engine::Resources::RegisterTemplate("Props/Crate/Crate", [] {
        auto* root = GameObject::Create("Crate");
        auto* package = root->AddComponent<PropPackage>();
        package->DefeatEffectPrefab.Reset(ModelTesting::Node("Poof", root));
        return root;
    });
    for (const char* look : {"Look_P", "Look_None"}) {
        auto character = Superstar();
        character->EquipedSkinVisual = SkinVisualDataManager::Instance().GetData(look);
        auto* model = GameObject::Create("M")->AddComponent<WrestlerModel>();
        model->Player = &game.Add(1, character);
        Engine::RoutineHandle load = model->StartRoutine(model->LoadPropPackageCo());
        world.Step();
        EXPECT_FALSE(load.IsRunning());
        if (std::string(look) == "Look_P") {
            ASSERT_TRUE(model->PropPkg);
            EXPECT_EQ(model->PropPkg->transform()->parent(), model->transform());
            EXPECT_NE(model->GetDeathVFX(), nullptr);
            // With these arguments the hit query answers the death effect, so a prop that has just
            // that one effect still shows something.
            EXPECT_EQ(model->GetHitVFX(true, false), model->GetDeathVFX());
        } else {
            EXPECT_FALSE(model->PropPkg) << "no package: every effect query answers none";
            EXPECT_EQ(model->GetDeathVFX(), nullptr);
            EXPECT_EQ(model->GetCommonPropFromPkg(0), nullptr);
        }
    }
}

} // namespace

namespace {

TEST_F(BattleModel, TheAttackTintFillsEachCopyInTurnAndEndsOnThePlainShader) {
    auto plain = Engine::Shader::Register("Orv/Desaturate_Z");
    // The shaders are kept so that the checks below can tell by pointer which phase each material
    // is in.
    auto fill = Engine::Shader::Register("Orv/Desaturate_Fill_Z");
    GameObject* root = ModelTesting::Model("Tinted", false);
    ModelTesting::Mesh("Body", root, {}, 2);
    ModelTesting::Mesh("Gun", root, {}, 2);
    auto* model = root->AddComponent<WrestlerModel>();
    model->MaterialInstantiate(root, false);
    // Neither mesh is given a material here, so each brings its own and two copies result; the
    // tint needs at least two to show its order.
    ASSERT_EQ(model->TankDupMats.size(), 2u);
    Engine::RoutineHandle tint = model->StartRoutine(model->CharacterAtkTintCo(0.2f));
    // Half of the 0.2 s passed in, early enough to catch the first copy still filling while the
    // second has not begun.
    world.StepSeconds(0.1f);
    EXPECT_EQ(model->TankDupMats[0]->shader, fill) << "the first copy fills first";
    EXPECT_GT(model->TankDupMats[0]->GetFloat("_FillRatio"), 0.0f);
    EXPECT_NE(model->TankDupMats[1]->shader, fill) << "the second waits its turn";
    world.StepSeconds(1.0f);
    EXPECT_FALSE(tint.IsRunning());
    for (const auto& material : model->TankDupMats) {
        EXPECT_EQ(material->shader, plain);
        // The ratio does not return to zero: it may stay at up to 0.15, which is why the end is
        // judged by the plain shader being back.
        EXPECT_LE(material->GetFloat("_FillRatio"), 0.15f + 1e-5f);
    }
}

TEST_F(BattleModel, AnOpponentThatStepsOutComesBackToWhereItStood) {
    auto* model = GameObject::Create("Enemy")->AddComponent<WrestlerModel>();
    // Position and turn are set before the routine starts, because they are what it must bring
    // back at the end.
    model->transform()->SetPosition({1, 0, 2});
    model->transform()->SetLocalEulerAngles({0, 90, 0});
    model->OpponentAtkBehavior = OpponentAttackBehavior::StepForward;
    Engine::RoutineHandle jump = model->StartRoutine(model->EnemyJumpToPlayer(0.5f, false));
    // Checked before any step: a routine runs up to its first wait inside StartRoutine, so the
    // turn has already happened.
    EXPECT_NEAR(model->transform()->localEulerAngles().y, 0.0f, 1e-3f) << "faces straight ahead at once";
    // The test moves the model itself, in place of the step forward, so that there is a distance
    // to come back from.
    model->transform()->SetPosition({1, 0, 5});
    // Longer than the 0.5 s passed in, which leaves time for the return: z goes from 5 back to 2
    // and the turn back to 90 degrees.
    world.StepSeconds(0.8f);
    EXPECT_NEAR(model->transform()->position().z, 2.0f, 1e-3f);
    EXPECT_NEAR(model->transform()->localEulerAngles().y, 90.0f, 1e-2f);
    (void)jump;
}

} // namespace

namespace {

// The model's template sets its editor fields; the trail query answers the melee trail it names,
// and none when it names none.
TEST(BattleModelTemplate, EditorFieldsAndTheMeleeTrail) {
    Engine::Testing::World world;
    // Build finds component types by the names in the template, so both groups have to be
    // registered before it runs.
    RegisterCharacterVisualComponentTypes();
    OrvCore::RegisterFxComponentTypes();
    // The reference fields hold names of children, which Build must match to the objects listed
    // under "children". OffsetBetweenCharX is written as a whole number and read into a float.
    const Engine::Json::Value doc = Engine::Json::Parse(R"({"name": "Fighter",
        "components": [{"type": "WrestlerModel", "fields": {"shootTarget": "Target", "shootTargetForPortrait": "Portrait",
          "meleeTrailScript": "Blade", "myShadow": "Shadow", "OffsetBetweenCharX": 2}}],
        "children": [{"name": "Target"}, {"name": "Portrait"}, {"name": "Shadow"},
          {"name": "Blade", "components": [{"type": "FX_MeleeWeaponTrail"}]}]})");
    GameObject* model = Engine::ComponentFactory::Build(doc, "test fighter");
    ASSERT_NE(model, nullptr);
    const auto* fighter = model->GetComponent<WrestlerModel>();
    ASSERT_NE(fighter, nullptr);
    ASSERT_TRUE(fighter->shootTarget);
    EXPECT_EQ(fighter->shootTarget->name, "Target");
    ASSERT_TRUE(fighter->shootTargetForPortrait);
    // This field refers to a component, so its name is reached through the game object, while
    // shootTarget is the game object itself; the same kind of text in the template fills both.
    EXPECT_EQ(fighter->shootTargetForPortrait->gameObject()->name, "Portrait");
    EXPECT_EQ(fighter->myShadow->name, "Shadow");
    EXPECT_FLOAT_EQ(fighter->OffsetBetweenCharX, 2.0f);
    ASSERT_NE(fighter->GetTrailEffect(), nullptr);
    EXPECT_EQ(fighter->GetTrailEffect()->gameObject()->name, "Blade");
    Engine::Object::Destroy(model);

    // Made without a template, so no trail is named and the query answers null; callers have to
    // check for that.
    auto* bare = GameObject::Create("Bare")->AddComponent<WrestlerModel>();
    EXPECT_EQ(bare->GetTrailEffect(), nullptr);
    Engine::Object::Destroy(bare->gameObject());
}

} // namespace
