/*
 * Runs a sign-in attempt against the platform's game service and brings its outcome to
 * callOnLoginResponse, which clears the in-progress flag, tells the subscribers and records a
 * failure. SignIn ends at once when the service is unavailable, the player is already signed in or
 * the decline key is present; otherwise it asks the platform, whose answer comes back through
 * OnPlatformAnswer. That answer passes through the virtual UserAuthenticatedCallback, so a
 * subclass can act before the attempt ends, while the immediate endings skip it.
 */
#include "services/gameservice/OrvGameCenterManager.h"

#include "engine/util/Log.h"
#include "engine/platform/SettingsStore.h"

void OrvGameCenterManager::Start() {
    Engine::GameServicePlatform::MakeActive();
}

// The argument has no effect on the result. The platform is asked afresh on each call, and only
// once its service is active.
bool OrvGameCenterManager::IsSignedIn(bool) const {
    return Engine::GameServicePlatform::IsActive() && Engine::GameServicePlatform::IsSignedIn();
}

std::string OrvGameCenterManager::GetPlatformID() const {
    return IsSignedIn() ? Engine::GameServicePlatform::PlayerId() : std::string();
}

std::string OrvGameCenterManager::GetAlias() const {
    return IsSignedIn() ? Engine::GameServicePlatform::PlayerName() : std::string();
}

void OrvGameCenterManager::SignIn() {
    // Set before the early exits, because they too end in callOnLoginResponse, which clears it.
    _PlatformSigningIn = true;
    // The device's game service stands for the platform's one; a device without it is a
    // platform without a game service.
    if (!Engine::GameServicePlatform::Current().available || !IsGameCenterAvailable()) {
        callOnLoginResponse(false);
        return;
    }
    if (IsSignedIn()) {
        Engine::Debug::Log("OrvGameCenterManager: Init:  local user authenticated");
        callOnLoginResponse(true);
        return;
    }
    // With the key present the attempt ends as a failure without a dialogue; OnLoginResponse is
    // still raised, so a waiting caller gets its answer.
    if (Engine::SettingsStore::HasKey(DECLINE_KEY)) {
        Engine::Debug::Log(
            "OrvGameCenterManager: Init;  Not Authenticated, Decline Key Exists -- Do Not Prompt Auth");
        callOnLoginResponse(false);
        return;
    }
    Engine::Debug::Log(
        "OrvGameCenterManager: Init;  Not Authenticated, Decline Key Not Present -- Prompt Auth");
    // The answer may come after this object is gone, so the callback holds a Ref and tests it on
    // arrival; a null result drops the answer.
    Engine::Ref<OrvGameCenterManager> self(this);
    Engine::GameServicePlatform::RequestSignIn([self](Engine::GameServicePlatform::Answer answer) {
        if (OrvGameCenterManager* manager = self.Get()) {
            manager->OnPlatformAnswer(answer);
        }
    });
}

void OrvGameCenterManager::OnPlatformAnswer(Engine::GameServicePlatform::Answer answer) {
    // Any answer other than SignedIn counts as a failure and so leads to the decline key.
    const bool success = answer == Engine::GameServicePlatform::Answer::SignedIn;
    Engine::Debug::Log(std::string("Platform authentication:  success ") + (success ? "True" : "False"));
    if (success) {
        Engine::Debug::Log("Platform info:  user id " + GetPlatformID() + ", user name " + GetAlias());
    }
    UserAuthenticatedCallback(success);
}

void OrvGameCenterManager::UserAuthenticatedCallback(bool success) {
    callOnLoginResponse(success);
}

void OrvGameCenterManager::AuthenticationSucceeded(const std::string& param) {
    Engine::Debug::Log("OrvGameCenterManager.AuthenticationSucceeded   param=" + param);
    UserAuthenticatedCallback(true);
}

void OrvGameCenterManager::AuthenticationFailed(const std::string& param) {
    Engine::Debug::Log("OrvGameCenterManager.AuthenticationFailed   param=" + param);
    UserAuthenticatedCallback(false);
}

bool OrvGameCenterManager::SignOut() {
    return IsSignedIn() && Engine::GameServicePlatform::SignOut();
}

void OrvGameCenterManager::callOnLoginResponse(bool success) {
    // Cleared before the event is raised, so a handler sees IsSigningIn() as false.
    _PlatformSigningIn = false;
    Engine::Debug::Log(std::string("OrvGameCenterManager: sign-in ended, success ") +
                       (success ? "True" : "False"));
    // Handlers run before the decline key is looked at: one that stores the key itself makes the
    // check below return early.
    OnLoginResponse.Invoke(success);
    if (success || Engine::SettingsStore::HasKey(DECLINE_KEY)) {
        return;
    }
    // Any failed attempt stops the automatic prompts: only the settings screen's button asks again.
    Engine::SettingsStore::SetInt(DECLINE_KEY, 1);
    Engine::SettingsStore::Save();
}
