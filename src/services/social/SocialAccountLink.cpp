/*
 * Turns server replies about a social alias into simple answers, and carries out the player's
 * choice to load the account that holds it. Replies are checked key by key, so a malformed one
 * yields Invalid or false. The session helpers give null or an empty id until the session manager
 * reports a finished login.
 */
#include "services/social/SocialAccountLink.h"

#include <utility>

#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "ui/popups/SimplePopupController.h"

namespace SocialAccountLink {

Holder Read(const Engine::Json::Object* dict, const std::string& playerId, const char* noData,
            const char* invalidData) {
    const Engine::Json::Value* data = dict ? dict->if_contains("data") : nullptr;
    if (!data) {
        Engine::Debug::LogError(noData);
        return Holder::Invalid;
    }
    // The kind is tested before the value is opened as an object, so a "data" that is text or a
    // list counts as invalid.
    const Engine::Json::Value* isNew = data->is_object() ? data->as_object().if_contains("is_new") : nullptr;
    if (!isNew || !isNew->is_bool()) {
        Engine::Debug::LogError(invalidData);
        return Holder::Invalid;
    }
    if (isNew->as_bool()) {
        return Holder::Nobody;
    }
    const Engine::Json::Value* holder = data->as_object().if_contains("user_id");
    // For player "42", a "user_id" of "42" gives ThisAccount; "43", a missing id or the number 42
    // gives OtherAccount. The empty test keeps a blank "user_id" from matching a player who is not
    // logged in.
    const bool own = holder && holder->is_string() && !playerId.empty() && holder->as_string() == playerId;
    return own ? Holder::ThisAccount : Holder::OtherAccount;
}

void ShowPrompt(const std::string& title, const std::string& body, std::function<void()> load,
                std::function<void()> override_, std::function<void()> close) {
    // Without the popup controller no prompt appears and none of the three callbacks runs.
    if (!OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    Engine::Journey::Log("account prompt load-or-override");
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        title, body, std::move(load), std::move(override_), OrvCore::OrvLocalization::Get("!!LOAD_DATA"),
        OrvCore::OrvLocalization::Get("!!OVERRIDE_DATA"), OrvCore::PopupPriority::Normal, true, std::move(close));
}

void LoadLinkedAccount() {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::Instance()) {
        analytics->ClearDevicePropertiesForUser();
    }
    PlayerInfoScript::SaveAnalyticsRepopulate(true);
    // The new name is kept on the device for the next start-up's login; nothing is written to the
    // account being left.
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->PlayerName =
            PlayerInfoScript::GenerateNewPlayerName();
    }
    if (SessionManager::HasInstance() && SessionManager::Instance()->session) {
        // The reload comes last, so the analytics flag and the new name are already in place when
        // it begins.
        SessionManager::Instance()->session->ReloadGame();
    }
}

bool Succeeded(const Engine::Json::Object* dict, int status) {
    const Engine::Json::Value* ok = dict ? dict->if_contains("success") : nullptr;
    // Both signs are needed: status 200 with "success" true passes, while 200 with "success" 1 or
    // no such key, or 500 with true, fails.
    return status == 200 && ok && ok->is_bool() && ok->as_bool();
}

Session* LoggedInSession() {
    if (!SessionManager::HasInstance() || !SessionManager::Instance()->IsLoggedIn()) {
        return nullptr;
    }
    return SessionManager::Instance()->session.get();
}

std::string SessionPlayerId() {
    // The order matters: each link in the chain is tested before the next one is reached through
    // it.
    if (!SessionManager::HasInstance() || !SessionManager::Instance()->IsLoggedIn() ||
        !SessionManager::Instance()->session || !SessionManager::Instance()->session->ThePlayer()) {
        return {};
    }
    return SessionManager::Instance()->session->ThePlayer()->playerId;
}

} // namespace SocialAccountLink
