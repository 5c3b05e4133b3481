// The engine's own analytics service as a stand-in: it records what it is asked (custom events,
// the user's gender, birth year and id, purchase transactions) and answers a custom event with a
// result code.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Json.h"

namespace Engine::EngineAnalytics {

enum class Result { Accepted = 0, NotStarted = 1, Disabled = 2, TooManyParameters = 3, TooLarge = 4, InvalidData = 6 };
const char* ResultName(Result result);
enum class UserGender { Male, Female, Unspecified };

// The most parameters one custom event may carry.
constexpr std::size_t kMaxParameters = 10;

void SetEnabled(bool enabled);
void SetDeviceStatsEnabled(bool enabled);
void SetLimitUserTracking(bool limit);
bool Enabled();
bool DeviceStatsEnabled();
bool UserTrackingLimited();

Result CustomEvent(const std::string& name, const Json::Object& parameters);
void SetUserGender(UserGender gender);
void SetUserBirthYear(int year);
void SetUserId(const std::string& id);
void Transaction(const std::string& productId, double amount, const std::string& currency);

// ---- what was asked (tests) --------------------------------------------------------------------
struct RecordedEvent {
    std::string name;
    Json::Object parameters;
    Result result = Result::Accepted;
};
struct RecordedTransaction {
    std::string productId;
    double amount = 0;
    std::string currency;
};
const std::vector<RecordedEvent>& Events();
const std::vector<RecordedTransaction>& Transactions();
std::optional<UserGender> Gender();
std::optional<int> BirthYear();
const std::string& UserId();
void Reset();

} // namespace Engine::EngineAnalytics
