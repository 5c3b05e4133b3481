#include "core/StartupSceneController.h"

#include "battle/BattleSceneRegistry.h"
#include "content/OrvLODConfigManager.h"
#include "content/OrvMemoryManager.h"
#include "content/OrvOBBDownloader.h"
#include "content/OrvRuntimeLODManager.h"
#include "core/OrvLogger.h"
#include "core/PerfSwitchController.h"
#include "core/SceneFlowManager.h"
#include "engine/Platform.h"
#include "social/QFLocalNotificationManager.h"

namespace OrvCore {

void StartupSceneController::Awake() {
    OrvLogger::Instance();
    // The memory manager gets an object of its own, outside the shared singleton parent.
    OrvMemoryManager::GetInstance(true, false);
    QFLocalNotificationManager::GetInstance(true, true);
    if (OrvRuntimeLODManager* lod = OrvRuntimeLODManager::Instance()) {
        lod->SetQualityLevelVRN();
        if (OrvLODConfigManager* config = OrvLODConfigManager::Entity()) {
            // Once per configuration manager, however often the start-up scene runs.
            static Engine::Ref<OrvLODConfigManager> subscribed;
            static Engine::SubscriptionToken token = 0;
            if (subscribed == config) {
                config->OnLODConfigChange.Unsubscribe(token);
            }
            subscribed.Reset(config);
            Engine::Ref<OrvRuntimeLODManager> runtimeLod(lod);
            token = config->OnLODConfigChange.Subscribe([runtimeLod] {
                if (runtimeLod) {
                    runtimeLod->SetQualityLevelVRN();
                }
            });
        }
    }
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

void StartupSceneController::Start() {
    EnsureExpansionFile();
}

void StartupSceneController::Retry() {
    EnsureExpansionFile();
}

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
    PerfSwitchController::Instance()->PerfSwitchInit();
    SceneFlowManager::Instance()->LoadConnectSceneDirect(true);
}

} // namespace OrvCore
