// A rig of plain cameras, one per viewing mode, that follows a target, orbits it or holds fixed
// views, and blends between modes through a transition camera. The race's own camera work goes
// through the virtual-camera rig; nothing in the race drives this one.
#pragma once
#include <vector>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Math.h"

namespace ZUProto {

class RacingGameCamera : public OrvCore::OrvSingleton<RacingGameCamera> {
public:
    enum class CameraMode { Follow = 0, Orbit = 1, LowFront = 2, LowRear = 3, Overhead = 4 };

    // Moves go this share of the way to their goal each frame, turns the other share.
    static constexpr float kMoveRate = 0.995f;
    static constexpr float kTurnRate = 0.92f;

    // One per mode, indexed by the mode.
    std::vector<Engine::Ref<Engine::Camera>> cameras;
    // The boost look: no operation reads it.
    float boostFOVAmount = -15, boostMoveBackAmount = -5;
    float beginBoostTransitionTime = 0.5f, endBoostTransitionTime = 0.5f;
    Engine::AnimationCurve beginBoostCurve, endBoostCurve;
    std::vector<Engine::Ref<Engine::GameObject>> speedLines;
    Engine::Ref<Engine::Transform> target;
    CameraMode cameraMode = CameraMode::Follow;
    float orbitSpeed = 45;
    bool follow = true;
    std::vector<Engine::Vector3> cameraOffsets;

    // Saves every camera's pose and field of view as its defaults (once, when the rig is made;
    // the rig's first Init or frame does it when the cameras were set after).
    void SaveDefaults();
    void Init();
    void SetCameraMode(CameraMode mode, float transitionDuration);
    void MoveCameraTo(Engine::Transform* trackOrigin, Engine::Vector3 trackEndPt, Engine::Quaternion trackEndRot);
    void ShowSpeedLines(bool show);
    Engine::Camera* GetCamera(CameraMode mode) const;
    Engine::Vector3 GetDefaultPosition(CameraMode mode) const;
    Engine::Vector3 GetPosition() const { return GetPosition(camera()); }
    Engine::Quaternion GetRotation() const { return GetRotation(camera()); }
    static Engine::Vector3 GetPosition(const Engine::Camera* c);
    static Engine::Quaternion GetRotation(const Engine::Camera* c);
    Engine::Camera* camera() const { return GetCamera(cameraMode); }
    void AcquireTarget() {}
    void UpdateCameraBoost() {}
    // One frame of the rig (its per-frame call runs it).
    void Step(float dt);

    Engine::Camera* TransitionCamera() const { return transitionCamera.Get(); }
    bool InTransition() const { return transitionStartTime >= 0; }
    float OrbitAngle() const { return orbitAngle; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void SetupCameras();
    void TransitionStep();
    // Moves and turns a camera towards a pose at the rig's rates.
    static void MoveTowards(Engine::Transform* t, Engine::Vector3 goal, float rate);
    static void TurnTowards(Engine::Transform* t, Engine::Quaternion goal, float rate);

    std::vector<Engine::Vector3> defaultPositions;
    std::vector<Engine::Quaternion> defaultRotations;
    std::vector<float> defaultFOVs;
    float orbitAngle = 0;
    float transitionStartTime = -1, transitionDuration = 0;
    Engine::Ref<Engine::Camera> transitionFromCamera, transitionCamera;
    float boostFOV = 0;
    Engine::Vector3 boostOffset;
    bool boostActive = false;
    float boostTime = 0;
    bool saved_ = false;
};

} // namespace ZUProto
