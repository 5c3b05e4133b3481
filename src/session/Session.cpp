#include "session/Session.h"

#include "engine/Journey.h"
#include "engine/Log.h"
#include "engine/Scene.h"

void Session::ReloadGame() {
    reloadRequested = false;
    ++ReloadGameCalls;
    Engine::Journey::Log("reload game");
    if (Engine::SceneManager::GetBuildIndexByName("AppReloadScene") >= 0) {
        Engine::SceneManager::LoadScene("AppReloadScene");
    } else {
        Engine::Debug::LogWarning("Session.ReloadGame: \"AppReloadScene\" is not in the build list");
    }
}
