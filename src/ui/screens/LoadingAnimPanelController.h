// The start-up panel with the version number and the user id. It comes up in the start-up scene
// and stays across scene changes until the front end or a match is loaded.
#pragma once
#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

class LoadingAnimPanelController : public OrvCore::Singleton<LoadingAnimPanelController> {
public:
    Engine::Ref<Engine::TextLabel> val_Version;
    Engine::Ref<Engine::TextLabel> val_UserID;
    bool tryPopulateUserID = false;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::Camera> targetCam;

    bool IsShowing() const { return isShowing; }
    void SetShowing() { isShowing = false; }
    void ShowAnimPanel();
    // "Version: " + the version a player reads (OrvAndroidPlugin::VersionLabel).
    void PopulateVersionNumber();
    void DestroyAnimPanel();
    void RemapIconToCam();

    // The panel on its own canvas scaled from 1080 x 1920, its two labels along the bottom edge.
    static LoadingAnimPanelController* Build();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LevelLoadedCallback(Engine::Scene* scene, Engine::LoadSceneMode mode);

    bool isShowing = false;
    Engine::SubscriptionToken sceneLoadedToken_ = 0;
};
