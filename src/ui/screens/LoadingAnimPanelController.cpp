/*
 * Shows version and user id while the game starts up. Awake subscribes to scene loads, and Start
 * drops a duplicate panel, makes a root one persistent and shows it in the start-up scene. From
 * then on Update fills in the id once the session has player info, and each scene load either
 * destroys the panel or points its canvas at a camera again.
 */
#include "ui/screens/LoadingAnimPanelController.h"

#include <optional>
#include <string>

#include "core/OrvAndroidPlugin.h"
#include "core/OrvUtils.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/util/Text.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/SessionView.h"
#include "ui/tweens/UITweenController.h"

LoadingAnimPanelController* LoadingAnimPanelController::Build() {
    using namespace ScreenLayout;
    // Above the scenes' screens, as the progress screen it comes with.
    Engine::GameObject* root = ScreenRoot("LoadingAnimPanel", 100);
    auto* controller = root->AddComponent<LoadingAnimPanelController>();
    auto* version = static_cast<Engine::Text*>(
        Label(Box("Version", root->transform(), {-260, -900}, {500, 50}), "", 28));
    version->alignment = Engine::TextAnchor::MiddleLeft;
    auto* user = static_cast<Engine::Text*>(Label(Box("UserID", root->transform(), {260, -900}, {500, 50}), "", 28));
    user->alignment = Engine::TextAnchor::MiddleRight;
    controller->val_Version.Reset(version);
    controller->val_UserID.Reset(user);
    return controller;
}

void LoadingAnimPanelController::Awake() {
    sceneLoadedToken_ = Engine::SceneManager::sceneLoaded().Subscribe(
        [this](Engine::Scene* scene, Engine::LoadSceneMode mode) { LevelLoadedCallback(scene, mode); });
    Singleton::Awake();
}

void LoadingAnimPanelController::OnDestroy() {
    // The handler holds a bare this: left subscribed, it would be called on a destroyed panel at
    // the next scene load.
    Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
    Singleton::OnDestroy();
}

void LoadingAnimPanelController::Start() {
    canvas.Reset(GetComponent<Engine::Canvas>());
    // The count includes this panel, so 2 already means that another one exists.
    if (Engine::FindObjectsOfType<LoadingAnimPanelController>().size() > 1) {
        Destroy(gameObject());
        return;
    }
    if (!transform()->parent()) {
        Engine::DontDestroyOnLoad(gameObject());
    }
    Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    if (active && Engine::EqualsIgnoreCase(active->name(), "StartUpScene")) {
        ShowAnimPanel();
    }
}

void LoadingAnimPanelController::ShowAnimPanel() {
    // A repeated call skips the camera search but still blanks the id, which Update then writes
    // again.
    if (!isShowing) {
        RemapIconToCam();
        isShowing = true;
    }
    if (val_UserID) {
        val_UserID->SetText("");
    }
    tryPopulateUserID = true;
    PopulateVersionNumber();
}

void LoadingAnimPanelController::PopulateVersionNumber() {
    if (val_Version) {
        val_Version->SetText("Version: " + OrvAndroidPlugin::VersionLabel());
    }
}

void LoadingAnimPanelController::Update() {
    SessionView& session = SessionView::Current();
    if (!val_UserID || !tryPopulateUserID || !session.HasPlayerInfo()) {
        return;
    }
    // tryPopulateUserID stays set, so the label follows a change of player and goes blank when
    // there is no id.
    const std::optional<std::string> playerId = session.PlayerId();
    val_UserID->SetText(playerId ? "User ID: " + *playerId : std::string());
}

void LoadingAnimPanelController::LevelLoadedCallback(Engine::Scene* scene, Engine::LoadSceneMode) {
    const std::string& name = scene->name();
    if (name == "FrontEndScene" || name == "BattleScene" || name == "BattleScene_ZU") {
        DestroyAnimPanel();
    } else {
        RemapIconToCam();
    }
}

void LoadingAnimPanelController::DestroyAnimPanel() {
    // A panel whose flag is clear, because it was never shown or SetShowing was called, is left
    // alone.
    if (isShowing) {
        Destroy(gameObject());
    }
}

void LoadingAnimPanelController::RemapIconToCam() {
    canvas.Reset(GetComponent<Engine::Canvas>());
    int layer = Engine::LayerMask::NameToLayer("UI Particle");
    if (Engine::Camera* camera = OrvCore::OrvUtils::FindCameraForLayer(layer)) {
        targetCam.Reset(camera);
    }
    // The "UI" layer is tried only while no camera is held. The layer looked up last is also the
    // one the panel moves to, so with no camera for either name it ends on "UI" with a null world
    // camera.
    if (!targetCam) {
        layer = Engine::LayerMask::NameToLayer("UI");
        if (Engine::Camera* camera = OrvCore::OrvUtils::FindCameraForLayer(layer)) {
            targetCam.Reset(camera);
        }
    }
    if (canvas) {
        canvas->SetWorldCamera(targetCam.Get());
    }
    ScenicExtensions::ChangeLayer(gameObject(), layer);
}

void LoadingAnimPanelController::PlayShowTweens() {
    if (tweenIndex < int(ShowTweens.size())) {
        UITweenController* tween = ShowTweens[std::size_t(tweenIndex)].Get();
        // Advanced before playing, so the callback finds the next entry. With three entries and
        // the second empty, 0 plays, its end steps over 1 and plays 2, and the index stops at 3.
        ++tweenIndex;
        if (!tween) {
            PlayShowTweens(); // a gap in the list is stepped over
        } else {
            Engine::Ref<LoadingAnimPanelController> self(this);
            tween->PlayWithCallback(
                [self] {
                    if (self) {
                        self->PlayShowTweens();
                    }
                },
                true);
        }
    }
}
