#include "core/OrvSceneManager.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"

std::string OrvSceneManager::CurrentLevelName() {
    if (!currentLevelName.empty()) {
        return currentLevelName;
    }
    if (Engine::Runtime::Current()) {
        if (Engine::Scene* scene = Engine::SceneManager::GetActiveScene()) {
            return scene->name();
        }
    }
    return {};
}
