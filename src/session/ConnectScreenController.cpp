/*
 * Builds the connect scene and moves the player on once the session is ready. BuildScene creates
 * the persistent managers when there is no session yet, then the screen and the logo. Update
 * follows the SessionManager's state each frame: it sets the loading text and, when nothing holds
 * it back, calls LaunchTutorial once to load the front end or the battle scene. A failed login
 * comes in through the OnUserLoginFail event or, if it happened earlier, through Start, and its
 * message holds the launch back until the player retries.
 */
#include "session/ConnectScreenController.h"

#include <algorithm>

#include "core/data/LoadingManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/CurrencyManager.h"
#include "ui/CompanyLogoTweenController.h"

// On a later visit the SessionManager already exists, so the managers are left alone and only the
// screen and the logo are built again.
void ConnectScreenController::BuildScene(Engine::Scene&) {
    if (!SessionManager::HasInstance()) {
        // The session lives for the run: its managers outlive the connect scene.
        auto* root = Engine::GameObject::Create("SessionManagers");
        Engine::DontDestroyOnLoad(root);
        auto add = [root](const char* name) { return Engine::GameObject::Create(name, root->transform()); };
        if (!OrvCore::KQMultiplayer::HasInstance()) {
            add("KQMultiplayer")->AddComponent<OrvCore::KQMultiplayer>();
        }
        if (!OrvCore::LoadingManager::HasInstance()) {
            add("LoadingManager")->AddComponent<OrvCore::LoadingManager>();
        }
        add("PlayerInfoScript")->AddComponent<PlayerInfoScript>();
        add("CurrencyManager")->AddComponent<CurrencyManager>();
        auto* manager = add("SessionManager");
        manager->tag = "SessionMgr";
        manager->AddComponent<SessionManager>()->runsStartUp = true;
    }
    Engine::GameObject::Create("ConnectScreen")->AddComponent<ConnectScreenController>();

    CompanyLogoTweenController::BuildLogo(0.5f);
}

// Update overwrites the loading text, so the initial text is kept here for the states that have
// none of their own.
void ConnectScreenController::Awake() {
    origLoadingText = LoadingText;
}

// subscribed_ keeps a repeated enable from adding a second handler; the token is what OnDisable
// needs to remove this one.
void ConnectScreenController::OnEnable() {
    if (SessionManager::HasInstance() && !subscribed_) {
        loginFailToken_ = SessionManager::Instance()->OnUserLoginFail.Subscribe([this] { ShowConnectionError(); });
        subscribed_ = true;
    }
}

void ConnectScreenController::OnDisable() {
    if (SessionManager::HasInstance() && subscribed_) {
        SessionManager::Instance()->OnUserLoginFail.Unsubscribe(loginFailToken_);
    }
    subscribed_ = false;
}

// A login that failed before OnEnable subscribed raised its event unheard, so the stored flag is
// checked as well.
void ConnectScreenController::Start() {
    if (SessionManager::HasInstance() && SessionManager::Instance()->UserLoginFailed) {
        ShowConnectionError();
    }
}

void ConnectScreenController::Update() {
    if (!IsLogoTweenCompleted || !SessionManager::HasInstance()) {
        return;
    }
    SessionManager* manager = SessionManager::Instance();
    if (manager->state == SessionManager::States::LOAD_DATA) {
        const OrvCore::LoadingManager* loading =
            OrvCore::LoadingManager::HasInstance() ? OrvCore::LoadingManager::Instance() : nullptr;
        // With no table name to show, the text stays as it was and the launch checks below are not
        // reached in this frame.
        if (!loading || loading->CurrentLoadingJson.empty()) {
            return;
        }
        // Just the first two characters of the name are shown: "abcdef" appears as "ab", followed
        // by the progress text.
        SetLoadingText("Loading " + loading->CurrentLoadingJson.substr(0, 2) + " " +
                       loading->CurrentJsonProgressDotCount);
    } else if (manager->state == SessionManager::States::WAITING_FOR_USERID) {
        SetLoadingText("");
    } else {
        SetLoadingText(origLoadingText);
    }
    if (!manager->IsReady() || mShowingErrorMessage) {
        return;
    }
    if (OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->IsBlocked()) {
        return;
    }
    LaunchTutorial();
}

// The flag stops a second message from stacking on the first and also keeps Update from launching.
void ConnectScreenController::ShowConnectionError() {
    if (mShowingErrorMessage) {
        return;
    }
    mShowingErrorMessage = true;
    SessionManager::ShowMessage("!!WARNING_CONNECTIONERROR", "!!WARNING_CONNECTIONERROR_DESC", "!!BUTTON_RETRY",
                                [this] { OnClickRetry(); });
}

void ConnectScreenController::OnClickRetry() {
    // Cleared first, so that another failure after the reload can show its message again.
    mShowingErrorMessage = false;
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (manager && manager->session) {
        manager->session->ReloadGame();
    } else {
        Session().ReloadGame();
    }
}

void ConnectScreenController::LaunchTutorial() {
    if (tutorialRestartProcessed) {
        return;
    }
    // Update keeps running until the new scene takes over, so this lets just its first call load
    // one.
    tutorialRestartProcessed = true;
    bool race1Done = false;
    if (PlayerInfoScript::HasInstance()) {
        const auto& progression = PlayerInfoScript::Instance()->SaveData.PVEProgressionData;
        if (const auto* done = progression.if_contains("TutorialsDone"); done && done->is_array()) {
            const auto& list = done->as_array();
            race1Done = std::any_of(list.begin(), list.end(),
                                    [](const auto& v) { return v.is_string() && v.as_string() == "Race1"; });
        }
    }
    if (FeatureGateManager::IsFeatureActive("auto_skip_tutorial") || race1Done) {
        Engine::SceneManager::LoadScene("FrontEndScene");
        return;
    }
    LaunchRace1();
}

void ConnectScreenController::LaunchRace1() {
    // The first-run race: its tutorial and the race itself come with their own subsystems; the
    // battle scene stands in for them.
    Engine::SceneManager::LoadScene("BattleScene");
}
