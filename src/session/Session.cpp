#include "session/Session.h"

#include "engine/Journey.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "server/HXServer.h"

Session::Session() = default;
Session::~Session() = default;

HXServer& Session::Server() {
    if (!server_) {
        server_ = std::make_unique<HXServer>();
    }
    return *server_;
}

HXAuth& Session::Auth() {
    if (!auth_) {
        auth_ = std::make_unique<HXAuth>();
    }
    return *auth_;
}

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
