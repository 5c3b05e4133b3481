#include "core/SceneFlowManager.h"

#include <string>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "ui/screens/UIManager.h"

namespace OrvCore {

SceneFlowManager::Scene SceneFlowManager::GetCurrentScene() {
    if (!Engine::Runtime::Current()) {
        return Scene::None;
    }
    Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    if (!active) {
        return Scene::None;
    }
    const std::string& name = active->name();
    struct Entry {
        const char* name;
        Scene scene;
    };
    static const Entry kScenes[] = {
        {"AppReloadScene", Scene::AppReloadScene},
        {"AssetLoaderScene", Scene::AssetLoader},
        {"StartUpScene", Scene::StartUp},
        {"LoadingScreen", Scene::Loading},
        {"ConnectScene", Scene::Connect},
        {"FrontEndScene", Scene::FrontEnd},
        {"BattleScene", Scene::Battle},
    };
    for (const auto& entry : kScenes) {
        if (name == entry.name) {
            return entry.scene;
        }
    }
    return Scene::None;
}

void SceneFlowManager::LoadFrontEndScene() {
    // Every load through the scene flow empties the screen stack first.
    if (UIManager::HasInstance()) {
        UIManager::Instance()->ClearStackImmediate(Scene::FrontEnd);
    }
    Engine::SceneManager::LoadScene("FrontEndScene");
}

} // namespace OrvCore
