// The social network's login for the game: it starts the kit, reads the player's own profile for
// a login that survived from an earlier run, and gives out the id token that the game server uses
// as the player's social alias ("fb_" and the social user id).
#pragma once
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "core/Singleton.h"
#include "engine/util/JsonFwd.h"

namespace OrvCore {

class OrvFacebookManager : public OrvSingleton<OrvFacebookManager> {
public:
    // error is none on success; obj is the profile reply's dictionary when there was one.
    using FacebookCallback =
        std::function<void(const std::optional<std::string>& error, const Engine::Json::Object* obj)>;

    // "fb_" and the user id of the kit's current access token; none without one.
    static std::optional<std::string> FbIdToken();

    void Awake() override;
    void Update() override;

    // Starts the kit; initializedcallback runs once it is ready (at once when it is, or while it is
    // being started by another caller).
    void Init(std::function<void()> initializedcallback);
    // The kit reports a login and the last profile query found the player.
    bool IsLoggedIn() const;
    // Reads the player's own profile; the reply goes to callback.
    void GetMyInfo(FacebookCallback callback);
    // On the main thread at once, from another thread on the next frame.
    virtual void Logout();
    virtual void DoLogout();
    void Reset() { Logout(); }

    const std::string& GetMyUserID() const { return myFacebookUserID; }
    const std::string& GetMyEmail() const { return myFacebookEmail; }
    const std::string& GetMyName() const { return myFacebookName; }
    const std::string& GetMyLastName() const { return myFacebookLastName; }
    const std::string& GetMyFirstName() const { return myFacebookFirstName; }
    const std::string& GetMyBirthday() const { return myFacebookBirthday; }
    const std::string& GetMyGender() const { return myFacebookGender; }

    bool initializing = false;
    bool initialized = false;

protected:
    bool isLoggedIn = false;
    // A logout asked for off the main thread, done on the next frame.
    std::atomic<bool> logout{false};
    std::function<void()> initializedCallback;
    FacebookCallback facebookcallback;
    // The player's picture is asked for on the next frame (pictures are not loaded yet).
    bool loadPicture = false;

    static inline std::string myFacebookUserID;
    static inline std::string myFacebookEmail;
    static inline std::string myFacebookName;
    static inline std::string myFacebookLastName;
    static inline std::string myFacebookFirstName;
    static inline std::string myFacebookBirthday;
    static inline std::string myFacebookGender;

private:
    void OnKitStarted();
    void GetMyInfoCallback(const std::optional<std::string>& kitError, const Engine::Json::Object* result);
    std::thread::id mainThreadId_;
};

} // namespace OrvCore
