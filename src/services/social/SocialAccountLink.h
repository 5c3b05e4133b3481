// What the social sign-ins share when they tie a social login to the game account: reading the
// server's answer on who holds the alias, the load-or-override prompt, and loading the account
// the alias belongs to.
#pragma once
#include <functional>
#include <string>

#include "engine/util/JsonFwd.h"

class Session;

namespace SocialAccountLink {

enum class Holder { Invalid, Nobody, ThisAccount, OtherAccount };

// The checkAuth answer: Invalid (logged with noData or invalidData) unless it is a dictionary
// whose "data" dictionary holds a boolean "is_new"; then who holds the alias.
Holder Read(const Engine::Json::Object* dict, const std::string& playerId, const char* noData,
            const char* invalidData);
// The yes/no prompt "load" (yes) or "override" (no), with its close button.
void ShowPrompt(const std::string& title, const std::string& body, std::function<void()> load,
                std::function<void()> override_, std::function<void()> close);
// Forgets this device's player: the analytics start over, the device gets a new player name and
// the game reloads; the next login carries the social alias and so gets its account.
void LoadLinkedAccount();
// The server's write answered success.
bool Succeeded(const Engine::Json::Object* dict, int status);
// The session once its login has finished; null before.
Session* LoggedInSession();
// The logged-in session's player id; empty before a login.
std::string SessionPlayerId();

} // namespace SocialAccountLink
