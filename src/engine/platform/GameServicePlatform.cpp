/*
 * Plays the part of a platform game service, driven by a Config that says what the device offers
 * and how its sign-in dialogue ends. State holds that configuration, the active flag, counters and
 * reports. Being signed in takes MakeActive as well as an available, signed-in Config, and the
 * player's id, name and reports depend on it. Sign-in answers are posted through PlatformAnswers
 * instead of being given inside the request.
 */
#include "engine/platform/GameServicePlatform.h"

#include <utility>
#include <vector>

#include "engine/util/Log.h"
#include "engine/platform/PlatformAnswers.h"

namespace Engine::GameServicePlatform {

namespace {

struct State {
    Config config;
    bool active = false;
    int requests = 0;
    int dialogues = 0;
    int achievements = 0;
    std::vector<std::pair<std::string, double>> progress;
    std::vector<std::pair<std::string, long long>> scores;
};

State& The() {
    static State state;
    return state;
}

} // namespace

void Configure(const Config& config) {
    // Replaces the configuration alone; the active flag, counters and reports stay until Reset.
    The().config = config;
}

const Config& Current() {
    return The().config;
}

void Reset() {
    The() = State{};
}

void MakeActive() {
    The().active = true;
}

bool IsActive() {
    return The().active;
}

bool IsSignedIn() {
    const State& s = The();
    // A Config with signedIn set does not count until the service is both available and active.
    return s.active && s.config.available && s.config.signedIn;
}

std::string PlayerId() {
    return IsSignedIn() ? The().config.playerId : std::string();
}

std::string PlayerName() {
    return IsSignedIn() ? The().config.playerName : std::string();
}

void RequestSignIn(std::function<void(Answer)> answer) {
    State& s = The();
    ++s.requests;
    // The signed-in flag changes when the answer is delivered, not when it is requested, and
    // before the callback runs, so the callback can already read PlayerId. An empty callback is
    // allowed; the sign-in still takes effect.
    auto reply = [answer = std::move(answer)](Answer a, double seconds) {
        PlatformAnswers::Post(seconds, [answer, a] {
            if (a == Answer::SignedIn) {
                The().config.signedIn = true;
            }
            if (answer) {
                answer(a);
            }
        });
    };
    if (!s.active || !s.config.available) {
        // Even an immediate outcome is posted, with a delay of zero, so callers handle one kind of
        // answer.
        reply(Answer::Failed, 0);
        return;
    }
    if (s.config.signedIn) {
        reply(Answer::SignedIn, 0);
        return;
    }
    // Requests that failed or found the player signed in have returned by now, so this can be
    // lower than the request count.
    ++s.dialogues;
    Debug::Log("game service: the sign-in dialogue is up");
    switch (s.config.dialogue) {
    case Dialogue::Accepts:
        reply(Answer::SignedIn, s.config.answerSeconds);
        break;
    case Dialogue::Declines:
        reply(Answer::Declined, s.config.answerSeconds);
        break;
    case Dialogue::Fails:
        reply(Answer::Failed, s.config.answerSeconds);
        break;
    case Dialogue::NeverAnswers:
        // No answer is posted in this case, so the callback is not called.
        break;
    }
}

bool SignOut() {
    if (!IsSignedIn()) {
        return false;
    }
    The().config.signedIn = false;
    return true;
}

void OpenAchievements() {
    ++The().achievements;
}

int SignInRequests() {
    return The().requests;
}

int DialoguesShown() {
    return The().dialogues;
}

int AchievementsOpened() {
    return The().achievements;
}

bool ReportAchievementProgress(const std::string& achievementId, double percent) {
    if (!IsSignedIn() || achievementId.empty()) {
        return false;
    }
    // The percentage is kept as given, and repeated reports for one achievement are appended, not
    // merged.
    The().progress.emplace_back(achievementId, percent);
    return true;
}

bool ReportLeaderboardScore(const std::string& leaderboardId, long long score) {
    if (!IsSignedIn() || leaderboardId.empty()) {
        return false;
    }
    The().scores.emplace_back(leaderboardId, score);
    return true;
}

const std::vector<std::pair<std::string, double>>& ReportedAchievementProgress() {
    return The().progress;
}

const std::vector<std::pair<std::string, long long>>& ReportedLeaderboardScores() {
    return The().scores;
}

} // namespace Engine::GameServicePlatform
