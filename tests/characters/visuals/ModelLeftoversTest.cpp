// The character model's rim light, cloth switches, visibility and short run, and the collision
// trigger that forwards presses on a character to a button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/CostumeTesting.h"
#include "characters/visuals/ModelTesting.h"
#include "characters/visuals/VisualComponentTypes.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CharacterClipEventReceiver.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/components/Cloth.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "ui/input/OrvButton.h"

namespace {

using Engine::GameObject;

// The world is a member, so it stands before a test's body creates its first object and lasts
// until after the body's locals, such as the TeamsGame, are gone.
class ModelLeftovers : public ::testing::Test {
protected:
    Engine::Testing::World world;
};

TEST_F(ModelLeftovers, RimLightGoesIntoEachMeshsOwnMaterialsWithTheSidesSetting) {
    auto* court = GameObject::Create("Court");
    auto* camera = GameObject::Create("CourtCamera")->AddComponent<Engine::Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    auto* worldController = court->AddComponent<BattleWorldController>();
    worldController->BattleCamera.Reset(camera);
    // The spreads 3, 7 and 9 all differ from each other and from the 0 an untouched material
    // reports, so each number read back names the one setting it came from.
    worldController->UniformRimLight.RimSpread_Off = 3;
    worldController->BodyRimLight.RimSpread_Off = 7;
    worldController->BodyRimLight.RimSpread_Def = 9;
    worldController->BodyRimLight.RimLightColor_Def = {0, 1, 0, 1};

    ModelTesting::TeamsGame game;
    GameObject* model = ModelTesting::Model("M", false);
    // Both meshes start out on this one material. If the script wrote into it, the shirt and the
    // arm would show the same spread and the last write would win.
    auto shared = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    auto* shirt = ModelTesting::Mesh("Uniform_Shirt", model, {}, 2, shared);
    auto* arm = ModelTesting::Mesh("Body_Arm", model, {}, 2, shared);
    auto* script = model->AddComponent<CharacterModelScript>();
    // The script keeps a pointer to a player owned by the game, so the game is declared first and
    // has to stay alive while the script is used.
    script->Player = &game.Add(0, std::make_shared<CharacterItem>());
    script->SetDirectionalRimLight(true);
    EXPECT_FLOAT_EQ(shirt->sharedMaterial()->GetFloat("_RimSpread"), 3) << "the user's side is on offense";
    EXPECT_FLOAT_EQ(arm->sharedMaterial()->GetFloat("_RimSpread"), 7);
    EXPECT_FLOAT_EQ(shared->GetFloat("_RimSpread"), 0) << "the shared material stays as it was";
    EXPECT_FLOAT_EQ(arm->sharedMaterial()->GetVector("_LightWrdPos").w, 0);
    // The camera is put at height 0 and the model is not moved from where it was made, so a y
    // other than 0 comes from the light's own height.
    EXPECT_NE(arm->sharedMaterial()->GetVector("_LightWrdPos").y, 0) << "the light stands 5 above the model";
    // The same meshes are lit a second time: the defense values have to replace the offense ones,
    // so the arm goes from 7 to 9.
    script->SetDirectionalRimLight(false);
    EXPECT_FLOAT_EQ(arm->sharedMaterial()->GetFloat("_RimSpread"), 9) << "on defense now";
    EXPECT_EQ(arm->sharedMaterial()->GetColor("_RimColor"), (Engine::Color{0, 1, 0, 1}));
}

// Framing a one-on-one gives both players their side's rim light for the attack a moment later.
TEST_F(ModelLeftovers, AOneOnOneFramingLightsBothPlayersForTheAttackersSide) {
    auto* court = GameObject::Create("Court");
    auto* camera = GameObject::Create("CourtCamera")->AddComponent<Engine::Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    auto* worldController = court->AddComponent<BattleWorldController>();
    worldController->BattleCamera.Reset(camera);
    worldController->BodyRimLight.RimSpread_Off = 7;
    worldController->BodyRimLight.RimSpread_Def = 9;

    ModelTesting::TeamsGame game;
    // Each call gives its model a material of its own, so one player's light cannot show up on the
    // other. The players sit behind unique_ptr in the game, so the addresses handed to earlier
    // scripts stay good as more are added.
    const auto framed = [&](const char* name, int side) {
        GameObject* model = ModelTesting::Model(name, false);
        auto* arm = ModelTesting::Mesh("Body_Arm", model, {}, 2,
                                       std::make_shared<Engine::Material>(Engine::Shader::Find("Standard")));
        auto* script = model->AddComponent<CharacterModelScript>();
        script->Player = &game.Add(side, std::make_shared<CharacterItem>());
        return std::pair{script, arm};
    };
    // With side 0 attacking, the attacker joins team 0 and the defender team 1; the second pass
    // swaps them. TeamsGame reports the user's team as current both times, so the right light can
    // only follow from who is passed as attacker. Both passes make new models, which is why the
    // spread starts at 0 again.
    for (const int attackerSide : {0, 1}) {
        auto [attacker, attackerArm] = framed("A", attackerSide);
        auto [defender, defenderArm] = framed("D", 1 - attackerSide);
        worldController->BindActorsTo1on1TargetGroup(attacker, defender);
        EXPECT_FLOAT_EQ(attackerArm->sharedMaterial()->GetFloat("_RimSpread"), 0) << "not at once";
        // The light is set by something that waits, so time has to pass in the world before it can
        // be read; 0.1 seconds is enough.
        world.StepSeconds(0.1f);
        // Whichever side attacks, the attacker wears the offense light and the defender the defense one.
        EXPECT_FLOAT_EQ(attackerArm->sharedMaterial()->GetFloat("_RimSpread"), 7) << attackerSide;
        EXPECT_FLOAT_EQ(defenderArm->sharedMaterial()->GetFloat("_RimSpread"), 9) << attackerSide;
    }
}

TEST_F(ModelLeftovers, ClothSwitchesActOnlyWhereTheModelHasClothAndTheDetailIsHigh) {
    GameObject* model = ModelTesting::Model("M", false);
    auto* script = model->AddComponent<CharacterModelScript>();
    // These three calls run on a model without cloth and have to return quietly, since a costume
    // need not have any.
    script->SetupMeshCloth();
    script->EnableMeshCloth(false);
    script->SetClothWeight(0.5f); // nothing to act on
    auto* cloth = ModelTesting::Node("Shirt", model)->AddComponent<Engine::Cloth>();
    // The cloth came after the first setup, so setup runs again to give it its culling distances.
    script->SetupMeshCloth();
    EXPECT_TRUE(cloth->distanceCulling);
    EXPECT_FLOAT_EQ(cloth->cullDistance, 15);
    EXPECT_FLOAT_EQ(cloth->cullFadeDistance, 5);
    // The detail level decides whether the next call acts: the same EnableMeshCloth(false) leaves
    // the cloth on under Low and turns it off under High.
    CostumeTesting::UseConfiguration("Low");
    script->EnableMeshCloth(false);
    EXPECT_TRUE(cloth->enabled()) << "outside the high detail the cloth keeps its state";
    CostumeTesting::UseConfiguration("High");
    script->EnableMeshCloth(false);
    EXPECT_FALSE(cloth->enabled());
    // The flag reads the other way round here: false means do not disable, so the cloth that was
    // just switched off comes back on.
    script->DisableCloth(false);
    EXPECT_TRUE(cloth->enabled());
    script->SetClothWeight(0.25f);
    EXPECT_FLOAT_EQ(cloth->blendWeight, 0.25f);
    script->ResetCloth();
    // Exactly one reset also shows that none of the switches and weights above reset the cloth on
    // their own.
    EXPECT_EQ(cloth->resets(), 1);
}

TEST_F(ModelLeftovers, AModelIsVisibleWhenACameraSeesItsFirstMesh) {
    GameObject* model = ModelTesting::Model("M", false);
    auto* script = model->AddComponent<CharacterModelScript>();
    EXPECT_FALSE(script->isVisibleInCamera()) << "no mesh";
    // The mesh, and below it the camera, arrive after the script was added, so the answer has to
    // be worked out at the time of the call.
    ModelTesting::Mesh("Body", model, {}, 2);
    EXPECT_FALSE(script->isVisibleInCamera()) << "no camera";
    auto* camera = GameObject::Create("Cam")->AddComponent<Engine::Camera>();
    // An unturned camera looks along +z. From z = -10 the mesh near the origin lies ahead; from z
    // = 10 it lies behind.
    camera->transform()->SetPosition({0, 0, -10});
    EXPECT_TRUE(script->isVisibleInCamera());
    camera->transform()->SetPosition({0, 0, 10});
    EXPECT_FALSE(script->isVisibleInCamera()) << "behind the camera";
}

TEST_F(ModelLeftovers, AShortRunStopsTheFrameAfterThePositionIsPassed) {
    GameObject* model = ModelTesting::Model("M", false);
    auto* animator = model->AddComponent<Engine::Animator>();
    auto* script = model->AddComponent<CharacterModelScript>();
    script->animator.Reset(animator);
    // Starting the routine already runs it up to its first wait, so the Run trigger is there
    // before any frame is stepped.
    Engine::RoutineHandle run = script->StartRoutine(script->PlayShortNavRun({2, 0, 0}, Engine::Quaternion::identity()));
    EXPECT_EQ(animator->firedTriggers().back(), "Run");
    model->transform()->SetPosition({2, 0, 0});
    world.Step(3);
    EXPECT_TRUE(run.IsRunning()) << "2 is not beyond 2";
    // The model is now on the far side of the origin from the target, and the run still ends: the
    // distance 2.5 is compared with 2, not the direction.
    model->transform()->SetPosition({-2.5f, 0, 0});
    // This frame notices that the distance is passed; the next one fires Run_Stop and ends the
    // routine.
    world.Step();
    EXPECT_NE(animator->firedTriggers().back(), "Run_Stop") << "the stop comes a frame later";
    world.Step();
    EXPECT_EQ(animator->firedTriggers().back(), "Run_Stop");
    EXPECT_FALSE(run.IsRunning());
}

TEST_F(ModelLeftovers, PressesOnACharacterReachItsButtonUnlessTheTutorialHoldsTheClick) {
    auto* button = GameObject::Create("Button")->AddComponent<OrvButton>();
    button->allowDoubleTap = false;
    int clicks = 0;
    button->m_OnClick.AddListener([&] { ++clicks; });
    auto* trigger = GameObject::Create("Character")->AddComponent<CharacterCollisionEventTrigger>();
    Engine::PointerEventData data;
    // No frame is stepped in this test, so a press has to reach the button within the call itself.
    trigger->OnPointerClick(data);
    EXPECT_EQ(clicks, 0) << "no button yet";
    trigger->button.Reset(button);
    trigger->OnPointerClick(data);
    EXPECT_EQ(clicks, 1);
    // The restriction is reached without a trigger object and so is shared by all of them. It is
    // set back to null at the end, or later tests would lose their clicks too.
    CharacterCollisionEventTrigger::ClickRestriction() = [](bool, GameObject*) { return true; };
    trigger->OnPointerClick(data);
    EXPECT_EQ(clicks, 1) << "a restricted click is dropped";
    CharacterCollisionEventTrigger::ClickRestriction() = nullptr;
}

// Both components come on objects from templates: the catch targets read from a template's text,
// and a copied character whose trigger presses the copy's own button.
TEST(ModelTemplates, CatchTargetsAndTheCollisionTriggerComeWithTheirTemplates) {
    Engine::Testing::World world;
    // The type names have to be known before Build meets "CatchTargetsScript" in the text.
    RegisterCharacterVisualComponentTypes();
    const Engine::Json::Value doc = Engine::Json::Parse(R"({"name": "CatchTargets",
        "components": [{"type": "CatchTargetsScript"}],
        "children": [{"name": "AboveHead"}, {"name": "High_L"}, {"name": "Mid_L"}, {"name": "Low_L"},
                     {"name": "High_R"}, {"name": "Mid_R"}, {"name": "Low_R"}]})");
    GameObject* targets = Engine::ComponentFactory::Build(doc, "catch targets");
    ASSERT_NE(targets, nullptr);
    // The checks go to an instance of the built object, as a scene would use it, so the targets
    // have to be found again among the copy's own children.
    auto* copy = Engine::Instantiate(targets)->GetComponent<CatchTargetsScript>();
    ASSERT_NE(copy, nullptr);
    world.Step();
    for (auto [target, name] : {std::pair{CatchTargetEnum::AboveHead, "AboveHead"},
                                {CatchTargetEnum::Mid_L, "Mid_L"},
                                {CatchTargetEnum::Low_R, "Low_R"}}) {
        ASSERT_NE(copy->Get(target), nullptr) << name;
        EXPECT_EQ(copy->Get(target)->gameObject()->name, name);
        // The template has children of the same names, so the name alone would not tell them
        // apart; the parent shows that the target belongs to the copy.
        EXPECT_EQ(copy->Get(target)->parent(), copy->transform());
    }

    auto* character = GameObject::Create("Character");
    auto* tap = GameObject::Create("Tap", character->transform())->AddComponent<OrvButton>();
    // The button lies inside the character's own hierarchy. When the character is copied, such a
    // reference has to move to the matching child of the copy, or pressing the twin would click
    // the original's button.
    character->AddComponent<CharacterCollisionEventTrigger>()->button.Reset(tap);
    GameObject* twin = Engine::Instantiate(character);
    auto* trigger = twin->GetComponent<CharacterCollisionEventTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_TRUE(trigger->button);
    EXPECT_EQ(trigger->button->transform()->parent(), twin->transform()) << "the copy's own button";
}

} // namespace
