// The kart's body animation: animation states, exhaust and spark effects, body yaw, pitch and
// bounce, driven frame by frame on a hand-built kart with every part.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "modes/racing/MyExtensions.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/kart/DriftParticleController.h"
#include "modes/racing/kart/KartPresentation.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "support/RaceHarness.h"

namespace {

using Engine::GameObject;
using ZUProto::RacingGameVehicle;
using ZUProto::RacingGameVehicleAnimation;
// One frame at 60 per second; the tests turn seconds into frame counts by dividing by it.
constexpr float kDt = 1.0f / 60.0f;

// Lets a test set the remaining turbo time directly, without a race that would hand out a turbo.
class TestKart : public RacingGameVehicle {
public:
    void SetTurbo(float seconds) { mTurboDuration = seconds; }
};

// The object has no parent; it serves as a template's result and as an exhaust pipe, which SetUp
// parents itself.
GameObject* Effect(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Engine::ParticleEffect>();
    return go;
}

// A kart built by hand: the root carries the vehicle and its animation, the model below it the
// references to pivot, tilt, wheels, engine and exhaust. A test sets the kart's state, calls
// Frames() and reads the animators, effects and transforms. The world is declared first so that it
// outlives the raw pointers below it.
struct KartFixture : ::testing::Test {
    Engine::Testing::World world;
    TestKart* kart = nullptr;
    RacingGameVehicleAnimation* anim = nullptr;
    ZUProto::RacingGameVehicleReferences* refs = nullptr;
    ZUProto::RacingGameWheelsReferences* wheels = nullptr;
    ZUProto::RacingGameExhaustReferences* exhaust = nullptr;
    Engine::Animator *body = nullptr, *engine = nullptr, *pipe = nullptr;
    ZUProto::RacingGameSettings* scene = nullptr;

    void SetUp() override {
        for (const char* path : {"Test/FX/Smoke", "Test/FX/Exhaust"}) {
            // The path is captured by value; the loop variable is gone when the template is made,
            // while the string literal it points to stays valid.
            Engine::Resources::RegisterTemplate(path, [path] { return Effect(path); });
        }
        // These controllers carry no base particles and no levels, so the fixture's spark tests
        // read IsRunning() and not single effects. The DriftSparks test fills a controller with
        // levels.
        Engine::Resources::RegisterTemplate("Test/FX/Sparks", [] {
            GameObject* go = GameObject::Create("Sparks");
            go->AddComponent<ZUProto::DriftParticleController>();
            return go;
        });
        scene = GameObject::Create("Settings")->AddComponent<ZUProto::RacingGameSettings>();
        scene->BurnoutSmoke = scene->LeftDriftParticles = scene->RightDriftParticles = "Test/FX/Smoke";
        scene->leftDriftParticleController = scene->rightDriftParticleController = "Test/FX/Sparks";
        scene->StandardExhaust = scene->TurboExhaust = scene->TurboReadyExhaust = scene->QTEFailFX =
            scene->EngineTurboFX = scene->QTESuccessFX = "Test/FX/Exhaust";

        GameObject* root = GameObject::Create("Kart0");
        GameObject* model = GameObject::Create("Model", root->transform());
        refs = model->AddComponent<ZUProto::RacingGameVehicleReferences>();
        GameObject* pivot = GameObject::Create("Body", model->transform());
        body = pivot->AddComponent<Engine::Animator>();
        refs->CarAnimator.Reset(body);
        // The pivot takes the yaw and the tilt node below it takes the landing dip. Since the
        // wheel nodes hang on the pivot and not on the tilt node, a dip moves the body, engine and
        // exhaust while the wheels keep their place.
        refs->RotateParent.Reset(pivot->transform());
        refs->TiltParent.Reset(GameObject::Create("Tilt", pivot->transform())->transform());
        GameObject* enginePart = GameObject::Create("Engine", refs->TiltParent.Get());
        engine = enginePart->AddComponent<Engine::Animator>();
        enginePart->AddComponent<ZUProto::RacingGameEngineReferences>()->Animator.Reset(engine);
        GameObject* exhaustPart = GameObject::Create("Exhaust", refs->TiltParent.Get());
        exhaust = exhaustPart->AddComponent<ZUProto::RacingGameExhaustReferences>();
        pipe = exhaustPart->AddComponent<Engine::Animator>();
        // The engine reference holds one animator while the exhaust holds a list, so the state
        // test follows both ways of reaching an animator.
        exhaust->Animators.emplace_back(pipe);
        // Two pipes, so the exhaust effect lists come out with two entries.
        for (const char* side : {"PipeL", "PipeR"}) {
            GameObject* p = Effect(side);
            p->transform()->SetParent(exhaustPart->transform(), false);
            exhaust->SpecialExhaust.emplace_back(p);
            GameObject* trail = GameObject::Create(std::string(side) + "Trail", exhaustPart->transform());
            trail->AddComponent<Engine::TrailEmitter>();
            exhaust->SpecialExhaustTrails.emplace_back(trail);
        }
        GameObject* set = GameObject::Create("Wheels", pivot->transform());
        wheels = set->AddComponent<ZUProto::RacingGameWheelsReferences>();
        // Even nodes lie at x = 0.7, the right side, and odd ones at -0.7. The first pair is in
        // front at z = 1.1, the second behind at z = -1, so node 2 is right-back and node 3
        // left-back.
        const float xs[4] = {0.7f, -0.7f, 0.7f, -0.7f}, zs[4] = {1.1f, 1.1f, -1, -1};
        for (int w = 0; w < 4; ++w) {
            GameObject* node = GameObject::Create("Node" + std::to_string(w), pivot->transform());
            node->transform()->SetLocalPosition({xs[w], 0.4f, zs[w]});
            GameObject* wheel = GameObject::Create("Wheel" + std::to_string(w), node->transform());
            // The wheel sits a hundredth outward from its node, on the node's own side.
            wheel->transform()->SetLocalPosition({xs[w] > 0 ? 0.01f : -0.01f, 0, 0});
            wheels->Wheels.emplace_back(wheel->transform());
            refs->WheelNodes.emplace_back(node->transform());
        }
        anim = root->AddComponent<RacingGameVehicleAnimation>();
        kart = root->AddComponent<TestKart>();
        // Runs last, when the references, wheel nodes and vehicle are in place; the tests read the
        // effect lists that exist after it.
        anim->SetUp();
    }
    // The template registry is reached through static calls and would carry these templates into
    // the next test.
    void TearDown() override { Engine::Resources::UnregisterAll(); }

    // Steps the animation alone. The vehicle is not updated, so its speed, turn state and turbo
    // stay exactly as the test set them.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            anim->Step(kDt);
        }
    }
    static std::vector<std::string> Played(const Engine::Animator* a) { return a->played(); }
};

TEST_F(KartFixture, DriveAndDashStatesPlayOnBodyEngineAndExhaust) {
    kart->SetBaseSpeed(10);
    Frames();
    kart->SetTurbo(1);
    // Three frames of turbo must log a single dash_start: a state is played when it changes, not
    // on every frame.
    Frames(3);
    kart->SetTurbo(0);
    Frames(2);
    kart->SetTurbo(1);
    Frames();
    // Stopping mid-dash leaves the dash without a "dash_end".
    kart->SetBaseSpeed(0);
    kart->SetTurbo(0);
    Frames(3);
    // No second "drive" follows "dash_end", and the stop in mid-dash goes straight from
    // "dash_start" to "stand". The three animators must agree on the whole list.
    const std::vector<std::string> expected{"drive", "dash_start", "dash_end", "dash_start", "stand"};
    for (const Engine::Animator* a : {body, engine, pipe}) {
        EXPECT_EQ(Played(a), expected);
    }
    EXPECT_FALSE(anim->IsDriving());
    EXPECT_FALSE(anim->IsBoosting());
}

TEST_F(KartFixture, WheelEffectsSitBesideTheRearWheelNodes) {
    using Engine::Vector3;
    const float w = wheels->WheelWidth, r = wheels->WheelRadius;
    // First the left-back node (outer side to the left), then the right-back one.
    struct Case {
        int node;
        Vector3 smoke, leftSparks, rightSparks;
    };
    // The offsets start at the node. For node 3 the wheel reaches from 0 to -w: the right sparks
    // sit at 0, the smoke at -w / 2 and the left sparks at -w, on the outer side. Node 2 mirrors
    // this, and everything lies one radius below the node.
    const Case cases[] = {
        {3, {-w / 2, -r, 0}, {-w, -r, 0}, {0, -r, 0}},
        {2, {w / 2, -r, 0}, {0, -r, 0}, {w, -r, 0}},
    };
    for (int i = 0; i < 2; ++i) {
        // The effect lists run left-back first, so entry 0 belongs to node 3 and entry 1 to node
        // 2, the reverse of the node order.
        const Case& c = cases[i];
        Engine::Transform* node = refs->WheelNodes[std::size_t(c.node)].Get();
        const Engine::Transform* smoke = anim->BurnoutSmoke()[std::size_t(i)]->transform();
        const Engine::Transform* left = anim->LeftDriftControllers()[std::size_t(i)]->transform();
        const Engine::Transform* right = anim->RightDriftControllers()[std::size_t(i)]->transform();
        EXPECT_EQ(smoke->parent(), node);
        // Adding the offset to a world position works because this kart is neither turned nor
        // scaled.
        EXPECT_NEAR((smoke->position() - (node->position() + c.smoke)).magnitude(), 0, 1e-5f) << c.node;
        EXPECT_NEAR((left->position() - (node->position() + c.leftSparks)).magnitude(), 0, 1e-5f) << c.node;
        EXPECT_NEAR((right->position() - (node->position() + c.rightSparks)).magnitude(), 0, 1e-5f) << c.node;
    }
}

TEST_F(KartFixture, ExhaustFollowsTurboAndShiftTime) {
    kart->SetBaseSpeed(10);
    Frames();
    ASSERT_EQ(anim->StandardExhaust().size(), 2u);
    EXPECT_TRUE(RacingGameVehicleAnimation::IsPlaying(anim->StandardExhaust()[0]));
    EXPECT_FALSE(RacingGameVehicleAnimation::IsPlaying(anim->TurboExhaust()[0]));
    kart->SetTurbo(1);
    Frames();
    // The checks alternate between entries 0 and 1, so both pipes are covered without testing each
    // twice.
    EXPECT_FALSE(RacingGameVehicleAnimation::IsPlaying(anim->StandardExhaust()[1]));
    EXPECT_TRUE(RacingGameVehicleAnimation::IsPlaying(anim->TurboExhaust()[1]));
    EXPECT_TRUE(exhaust->SpecialExhaustTrails[0]->GetComponent<Engine::TrailEmitter>()->emitting);
    kart->SetTurbo(0);
    Frames();
    EXPECT_FALSE(RacingGameVehicleAnimation::IsPlaying(anim->TurboExhaust()[0]));
    EXPECT_FALSE(exhaust->SpecialExhaustTrails[0]->GetComponent<Engine::TrailEmitter>()->emitting);
    // A perfect start's shift keeps the turbo exhaust on for the shift time only.
    anim->Call("PlayShiftVFX");
    EXPECT_EQ(anim->calls.back(), "PlayShiftVFX");
    Frames();
    EXPECT_TRUE(RacingGameVehicleAnimation::IsPlaying(anim->TurboExhaust()[0]));
    // int() drops a part frame, and the two extra frames carry the count past the end of the shift
    // time.
    Frames(int(scene->ShiftExhaustDuration / kDt) + 2);
    EXPECT_FALSE(RacingGameVehicleAnimation::IsPlaying(anim->TurboExhaust()[0]));
}

TEST_F(KartFixture, RaceCallsAreRecordedAndPlayTheirEffects) {
    anim->Call("OnQTEFail");
    anim->Call("StartTurbo");
    anim->Call("OnQTESuccess");
    EXPECT_EQ(anim->calls, (std::vector<std::string>{"OnQTEFail", "StartTurbo", "OnQTESuccess"}));
    // No frame has run since the calls, so the effects must start inside Call() itself.
    for (const auto& fx : anim->QTEFailFX()) {
        EXPECT_TRUE(RacingGameVehicleAnimation::IsPlaying(fx));
    }
    EXPECT_TRUE(RacingGameVehicleAnimation::IsPlaying(anim->EngineTurboFX()));
    EXPECT_TRUE(RacingGameVehicleAnimation::IsPlaying(anim->QTESuccessFX()));
    // The full time is still left because nothing has stepped the countdown yet.
    EXPECT_FLOAT_EQ(anim->TurboFishtailTimeLeft(), scene->TurboFishtailTime);
    // Recording off drops the record but still plays.
    anim->recording = false;
    anim->Call("OnQTEFail");
    EXPECT_EQ(anim->calls.size(), 3u);
}

TEST_F(KartFixture, OnlyAGreenStartShowsTheShiftExhaust) {
    using Result = ZUProto::RacingGame::QTEResult;
    for (Result r : {Result::Fail_TooLate, Result::Fail_TooEarly, Result::Success_Yellow, Result::None}) {
        // One animation takes these results in turn. The green start comes after the loop, since
        // the time it sets would otherwise still be running when the zero checks are made.
        anim->OnStartRace(r);
        // The result is a scoped enum, so it is converted to a number to be printed.
        EXPECT_EQ(anim->ShiftExhaustTimeLeft(), 0.0f) << int(r);
    }
    anim->OnStartRace(Result::Success_Green);
    EXPECT_FLOAT_EQ(anim->ShiftExhaustTimeLeft(), scene->ShiftExhaustDuration);
}

TEST_F(KartFixture, TheBlobShadowLooksStraightDownTurnedWithTheBody) {
    GameObject* shadow = GameObject::Create("Shadow", kart->transform());
    kart->ShadowProjector.Reset(shadow->AddComponent<ZUProto::BlobShadowProjector>());
    kart->SetBaseSpeed(10);
    kart->CurrentTurnState = RacingGameVehicle::TurnState::Drift;
    kart->CurrentCurveDirection = 1;
    // Forty frames, two thirds of a second, give the drift time to yaw the body.
    Frames(40);
    const Engine::Transform* view = shadow->transform();
    const Engine::Vector3 look = view->TransformDirection(Engine::Vector3::forward());
    EXPECT_NEAR((look - Engine::Vector3{0, -1, 0}).magnitude(), 0, 1e-4f);
    // Its up is the body's forward, which the drift has yawed away from the kart's.
    Engine::Vector3 bodyForward = refs->RotateParent->TransformDirection(Engine::Vector3::forward());
    // Height is dropped and the length restored, so that only the heading of the body is compared
    // and a pitched body would not disturb it.
    bodyForward.y = 0;
    bodyForward = bodyForward.normalized();
    // Without a yaw of at least a degree, a shadow that merely followed the kart would pass the
    // next check too.
    ASSERT_GT(Engine::Vector3::Angle(bodyForward, Engine::Vector3::forward()), 1.0f);
    EXPECT_NEAR((view->TransformDirection(Engine::Vector3::up()) - bodyForward).magnitude(), 0, 1e-3f);
    // An inactive shadow is left as it is.
    const Engine::Quaternion held = view->rotation();
    shadow->SetActive(false);
    // The drift is reversed, so a shadow that was still updated would turn visibly away from the
    // held rotation.
    kart->CurrentCurveDirection = -1;
    Frames(40);
    EXPECT_NEAR(Engine::Quaternion::Angle(view->rotation(), held), 0, 1e-3f);
}

TEST_F(KartFixture, DriftSparksFollowTheDriftDirection) {
    kart->SetBaseSpeed(10);
    struct Case {
        RacingGameVehicle::TurnState state;
        int direction;
        bool left, right;
    };
    // The order matters because one kart runs through the rows. Row two leaves the right sparks
    // on, so the powerslide row proves that they are stopped and not merely left unstarted.
    // Direction -1 is left, 1 is right, and a drift with direction 0 lights neither side.
    const Case cases[] = {
        {RacingGameVehicle::TurnState::Drift, -1, true, false},
        {RacingGameVehicle::TurnState::Drift, 1, false, true},
        {RacingGameVehicle::TurnState::Powerslide, -1, false, false},
        {RacingGameVehicle::TurnState::Drift, 0, false, false},
    };
    for (const Case& c : cases) {
        kart->CurrentTurnState = c.state;
        kart->CurrentCurveDirection = c.direction;
        Frames();
        for (int w = 0; w < 2; ++w) {
            ASSERT_TRUE(anim->LeftDriftControllers()[w] && anim->RightDriftControllers()[w]);
            EXPECT_EQ(anim->LeftDriftControllers()[w]->IsRunning(), c.left) << c.direction;
            EXPECT_EQ(anim->RightDriftControllers()[w]->IsRunning(), c.right) << c.direction;
            // Each controller must know its kart, which shows that it was initialized and not just
            // created.
            EXPECT_EQ(anim->LeftDriftControllers()[w]->vehicle.Get(), kart);
        }
    }
}

TEST_F(KartFixture, PowerslideAgainstTheCornerHoldsTheYaw) {
    kart->SetBaseSpeed(10);
    kart->CurrentTurnState = RacingGameVehicle::TurnState::Powerslide;
    kart->CurrentCurveDirection = 1;
    kart->SetCurrentTurnRate(60);
    Frames(30);
    const Engine::Quaternion held = anim->DriftRotation();
    // Makes sure there is a yaw to hold; two unturned rotations would also compare as equal.
    EXPECT_GT(Engine::Quaternion::Angle(held, {}), 1.0f);
    // The curve direction stays at 1 while the turn rate changes sign, so the kart now steers
    // against the corner.
    kart->SetCurrentTurnRate(-60);
    Frames(30);
    EXPECT_NEAR(Engine::Quaternion::Angle(anim->DriftRotation(), held), 0, 1e-3f);
    // The pivot is checked as well as the stored rotation, with a looser tolerance because it is
    // the transform that the player sees.
    EXPECT_NEAR(Engine::Quaternion::Angle(refs->RotateParent->localRotation(), held), 0, 1e-2f);
}

TEST_F(KartFixture, TurboWobbleDiesAwayAfterItsTime) {
    kart->SetBaseSpeed(10);
    anim->OnUseTurbo();
    float largest = 0;
    for (int i = 0; i < 12; ++i) {
        Frames();
        // The wobble swings to and fro and may cross zero on any one frame, so the largest angle
        // over 12 frames, a fifth of a second, is kept.
        largest = std::max(largest, Engine::Quaternion::Angle(anim->DriftRotation(), {}));
    }
    EXPECT_GT(largest, 0.1f);
    // The extra 60 frames give the rotation a further second to settle after the wobble's time has
    // run out.
    Frames(int(scene->TurboFishtailTime / kDt) + 60);
    // The countdown may step past zero, so the check allows a negative rest.
    EXPECT_LE(anim->TurboFishtailTimeLeft(), 0);
    EXPECT_NEAR(Engine::Quaternion::Angle(anim->DriftRotation(), {}), 0, 0.05f);
}

TEST_F(KartFixture, PitchFollowsTheGroundOnlyWhenNearIt) {
    // The ground's normal is tilted by 10 degrees about the right axis; the settled pitch below
    // must reach the same 10 degrees.
    kart->TrackVerticalNormal = Engine::Quaternion::AngleAxis(-10, Engine::Vector3::right()) * Engine::Vector3::up();
    // In the air and rising: no pitch at all.
    kart->IsAirborne = true;
    kart->VerticalSpeed = 2;
    Frames(20);
    EXPECT_NEAR(Engine::Quaternion::Angle(anim->PitchRotation(), {}), 0, 1e-4f);
    kart->IsAirborne = false;
    // After a single frame on the ground the body is still far from 10 degrees, which is when the
    // quick pitching is reported. Two seconds later it has arrived and the flag is off.
    Frames(1);
    EXPECT_TRUE(anim->IsPitchingQuickly());
    Frames(120);
    EXPECT_NEAR(Engine::Quaternion::Angle(anim->PitchRotation(), {}), 10, 0.1f);
    EXPECT_FALSE(anim->IsPitchingQuickly());
}

TEST_F(KartFixture, HardLandingDipsTheBodyAndItSpringsBack) {
    // The bounce distance is set to 1 so that the wheel radius is what stops the dip.
    anim->SuspensionBounceDistance = 1;
    kart->VerticalAcceleration = 500;
    float lowest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames();
        lowest = std::min(lowest, refs->TiltParent->localPosition().y);
        // Checked on every frame, since a dip below the limit that had recovered by the end would
        // otherwise go unseen.
        EXPECT_GE(refs->TiltParent->localPosition().y, -wheels->WheelRadius - 1e-5f);
    }
    // The lowest point must reach the limit itself, so the clamp is known to have been at work.
    EXPECT_NEAR(lowest, -wheels->WheelRadius, 1e-4f);
    kart->VerticalAcceleration = 0;
    Frames(300);
    EXPECT_NEAR(refs->TiltParent->localPosition().y, 0, 0.01f);
}

TEST_F(KartFixture, ResetForRaceStartStandsTheKartUpright) {
    kart->SetBaseSpeed(10);
    kart->CurrentTurnState = RacingGameVehicle::TurnState::Drift;
    kart->CurrentCurveDirection = 1;
    Frames(30);
    // The kart still has speed 10 and a drift to the right, so the upright pose must come from the
    // reset and not from changed input. No frame follows, as the next one would start the drive
    // again.
    anim->ResetForRaceStart();
    EXPECT_FALSE(anim->IsDriving());
    EXPECT_EQ(body->currentState(), "stand");
    EXPECT_NEAR(Engine::Quaternion::Angle(anim->DriftRotation(), {}), 0, 1e-4f);
}

// The looks never feed back into the race: a whole loop race with drifts, turbos and bumps gives
// the same journey and finish times with the body animation running or switched off.
TEST(KartAnimationInRace, LeavesTheRaceUnchanged) {
    // Each run builds its own harness with seed 7, so the two races differ in nothing but the
    // enabled flag. The body states are copied out before the harness and its karts are destroyed
    // at the return.
    auto run = [](bool animate, std::vector<std::string>* bodyStates) {
        RaceTesting::RaceHarness harness(RaceTesting::LoopRace(7));
        for (int i = 0; i < 4; ++i) {
            harness.kart(i).GetComponent<RacingGameVehicleAnimation>()->SetEnabled(animate);
        }
        RaceTesting::RaceOutcome outcome = harness.Run();
        const auto* refs = harness.kart(0).GetComponentInChildren<ZUProto::RacingGameVehicleReferences>();
        if (bodyStates && refs && refs->CarAnimator) {
            *bodyStates = refs->CarAnimator->played();
        }
        return outcome;
    };
    std::vector<std::string> states;
    const RaceTesting::RaceOutcome animated = run(true, &states);
    const RaceTesting::RaceOutcome still = run(false, nullptr);
    // An unfinished race would make the comparison of finish times meaningless.
    ASSERT_TRUE(animated.over);
    EXPECT_EQ(animated.journey, still.journey);
    // The times are compared without a tolerance: a single extra draw or a changed step order in
    // the race would be enough to fail.
    EXPECT_EQ(animated.finishTimes, still.finishTimes);
    // These three checks prove that the animated run really animated; otherwise two identical
    // still races would satisfy the test.
    ASSERT_FALSE(states.empty());
    EXPECT_NE(std::find(states.begin(), states.end(), "drive"), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), "dash_start"), states.end());
}

// The fishtail wobble starts at its own point per kart, drawn from the race's presentation stream
// in [-50, 50] on the first step: a seed replays the same starts, another seed draws others.
TEST(KartAnimationInRace, TheWobbleStartsWhereTheRacesLooksStreamPutsIt) {
    auto starts = [](int seed) {
        RaceTesting::RaceHarness harness(RaceTesting::LoopRaceWithPresentation(seed));
        // The draw is made on the first step, so one step has to pass before the timers can be
        // read.
        harness.Step(kDt);
        std::vector<float> out;
        for (int i = 0; i < 4; ++i) {
            out.push_back(harness.kart(i).GetComponent<RacingGameVehicleAnimation>()->FishtailNoiseTimer());
        }
        return out;
    };
    const std::vector<float> first = starts(7);
    for (float start : first) {
        EXPECT_GE(start, -50.0f);
        EXPECT_LE(start, 50.0f);
    }
    EXPECT_NE(first[0], first[1]);
    // A new harness with the same seed must repeat the four values exactly, which holds as long as
    // the draws keep their order between karts.
    EXPECT_EQ(starts(7), first);
    EXPECT_NE(starts(8), first);
}

} // namespace

namespace {

// An effect is played or stopped only when its state differs; a list's unset entries are passed
// over.
TEST(RacingExtensions, APlayStateChangesAnEffectOnlyWhenItDiffers) {
    Engine::Testing::World world;
    auto* effect = GameObject::Create("Fx")->AddComponent<Engine::ParticleEffect>();
    struct Case {
        bool playing;
        int plays;
    };
    // The plays column is a running total: the first start gives 1, asking again keeps 1, the stop
    // adds nothing, and the next start gives 2.
    for (const Case& c : {Case{true, 1}, Case{true, 1}, Case{false, 1}, Case{true, 2}}) {
        ZUProto::MyExtensions::SetPlayState(effect, c.playing);
        EXPECT_EQ(effect->isPlaying(), c.playing);
        EXPECT_EQ(effect->playCount(), c.plays);
    }
    ZUProto::MyExtensions::SetPlayState(nullptr, true);
    // The second entry is an unset reference, which the list calls have to step over.
    std::vector<Engine::Ref<Engine::ParticleEffect>> list{Engine::Ref<Engine::ParticleEffect>(effect), {}};
    ZUProto::MyExtensions::SetPlayState(list, false);
    EXPECT_FALSE(effect->isPlaying());
    ZUProto::MyExtensions::Play(list);
    ZUProto::MyExtensions::Play(list);
    // The total was 2 after the table; each Play() adds one, even on an effect that is already
    // playing, unlike SetPlayState().
    EXPECT_EQ(effect->playCount(), 4) << "a play restarts it";
}

// The base sparks and the first level start with the drift, each further level half a second after
// the one before; a stop and a new start begin again from the first level.
TEST(DriftSparks, LevelsJoinHalfASecondApartAndAStopStartsOver) {
    Engine::Testing::World world;
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ZUProto::DriftParticleController>();
    const auto effect = [](const char* name) {
        return Engine::Ref<Engine::ParticleEffect>(GameObject::Create(name)->AddComponent<Engine::ParticleEffect>());
    };
    sparks->baseParticles = {effect("Base")};
    sparks->levels = {{effect("L0")}, {effect("L1")}, {effect("L2")}};
    auto* kart = GameObject::Create("Kart")->AddComponent<ZUProto::RacingGameVehicle>();
    sparks->InitializeDriftParticles(kart);
    EXPECT_EQ(sparks->vehicle.Get(), kart);
    // Writes the state as text: B or - for the base sparks, then 1 or 0 for each level. "B110"
    // means base, first and second level are playing.
    const auto playing = [sparks] {
        std::string out = sparks->baseParticles[0]->isPlaying() ? "B" : "-";
        for (const auto& level : sparks->levels) {
            out += level[0]->isPlaying() ? "1" : "0";
        }
        return out;
    };
    sparks->StartDrift();
    EXPECT_EQ(playing(), "B100");
    // 0.55 seconds passes the half second of the second level but stays short of the third's at
    // one second.
    world.StepSeconds(0.55f);
    EXPECT_EQ(playing(), "B110");
    sparks->StartDrift(); // already drifting: the levels go on
    // The drift is now 1.05 seconds old, so the third level is due. Had the second StartDrift()
    // begun again, just half a second would have passed and the third level would still be off.
    world.StepSeconds(0.5f);
    EXPECT_EQ(playing(), "B111");
    sparks->StopDrift();
    EXPECT_EQ(playing(), "-000");
    sparks->StartDrift();
    // A tenth of a second is well short of the second level, so any level beyond the first would
    // be left over from the drift before.
    world.StepSeconds(0.1f);
    EXPECT_EQ(playing(), "B100") << "a new drift starts from the first level";
    sparks->ResetDriftParticles();
    EXPECT_EQ(playing(), "-000");
}

} // namespace
