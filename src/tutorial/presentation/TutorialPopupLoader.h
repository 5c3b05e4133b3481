// Keeps the tutorial panel of the scene: made from its template, under the loader, on first use,
// and drawn by the scene's tutorial camera when the scene gives one.
#pragma once
#include <string>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/Object.h"

class TutorialPanel;

class TutorialPopupLoader : public OrvCore::Singleton<TutorialPopupLoader> {
public:
    static constexpr const char* kSortingLayer = "UI Menus";

    std::string prefabName;
    Engine::Ref<Engine::Camera> TutorialCameraFromScene;
    Engine::Ref<TutorialPanel> theController;

    TutorialPopupLoader();
    // The panel, made on the first call; none when the template cannot be had.
    TutorialPanel* GetController();
    // The panel goes; the next GetController makes a new one.
    void DestroyController();
};
