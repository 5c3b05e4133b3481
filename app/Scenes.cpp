#include "Scenes.h"

#include "core/FPSRecorder.h"
#include "core/MainThread.h"
#include "core/PersistentObject.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Camera.h"
#include "engine/ui/EventSystem.h"
#include "services/QFAnalyticsManager.h"
#include "session/ConnectScreenController.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"

namespace QuillfenApp {

namespace {
// The managers that live for the whole run sit under one persistent root, made by the first
// scene of a run; a later copy of it destroys itself.
void BuildPersistentManagers() {
    auto* root = Engine::GameObject::Create("PersistentManagers");
    root->tag = "Persistent";
    root->AddComponent<OrvCore::PersistentObject>();
    auto add = [root](const char* name) { return Engine::GameObject::Create(name, root->transform()); };
    add("MainThread")->AddComponent<OrvCore::MainThread>();
    add("FPSRecorder")->AddComponent<OrvCore::FPSRecorder>();
    add("AnalyticsManager")->AddComponent<QFAnalyticsManager>();
    // The screen stack, the back key and the popups live for the whole run, as does the event
    // system that turns touches into taps on them.
    auto* events = add("EventSystem");
    events->AddComponent<Engine::EventSystem>();
    events->AddComponent<Engine::StandaloneInputModule>();
    add("PopupCamera")->AddComponent<Engine::Camera>(); // the camera screens' canvases are bound to
    add("BackButtonManager")->AddComponent<BackButtonManager>();
    add("UIManager")->AddComponent<UIManager>();
    PopupLayouts::BuildSimplePopup(root->transform());
}
} // namespace

void RegisterScenes() {
    using Engine::SceneManager::RegisterScene;
    RegisterScene("AssetLoaderScene", [](Engine::Scene&) { BuildPersistentManagers(); });
    RegisterScene("StartUpScene", nullptr);
    // The start-up session and its connect screen.
    RegisterScene("ConnectScene", &ConnectScreenController::BuildScene);
    RegisterScene("LoadingScreen", nullptr);
    RegisterScene("FrontEndScene", nullptr);
    RegisterScene("BattleScene", nullptr);
    RegisterScene("AppReloadScene", nullptr);
}

} // namespace QuillfenApp
