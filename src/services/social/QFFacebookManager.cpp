#include "services/social/QFFacebookManager.h"

#include <string>

#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"

QFFacebookManager* QFFacebookManager::Instance() {
    return dynamic_cast<QFFacebookManager*>(OrvFacebookManager::GetInstance<QFFacebookManager>(true, true));
}

void QFFacebookManager::Init() {
    // The kit answers on the main thread, so the routine can start right away.
    Engine::Ref<QFFacebookManager> self(this);
    OrvFacebookManager::Init([self] {
        if (QFFacebookManager* manager = self.Get()) {
            manager->StartRoutine(manager->StartUpRoutine());
        }
    });
}

Engine::Routine QFFacebookManager::StartUpRoutine() {
    if (!PlayerInfoScript::HasInstance()) {
        Engine::Debug::LogError("no saved-state holder: the login cannot start");
        co_return;
    }
    PlayerInfoScript* holder = PlayerInfoScript::Instance();
    std::string& name = holder->SaveData.PlayerData->PlayerName;
    if (name.rfind("fb_", 0) == 0) {
        Engine::Debug::Log("the saved player name is a social alias; the device gets a new one");
        name = PlayerInfoScript::GenerateNewPlayerName();
    }
    while (!(PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->PlatformIDReady)) {
        co_await Engine::NextFrame{};
    }
    PlayerInfoScript::Instance()->DoLogin();
    if (!IsLoggedIn()) {
        co_return;
    }
    while (!(SessionManager::HasInstance() && SessionManager::Instance()->IsLoggedIn())) {
        co_await Engine::NextFrame{};
    }
    const Session* session = SessionManager::Instance()->session.get();
    if (session && session->authMethod != "fb") {
        Engine::Debug::Log("the server logged this account in by \"" + session->authMethod +
                           "\", not by its social login: the social login ends");
        Logout();
    }
}
