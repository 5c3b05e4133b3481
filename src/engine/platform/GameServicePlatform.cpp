#include "engine/platform/GameServicePlatform.h"

#include <utility>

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
};

State& The() {
    static State state;
    return state;
}

} // namespace

void Configure(const Config& config) {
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
        reply(Answer::Failed, 0);
        return;
    }
    if (s.config.signedIn) {
        reply(Answer::SignedIn, 0);
        return;
    }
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

} // namespace Engine::GameServicePlatform
