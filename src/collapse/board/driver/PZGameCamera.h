// The camera that looks at a match-3 board, shared by the boards: it keeps its copy cameras
// aligned with itself and tells a board that waits for it when its camera is ready. And the
// component that shrinks a board on screens narrower than a reference ratio.
#pragma once
#include <functional>
#include <vector>

#include "engine/components/Camera.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

class PZGameCamera : public Engine::Behaviour {
public:
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 284.16f;

    // The stored instance; when none, the first one in the scene.
    static PZGameCamera* Instance();

    // With a board waiting and a camera: gotBounds is whether the camera has a size, and when
    // it has, the board hears that the camera is ready.
    void Setup();
    Engine::Camera* theCamera() const { return theCamera_.Get(); }
    void SetTheCamera(Engine::Camera* camera) { theCamera_ = camera; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    std::vector<Engine::Ref<Engine::Camera>> copies;
    // The classic board that waits for the camera, and how it is told the camera is ready; the
    // classic board puts both here as it wakes. A collapse board does not wait for it (none).
    Engine::Ref<Engine::Behaviour> board;
    std::function<void()> boardCameraSetupDone;
    bool gotBounds = false;

private:
    Engine::Ref<Engine::Camera> theCamera_;
};

class ScaleGameBoardForThinScreens : public Engine::Behaviour {
public:
    void Awake() override;
    // Shrinks by screen ratio / reference ratio when the screen is narrower than the reference.
    void FixScale();
    void RestoreOriginalScale();
    void CopyScale(const ScaleGameBoardForThinScreens* other);

    Engine::Vector2 ReferenceAspectRatio{9, 16};
    Engine::Vector3 originalScale{1, 1, 1};
    float originalHeight = 0;
};
