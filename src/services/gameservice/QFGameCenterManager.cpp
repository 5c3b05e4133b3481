/*
 * Signs the player in at start-up when the stored choice allows it, opens the achievements screen,
 * and sends the platform id to the game server when it differs from the one in the player data.
 * Start settles the stored choice and launches StartUp, which waits a frame, signs in if wanted
 * and then starts the endless PlatformSignInCheck loop. Two stored keys work together: USING_KEY
 * decides whether StartUp calls Init, and DECLINE_KEY whether SignIn may prompt.
 */
#include "services/gameservice/QFGameCenterManager.h"

#include "engine/platform/Application.h"
#include "engine/objects/GameObject.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/platform/SettingsStore.h"
#include "server/HXServer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/widgets/KQWaitIndicator.h"

QFGameCenterManager* QFGameCenterManager::Instance() {
    // The cast gives null both when no manager exists and when the one found is of another class,
    // so callers have to test the result.
    return dynamic_cast<QFGameCenterManager*>(OrvGameCenterManager::FindInstance());
}

void QFGameCenterManager::Start() {
    // A second manager (a later load of the scene that places it) gives way to the first.
    if (OrvGameCenterManager* first = OrvGameCenterManager::FindInstance(); first && first != this) {
        // Leaving here keeps the duplicate from touching the stored choice and from starting a
        // second report loop.
        Destroy(gameObject());
        return;
    }
    // A value that does not read as a whole number is none the player chose: it counts as absent.
    const bool readable =
        Engine::SettingsStore::GetInt(USING_KEY, 0) == Engine::SettingsStore::GetInt(USING_KEY, 1);
    // The two reads differ only in their fallback: a stored 5 gives 5 and 5, while an unreadable
    // value gives 0 and 1, and that mismatch marks it.
    if (!Engine::SettingsStore::HasKey(USING_KEY) || !readable) {
        if (Engine::SettingsStore::HasKey(USING_KEY)) {
            Engine::Debug::LogWarning(std::string(USING_KEY) +
                                      " does not hold a whole number; it is set to 1");
        }
        Engine::SettingsStore::SetInt(USING_KEY, 1);
        Engine::SettingsStore::Save();
    }
    Engine::DontDestroyOnLoad(gameObject());
    // The base makes the platform service active; until then IsSignedIn is false, so this comes
    // before the routine that signs in.
    OrvGameCenterManager::Start();
    StartRoutine(StartUp());
}

Engine::Routine QFGameCenterManager::StartUp() {
    // An attempt can end inside SignIn itself. The wait lets objects started in the same frame
    // subscribe to OnLoginResponse first.
    co_await Engine::NextFrame{};
    if (Engine::SettingsStore::GetInt(USING_KEY, 1) > 0) {
        Init();
    } else {
        Engine::Debug::Log(std::string(USING_KEY) + " is 0: no game-service sign-in at start-up");
    }
    // Started whatever the stored choice is, since the player can still sign in later. The test
    // prevents a second loop.
    if (!cPlatformSignInCheck.IsRunning()) {
        cPlatformSignInCheck = StartRoutine(PlatformSignInCheck());
    }
}

void QFGameCenterManager::UserAuthenticatedCallback(bool success) {
    Engine::Debug::Log(std::string("UserAuthenticatedCallback success=") + (success ? "True" : "False"));
    // Stored before the base raises OnLoginResponse, so handlers read the new choice. A failed
    // answer stores 0, and the next StartUp then skips Init.
    Engine::SettingsStore::SetInt(USING_KEY, success ? 1 : 0);
    Engine::SettingsStore::Save();
    OrvGameCenterManager::UserAuthenticatedCallback(success);
}

bool QFGameCenterManager::SignOut() {
    // A sign-out that did not happen leaves the stored choice as it was.
    if (!OrvGameCenterManager::SignOut()) {
        return false;
    }
    Engine::SettingsStore::SetInt(USING_KEY, 0);
    Engine::SettingsStore::Save();
    return true;
}

void QFGameCenterManager::ShowAchievementsUI() {
    if (IsSignedIn()) {
        Engine::GameServicePlatform::OpenAchievements();
        return;
    }
    // On iOS no sign-in is started from here; the player only gets the message.
    if (Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer) {
        ShowNotSignedInMessage();
        return;
    }
    // Removing first leaves one subscription however often the screen is asked for, so one answer
    // opens it once.
    OnLoginResponse.Unsubscribe(this, &QFGameCenterManager::OnAchievementsSignIn);
    OnLoginResponse.Subscribe(this, &QFGameCenterManager::OnAchievementsSignIn);
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->Show();
    }
    // Comes last because the attempt can end within this call: the handler must already be
    // subscribed and the indicator shown, or it would stay up.
    SignIn();
}

void QFGameCenterManager::OnAchievementsSignIn(bool success) {
    // The subscription serves one attempt; if it stayed, a later sign-in from elsewhere would open
    // the achievements screen.
    OnLoginResponse.Unsubscribe(this, &QFGameCenterManager::OnAchievementsSignIn);
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->Hide();
    }
    if (success) {
        Engine::GameServicePlatform::OpenAchievements();
    } else {
        ShowNotSignedInMessage();
    }
}

void QFGameCenterManager::ShowNotSignedInMessage() {
    Engine::Debug::LogWarning("achievements: not signed in to the game service");
    const bool ios = Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer;
    const std::string service = OrvCore::OrvLocalization::Get(ios ? "!!GAME_CENTER" : "!!GOOGLE_PLAY");
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            Engine::Format(OrvCore::OrvLocalization::Get("!!ACHIEVEMENTS_NOT_LOGGED_IN_TITLE"), service),
            Engine::Format(OrvCore::OrvLocalization::Get("!!ACHIEVEMENTS_NOT_LOGGED_IN_BODY"), service));
    }
    // The iOS path gets here without an attempt, so the key is stored here as well. After a failed
    // attempt this runs inside OnLoginResponse, before callOnLoginResponse makes its own check.
    if (!Engine::SettingsStore::HasKey(DECLINE_KEY)) {
        Engine::SettingsStore::SetInt(DECLINE_KEY, 1);
        Engine::SettingsStore::Save();
    }
}

Engine::Routine QFGameCenterManager::PlatformSignInCheck() {
    while (!(SessionManager::HasInstance() && SessionManager::Instance()->IsReady())) {
        co_await Engine::NextFrame{};
    }
    while (true) {
        // The wait comes first, so the first report is tried 30 game seconds after the session is
        // ready.
        co_await Engine::WaitForSeconds{PLATFORM_ID_REPORT_SECONDS};
        ReportPlatformID();
    }
}

void QFGameCenterManager::ReportPlatformID() {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    HXServer* server = HXServer::ForCurrentSession();
    // Giving up here loses nothing: the next round of the loop tries again. The flag keeps a slow
    // reply from overlapping with a second report.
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
    // Set before the request goes out, so that a reply, however early, clears it and not the other
    // way round.
    reportInFlight_ = true;
    Engine::Ref<QFGameCenterManager> self(this);
    // The id and platform are captured by value, so the reply stores what was sent. The player
    // data is looked up again, as it may have been replaced meanwhile.
    auto done = [self, id, ios](const Engine::Json::Object*, int status) {
        QFGameCenterManager* manager = self.Get();
        if (!manager) {
            return;
        }
        // Cleared for any status; otherwise one failed request would stop the reports for as long
        // as this manager lives.
        manager->reportInFlight_ = false;
        PlayerInfoScript* h = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        // Without a 200 the stored id stays old, so the next check still sees a difference and
        // sends again.
        if (status != 200 || !h || !h->SaveData.PlayerData) {
            return;
        }
        (ios ? h->SaveData.PlayerData->GC_ID : h->SaveData.PlayerData->GPS_ID) = id;
    };
    // The server takes both ids: the current platform's is the fresh one, the other is passed on
    // as stored.
    if (ios) {
        server->ReportPlatformID(player.PlayerName, id, player.GPS_ID, done);
    } else {
        server->ReportPlatformID(player.PlayerName, player.GC_ID, id, done);
    }
}
