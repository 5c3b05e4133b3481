#include "core/StartupSceneController.h"

#include "battle/BattleSceneRegistry.h"
#include "content/OrvOBBDownloader.h"
#include "core/OrvLogger.h"
#include "core/SceneFlowManager.h"
#include "engine/Platform.h"
#include "social/QFLocalNotificationManager.h"

namespace OrvCore {

void StartupSceneController::Awake() {
    OrvLogger::Instance();
    QFLocalNotificationManager::GetInstance(true, true);
    BattleSceneRegistry::IsDebugBattle = false;
}

void StartupSceneController::OnEnable() {
    alertButtonToken_ = Engine::Platform::alertButtonPressed().Subscribe([this] { Retry(); });
    alertCancelToken_ = Engine::Platform::alertCancelled().Subscribe([this] { Retry(); });
}

void StartupSceneController::OnDisable() {
    Engine::Platform::alertButtonPressed().Unsubscribe(alertButtonToken_);
    Engine::Platform::alertCancelled().Unsubscribe(alertCancelToken_);
}

void StartupSceneController::Start() { EnsureExpansionFile(); }

void StartupSceneController::Retry() { EnsureExpansionFile(); }

void StartupSceneController::EnsureExpansionFile() {
    Engine::Platform::HideProgressDialog();
    Engine::Platform::ShowProgressDialog("", "Downloading OBB...");
    Engine::Ref<StartupSceneController> self(this);
    OrvOBBDownloader::DownloadOBB([self](bool success, const std::string& error) {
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
    shouldStartup = false;
    SceneFlowManager::Instance()->LoadConnectSceneDirect(true);
}

} // namespace OrvCore
