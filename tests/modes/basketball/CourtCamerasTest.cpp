// The court's cameras: the game camera's pan towards the attacked hoop, the one-on-one rig's
// turn by the holder's angle from the hoop, its side and its size, the framing's weights, and the
// pass cameras behind the thrower and the catcher.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "support/IdleBattleGame.h"
#include "content/fx/CameraComponents.h"
#include "characters/visuals/components/VFXManagerVRN.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Zone = BasketballZoneEnum;
using Sub = BasketballSubZoneEnum;

// A fixture that hand-builds just enough of a court to aim cameras at: a world controller, a
// one-on-one rig with its camera and target group, a hoop at x = 10 and one player for each side.
// Tests place holders around the hoop with Model, call the controller, then read back the rig's
// rotation, scale and camera distance, or the target group's members. Parts that only some tests
// need, such as the game camera, the thrower camera, the battle registry or the hoops array, are
// left for those tests to add before they call the controller.
class CourtCameras : public ::testing::Test {
protected:
    CourtCameras() {
        court = GameObject::Create("Court")->AddComponent<BattleWorldController>();
        // The camera is a child of the rig, so turning or mirroring the rig carries it along,
        // while its local x stays free to hold the distance that CameraX reads.
        auto* rig = GameObject::Create("OneOnOneRig");
        court->Virtual1on1CameraParent = Engine::Ref<Engine::Transform>(rig->transform());
        auto* camera = GameObject::Create("OneOnOneCam", rig->transform())->AddComponent<Engine::VirtualCamera>();
        court->Virtual1on1Camera = Engine::Ref<Engine::VirtualCamera>(camera);
        court->Virtual1on1TargetGroup = Engine::Ref<Engine::TargetGroup>(rig->AddComponent<Engine::TargetGroup>());
        // The expected camera distances are worked out from this base, so changing it shifts the
        // cameraX values of the cases: 4 − 0.5 = 3.5 and 4 − 0.3 = 3.7.
        court->virtual1on1CamDistance = 4;
        hoop = GameObject::Create("Hoop")->transform();
        hoop->SetPosition({10, 0, 0});
        user.Init(OrvCore::PlayerType::User(), nullptr);
        opponent.Init(OrvCore::PlayerType::Opponent(), nullptr);
    }
    // Puts a new model 5 units from the hoop, turned by the angle in degrees around it. Angle 0
    // gives (5, 0, 0), straight out from the hoop along x, and 90 gives (10, 0, 5), level with it.
    // The zones are set by hand and not derived from the position, so a case can pair any angle
    // with any sub-zone.
    CharacterModelScript* Model(PlayerState* player, float angle, Sub subZone, Zone zone, float size = 1) {
        auto* model = GameObject::Create("Model")->AddComponent<CharacterModelScript>();
        // Degrees to radians, as std::cos and std::sin expect.
        const float r = angle * 0.01745329f;
        model->transform()->SetPosition({10 - 5 * std::cos(r), 0, 5 * std::sin(r)});
        model->Player = player;
        model->subZone = subZone;
        model->parentZone = zone;
        model->sizeScale = size;
        return model;
    }
    // Where the rig looks, flat, against a yaw in degrees.
    static float FacingError(const Engine::Transform* rig, float yaw) {
        // Comparing rotated forward vectors and not yaw numbers avoids wrap-around: −160 and 200
        // degrees give the same direction. The result is the length between two unit vectors, so
        // the tests' limit of 1e-3 allows about 0.06 degrees.
        const Vector3 got = rig->rotation() * Vector3::forward();
        const Vector3 want = Engine::Quaternion::Euler(0, yaw, 0) * Vector3::forward();
        return (got - want).magnitude();
    }
    float CameraX() const { return court->Virtual1on1Camera->transform()->localPosition().x; }

    // Declared first, so it is ready before the constructor body creates objects in it, and is
    // destroyed last, after the two player states.
    Engine::Testing::World world;
    BattleWorldController* court = nullptr;
    Engine::Transform* hoop = nullptr;
    PlayerState user, opponent;
};

TEST_F(CourtCameras, TheOneOnOneRigTurnsByTheHoldersAngleFromTheHoopAndItsSide) {
    // The angles 14.5 and 15.5, and 64.5 and 65.5, sit on both sides of the limits where the
    // distance changes: between them the camera stands at 3.7, outside them at 3.5. The z scale
    // follows the holder's side, −1 for the opponent, and the x scale is −1 in the rows with a
    // right-hand sub-zone.
    const struct {
        float angle;
        PlayerState* side;
        Sub subZone;
        Zone zone;
        float yaw;      // facing the hoop is 90
        float cameraX;  // from the base distance 4
        float zScale;
        float xScale;
    } cases[] = {
        {14.5f, &user, Sub::CenterPerim, Zone::Perimeter, 70, 3.5f, 1, 1},
        {15.5f, &user, Sub::LeftMid, Zone::MidRange, 60, 3.7f, 1, 1},
        {40, &user, Sub::RightMid, Zone::MidRange, 70, 3.7f, 1, -1},
        {40, &user, Sub::CenterMid, Zone::MidRange, 90, 3.7f, 1, 1},
        {64.5f, &opponent, Sub::LeftPerim, Zone::Perimeter, 30, 3.7f, -1, 1},   // −30 −90, mirrored
        {40, &opponent, Sub::RightPost, Zone::Interior, -160, 3.7f, -1, -1},    // +70, mirrored
        {65.5f, &user, Sub::LeftPost, Zone::Interior, 45, 3.5f, 1, 1},
        {80, &user, Sub::LeftPerim, Zone::Perimeter, 70, 3.5f, 1, 1},
        {10, &opponent, Sub::CenterMid, Zone::MidRange, -70, 3.5f, -1, 1},
    };
    Engine::Transform* rig = court->Virtual1on1CameraParent.Get();
    for (const auto& c : cases) {
        // The rig is shared by the cases, so its scale and place are put back first. Otherwise a
        // −1 left by a mirrored case could decide the result of the next one.
        rig->SetLocalScale({1, 1, 1});
        rig->SetPosition({0, 0, 0});
        CharacterModelScript* model = Model(c.side, c.angle, c.subZone, c.zone);
        court->Set1v1Camera(hoop, model);
        EXPECT_LT(FacingError(rig, c.yaw), 1e-3f) << c.angle << " " << Engine::EnumToString(c.subZone);
        EXPECT_NEAR(CameraX(), c.cameraX, 1e-4f) << c.angle;
        EXPECT_EQ(rig->localScale().z, c.zScale) << c.angle;
        EXPECT_EQ(rig->localScale().x, c.xScale) << c.angle;
        EXPECT_FLOAT_EQ(court->oneOnOneScreenY, 0.5f);
    }
    // A big holder (1.02 exactly) starts 0.4 nearer and is framed higher.
    court->Set1v1Camera(hoop, Model(&user, 80, Sub::LeftPerim, Zone::Perimeter, 1.02f));
    // At 80 degrees the big holder ends at the same 3.5 as one of size 1, so the 0.4 does not show
    // here; only the framing height tells them apart, 0.65 against 0.5.
    EXPECT_NEAR(CameraX(), 3.5f, 1e-4f) << "beyond 65 degrees the distance is set anew";
    EXPECT_FLOAT_EQ(court->oneOnOneScreenY, 0.65f);
    court->Set1v1Camera(hoop, Model(&user, 40, Sub::CenterMid, Zone::MidRange, 1.02f));
    // At 40 degrees both reductions add up: 4 − 0.4 for the size − 0.3 for the angle = 3.3.
    EXPECT_NEAR(CameraX(), 3.3f, 1e-4f);
}

TEST_F(CourtCameras, TheFramingWeighsTheHoopByTheHoldersPlaceAndCentresTheRigBetweenThePair) {
    // The interior weighs the hoop most, and the last flag lowers that from 1.6 to 1.2.
    EXPECT_FLOAT_EQ(BattleWorldController::HoopFramingWeight(Zone::Interior, Sub::LeftPost, false), 1.6f);
    EXPECT_FLOAT_EQ(BattleWorldController::HoopFramingWeight(Zone::Interior, Sub::LeftPost, true), 1.2f);
    EXPECT_FLOAT_EQ(BattleWorldController::HoopFramingWeight(Zone::MidRange, Sub::CenterMid, false), 0.7f);
    // For Perimeter and None the sub-zone decides: the centre ones give 0.4, while RightPerim and
    // None give 0.6.
    EXPECT_FLOAT_EQ(BattleWorldController::HoopFramingWeight(Zone::Perimeter, Sub::CenterPerim, false), 0.4f);
    EXPECT_FLOAT_EQ(BattleWorldController::HoopFramingWeight(Zone::Perimeter, Sub::RightPerim, false), 0.6f);
    EXPECT_FLOAT_EQ(BattleWorldController::HoopFramingWeight(Zone::None, Sub::CenterMid, false), 0.4f);
    EXPECT_FLOAT_EQ(BattleWorldController::HoopFramingWeight(Zone::None, Sub::None, false), 0.6f);

    // The target group takes the hoop's parent and not the hoop, so the hoop needs a parent before
    // the pair is bound.
    auto* pole = GameObject::Create("Pole");
    hoop->SetParent(pole->transform());
    // Index 1 is the hoop the user's side attacks; the holder below is the user's, so this is the
    // entry the binding looks up.
    court->hoops[1] = Engine::Ref<GameObject>(hoop->gameObject());
    CharacterModelScript* holder = Model(&user, 40, Sub::LeftPost, Zone::Interior);
    CharacterModelScript* defender = Model(&opponent, 20, Sub::LeftPost, Zone::Interior);
    court->BindActorsTo1on1TargetGroup(holder, defender);
    const auto& members = court->Virtual1on1TargetGroup->members;
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].target.Get(), holder->transform());
    EXPECT_EQ(members[0].weight, 2);
    EXPECT_EQ(members[1].target.Get(), defender->transform());
    EXPECT_EQ(members[2].target.Get(), pole->transform()) << "the attacked hoop's parent";
    EXPECT_FLOAT_EQ(members[2].weight, 1.6f);
    // With the holder at about (6.17, 0, 3.21) and the defender at (5.30, 0, 1.71), the rig
    // belongs at about (5.74, 0, 2.46).
    const Vector3 mid = (holder->transform()->position() + defender->transform()->position()) * 0.5f;
    EXPECT_LT((court->Virtual1on1CameraParent->position() - mid).magnitude(), 1e-4f);
    EXPECT_EQ(court->currentFocusActor.Get(), holder->transform());
}

// The rig's one-on-one script holds the pair the world bound last.
TEST_F(CourtCameras, BindingAOneOnOneShotHandsThePairToTheRigsScript) {
    auto* script = court->Virtual1on1CameraParent->gameObject()->AddComponent<Virtual1on1CamScript>();
    world.Step(1); // the world finds the rig's script when it starts
    ASSERT_EQ(court->virtual1on1CamScript.Get(), script);
    court->hoops[1] = Engine::Ref<GameObject>(hoop->gameObject());
    CharacterModelScript* holder = Model(&user, 40, Sub::LeftPost, Zone::Interior);
    CharacterModelScript* defender = Model(&opponent, 20, Sub::LeftPost, Zone::Interior);
    court->BindActorsTo1on1TargetGroup(holder, defender);
    EXPECT_EQ(script->ofModel.Get(), holder);
    EXPECT_EQ(script->defModel.Get(), defender);
    // The defender is passed as the holder on purpose: had this call bound anything, ofModel would
    // have changed.
    court->BindActorsTo1on1TargetGroup(defender, nullptr);
    EXPECT_EQ(script->ofModel.Get(), holder) << "a pair without a defender binds nothing";
}

// A player is framed with the player it faces, the battle game's current target; a player facing
// nobody frames nothing.
class FacingGame : public Testing::IdleBattleGame {
public:
    // Who faces whom, filled in by the test; a player with no entry faces nobody.
    std::map<const PlayerState*, PlayerState*> targets;
    PlayerState* GetCurrentTarget(const PlayerState* attacker) const override {
        // find leaves the map as it is, which a const method needs; operator[] would insert an
        // empty entry.
        const auto found = targets.find(attacker);
        return found == targets.end() ? nullptr : found->second;
    }
};

TEST_F(CourtCameras, APlayerIsFramedWithThePlayerItFaces) {
    auto* registry = GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    FacingGame game;
    // The overload that takes only a player has to ask the battle game for the opponent, so the
    // game is registered before that call.
    registry->Register(&game);
    auto* models = GameObject::Create("Models")->AddComponent<BattleCharacterController>();
    PlayerState loner;
    loner.Init(OrvCore::PlayerType::User(), nullptr);
    CharacterModelScript* holder = models->AddCharacterComponentsRuntime(&user, GameObject::Create("Holder"), 0);
    CharacterModelScript* defender = models->AddCharacterComponentsRuntime(&opponent, GameObject::Create("Defender"), 0);
    // The loner is on the user's side too, where slot 0 is already the holder's, so it takes slot
    // 1. It gets no entry in targets.
    models->AddCharacterComponentsRuntime(&loner, GameObject::Create("Loner"), 1);
    defender->transform()->SetPosition({2, 0, 0});
    game.targets[&user] = &opponent;
    court->hoops[1] = Engine::Ref<GameObject>(hoop->gameObject());
    court->BindActorsTo1on1TargetGroup(&user);
    const auto& members = court->Virtual1on1TargetGroup->members;
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].target.Get(), holder->transform());
    EXPECT_EQ(members[1].target.Get(), defender->transform());
    EXPECT_EQ(court->currentFocusActor.Get(), holder->transform());
    court->BindActorsTo1on1TargetGroup(&loner);
    EXPECT_EQ(court->currentFocusActor.Get(), holder->transform()) << "nobody to face: the framing stays";
    // The game is a local that dies with this body, while the registry's object still stands, so
    // the registry is given null before the game goes.
    registry->Register(static_cast<IBattleGame*>(nullptr));
}

// The court's own camera rig starts without full-screen effects on the battle and one-on-one
// cameras, and the court effects' colour lands on the battle camera's overlay.
TEST(CourtCameraRig, TheCamerasStartWithoutFullScreenEffectsAndTheOverlayTakesTheEffectsColour) {
    Engine::Testing::World world;
    // The templates are registered before the court is built, and the controllers are added to the
    // court object before BuildCourt, which leaves the battle and one-on-one cameras set on the
    // world controller.
    BasketballCourtContent::RegisterTemplates();
    auto* court = GameObject::Create("BattleCourt");
    auto* courtWorld = court->AddComponent<BattleWorldController>();
    court->AddComponent<BattleCharacterController>();
    auto* effects = court->AddComponent<VFXManagerVRN>();
    BasketballCourtContent::BuildCourt(court);
    auto* battleEffects = courtWorld->BattleCamera->gameObject()->GetComponent<CameraPostEffects>();
    auto* closeUpEffects = courtWorld->Virtual1on1Camera->gameObject()->GetComponent<CameraPostEffects>();
    ASSERT_TRUE(battleEffects && closeUpEffects);
    // Checked before the first step, so that the false below is known to come from the court's
    // start and not from the way the rig was built.
    EXPECT_TRUE(battleEffects->enabled());
    world.Step(); // the court starts
    EXPECT_FALSE(battleEffects->enabled());
    EXPECT_FALSE(closeUpEffects->enabled());
    ASSERT_TRUE(courtWorld->screenOverlay);
    // The overlay must be the very component on the battle camera; the colour test below would
    // also pass on a stray one.
    EXPECT_EQ(courtWorld->screenOverlay.Get(),
              courtWorld->BattleCamera->gameObject()->GetComponent<ScreenColorOverlay>());
    const Engine::Color tint{0.3f, 0.5f, 1, 0.8f};
    effects->UpdateColor(tint);
    EXPECT_EQ(courtWorld->screenOverlay->color, tint);
}

TEST_F(CourtCameras, TheGameCameraPansToTheAttackedHoopAndThePassCamerasStandBehindTheirModel) {
    court->VirtualGameCamera = Engine::Ref<Engine::VirtualCamera>(GameObject::Create("GameCam")->AddComponent<Engine::VirtualCamera>());
    court->NavigationCameraPan(0);
    // Caught midway: after 0.9 s the weight has left 0 but not reached 1, so the pan is gradual
    // and not a cut.
    world.StepSeconds(0.9f);
    EXPECT_GT(court->gameCamWeights[1], 0.1f);
    EXPECT_LT(court->gameCamWeights[1], 1.0f);
    // 1.9 s in all, by which time the pan is over and the weights are exactly 0 and 1.
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(court->gameCamWeights[0], 0.0f) << "the user attacks the right-hand hoop";
    EXPECT_FLOAT_EQ(court->gameCamWeights[1], 1.0f);

    auto* camera = GameObject::Create("ThrowerCam")->AddComponent<Engine::VirtualCamera>();
    court->VirtualCamThrower = Engine::Ref<Engine::VirtualCamera>(camera);
    CharacterModelScript* thrower = Model(&user, 0, Sub::CenterMid, Zone::MidRange);
    court->EnableThrowerCamera(thrower, true, true);
    // The offset is in the thrower's own space, where forward is +z: 1.3 to the right, 1.3 up and
    // 2 behind. TransformPoint makes the check hold whichever way the model is turned.
    EXPECT_LT((camera->transform()->position() - thrower->transform()->TransformPoint({1.3f, 1.3f, -2})).magnitude(), 1e-4f);
    EXPECT_TRUE(camera->gameObject()->activeSelf());
    court->EnableThrowerCamera(thrower, false, false);
    EXPECT_FALSE(camera->gameObject()->activeSelf());
}

// A pass's kind and catch point suit its length; the catch is on the side the thrower stands on
// (seen from the attacking side).
TEST_F(CourtCameras, APassesKindAndCatchPointSuitItsLength) {
    using C = CatchTargetEnum;
    // A pass length, the thrower's z, and the exact sets of kinds and catch points that may be
    // drawn for them. The catcher stands at z = 0, so a thrower at z = 0 gives the left-hand
    // points and one at z = 1 the right-hand ones.
    struct Case {
        float distance;
        float thrownFromZ;
        std::set<PassType> kinds;
        std::set<C> points;
    };
    const Case cases[] = {
        {3, 0, {PassType::BouncePass}, {C::High_L, C::Mid_L, C::Low_L}},
        {8, 0, {PassType::Overhead, PassType::Chest}, {C::High_L, C::Mid_L, C::Low_L}},
        {15, 0, {PassType::SkipPass, PassType::Overhead}, {C::AboveHead, C::High_L, C::Mid_L}},
        {8, 1, {PassType::Overhead, PassType::Chest}, {C::High_R, C::Mid_R, C::Low_R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + (c.thrownFromZ > 0 ? " right" : " left"));
        auto* thrower = GameObject::Create("Thrower")->AddComponent<CharacterModelScript>();
        auto* catcher = GameObject::Create("Catcher")->AddComponent<CharacterModelScript>();
        thrower->transform()->SetPosition({0, 0, c.thrownFromZ});
        catcher->transform()->SetPosition({c.distance, 0, 0});
        std::set<PassType> kinds;
        std::set<C> points;
        // The choices are drawn at random, so they are gathered over many draws and compared as
        // whole sets: a missing choice fails as well as a wrong one. If three points are equally
        // likely, the chance that 100 draws miss one is about 3 × (2/3)^100, far below one in a
        // billion.
        for (int draw = 0; draw < 100; ++draw) {
            kinds.insert(court->GetAppropriatePassType(thrower, catcher));
            points.insert(court->GetAppropriatePassCatch(thrower, catcher));
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(points, c.points);
    }
}

// The ball holder throws to the ability's player, and the ability goes on only when the pass's
// time is over; with no model to throw, it goes on at once.
TEST_F(CourtCameras, AnAbilityPassIsThrownToTheAbilitysPlayerBeforeItGoesOn) {
    auto* models = GameObject::Create("Models")->AddComponent<BattleCharacterController>();
    auto* shooter = GameObject::Create("Balls")->AddComponent<BallShooterController>();
    PlayerState taker;
    taker.Init(OrvCore::PlayerType::User(), nullptr);
    CharacterModelScript* from = models->AddCharacterComponentsRuntime(&user, GameObject::Create("Holder"), 0);
    CharacterModelScript* to = models->AddCharacterComponentsRuntime(&taker, GameObject::Create("Taker"), 1);
    // Hidden first, so that finding it active after the call proves the pass showed it.
    from->gameObject()->SetActive(false);
    to->transform()->SetPosition({0, 0, 8});
    bool done = false;
    // The last argument is the holder's slot on the taker's side: 0 finds the holder made above.
    // The callback writes to a local by reference, so it has to run before this body ends.
    court->PassBallToAbilityPlayer(&taker, [&done] { done = true; }, 0);
    EXPECT_TRUE(from->gameObject()->activeSelf()) << "everyone is shown for the pass";
    EXPECT_EQ(shooter->thrower.Get(), from);
    EXPECT_EQ(shooter->catcher.Get(), to);
    EXPECT_FALSE(done);
    world.StepSeconds(1.0f);
    EXPECT_FALSE(done) << "the pass takes 1.1 s";
    // 1.0 + 0.2 = 1.2 s, just past the 1.1 s of the pass.
    world.StepSeconds(0.2f);
    EXPECT_TRUE(done);

    bool alone = false;
    // Only slots 0 and 1 are filled, so slot 3 has no thrower. The world is not stepped before the
    // check, so the callback must run inside the call itself.
    court->PassBallToAbilityPlayer(&taker, [&alone] { alone = true; }, 3);
    EXPECT_TRUE(alone) << "nobody at the holder's place";
}

} // namespace

namespace {

// The court's models by slot: a side's row fills in its players' order, a player without a
// character leaves no gap, the other side's lookups find nothing of it.
TEST(CourtModels, SlotsFollowTheSidesOrderAndHiddenModelsComeBackIdle) {
    Engine::Testing::World world;
    auto* models = GameObject::Create("Models")->AddComponent<BattleCharacterController>();
    // The three share the user's side, so they fill row 0 at slots 0 to 2 and row 1 stays empty.
    PlayerState players[3];
    for (PlayerState& p : players) {
        p.Init(OrvCore::PlayerType::User(), nullptr);
    }
    CharacterModelScript* made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = models->AddCharacterComponentsRuntime(&players[i], GameObject::Create("Model"), i);
    }
    EXPECT_EQ(models->GetCharacterModel(0, 1), made[1]);
    // Past the last filled slot the lookup gives null, so callers have to check the result.
    EXPECT_EQ(models->GetCharacterModel(0, 4), nullptr);
    EXPECT_EQ(models->GetCharacterModel(1, 0), nullptr) << "the other side has none";
    EXPECT_EQ(models->GetCharacterModel(&players[2]), made[2]);
    // The teammate is picked at random, so one draw proves little. If the player's own model were
    // one of three equal choices, 20 draws would miss it only about 3 times in 10,000.
    for (int draw = 0; draw < 20; ++draw) {
        CharacterModelScript* other = models->GetRandomTeammateModel(&players[0]);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, made[0]) << "never the player's own model";
    }
    // The middle model is hidden directly through its object, so UnhideAllPlayers has to find it
    // by going through the models and not from a record of its own hiding.
    made[1]->gameObject()->SetActive(false);
    models->UnhideAllPlayers();
    EXPECT_TRUE(made[1]->gameObject()->activeSelf());
}

} // namespace
