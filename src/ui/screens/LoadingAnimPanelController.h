// The start-up panel with the version number and the user id. It comes up in the start-up scene
// and stays across scene changes until the front end or a match is loaded.
#pragma once
#include <vector>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"

class LoadingAnimPanelController : public OrvCore::Singleton<LoadingAnimPanelController> {
public:
    // The logos per language; the layout's, not switched by the code.
    Engine::Ref<Engine::GameObject> GameLogo_EN, GameLogo_KO, GameLogo_JA;
    // Played one after another by PlayShowTweens.
    std::vector<Engine::Ref<UITweenController>> ShowTweens;
    Engine::Ref<UITweenController> HideTween; // not used by the code
    int tweenIndex = 0;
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
    // Plays the next show tween, which plays the one after it when it ends, until none is left.
    // Nothing in the code starts it.
    void PlayShowTweens();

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
