// Poses adjusted after the animation: the two-handed grip bend and the mirrored pose.
#include <gtest/gtest.h>

#include <string>

#include "characters/visuals/VisualComponentTypes.h"
#include "characters/visuals/components/BoneOffsets.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"

namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

// Compares by the absolute four-component dot product, which for unit quaternions is the cosine of
// half the angle between them. Both arguments must therefore be normalized. The 1e-4 tolerance
// accepts differences up to about 1.6 degrees, so poses a test wants told apart must differ by
// more than that.
void ExpectRotation(Quaternion got, Quaternion want, const std::string& what) {
    // q and -q are the same turn.
    const float dot = got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << what;
}

// GoogleTest builds a new fixture for each test, so flags, offsets and poses changed in one test
// never reach the next.
class Mirror : public ::testing::Test {
protected:
    // The two clavicles and the head, nothing else of the skeleton.
    SimpleMirrorAnimation* Model() {
        auto* root = GameObject::Create("Model");
        left = GameObject::Create("Puppet_L_Clavicle", root->transform())->transform();
        right = GameObject::Create("Puppet_R_Clavicle", root->transform())->transform();
        head = GameObject::Create("Puppet_Head", root->transform())->transform();
        // The bones exist before the component is added, so it can find them by name whether it
        // looks on being added or in its first frame.
        auto* mirror = root->AddComponent<SimpleMirrorAnimation>();
        // This frame runs with the switches at their defaults. Tests set poses and switches after
        // it and need another Step() to see the effect.
        world.Step();
        return mirror;
    }
    // Offsets start at 1 degree on each axis and are multiplied into the captured rotation. With
    // them cleared, a mirrored result is a pure sign change of the partner's quaternion.
    static void ZeroOffsets(SimpleMirrorAnimation* mirror) {
        for (auto& bone : mirror->bones) {
            bone.XOffset = bone.YOffset = bone.ZOffset = 0;
        }
    }

    Engine::Testing::World world;
    // Borrowed pointers into the scene, null until Model() has run.
    Engine::Transform* left = nullptr;
    Engine::Transform* right = nullptr;
    Engine::Transform* head = nullptr;
};

TEST_F(Mirror, EachBoneTakesItsPartnersRotationMirrored) {
    SimpleMirrorAnimation* mirror = Model();
    ZeroOffsets(mirror);
    // Three different rotations, so a bone that kept its own pose or took the wrong partner's
    // would fail the comparison.
    const Quaternion r = Quaternion::Euler(10, 20, 30);
    const Quaternion l = Quaternion::Euler(-5, 40, 0);
    const Quaternion h = Quaternion::Euler(0, 15, 5);
    left->SetLocalRotation(l);
    right->SetLocalRotation(r);
    head->SetLocalRotation(h);
    mirror->mirrorYZ = true;
    world.Step();
    // Mirroring across YZ keeps the turn about x and reverses those about y and z: Euler(10, 20,
    // 30) becomes Euler(10, -20, -30).
    ExpectRotation(left->localRotation(), {r.x, -r.y, -r.z, r.w}, "left takes right, across YZ");
    // If left were written before right was read, right would get its own rotation mirrored twice,
    // which is r again, instead of the mirrored l.
    ExpectRotation(right->localRotation(), {l.x, -l.y, -l.z, l.w}, "right takes left, read before either is written");
    ExpectRotation(head->localRotation(), {h.x, -h.y, -h.z, h.w}, "a centre bone mirrors itself");
}

TEST_F(Mirror, OffsetsOfADegreeArePartOfTheCapture) {
    SimpleMirrorAnimation* mirror = Model();
    const Quaternion r = Quaternion::Euler(10, 20, 30);
    // Set after the frame in Model(), so the expected capture can only come from a later frame:
    // rotations are captured again, not just at the start.
    right->SetLocalRotation(r);
    world.Step();
    const std::size_t rightShoulder = 38;
    ASSERT_EQ(mirror->bones[rightShoulder].name, "Puppet_R_Clavicle");
    // The offset is multiplied on the right, so it turns the bone about its own axes after r.
    ExpectRotation(mirror->bones[rightShoulder].Rotation, r * Quaternion::Euler(1, 1, 1), "captured with the offsets");
    ExpectRotation(right->localRotation(), r, "with both switches off the pose stays");
    EXPECT_EQ(mirror->bones[1].bone.Get(), nullptr) << "a bone the skeleton lacks stays empty";
}

TEST_F(Mirror, TurningMirrorXYOnSetsEveryFlagOnceThenTheyAreFree) {
    SimpleMirrorAnimation* mirror = Model();
    // Set by hand while the main switch is off, to show that the next frame clears it.
    mirror->bones[3].mirrorXY = true;
    world.Step();
    EXPECT_FALSE(mirror->bones[3].mirrorXY) << "while off every flag is forced off";
    mirror->mirrorXY = true;
    world.Step();
    for (const auto& bone : mirror->bones) {
        EXPECT_TRUE(bone.mirrorXY) << bone.name;
    }
    mirror->bones[7].mirrorXY = false;
    // Several frames with the switch held on: flags are set only on the change from off to on, so
    // the cleared one is not set again.
    world.Step(3);
    EXPECT_FALSE(mirror->bones[7].mirrorXY) << "a flag switched off stays off";
    mirror->mirrorXY = false;
    // The off state needs a frame of its own. Without it the component would see the switch on in
    // both frames and find no change.
    world.Step();
    mirror->mirrorXY = true;
    world.Step();
    EXPECT_TRUE(mirror->bones[7].mirrorXY);

    ZeroOffsets(mirror);
    const Quaternion r = Quaternion::Euler(10, 20, 30);
    right->SetLocalRotation(r);
    // The switch was just turned on again, so the left clavicle's flag is set without the test
    // needing its index.
    world.Step();
    // Across XY the turn about z is kept and the other two reverse: Euler(10, 20, 30) becomes
    // Euler(-10, -20, 30).
    ExpectRotation(left->localRotation(), {-r.x, -r.y, r.z, r.w}, "a flagged bone mirrors across XY");
}

TEST(FindChildObject, ExactOrContainedNameInHierarchyOrder) {
    Engine::Testing::World world;
    auto* root = GameObject::Create("Root");
    // Created first and containing the other's full name, so an exact search must pass over it
    // while a contained search for "L_Hand" stops at it.
    auto* a = GameObject::Create("Puppet_L_Hand_Twist", root->transform());
    auto* b = GameObject::Create("Puppet_L_Hand", root->transform());
    b->SetActive(false);
    EXPECT_EQ(SimpleMirrorAnimation::FindChildObject(root, "Puppet_L_Hand", false), b) << "inactive ones count";
    EXPECT_EQ(SimpleMirrorAnimation::FindChildObject(root, "L_Hand", true), a);
    EXPECT_EQ(SimpleMirrorAnimation::FindChildObject(root, "Puppet_R_Hand", false), nullptr);
}

class Grip : public ::testing::Test {
protected:
    // A right hand holding a prop at (1, 0, 1); the left arm from a shoulder at the origin, its
    // hand hanging at (0, -1, 0).
    CharacterOffset* Model() {
        auto* root = GameObject::Create("Model");
        auto* shoulder = GameObject::Create("Puppet_L_Clavicle", root->transform());
        auto* hand = GameObject::Create("Puppet_L_Hand", shoulder->transform());
        // Puts the hand one unit from the shoulder, the arm length the test later expects to be
        // kept.
        hand->transform()->SetLocalPosition({0, -1, 0});
        auto* rightHand = GameObject::Create("Puppet_R_Hand", root->transform());
        rightHand->transform()->SetPosition({1, 0, 1});
        GameObject::Create("Puppet_R_Prop", rightHand->transform());
        // Added last because the component finds its bones while being added: the test reads
        // myShoulder before any frame has run.
        return root->AddComponent<CharacterOffset>();
    }
    Engine::Testing::World world;
};

TEST_F(Grip, TheArmPointsAtTheGripPointPlacedOnce) {
    CharacterOffset* grip = Model();
    ASSERT_NE(grip->myShoulder.Get(), nullptr);
    ASSERT_NE(grip->myWeapon.Get(), nullptr);
    grip->onoff = false;
    grip->UpdateOffset({0, 0, 1});
    // The first call creates the indicator under the prop at (0, 0, 1); this one neither moves it
    // nor adds a second child.
    grip->UpdateOffset({5, 5, 5});
    ASSERT_NE(grip->indicator.Get(), nullptr);
    EXPECT_EQ(grip->indicator->transform()->localPosition().z, 1.0f) << "the first grip point stays";
    EXPECT_EQ(grip->myWeapon->childCount(), 1);

    world.Step();
    EXPECT_NEAR(grip->myHand->position().y, -1.0f, 1e-5f) << "switched off, the arm keeps its pose";

    grip->onoff = true;
    world.Step();
    // The grip point is at (1, 0, 1) + (0, 0, 1) = (1, 0, 2) and the shoulder at the origin, so
    // the wanted direction is about (0.447, 0, 0.894).
    const Vector3 want = (grip->indicator->transform()->position() - grip->myShoulder->position()).normalized();
    const Vector3 got = (grip->myHand->position() - grip->myShoulder->position());
    EXPECT_NEAR(got.magnitude(), 1.0f, 1e-4f) << "the arm keeps its length";
    EXPECT_NEAR(Vector3::Angle(got, want), 0.0f, 0.05f);
}

TEST_F(Grip, NoPropNoGripPoint) {
    auto* root = GameObject::Create("Bare");
    GameObject::Create("Puppet_L_Clavicle", root->transform());
    auto* grip = root->AddComponent<CharacterOffset>();
    // With no prop to hang it on, the call creates no indicator, and the following frame must cope
    // with that.
    grip->UpdateOffset({0, 0, 1});
    world.Step();
    EXPECT_EQ(grip->indicator.Get(), nullptr);
}

} // namespace

namespace {

// A model's template carries the three with their settings: the grip's hand, the mirror's
// switches and per-bone names, offsets and flags, and the custom settings' bones and values.
TEST(BoneOffsetTemplates, AModelTemplateSetsTheGripMirrorAndCustomSettings) {
    Engine::Testing::World world;
    // Registered before Build(), since the template refers to the component types only by string.
    RegisterCharacterVisualComponentTypes();
    const Engine::Json::Value doc = Engine::Json::Parse(R"({"name": "Model",
        "components": [
          {"type": "CharacterOffset", "fields": {"isForLeft": true, "onoff": false}},
          {"type": "SimpleMirrorAnimation", "fields": {"mirrorYZ": true, "mirrorXY": false,
            "leftToeEnd_name": "Puppet_L_Toe0", "headXOffset": 0, "headYOffset": 2, "headZOffset": 3,
            "mirrorRightHandXY": true}},
          {"type": "CharacterCustomSetting", "fields": {"LHand": "Puppet_L_Hand", "RProp": "Puppet_R_Hand/Puppet_R_Prop",
            "Dummy": "Dummy", "checkDummyOnRHand": true, "originalLHandPos": [0.1, 0.2, 0.3],
            "SpineOffsetVal": [0, 5, 0], "HandAttachOn": true, "SpineOffset": true}}],
        "children": [{"name": "Puppet_L_Clavicle"}, {"name": "Puppet_R_Clavicle"}, {"name": "Puppet_L_Hand",
          "children": [{"name": "Puppet_L_Prop"}]}, {"name": "Puppet_R_Hand", "children": [{"name": "Puppet_R_Prop"}]},
          {"name": "Dummy"}]})");
    GameObject* prefab = Engine::ComponentFactory::Build(doc, "test model");
    ASSERT_NE(prefab, nullptr);
    // The checks run on a copy of the built object, so the settings must survive both the parsing
    // and the cloning.
    GameObject* model = Engine::Instantiate(prefab);
    world.Step();
    const auto* grip = model->GetComponent<CharacterOffset>();
    ASSERT_NE(grip, nullptr);
    EXPECT_FALSE(grip->onoff);
    // Held in the left hand: the right arm bends towards the left prop.
    ASSERT_TRUE(grip->myShoulder);
    EXPECT_EQ(grip->myShoulder->gameObject()->name, "Puppet_R_Clavicle");
    ASSERT_TRUE(grip->myWeapon);
    EXPECT_EQ(grip->myWeapon->gameObject()->name, "Puppet_L_Prop");

    const auto* mirror = model->GetComponent<SimpleMirrorAnimation>();
    ASSERT_NE(mirror, nullptr);
    EXPECT_TRUE(mirror->mirrorYZ);
    const auto& head = mirror->bones[0];
    EXPECT_EQ(head.name, "Puppet_Head");
    // A zero written in the template must replace the default of 1, so it is told apart from a
    // field left out.
    EXPECT_EQ(head.XOffset, 0.0f);
    EXPECT_EQ(head.YOffset, 2.0f);
    EXPECT_EQ(head.ZOffset, 3.0f);
    EXPECT_EQ(mirror->bones[37].name, "Puppet_L_Toe0") << "the left toe end, renamed";
    EXPECT_EQ(mirror->bones[46].name, "Puppet_BN_Eye(R)") << "the right toe end keeps its default";
    EXPECT_EQ(mirror->bones[1].XOffset, 1.0f) << "an offset the template leaves starts at 1 degree";
    // mirrorXY is off, so the first frame forces every flag off again.
    EXPECT_FALSE(mirror->bones[41].mirrorXY);
    ASSERT_TRUE(mirror->bones[41].bone) << "the right hand is found by its name";

    const auto* custom = model->GetComponent<CharacterCustomSetting>();
    ASSERT_NE(custom, nullptr);
    ASSERT_TRUE(custom->LHand);
    EXPECT_EQ(custom->LHand->gameObject()->name, "Puppet_L_Hand");
    ASSERT_TRUE(custom->RProp);
    // RProp was given as a path from the model's root, "Puppet_R_Hand/Puppet_R_Prop", while LHand
    // was a single name.
    EXPECT_EQ(custom->RProp->gameObject()->name, "Puppet_R_Prop");
    // The template names no bone for this field, so it stays empty even though SpineOffset is on.
    EXPECT_FALSE(custom->Spine2);
    ASSERT_TRUE(custom->Dummy);
    EXPECT_TRUE(custom->checkDummyOnRHand);
    EXPECT_FLOAT_EQ(custom->originalLHandPos.z, 0.3f);
    EXPECT_FLOAT_EQ(custom->SpineOffsetVal.y, 5.0f);
    EXPECT_TRUE(custom->HandAttachOn);
    EXPECT_TRUE(custom->SpineOffset);
    // The copy and its prefab are separate objects, so each is destroyed.
    Engine::Object::Destroy(model);
    Engine::Object::Destroy(prefab);
}

} // namespace
