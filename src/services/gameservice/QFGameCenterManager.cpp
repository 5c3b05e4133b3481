#include "services/gameservice/QFGameCenterManager.h"

#include "engine/platform/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/platform/SettingsStore.h"
#include "server/HXServer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"

QFGameCenterManager* QFGameCenterManager::Instance() {
    return dynamic_cast<QFGameCenterManager*>(OrvGameCenterManager::FindInstance());
}

void QFGameCenterManager::Start() {
    // A second manager (a later load of the scene that places it) gives way to the first.
    if (OrvGameCenterManager* first = OrvGameCenterManager::FindInstance(); first && first != this) {
        Destroy(gameObject());
        return;
    }
    // A value that does not read as a whole number is none the player chose: it counts as absent.
    const bool readable =
        Engine::SettingsStore::GetInt(USING_KEY, 0) == Engine::SettingsStore::GetInt(USING_KEY, 1);
    if (!Engine::SettingsStore::HasKey(USING_KEY) || !readable) {
        if (Engine::SettingsStore::HasKey(USING_KEY)) {
            Engine::Debug::LogWarning(std::string(USING_KEY) +
                                      " does not hold a whole number; it is set to 1");
        }
        Engine::SettingsStore::SetInt(USING_KEY, 1);
        Engine::SettingsStore::Save();
    }
    Engine::DontDestroyOnLoad(gameObject());
    OrvGameCenterManager::Start();
    StartRoutine(StartUp());
}

Engine::Routine QFGameCenterManager::StartUp() {
    co_await Engine::NextFrame{};
    if (Engine::SettingsStore::GetInt(USING_KEY, 1) > 0) {
        Init();
    } else {
        Engine::Debug::Log(std::string(USING_KEY) + " is 0: no game-service sign-in at start-up");
    }
    if (!cPlatformSignInCheck.IsRunning()) {
        cPlatformSignInCheck = StartRoutine(PlatformSignInCheck());
    }
}

void QFGameCenterManager::UserAuthenticatedCallback(bool success) {
    Engine::Debug::Log(std::string("UserAuthenticatedCallback success=") + (success ? "True" : "False"));
    // A failure to reach the service is not the player's choice: only a decline turns the
    // start-up sign-in off.
    if (success) {
        Engine::SettingsStore::SetInt(USING_KEY, 1);
    } else if (LastAnswerWasDecline()) {
        Engine::SettingsStore::SetInt(USING_KEY, 0);
    }
    Engine::SettingsStore::Save();
    OrvGameCenterManager::UserAuthenticatedCallback(success);
}

bool QFGameCenterManager::SignOut() {
    if (!OrvGameCenterManager::SignOut()) {
        return false;
    }
    Engine::SettingsStore::SetInt(USING_KEY, 0);
    Engine::SettingsStore::Save();
    return true;
}

Engine::Routine QFGameCenterManager::PlatformSignInCheck() {
    while (!(SessionManager::HasInstance() && SessionManager::Instance()->IsReady())) {
        co_await Engine::NextFrame{};
    }
    while (true) {
        co_await Engine::WaitForSeconds{PLATFORM_ID_REPORT_SECONDS};
        ReportPlatformID();
    }
}

void QFGameCenterManager::ReportPlatformID() {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    HXServer* server = HXServer::ForCurrentSession();
    if (!holder || !holder->SaveData.PlayerData || !server || reportInFlight_) {
        return;
    }
    // Every player name is reported, the game's own (device ids with "-") as much as others.
    QFPlayerData& player = *holder->SaveData.PlayerData;
    const std::string id = GetPlatformID();
    const bool ios = Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer;
    if (id == (ios ? player.GC_ID : player.GPS_ID)) {
        return;
    }
    reportInFlight_ = true;
    Engine::Ref<QFGameCenterManager> self(this);
    auto done = [self, id, ios](const Engine::Json::Object*, int status) {
        QFGameCenterManager* manager = self.Get();
        if (!manager) {
            return;
        }
        manager->reportInFlight_ = false;
        PlayerInfoScript* h = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        if (status != 200 || !h || !h->SaveData.PlayerData) {
            return;
        }
        (ios ? h->SaveData.PlayerData->GC_ID : h->SaveData.PlayerData->GPS_ID) = id;
    };
    if (ios) {
        server->ReportPlatformID(player.PlayerName, id, player.GPS_ID, done);
    } else {
        server->ReportPlatformID(player.PlayerName, player.GC_ID, id, done);
    }
}
