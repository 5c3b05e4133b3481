// The social network's login for the game: it starts the kit, reads the player's own profile for
// a login that survived from an earlier run, and gives out the id token that the game server uses
// as the player's social alias ("fb_" and the social user id).
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Routine.h"
#include "engine/util/JsonFwd.h"

namespace Engine {
class Texture;
}

namespace OrvCore {

enum class AppRequestActionType { none = 0, send = 1, askfor = 2, turn = 3 };

// One app request as the social network would describe it (app requests are not offered).
struct AppRequestInfo {
    std::string requestID, appName, appNamespace, appID, toID, toName, fromID, fromName, message, createdTime;
    AppRequestActionType actionType = AppRequestActionType::none;
};

class OrvFacebookManager : public OrvSingleton<OrvFacebookManager> {
public:
    // error is none on success; obj is the profile reply's dictionary when there was one.
    using FacebookCallback =
        std::function<void(const std::optional<std::string>& error, const Engine::Json::Object* obj)>;
    using LoginCallback = std::function<void(bool success, const std::string& err)>;
    using LoadPictureCallback = std::function<void(const std::shared_ptr<Engine::Texture>& texture)>;
    // A failed download of the player's own picture is tried again this many times, waiting
    // PICTURE_RETRY_SECONDS, then twice as long each time.
    static constexpr int PICTURE_RETRIES = 3;
    static constexpr float PICTURE_RETRY_SECONDS = 2.0f;

    // "fb_" and the user id of the kit's current access token; none without one.
    static std::optional<std::string> FbIdToken();
    // The current access token's own text (a secret: never to be logged); empty without one.
    std::string GetAccessToken() const;

    void Awake() override;
    void Update() override;

    // Starts the kit; initializedcallback runs once it is ready (at once when it is, or while it is
    // being started by another caller).
    void Init(std::function<void()> initializedcallback);
    // The kit reports a login and the last profile query found the player.
    bool IsLoggedIn() const;
    // Reads the player's own profile; the reply goes to callback.
    void GetMyInfo(FacebookCallback callback);
    // The kit's login dialogue with the read permissions, starting the kit first when nobody has;
    // then the profile. callback hears (true, "") once the profile was read, else (false, the
    // error). A login asked for while the kit is being started by another caller, or while
    // another login is under way, is dropped without a callback.
    // Answers the login's number, by which its caller may take the callback back; 0 for a
    // dropped login.
    int Login(int loginorigin, std::vector<std::string> permissions, LoginCallback callback,
              bool altLogin = false);
    // Forgets the callback of that login while it is the one held (a caller that goes away before
    // the dialogue answers); a later login's callback stays. True when one was forgotten.
    bool RemoveLoginCallback(int login);
    bool IsLoginInProgress() const { return loginInProgress_; }
    void SetLoginOrigin(int l) { loginOrigin = l; }
    virtual std::optional<std::string> GetURLSchemeSuffix() { return std::nullopt; }
    // The player's own picture as last downloaded; none before.
    std::shared_ptr<Engine::Texture> GetMyPortrait() const;
    // A graph read of the picture's address, then its download; a graph error is logged and the
    // callback is not called.
    void LoadPicture(const std::string& url, LoadPictureCallback callback);
    // Reports the connection to analytics with the profile's gender and birthday read.
    void TrackFacebookConnect(const std::string& firstname, const std::string& lastname, const std::string& genderStr,
                              const std::string& id, const std::string& email, const std::string& birthdayStr);
    // App requests are not offered: the callback hears none at once.
    template <class Param, class F> void GetAppRequests(F cb, Param param) { cb(nullptr, param); }
    // The app-request dialogue is not offered: nothing is shown.
    virtual void ShowAppRequestsDialog(const std::string& title, const std::string& message,
                                       AppRequestActionType action_type, const std::string& object_id,
                                       const std::vector<std::string>& to_id,
                                       const std::vector<std::string>& suggestions);
    // Nothing to delete: the callback hears (false) at once, so that no caller waits for good.
    void DeleteAppRequest(const std::string& requestID, const std::function<void(bool deleted)>& cb);
    // The member of that key; none when absent.
    static const Engine::Json::Value* GetValueFromDict(const Engine::Json::Object& dict, const std::string& key);
    // "a=1&b=2" to its pairs (URL-unescaped, a later key wins); none for an empty text.
    static std::optional<std::map<std::string, std::string>> ParseFacebookDialogURL(const std::string& url);
    // Downloads of the player's picture that failed in a row.
    int PictureFailures() const { return pictureFailures_; }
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
    // Where the login was started from (0: the settings screen).
    int loginOrigin = 0;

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

    LoginCallback loginCallback;
    struct OwnPortrait {
        std::string facebookUserID;
        std::shared_ptr<Engine::Texture> portrait;
    };
    std::vector<OwnPortrait> portraitCache;

private:
    Engine::Routine LoginRoutine(std::vector<std::string> permissions);
    void LoadMyPicture();
    void ProfilePictureCallback(const std::shared_ptr<Engine::Texture>& texture);
    bool loginInProgress_ = false;
    int loginCount_ = 0;
    // The number of the login whose callback is held; 0 when none is.
    int heldLogin_ = 0;
    int pictureFailures_ = 0;
    // Real time at which the player's picture is asked for again; negative: not waiting.
    double pictureRetryAt_ = -1;
    void OnKitStarted();
    void GetMyInfoCallback(const std::optional<std::string>& kitError, const Engine::Json::Object* result);
    std::thread::id mainThreadId_;
};

} // namespace OrvCore
