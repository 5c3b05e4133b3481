#include "services/social/OrvSignInWithAppleManager.h"

#include <cctype>
#include <utility>

#include "core/MainThread.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/OrvAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/AccountSignInKit.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "server/Codecs.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "services/social/SocialAccountLink.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "ui/popups/SimplePopupController.h"

namespace OrvCore {

namespace {

using SocialAccountLink::LoggedInSession;

// A localised text, or the social one with "Facebook" read as "Apple" when the Apple key has none.
std::string AppleText(const char* appleKey, const char* socialKey) {
    const std::string apple = OrvLocalization::Get(appleKey, "");
    if (!apple.empty()) {
        return apple;
    }
    std::string text = OrvLocalization::Get(socialKey);
    for (std::size_t at = text.find("Facebook"); at != std::string::npos; at = text.find("Facebook", at + 5)) {
        text.replace(at, 8, "Apple");
    }
    return text;
}

} // namespace

void OrvSignInWithAppleManager::Awake() {
    OrvSingleton::Awake();
    _siwa = gameObject()->GetOrAddComponent<Engine::AccountSignInKit>();
    Load();
}

std::optional<std::string> OrvSignInWithAppleManager::AppleIdToken() const {
    if (_appleUserInfo.idToken.empty()) {
        return std::nullopt;
    }
    return _appleUserInfo.idToken;
}

std::optional<std::string> OrvSignInWithAppleManager::UserIDAsOrvAlias() const {
    if (_appleUserInfo.userId.empty()) {
        return std::nullopt;
    }
    return APPLE_ID_ALIAS_PREFIX + _appleUserInfo.userId;
}

void OrvSignInWithAppleManager::Load() {
    if (!Engine::SettingsStore::HasKey(SAVED_KEY)) {
        return;
    }
    const std::string text = Engine::SettingsStore::GetString(SAVED_KEY);
    Engine::Debug::Log("Loading saved Apple user info");
    const auto record = Engine::Json::TryParse(text);
    const Engine::Json::Object* fields = record && record->is_object() ? &record->as_object() : nullptr;
    const Engine::Json::Value* id = fields ? fields->if_contains("userId") : nullptr;
    if (!id || !id->is_string()) {
        Engine::Debug::LogError("Unable to deserialize saved Apple ID user info: Exception: not a user record");
        return;
    }
    UserInfo info;
    info.userId = std::string(id->as_string());
    auto text_of = [fields](const char* key) {
        const Engine::Json::Value* value = fields->if_contains(key);
        return value && value->is_string() ? std::string(value->as_string()) : std::string();
    };
    info.email = text_of("email");
    info.displayName = text_of("displayName");
    info.error = text_of("error");
    if (const Engine::Json::Value* status = fields->if_contains("userDetectionStatus");
        status && status->is_int64() && status->as_int64() >= 0 && status->as_int64() <= 2) {
        info.userDetectionStatus = static_cast<UserDetectionStatus>(status->as_int64());
    }
    _appleUserInfo = std::move(info);
}

void OrvSignInWithAppleManager::Save() const {
    if (_appleUserInfo.userId.empty()) {
        return;
    }
    // The identity token is a secret of the player's and short-lived: like the game's other
    // tokens it stays in memory and never reaches the device's store or a log.
    Engine::Json::Object record;
    record["userId"] = _appleUserInfo.userId;
    record["email"] = _appleUserInfo.email;
    record["displayName"] = _appleUserInfo.displayName;
    record["error"] = _appleUserInfo.error;
    record["userDetectionStatus"] = static_cast<int>(_appleUserInfo.userDetectionStatus);
    Engine::Debug::Log("Saving Apple user info: " + _appleUserInfo.userId);
    Engine::SettingsStore::SetString(SAVED_KEY, Engine::Json::Write(record));
    Engine::SettingsStore::Save();
}

void OrvSignInWithAppleManager::Reset() {
    _appleUserInfo = UserInfo{};
    Engine::SettingsStore::DeleteKey(SAVED_KEY);
}

std::string OrvSignInWithAppleManager::SimulatedUserId(const std::string& deviceIdentifier) {
    std::string id;
    for (char c : deviceIdentifier) {
        if (c != '-' && c != '_' && c != '.' && c != '=') {
            id += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return "fake00." + id + ".fake";
}

std::optional<std::string> OrvSignInWithAppleManager::SimulatedIdToken(const std::string& sample,
                                                                       const std::string& audience,
                                                                       const std::string& userId, long long now) {
    JWT::JsonWebToken token;
    try {
        if (!token.Decode(sample) || !token.Payload.claims) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    Engine::Json::Object& claims = *token.Payload.claims;
    claims["aud"] = audience;
    claims["sub"] = userId;
    claims["auth_time"] = now;
    claims["exp"] = now + 6000;
    claims["iat"] = now;
    return token.ToString();
}

void OrvSignInWithAppleManager::EmulateSIWALogin(LoginCallback callback) {
    if (!callback) {
        return;
    }
    Engine::Ref<OrvSignInWithAppleManager> self(this);
    auto simulate = [self, callback] {
        OrvSignInWithAppleManager* manager = self.Get();
        if (!manager) {
            return;
        }
        UserInfo info;
        info.userId = SimulatedUserId(Engine::Device::UniqueIdentifier());
        info.displayName = "Simulated Login";
        info.userDetectionStatus = UserDetectionStatus::Unknown;
        info.idToken = SimulatedIdToken(HXSettings::APPLE_SAMPLE_ID_TOKEN, HXSettings::BundleIdentifier,
                                        info.userId, RJClockUtils::EpochTime(RJClockUtils::ServerTimeUtc()))
                           .value_or("");
        manager->StartRoutine(manager->AnswerLater(std::move(info), callback), "AnswerLater");
    };
    MainThread::Call([simulate] {
        if (!SimplePopupController::HasInstance()) {
            simulate();
            return;
        }
        SimplePopupController::Instance()->ShowMessage(
            "Simluated Sign In",
            "Authentic Sign In With Apple ID is only allowed on official submission builds on iOS devices.  We will "
            "now simulate a successful sign-in based on device ID, however account recovery flows cannot be tested "
            "using this simulated method as the device ID is random and unique to each installation of the app "
            "regardless of same device.",
            simulate, PopupPriority::Normal);
    });
}

Engine::Routine OrvSignInWithAppleManager::AnswerLater(UserInfo info, LoginCallback callback) {
    co_await Engine::WaitForSecondsRealtime{float(Engine::Random::Range(80, 1200)) / 1000.0f};
    callback(info, "", CredentialState{});
}

void OrvSignInWithAppleManager::Login(LoginCallback callback) {
    Engine::Ref<OrvSignInWithAppleManager> self(this);
    EmulateSIWALogin([self, callback](const UserInfo& info, const std::string& error, CredentialState state) {
        if (OrvSignInWithAppleManager* manager = self.Get()) {
            manager->OnLoginResult(info, error, state, callback);
        }
    });
}

void OrvSignInWithAppleManager::OnLoginResult(const UserInfo& info, const std::string& error,
                                              CredentialState state, LoginCallback callback) {
    // The token is a secret of the player's: the log says only whether there is one.
    Engine::Debug::Log("SignInWithAppleId Login result (error: \"" + error + "\"): idToken " +
                       (info.idToken.empty() ? "(null)" : "(present)"));
    if (!error.empty()) {
        if (callback) {
            callback(info, error, state);
        }
        return;
    }
    _appleUserInfo = info;
    if (_appleUserInfo.email.empty() && !_appleUserInfo.idToken.empty()) {
        try {
            const JWT::JsonWebToken token(_appleUserInfo.idToken);
            const Engine::Json::Value* email = token.Payload.claims ? token.Payload.claims->if_contains("email") : nullptr;
            if (email && email->is_string() && !email->as_string().empty()) {
                _appleUserInfo.email = std::string(email->as_string());
            }
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("the Apple identity token could not be read: ") + e.what());
        }
    }
    TrackAppleIdConnect(_appleUserInfo.userId, _appleUserInfo.email);
    Save();
    if (callback) {
        MainThread::Call([callback, state, info = _appleUserInfo] { callback(info, "", state); });
    }
    Link();
}

void OrvSignInWithAppleManager::Link() {
    Session* session = LoggedInSession();
    const std::optional<std::string> alias = UserIDAsOrvAlias();
    if (!session || !alias) {
        return;
    }
    Engine::Ref<OrvSignInWithAppleManager> self(this);
    session->Server().CheckAuth(*alias, HXServer::LoginType::FACEBOOK, [self](const Engine::Json::Object* dict, int) {
        std::optional<Engine::Json::Object> copy;
        if (dict) {
            copy = *dict;
        }
        MainThread::Call([self, copy] {
            OrvSignInWithAppleManager* manager = self.Get();
            Session* s = LoggedInSession();
            const std::optional<std::string> linked = manager ? manager->UserIDAsOrvAlias() : std::nullopt;
            if (!manager || !s || !linked) {
                return;
            }
            Engine::Debug::Log("Authentication: Apple ID connect/link response");
            const auto holder = SocialAccountLink::Read(
                copy ? &*copy : nullptr, SocialAccountLink::SessionPlayerId(),
                "Failed to find linked account response data, Apple ID account may not be connected properly",
                "Received unexpected/invalid connected social account response data");
            if (holder == SocialAccountLink::Holder::Invalid) {
                return;
            }
            Engine::Debug::Log("Received apparently valid connected social account response data");
            if (holder == SocialAccountLink::Holder::Nobody) {
                const std::string userId = manager->UserID();
                s->Auth().AuthSocial(*s, *linked, [userId](const Engine::Json::Object*, int) {
                    MainThread::Call([userId] {
                        Engine::Debug::Log("New Apple ID user " + userId + " has been linked to user account " +
                                           SocialAccountLink::SessionPlayerId());
                    });
                });
            } else if (holder == SocialAccountLink::Holder::ThisAccount) {
                Engine::Debug::Log("Apple ID user is already connected to this user account");
            } else {
                manager->ShowPrompt();
            }
        });
    });
}

void OrvSignInWithAppleManager::ShowPrompt() {
    Engine::Debug::Log("Apple ID user " + UserID() +
                       " is already connected to a different user account, prompt user what to do.");
    Engine::Ref<OrvSignInWithAppleManager> self(this);
    const std::string userId = UserID();
    SocialAccountLink::ShowPrompt(
        AppleText("!!APPLEID_SETTINGS_LINKED", "!!FB_SETTINGS_LINKED"),
        AppleText("!!APPLEID_SETTINGS_LINKED_DESC", "!!FB_SETTINGS_LINKED_DESC"),
        [userId] {
            Engine::Debug::Log("Loading user account linked with existing Apple ID user " + userId);
            SocialAccountLink::LoadLinkedAccount();
        },
        [self, userId] {
            OrvSignInWithAppleManager* manager = self.Get();
            Session* s = LoggedInSession();
            if (!manager || !s || !manager->UserIDAsOrvAlias()) {
                return;
            }
            s->Auth().RemapAuthSocial(*s, *manager->UserIDAsOrvAlias(), [userId](const Engine::Json::Object*, int) {
                MainThread::Call([userId] {
                    Engine::Debug::Log("Existing Apple ID user " + userId + " has been remapped to user account " +
                                       SocialAccountLink::SessionPlayerId());
                });
            });
        },
        [self] {
            if (OrvSignInWithAppleManager* manager = self.Get()) {
                manager->Logout();
            }
        });
}

void OrvSignInWithAppleManager::Unlink(std::function<void(bool)> callback) {
    Session* session = LoggedInSession();
    const std::optional<std::string> alias = UserIDAsOrvAlias();
    if (!session || !alias) {
        if (callback) {
            callback(false);
        }
        return;
    }
    session->Auth().DisconnectAuthSocial(*session, *alias, [callback](const Engine::Json::Object* reply, int code) {
        const bool ok = SocialAccountLink::Succeeded(reply, code);
        MainThread::Call([callback, ok] {
            if (callback) {
                callback(ok);
            }
        });
    });
}

void OrvSignInWithAppleManager::Logout() {
    Engine::Ref<OrvSignInWithAppleManager> self(this);
    Unlink([self](bool) {
        if (OrvSignInWithAppleManager* manager = self.Get()) {
            manager->Reset();
        }
    });
    MainThread::Call([] {
        if (SessionManager::HasInstance() && SessionManager::Instance()->session) {
            SessionManager::Instance()->session->ReloadGame();
        }
    });
}

void OrvSignInWithAppleManager::TrackAppleIdConnect(const std::string& id, const std::string& email) {
    Engine::Debug::Log("Track AppleId Connect (Not Yet Implemented): id=" + id +
                       (email.empty() ? std::string() : ", email=\"" + email + "\""));
    if (!OrvAnalyticsManager::HasInstance()) {
        return;
    }
    AnalyticsKeySet parameters{{"id", id}};
    if (!email.empty()) {
        parameters.Set("email", email);
    }
    OrvAnalyticsManager::Instance()->TrackConnect(OrvAnalyticsManager::ConnectionType::AppleId,
                                                  std::optional<AnalyticsKeySet>(parameters));
}

} // namespace OrvCore
