/*
 * Plays a social network's login and profile queries from one configured state, without any
 * network. Start, LogIn and QueryGraph pass their answers to PlatformAnswers::Post with the
 * configured delay; the other calls read or change the state at once. LogIn and QueryGraph settle
 * their outcome when called, while the started flag and a new login take effect when the answer
 * runs.
 */
#include "engine/platform/SocialKit.h"

#include <utility>

#include "engine/platform/PlatformAnswers.h"

namespace Engine::SocialKit {

namespace {

struct State {
    Config config;
    bool started = false;
    int ended = 0;
    int queries = 0;
    int dialogues = 0;
};

State& The() {
    static State state;
    return state;
}

} // namespace

void Configure(const Config& config) {
    // Replaces the configuration whole but keeps the started flag and the counters; Reset clears
    // those too.
    The().config = config;
}

const Config& Current() {
    return The().config;
}

void Reset() {
    The() = State{};
}

void Start(std::function<void()> done) {
    PlatformAnswers::Post(The().config.answerSeconds, [done = std::move(done)] {
        The().started = true;
        if (done) {
            done();
        }
    });
}

bool IsStarted() {
    return The().started;
}

bool HasLogin() {
    const State& s = The();
    // A login kept in the configuration does not count until Start's answer has run.
    return s.started && s.config.loggedIn && !s.config.userId.empty();
}

std::optional<Login> CurrentLogin() {
    if (!HasLogin()) {
        return std::nullopt;
    }
    return Login{The().config.userId, The().config.token};
}

void EndLogin() {
    State& s = The();
    // Only a login that was there is counted, so a second call adds nothing. userId and token
    // stay, so a later LogIn can bring the same login back.
    if (s.config.loggedIn) {
        ++s.ended;
    }
    s.config.loggedIn = false;
}

void LogIn(const std::vector<std::string>& permissions,
           std::function<void(const std::optional<std::string>& error)> answer) {
    (void)permissions;
    State& s = The();
    ++s.dialogues;
    if (s.config.dialogue == Config::Dialogue::NeverAnswers) {
        // The dialogue is already counted; answer is dropped without a call.
        return;
    }
    std::optional<std::string> error;
    if (s.config.dialogue == Config::Dialogue::Cancels) {
        error = "cancelled";
    } else if (s.config.userId.empty()) {
        error = "no account to sign in with";
    }
    PlatformAnswers::Post(s.config.answerSeconds, [answer = std::move(answer), error] {
        if (!error) {
            The().config.loggedIn = true;
        }
        if (answer) {
            answer(error);
        }
    });
}

void QueryGraph(
    const std::string& path,
    std::function<void(const std::optional<std::string>& error, const Json::Object* result)> answer) {
    State& s = The();
    ++s.queries;
    // Only the player's own profile is known here.
    std::optional<std::string> error;
    Json::Object result;
    if (!HasLogin()) {
        error = "not logged in";
    } else if (path.find("/picture") != std::string::npos) {
        // The own picture's address, asked for without redirect.
        if (s.config.pictureUrl.empty()) {
            error = "no picture";
        } else {
            Json::Object data;
            data["url"] = s.config.pictureUrl;
            result["data"] = std::move(data);
        }
    } else if (path.rfind("me", 0) != 0) {
        // rfind at position 0 tests the start alone: "me?fields=name" passes, "friends" does not.
        error = "unknown graph path";
    } else if (s.config.profileError) {
        error = *s.config.profileError;
    } else {
        result = s.config.profile;
        // Set after the copy, so userId replaces any id the configured profile holds.
        result["id"] = s.config.userId;
    }
    PlatformAnswers::Post(s.config.answerSeconds, [answer = std::move(answer), error, result] {
        if (answer) {
            // The result is this callback's own copy, so the pointer must not be kept once the
            // answer returns.
            answer(error, error ? nullptr : &result);
        }
    });
}

int LoginsEnded() {
    return The().ended;
}

int GraphQueries() {
    return The().queries;
}

int LoginDialogues() {
    return The().dialogues;
}

} // namespace Engine::SocialKit
