// The race's camera rig: virtual cameras (a follow camera behind the player's kart, a home-screen
// camera, the track's camera cuts, a finish-line camera and a race-over orbit around the player's
// kart) that the rig enables, disables and aims at the race's turning points. Its director shows
// the live one; CameraTurboAdjust bends the follow camera to turbo, corners and jumps.
#pragma once
#include <functional>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Math.h"

namespace Engine {
class Camera;
class ParticleEffect;
class CameraDirector;
class GameObject;
class PathCart;
class TargetGroup;
class TimelineDirector;
class Transform;
class VirtualCamera;
} // namespace Engine

namespace ZUProto {

class RacingGameTrack;
class RacingGameVehicle;
class TrackCameraControl;

class RacingGameVantelCamera : public OrvCore::Singleton<RacingGameVantelCamera> {
public:
    // Priorities of the rig's own cameras: the track's cuts stand over the follow camera, the
    // finish-line camera over the cuts, the race-over orbit over everything.
    static constexpr int kFollowPriority = 10;
    static constexpr int kTrackCutPriority = 15;
    static constexpr int kFinishLinePriority = 20;
    static constexpr int kRaceOverPriority = 30;

    // ---- set on the scene object ----
    float CarRadius = 1.5f;
    float PlayerGroupWeight = 2.0f;
    int TrackCamPriority = kTrackCutPriority;
    Engine::Vector2 FollowCamCycleTime{4, 8};
    float RaceWinSpinTime = 4.0f;
    // The orbit cart's position (0..1 of its path) over the orbit's normalised time.
    Engine::AnimationCurve RaceWinSpinCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Ref<Engine::Camera> RaceCamera;
    Engine::Ref<Engine::VirtualCamera> FollowCam;
    Engine::Ref<Engine::VirtualCamera> HomeScreenCam;
    Engine::Ref<Engine::VirtualCamera> FinishLineCam;
    Engine::Ref<Engine::VirtualCamera> RaceOverCam;
    // Not read by the race.
    std::vector<Engine::Ref<Engine::ParticleEffect>> BoostSpeedLines;
    // Played when the player wins the last quest of a league.
    Engine::Ref<Engine::ParticleEffect> VictoryConffeti;
    // Not read by the race.
    Engine::Ref<Engine::GameObject> CycleCamsParent;
    Engine::Ref<Engine::TargetGroup> RacersGroup;
    Engine::Ref<Engine::TargetGroup> RacersGroupWeighted;
    // The default intro sequence, played by the intro controller.
    Engine::Ref<Engine::TimelineDirector> StandardRaceIntro;
    Engine::Ref<Engine::Transform> StandardIntroLookAt;
    Engine::Ref<Engine::Transform> FinishCamTrack;
    Engine::Ref<Engine::PathCart> FinishCamCart;
    float LookAheadTrackDistance = 10.0f;
    float LookAheadYOffsetRatio = 0.2f;
    float LookAheadMaxVerticalRatio = 0.5f;
    float FarObjectCullDistance = 300.0f;

    // ---- state ----
    Engine::CameraDirector* VantelBrain() const { return brain_.Get(); }
    bool Initialized() const { return mInitialized; }
    bool IsInWinSpin() const { return mIsInWinSpin; }
    bool ShowingFadeScreen() const { return mShowingFadeScreen; }
    Engine::VirtualCamera* CurrentActiveTrackCamera() const { return mCurrentActiveTrackCamera.Get(); }
    // The active camera set's finish-line and race-over cameras when it has them, else the rig's.
    Engine::VirtualCamera* CurrentFinishLineCam() const;
    Engine::VirtualCamera* CurrentRaceOverCam() const;

    // ---- operations ----
    void Initialize(RacingGameTrack* track, const std::vector<RacingGameVehicle*>& cars,
                    Engine::Vector3 trackStartPos, Engine::Quaternion trackStartRot, Engine::Vector3 trackEndPt,
                    Engine::Quaternion trackEndRot);
    void SetupCamerasForRaceStart();
    // A track camera cut; none clears it. During the race-over orbit every cut is none.
    void SetActiveVirtualCamera(Engine::VirtualCamera* cam);
    void EnableFinishLineCam();
    bool IsFinishLineCamEnabled() const;
    void EnableRaceOverCam(bool won);
    void SkipCurrentBlend();
    void SetupStandardIntro();
    void ShowFadeScreen(bool show);
    void PlayVictoryConffeti();
    Engine::GameObject* PlayerStandIn() const;

    // The rig with its director, real camera and cameras, under parent (a root object when none).
    static RacingGameVantelCamera* Build(Engine::Transform* parent = nullptr);

    // After the frame's other work: the groups' facing, the orbit's track point, then the
    // director puts the real camera on the live shot.
    void LateUpdate() override;

private:
    Engine::Routine WinSpin();
    RacingGameVehicle* Player() const;
    bool HomeScreenRace() const;

    Engine::Ref<Engine::CameraDirector> brain_;
    Engine::Ref<TrackCameraControl> mCameraControl;
    Engine::Ref<Engine::VirtualCamera> mCurrentActiveTrackCamera;
    Engine::Ref<Engine::Transform> finishLine_;
    bool mInitialized = false;
    std::vector<Engine::Ref<Engine::Transform>> mCameraFollowTargets;
    std::vector<RacingGameVehicle*> cars_;
    bool mIsInWinSpin = false;
    Engine::RoutineHandle winSpin_;
    bool mShowingFadeScreen = false;
};

} // namespace ZUProto
