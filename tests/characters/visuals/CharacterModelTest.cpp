// A character model set up from its superstar: named bones, hand colliders, size from the height
// text, animator parameters, facing and the look-at blend, on sound and on broken skeletons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/animation/DummyClipEventReceiver.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/VisualComponentTypes.h"
#include "battle/model/PlayerState.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "engine/components/Animator.h"
#include "engine/components/Physics.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"
#include "support/TableRows.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

// A model with an animator and the Puppet skeleton, less the bones named in `without`.
GameObject* MakeModel(const std::string& name, const std::vector<std::string>& without = {}) {
    auto* root = GameObject::Create(name);
    root->AddComponent<Engine::Animator>();
    // A skipped bone returns its parent, so its children hang from the nearest bone that was made
    // and the rest of the skeleton stays connected. Without "Puppet_L_Hand", for example,
    // "Puppet_L_Prop" becomes a child of the left clavicle.
    auto bone = [&](const std::string& boneName, GameObject* parent) -> GameObject* {
        for (const std::string& skip : without) {
            if (skip == boneName) {
                return parent;
            }
        }
        return GameObject::Create(boneName, parent->transform());
    };
    GameObject* puppet = bone("Puppet", root);
    GameObject* pelvis = bone("Puppet_Pelvis", puppet);
    GameObject* chest = bone("Puppet_Spine2", pelvis);
    bone("Puppet_Head", chest);
    for (const std::string side : {"L", "R"}) {
        GameObject* clavicle = bone("Puppet_" + side + "_Clavicle", chest);
        GameObject* hand = bone("Puppet_" + side + "_Hand", clavicle);
        bone("Puppet_" + side + "_Prop", hand);
    }
    return root;
}

// Fixture with four superstars, one per kind of height: 84 inches, 76 inches, a text that cannot
// be parsed and no height at all. Character rows point at their group through "e8". A test makes a
// skeleton, adds whatever stand or court the setup should find, and sets the model up last.
class CharacterModel : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        RegisterCharacterVisualComponentTypes();
        TableRows::Reload(SSGroupDataManager::Instance(),
                          R"([{"ID": "Tall", "b4": "7_0"}, {"ID": "Mid", "b4": "6_4"}, {"ID": "Bad", "b4": "six_feet"},
                              {"ID": "None"}])");
        LoadCharacters(R"([{"ID": "Tall_1", "e8": "Tall"}, {"ID": "Mid_1", "e8": "Mid"},
                           {"ID": "Bad_1", "e8": "Bad"}, {"ID": "None_1", "e8": "None"}])");
    }
    void TearDown() override {
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
    }
    static CharacterItem Superstar(const char* row) {
        CharacterItem item;
        item.Form = CharacterDataManager::Instance().GetData(row);
        return item;
    }
    // Setup runs inside this call, so a controller on the model or a stand in the scene has to be
    // in place beforehand. Its results can be read straight after.
    static CharacterModelScript* SetUpModel(GameObject* model, const char* row) {
        auto* script = model->AddComponent<CharacterModelScript>();
        script->CharacterSetup(Superstar(row));
        return script;
    }
};

TEST(CharacterHeight, HeightTextGivesScaleAndCounterScale) {
    struct Case {
        const char* text;
        float scale;
        bool counterScale;
    };
    // The text is feet, an underscore and inches; the scale is the total in inches over 81. "6_9"
    // is 6 x 12 + 9 = 81, so exactly 1, and "5_10" is 70, so the second part is a whole number and
    // not a decimal. A lone "6" counts as 72. The neighbours "6_5" and "6_4" pin the counter
    // scale's limit between 77 and 76 inches.
    const Case cases[] = {
        {"6_9", 1.0f, false},         {"7_0", 84 / 81.0f, false}, {"6_5", 77 / 81.0f, false},
        {"6_4", 76 / 81.0f, true},    {"6", 72 / 81.0f, true},    {"5_10", 70 / 81.0f, true},
        {"5_0", 60 / 81.0f, true},
    };
    for (const Case& c : cases) {
        const auto parsed = CharacterModelScript::ParseHeight(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_NEAR(parsed->scale, c.scale, 1e-5f) << c.text;
        EXPECT_EQ(parsed->counterScale, c.counterScale) << c.text;
    }
    // These must give no result rather than a guess: a word, a letter for the inches, no feet, a
    // trailing underscore, a negative number, and a height of zero, which would scale a model to
    // nothing.
    for (const char* bad : {"six", "6_x", "_4", "6_4_", "-6_2", "0_0"}) {
        EXPECT_FALSE(CharacterModelScript::ParseHeight(bad)) << bad;
    }
}

TEST_F(CharacterModel, SetUpFindsBonesBuildsHandCollidersAndSizesTheModel) {
    GameObject* model = MakeModel("SS_Model");
    // The stand is filled in before the model is set up, because setup takes both the animator
    // controller and the fidget interval from it; the checks on `style` and on 12 below depend on
    // this order.
    auto* stand = GameObject::Create("Stand")->AddComponent<RosterWorldController>();
    stand->fidgetInterval = 12;
    auto* style = GameObject::Create("Style")->AddComponent<Engine::Animator>();
    stand->StyleOverrideController.Reset(style);

    CharacterModelScript* script = SetUpModel(model, "Mid_1");

    for (const auto* bone : {script->PuppetRoot.Get(), script->Head.Get(), script->Chest.Get(), script->Pelvis.Get(),
                             script->ThrowCatchNodeL.Get(), script->ThrowCatchNodeR.Get(), script->HandL.Get(),
                             script->HandR.Get(), script->ArmL.Get(), script->ArmR.Get()}) {
        EXPECT_NE(bone, nullptr);
    }
    EXPECT_EQ(script->Head->gameObject()->name, "Puppet_Head");
    for (auto [collider, hand, name] :
         {std::tuple{script->HandColliderL.Get(), script->HandL.Get(), "HandCollider_L"},
          std::tuple{script->HandColliderR.Get(), script->HandR.Get(), "HandCollider_R"}}) {
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->name, name);
        EXPECT_EQ(collider->transform()->parent(), hand);
        EXPECT_EQ(collider->layer, Engine::LayerMask::NameToLayer("Hand"));
        EXPECT_NEAR(collider->transform()->localScale().x, 2.5f, 1e-6f);
        ASSERT_NE(collider->GetComponent<Engine::BoxCollider>(), nullptr);
        EXPECT_NEAR(collider->GetComponent<Engine::BoxCollider>()->size.y, 0.1f, 1e-6f);
    }

    // 76 inches give a scale of about 0.938, an offset of about -0.062 and arms of 2 - 0.938 =
    // 1.062. The counter scale mirrors the scale around 1: what the body loses, the arms gain.
    const float scale = 76 / 81.0f;
    EXPECT_NEAR(script->sizeScale, scale, 1e-5f);
    EXPECT_NEAR(script->offsetY, scale - 1, 1e-5f);
    EXPECT_NEAR(model->transform()->localScale().y, scale, 1e-5f);
    EXPECT_NEAR(script->ArmL->localScale().y, 2 - scale, 1e-5f) << "the clavicles take the counter scale";
    EXPECT_NEAR(script->ArmR->localScale().z, 2 - scale, 1e-5f);
    EXPECT_FALSE(script->usingTL);
    EXPECT_GE(script->sweatGroup, 0);
    EXPECT_LE(script->sweatGroup, 2);

    // The new name keeps the old one in brackets and ends with the row ID. A model set up from an
    // item alone has no formation slot, which shows as -1.
    EXPECT_EQ(model->name, "Roster_Slot-1[SS_Model]Mid_1");
    auto* animator = model->GetComponent<Engine::Animator>();
    EXPECT_EQ(animator->runtimeController.Get(), style) << "a model without a controller takes the stand's";
    EXPECT_EQ(animator->firedTriggers(), std::vector<std::string>{"CharacterTPoseTest"});
    EXPECT_NE(model->GetComponent<DummyClipEventReceiver>(), nullptr) << "off the court the receiver is the quiet one";
    EXPECT_EQ(script->fidgetTimer, 12.0f);
}

TEST_F(CharacterModel, ATallModelHasNoCounterScaleAndAControllerItHadStays) {
    GameObject* model = MakeModel("SS_Model");
    auto* own = GameObject::Create("Own")->AddComponent<Engine::Animator>();
    model->GetComponent<Engine::Animator>()->runtimeController.Reset(own);
    CharacterModelScript* script = SetUpModel(model, "Tall_1");
    EXPECT_NEAR(script->sizeScale, 84 / 81.0f, 1e-5f);
    EXPECT_FALSE(script->useCounterScale);
    EXPECT_EQ(script->ArmL->localScale().y, 1.0f);
    EXPECT_EQ(model->GetComponent<Engine::Animator>()->runtimeController.Get(), own);
}

TEST_F(CharacterModel, BrokenSkeletonsAndHeightsFallBackWithADataError) {
    struct Case {
        const char* what;
        std::vector<std::string> without;
        const char* row;
        const char* logged;
        bool handL, handR;
    };
    // The last two columns say whether a hand collider is expected. Without "Puppet" the pelvis
    // hangs straight from the model and both hands are still found. Without a clavicle its hand
    // hangs from the chest and keeps its collider. A null `logged` means the case makes no claim
    // about the log.
    const Case cases[] = {
        {"no Puppet root", {"Puppet"}, "Mid_1", "has no \"Puppet\" skeleton", true, true},
        {"no left hand", {"Puppet_L_Hand"}, "Mid_1", "has no bone Puppet_L_Hand", false, true},
        {"no clavicle", {"Puppet_R_Clavicle"}, "Mid_1", nullptr, true, true},
        {"height not a number", {}, "Bad_1", "DATA ERROR: db_SSGroup row [Bad] SizeScale \"six_feet\"", true, true},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        GameObject* model = MakeModel("M", c.without);
        CharacterModelScript* script = SetUpModel(model, c.row);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        }
        EXPECT_EQ(bool(script->HandColliderL), c.handL) << c.what;
        EXPECT_EQ(bool(script->HandColliderR), c.handR) << c.what;
        script->HandColliderOnOff(false);
        script->HandLayerSetup();
        if (script->HandColliderR) {
            EXPECT_FALSE(script->HandColliderR->activeSelf()) << c.what;
        }
        // Mid_1 gets the counter scale on a whole skeleton. Here the left clavicle exists and
        // still stays at 1: the arms are scaled as a pair or not at all.
        if (c.without == std::vector<std::string>{"Puppet_R_Clavicle"}) {
            EXPECT_EQ(script->ArmL->localScale().y, 1.0f) << "no counter scale with one clavicle missing";
        }
        if (std::string(c.row) == "Bad_1") {
            EXPECT_EQ(script->sizeScale, 1.0f) << c.what;
        }
    }
    // A group without a height: scale 1, no error.
    Engine::LogCapture log;
    CharacterModelScript* plain = SetUpModel(MakeModel("P"), "None_1");
    EXPECT_EQ(plain->sizeScale, 1.0f);
    EXPECT_FALSE(log.Contains("DATA ERROR"));
}

TEST_F(CharacterModel, TimelineModeMovesTheSizeOntoThePelvis) {
    GameObject* model = MakeModel("M");
    CharacterModelScript* script = SetUpModel(model, "Tall_1");
    const float scale = script->sizeScale;
    script->TLusingCharScale();
    world.Step();
    EXPECT_EQ(model->transform()->localScale().x, 1.0f);
    EXPECT_NEAR(script->Pelvis->localScale().x, scale, 1e-5f);
    script->NonTLusingCharScale();
    // The pelvis is put back to 1 by hand. If the next step still wrote the size to it, the last
    // check would read about 1.037 instead of 1.
    script->Pelvis->SetLocalScale({1, 1, 1});
    world.Step();
    EXPECT_NEAR(model->transform()->localScale().x, scale, 1e-5f);
    EXPECT_EQ(script->Pelvis->localScale().x, 1.0f) << "outside a timeline the pelvis is left alone";
}

TEST_F(CharacterModel, IdleStateAndIdleTriggers) {
    CharacterModelScript* script = SetUpModel(MakeModel("M"), "Mid_1");
    script->parentZone = BasketballZoneEnum::Perimeter;
    script->animVar = 1;
    struct Case {
        bool offense, ball, dribbling;
        float offenseDefense, hasBall, isDribbling;
    };
    // The first three columns are the arguments, the last three the animator values.
    // OffenseDefense is 0 on offense and 1 on defense, and HasBall follows its argument on both
    // sides. IsDribbling follows its argument on offense, but both defense rows expect 1 although
    // dribbling is false.
    const Case cases[] = {
        {true, true, true, 0, 1, 1},
        {true, false, false, 0, 0, 0},
        {false, true, false, 1, 1, 1},
        {false, false, false, 1, 0, 1},
    };
    Engine::Animator* animator = script->animator.Get();
    for (const Case& c : cases) {
        script->SetIdleState(c.offense, c.ball, c.dribbling);
        EXPECT_EQ(animator->GetFloat("OffenseDefense"), c.offenseDefense);
        EXPECT_EQ(animator->GetFloat("HasBall"), c.hasBall);
        EXPECT_EQ(animator->GetFloat("IsDribbling"), c.isDribbling);
        EXPECT_EQ(animator->GetFloat("ParentZone"), 2.0f);
        EXPECT_EQ(animator->GetFloat("Var"), 1.0f);
    }

    // TriggerIdle goes by the animator's state: from the T-pose it fires "InitialIdle", from the
    // idle state "Idle", and during a transition nothing. Three calls therefore add two triggers
    // to the one setup fired.
    animator->Play("Character_TPose");
    script->TriggerIdle();
    animator->Play("Idle");
    script->TriggerIdle();
    animator->inTransition = true;
    script->TriggerIdle();
    EXPECT_EQ(animator->firedTriggers(), (std::vector<std::string>{"CharacterTPoseTest", "InitialIdle", "Idle"}));
}

TEST_F(CharacterModel, LookAtBlendsInAndOutOverASecond) {
    CharacterModelScript* script = SetUpModel(MakeModel("M"), "Mid_1");
    Engine::Animator* animator = script->animator.Get();
    // The blend moves the weight by 1 per second and needs a known start. From 0, half a second
    // gives about 0.5, and 1.1 seconds end at exactly 1 because the weight is capped. The
    // tolerance of 0.05 leaves room for the length of a world step.
    script->weight = 0;
    auto* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({1, 2, 3});

    script->SetLookatTarget(ball->transform());
    world.StepSeconds(0.5f);
    EXPECT_NEAR(animator->lookAtWeights().weight, 0.5f, 0.05f);
    EXPECT_EQ(animator->lookAtWeights().head, 0.8f);
    EXPECT_EQ(animator->lookAtWeights().eyes, 0.0f);
    EXPECT_EQ(animator->lookAtPosition().y, 2.0f);
    world.StepSeconds(0.6f);
    EXPECT_EQ(animator->lookAtWeights().weight, 1.0f);

    // A null target starts the way back. Halfway through, the weight is still about 0.5 and needs
    // a position to look at, so the old target is released when the weight reaches 0.
    script->SetLookatTarget(nullptr);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(animator->lookAtWeights().weight, 0.5f, 0.05f);
    EXPECT_EQ(script->LookAtTarget.Get(), ball->transform()) << "the target stays while the weight blends out";
    world.StepSeconds(0.6f);
    EXPECT_EQ(animator->lookAtWeights().weight, 0.0f);
    EXPECT_EQ(script->LookAtTarget.Get(), nullptr);
}

TEST_F(CharacterModel, FacingTurnsAboutTheUpAxisAndSideStepsAreLocal) {
    CharacterModelScript* script = SetUpModel(MakeModel("M"), "Mid_1");
    auto* hoop = GameObject::Create("Hoop");
    hoop->transform()->SetPosition({5, 3, 0});
    struct Case {
        bool opposite;
        float forwardX;
    };
    // The hoop lies at (5, 3, 0) and the model at the origin. Turning about the up axis uses (5,
    // 0, 0), so forward.x is 1, or -1 for the opposite way. Had the height counted, it would be 5
    // / sqrt(34), about 0.857.
    for (const Case c : {Case{false, 1}, Case{true, -1}}) {
        script->FaceToAnotherObject(hoop, c.opposite, false);
        const Vector3 forward = script->transform()->rotation() * Vector3{0, 0, 1};
        EXPECT_NEAR(forward.x, c.forwardX, 1e-4f);
        EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "a model at height 0 does not tilt";
    }
    // The loop ends facing away, so the model is turned back first. Facing along x, its sideways
    // axis lies along z, and a local step of 2 becomes 2 x 76 / 81, about 1.877.
    script->FaceToAnotherObject(hoop, false, false);
    script->MoveToSide(true, 2);
    const Vector3 p = script->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(p.z), 2 * script->sizeScale, 1e-3f) << "the step is in the model's own (scaled) space";
}

TEST_F(CharacterModel, OnTheCourtThePlayerNamesTheModelAndItsSlot) {
    auto* court = GameObject::Create("Court");
    auto* game = court->AddComponent<BattleCourtMatch>();
    auto* world_ = court->AddComponent<BattleWorldController>();
    auto* style = GameObject::Create("Style")->AddComponent<Engine::Animator>();
    world_->StyleOverrideController.Reset(style);
    std::unique_ptr<PlayerState> user = PlayerState::Create(0);
    user->Init(OrvCore::PlayerType::User(), std::make_shared<CharacterItem>(Superstar("Mid_1")));
    // The slot is looked up by the player's address, so the key must be the same object that
    // CharacterSetup receives below.
    game->formationSlotNumbers[user.get()] = 3;

    GameObject* model = MakeModel("SS_Model");
    auto* script = model->AddComponent<CharacterModelScript>();
    script->CharacterSetup(user.get());
    EXPECT_EQ(model->name, "Player_Slot3[SS_Model]Mid_1");
    EXPECT_EQ(model->GetComponent<Engine::Animator>()->runtimeController.Get(), style);
}

} // namespace
