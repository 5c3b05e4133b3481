// The front end's camera singletons: the camera that renders the front end's UI canvases (screens
// use it as their world camera and for screen-to-world conversions), a second one of the same
// shape, and a marker of the front-end map.
#pragma once
#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/Object.h"

class FrontEndCameraController : public OrvCore::Singleton<FrontEndCameraController> {
public:
    // The camera on this object, from its start.
    Engine::Ref<Engine::Camera> FrontEndUICam;

    void Start() override { FrontEndUICam.Reset(GetComponent<Engine::Camera>()); }
};

class FrontEndUICameraController : public OrvCore::Singleton<FrontEndUICameraController> {
public:
    Engine::Ref<Engine::Camera> FrontEndUICam;

    void Start() override { FrontEndUICam.Reset(GetComponent<Engine::Camera>()); }
};

// The camera of the front end's screen-space canvases, with both singletons on it: it maps a
// screen point onto the canvases' world one to one (the screens draw as overlays, so it draws
// nothing itself and sees no layer: taps and pictures keep to the cameras that show the scene).
// Gone with the scene that builds it.
class FrontEndUICameraFit : public Engine::Behaviour {
public:
    static Engine::Camera* Build();
    void LateUpdate() override;
};

class FrontEndMapController : public OrvCore::Singleton<FrontEndMapController> {};
