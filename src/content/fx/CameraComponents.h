// Small components on models and cameras: a shadow blob kept under a character's root bone, a
// camera whose picture refreshes only every few frames, one whose picture stands still, a camera's
// full-screen effects and colour overlay, and the race camera's shake on a failed quick-time tap.
#pragma once
#include <memory>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/components/CameraShake.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Animator;
class Camera;
class RenderTexture;
class Transform;
} // namespace Engine

// Keeps the blob at its own height under the root bone, shown while the character's animator runs.
class ShadowBlobScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> CharTr;
    Engine::Ref<Engine::Animator> mCharAnim;
    Engine::Ref<Engine::GameObject> ShadowPlane;
    Engine::Ref<Engine::Transform> mRootBone;
    float originalPosY = 0;

    void Start() override;
    void Update() override;
    // Turns the blob to its parent's rotation.
    void OrvUpdate();
};

enum class CameraBlitMode { Blit = 0, Skip = 1 };

// Blit: the camera's picture is copied out only every everyNframe frames, so the view stands
// still in between. Skip: the camera draws by itself no more, but once every everyNframe / 60 s.
class CameraBlits : public Engine::Behaviour, public Engine::CameraImageStep {
public:
    int everyNframe = 20;
    std::shared_ptr<Engine::RenderTexture> mSavedTexture;
    CameraBlitMode Mode = CameraBlitMode::Blit;
    float elapsed = 0;
    Engine::Ref<Engine::Camera> cam;
    // Pictures the camera was let draw in Skip mode.
    int rendersAsked = 0;

    void Start() override;
    void Update() override;
    // Blit mode: the saved picture, refreshed from the drawn one on frames that are a multiple of
    // everyNframe. Skip mode passes the drawn picture on as it is.
    std::shared_ptr<Engine::RenderTexture> OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& drawn) override;
};

// Passes nothing of its camera's picture on while enabled.
class CameraFreezer : public Engine::Behaviour, public Engine::CameraImageStep {
public:
    Engine::Ref<Engine::Camera> cam;
    std::shared_ptr<Engine::RenderTexture> mSavedTexture;
    int everyNframe = 20;
    bool freeze = false;

    void Start() override;
    std::shared_ptr<Engine::RenderTexture> OnRenderImage(const std::shared_ptr<Engine::RenderTexture>&) override {
        return nullptr;
    }
};

// A camera's stack of full-screen effects (bloom, grading and the like), as data: while it is
// enabled the camera's picture would get them. Nothing is drawn.
class CameraPostEffects : public Engine::Behaviour {};

// A flat colour laid over a camera's picture; its colour (alpha included) is what a renderer would
// blend over the frame. Nothing is drawn.
class ScreenColorOverlay : public Engine::Behaviour {
public:
    Engine::Color color = Engine::Color::white();
};

// Found through the scene search rather than registered on waking.
class VantelScreenShake : public OrvCore::Singleton<VantelScreenShake> {
public:
    Engine::Ref<Engine::CameraShakeEmitter> impulseSource;

    void Awake() override;
    // One shake, when the race shows a failed quick-time tap.
    void QTEFailScreenShake();
};
