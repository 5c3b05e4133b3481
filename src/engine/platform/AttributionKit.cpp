/*
 * Records in one State what the game hands to the attribution service and its tracker, and gives
 * it back through getters. Begin marks the service as started and StartTracker does so for the
 * tracker; neither needs the other. Callbacks run on the caller's thread, inside the call that
 * causes them.
 */
#include "engine/platform/AttributionKit.h"

#include "engine/util/Log.h"

namespace Engine::AttributionKit {

namespace {

struct State {
    std::string key;
    std::string appId;
    std::string receiver;
    int starts = 0;
    bool tracking = false;
    bool hasSecret = false;
    std::vector<std::pair<std::string, std::string>> sessionParameters;
    std::string deviceToken;
    std::function<void()> attributionChanged;
    std::vector<std::string> sentTokens;
    std::optional<Attribution> attribution;
    int pauses = 0;
    std::string advertisingId;
    bool trackingEnabled = false;
    std::string advertisingError;
    bool advertisingRefused = false;
};

State& The() {
    static State state;
    return state;
}

} // namespace

void UseDeveloperKey(std::string_view key) {
    The().key = std::string(key);
}

void UseAppId(std::string_view appId) {
    The().appId = std::string(appId);
}

void Begin(std::string_view developerKey, std::string_view receiverName) {
    State& s = The();
    // Replaces a key given earlier through UseDeveloperKey. The log line below names the app id,
    // so UseAppId has to come before Begin.
    s.key = std::string(developerKey);
    s.receiver = std::string(receiverName);
    ++s.starts;
    Debug::Log("attribution service started for " + s.appId);
}

bool IsStarted() {
    return The().starts > 0;
}

int Starts() {
    return The().starts;
}

const std::string& AppId() {
    return The().appId;
}

const std::string& ReceiverName() {
    return The().receiver;
}

bool UsesDeveloperKey(std::string_view key) {
    // Without the empty check, an empty key would match a service that was given none.
    return !key.empty() && The().key == key;
}

void Reset() {
    // Assigning a fresh State also covers fields added to it later.
    The() = State{};
}

bool StartTracker(const TrackerConfig& config) {
    State& s = The();
    if (config.appToken.empty()) {
        return false;
    }
    s.tracking = true;
    // Four numbers give false here, yet the tracker still starts and the call returns true.
    s.hasSecret = config.appSecret.size() == 5;
    s.attributionChanged = config.attributionChanged;
    Debug::Log("attribution tracker started (" + config.environment + ")");
    return true;
}

bool IsTracking() {
    return The().tracking;
}

bool TrackerHasSecret() {
    return The().hasSecret;
}

void AddSessionParameter(const std::string& key, const std::string& value) {
    The().sessionParameters.emplace_back(key, value);
}

const std::vector<std::pair<std::string, std::string>>& SessionParameters() {
    return The().sessionParameters;
}

void SetDeviceToken(const std::string& token) {
    The().deviceToken = token;
}

void SendEvent(const std::string& token) {
    // Recorded whether or not the tracker runs, and repeats are kept.
    The().sentTokens.push_back(token);
}

const std::vector<std::string>& SentEventTokens() {
    return The().sentTokens;
}

std::optional<Attribution> CurrentAttribution() {
    return The().attribution;
}

void SetAttribution(std::optional<Attribution> attribution) {
    State& s = The();
    s.attribution = std::move(attribution);
    // The new value is stored before the listener runs, so the listener can read it through
    // CurrentAttribution. Clearing the value tells nobody, and a value set before StartTracker is
    // not announced later.
    if (s.tracking && s.attribution && s.attributionChanged) {
        // Copied: the listener may start the tracker again.
        const auto listener = s.attributionChanged;
        listener();
    }
}

void TrackerPaused(bool) {
    // The argument is ignored, so a pause followed by a resume adds 2.
    ++The().pauses;
}

int TrackerPauses() {
    return The().pauses;
}

void RequestAdvertisingId(const std::function<void(const std::string&)>& callback) {
    if (callback) {
        callback(The().advertisingId);
    }
}

void SetAdvertisingId(const std::string& id) {
    The().advertisingId = id;
}

bool RequestAdvertisingIdentifier(const std::function<void(const AdvertisingIdAnswer&)>& callback) {
    const State& s = The();
    if (s.advertisingRefused) {
        return false;
    }
    // Without a callback the request still counts as accepted and returns true.
    if (callback) {
        callback(AdvertisingIdAnswer{s.advertisingId, s.trackingEnabled, s.advertisingError});
    }
    return true;
}

void SetAdvertisingIdAnswer(bool trackingEnabled, const std::string& error) {
    The().trackingEnabled = trackingEnabled;
    The().advertisingError = error;
}

void SetAdvertisingIdRefused(bool refused) {
    The().advertisingRefused = refused;
}

int AppTrackingStatus() {
    return -1;
}

} // namespace Engine::AttributionKit
