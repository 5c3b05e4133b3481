/*
 * Runs the race's view by switching virtual cameras on and off and letting a director choose and
 * blend between them. Build lays out the default rig, and Initialize ties it to the karts and the
 * track. Each LateUpdate first refreshes the points the cameras depend on and then updates the
 * director. At the end of a race EnableRaceOverCam starts the WinSpin routine; the mIsInWinSpin
 * flag they share keeps track cameras from taking the view until the orbit ends or a new race is
 * set up.
 */
#include "modes/racing/camera/RacingGameVantelCamera.h"

#include <cmath>

#include "content/fx/CameraComponents.h"
#include "engine/components/Camera.h"
#include "engine/components/CameraShake.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Timeline.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/ScreenCapture.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/camera/CameraTurboAdjust.h"
#include "modes/racing/hud/BattleHudControllerZU.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/RacingGameTrackEventHandler.h"
#include "modes/racing/track/TrackTriggers.h"
#include "ui/fades/GlobalBGScreenFadeController.h"

namespace ZUProto {

namespace {

// Gives null for a missing object as well as for one without a camera, which lets callers fall
// back.
Engine::VirtualCamera* CameraOn(const Engine::Ref<Engine::GameObject>& object) {
    return object ? object->GetComponent<Engine::VirtualCamera>() : nullptr;
}

void SetCameraEnabled(Engine::VirtualCamera* camera, bool on) {
    if (camera) {
        camera->SetEnabled(on);
    }
}

} // namespace

// The first kart in the list counts as the player's, so the order given to Initialize matters.
// Null when the list is empty or its first entry is.
RacingGameVehicle* RacingGameVantelCamera::Player() const {
    return cars_.empty() ? nullptr : cars_.front();
}

bool RacingGameVantelCamera::HomeScreenRace() const {
    return BattleGameZU::HasInstance() && BattleGameZU::Instance()->InFrontEnd;
}

// A camera from the track's active control wins over the rig's own. The choice is made on each
// call, so it follows mCameraControl when Initialize changes it.
Engine::VirtualCamera* RacingGameVantelCamera::CurrentFinishLineCam() const {
    Engine::VirtualCamera* set = mCameraControl ? CameraOn(mCameraControl->FinishLineCamera) : nullptr;
    return set ? set : FinishLineCam.Get();
}

Engine::VirtualCamera* RacingGameVantelCamera::CurrentRaceOverCam() const {
    Engine::VirtualCamera* set = mCameraControl ? CameraOn(mCameraControl->RaceOverCamera) : nullptr;
    return set ? set : RaceOverCam.Get();
}

Engine::GameObject* RacingGameVantelCamera::PlayerStandIn() const {
    return mCameraControl ? mCameraControl->PlayerStandIn.Get() : nullptr;
}

// ---- initialisation ------------------------------------------------------------------------------

void RacingGameVantelCamera::Initialize(RacingGameTrack* track, const std::vector<RacingGameVehicle*>& cars,
                                        Engine::Vector3 trackStartPos, Engine::Quaternion trackStartRot,
                                        Engine::Vector3 trackEndPt, Engine::Quaternion trackEndRot) {
    (void)trackStartPos;
    (void)trackStartRot;
    // Opens the race part of LateUpdate; before this only the director is updated there.
    mInitialized = true;
    cars_ = cars;
    if (RaceCamera) {
        RaceCamera->layerCullDistances.fill(0.0f);
        RaceCamera->layerCullDistances[std::size_t(kCullFarLayer)] = FarObjectCullDistance;
    }
    // Build has already set the director for a rig made in code; this search serves a rig put
    // together another way.
    if (!brain_) {
        brain_.Reset(GetComponentInChildren<Engine::CameraDirector>());
    }

    mCameraFollowTargets.clear();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        // Karts that are null or have no follow point are skipped, so positions in
        // mCameraFollowTargets need not match those in cars.
        Engine::Transform* follow = cars[i] ? cars[i]->CameraFollow.Get() : nullptr;
        if (!follow) {
            continue;
        }
        mCameraFollowTargets.emplace_back(follow);
        if (RacersGroup) {
            RacersGroup->AddMember(follow, 1.0f, CarRadius);
        }
        if (RacersGroupWeighted) {
            // The index is the one in cars, so the player's weight cannot slip to another kart
            // when entries are skipped.
            RacersGroupWeighted->AddMember(follow, i == 0 ? PlayerGroupWeight : 1.0f, CarRadius);
        }
    }
    RacingGameVehicle* player = Player();
    // The player's kart keeps its look-at point this far ahead on the track.
    if (player) {
        player->cameraLookAhead = {LookAheadTrackDistance, LookAheadYOffsetRatio, LookAheadMaxVerticalRatio};
    }
    for (Engine::VirtualCamera* camera : {FollowCam.Get(), HomeScreenCam.Get()}) {
        if (camera && player) {
            // Only empty targets are filled, so a camera set up with its own follow or look-at
            // point keeps it.
            if (!camera->follow) {
                camera->follow = player->CameraFollow;
            }
            if (!camera->lookAt) {
                camera->lookAt = player->CameraLookAt;
            }
        }
    }
    // The orbit's track point stands at the kart's centre every frame.
    if (RaceOverCam && player) {
        // Without a FinishCamTrack the orbit looks at the kart's own transform.
        RaceOverCam->lookAt.Reset(FinishCamTrack ? FinishCamTrack.Get() : player->transform());
    }

    // Made once and then moved, so a later Initialize reuses the same object and the finish line
    // camera follows it to the new track end.
    if (!finishLine_) {
        finishLine_.Reset(Engine::GameObject::Create("Finish Line", transform())->transform());
    }
    finishLine_->SetPosition(trackEndPt);
    finishLine_->SetRotation(trackEndRot);
    if (FinishLineCam) {
        FinishLineCam->follow = finishLine_;
        FinishLineCam->lookAt = finishLine_;
    }

    auto* handler = RacingGameTrackEventHandler::HasInstance() ? RacingGameTrackEventHandler::Instance() : nullptr;
    // With no handler this becomes null, and the finish line and race-over lookups fall back to
    // the rig's cameras.
    mCameraControl.Reset(handler ? handler->ActiveCameraControl() : nullptr);
    if (mCameraControl && player) {
        for (CameraTriggerExecutor* executor : mCameraControl->GetComponentsInChildren<CameraTriggerExecutor>()) {
            executor->SetCameraTargets(player->CameraFollow.Get(), PlayerStandIn());
        }
    }
    if (track) {
        for (TrackCameraControl* other : track->gameObject()->GetComponentsInChildren<TrackCameraControl>(true)) {
            // Leaves just the active control of the track switched on; when there is no active
            // control, all of them are switched off.
            if (other != mCameraControl.Get()) {
                other->gameObject()->SetActive(false);
            }
        }
    }
    const bool home = HomeScreenRace();
    // Build gives both cameras the same priority, so priority cannot decide between them and
    // exactly one is enabled.
    SetCameraEnabled(FollowCam.Get(), !home);
    SetCameraEnabled(HomeScreenCam.Get(), home);
}

// ---- every frame ---------------------------------------------------------------------------------

void RacingGameVantelCamera::LateUpdate() {
    if (mInitialized) {
        Engine::Vector3 forward;
        int counted = 0;
        // Adds up the directions the karts face to find a common heading for both target groups.
        for (const auto& target : mCameraFollowTargets) {
            if (target) {
                forward = forward + target->rotation() * Engine::Vector3::forward();
                ++counted;
            }
        }
        // Karts facing opposite ways can cancel out to almost nothing, which gives no heading; the
        // groups then keep their last rotation. Dividing by the count does not change the
        // direction.
        if (counted > 0 && forward.magnitude() > 1e-5f) {
            const Engine::Quaternion facing = Engine::Quaternion::LookRotation(forward * (1.0f / float(counted)));
            for (Engine::TargetGroup* group : {RacersGroup.Get(), RacersGroupWeighted.Get()}) {
                if (group) {
                    group->transform()->SetRotation(facing);
                }
            }
        }
        const bool home = HomeScreenRace();
        RacingGame* race = RacingGame::HasInstance() ? RacingGame::Instance() : nullptr;
        // An intro still running when the race state turns to Racing is ended here, so its shots
        // do not cover the driving.
        if (race && race->GetRaceState() == RacingGame::RaceState::Racing && !home &&
            CinematicIntroControllerZU::HasInstance() && CinematicIntroControllerZU::Instance()->enabled()) {
            CinematicIntroControllerZU::Instance()->EndIntroCinematics();
        }
        // The home screen race must not stay behind a fade screen left up earlier; the flag stops
        // this from repeating each frame.
        if (home && mShowingFadeScreen) {
            ShowFadeScreen(false);
        }
        // Carries the orbit's path along with the kart. It has to run before the director update
        // below, or the race-over view would trail by a frame.
        if (RacingGameVehicle* player = Player(); player && FinishCamTrack) {
            FinishCamTrack->SetPosition(
                (player->CenterPosition ? player->CenterPosition.Get() : player->transform())->position());
            if (player->CameraFollow) {
                FinishCamTrack->SetRotation(player->CameraFollow->rotation());
            }
        }
    }
    // Outside the mInitialized check, so cameras also work before a race is bound. It comes last
    // so the director sees this frame's group and path positions.
    if (brain_ && brain_->enabled()) {
        brain_->ManualUpdate(Engine::Time::deltaTime());
    }
}

// ---- turning points ------------------------------------------------------------------------------

void RacingGameVantelCamera::SetActiveVirtualCamera(Engine::VirtualCamera* cam) {
    // During the orbit a request for a track camera becomes a request for none, so the view stays
    // on the winner's circle.
    if (mIsInWinSpin) {
        cam = nullptr;
    }
    // The old camera goes off before the new one goes on; in the other order, setting the same
    // camera again would leave it disabled.
    SetCameraEnabled(mCurrentActiveTrackCamera.Get(), false);
    mCurrentActiveTrackCamera.Reset(cam);
    SetCameraEnabled(cam, true);
}

void RacingGameVantelCamera::SetupCamerasForRaceStart() {
    // A restarted race ends an orbit still running from the last one.
    if (mIsInWinSpin) {
        // A stopped routine does not reach its own last lines, so the flag is cleared here.
        // Stopping it also keeps it from moving the cart after the reset below.
        StopRoutine(winSpin_);
        mIsInWinSpin = false;
    }
    // Has to follow the flag's reset and drops any track camera still on from the last race.
    SetActiveVirtualCamera(nullptr);
    SetCameraEnabled(CurrentFinishLineCam(), false);
    SetCameraEnabled(CurrentRaceOverCam(), false);
    if (FinishCamCart) {
        FinishCamCart->position = 0.0f;
        FinishCamCart->SetEnabled(false);
    }
    if (FollowCam) {
        // A race can end in mid-slide, so the tilt left on the lens is taken off before the next
        // one.
        FollowCam->lens.roll = 0.0f;
    }
}

void RacingGameVantelCamera::EnableFinishLineCam() {
    SetCameraEnabled(CurrentFinishLineCam(), true);
}

bool RacingGameVantelCamera::IsFinishLineCamEnabled() const {
    // Checks the same camera EnableFinishLineCam switches on, whether it is the track's or the
    // rig's.
    const Engine::VirtualCamera* camera = CurrentFinishLineCam();
    return camera && camera->isActiveAndEnabled();
}

void RacingGameVantelCamera::EnableRaceOverCam(bool won) {
    (void)won;
    SetCameraEnabled(CurrentFinishLineCam(), false);
    // Puts the path at the kart now, since the cart is placed on it just below and LateUpdate may
    // not have moved it yet this frame.
    if (RacingGameVehicle* player = Player(); player && FinishCamTrack) {
        FinishCamTrack->SetPosition(
            (player->CenterPosition ? player->CenterPosition.Get() : player->transform())->position());
    }
    if (FinishCamCart) {
        FinishCamCart->SetEnabled(true);
        // Speed 0 leaves the movement to WinSpin, which sets the position itself.
        FinishCamCart->speed = 0.0f;
        // Positions run from 0 to 1 over the whole path, matching the share of time WinSpin feeds
        // through its curve.
        FinishCamCart->positionUnits = Engine::PathCart::Units::Normalized;
        FinishCamCart->position = 0.0f;
        FinishCamCart->Place();
    }
    // Enabled once the cart stands at its start, so the view does not begin from where an earlier
    // orbit left it.
    SetCameraEnabled(CurrentRaceOverCam(), true);
    // Set before the routine starts, because the routine clears it when it ends.
    mIsInWinSpin = true;
    // A second call restarts the orbit instead of letting two routines move the same cart.
    StopRoutine(winSpin_);
    winSpin_ = StartRoutine(WinSpin());
}

Engine::Routine RacingGameVantelCamera::WinSpin() {
    float timer = 0.0f;
    // A spin time of 0 or less skips the loop, which also avoids dividing by zero, and the orbit
    // ends at once.
    while (timer < RaceWinSpinTime) {
        // Waiting first leaves the cart at its start position until the next frame.
        co_await Engine::NextFrame{};
        timer += Engine::Time::deltaTime();
        if (FinishCamCart) {
            // With a spin time of 4 s, one second in reads the curve at 0.25. The last step can
            // pass the end slightly, as 4.02 s reads it at 1.005.
            FinishCamCart->position = RaceWinSpinCurve.Evaluate(timer / RaceWinSpinTime);
            FinishCamCart->Place();
        }
    }
    // From here SetActiveVirtualCamera accepts cameras again, and with the race-over camera off
    // the view returns to whichever others are enabled.
    mIsInWinSpin = false;
    SetCameraEnabled(CurrentRaceOverCam(), false);
}

void RacingGameVantelCamera::SkipCurrentBlend() {
    // The director ends up enabled whatever its state was before, so LateUpdate goes on updating
    // it.
    if (brain_) {
        brain_->SetEnabled(false);
        brain_->SetEnabled(true);
    }
}

// Places the point the standard intro shot is built around, so it has to run before that intro
// plays. Without the point or a player kart it does nothing.
void RacingGameVantelCamera::SetupStandardIntro() {
    if (!StandardIntroLookAt || cars_.empty() || !cars_.front()) {
        return;
    }
    // An even grid is framed on the midpoint of its first two karts: at x -2 and 2 the point lands
    // at 0. An odd grid, or a missing second kart, is framed on the player's kart alone.
    if (cars_.size() % 2 == 1 || cars_.size() < 2 || !cars_[1]) {
        StandardIntroLookAt->SetPosition(cars_.front()->transform()->position());
    } else {
        StandardIntroLookAt->SetPosition(
            Engine::Vector3::Lerp(cars_[0]->transform()->position(), cars_[1]->transform()->position(), 0.5f));
    }
    if (RacersGroup) {
        // Uses the common heading LateUpdate last gave the group, so the shot lines up with the
        // way the karts face.
        StandardIntroLookAt->SetRotation(RacersGroup->transform()->rotation());
    }
}

void RacingGameVantelCamera::PlayVictoryConffeti() {
    if (VictoryConffeti) {
        VictoryConffeti->Play();
    }
}

void RacingGameVantelCamera::ShowFadeScreen(bool show) {
    if (ScreenFadeController::HasInstance()) {
        if (show) {
            ScreenFadeController::Instance()->ShowBlackInstant(true);
        } else {
            ScreenFadeController::Instance()->HideBlackInstant(true);
        }
    }
    // Recorded even when there is no fade controller; LateUpdate reads it to lift the screen in a
    // home screen race.
    mShowingFadeScreen = show;
}

// ---- layout --------------------------------------------------------------------------------------

RacingGameVantelCamera* RacingGameVantelCamera::Build(Engine::Transform* parent) {
    // Everything below is created under this root, and the rig holds references to the parts it
    // switches or moves later.
    Engine::GameObject* root = Engine::GameObject::Create("RacingGameVantelCamera", parent);
    auto* rig = root->AddComponent<RacingGameVantelCamera>();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("RaceCamera", root->transform());
    rig->RaceCamera.Reset(cameraObject->AddComponent<Engine::Camera>());
    // Pictures of the race show the world through it.
    Engine::ScreenCapture::SetWorldCamera(rig->RaceCamera.Get());
    auto* brain = cameraObject->AddComponent<Engine::CameraDirector>();
    brain->outputCamera = rig->RaceCamera;
    // The rig drives its director after its own frame work.
    brain->manualUpdate = true;
    // Cuts into the finish line and a quick move into the race-over orbit.
    brain->defaultBlend = {Engine::CameraBlend::Style::EaseInOut, 0.5f};
    // The name must stay equal to the one the finish line camera is created with below, or this
    // cut would no longer apply to it.
    brain->customBlends.push_back({"", "FinishLineCam", {Engine::CameraBlend::Style::Cut, 0.0f}});
    rig->brain_.Reset(brain);
    // A missed quick-time tap shakes the view through this emitter.
    cameraObject->AddComponent<Engine::CameraShakeEmitter>();
    cameraObject->AddComponent<VantelScreenShake>();

    // Makes one virtual camera on its own child object. Of those created through it, only
    // FollowCam starts enabled; the rest wait to be switched on.
    auto camera = [root](const char* name, int priority, bool on) {
        Engine::GameObject* go = Engine::GameObject::Create(name, root->transform());
        auto* vcam = go->AddComponent<Engine::VirtualCamera>();
        vcam->priority = priority;
        vcam->SetEnabled(on);
        return vcam;
    };
    rig->FollowCam.Reset(camera("FollowCam", kFollowPriority, true));
    rig->FollowCam->followOffset = {0, 3, -7};
    auto* adjust = rig->FollowCam->gameObject()->AddComponent<CameraTurboAdjust>();
    // At full turbo the view sits 0.5 higher and 1.5 further back, with a lens 10 degrees wider.
    // Corner and jump settings keep their defaults.
    adjust->Offset = {0, 0.5f, -1.5f};
    adjust->FOV = 10;
    rig->HomeScreenCam.Reset(camera("HomeScreenCam", kFollowPriority, false));
    rig->HomeScreenCam->followOffset = {4, 3, -8};
    rig->FinishLineCam.Reset(camera("FinishLineCam", kFinishLinePriority, false));
    rig->FinishLineCam->followOffset = {6, 2, 0};

    Engine::GameObject* track = Engine::GameObject::Create("FinishCamTrack", root->transform());
    rig->FinishCamTrack.Reset(track->transform());
    Engine::GameObject* cartObject = Engine::GameObject::Create("FinishCamCart", root->transform());
    auto* cart = cartObject->AddComponent<Engine::PathCart>();
    // The waypoints are relative to this transform, so moving it each frame carries the whole
    // circle with the kart.
    cart->path = rig->FinishCamTrack;
    cart->looped = true;
    // A circle of 8 m around the kart, 2 m up.
    for (int i = 0; i < 12; ++i) {
        // Twelve points 30 degrees apart: i = 0 gives (0, 2, -8) behind the kart, i = 3 gives (8,
        // 2, 0) beside it and i = 6 gives (0, 2, 8) ahead. The loop closes from the last back to
        // the first.
        const float a = float(i) * 2.0f * Engine::Mathf::PI / 12.0f;
        cart->waypoints.push_back({8.0f * std::sin(a), 2.0f, -8.0f * std::cos(a)});
    }
    // Stays off until EnableRaceOverCam places it and starts the orbit.
    cart->SetEnabled(false);
    rig->FinishCamCart.Reset(cart);
    rig->RaceOverCam.Reset(camera("RaceOverCam", kRaceOverPriority, false));
    // The camera rides on the cart; its look-at target is set in Initialize, once the player's
    // kart is known.
    rig->RaceOverCam->follow.Reset(cartObject->transform());

    auto group = [root](const char* name) {
        return Engine::GameObject::Create(name, root->transform())->AddComponent<Engine::TargetGroup>();
    };
    rig->RacersGroup.Reset(group("RacersGroup"));
    rig->RacersGroupWeighted.Reset(group("RacersGroupWeighted"));
    rig->StandardIntroLookAt.Reset(Engine::GameObject::Create("StandardIntroLookAt", root->transform())->transform());
    // One burst over the race-over orbit.
    auto* confetti = Engine::GameObject::Create("VictoryConffeti", root->transform())
                         ->AddComponent<Engine::ParticleEffect>();
    confetti->loop = false;
    rig->VictoryConffeti.Reset(confetti);

    // The default intro: one shot over its whole length, from ahead of the grid looking back at it.
    Engine::TimelineDirector* intro =
        CinematicIntroControllerZU::MakeStandardIntro(root->transform(), CinematicIntroControllerZU::kStandardIntroSeconds);
    Engine::GameObject* introCamObject = Engine::GameObject::Create("StandardIntroCam", intro->transform());
    auto* introCam = introCamObject->AddComponent<Engine::VirtualCamera>();
    introCam->priority = kFollowPriority;
    // The same point serves as follow and look-at target, so the shot is placed and aimed from
    // wherever SetupStandardIntro puts it.
    introCam->follow = rig->StandardIntroLookAt;
    introCam->lookAt = rig->StandardIntroLookAt;
    // Positive z is ahead of the point, which faces the way the karts do, so the camera sees the
    // grid from the front.
    introCam->followOffset = {0, 2.5f, 9};
    intro->cameraTracks.push_back({"StandardIntroCams", {{0.0f, intro->duration, Engine::Ref<Engine::VirtualCamera>(introCam)}}, {}});
    rig->StandardRaceIntro.Reset(intro);
    return rig;
}

} // namespace ZUProto
