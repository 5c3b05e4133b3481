#include "services/social/OrvFacebookManager.h"

#include <utility>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/analytics/OrvAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Time.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Uri.h"
#include "engine/platform/SocialKit.h"
#include "services/social/OrvFacebookPortraitManager.h"

namespace OrvCore {

namespace {

std::string TextOf(const Engine::Json::Object& o, const char* key) {
    const Engine::Json::Value* v = o.if_contains(key);
    if (!v) {
        return {};
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

} // namespace

std::optional<std::string> OrvFacebookManager::FbIdToken() {
    const std::optional<Engine::SocialKit::Login> login = Engine::SocialKit::CurrentLogin();
    if (!login) {
        return std::nullopt;
    }
    return "fb_" + login->userId;
}

std::string OrvFacebookManager::GetAccessToken() const {
    const std::optional<Engine::SocialKit::Login> login = Engine::SocialKit::CurrentLogin();
    return login ? login->token : std::string();
}

void OrvFacebookManager::Awake() {
    OrvSingleton::Awake();
    mainThreadId_ = std::this_thread::get_id();
}

void OrvFacebookManager::Update() {
    if (loadPicture) {
        loadPicture = false;
        pictureFailures_ = 0;
        pictureRetryAt_ = -1;
        LoadMyPicture();
    }
    if (pictureRetryAt_ >= 0 && Engine::Time::realtimeSinceStartupAsDouble() >= pictureRetryAt_) {
        pictureRetryAt_ = -1;
        LoadMyPicture();
    }
    if (logout.exchange(false)) {
        DoLogout();
    }
}

void OrvFacebookManager::Init(std::function<void()> initializedcallback) {
    if (initialized || initializing) {
        if (initializedcallback) {
            initializedcallback();
        }
        return;
    }
    initializedCallback = std::move(initializedcallback);
    initializing = true;
    if (Engine::SocialKit::IsStarted()) {
        OnKitStarted();
        return;
    }
    Engine::Ref<OrvFacebookManager> self(this);
    Engine::SocialKit::Start([self] {
        if (OrvFacebookManager* manager = self.Get()) {
            manager->OnKitStarted();
        }
    });
}

void OrvFacebookManager::OnKitStarted() {
    initializing = false;
    initialized = true;
    if (!Engine::SocialKit::HasLogin()) {
        if (auto callback = std::exchange(initializedCallback, nullptr)) {
            callback();
        }
        return;
    }
    // A login kept from an earlier run: the profile is read before the manager counts as ready.
    initializing = true;
    initialized = false;
    GetMyInfo([this](const std::optional<std::string>&, const Engine::Json::Object*) {
        initializing = false;
        initialized = true;
        if (auto callback = std::exchange(initializedCallback, nullptr)) {
            callback();
        }
    });
}

bool OrvFacebookManager::IsLoggedIn() const {
    return Engine::SocialKit::HasLogin() && isLoggedIn;
}

void OrvFacebookManager::GetMyInfo(FacebookCallback callback) {
    facebookcallback = std::move(callback);
    Engine::Ref<OrvFacebookManager> self(this);
    Engine::SocialKit::QueryGraph(
        "me?fields=id,name,email,first_name,last_name,gender",
        [self](const std::optional<std::string>& error, const Engine::Json::Object* result) {
            if (OrvFacebookManager* manager = self.Get()) {
                manager->GetMyInfoCallback(error, result);
            }
        });
}

void OrvFacebookManager::GetMyInfoCallback(const std::optional<std::string>& kitError,
                                           const Engine::Json::Object* result) {
    FacebookCallback callback = std::exchange(facebookcallback, nullptr);
    if (kitError) {
        // The login stands, but the caller hears that the profile was not read: the values it
        // would use are the ones of an earlier read.
        isLoggedIn = true;
        Engine::Debug::LogWarning("the social profile could not be read: " + *kitError);
        if (callback) {
            callback(kitError, nullptr);
        }
        return;
    }
    std::optional<std::string> error;
    if (!result) {
        error = OrvLocalization::Get("!!FB_GET_INVALID_RESPONSE");
    } else {
        if (const Engine::Json::Value* e = result->if_contains("error")) {
            const Engine::Json::Value* message =
                e->is_object() ? e->as_object().if_contains("message") : nullptr;
            error = message && message->is_string() ? std::string(message->as_string())
                                                    : OrvLocalization::Get("!!FB_UNKNOWN_ERROR");
        }
        if (!error) {
            if (result->contains("id")) {
                myFacebookUserID = TextOf(*result, "id");
            } else {
                error = "response did not contain ID";
            }
        }
        auto field = [&](const char* key) { return error ? std::string() : TextOf(*result, key); };
        myFacebookEmail = field("email");
        myFacebookName = field("name");
        myFacebookLastName = field("last_name");
        myFacebookFirstName = field("first_name");
        myFacebookBirthday = field("birthday");
        myFacebookGender = field("gender");
    }
    loadPicture = true;
    if (!error) {
        isLoggedIn = true;
    }
    if (callback) {
        callback(error, result);
    }
}

int OrvFacebookManager::Login(int loginorigin, std::vector<std::string> permissions, LoginCallback callback,
                              bool altLogin) {
    (void)altLogin;
    if (loginInProgress_) {
        // One login at a time: a second tap while the dialogue is open asks for nothing.
        Engine::Debug::Log("a social login is already under way");
        return 0;
    }
    loginOrigin = loginorigin;
    loginCallback = std::move(callback);
    heldLogin_ = ++loginCount_;
    loginInProgress_ = true;
    StartRoutine(LoginRoutine(std::move(permissions)), "LoginRoutine");
    return heldLogin_;
}

bool OrvFacebookManager::RemoveLoginCallback(int login) {
    if (login == 0 || login != heldLogin_ || !loginCallback) {
        return false;
    }
    loginCallback = nullptr;
    heldLogin_ = 0;
    return true;
}

void OrvFacebookManager::ShowAppRequestsDialog(const std::string&, const std::string&, AppRequestActionType,
                                               const std::string&, const std::vector<std::string>&,
                                               const std::vector<std::string>&) {}

void OrvFacebookManager::DeleteAppRequest(const std::string&, const std::function<void(bool deleted)>& cb) {
    if (cb) {
        cb(false);
    }
}

const Engine::Json::Value* OrvFacebookManager::GetValueFromDict(const Engine::Json::Object& dict,
                                                                const std::string& key) {
    return Engine::Json::Member(dict, key);
}

Engine::Routine OrvFacebookManager::LoginRoutine(std::vector<std::string> permissions) {
    if (!initialized && !initializing) {
        Init(nullptr);
        while (initializing) {
            co_await Engine::NextFrame{};
        }
    }
    if (!initialized) {
        loginInProgress_ = false;
        loginCallback = nullptr;
        co_return;
    }
    Engine::Ref<OrvFacebookManager> self(this);
    Engine::SocialKit::LogIn(permissions, [self](const std::optional<std::string>& error) {
        OrvFacebookManager* manager = self.Get();
        if (!manager) {
            return;
        }
        if (error || !Engine::SocialKit::HasLogin()) {
            manager->isLoggedIn = false;
            manager->loginInProgress_ = false;
            if (auto cb = std::exchange(manager->loginCallback, nullptr)) {
                cb(false, error.value_or("not logged in"));
            }
            return;
        }
        manager->GetMyInfo([self](const std::optional<std::string>& profileError, const Engine::Json::Object*) {
            OrvFacebookManager* m = self.Get();
            if (!m) {
                return;
            }
            m->loginInProgress_ = false;
            if (auto cb = std::exchange(m->loginCallback, nullptr)) {
                cb(!profileError, profileError.value_or(""));
            }
        });
    });
}

std::shared_ptr<Engine::Texture> OrvFacebookManager::GetMyPortrait() const {
    for (const OwnPortrait& p : portraitCache) {
        if (p.facebookUserID == myFacebookUserID) {
            return p.portrait;
        }
    }
    return nullptr;
}

void OrvFacebookManager::LoadMyPicture() {
    if (!Engine::SocialKit::HasLogin()) {
        return;
    }
    Engine::Ref<OrvFacebookManager> self(this);
    LoadPicture("/me/picture?g&width=128&height=128&redirect=false",
                [self](const std::shared_ptr<Engine::Texture>& texture) {
                    if (OrvFacebookManager* manager = self.Get()) {
                        manager->ProfilePictureCallback(texture);
                    }
                });
}

void OrvFacebookManager::ProfilePictureCallback(const std::shared_ptr<Engine::Texture>& texture) {
    Engine::Debug::Log("H: ProfilePictureCallback");
    if (texture) {
        pictureFailures_ = 0;
        portraitCache.push_back({myFacebookUserID, texture});
        return;
    }
    // Asked again after a growing wait, a few times only: a picture that keeps failing must not
    // keep the network busy.
    if (++pictureFailures_ > PICTURE_RETRIES) {
        Engine::Debug::LogWarning("the player's social picture could not be downloaded; no more tries");
        return;
    }
    pictureRetryAt_ = Engine::Time::realtimeSinceStartupAsDouble() +
                      double(PICTURE_RETRY_SECONDS) * double(1 << (pictureFailures_ - 1));
}

void OrvFacebookManager::LoadPicture(const std::string& url, LoadPictureCallback callback) {
    Engine::SocialKit::QueryGraph(
        url, [callback = std::move(callback)](const std::optional<std::string>& error,
                                              const Engine::Json::Object* result) {
            const Engine::Json::Value* data = result ? result->if_contains("data") : nullptr;
            const Engine::Json::Value* address =
                data && data->is_object() ? data->as_object().if_contains("url") : nullptr;
            if (error || !address || !address->is_string()) {
                Engine::Debug::LogError("social graph: " + error.value_or("no picture address"));
                return;
            }
            const std::string picture(address->as_string());
            auto done = [callback](const OrvFacebookPortraitManager::Texture& texture,
                                   const std::optional<std::string>&) {
                if (callback) {
                    callback(texture);
                }
            };
            OrvFacebookPortraitManager::Download(picture, done);
        });
}

void OrvFacebookManager::TrackFacebookConnect(const std::string& firstname, const std::string& lastname,
                                              const std::string& genderStr, const std::string& id,
                                              const std::string& email, const std::string& birthdayStr) {
    Engine::Debug::Log("Track Facebook Connect: firstname= " + firstname + " lastname= " + lastname +
                       " gender= " + genderStr + " id= " + id + " email= " + email + " birthday= " + birthdayStr);
    using Gender = OrvAnalyticsManager::Gender;
    std::string lower = genderStr;
    for (char& c : lower) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    const Gender gender = genderStr.empty() ? Gender::U
                          : lower == "male" ? Gender::M
                          : lower == "female" ? Gender::F
                                              : Gender::O;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!birthdayStr.empty()) {
        // The graph's form is MM/DD/YYYY; a text that does not read leaves all three 0.
        if (std::sscanf(birthdayStr.c_str(), "%d/%d/%d", &month, &day, &year) != 3) {
            year = month = day = 0;
        }
    }
    if (OrvAnalyticsManager::HasInstance()) {
        OrvAnalyticsManager::Instance()->TrackConnect(OrvAnalyticsManager::ConnectionType::Facebook, firstname,
                                                      lastname, gender, year, month, day, id, email);
    }
}

std::optional<std::map<std::string, std::string>> OrvFacebookManager::ParseFacebookDialogURL(const std::string& url) {
    if (url.empty()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start <= url.size()) {
        const std::size_t amp = std::min(url.find('&', start), url.size());
        const std::string item = url.substr(start, amp - start);
        const std::size_t eq = item.find('=');
        if (eq != std::string::npos) {
            const std::size_t end = item.find('=', eq + 1);
            out[Engine::UnescapeUriPath(item.substr(0, eq))] =
                Engine::UnescapeUriPath(item.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1));
        }
        start = amp + 1;
    }
    return out;
}

void OrvFacebookManager::Logout() {
    if (std::this_thread::get_id() == mainThreadId_) {
        DoLogout();
    } else {
        logout = true;
    }
}

void OrvFacebookManager::DoLogout() {
    Engine::SocialKit::EndLogin();
    isLoggedIn = false;
}

} // namespace OrvCore
