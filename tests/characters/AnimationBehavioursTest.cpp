// The components and state behaviours of a character model: mirroring, the cloth held back,
// the model's scale and a battle state's speed, bone scales, the pelvis offset, the clip-event
// sink and the category tile.
#include <gtest/gtest.h>

#include <string>

#include "characters/animation/AnimMirrorScript.h"
#include "characters/animation/AnimStateBehaviours.h"
#include "characters/animation/BoneScaleController.h"
#include "characters/animation/ClothDelayScript.h"
#include "characters/animation/DummyClipEventReceiver.h"
#include "characters/animation/EraAndStableTileScript.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/visuals/VisualComponentTypes.h"
#include "core/SceneFlowManager.h"
#include "engine/components/AnimationClip.h"
#include "engine/components/Animator.h"
#include "engine/components/Cloth.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

// Small model hierarchies are built, given animation helpers and state behaviours, and advanced
// frame by frame, with checks on what each step did to transforms, cloth, bodies and animator
// parameters. Most tests assemble their objects in code through Child; the last two go through the
// component factory and JSON templates instead. Some behaviours consult the current scene, which
// is held by a singleton and outlives a test, so the fixture sets it and puts it back. Settings go
// in before the Play or Step that reads them, and most results are read after a step, because that
// is when the behaviours act.
GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// GoogleTest makes a new fixture object for each test, so each one steps its own world. The scene
// is different: it sits in the SceneFlowManager singleton and would carry over into the next test.
class ModelBehaviours : public ::testing::Test {
protected:
    void SetScene(OrvCore::SceneFlowManager::Scene scene) {
        OrvCore::SceneFlowManager::Instance()->mCurrentScene = scene;
    }
    // Runs even when an ASSERT ends the test body early, so a test that set Battle cannot leave it
    // behind for the next one.
    void TearDown() override { SetScene(OrvCore::SceneFlowManager::Scene::None); }

    Engine::Testing::World world;
};

} // namespace

// The arms get different rotations, scales and positions, so a value found on one side tells which
// side it came from. The pose is set by hand and the script is the one thing that changes it
// between steps.
TEST_F(ModelBehaviours, MirroringSwapsTheSidesInOneFrameAndFlipsRotations) {
    GameObject* model = GameObject::Create("Model");
    model->AddComponent<Engine::Animator>();
    GameObject* rig = Child(model, "Rig");
    GameObject* left = Child(rig, "Puppet_L_Arm");
    GameObject* right = Child(rig, "Puppet_R_Arm");
    GameObject* head = Child(rig, "Puppet_Head");
    GameObject* lonely = Child(rig, "Puppet_L_Leg"); // its right side does not exist
    GameObject* prop = Child(rig, "Hat");            // not a bone
    // None of the three has unit length; they are picked to be told apart by component. The exact
    // comparisons below rely on the stored values not being normalised on the way.
    const Quaternion l(0.1f, 0.2f, 0.3f, 0.9f), r(0.4f, 0.5f, 0.6f, 0.7f), h(0.3f, 0.3f, 0.3f, 0.8f);
    left->transform()->SetLocalRotation(l);
    right->transform()->SetLocalRotation(r);
    head->transform()->SetLocalRotation(h);
    lonely->transform()->SetLocalRotation(l);
    left->transform()->SetLocalScale({1, 1, 1});
    right->transform()->SetLocalScale({2, 2, 2});
    right->transform()->SetLocalPosition({3, 1, 1});
    auto* mirror = rig->AddComponent<AnimMirrorScript>();
    // With no offset added, the position expected further down is the plain mirror image of the
    // other arm's.
    mirror->Offset = {0, 0, 0};
    mirror->mirrorPos = true;
    EXPECT_EQ(mirror->mParent(), model->transform());
    // Both arms, the head and the unpaired leg make four. The hat hangs under the same rig but is
    // not counted.
    ASSERT_EQ(mirror->mInitialVals().size(), 4u);

    world.Step();
    EXPECT_EQ(left->transform()->localRotation(), l) << "off: nothing moves";
    mirror->mirrorXY = true;
    world.Step();
    // The left arm takes the right's rotation with x and y negated: (0.4, 0.5, 0.6, 0.7) becomes
    // (-0.4, -0.5, 0.6, 0.7).
    EXPECT_EQ(left->transform()->localRotation(), Quaternion(-r.x, -r.y, r.z, r.w));
    // Both sides must be read before either is written. Were the right arm to read the left after
    // its change, it would flip r a second time and end with r again instead of the mirrored l.
    EXPECT_EQ(right->transform()->localRotation(), Quaternion(-l.x, -l.y, l.z, l.w));
    EXPECT_EQ(head->transform()->localRotation(), Quaternion(-h.x, -h.y, h.z, h.w));
    EXPECT_EQ(lonely->transform()->localRotation(), Quaternion(-l.x, -l.y, l.z, l.w)) << "its own source";
    EXPECT_EQ(left->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(right->transform()->localScale(), Vector3(1, 1, 1));
    // Position swaps sides too, with x negated: the right arm stood at (3, 1, 1).
    EXPECT_EQ(left->transform()->localPosition(), Vector3(-3, 1, 1));
    EXPECT_EQ(prop->transform()->localScale(), Vector3(1, 1, 1));
    // A pose the animation does not set again is not swapped back the next frame.
    world.Step();
    // Mirroring the swapped arms again would flip l twice and put the left arm back at its
    // starting rotation. Finding it unchanged shows that a pose the script wrote itself is not
    // taken for a new one.
    EXPECT_EQ(left->transform()->localRotation(), Quaternion(-r.x, -r.y, r.z, r.w));
}

// The script keeps its default settings here. The cloth is looked at after each of eight steps,
// more than the hold lasts, so the loop also sees it come back on.
TEST_F(ModelBehaviours, ClothIsHeldBackForItsFramesAfterCreation) {
    GameObject* model = GameObject::Create("Cape");
    auto* cloth = model->AddComponent<Engine::Cloth>();
    model->AddComponent<OrvCore::ClothDelayScript>();
    int off = 0;
    for (int frame = 0; frame < 8; ++frame) {
        world.Step();
        off += cloth->enabled() ? 0 : 1;
    }
    // Five of the eight looks find the cloth off. The sum alone does not say which five, so the
    // next check makes sure that the last look found it on.
    EXPECT_EQ(off, 5);
    EXPECT_TRUE(cloth->enabled());
    // Without cloth the script does nothing.
    GameObject::Create("Bare")->AddComponent<OrvCore::ClothDelayScript>();
    // No expectation follows; the step passes by completing on an object that has no cloth to
    // hold.
    world.Step();
}

// The delay stays at its default and is bracketed by time: still held 0.9 seconds after the first
// step, released after another 0.2. Cloth and joints are held and let go together.
TEST_F(ModelBehaviours, AStateHoldsTheClothAndJointsForItsDelayUnlessFlagged) {
    GameObject* model = GameObject::Create("Model");
    auto* animator = model->AddComponent<Engine::Animator>();
    auto* cloth = Child(model, "Skirt")->AddComponent<Engine::Cloth>();
    GameObject* hidden = Child(model, "Hidden");
    auto* hiddenCloth = hidden->AddComponent<Engine::Cloth>();
    // Switched off before the state is entered, so the search for cloth has to reach into inactive
    // children to find this one.
    hidden->SetActive(false);
    // Hip_Joint and Wheel are set up alike and differ in name, yet just the first is frozen, so it
    // is the name that selects a body.
    auto* joint = Child(model, "Hip_Joint")->AddComponent<Engine::Rigidbody>();
    auto* wheel = Child(model, "Wheel")->AddComponent<Engine::Rigidbody>();
    auto* smb = animator->AddStateBehaviour<ClothAnimSmb>("Intro");

    animator->Play("Intro");
    world.Step();
    EXPECT_FALSE(cloth->enabled());
    EXPECT_FALSE(hiddenCloth->enabled()) << "inactive ones too";
    // Motion is cleared once on entry and once more on release, which is why the count reads 1
    // here and 2 after the delay.
    EXPECT_EQ(cloth->transformMotionClears(), 1);
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(smb->FrozenBodies().size(), 1u);
    EXPECT_EQ(smb->FrozenBodies()[0].Get()->gameObject()->name, "Hip_Joint");
    EXPECT_TRUE(joint->freezeRotation);
    EXPECT_FALSE(wheel->freezeRotation) << "only the joints are held";
    world.StepSeconds(0.9f);
    EXPECT_FALSE(cloth->enabled());
    EXPECT_TRUE(joint->freezeRotation);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(cloth->enabled());
    EXPECT_EQ(cloth->transformMotionClears(), 2);
    EXPECT_TRUE(smb->FrozenBodies().empty());
    EXPECT_FALSE(joint->freezeRotation) << "released with the cloth";
    EXPECT_FALSE(smb->mActivate());

    // Entered with the flag: the flag is cleared and the cloth left alone.
    animator->Play("Idle");
    // Stepping through another state makes the next Play a fresh entry into Intro; the behaviour
    // decides about the flag on entry.
    world.Step();
    // Must be set before Play, since the entry reads it and clears it. One setting therefore
    // covers one entry.
    animator->SetBool("ClothSmbFlag", true);
    animator->Play("Intro");
    world.Step();
    EXPECT_FALSE(animator->GetBool("ClothSmbFlag"));
    EXPECT_TRUE(cloth->enabled());
    // Still 2 from the first visit: a flagged entry skips the motion clearing as well as the hold.
    EXPECT_EQ(cloth->transformMotionClears(), 2);
}

// The parameter replaces the model's scale and does not multiply it: from 2 with a parameter of
// 1.25 the state shows 1.25, not 2.5.
TEST_F(ModelBehaviours, AStateScalesTheModelInTheFrontEndOnly) {
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetLocalScale({2, 2, 2});
    auto* animator = model->AddComponent<Engine::Animator>();
    animator->SetFloat("Wrestler_Scale", 1.25f);
    auto* smb = animator->AddStateBehaviour<ScaleAnimSmb>("Pose");
    // The restricted state scales in the front end and leaves the model at 2 in battle. With the
    // restriction lifted, battle scales as well.
    const struct {
        OrvCore::SceneFlowManager::Scene scene;
        bool restrict;
        float during;
    } cases[] = {{OrvCore::SceneFlowManager::Scene::FrontEnd, true, 1.25f},
                 {OrvCore::SceneFlowManager::Scene::Battle, true, 2.0f},
                 {OrvCore::SceneFlowManager::Scene::Battle, false, 1.25f}};
    for (const auto& c : cases) {
        SetScene(c.scene);
        // Scene and setting are both in place before Play, so the entry into the state already
        // sees them.
        smb->RestrictToFrontEnd = c.restrict;
        animator->Play("Pose");
        world.Step();
        EXPECT_EQ(model->transform()->localScale(), Vector3(c.during, c.during, c.during)) << c.restrict;
        // Leaving Pose restores the scale held on entry, so each case starts again from 2.
        animator->Play("Rest");
        world.Step();
        EXPECT_EQ(model->transform()->localScale(), Vector3(2, 2, 2)) << "restored on leaving";
    }
}

// The entry arms a pending change, which is applied once the target layer reaches the weight
// looked for and is undone when the state is left.
TEST_F(ModelBehaviours, ABattleStatesSpeedFollowsItsControlRowOncePerEntry) {
    SetScene(OrvCore::SceneFlowManager::Scene::Battle);
    GameObject* model = GameObject::Create("Model");
    auto* animator = model->AddComponent<Engine::Animator>();
    animator->SetFloat("Speed", 1.0f);
    animator->SetInteger("Control", 2);
    auto* smb = animator->AddStateBehaviour<AnimSpeedSmb>("Shoot");
    smb->SpeedParameter = "Speed";
    smb->ControlParameter = "Control";
    smb->TargetLayer = 1;
    // Control is 2, so the empty entry and the row for 1 are passed over and the first row for 2
    // gives 1.5. The second row for 2, with 3.0, is not reached.
    smb->ControlSpeedList = {std::nullopt, AnimSpeedItem{1, 0.5f}, AnimSpeedItem{2, 1.5f},
                             AnimSpeedItem{2, 3.0f}};

    animator->SetLayerWeight(1, 1.0f);
    animator->Play("Shoot");
    world.Step(3);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f) << "a full weight is 1.0, not the 100.0 looked for";
    // The change stays pending while the weight does not match, so a later frame can still apply
    // it.
    EXPECT_TRUE(smb->mAlterSpeed);
    animator->SetLayerWeight(1, 100.0f);
    world.Step();
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_FALSE(smb->mAlterSpeed);
    // A value written from outside after the change has been applied. Surviving the next step
    // shows that the behaviour does not write the parameter every frame.
    animator->SetFloat("Speed", 0.7f);
    world.Step();
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.7f) << "once per entry";
    animator->Play("Run");
    world.Step();
    // The parameter goes back to the 1.0 it had on entry, over both the applied 1.5 and the 0.7
    // written meanwhile.
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f) << "the speed on entry comes back";

    // Outside a battle nothing changes.
    SetScene(OrvCore::SceneFlowManager::Scene::FrontEnd);
    // Control is still 2 and the layer weight still 100, so the scene is the one condition that
    // keeps the speed at 1.0.
    animator->Play("Shoot");
    world.Step(2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
}

// Both helpers work on poses that may stay the same for many frames, so a result must not build on
// the result of the frame before.
TEST_F(ModelBehaviours, BonesKeepTheirScaleAndThePelvisItsOffsetWithoutAddingUp) {
    GameObject* model = GameObject::Create("Model");
    GameObject* spine = Child(Child(model, "Hips"), "Spine");
    auto* bones = model->AddComponent<BoneScaleController>();
    bones->BoneList = {{"Spine", 1.5f}, {"Tail", 2.0f}, {"Model", 0.5f}};
    // The list was filled after the component was added, so Awake is called by hand to look up the
    // named bones from it.
    bones->Awake();
    ASSERT_EQ(bones->BoneListArray.size(), 2u) << "the missing tail is left out";
    world.Step();
    // The scales are local: the model's own 0.5 does not change the 1.5 read on the spine below
    // it.
    EXPECT_EQ(spine->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(model->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));

    GameObject* pelvis = Child(model, "Pelvis");
    pelvis->transform()->SetLocalPosition({0, 1, 0});
    auto* offset = model->AddComponent<TempCharOffset>();
    offset->pelvis = pelvis->transform();
    // Three steps over one unchanged pose must leave a single offset; adding it each frame would
    // leave three.
    world.Step(3);
    EXPECT_EQ(pelvis->transform()->localPosition(), Vector3(0, 1, 0) + TempCharOffset::kOffset);
    // A new pose from the animation is offset in its turn.
    pelvis->transform()->SetLocalPosition({0, 2, 0});
    world.Step();
    EXPECT_EQ(pelvis->transform()->localPosition(), Vector3(0, 2, 0) + TempCharOffset::kOffset);
    offset->onoff = false;
    // The pelvis still holds the position offset in the last step, so the plain pose is set again
    // before checking that nothing is added any more.
    pelvis->transform()->SetLocalPosition({0, 2, 0});
    world.Step();
    EXPECT_EQ(pelvis->transform()->localPosition(), Vector3(0, 2, 0));
}

TEST_F(ModelBehaviours, ClipEventsOfTheBasketballModeReachTheSinkQuietly) {
    DummyClipEventReceiver::RegisterEvents();
    GameObject* model = GameObject::Create("Model");
    model->AddComponent<DummyClipEventReceiver>();
    // Opened before the first event, so the two counts at the end cover the messages in the loop
    // as well as the dispatched clip event.
    Engine::LogCapture log;
    for (const char* event : {"Shoot", "ShootLayup", "FreezeBallSpin", "Catch", "PlayIndexedGenericSound"}) {
        EXPECT_TRUE(model->SendMessageExpectingReceiver(event, std::string("data"))) << event;
    }
    // The two-valued sound event reaches it as a clip fires it, with no missing-receiver warning.
    EXPECT_EQ(Engine::DispatchClipEvent(*model, {0, "PlayGenSound", "", 2, 0.5f}), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
    // No battle game or shooter is set up in this test, and both lookups answer null instead of
    // failing.
    EXPECT_EQ(DummyClipEventReceiver::BattleGame(), nullptr);
    EXPECT_EQ(DummyClipEventReceiver::shooter(), nullptr) << "off the court";
}

TEST_F(ModelBehaviours, TheCategoryTileShowsTheLogoOrLoadsItOnDemand) {
    // The manager is a singleton, so rows left by another test are dropped before this test's
    // single row is loaded.
    CharacterCategoryDataManager::Instance().Unload();
    CharacterCategoryDataManager::Instance().Load(
        std::string(R"([{"ID": "Era_1", "LinkCategory": "Era", "LogoTexture": "UI/Eras/Nowhere"}])"));
    GameObject* tile = GameObject::Create("Tile");
    auto* script = tile->AddComponent<EraAndStableTileScript>();
    auto* image = Child(tile, "Icon")->AddComponent<Engine::Image>();
    // Wired by hand before Populate, which shows the result through this image.
    script->Icon = image;
    script->Populate(CharacterCategoryDataManager::Instance().GetData("Era_1"));
    // Neither a resource nor an on-demand texture of that name: the icon stays hidden.
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_FALSE(image->enabled());
    // A null row is accepted. The tile is given one before the table that supplied its earlier row
    // is unloaded.
    script->Populate(nullptr);
    CharacterCategoryDataManager::Instance().Unload();
}

// A model's template can carry the helpers with their settings, so art data attaches them.
TEST_F(ModelBehaviours, AModelTemplateCarriesTheHelpersWithTheirSettings) {
    // The factory finds components by the type names written in the template, so the types have to
    // be registered before Build.
    RegisterCharacterVisualComponentTypes();
    const Engine::Json::Value doc = Engine::Json::Parse(R"({"name": "Model",
        "components": [
          {"type": "AnimMirrorScript", "fields": {"mirrorXY": true, "mirrorAxis": [1, -1, 1],
            "OffsetList": [{"_name": "Puppet_Head", "_offset": [0, 90, 0]}]}},
          {"type": "BoneScaleController", "fields": {"BoneList": [{"BoneName": "Puppet_Head", "Value": 1.5}]}},
          {"type": "TempCharOffset", "fields": {"onoff": false, "pelvis": "Puppet_Pelvis"}},
          {"type": "DummyClipEventReceiver"}],
        "children": [{"name": "Puppet_Head"}, {"name": "Puppet_Pelvis"},
          {"name": "Shirt", "components": [{"type": "OrvCore.ClothDelayScript", "fields": {"frame_count": 3}}]}]})");
    GameObject* model = Engine::ComponentFactory::Build(doc, "test model");
    ASSERT_NE(model, nullptr);
    const auto* mirror = model->GetComponent<AnimMirrorScript>();
    ASSERT_NE(mirror, nullptr);
    EXPECT_TRUE(mirror->mirrorXY);
    EXPECT_EQ(mirror->mirrorAxis.y, -1);
    ASSERT_EQ(mirror->OffsetList.size(), 1u);
    EXPECT_EQ(mirror->OffsetList[0]._name, "Puppet_Head");
    EXPECT_EQ(mirror->OffsetList[0]._offset.y, 90);
    const auto* bones = model->GetComponent<BoneScaleController>();
    ASSERT_NE(bones, nullptr);
    ASSERT_EQ(bones->BoneList.size(), 1u);
    EXPECT_EQ(bones->BoneList[0].BoneName, "Puppet_Head");
    EXPECT_FLOAT_EQ(bones->BoneList[0].Value, 1.5f);
    const auto* offset = model->GetComponent<TempCharOffset>();
    ASSERT_NE(offset, nullptr);
    EXPECT_FALSE(offset->onoff);
    // The template names the pelvis by a string, and its children are listed after the components.
    // The name still ends up as the transform of the child that was built.
    EXPECT_EQ(offset->pelvis.Get(), model->transform()->Find("Puppet_Pelvis"));
    EXPECT_NE(model->GetComponent<DummyClipEventReceiver>(), nullptr);
    const auto* cloth =
        model->transform()->Find("Shirt")->gameObject()->GetComponent<OrvCore::ClothDelayScript>();
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->frame_count, 3);
    Engine::Object::Destroy(model);
}

// An animator's states carry their behaviours from the model's template, settings and all, and a
// copy of the model gets copies of them; a behaviour or field the game does not know fails the
// template.
TEST_F(ModelBehaviours, AModelTemplateAttachesBehavioursToItsAnimatorsStates) {
    RegisterCharacterVisualComponentTypes();
    const Engine::Json::Value doc = Engine::Json::Parse(R"({"name": "Model",
        "components": [{"type": "Engine.Animator", "fields": {"stateBehaviours": {
          "Intro": [{"type": "ClothAnimSmb", "fields": {"delay": 0.5}},
                    {"type": "ScaleAnimSmb", "fields": {"RestrictToFrontEnd": false, "ResetScaleAfterState": false}}],
          "Shoot": [{"type": "AnimSpeedSmb", "fields": {"SpeedParameter": "Speed", "ControlParameter": "Control",
                     "TargetLayer": 1, "ControlSpeedList": [null, {"control_index": 2, "speed": 1.5}]}}]}}}]})");
    GameObject* model = Engine::ComponentFactory::Build(doc, "test model");
    ASSERT_NE(model, nullptr);
    auto* animator = model->GetComponent<Engine::Animator>();
    const auto intro = animator->GetBehaviours("Intro");
    // Behaviours come back in the order of the template's array, which the two casts below depend
    // on. A cast to the wrong type gives null and stops at the ASSERT.
    ASSERT_EQ(intro.size(), 2u);
    const auto* cloth = dynamic_cast<ClothAnimSmb*>(intro[0]);
    const auto* scale = dynamic_cast<ScaleAnimSmb*>(intro[1]);
    ASSERT_TRUE(cloth && scale);
    EXPECT_FLOAT_EQ(cloth->delay, 0.5f);
    EXPECT_TRUE(scale->UseXMLData) << "a field the template leaves keeps its default";
    EXPECT_FALSE(scale->RestrictToFrontEnd);
    EXPECT_FALSE(scale->ResetScaleAfterState);
    const auto shoot = animator->GetBehaviours("Shoot");
    ASSERT_EQ(shoot.size(), 1u);
    const auto* speed = dynamic_cast<AnimSpeedSmb*>(shoot[0]);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->SpeedParameter, "Speed");
    EXPECT_EQ(speed->ControlParameter, "Control");
    EXPECT_EQ(speed->TargetLayer, 1);
    ASSERT_EQ(speed->ControlSpeedList.size(), 2u);
    // A JSON null becomes an empty entry that keeps its place, so the row for control 2 sits at
    // index 1.
    EXPECT_FALSE(speed->ControlSpeedList[0]);
    EXPECT_EQ(speed->ControlSpeedList[1]->control_index, 2);
    EXPECT_FLOAT_EQ(speed->ControlSpeedList[1]->speed, 1.5f);

    // The template's behaviour runs: scaled anywhere, as its settings say.
    SetScene(OrvCore::SceneFlowManager::Scene::Battle);
    // Set before Play, so the scale is there when Intro is entered. Battle is the scene in which a
    // restricted state would leave the model alone.
    animator->SetFloat("Wrestler_Scale", 1.2f);
    animator->Play("Intro");
    world.Step();
    EXPECT_FLOAT_EQ(model->transform()->localScale().x, 1.2f);

    GameObject* copy = Engine::Instantiate(model);
    const auto copied = copy->GetComponent<Engine::Animator>()->GetBehaviours("Shoot");
    ASSERT_EQ(copied.size(), 1u);
    // Different pointers show that the copy has a behaviour of its own and does not share the
    // original's; the next line shows that its settings came along.
    EXPECT_NE(copied[0], shoot[0]);
    EXPECT_EQ(dynamic_cast<AnimSpeedSmb*>(copied[0])->SpeedParameter, "Speed");

    // Three ways to fail: a type that is not known, a known type with the unknown field "colour"
    // beside a valid delay, and an entry that names no type at all.
    for (const char* bad : {R"({"Intro": [{"type": "NoSuchSmb"}]})", R"({"Intro": [{"type": "ClothAnimSmb",
                            "fields": {"delay": 1, "colour": 2}}]})",
                            R"({"Intro": [{"fields": {}}]})"}) {
        // Each fragment is set into the same outer template, so what differs between the cases is
        // the stateBehaviours value.
        const Engine::Json::Value broken = Engine::Json::Parse(
            std::string(R"({"components": [{"type": "Engine.Animator", "fields": {"stateBehaviours": )") +
            bad + "}}]}");
        EXPECT_THROW(Engine::ComponentFactory::Build(broken, "broken model"), Engine::TemplateError) << bad;
    }
    Engine::Object::Destroy(copy);
    Engine::Object::Destroy(model);
}
