// The game's social login. At start-up its routine is the one place that starts the game server
// login: once the platform id is ready it logs in with the social alias when a social login
// survived from an earlier run, and without one otherwise; a social login the server did not log
// the account in with is ended.
//
// From the settings screen it links the logged-in account to a social login, settles the case of
// a social login that another account holds (load that account, or move the login here), and
// unlinks.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Routine.h"
#include "engine/util/JsonFwd.h"
#include "services/social/OrvFacebookManager.h"

class QFFacebookManager : public OrvCore::OrvFacebookManager {
public:
    static inline const std::vector<std::string> PERMISSIONS{"email", "public_profile"};

    // The social manager, made as the game's when there is none yet; null when a plain one was
    // made first.
    static QFFacebookManager* Instance();

    // Starts the kit, then the start-up routine.
    void Init();
    // The login dialogue, then the server's answer on who holds the social alias.
    void Link();
    // Ends the social login and asks the server to forget the alias; callback hears whether the
    // server took it (false at once without a logged-in session).
    void Unlink(std::function<void(bool)> callback);

    // The checkAuth answer: links a free alias, does nothing for this account's own, and asks the
    // player what to do with one another account holds. Anything but a dictionary with a "data"
    // dictionary holding a boolean "is_new" is logged and ends the link.
    void LoginCheckAuthCallback(const Engine::Json::Object* dict, int status);

    // The player's own social portrait once loaded, and whether it is being asked for.
    std::shared_ptr<Engine::Texture> FacebookPortrait;
    bool LoadingFacebookPortrait = false;
    // Asks the portrait cache for the signed-in player's portrait, the oldest cached one allowed
    // to go.
    void OnFacebookLogin();
    // A new portrait replaces (and lets go) the one held; a failure is logged and keeps it.
    void LoadPortraitCallback(const std::shared_ptr<Engine::Texture>& texture, const std::optional<std::string>& error);

private:
    Engine::Routine StartUpRoutine();
    void ShowPromptDialog(const std::string& alias);
    std::function<void(bool)> unlinkCallback;
};
