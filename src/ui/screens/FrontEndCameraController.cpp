#include "ui/screens/FrontEndCameraController.h"

#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"

Engine::Camera* FrontEndUICameraFit::Build() {
    Engine::GameObject* object = Engine::GameObject::Create("FrontEndUICamera");
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->cullingMask = 0;
    object->AddComponent<FrontEndUICameraFit>()->LateUpdate();
    // Screens set up before the controllers' start already find the camera.
    object->AddComponent<FrontEndCameraController>()->FrontEndUICam.Reset(camera);
    object->AddComponent<FrontEndUICameraController>()->FrontEndUICam.Reset(camera);
    return camera;
}

void FrontEndUICameraFit::LateUpdate() {
    Engine::Camera* camera = GetComponent<Engine::Camera>();
    if (!camera) {
        return;
    }
    // An overlay canvas's world is in screen pixels: the view is the screen, centred on it.
    const float w = float(Engine::Screen::width()), h = float(Engine::Screen::height());
    camera->orthographicSize = h / 2;
    transform()->SetPosition({w / 2, h / 2, -100});
}
