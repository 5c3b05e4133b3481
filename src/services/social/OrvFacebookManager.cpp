#include "services/social/OrvFacebookManager.h"

#include <utility>

#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "engine/platform/SocialKit.h"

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

void OrvFacebookManager::Awake() {
    OrvSingleton::Awake();
    mainThreadId_ = std::this_thread::get_id();
}

void OrvFacebookManager::Update() {
    if (loadPicture) {
        loadPicture = false;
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
