/*
 * Ties the player's social login to the game account, at start-up and on later link and unlink
 * requests. A link runs as a chain of callbacks: the login, a checkAuth request for the alias,
 * then a link, nothing or a prompt, depending on who holds it. Server replies are copied or
 * reduced to a bool inside the reply callback and then handed to the main thread. Since time
 * passes between the steps, the manager and the session are looked up again at each one instead of
 * being carried along as raw pointers.
 */
#include "services/social/QFFacebookManager.h"

#include <optional>
#include <string>
#include <utility>

#include "core/MainThread.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/HXServer.h"
#include "services/social/OrvFacebookPortraitManager.h"
#include "services/social/SocialAccountLink.h"
#include "ui/popups/SimplePopupController.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"

QFFacebookManager* QFFacebookManager::Instance() {
    // The base may hold an instance that is not a QFFacebookManager; the dynamic cast turns that
    // into null, so the result has to be tested before use.
    return dynamic_cast<QFFacebookManager*>(OrvFacebookManager::GetInstance<QFFacebookManager>(true, true));
}

void QFFacebookManager::Init() {
    // The kit answers on the main thread, so the routine can start right away.
    Engine::Ref<QFFacebookManager> self(this);
    // The callback holds a Ref and not the bare this pointer, so an answer that arrives after the
    // manager has gone starts no routine.
    OrvFacebookManager::Init([self] {
        if (QFFacebookManager* manager = self.Get()) {
            manager->StartRoutine(manager->StartUpRoutine());
        }
    });
}

// Runs in a fixed order: repair the saved name, wait for the platform id, start the game login,
// wait for it to finish, then compare its method with the social login. Both waits check once a
// frame until their condition holds.
Engine::Routine QFFacebookManager::StartUpRoutine() {
    if (!PlayerInfoScript::HasInstance()) {
        Engine::Debug::LogError("no saved-state holder: the login cannot start");
        co_return;
    }
    PlayerInfoScript* holder = PlayerInfoScript::Instance();
    std::string& name = holder->SaveData.PlayerData->PlayerName;
    // Searching backwards from position 0 can match only at the very start: "fb_123" is replaced,
    // "my_fb_1" is kept. This comes before DoLogin, so the login never starts with an alias as the
    // player name.
    if (name.rfind("fb_", 0) == 0) {
        Engine::Debug::Log("the saved player name is a social alias; the device gets a new one");
        name = PlayerInfoScript::GenerateNewPlayerName();
    }
    // The holder is looked up afresh on each frame, because a pointer taken before the wait could
    // be stale after it.
    while (!(PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->PlatformIDReady)) {
        co_await Engine::NextFrame{};
    }
    PlayerInfoScript::Instance()->DoLogin();
    // The game login has already been started here, so leaving ends only the social part of the
    // start-up.
    if (!IsLoggedIn()) {
        co_return;
    }
    while (!(SessionManager::HasInstance() && SessionManager::Instance()->IsLoggedIn())) {
        co_await Engine::NextFrame{};
    }
    const Session* session = SessionManager::Instance()->session.get();
    // Only the exact method "fb" keeps the social login; any other text, an empty one included,
    // ends it. This can be judged only after the wait above, once the session is logged in.
    if (session && session->authMethod != "fb") {
        Engine::Debug::Log("the server logged this account in by \"" + session->authMethod +
                           "\", not by its social login: the social login ends");
        Logout();
        co_return;
    }
    OnFacebookLogin();
}

void QFFacebookManager::OnFacebookLogin() {
    const std::string id = GetMyUserID();
    if (id.empty()) {
        return;
    }
    // Set before the request, so that a callback arriving from inside LoadPortrait still clears
    // the flag last.
    LoadingFacebookPortrait = true;
    Engine::Ref<QFFacebookManager> self(this);
    OrvCore::OrvFacebookPortraitManager::Instance()->LoadPortrait(
        id,
        [self](const OrvCore::OrvFacebookPortraitManager::Texture& texture, const std::optional<std::string>& error) {
            if (QFFacebookManager* manager = self.Get()) {
                manager->LoadPortraitCallback(texture, error);
            }
        },
        true);
}

// A texture wins over an error. With neither, the portrait held stays and nothing is logged, but
// the loading flag is cleared in each case.
void QFFacebookManager::LoadPortraitCallback(const std::shared_ptr<Engine::Texture>& texture,
                                             const std::optional<std::string>& error) {
    if (texture) {
        FacebookPortrait = texture;
    } else if (error) {
        Engine::Debug::Log("Could not load portrait for player (facebook user ID " + GetMyUserID() + "): " + *error);
    }
    LoadingFacebookPortrait = false;
}

namespace {

using SocialAccountLink::LoggedInSession;

} // namespace

void QFFacebookManager::Link() {
    // Keeps a second request from calling Login again while the first login is still in progress.
    if (IsLoginInProgress()) {
        Engine::Debug::Log("a social link is already under way");
        return;
    }
    Engine::Ref<QFFacebookManager> self(this);
    Login(0, PERMISSIONS, [self](bool success, const std::string& error) {
        if (!success) {
            // A cancelled or failed login ends the link without a message; a login whose profile
            // could not be read is ended too, so the settings do not show a link that was never made.
            Engine::Debug::Log("social login ended: " + error);
            if (QFFacebookManager* manager = self.Get(); manager && manager->IsLoggedIn()) {
                manager->Logout();
            }
            return;
        }
        OrvCore::MainThread::Call([self] {
            QFFacebookManager* manager = self.Get();
            // The alias is read after the login has succeeded, since it belongs to the user who
            // has just signed in. If the manager, the alias or the session is missing, neither the
            // tracking nor the server request runs.
            const std::optional<std::string> alias = FbIdToken();
            Session* session = LoggedInSession();
            if (!manager || !alias || !session) {
                return;
            }
            // Sent before the server is asked who holds the alias, so the event counts social
            // logins, not completed links.
            manager->TrackFacebookConnect(manager->GetMyFirstName(), manager->GetMyLastName(), manager->GetMyGender(),
                                          manager->GetMyUserID(), manager->GetMyEmail(), manager->GetMyBirthday());
            session->Server().CheckAuth(*alias, HXServer::LoginType::FACEBOOK,
                                        [self](const Engine::Json::Object* dict, int status) {
                                            // The reply is read now: it does not outlive this call.
                                            std::optional<Engine::Json::Object> copy;
                                            // A missing reply leaves the optional empty and
                                            // reaches the callback as null, which Read then logs
                                            // as missing data.
                                            if (dict) {
                                                copy = *dict;
                                            }
                                            OrvCore::MainThread::Call([self, copy, status] {
                                                if (QFFacebookManager* m = self.Get()) {
                                                    // The pointer leads into this lambda's own copy and
                                                    // is good only for the length of the call, so the
                                                    // callee must not keep it.
                                                    m->LoginCheckAuthCallback(copy ? &*copy : nullptr, status);
                                                }
                                            });
                                        });
        });
    });
}

// The body of the reply alone decides. With "is_new" true the alias is linked; with "is_new" false
// and this player's own "user_id" nothing changes; with another id the player is asked.
void QFFacebookManager::LoginCheckAuthCallback(const Engine::Json::Object* dict, int status) {
    (void)status;
    Engine::Debug::Log("Authenticated facebook connect");
    // Without a login the player id is empty and the holder cannot come out as ThisAccount; the
    // session check below then returns before the switch can act on that.
    const SocialAccountLink::Holder holder =
        SocialAccountLink::Read(dict, SocialAccountLink::SessionPlayerId(), "Failed to find data, returning",
                                "Data is not valid");
    if (holder == SocialAccountLink::Holder::Invalid) {
        return;
    }
    Engine::Debug::Log("Data is valid");
    const std::optional<std::string> alias = FbIdToken();
    Session* session = LoggedInSession();
    if (!alias || !session) {
        return;
    }
    switch (holder) {
    case SocialAccountLink::Holder::Nobody: {
        const std::string linked = *alias;
        session->Auth().AuthSocial(*session, linked, [linked](const Engine::Json::Object* reply, int code) {
            // Reduced to a bool while the reply can still be read, so nothing handed to the main
            // thread points into it.
            const bool ok = SocialAccountLink::Succeeded(reply, code);
            OrvCore::MainThread::Call([linked, ok] {
                if (!ok) {
                    Engine::Debug::LogWarning("the server did not link the social login");
                    return;
                }
                Engine::Journey::Log("account link " + linked);
                if (QFFacebookManager* manager = QFFacebookManager::Instance()) {
                    manager->OnFacebookLogin();
                }
            });
        });
        return;
    }
    case SocialAccountLink::Holder::ThisAccount:
        Engine::Debug::Log("the social login is already linked to this account");
        return;
    // Only OtherAccount gets here, because Invalid has returned above.
    default:
        ShowPromptDialog(*alias);
        return;
    }
}

// Three ways out: load the account that holds the alias, move the alias to this account, or close
// the prompt.
void QFFacebookManager::ShowPromptDialog(const std::string& alias) {
    Engine::Ref<QFFacebookManager> self(this);
    SocialAccountLink::ShowPrompt(
        OrvCore::OrvLocalization::Get("!!FB_SETTINGS_LINKED"), OrvCore::OrvLocalization::Get("!!FB_SETTINGS_LINKED_DESC"),
        [] { SocialAccountLink::LoadLinkedAccount(); },
        [alias] {
            // Looked up when the player chooses, not when the prompt opens, since the login may
            // have ended while it was showing.
            Session* session = LoggedInSession();
            if (!session) {
                return;
            }
            // The alias already has a holder here, so this is a remap and not the AuthSocial call
            // used for a free alias.
            session->Auth().RemapAuthSocial(*session, alias, [alias](const Engine::Json::Object* reply, int code) {
                const bool ok = SocialAccountLink::Succeeded(reply, code);
                OrvCore::MainThread::Call([alias, ok] {
                    if (ok) {
                        Engine::Journey::Log("account link " + alias);
                        if (QFFacebookManager* manager = QFFacebookManager::Instance()) {
                            manager->OnFacebookLogin();
                        }
                    } else {
                        Engine::Debug::LogWarning("the server did not move the social login");
                    }
                });
            });
        },
        [self] {
            if (QFFacebookManager* manager = self.Get()) {
                // Closing settles nothing on the server, so the social login ends; otherwise the
                // device would stay signed in with an alias that belongs to another account.
                manager->Logout();
            }
        });
}

void QFFacebookManager::Unlink(std::function<void(bool)> callback) {
    // Read before Logout, because the alias comes from the signed-in user and is still needed for
    // the server request. The local login ends even if the server cannot be asked or refuses.
    const std::optional<std::string> alias = FbIdToken();
    Logout();
    Session* session = LoggedInSession();
    if (!session || !alias) {
        if (callback) {
            callback(false);
        }
        return;
    }
    unlinkCallback = std::move(callback);
    Engine::Ref<QFFacebookManager> self(this);
    const std::string linked = *alias;
    session->Auth().DisconnectAuthSocial(*session, linked, [self, linked](const Engine::Json::Object* reply, int code) {
        const bool ok = SocialAccountLink::Succeeded(reply, code);
        OrvCore::MainThread::Call([self, linked, ok] {
            if (ok) {
                Engine::Journey::Log("account unlink " + linked);
            } else {
                Engine::Debug::LogWarning("the server did not unlink the social login");
            }
            if (QFFacebookManager* manager = self.Get()) {
                // The exchange empties the slot before the call, so the callback runs once and may
                // itself start another Unlink without its new callback being wiped.
                if (auto cb = std::exchange(manager->unlinkCallback, nullptr)) {
                    cb(ok);
                }
            }
        });
    });
}
