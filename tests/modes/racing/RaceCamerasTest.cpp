// The race's cameras: the finish-line rule, the live camera from the grid to the race-over orbit,
// cuts refused during the orbit, the default intro's aim, the turbo, corner, jump and ground
// looks; and the race held and left through the pause menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign/tables/QuestDataManager.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/components/RendererShadows.h"
#include "engine/components/Timeline.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/Screen.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/camera/CameraTurboAdjust.h"
#include "modes/racing/camera/RacingGameVantelCamera.h"
#include "modes/racing/hud/BattleHudControllerZU.h"
#include "modes/racing/hud/RaceHudWidgets.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/screens/ZUUIFinishRace.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/TrackTriggers.h"
#include "support/RaceHarness.h"
#include "teams/BattlePauseController.h"

namespace {

using State = BattleGameZU::GameState;
using Progress = BattleGameZU::KartProgress;
// Loops in these tests turn seconds into steps by multiplying by 60, so 0.25 s is 15 steps. That
// holds as long as this step is 1/60 s.
constexpr float kFrame = Engine::Testing::World::kFrame;

// Each kart is given as distance travelled, speed and whether it has finished, on a track of 400
// m. The catching time is the gap over the speed of the kart behind: 20 m at 10 m/s is 2 s and too
// long, 20 m at 25 m/s is 0.8 s and short enough. Two karts within 8 m of the line are enough by
// themselves: in that case the second kart is 2 m back at 1 m/s, which the one-second rule alone
// would refuse. A speed of 0 must count as never catching up.
TEST(FinishLineCamera, ComesOnForTwoKartsNearTheLineOrOneThatTheOtherCatchesWithinASecond) {
    struct Case {
        const char* name;
        std::vector<Progress> karts;
        bool on;
    };
    const Case cases[] = {
        {"nobody near", {{300, 40, false}, {290, 36, false}}, false},
        {"7 m out, the other 20 m back at 10 m/s", {{393, 40, false}, {373, 10, false}}, false},
        {"7 m out, the other 20 m back at 25 m/s", {{393, 40, false}, {373, 25, false}}, true},
        {"the other already over the line", {{401, 0, true}, {395, 30, false}}, true},
        {"both within 8 m", {{395, 40, false}, {393, 1, false}}, true},
        {"the near kart finished", {{401, 40, true}, {300, 36, false}}, false},
        {"the other kart stands still", {{395, 40, false}, {380, 0, false}}, false},
        {"a race of one", {{395, 40, false}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleGameZU::FinishLineCameraDue(c.karts, 400), c.on) << c.name;
    }
}

// The finish-line camera needs two karts close together at the end, so the order of cameras
// expected in the first race test depends on these matched opponents. Uneven ones could drop that
// camera from the list.
RaceTesting::RaceSetup CameraRace() {
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.cameras = true;
    setup.taps = {{80.0f}};
    // Even opponents, so that the karts reach the line together.
    setup.racers[1] = RaceTesting::FixtureRacer(40);
    setup.racers[2] = RaceTesting::FixtureRacer(40);
    return setup;
}

// Gives the name of the object that carries the live virtual camera, or "none" when no camera is
// live. The rig and its brain are used unchecked, so call it with a harness set up with cameras
// on. The tests compare these names as text, so renaming a camera object in the rig breaks them.
std::string Live() {
    auto* rig = ZUProto::RacingGameVantelCamera::Instance();
    const Engine::VirtualCamera* live = rig->VantelBrain()->ActiveVirtualCamera();
    return live ? live->gameObject()->name : "none";
}

TEST(RaceCameras, TheLiveCameraFollowsTheKartThenWatchesTheLineThenOrbitsTheWinner) {
    QuestData quest;
    quest.sta = "100,200,300";
    // This is a plain pointer to a local, set before the harness is built so that the race sees
    // the quest from its set-up on.
    BattleGameZU::currentQuestData = &quest;
    RaceTesting::RaceHarness h(CameraRace());
    auto* controller = BattleGameZU::Instance();
    auto* rig = ZUProto::RacingGameVantelCamera::Instance();
    ASSERT_TRUE(rig->Initialized());
    // The track's shadows go off when the race starts.
    Engine::GameObject* rock = Engine::GameObject::Create("props_rock", h.track().TrackObject()->transform());
    // The rock has to hang under the track before StartRace, which is when the shadows are
    // switched off. The test never adds a RendererShadows itself, so the lookup below also shows
    // that one was attached on the way.
    rock->AddComponent<Engine::MeshRenderer>();
    controller->SetGameState(State::StartRace);
    auto* shadows = rock->GetComponent<Engine::RendererShadows>();
    ASSERT_TRUE(shadows);
    EXPECT_EQ(shadows->castShadows, Engine::RendererShadows::Cast::Off);
    EXPECT_FALSE(shadows->receivesShadows);
    h.Step(kFrame);
    ASSERT_EQ(controller->GetCurrentGameState(), State::Racing);
    EXPECT_EQ(Live(), "FollowCam") << "on the grid";

    // Starting with the current camera keeps back() valid. Only changes are appended, so a camera
    // that flickered or came back would show up as an extra entry in the final comparison.
    std::vector<std::string> seen{Live()};
    // Stays at -1 if the finish-line camera never comes on, which leaves it below the distance
    // required further down.
    float finishCamAt = -1;
    // The cap of 3600 frames, a minute of race, turns a race that never ends into a failed
    // assertion instead of a hang.
    for (int frame = 0; frame < 60 * 60 && controller->GetCurrentGameState() != State::WinLoseSequence; ++frame) {
        h.Step(kFrame);
        if (seen.back() != Live()) {
            seen.push_back(Live());
            if (Live() == "FinishLineCam") {
                finishCamAt = h.kart(0).TravelledDistance();
                // The cut to the line must not bring slow motion with it.
                EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
            }
        }
    }
    // Cleared ahead of the assertion, because a failing ASSERT returns from the test and the
    // static would then point at a dead local.
    BattleGameZU::currentQuestData = nullptr;
    ASSERT_EQ(controller->GetCurrentGameState(), State::WinLoseSequence);
    EXPECT_EQ(seen, (std::vector<std::string>{"FollowCam", "FinishLineCam", "RaceOverCam"}));
    // The last metre is tolerance. Only the lower bound is checked: the camera must not come on
    // while the player's kart is still further out than that.
    EXPECT_GE(finishCamAt, h.race().Track()->trackLength() - BattleGameZU::kFinishLineCamDistance - 1);
    EXPECT_TRUE(rig->IsInWinSpin());
    // A quest outside any league is no league's last: no confetti.
    ASSERT_TRUE(rig->VictoryConffeti);
    EXPECT_EQ(rig->VictoryConffeti->playCount(), 0);
    // Asking for the confetti directly proves that the effect can play, so the count of 0 before
    // it means it was not started rather than that it is broken.
    rig->PlayVictoryConffeti();
    EXPECT_EQ(rig->VictoryConffeti->playCount(), 1);
    EXPECT_TRUE(rig->VictoryConffeti->isPlaying());

    // No track cut during the orbit; the orbit ends after its time and the orbit camera goes.
    auto* cut = Engine::GameObject::Create("TrackCut")->AddComponent<Engine::VirtualCamera>();
    cut->priority = ZUProto::RacingGameVantelCamera::kTrackCutPriority;
    // Switched off first, so that if it is found enabled later, SetActiveVirtualCamera did it.
    // Left on, its priority alone could make it live.
    cut->SetEnabled(false);
    rig->SetActiveVirtualCamera(cut);
    EXPECT_EQ(rig->CurrentActiveTrackCamera(), nullptr);
    EXPECT_FALSE(cut->enabled());
    // Runs half a second past the orbit's length, so the checks below see the state after it and
    // not its last frame.
    for (int frame = 0; frame < int((rig->RaceWinSpinTime + 0.5f) * 60); ++frame) {
        h.Step(kFrame);
    }
    EXPECT_FALSE(rig->IsInWinSpin());
    EXPECT_NE(Live(), "RaceOverCam");
    // The cart stays where the curve ends, at input 1, after the orbit is over.
    EXPECT_NEAR(rig->FinishCamCart->position, rig->RaceWinSpinCurve.Evaluate(1.0f), 1e-4f);

    // A cut outside the orbit stands over the follow camera until the next cut clears it.
    rig->SetActiveVirtualCamera(cut);
    h.Step(kFrame);
    EXPECT_EQ(Live(), "TrackCut");
    // Passing null drops the current cut, and the follow camera wins again on the next step.
    rig->SetActiveVirtualCamera(nullptr);
    h.Step(kFrame);
    EXPECT_EQ(Live(), "FollowCam");
    if (ZUUIFinishRace* screen = controller->FinishScreen()) {
        screen->Hide();
    }
}

// Visibility is asked of the race camera at the moment of the call. The test turns and disables
// the camera without stepping in between, since a step would let the live virtual camera place it
// again.
TEST(RaceCameras, AKartIsVisibleOnlyWhileTheRaceCameraHasItInView) {
    RaceTesting::RaceHarness h(CameraRace());
    auto* controller = BattleGameZU::Instance();
    auto* rig = ZUProto::RacingGameVantelCamera::Instance();
    controller->SetGameState(State::StartRace);
    for (int frame = 0; frame < 30; ++frame) {
        h.Step(kFrame);
    }
    ASSERT_EQ(Live(), "FollowCam");
    Engine::Camera* camera = rig->RaceCamera.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(h.kart(0).IsVisible()) << "the follow camera films the player's kart";
    EXPECT_TRUE(h.race().IsCarVisible(0));
    EXPECT_TRUE(h.race().AnyCarsVisible());

    // Turned round, the camera sees the road behind it and no kart.
    Engine::Transform* view = camera->transform();
    const Engine::Quaternion filming = view->rotation();
    // Multiplying from the left turns the view about the world's up axis, so the camera keeps its
    // downward pitch and just faces the other way.
    view->SetRotation(Engine::Quaternion::AngleAxis(180, Engine::Vector3::up()) * filming);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(h.kart(i).IsVisible()) << i;
    }
    EXPECT_FALSE(h.race().AnyCarsVisible());

    // Nor does a camera that is off.
    view->SetRotation(filming);
    camera->SetEnabled(false);
    EXPECT_FALSE(h.kart(0).IsVisible());
    camera->SetEnabled(true);
    EXPECT_TRUE(h.kart(0).IsVisible());
}

// An odd field aims at the player's kart and an even one midway between the first two: 3 % 2 is 1
// and picks kart 0, 2 % 2 is 0 and picks the halfway point. Each pass builds its own harness, so
// no aim carries over.
TEST(RaceCameras, TheDefaultIntroAimsAtThePlayerOrMidwayBetweenTwoKarts) {
    for (const int karts : {3, 2}) {
        RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
        setup.cameras = true;
        setup.racers.resize(std::size_t(karts));
        RaceTesting::RaceHarness h(setup);
        auto* rig = ZUProto::RacingGameVantelCamera::Instance();
        rig->SetupStandardIntro();
        const Engine::Vector3 expected =
            karts % 2 ? h.kart(0).transform()->position()
                      : Engine::Vector3::Lerp(h.kart(0).transform()->position(), h.kart(1).transform()->position(), 0.5f);
        EXPECT_LT((rig->StandardIntroLookAt->position() - expected).magnitude(), 1e-4f) << karts;
    }
}

TEST(RaceCameras, TheIntroTimelinesFilmTheGridOverThePrioritiesUntilTheRaceRuns) {
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.hud = true;
    setup.cameras = true;
    setup.racers.resize(2);
    RaceTesting::RaceHarness h(setup);
    // The track's own intro: a long timeline whose one shot stands below the follow camera's
    // priority, so only the timeline's binding can make it live.
    Engine::GameObject* sequence = Engine::GameObject::Create("IntroSequence");
    auto* trackIntro = sequence->AddComponent<Engine::TimelineDirector>();
    // Far longer than the half second stepped before the tap, so the intro cannot run out by
    // itself and the handover must come from the tap.
    trackIntro->duration = 30;
    auto* trackCam = Engine::GameObject::Create("TrackIntroCam", sequence->transform())->AddComponent<Engine::VirtualCamera>();
    trackCam->priority = 1;
    trackCam->transform()->SetPosition({0, 5, -15});
    trackIntro->cameraTracks.push_back({"Shots", {{0, 30, Engine::Ref<Engine::VirtualCamera>(trackCam)}}, {}});
    // Has to be in place before StartRace for the race to find an intro of the track's own.
    h.track().TrackObject()->trackDisplaySequence.Reset(sequence);
    auto* rig = ZUProto::RacingGameVantelCamera::Instance();

    BattleGameZU::Instance()->SetGameState(State::StartRace);
    for (int i = 0; i < 30; ++i) {
        h.Step(kFrame);
    }
    ASSERT_EQ(h.race().GetRaceState(), ZUProto::RacingGame::RaceState::CinematicIntro);
    EXPECT_EQ(Live(), "TrackIntroCam");

    // A tap hands over to the rig's standard intro, aimed midway between the two karts.
    Engine::Testing::TapAt({10, float(Engine::Screen::height()) / 2});
    h.Step(kFrame);
    EXPECT_EQ(Live(), "StandardIntroCam");
    const Engine::Vector3 mid =
        Engine::Vector3::Lerp(h.kart(0).transform()->position(), h.kart(1).transform()->position(), 0.5f);
    EXPECT_LT((rig->StandardIntroLookAt->position() - mid).magnitude(), 1e-4f);

    // On the grid, once the blend into the intro shot has settled, the player's marker stands
    // where the race camera sees the kart's centre.
    for (int i = 0; i < 40; ++i) {
        h.Step(kFrame);
    }
    auto* marker = BattleHudControllerZU::Instance()->GetComponentInChildren<PlayerCarIndicator>(true);
    ASSERT_TRUE(marker && marker->ContentParent->activeSelf());
    const Engine::Vector3 view = rig->RaceCamera->WorldToViewportPoint(h.kart(0).CenterPosition->position());
    // A point behind the camera also gets viewport coordinates, so a positive depth is needed
    // before x and y mean anything.
    ASSERT_GT(view.z, 0);
    const Engine::Rect canvas = marker->mCanvasRect->rect();
    const Engine::Vector2 placed =
        dynamic_cast<Engine::RectTransform*>(marker->ContentParent->transform())->anchoredPosition();
    // Viewport coordinates run from 0 to 1 with the middle at 0.5, while the marker is placed from
    // the canvas centre. On a canvas 1000 wide, a view x of 0.75 gives 0.25 x 1000 = 250.
    EXPECT_NEAR(placed.x, (view.x - 0.5f) * canvas.width, 1e-2f);
    EXPECT_NEAR(placed.y, (view.y - 0.5f) * canvas.height, 1e-2f);
    EXPECT_GT(view.x, 0.0f);
    EXPECT_LT(view.x, 1.0f);

    std::vector<std::string> seen{Live()};
    for (int i = 0; i < 60 * 10 && h.race().GetRaceState() != ZUProto::RacingGame::RaceState::Racing; ++i) {
        h.Step(kFrame);
        if (seen.back() != Live()) {
            seen.push_back(Live());
        }
    }
    // The camera may change one frame after the race state does. The extra step and the check
    // after it record that last switch, which the loop would miss.
    h.Step(kFrame);
    ASSERT_EQ(h.race().GetRaceState(), ZUProto::RacingGame::RaceState::Racing);
    if (seen.back() != Live()) {
        seen.push_back(Live());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"StandardIntroCam", "FollowCam"}));
    EXPECT_FALSE(trackCam->enabled());
    EXPECT_FALSE(rig->StandardRaceIntro->gameObject()->activeSelf());

    // A restart plays the intros again through the bindings made the first time.
    BattleGameZU::Instance()->RestartRace();
    for (int i = 0; i < 30; ++i) {
        h.Step(kFrame);
    }
    ASSERT_EQ(h.race().GetRaceState(), ZUProto::RacingGame::RaceState::CinematicIntro);
    EXPECT_EQ(Live(), "TrackIntroCam");
    Engine::Testing::TapAt({10, float(Engine::Screen::height()) / 2});
    h.Step(kFrame);
    EXPECT_EQ(Live(), "StandardIntroCam");
}

TEST(RaceCameras, ACameraMarkerTakesItsShotsOverForThePlayerAndCutsOnlyWhenTheSettingsAllow) {
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.cameras = true;
    RaceTesting::RaceHarness h(setup);
    Engine::GameObject* standIn = Engine::GameObject::Create("PlayerStandIn");
    Engine::GameObject* marker = Engine::GameObject::Create("CameraMarker");
    Engine::GameObject* shotObject = Engine::GameObject::Create("MarkerShot", marker->transform());
    auto* shot = shotObject->AddComponent<Engine::VirtualCamera>();
    shot->follow.Reset(standIn->transform());
    shot->lookAt.Reset(standIn->transform());
    // Added after the shot exists beneath the marker: the test never fills the list of cameras, so
    // the executor gathers its child shots itself and switches them off.
    auto* executor = marker->AddComponent<ZUProto::CameraTriggerExecutor>();
    ASSERT_EQ(executor->cameras.size(), 1u);
    EXPECT_FALSE(shot->enabled()) << "the marker's shots wait for their cut";

    executor->SetCameraTargets(h.kart(0).CameraFollow.Get(), standIn);
    EXPECT_EQ(shot->follow.Get(), h.kart(0).CameraFollow.Get());
    EXPECT_EQ(shot->lookAt.Get(), h.kart(0).CameraFollow.Get());

    // The sample settings leave camera cuts off; a computer kart never cuts either.
    auto* rig = ZUProto::RacingGameVantelCamera::Instance();
    executor->OnTriggered(&h.kart(0));
    executor->OnTriggered(&h.kart(1));
    EXPECT_EQ(rig->CurrentActiveTrackCamera(), nullptr);
    EXPECT_FALSE(shot->enabled());
}

// Fixture for the turbo look on a bare virtual camera. Time passes through Run alone and the race
// is never stepped, so kart state set by a test stays put: a turbo does not run down and a turn
// state is not overwritten.
class TurboLook : public ::testing::Test {
protected:
    TurboLook() : h(RaceTesting::GoldenRace()) {
        Engine::GameObject* go = Engine::GameObject::Create("Shot");
        camera = go->AddComponent<Engine::VirtualCamera>();
        adjust = go->AddComponent<ZUProto::CameraTurboAdjust>();
        adjust->SetEnabled(false); // stepped by hand
        adjust->player = &h.kart(0);
        // The shot stands high above the road unless a case lowers it.
        go->transform()->SetPosition({0, 50, 0});
    }
    void Run(float seconds) {
        // The added half rounds to the nearest frame. Without it, a product just under a whole
        // number would lose a step.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            adjust->Adjust(kFrame);
        }
    }
    RaceTesting::RaceHarness h;
    Engine::VirtualCamera* camera = nullptr;
    ZUProto::CameraTurboAdjust* adjust = nullptr;
};

TEST_F(TurboLook, TheTurboLookEasesInOverItsTransitionTime) {
    adjust->TransitionTimeIn = 0.5f;
    adjust->Offset = {0, 2, -3};
    adjust->FOV = 10;
    camera->lens.fieldOfView = 60;
    Run(0.1f);
    EXPECT_EQ(adjust->TurboPercent(), 0.0f);
    h.kart(0).ApplyTurboEffect(false, 30);
    ASSERT_TRUE(h.kart(0).IsTurboActive());
    // The percentage rises evenly: 0.25 s of a 0.5 s transition is 0.5. The eased value is 3 x
    // 0.25 - 2 x 0.125 = 0.5, so the field of view is 60 + 0.5 x 10 = 65.
    Run(0.25f);
    EXPECT_NEAR(adjust->TurboPercent(), 0.5f, 1e-3f);
    EXPECT_NEAR(camera->lens.fieldOfView, 65.0f, 0.05f) << "smoothstep(0.5) is 0.5";
    Run(0.25f);
    EXPECT_NEAR(adjust->TurboPercent(), 1.0f, 1e-6f);
    EXPECT_NEAR(camera->offset.z, -3.0f, 1e-4f);
    EXPECT_NEAR(camera->lens.fieldOfView, 70.0f, 1e-4f);
}

TEST_F(TurboLook, CornerAndJumpOffsetsStayWithinTheirRangesAndTheRollRelaxes) {
    adjust->Offset = {0, 2, -3};
    adjust->CornerOffset = {1, 0, 0};
    adjust->JumpOffset = {2, 1, 0};
    adjust->CornerTilt = {5, 10};
    ZUProto::RacingGameVehicle& kart = h.kart(0);
    kart.CurrentTurnState = ZUProto::RacingGameVehicle::TurnState::Drift;
    kart.CurrentCurveDirection = -1;
    kart.IsAirborneFromProperJump = true;
    Run(2.0f);
    ASSERT_NE(adjust->JumpSide(), 0);
    const float side = float(adjust->JumpSide());
    // The jump may go to either side, so the range is built from the side chosen: 0 to 2 for side
    // 1, -2 to 1 for side -1. The corner and jump offsets must not simply add up, as 1 + 2 = 3
    // would leave the range.
    const float lo = std::min({0.0f, 1.0f, 2.0f * side}), hi = std::max({0.0f, 1.0f, 2.0f * side});
    EXPECT_GE(adjust->AddedOffset().x, lo);
    EXPECT_LE(adjust->AddedOffset().x, hi);
    // The tilt takes its sign from the curve direction, -1 here, and after 2 s has nearly reached
    // its full value.
    EXPECT_LT(adjust->TurnTiltPercent(), -0.9f);
    EXPECT_NE(camera->lens.roll, 0.0f);

    kart.CurrentTurnState = ZUProto::RacingGameVehicle::TurnState::None;
    kart.IsAirborneFromProperJump = false;
    // Ten seconds is ample for the easing to die away, and the chosen jump side must be forgotten
    // so that a later jump can choose afresh.
    Run(10.0f);
    EXPECT_NEAR(adjust->TurnTiltPercent(), 0.0f, 1e-3f);
    EXPECT_EQ(adjust->JumpSide(), 0);
    EXPECT_NEAR(adjust->AddedOffset().x, 0.0f, 1e-3f);
}

TEST_F(TurboLook, ACameraNearTheRoadIsLiftedAtOnceAndSettlesBackOnceClear) {
    adjust->TrackCollisionDistance = 2;
    adjust->TrackCollisionDecay = 0.5f;
    // Away from the track and its karts.
    Engine::GameObject* ground = Engine::GameObject::Create("Ground");
    ground->transform()->SetPosition({500, 0, 500});
    auto* box = ground->AddComponent<Engine::BoxCollider>();
    box->size = {100, 1, 100};
    // Centred half a unit down with a height of 1, the box has its top exactly at y = 0, so the
    // camera's y is its clearance.
    box->center = {0, -0.5f, 0};
    camera->transform()->SetPosition({500, 1, 500});
    adjust->Adjust(kFrame);
    // The camera is 1 above the ground and needs 2, so the missing 1 is added in full within a
    // single step, with no easing that would let the shot dip into the road.
    EXPECT_NEAR(adjust->TrackCollisionOffset(), 1.0f, 1e-4f);
    EXPECT_NEAR(camera->offset.y, 1.0f, 1e-4f);
    // The road falls away below the shot.
    camera->transform()->SetPosition({500, 20, 500});
    Run(1.0f);
    // Settling is gradual, unlike the lift: with a decay of 0.5, half of the lift of 1 is left
    // after one second.
    EXPECT_NEAR(adjust->TrackCollisionOffset(), 0.5f, 0.02f);
}

TEST(RacePause, APausedRaceStandsStillAndGivingUpLeavesWithoutAnEndRequest) {
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.pauseMenu = true;
    RaceTesting::RaceHarness h(setup);
    auto* controller = BattleGameZU::Instance();
    controller->SetGameState(State::StartRace);
    // Eight seconds take the race through its intro and countdown, so that the kart is moving when
    // the pause comes.
    for (int i = 0; i < 60 * 8; ++i) {
        h.Step(kFrame);
    }
    ASSERT_EQ(controller->GetCurrentGameState(), State::Racing);
    auto* pause = BattlePauseController::Instance();
    pause->TryShowPauseMenu();
    const float at = h.kart(0).TravelledDistance();
    // Without this, a kart that had never left the grid would pass the standstill check below.
    ASSERT_GT(at, 0.0f);
    for (int i = 0; i < 120; ++i) {
        h.Step(kFrame);
    }
    // Compared exactly, since even a tiny creep over the 120 paused frames would be a fault.
    EXPECT_EQ(h.kart(0).TravelledDistance(), at);
    EXPECT_EQ(std::count(h.journey().begin(), h.journey().end(), "race pause"), 1);

    // Capturing starts before the clicks so that whatever leaving the race logs is seen.
    Engine::LogCapture log;
    // Quitting comes first and forfeiting second, the order in which the menu is used. Time must
    // run at its normal rate again afterwards, or the pause would carry over into whatever follows
    // the race.
    pause->OnClickQuitBattle();
    pause->OnClickForfeit();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(std::count(h.journey().begin(), h.journey().end(), "race forfeit"), 1);
    EXPECT_FALSE(log.Contains("no session to send the end of the match"));
}

} // namespace
