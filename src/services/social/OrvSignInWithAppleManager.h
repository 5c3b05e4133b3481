// The Apple ID sign-in. This platform's kit cannot sign in, so every run simulates one: an Apple
// user made from the device's identifier, with an identity token built from the sample
// token of the settings. The user is linked to the game account on the game server as the social
// login is, under the alias "ai_" and the Apple user id. Nothing in the game calls it.
//
// Identity tokens are secrets of the player's: they are never logged, and the device keeps only
// the user id.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "engine/objects/Routine.h"
#include "engine/platform/AccountSignInKit.h"
#include "engine/util/JsonFwd.h"

namespace OrvCore {

class OrvSignInWithAppleManager : public OrvSingleton<OrvSignInWithAppleManager> {
public:
    static constexpr const char* APPLE_ID_ALIAS_PREFIX = "ai_";
    static constexpr const char* SAVED_KEY = "SavedAppleIdUserInfo";

    enum class UserDetectionStatus { LikelyReal = 0, Unknown = 1, Unsupported = 2 };
    struct UserInfo {
        std::string userId;
        std::string email;
        std::string displayName;
        std::string idToken;
        std::string error;
        UserDetectionStatus userDetectionStatus = UserDetectionStatus::Unknown;
    };
    using CredentialState = Engine::AccountSignInKit::CredentialState;
    // The signed-in user, or an error text, and the kit's credential state.
    using LoginCallback =
        std::function<void(const UserInfo& info, const std::string& error, CredentialState credentialState)>;

    // Adds the kit component to this object when it has none, then restores the saved user.
    void Awake() override;

    // The kit component on this object.
    Engine::AccountSignInKit* SIWA() const { return _siwa; }

    const std::string& UserID() const { return _appleUserInfo.userId; }
    const std::string& Email() const { return _appleUserInfo.email; }
    const std::string& Username() const { return _appleUserInfo.displayName; }
    std::optional<std::string> AppleIdToken() const;
    // "ai_" and the user id; none while signed out.
    std::optional<std::string> UserIDAsOrvAlias() const;
    bool IsLoggedIn() const { return !_appleUserInfo.userId.empty(); }

    // Restores the saved user id; an unreadable record is logged and leaves the manager as it was.
    void Load();
    void Save() const;
    void Reset();
    // The simulated sign-in, then the link on the game server.
    void Login(LoginCallback callback);
    // The message, then the simulated user, in every run (the host has no platform sign-in);
    // nothing without a callback.
    void EmulateSIWALogin(LoginCallback callback);
    // Asks the server who holds the alias and links it, leaves it, or asks the player.
    void Link();
    // Asks the server to forget the alias; callback hears whether it took it.
    void Unlink(std::function<void(bool)> callback);
    // Unlinks, forgets the user and reloads the game.
    virtual void Logout();
    void TrackAppleIdConnect(const std::string& id, const std::string& email);

    // "fake00." and the device identifier in lower case without "-", "_", "." and "=", ".fake".
    static std::string SimulatedUserId(const std::string& deviceIdentifier);
    // The sample token with its claims set for that user at that time (Unix seconds); none when
    // the sample is not a token.
    static std::optional<std::string> SimulatedIdToken(const std::string& sample, const std::string& audience,
                                                       const std::string& userId, long long now);

private:
    void OnLoginResult(const UserInfo& info, const std::string& error, CredentialState state,
                       LoginCallback callback);
    void ShowPrompt();
    Engine::Routine AnswerLater(UserInfo info, LoginCallback callback);
    Engine::AccountSignInKit* _siwa = nullptr;
    UserInfo _appleUserInfo;
};

} // namespace OrvCore
