// The one persistent busy (spinner) icon: it fades in and out in steps of 0.2 alpha per frame
// while the game waits, and after every scene load moves its canvas to a camera that shows one of
// the UI layers.
#pragma once
#include <vector>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Scene.h"
#include "engine/ui/Canvas.h"

class BusyIcon3DController : public OrvCore::Singleton<BusyIcon3DController> {
public:
    static constexpr float kFadeStep = 0.2f;

    // The icon's art; the code does not touch it.
    Engine::Ref<Engine::GameObject> busyIconRoot;
    Engine::Ref<Engine::GameObject> spinningRoot;
    // Its alpha fades the icon.
    Engine::Ref<Engine::CanvasGroup> alphaRoot;
    Engine::RoutineHandle fadingCo;
    // Not read: the canvas on the icon's own object is used.
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::Camera> targetCam;

    // Fades to alpha 1 or 0.
    void EnableBusyIcon(bool e);
    void StartFade(float targetAlpha);
    void StopFade();

    // Chooses the camera for the icon's canvas and moves the icon to that camera's layer.
    void RemapPanelToCam();
    void RemapIconToCam(Engine::Scene* scene, Engine::LoadSceneMode mode);

    // The first camera whose culling mask has the layer's bit; none for a missing list.
    static Engine::Camera* FindCameraForLayer(int layer);
    static Engine::Camera* FindCameraForLayer(int layer, const std::vector<Engine::Camera*>* cameras);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine Fade(float targetAlpha);
    Engine::SubscriptionToken sceneLoadedToken_ = 0;
};
