/*
 * Fades the icon with a single routine and points its canvas at a suitable camera after each scene
 * load. EnableBusyIcon goes through StartFade, which replaces the running fade; fadingCo holds the
 * current one. The scene event leads through RemapIconToCam to RemapPanelToCam, which updates
 * targetCam, the canvas and the object's layer.
 */
#include "ui/widgets/BusyIcon3DController.h"

#include "core/OrvUtils.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/LayerMask.h"

namespace {
// The render layers the icon can be shown on, most specific first.
constexpr const char* kLayers[] = {"UI ServerLoadingCam", "UI Particle", "UI"};
} // namespace

void BusyIcon3DController::Awake() {
    // The token is kept because OnDestroy needs it to unsubscribe.
    sceneLoadedToken_ =
        Engine::SceneManager::sceneLoaded().Subscribe(this, &BusyIcon3DController::RemapIconToCam);
    Singleton::Awake();
}

void BusyIcon3DController::Start() {
    Engine::DontDestroyOnLoad(gameObject());
    if (Engine::CanvasGroup* group = alphaRoot.Get()) {
        // Sets a hidden starting state; the fade started below activates the object again and
        // brings it up to full alpha.
        group->gameObject()->SetActive(false);
        group->SetAlpha(0.0f);
    }
    StartFade(1.0f);
}

void BusyIcon3DController::OnDestroy() {
    Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
    Singleton::OnDestroy();
}

void BusyIcon3DController::EnableBusyIcon(bool e) {
    StartFade(e ? 1.0f : 0.0f);
}

void BusyIcon3DController::StartFade(float targetAlpha) {
    // Two fades at once could push the alpha in opposite directions and never reach either target.
    StopFade();
    fadingCo = StartRoutine(Fade(targetAlpha));
}

void BusyIcon3DController::StopFade() {
    if (fadingCo) {
        StopRoutine(fadingCo);
    }
    fadingCo = {};
}

// The target must be 0 or 1: from 0, a target of 0.5 would swing between 0.4 and 0.6 without end.
// A full fade takes five steps.
Engine::Routine BusyIcon3DController::Fade(float targetAlpha) {
    Engine::CanvasGroup* group = alphaRoot.Get();
    if (!group) {
        fadingCo = {};
        co_return;
    }
    group->gameObject()->SetActive(true);
    // The group can be destroyed between frames, so it is tested through a reference after each
    // wait.
    Engine::Ref<Engine::CanvasGroup> alpha(group);
    while (alpha && alpha->alpha() != targetAlpha) {
        // The group clamps to 0..1, so the steps land exactly on the targets 0 and 1.
        alpha->SetAlpha(alpha->alpha() + (targetAlpha > alpha->alpha() ? kFadeStep : -kFadeStep));
        co_await Engine::NextFrame{};
    }
    if (alpha && alpha->alpha() == 0.0f) {
        alpha->gameObject()->SetActive(false);
    }
    fadingCo = {};
}

void BusyIcon3DController::RemapPanelToCam() {
    auto* ownCanvas = GetComponent<Engine::Canvas>();
    int layer = Engine::LayerMask::NameToLayer("UI");
    bool first = true;
    for (const char* name : kLayers) {
        // The first layer is tried even when a camera is already held; later ones only while there
        // is none. If just "UI Particle" has a camera, the loop stops before "UI" and layer keeps
        // the particle layer's index.
        if (!first && targetCam) {
            break;
        }
        first = false;
        layer = Engine::LayerMask::NameToLayer(name);
        // A layer the project does not name has no camera.
        if (layer < 0) {
            continue;
        }
        if (Engine::Camera* camera = OrvCore::OrvUtils::FindCameraForLayer(layer)) {
            targetCam.Reset(camera);
        }
    }
    if (ownCanvas) {
        ownCanvas->SetWorldCamera(targetCam.Get());
    }
    // A negative index means the last name tried is not a known layer, so the object stays where
    // it is.
    if (layer >= 0) {
        ScenicExtensions::ChangeLayer(gameObject(), layer);
    }
}

void BusyIcon3DController::RemapIconToCam(Engine::Scene* scene, Engine::LoadSceneMode mode) {
    (void)scene;
    (void)mode;
    RemapPanelToCam();
}

Engine::Camera* BusyIcon3DController::FindCameraForLayer(int layer) {
    return OrvCore::OrvUtils::FindCameraForLayer(layer);
}

Engine::Camera* BusyIcon3DController::FindCameraForLayer(int layer,
                                                         const std::vector<Engine::Camera*>* cameras) {
    if (!cameras) {
        return nullptr;
    }
    // List order decides between several matching cameras, and empty entries are skipped.
    for (Engine::Camera* camera : *cameras) {
        if (camera && camera->SeesLayer(layer)) {
            return camera;
        }
    }
    return nullptr;
}
