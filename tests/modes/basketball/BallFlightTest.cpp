// The ball in flight on the court: the pass formulas, the launch-angle and flight-time formulas,
// the hand-over of a moving rigged ball to physics, and shots launched at the arena's ring — a
// swish through its aim point, a missed shot wide of the ring, one shot at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballBall.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "engine/components/AnimationClip.h"
#include "engine/components/Animator.h"
#include "engine/components/Cloth.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsBody.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "CourtArena.h"
#include "HudTesting.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

// The height of a thrown body's path at horizontal distance x, without steps.
float HeightAt(Vector2 velocity, float x) {
    const float t = x / velocity.x;
    return velocity.y * t + 0.5f * Engine::PhysicsBody::gravity.y * t * t;
}

TEST(BallFlight, PassesTakeTheirDistanceAtTheirSpeedAndABouncePassIsThrownDown) {
    Engine::Testing::World world;
    auto* shooter = GameObject::Create("Shooter")->AddComponent<BallShooterController>();
    shooter->PassDistance = 14;
    EXPECT_FLOAT_EQ(shooter->PassDuration(), 1.0f);
    const Vector3 flat = shooter->CalculateVelocity({14, 0, 0}, {0, 0, 0}, 1.0f);
    shooter->isBouncePass = true;
    shooter->PassDistance = 10;
    EXPECT_FLOAT_EQ(shooter->PassDuration(), 0.8f) << "10 / 10 − 0.2";
    EXPECT_FLOAT_EQ(shooter->bounceStrength(), 6.5f);
    const Vector3 bounce = shooter->CalculateVelocity({14, 0, 0}, {0, 0, 0}, 1.0f);
    EXPECT_FLOAT_EQ(flat.y - bounce.y, 6.5f);
    EXPECT_FLOAT_EQ(flat.x, 14.0f);
    EXPECT_FLOAT_EQ(flat.y, 0.5f * 9.81f) << "half of gravity's fall over the second";
    EXPECT_FLOAT_EQ(shooter->ShootingSpeed(5), 6.0f);
    EXPECT_FLOAT_EQ(shooter->ShootingSpeed(25), 8.0f);
    EXPECT_NEAR(shooter->GetRimShotVsSwishChance(ShotType::ThreePointer), 66.667f, 1e-3f);
}

TEST(BallFlight, TheLaunchAtAnAngleMeetsItsTargetAndTheSpeedGivesThatAngleBack) {
    const struct {
        Vector2 target;
        float degrees;
    } cases[] = {{{5, 1}, 45}, {{7.2f, 0.4f}, 52}, {{3, -0.5f}, 64}, {{1.5f, 0.8f}, 72}};
    for (const auto& c : cases) {
        const float angle = c.degrees * 0.01745329f;
        const std::optional<Vector2> v = BallShooterController::CalculateVelocityGivenAngle({0, 0}, c.target, angle);
        ASSERT_TRUE(v) << c.degrees;
        EXPECT_NEAR(std::atan2(v->y, v->x) / 0.01745329f, c.degrees, 1e-3f);
        EXPECT_NEAR(HeightAt(*v, c.target.x), c.target.y, 1e-3f) << c.degrees;
        const auto [low, high] = BallShooterController::CalculateAnglesGivenVelocity({0, 0}, c.target, v->magnitude());
        EXPECT_TRUE(std::fabs(low - c.degrees) < 0.05f || std::fabs(high - c.degrees) < 0.05f)
            << c.degrees << ": " << low << " / " << high;
    }
    EXPECT_FALSE(BallShooterController::CalculateVelocityGivenAngle({0, 0}, {1, 2}, 45 * 0.01745329f))
        << "a target above the launch line is out of reach";
}

class Flight : public ::testing::Test {
protected:
    Flight() {
        BasketballCourtContent::RegisterTemplates();
        // The court hangs the board sounds on its hoop volumes when the scene has them.
        GameObject::Create("BoardSounds")->AddComponent<BoardSFXManager>();
        auto* court = GameObject::Create("BattleCourt");
        courtWorld = court->AddComponent<BattleWorldController>();
        director = court->AddComponent<CinemaTLController>();
        courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
        shooter = GameObject::Create("Shooter")->AddComponent<BallShooterController>();
        auto* ball = GameObject::Create("PhysicsBall");
        ball->AddComponent<Engine::SphereCollider>()->radius = 0.12f;
        body = ball->AddComponent<Engine::PhysicsBody>();
        shooter->physicsBall = Engine::Ref<VRNBasketballPhysics>(ball->AddComponent<VRNBasketballPhysics>());
        world.Step();
        ring = courtWorld->GetOpponentScoreDetector(0);
    }
    // Launches from `from` at the ring; the launch velocity, or none when nothing left.
    std::optional<Vector3> Shoot(Vector3 from, bool success) {
        director->isAbilitySuccess = success;
        body->MovePosition(from);
        if (!shooter->ShootBall(0, ring->gameObject(), ShotType::ThreePointer)) {
            return std::nullopt;
        }
        return body->velocity;
    }

    // The attacked hoop's rim segments, the solid ring around the score detector.
    std::vector<Engine::Collider*> RimSegments() const {
        std::vector<Engine::Collider*> segments;
        for (Engine::Collider* c : courtWorld->BattleBGObject->GetComponentsInChildren<Engine::Collider>(true)) {
            const Vector3 off = c->bounds().center - ring->transform()->position();
            if (c->gameObject()->name.starts_with("RimColliderBox") && off.magnitude() < 0.5f) {
                segments.push_back(c);
            }
        }
        return segments;
    }
    Engine::Testing::World world;
    BattleWorldController* courtWorld = nullptr;
    CinemaTLController* director = nullptr;
    BallShooterController* shooter = nullptr;
    Engine::PhysicsBody* body = nullptr;
    VRNBasketballScoreDetector* ring = nullptr;
};

TEST_F(Flight, ASwishFliesThroughItsAimJustBeyondTheRingsCentre) {
    ASSERT_NE(ring, nullptr);
    shooter->rimShotWeight = 0;
    const Vector3 from{ring->GetShotTargetPos().x - 6.5f, 1.8f, ring->GetShotTargetPos().z + 1.0f};
    const std::optional<Vector3> v = Shoot(from, true);
    ASSERT_TRUE(v);
    EXPECT_EQ(shooter->shotSubType, BallShooterController::ShotSubType::Swish);
    EXPECT_FALSE(shooter->shotMissed);
    // The aim: the ring's centre moved on along the flat line of the shot by 10 % of its radius.
    Vector3 line = ring->GetShotTargetPos() - from;
    line.y = 0;
    const Vector3 aim = ring->GetShotTargetPos() + line.normalized() * (ring->hoopRadius * 0.1f);
    const Vector3 flat{v->x, 0, v->z};
    const float x = Vector3{aim.x - from.x, 0, aim.z - from.z}.magnitude();
    EXPECT_NEAR(HeightAt({flat.magnitude(), v->y}, x), aim.y - from.y, 1e-3f);
    const float launch = std::atan2(v->y, flat.magnitude()) / 0.01745329f;
    EXPECT_GE(launch, 65 - 1e-3f);
    EXPECT_LE(launch, 66 + 1e-3f);
    EXPECT_NEAR(Vector3::Cross(flat.normalized(), line.normalized()).magnitude(), 0.0f, 1e-4f) << "straight at the aim";
    EXPECT_FALSE(Shoot(from, true)) << "one shot until the next play resets the hoops";
    shooter->ResetScoreDetectors();
    EXPECT_TRUE(Shoot(from, true));
}

TEST_F(Flight, AMissedShotIsAimedWideOfTheRingAndTheRingIsWatchedForIt) {
    ASSERT_NE(ring, nullptr);
    for (int shot = 0; shot < 20; ++shot) {
        shooter->ResetScoreDetectors();
        const Vector3 from{ring->GetShotTargetPos().x - 6.5f, 1.8f, ring->GetShotTargetPos().z};
        const std::optional<Vector3> v = Shoot(from, false);
        ASSERT_TRUE(v);
        EXPECT_TRUE(shooter->shotMissed);
        EXPECT_TRUE(ring->detectMiss);
        // Straight in front of the ring, the miss's sideways aim is 150–170 % of the radius off.
        const float x = ring->GetShotTargetPos().x - from.x;
        const float side = std::fabs(v->z / v->x * x);
        EXPECT_GT(side, ring->hoopRadius * 1.4f) << shot;
        EXPECT_LT(side, ring->hoopRadius * 1.8f + ring->hoopRadius) << shot;
    }
}

// A made swish flown by the ball's own steps through the ring: the ring's trigger sees it enter
// and leave, the exit below the centre is judged a make and logged, and the ball is no longer
// counted inside.
TEST_F(Flight, AMadeShotFlownThroughTheRingIsJudgedAtItsExit) {
    ASSERT_NE(ring, nullptr);
    HudTesting::JourneyLines lines;
    shooter->physicsBall->gameObject()->SetActive(true);
    shooter->rimShotWeight = 0;
    const Vector3 from{ring->GetShotTargetPos().x - 6.5f, 1.8f, ring->GetShotTargetPos().z};
    ASSERT_TRUE(Shoot(from, true));
    EXPECT_TRUE(world.StepUntil([this] { return ring->Judged(); }, 300));
    EXPECT_TRUE(ring->scored);
    ASSERT_EQ(lines.Count("basketball hoop "), 1);
    EXPECT_EQ(lines.Count("basketball hoop make "), 1);
    EXPECT_TRUE(ring->collidingBalls.empty()) << "the exit took the ball out";
    // A swish goes through the open ring into the net: it touches no rim.
    world.StepUntil([this] { return body->transform()->position().y < ring->transform()->position().y - 1; }, 120);
    EXPECT_EQ(lines.Count("basketball sound rim"), 0);
    EXPECT_EQ(lines.Count("basketball sound net"), 1) << "the net under the ring heard it";
}

// The backboard sounds through the engine's own touch reports: a ball flown into it is heard
// once however long it stays against it, and once more after the next play's reset.
TEST_F(Flight, ABallAgainstTheBackboardSoundsItOncePerPlay) {
    HudTesting::JourneyLines lines;
    shooter->physicsBall->gameObject()->SetActive(true);
    Engine::Transform* board = nullptr;
    for (Engine::Transform* t : courtWorld->BattleBGObject->GetComponentsInChildren<Engine::Transform>(true)) {
        if (t->gameObject()->name == "M_Backboard_Frame" &&
            (t->position() - ring->transform()->position()).magnitude() < 2.0f) {
            board = t;
        }
    }
    ASSERT_NE(board, nullptr);
    const Vector3 face = board->position() - Vector3{0.5f, 0, 0} * (board->position().x > 0 ? 1.0f : -1.0f);
    body->useGravity = false;
    for (int play = 0; play < 2; ++play) {
        body->MovePosition(face);
        body->velocity = (board->position() - face).normalized() * 2;
        for (int frame = 0; frame < 30; ++frame) {
            world.Step();
        }
        EXPECT_EQ(lines.Count("basketball sound board"), play + 1) << play;
        EXPECT_EQ(lines.Count("basketball sound rim"), 0);
        BoardSFXManager::Instance()->ResetPlayCounter();
    }
}

// The steering a shot gets once its ball touches the rim, through the court's own contacts: the
// ball is put on the rim's ring on the board's side, moving as given, and a frame runs.
class Steering : public Flight {
protected:
    // Launches at target (the ring, or a board aim for a bank shot), then puts the ball on the rim
    // segment farthest from the shooter (lift above the rim's top), moving at v, gravity off to
    // keep sums exact. The steering aims at the ring's centre itself.
    void Touch(bool success, GameObject* target, Vector3 v, float lift = 0.115f) {
        shooter->physicsBall->gameObject()->SetActive(true);
        shooter->minForcedShotOffsetPercent = shooter->maxForcedShotOffsetPercent = 0;
        director->isAbilitySuccess = success;
        const Vector3 from{centre().x - 6.5f, 1.8f, centre().z};
        body->MovePosition(from);
        ASSERT_TRUE(shooter->ShootBall(0, target, ShotType::ThreePointer));
        const std::vector<Engine::Collider*> segments = RimSegments();
        ASSERT_FALSE(segments.empty());
        const Engine::Collider* far = segments.front();
        for (const Engine::Collider* segment : segments) {
            if ((segment->bounds().center - from).magnitude() > (far->bounds().center - from).magnitude()) {
                far = segment;
            }
        }
        const Engine::Bounds rim = far->bounds();
        touchedAt = {rim.center.x, rim.max().y + lift, rim.center.z};
        body->MovePosition(touchedAt);
        body->useGravity = false;
        body->velocity = v;
        world.Step();
    }
    Vector3 centre() const { return ring->transform()->position(); }
    // From where the ball touched the rim to the ring's centre.
    Vector3 intoRing() const { return (centre() - touchedAt).normalized(); }
    Vector3 touchedAt;
};

TEST_F(Steering, AMadeRimShotIsDrawnIntoTheBasketAndLetsGoOfTheContacts) {
    ASSERT_NE(ring, nullptr);
    shooter->swishWeight = 0;
    Touch(true, ring->gameObject(), {1, 2, 0});
    EXPECT_EQ(shooter->shotSubType, BallShooterController::ShotSubType::RimShot);
    EXPECT_TRUE(shooter->applyForceToBall);
    EXPECT_EQ(body->velocity.y, 0.0f) << "the rise is taken out";
    EXPECT_LT(body->velocity.x, 1.0f) << "slowed into the basket";
    EXPECT_GT(body->velocity.x, 0.8f);
    EXPECT_FALSE(shooter->physicsBall->collisionCallback) << "a made shot is steered from its first contact on";
}

TEST_F(Steering, AMadeBankShotIsTurnedAtTheRingAtItsOwnSpeed) {
    ASSERT_NE(ring, nullptr);
    GameObject* board = courtWorld->GetShootTarget(0, ShotType::None);
    ASSERT_NE(board, nullptr);
    Touch(true, board, {2, 0, 0});
    EXPECT_EQ(shooter->shotSubType, BallShooterController::ShotSubType::BankShot);
    // Turned at the ring's centre below it at its 2 m/s, then slowed across as in the basket.
    const Vector3 v = body->velocity;
    EXPECT_NEAR(v.y, 2 * intoRing().y, 1e-3f);
    EXPECT_LT(v.y, 0.0f);
    EXPECT_NEAR(std::hypot(v.x, v.z), 2 * shooter->inBasketVelocityScale * std::hypot(intoRing().x, intoRing().z), 1e-3f);
    EXPECT_GT(v.x * intoRing().x + v.z * intoRing().z, 0.0f) << "across into the ring";
}

TEST_F(Steering, AMissedShotIsPushedOffTheRingAtEveryContact) {
    ASSERT_NE(ring, nullptr);
    Touch(false, ring->gameObject(), {0, -1, 0});
    EXPECT_TRUE(shooter->shotMissed);
    // Pushed away from the ring's centre by forceAmount_missed (mass 1), once per contact.
    const Vector3 push = -intoRing() * shooter->forceAmount_missed;
    EXPECT_NEAR((body->velocity - (Vector3{0, -1, 0} + push)).magnitude(), 0.0f, 0.01f);
    EXPECT_FALSE(shooter->applyForceToBall) << "each push waits for the next contact";
    EXPECT_TRUE(shooter->physicsBall->collisionCallback) << "a miss keeps listening";
    body->MovePosition(body->transform()->position() - body->velocity * Engine::Time::deltaTime());
    body->velocity = {0, -1, 0};
    world.Step();
    EXPECT_NEAR((body->velocity - (Vector3{0, -1, 0} + push)).magnitude(), 0.0f, 0.01f)
        << "the touch that goes on pushes again";
}

// A missed ball never passes through the ring: one nearer the centre than its radius and a tenth
// of a percent of the ring's is put back out on that sphere, above the ring (one below is sent to
// the mirrored place above); one farther off is left where it is.
TEST_F(Steering, AMissedBallIsKeptOutOfTheRing) {
    ASSERT_NE(ring, nullptr);
    shooter->forceAmount_missed = 0;
    const float reach = 0.12f + shooter->missedInBasketRadiusPercent * ring->hoopRadius * 0.01f;
    const struct {
        Vector3 off;
        Vector3 expected;
    } cases[] = {
        {{0.03f, 0.05f, 0}, Vector3{0.03f, 0.05f, 0}.normalized() * reach},
        {{0.03f, -0.05f, 0}, Vector3{-0.03f, 0.05f, 0}.normalized() * reach},
        {{0, 0.2f, 0}, {0, 0.2f, 0}},
    };
    for (const auto& c : cases) {
        shooter->ResetScoreDetectors();
        Touch(false, ring->gameObject(), {0, 0, 0});
        body->MovePosition(centre() + c.off);
        world.Step();
        const Vector3 at = body->transform()->position() - centre();
        EXPECT_NEAR((at - c.expected).magnitude(), 0.0f, 1e-3f) << c.off.y;
    }
}

TEST_F(Flight, AHandOverKeepsTheRiggedBallsSpeedButNotItsRise) {
    auto* rig = GameObject::Create("Rig")->AddComponent<VRNBasketballRigged>();
    shooter->riggedBall = Engine::Ref<VRNBasketballRigged>(rig);
    rig->Sample({0, 1, 0}, Engine::Quaternion::identity(), 1.0f);
    rig->Sample({0.2f, 1.1f, 0}, Engine::Quaternion::Euler(0, 9, 0), 1.1f);
    shooter->DetachBall();
    EXPECT_NEAR(body->velocity.x, 1.0f, 1e-4f) << "2 m/s halved";
    EXPECT_EQ(body->velocity.y, 0.0f) << "the rise is dropped";
    EXPECT_NEAR(body->angularVelocity.y, 90.0f, 1e-2f) << "9 degrees in a tenth of a second";
    EXPECT_TRUE(body->useGravity);
    // Let go at the rig's pose, the ball is a physics step and a frame on, at the rig's speed and spin.
    const float ahead = Engine::Time::fixedDeltaTime() + Engine::Time::deltaTime();
    EXPECT_NEAR(body->transform()->position().x, 2.0f * ahead, 1e-4f);
    EXPECT_NEAR(body->transform()->position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(body->transform()->rotation().eulerAngles().y, 90.0f * ahead, 1e-2f);
    // An unmoved rig only moves its time: its velocity shrinks with the time since its last move.
    const Vector3 moving = rig->SampledVelocity();
    EXPECT_NEAR(moving.x, 2.0f, 1e-4f);
    for (const auto [time, share] : {std::pair{1.2f, 0.5f}, std::pair{1.5f, 0.2f}}) {
        rig->Sample({0.2f, 1.1f, 0}, Engine::Quaternion::Euler(0, 9, 0), time);
        EXPECT_NEAR(rig->SampledVelocity().x, moving.x * share, 1e-3f) << time;
        EXPECT_NEAR(rig->SampledVelocity().y, moving.y * share, 1e-3f) << time;
    }
    EXPECT_NEAR(rig->currTime, 1.5f, 1e-6f);
    EXPECT_NEAR(rig->prevTime, 1.0f, 1e-6f);
}

} // namespace

namespace {

TEST(HoopContacts, TheBoardSoundsOneHitOfEachPartAPlayAndTheVolumesPassTheirContactsOn) {
    Engine::Testing::World world;
    auto* sounds = GameObject::Create("Sounds")->AddComponent<BoardSFXManager>();
    std::vector<std::string> heard;
    const auto token = Engine::Journey::lineLogged().Subscribe([&heard](const std::string& line) {
        if (line.starts_with("basketball sound ")) {
            heard.push_back(line.substr(17));
        }
    });
    auto* volume = GameObject::Create("BallTriggerVolumeDetector")->AddComponent<BallTriggerVolumeDetector>();
    Engine::Collider* entered = nullptr;
    volume->triggerEnterCallback = [&entered](Engine::Collider* other) { entered = other; };
    volume->triggerBoardSoundCallback = [sounds](const std::string& name) { sounds->PlayBoardSFX(name); };
    auto* ball = GameObject::Create("Ball")->AddComponent<Engine::SphereCollider>();
    for (const char* part : {"M_Backboard_Frame", "M_Rim", "m_hoop", "M_Backboard_Frame", "Floor"}) {
        sounds->PlayBoardSFX(part);
    }
    Engine::Physics::SendTrigger(volume->gameObject(), Engine::Physics::OnTriggerEnter, ball);
    Engine::Physics::SendTrigger(volume->gameObject(), Engine::Physics::OnTriggerEnter, ball);
    EXPECT_EQ(entered, ball);
    EXPECT_EQ(heard, (std::vector<std::string>{"board", "rim", "net"})) << "once each until the next play";
    sounds->ResetPlayCounter();
    sounds->PlayBoardSFX("m_rim");
    EXPECT_EQ(heard.back(), "rim");
    EXPECT_EQ(heard.size(), 4u);
    Engine::Journey::lineLogged().Unsubscribe(token);
}

TEST_F(Flight, ABallLeavingTheRingBelowItsCentreScoresAndLevelWithItIsNotJudged) {
    ASSERT_NE(ring, nullptr);
    // The play shows the physics ball (the shooter hides it at start).
    shooter->physicsBall->gameObject()->SetActive(true);
    Engine::Collider* ballCollider = shooter->physicsBall->gameObject()->GetComponent<Engine::Collider>();
    const Vector3 centre = ring->transform()->position();
    int events = 0;
    ring->scoreEvent.Subscribe([&events](bool) { ++events; });
    for (const float dy : {0.0f, -0.001f}) {
        ring->Reset();
        body->MovePosition({centre.x, centre.y + 0.3f, centre.z});
        Engine::Physics::SendTrigger(ring->gameObject(), Engine::Physics::OnTriggerEnter, ballCollider);
        EXPECT_TRUE(ring->IsBallInScoreDetector(shooter->physicsBall.Get()));
        body->MovePosition({centre.x, centre.y + dy, centre.z});
        Engine::Physics::SendTrigger(ring->gameObject(), Engine::Physics::OnTriggerExit, ballCollider);
        EXPECT_EQ(ring->scored, dy < 0) << dy;
    }
    EXPECT_EQ(events, 1);
    ring->Score();
    ring->Disqualify();
    EXPECT_EQ(events, 1) << "a judged play stays judged";
}

} // namespace

namespace {

// A 14 m pass at normal speed flies 1 s; the catch starts so that its "Catch" event (0.3 s into
// the catch clip) comes as the ball arrives: 1 − 0.3 − 0.05 s after the throw.
TEST_F(Flight, APassArrivesWhenTheCatchTakesItAndTheHolderKeepsTheBallInHand) {
    auto* from = GameObject::Create("Thrower")->AddComponent<CharacterModelScript>();
    auto* to = GameObject::Create("Catcher")->AddComponent<CharacterModelScript>();
    from->ThrowCatchNodeR = Engine::Ref<Engine::Transform>(from->transform());
    to->transform()->SetPosition({14, 0, 0});
    to->animator = Engine::Ref<Engine::Animator>(to->gameObject()->AddComponent<Engine::Animator>());
    to->animator->baseClips = {"Pass_Catch_AboveHead"};
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Pass_Catch_AboveHead";
    clip->length = 1;
    Engine::ClipEvent catchEvent;
    catchEvent.time = 0.3f;
    catchEvent.functionName = "Catch";
    clip->AddEvent(catchEvent);
    Engine::AnimationClip::Register(clip);
    shooter->SetPassActors(from, to, 0);
    EXPECT_FLOAT_EQ(shooter->GetCatchEventTime(0), 0.3f);
    shooter->ThrowBall(false);
    EXPECT_FLOAT_EQ(shooter->PassDuration(), 1.0f);
    EXPECT_NEAR(body->velocity.x, 14.0f, 1e-3f);
    world.StepSeconds(0.6f);
    EXPECT_TRUE(to->animator->firedTriggers().empty()) << "not yet";
    world.StepSeconds(0.1f);
    ASSERT_EQ(to->animator->firedTriggers().size(), 1u);
    EXPECT_EQ(to->animator->firedTriggers()[0], "Pass_Catch");
    EXPECT_GT(body->transform()->position().x, 8.0f) << "the ball is on its way";

    shooter->AttachBallToChar(to);
    world.Step(2);
    EXPECT_EQ(body->velocity, Vector3::zero());
    EXPECT_FALSE(body->useGravity);
    Engine::AnimationClip::ClearAll();
}

} // namespace

namespace {

// One ball shows at a time, and the net reacts to the one shown.
TEST_F(Flight, OneBallShowsAtATimeAndTheNetFeelsOnlyThatOne) {
    auto* rig = GameObject::Create("Rig")->AddComponent<VRNBasketballRigged>();
    auto* rigSphere = rig->gameObject()->AddComponent<Engine::SphereCollider>();
    shooter->riggedBall = Engine::Ref<VRNBasketballRigged>(rig);
    auto* netObject = GameObject::Create("Net");
    auto* cloth = netObject->AddComponent<Engine::Cloth>();
    auto* net = netObject->AddComponent<VRNBasketNet>();
    net->cloth = Engine::Ref<Engine::Cloth>(cloth);
    courtWorld->basketNets[0] = Engine::Ref<VRNBasketNet>(net);
    shooter->SwitchBallVisibilityBetweenRigAndRB(true, false);
    EXPECT_FALSE(rig->gameObject()->activeSelf());
    EXPECT_FALSE(rigSphere->enabled());
    ASSERT_EQ(cloth->sphereColliders.size(), 1u);
    EXPECT_EQ(cloth->sphereColliders[0].first.Get(), shooter->physicsBall->gameObject()->GetComponent<Engine::SphereCollider>());
    shooter->SwitchBallVisibilityBetweenRigAndRB(false, false);
    EXPECT_FALSE(shooter->physicsBall->gameObject()->activeSelf());
    EXPECT_FALSE(rigSphere->enabled()) << "the rig's collider comes back a frame later";
    world.Step(2);
    EXPECT_TRUE(rigSphere->enabled());
    shooter->EnableBall(false);
    EXPECT_FALSE(rig->gameObject()->activeSelf());
}

} // namespace

namespace {

TEST_F(Flight, TheRigStretchesOnceAtATime) {
    auto* node = GameObject::Create("RigNode");
    auto* rig = GameObject::Create("Rig", node->transform())->AddComponent<VRNBasketballRigged>();
    shooter->riggedBall = Engine::Ref<VRNBasketballRigged>(rig);
    shooter->AdjustBallRigSize(1.5f, 0.5f);
    shooter->AdjustBallRigSize(3.0f, 0.1f);  // ignored: the first still runs
    world.StepSeconds(0.25f);
    EXPECT_NEAR(node->transform()->localScale().y, 1.25f, 0.05f);
    world.StepSeconds(0.35f);
    EXPECT_EQ(node->transform()->localScale(), (Vector3{1, 1.5f, 1}));
    shooter->AdjustBallRigSize(1.0f, 0.0f);
    world.Step(2);
    EXPECT_EQ(node->transform()->localScale().y, 1.0f);
}

} // namespace
