// The social network's client kit (its login, the login's access token and the player's own
// profile) as a device stand-in. What the device holds is configured: by tests, or by the
// "social" member of the device file (see Device::LoadProfile). Answers arrive on a later frame
// (PlatformAnswers).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Json.h"

namespace Engine::SocialKit {

struct Config {
    // A login kept from an earlier run.
    bool loggedIn = false;
    std::string userId;
    // The access token's own text: a secret of the player's, never logged.
    std::string token;
    // What the profile query answers: the members given (the id is always userId), or, when set,
    // this error.
    Json::Object profile;
    std::optional<std::string> profileError;
    // Seconds of real time the kit takes to answer.
    double answerSeconds = 0.1;
    // What the login dialogue does: the player signs in as userId, cancels, or it never answers.
    enum class Dialogue { Accepts, Cancels, NeverAnswers };
    Dialogue dialogue = Dialogue::Accepts;
    // The address the graph gives for the player's own picture; none: the graph has no picture.
    std::string pictureUrl;
};

void Configure(const Config& config);
const Config& Current();
// Not started, nobody logged in, nothing asked.
void Reset();

// Starts the kit; done is called once it has started.
void Start(std::function<void()> done);
bool IsStarted();
bool HasLogin();

struct Login {
    std::string userId;
    std::string token;
};
// The current login's access token; none without a login.
std::optional<Login> CurrentLogin();
void EndLogin();
// The login dialogue asking for the read permissions; the answer gets an error text (a cancel, or
// a kit without an account to sign in with), or none once the player is logged in.
void LogIn(const std::vector<std::string>& permissions,
           std::function<void(const std::optional<std::string>& error)> answer);

// A read of the social graph ("me?fields=..."): the answer gets an error text, or the result.
void QueryGraph(
    const std::string& path,
    std::function<void(const std::optional<std::string>& error, const Json::Object* result)> answer);

// What the game asked (tests).
int LoginsEnded();
int GraphQueries();
int LoginDialogues();

} // namespace Engine::SocialKit
