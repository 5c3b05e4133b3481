// The install-attribution service's client kit as a stand-in: it records that it was started and
// for which application. Its developer key is a secret of the build: kept to compare, never
// logged.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::AttributionKit {

void UseDeveloperKey(std::string_view key);
void UseAppId(std::string_view appId);
// Starts the service; its answers go to the named receiver object (none here hears them).
void Begin(std::string_view developerKey, std::string_view receiverName);

bool IsStarted();
int Starts();
const std::string& AppId();
const std::string& ReceiverName();
// Whether the service was given this key (tests).
bool UsesDeveloperKey(std::string_view key);
void Reset();

// ---- the milestone tracker: events by token, the install's attribution ---------------------------
struct TrackerConfig {
    std::string appToken;
    std::vector<long long> appSecret; // passed only when it holds 5 numbers
    std::string environment = "production";
    // Told each time the attribution the tracker determined changes (after the tracker started).
    std::function<void()> attributionChanged;
};
struct Attribution {
    std::optional<std::string> adid, network, adgroup, campaign, creative, clickLabel, trackerName, trackerToken;
};
// Starts the tracker (an empty app token is refused: nothing starts).
bool StartTracker(const TrackerConfig& config);
bool IsTracking();
// Whether the secret handed over had the five numbers the tracker takes (the numbers are never kept).
bool TrackerHasSecret();
void AddSessionParameter(const std::string& key, const std::string& value);
const std::vector<std::pair<std::string, std::string>>& SessionParameters();
void SetDeviceToken(const std::string& token);
void SendEvent(const std::string& token);
const std::vector<std::string>& SentEventTokens();
// The attribution the tracker determined; none until it has one.
std::optional<Attribution> CurrentAttribution();
void SetAttribution(std::optional<Attribution> attribution);
// Pause and resume of the app.
void TrackerPaused(bool paused);
int TrackerPauses();
// The device's advertising id, answered at once through the callback.
void RequestAdvertisingId(const std::function<void(const std::string&)>& callback);
void SetAdvertisingId(const std::string& id);
// The platform's own advertising-id request: its answer carries the id, whether the player lets
// apps track them, and the platform's error text. False when the platform refuses the request at
// once (the callback then never runs). The headless platform answers at once with the id set
// above and the answer's rest set below, or refuses while told to.
struct AdvertisingIdAnswer {
    std::string advertisingId;
    bool trackingEnabled = false;
    std::string error;
};
bool RequestAdvertisingIdentifier(const std::function<void(const AdvertisingIdAnswer&)>& callback);
void SetAdvertisingIdAnswer(bool trackingEnabled, const std::string& error);
void SetAdvertisingIdRefused(bool refused);
// The platform's app-tracking authorisation status (-1: not supported, as on Android).
int AppTrackingStatus();

} // namespace Engine::AttributionKit
