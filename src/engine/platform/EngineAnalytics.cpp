/*
 * Records analytics requests in memory and judges custom events; nothing here sends anything out.
 * The functions share one State, which the setters, CustomEvent, Transaction and Reset change
 * under a single mutex. The enabled flag decides the verdict on a custom event, but it does not
 * keep the event, or a transaction, from being recorded.
 */
#include "engine/platform/EngineAnalytics.h"

#include <mutex>

namespace Engine::EngineAnalytics {

namespace {

struct State {
    bool enabled = false;
    bool deviceStats = false;
    // Tracking counts as limited until a caller lifts it, and again after Reset.
    bool limitTracking = true;
    std::vector<RecordedEvent> events;
    std::vector<RecordedTransaction> transactions;
    std::optional<UserGender> gender;
    std::optional<int> birthYear;
    std::string userId;
};

State& The() {
    static State state;
    return state;
}

// Transactions may be relayed from any thread.
std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

const char* ResultName(Result result) {
    switch (result) {
    case Result::Accepted:
        return "Accepted";
    case Result::NotStarted:
        return "NotStarted";
    case Result::Disabled:
        return "Disabled";
    case Result::TooManyParameters:
        return "TooManyParameters";
    case Result::TooLarge:
        return "TooLarge";
    case Result::InvalidData:
        return "InvalidData";
    }
    // Reached by a value that has no enumerator, such as 5, which the numbering skips.
    return "Unknown";
}

void SetEnabled(bool enabled) {
    std::lock_guard lock(Lock());
    The().enabled = enabled;
}

void SetDeviceStatsEnabled(bool enabled) {
    std::lock_guard lock(Lock());
    The().deviceStats = enabled;
}

void SetLimitUserTracking(bool limit) {
    std::lock_guard lock(Lock());
    The().limitTracking = limit;
}

bool Enabled() {
    std::lock_guard lock(Lock());
    return The().enabled;
}

bool DeviceStatsEnabled() {
    std::lock_guard lock(Lock());
    return The().deviceStats;
}

bool UserTrackingLimited() {
    std::lock_guard lock(Lock());
    return The().limitTracking;
}

// The first failing check decides the result, so an empty name sent while disabled gives Disabled,
// not InvalidData. Exactly kMaxParameters parameters still pass; with the limit at 10, an eleventh
// gives TooManyParameters.
Result CustomEvent(const std::string& name, const Json::Object& parameters) {
    std::lock_guard lock(Lock());
    State& s = The();
    Result result = Result::Accepted;
    if (!s.enabled) {
        result = Result::Disabled;
    } else if (name.empty()) {
        result = Result::InvalidData;
    } else if (parameters.size() > kMaxParameters) {
        result = Result::TooManyParameters;
    }
    // Refused events are stored too, each with its verdict, so a reader of Events() must look at
    // result to tell them apart.
    s.events.push_back({name, parameters, result});
    return result;
}

void SetUserGender(UserGender gender) {
    std::lock_guard lock(Lock());
    The().gender = gender;
}

void SetUserBirthYear(int year) {
    std::lock_guard lock(Lock());
    The().birthYear = year;
}

void SetUserId(const std::string& id) {
    std::lock_guard lock(Lock());
    The().userId = id;
}

void Transaction(const std::string& productId, double amount, const std::string& currency) {
    std::lock_guard lock(Lock());
    The().transactions.push_back({productId, amount, currency});
}

const std::vector<RecordedEvent>& Events() {
    return The().events;
}

const std::vector<RecordedTransaction>& Transactions() {
    return The().transactions;
}

std::optional<UserGender> Gender() {
    return The().gender;
}

std::optional<int> BirthYear() {
    return The().birthYear;
}

const std::string& UserId() {
    return The().userId;
}

void Reset() {
    std::lock_guard lock(Lock());
    // A fresh State also turns the service off again, so events are refused until the next
    // SetEnabled(true).
    The() = State{};
}

} // namespace Engine::EngineAnalytics
