// The platform's game service (the platform's own player accounts, with their id, name and
// achievements screen) as a device stand-in. A headless host has no such service, so what the
// device offers is configured: by tests, or by the "gameService" member of the device file (see
// Device::LoadProfile). Answers of the sign-in dialogue arrive on a later frame (PlatformAnswers).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::GameServicePlatform {

// How the sign-in dialogue answers a player who is not signed in yet.
enum class Dialogue {
    Accepts,      // the player signs in
    Declines,     // the player closes the dialogue without signing in
    Fails,        // the service cannot be reached; nothing was asked of the player
    NeverAnswers, // the dialogue stays up for good
};

// The end of a sign-in request.
enum class Answer { SignedIn, Declined, Failed };

struct Config {
    // The device has the game service at all; without it every request fails at once.
    bool available = false;
    // The player is signed in already (a sign-in kept from an earlier run).
    bool signedIn = false;
    std::string playerId;
    std::string playerName;
    Dialogue dialogue = Dialogue::Accepts;
    // Seconds of real time the dialogue takes to answer.
    double answerSeconds = 1.0;
};

void Configure(const Config& config);
const Config& Current();
// No game service, nothing asked.
void Reset();

// Makes the game service the platform's active one, with its default client configuration.
void MakeActive();
bool IsActive();
bool IsSignedIn();
// The signed-in player's id and name; empty while not signed in.
std::string PlayerId();
std::string PlayerName();
// Signs the player in, showing the dialogue when not signed in already; the answer comes later.
void RequestSignIn(std::function<void(Answer)> answer);
// False when nobody was signed in.
bool SignOut();
void OpenAchievements();

// What the game asked (tests and the detailed log).
int SignInRequests();
int DialoguesShown();
int AchievementsOpened();

// Progress (0 to 100) of a platform achievement and a score on a platform leaderboard; false
// (nothing kept) while not signed in or without an id.
bool ReportAchievementProgress(const std::string& achievementId, double percent);
bool ReportLeaderboardScore(const std::string& leaderboardId, long long score);
// What was reported, in order.
const std::vector<std::pair<std::string, double>>& ReportedAchievementProgress();
const std::vector<std::pair<std::string, long long>>& ReportedLeaderboardScores();

} // namespace Engine::GameServicePlatform
