/*
 * Spreads the start-up over the component's callbacks: Awake prepares the managers, Start begins
 * the download, and the download's callback only raises a flag that Update consumes. Both alert
 * events lead back to the download through Retry, so a failure can repeat until one attempt
 * succeeds.
 */
#include "core/StartupSceneController.h"

#include "core/GameHost.h"
#include "core/OrvLogger.h"
#include "core/PerfSwitchController.h"
#include "core/SceneFlowManager.h"
#include "engine/util/Log.h"
#include "engine/platform/Platform.h"

namespace OrvCore {

void StartupSceneController::Awake() {
    OrvLogger::Instance();
    GetGameHost().StartEarlyManagers();
}

void StartupSceneController::OnEnable() {
    // The handlers capture a bare this, so OnDisable has to remove both by their tokens before the
    // component goes away.
    alertButtonToken_ = Engine::Platform::alertButtonPressed().Subscribe([this] { Retry(); });
    alertCancelToken_ = Engine::Platform::alertCancelled().Subscribe([this] { Retry(); });
}

void StartupSceneController::OnDisable() {
    Engine::Platform::alertButtonPressed().Unsubscribe(alertButtonToken_);
    Engine::Platform::alertCancelled().Unsubscribe(alertCancelToken_);
}

void StartupSceneController::Start() {
    EnsureExpansionFile();
}

void StartupSceneController::Retry() {
    EnsureExpansionFile();
}

void StartupSceneController::EnsureExpansionFile() {
    Engine::Platform::HideProgressDialog();
    Engine::Platform::ShowProgressDialog("", "Downloading OBB...");
    // The download can end after this component is gone. The callback therefore holds a Ref and
    // tests it before doing anything else.
    Engine::Ref<StartupSceneController> self(this);
    GetGameHost().DownloadExpansionFile([self](bool success, const std::string& error) {
        if (!self) {
            return;
        }
        Engine::Platform::HideProgressDialog();
        if (!success) {
            Engine::Debug::LogError(error);
            // The player can only retry: either answer of the alert starts the step again.
            Engine::Platform::ShowAlert("OBB download failed.", error, "Retry");
            return;
        }
        self->shouldStartup = true;
    });
}

void StartupSceneController::Update() {
    if (!shouldStartup) {
        return;
    }
    // Cleared before the work, so one successful download starts the game once even if Update runs
    // again before the scene changes.
    shouldStartup = false;
    PerfSwitchController::Instance()->PerfSwitchInit();
    SceneFlowManager::Instance()->LoadConnectSceneDirect(true);
}

} // namespace OrvCore
