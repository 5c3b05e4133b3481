// The events a basketball model's clips fire, turned into the ball's actions; and what the roster
// stand's quiet receiver does with an event it has no operation for.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/animation/DummyClipEventReceiver.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/VisualComponentTypes.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CharacterClipEventReceiver.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AnimationClip.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/PhysicsBody.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

using Engine::ClipEvent;
using Engine::GameObject;

// Fixture that puts the match, the ball, the court world, the timeline director and the character
// controller on one object, since a model set up on a court gets the receiver that acts on the
// ball. Tests make models with Model(), send them clip events with Fire() and read the outcome
// from these components. The raw pointers own nothing.
class ClipEvents : public ::testing::Test {
protected:
    ClipEvents() {
        RegisterCharacterVisualComponentTypes();
        DummyClipEventReceiver::RegisterEvents();
        auto* court = GameObject::Create("Court");
        game = court->AddComponent<BattleCourtMatch>();
        ball = court->AddComponent<BallShooterController>();
        courtWorld = court->AddComponent<BattleWorldController>();
        director = court->AddComponent<CinemaTLController>();
        characters = court->AddComponent<BattleCharacterController>();
        hoop = GameObject::Create("HoopTarget");
        courtWorld->shootTargets[0].Reset(hoop);

        // The catch-target template, lacking "Low_R".
        auto* targets = GameObject::Create("CatchTargets");
        targets->AddComponent<CatchTargetsScript>();
        for (const char* name : {"AboveHead", "High_L", "Mid_L", "Low_L", "High_R", "Mid_R"}) {
            GameObject::Create(name, targets->transform());
        }
        targets->SetActive(false);
        characters->CatchTargetPrefab.Reset(targets);
    }

    // A court model with both prop bones.
    CharacterModelScript* Model() {
        // The skeleton has just the bones these tests use: the props become the throw and catch
        // nodes, and the head is what a passer looks at. The character item is empty, because none
        // of these tests depends on a table row.
        auto* root = GameObject::Create("Baller");
        root->AddComponent<Engine::Animator>();
        auto* puppet = GameObject::Create("Puppet", root->transform());
        for (const char* bone : {"Puppet_L_Prop", "Puppet_R_Prop", "Puppet_Head", "Puppet_Pelvis"}) {
            GameObject::Create(bone, puppet->transform());
        }
        auto* script = root->AddComponent<CharacterModelScript>();
        script->CharacterSetup(CharacterItem{});
        world.Step();
        return script;
    }
    // Events go in by name, as a playing clip would send them, so the registration of the names is
    // tested along with the action. The result is 1 for an event that was handled and 0 for one
    // the receiver has no operation for.
    static int Fire(CharacterModelScript* model, ClipEvent event) {
        return Engine::DispatchClipEvent(*model->gameObject(), event);
    }

    Engine::Testing::World world;
    BattleCourtMatch* game = nullptr;
    BallShooterController* ball = nullptr;
    BattleWorldController* courtWorld = nullptr;
    CinemaTLController* director = nullptr;
    BattleCharacterController* characters = nullptr;
    GameObject* hoop = nullptr;
};

TEST_F(ClipEvents, CatchAttachesTheBallAndTheTextNamesTheHand) {
    CharacterModelScript* model = Model();
    ASSERT_NE(model->GetComponent<CharacterClipEventReceiver>(), nullptr);
    struct Case {
        const char* text;
        BallAttachHandEnum before, after;
    };
    // For "L" and "R" the hand starts on the other side, so a change must come from the event. An
    // unknown or empty text keeps the hand as it was, on either side.
    const Case cases[] = {
        {"L", BallAttachHandEnum::RHand, BallAttachHandEnum::LHand},
        {"R", BallAttachHandEnum::LHand, BallAttachHandEnum::RHand},
        {"x", BallAttachHandEnum::LHand, BallAttachHandEnum::LHand},
        {"", BallAttachHandEnum::RHand, BallAttachHandEnum::RHand},
    };
    for (const Case& c : cases) {
        model->ballAttachHand = c.before;
        ball->CharacterToAttachBall = {};
        EXPECT_EQ(Fire(model, {0, "Catch", c.text}), 1);
        EXPECT_EQ(model->ballAttachHand, c.after) << c.text;
        EXPECT_EQ(ball->CharacterToAttachBall.Get(), model) << "the ball is attached whatever the text";
        EXPECT_EQ(ball->ballAttachMode, BallShooterController::BallAttachMode::ToChar);
    }

    // The ball is cleared and the hand set to the right, so that a catch with "L" would change
    // both if it were not ignored.
    director->activeTL = "Result";
    ball->CharacterToAttachBall = {};
    model->ballAttachHand = BallAttachHandEnum::RHand;
    Fire(model, {0, "Catch", "L"});
    EXPECT_FALSE(ball->CharacterToAttachBall) << "a catch while a timeline plays is ignored";
    EXPECT_EQ(model->ballAttachHand, BallAttachHandEnum::RHand);
}

TEST_F(ClipEvents, ShotsReachTheBallUnlessGhostOrRefused) {
    CharacterModelScript* model = Model();
    // Without a physics ball nothing can fly: the shot is refused and nobody waits for a score.
    {
        Engine::LogCapture log;
        Fire(model, {0, "Shoot"});
        EXPECT_EQ(director->colliderScoreMarkerCalls, 0);
        EXPECT_TRUE(log.Contains("VRN : shot without a physics ball"));
        EXPECT_FALSE(ball->shot);
    }
    auto* physics = GameObject::Create("PhysicsBall");
    physics->AddComponent<Engine::PhysicsBody>();
    ball->physicsBall = Engine::Ref<VRNBasketballPhysics>(physics->AddComponent<VRNBasketballPhysics>());
    for (auto [event, type] : {std::pair{"Shoot", ShotType::ThreePointer}, std::pair{"ShootLayup", ShotType::Layup}}) {
        // The reset clears the shot under way; without it the layup would be refused because the
        // three-pointer before it still counts as flying. With it, both shots go out and the score
        // marker is called twice.
        ball->ResetScoreDetectors();
        Fire(model, {0, event});
        EXPECT_TRUE(ball->shot) << event;
        EXPECT_EQ(ball->shotType, type) << event;
        EXPECT_EQ(ball->shootBallTarget.Get(), hoop) << event;
    }
    EXPECT_EQ(director->colliderScoreMarkerCalls, 2);

    Fire(model, {0, "Shoot"});
    EXPECT_EQ(director->colliderScoreMarkerCalls, 2) << "a shot while one is under way leaves the score marker alone";

    // After the reset nothing but the ghost flag can hold the shot back, so the flag is what this
    // checks.
    ball->ResetScoreDetectors();
    model->isGhostCharacter = true;
    Fire(model, {0, "Shoot"});
    EXPECT_FALSE(ball->shot) << "a ghost copy releases nothing";
    EXPECT_EQ(director->colliderScoreMarkerCalls, 2);
}

TEST_F(ClipEvents, ThrowFreezeAndSoundsCarryTheirValues) {
    CharacterModelScript* model = Model();
    // This is a reference to a list the whole process shares, so a copy is kept and put back at
    // the end. Six named clips make both indices used below, 4 and 5, valid.
    auto& generic = OrvCore::OrvSoundPlayer::UnplacedGenericSounds();
    const auto saved = generic;
    generic = {};
    for (int i = 0; i < 6; ++i) {
        generic.push_back(Engine::AudioClip::Named("Generic_" + std::to_string(i)));
    }
    const auto heard = [] { return OrvCore::OrvSoundPlayer::heardClips(); };
    auto* physics = Engine::GameObject::Create("PhysicsBall");
    auto* body = physics->AddComponent<Engine::PhysicsBody>();
    ball->physicsBall = Engine::Ref<VRNBasketballPhysics>(physics->AddComponent<VRNBasketballPhysics>());
    ball->physicsBall->body = body;
    // Set to true beforehand, so that false after "Throw" shows the event cleared it.
    ball->isBouncePass = true;
    Fire(model, {0, "Throw"});
    Fire(model, {0, "FreezeBallSpin"});
    Fire(model, {0, "PlayIndexedGenericSound", "", 4, 0.25f});
    EXPECT_FALSE(ball->isBouncePass) << "a plain pass, never bounced";
    EXPECT_TRUE(body->freezeRotation) << "the physics ball's spin is held";
    ASSERT_FALSE(heard().empty());
    EXPECT_EQ(heard().back(), "Generic_4")
        << "the clip marker sounds the sound player's generic sound of its number";
    // Generic_5 exists in the list, so the timeline is the one reason it is not heard and the last
    // clip remains Generic_4.
    director->activeTL = "Ability";
    Fire(model, {0, "PlayIndexedGenericSound", "", 5, 0});
    EXPECT_EQ(heard().back(), "Generic_4") << "no sound while a timeline plays";
    generic = saved;
}

TEST_F(ClipEvents, CatchTargetsAndHandsByName) {
    CharacterModelScript* model = Model();
    ASSERT_NE(model->catchTargetScript.Get(), nullptr);
    // The template was switched off when the model got its target object, so this one is switched
    // on and the world stepped before targets are looked up.
    model->catchTargetScript->gameObject()->SetActive(true);
    world.Step();
    ASSERT_NE(model->GetCatchTarget(CatchTargetEnum::High_L), nullptr);
    EXPECT_EQ(model->GetCatchTarget(CatchTargetEnum::High_L)->gameObject()->name, "High_L");
    EXPECT_EQ(model->GetCatchTarget(CatchTargetEnum::Low_R), nullptr) << "a target the object lacks";

    EXPECT_EQ(model->GetAttachHand("R"), model->ThrowCatchNodeR.Get());
    EXPECT_EQ(model->GetAttachHand("L"), model->ThrowCatchNodeL.Get());
    EXPECT_EQ(model->GetAttachHand("r"), nullptr);

    // The target's number reaches the animator as a float, here 5 for Mid_R, and the trigger then
    // starts the catch.
    model->CatchBall(CatchTargetEnum::Mid_R);
    EXPECT_EQ(model->animator->GetFloat("CatchTarget"), 5.0f);
    EXPECT_EQ(model->animator->firedTriggers().back(), "Pass_Catch");
    EXPECT_EQ(model->weight, 0.0f) << "the catcher stops looking";
}

TEST_F(ClipEvents, PassesLookAtTheFocusedTeammateAndTheNearestTeammateIsWithin100) {
    CharacterModelScript* thrower = Model();
    CharacterModelScript* near = Model();
    CharacterModelScript* far = Model();
    CharacterModelScript* tied = Model();
    near->transform()->SetPosition({30, 0, 40});
    tied->transform()->SetPosition({-30, 0, 40});
    far->transform()->SetPosition({0, 0, 100});
    director->CurrentTeam = 1;
    // From the thrower at the origin, near and tied are both 50 away (30 and 40 on the two axes)
    // and far is exactly 100. near comes before tied in the list, so it wins the tie. The thrower
    // is in the list as well, at distance 0, and must be passed over or it would be its own
    // closest teammate.
    characters->sideModels[1] = {Engine::Ref<CharacterModelScript>(thrower), Engine::Ref<CharacterModelScript>(far),
                                 Engine::Ref<CharacterModelScript>(near), Engine::Ref<CharacterModelScript>(tied)};
    EXPECT_EQ(thrower->FindClosestOffenseGuy(), near) << "of equally near models the first in side order";
    near->transform()->SetPosition({0, 0, 100});
    tied->transform()->SetPosition({0, 0, 120});
    EXPECT_EQ(thrower->FindClosestOffenseGuy(), nullptr) << "100 units or farther is too far";

    std::unique_ptr<PlayerState> catcher = PlayerState::Create(1);
    characters->models[catcher.get()].Reset(far);
    // The pass finds its target in two steps: the side's focused teammate gives a player, and the
    // character controller maps that player to a model, whose head is then looked at. Both entries
    // are needed.
    game->focusedTeammates[1] = catcher.get();
    ball->applyForceToBall = true;
    thrower->PlaySetupAction(3);
    EXPECT_FALSE(ball->applyForceToBall);
    EXPECT_EQ(thrower->animator->GetFloat("PassType"), 3.0f);
    EXPECT_EQ(thrower->animator->firedTriggers().back(), "Pass_Throw");
    EXPECT_EQ(thrower->LookAtTarget.Get(), far->Head.Get());
    EXPECT_EQ(thrower->weight, 1.0f);

    // Side 1 attacks side 0's hoop.
    auto* hoop0 = GameObject::Create("Hoop0");
    hoop0->transform()->SetPosition({-10, 3, 0});
    courtWorld->hoops[0].Reset(hoop0);
    far->transform()->SetPosition({0, 0, 0});
    thrower->transform()->SetPosition({5, 0, 0});
    // The thrower is placed 2 units from the other model, which stands at the origin. The
    // direction is taken from the thrower's old position, (5, 0, 0), to the hoop at (-10, 3, 0),
    // that is (-15, 3, 0) with length sqrt(234). The x step is therefore 2 x 15 / 15.297, about
    // 1.961, towards the hoop.
    thrower->DistantFromAnotherModel(far, 2);
    // The unit vector towards the hoop keeps its height part out of the step: 2 x 15 / |(15, 3)|.
    EXPECT_NEAR(thrower->transform()->position().x, -2.0f * 15 / std::sqrt(234.0f), 1e-4f);
    EXPECT_NEAR(thrower->transform()->position().y, 0.0f, 1e-4f);
}

TEST(ClipEventMaths, LaunchVelocityAndCatchTime) {
    CharacterClipEventReceiver receiver;
    // The horizontal parts are distance over time, 4 / 1 and 3 / 1. The vertical part also makes
    // up for gravity: 2 / 1 + 9.81 x 1 / 2 = 6.905.
    const Engine::Vector3 v = receiver.RunningVelocity({4, 2, 3}, {0, 0, 0}, 1);
    EXPECT_FLOAT_EQ(v.x, 4);
    EXPECT_NEAR(v.y, 6.905f, 1e-4f);
    EXPECT_FLOAT_EQ(v.z, 3);
    const Engine::Vector3 none = receiver.RunningVelocity({4, 2, 3}, {0, 0, 0}, 0);
    EXPECT_EQ(none.y, 0.0f) << "no time, no velocity (not a division by zero)";

    Engine::AnimationClip clip;
    EXPECT_EQ(CharacterClipEventReceiver::GetCatchEventTime(&clip), 0.0f);
    // The events are added out of time order, and "Step" at 0.4 comes earlier in the clip. The
    // answer of 0.7 shows that the event is chosen by its name.
    clip.AddEvent({0.7f, "Catch", "R"});
    clip.AddEvent({0.4f, "Step"});
    EXPECT_FLOAT_EQ(CharacterClipEventReceiver::GetCatchEventTime(&clip), 0.7f);
}

TEST(RosterClipEvents, AnEventTheQuietReceiverLacksIsDroppedWithAWarning) {
    Engine::Testing::World world;
    RegisterCharacterVisualComponentTypes();
    DummyClipEventReceiver::RegisterEvents();
    auto* root = GameObject::Create("RosterModel");
    root->AddComponent<Engine::Animator>();
    auto* model = root->AddComponent<CharacterModelScript>();
    model->CharacterSetup(CharacterItem{});
    ASSERT_NE(root->GetComponent<DummyClipEventReceiver>(), nullptr);
    EXPECT_EQ(root->GetComponent<CharacterClipEventReceiver>(), nullptr);
    Engine::LogCapture log;
    // No match exists in this world, so the model has the quiet receiver. An event it lacks
    // reaches nobody and gives 0, while "Catch" below is known to it and gives 1.
    EXPECT_EQ(Engine::DispatchClipEvent(*root, {0, "Throw"}), 0);
    EXPECT_GE(log.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(Engine::DispatchClipEvent(*root, {0, "Catch", "L"}), 1);
}

} // namespace
