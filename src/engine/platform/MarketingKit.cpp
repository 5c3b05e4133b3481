/*
 * Keeps the kit's whole state in one static State and plays the service's part from its Config.
 * Configure, Serve and LoadVariablesFile only change what the service would answer; the game sees
 * those values after Deliver copies them, which happens in the answers that Begin and
 * RequestRefresh post through PlatformAnswers. ValueOf then reads the delivered copy, falling back
 * to the defaults from DefineText. The remaining calls record what the game asked, for the
 * accessors at the end to report.
 */
#include "engine/platform/MarketingKit.h"

#include <utility>

#include "engine/platform/Files.h"
#include "engine/util/Log.h"
#include "engine/platform/PlatformAnswers.h"

namespace Engine::MarketingKit {

namespace {

struct State {
    Config config;
    std::string appId;
    std::string clientKey;
    std::string appVersion;
    std::string deviceId;
    std::string playerId;
    // Defined variables with their defaults, in definition order.
    std::vector<std::pair<std::string, std::string>> defined;
    // The values last delivered to the game; none before the first delivery.
    std::optional<std::map<std::string, std::string>> delivered;
    std::function<void(bool)> onBegun;
    std::function<void()> onChanged;
    std::function<void()> onChangedNoDownloads;
    bool begun = false;
    // The kit's own set-up: live variable pushes while developing are on until turned off.
    bool realtimeUpdatesInDevelopment = true;
    bool socketInstalled = false;
    bool keptAcrossSceneLoads = false;
    int remoteNotificationRegistrations = 0;
    int begins = 0;
    int refreshes = 0;
    int uploads = 0;
    Json::Object attributes;
    std::vector<Recorded> records;
};

State& The() {
    static State state;
    return state;
}

// Delivers the configured values; the change notifications follow when they differ from what was
// delivered before.
void Deliver() {
    // The first delivery notifies even when there are no values, because an unset optional differs
    // from an empty map. Later ones notify only on a difference.
    State& s = The();
    if (s.delivered && *s.delivered == s.config.values) {
        return;
    }
    // Stored before the handlers run, so a handler that calls ValueOf already gets the new values.
    s.delivered = s.config.values;
    if (s.onChanged) {
        s.onChanged();
    }
    if (s.onChangedNoDownloads) {
        s.onChangedNoDownloads();
    }
}

} // namespace

void Configure(const Config& config) {
    The().config = config;
}

const Config& Current() {
    return The().config;
}

void Serve(const std::string& name, const std::string& value) {
    The().config.values[name] = value;
}

// Delivered values stay visible until the next delivery, after which the variables fall back to
// their defaults.
void ClearServed() {
    The().config.values.clear();
}

bool LoadVariablesFile(const std::string& path) {
    std::string error;
    const std::optional<Json::Value> doc =
        Files::Exists(path) ? Json::TryParse(Files::ReadAllText(path), &error) : std::nullopt;
    if (!doc || !doc->is_object()) {
        Debug::LogError("segmentation variables " + path + ": " +
                        (error.empty() ? "not a JSON object" : error));
        return false;
    }
    // Collected apart and swapped in at the end, so the file replaces the earlier values as a
    // whole instead of merging with them. A number 3 becomes the text "3".
    std::map<std::string, std::string> values;
    for (const auto& member : doc->as_object()) {
        const Json::Value& v = member.value();
        if (v.is_string()) {
            values[std::string(member.key())] = std::string(v.as_string());
        } else if (v.is_number() || v.is_bool()) {
            values[std::string(member.key())] = Json::ToText(v);
        } else {
            Debug::LogWarning("segmentation variables " + path + ": " + std::string(member.key()) +
                              " is not a text; skipped");
        }
    }
    The().config.values = std::move(values);
    return true;
}

// Also drops the registered handlers, so they must be registered again afterwards.
void Reset() {
    The() = State{};
}

void UseApp(std::string_view appId, std::string_view clientKey) {
    The().appId = std::string(appId);
    The().clientKey = std::string(clientKey);
}

void SetRealtimeUpdatesInDevelopmentMode(bool on) {
    The().realtimeUpdatesInDevelopment = on;
}

void InstallSocket() {
    The().socketInstalled = true;
}

void KeepAcrossSceneLoads() {
    The().keptAcrossSceneLoads = true;
}

void RegisterForRemoteNotifications() {
    ++The().remoteNotificationRegistrations;
}

void SetAppVersion(std::string_view version) {
    The().appVersion = std::string(version);
}

void SetDevice(std::string_view deviceId) {
    The().deviceId = std::string(deviceId);
}

// The first definition of a name wins; defining it again leaves its default unchanged.
void DefineText(const std::string& name, const std::string& defaultValue) {
    for (auto& [n, d] : The().defined) {
        if (n == name) {
            return;
        }
    }
    The().defined.emplace_back(name, defaultValue);
}

// Only defined names have a value, even if the service delivered others. With default "a" and "b"
// served, this gives "a" until a delivery and "b" after it.
std::optional<std::string> ValueOf(const std::string& name) {
    const State& s = The();
    for (const auto& [n, d] : s.defined) {
        if (n != name) {
            continue;
        }
        if (s.delivered) {
            if (auto it = s.delivered->find(name); it != s.delivered->end()) {
                return it->second;
            }
        }
        return d;
    }
    return std::nullopt;
}

void OnBegun(std::function<void(bool)> handler) {
    The().onBegun = std::move(handler);
}

void OnChanged(std::function<void()> handler) {
    The().onChanged = std::move(handler);
}

void OnChangedNoDownloads(std::function<void()> handler) {
    The().onChangedNoDownloads = std::move(handler);
}

void Begin(std::string_view userId, const Json::Object& attributes) {
    State& s = The();
    ++s.begins;
    s.playerId = std::string(userId);
    // Merges into the attributes held so far: a repeated key takes the new value and other keys
    // stay.
    for (const auto& a : attributes) {
        s.attributes[a.key()] = a.value();
    }
    // The attempt is counted and its player and attributes are kept, but no answer is posted, so
    // the OnBegun handler does not run for it.
    if (s.config.start == StartAnswer::NeverAnswers) {
        return;
    }
    // The outcome is fixed now, so a later Configure cannot change it; the variable values,
    // however, are read when the answer arrives.
    const bool succeeds = s.config.start == StartAnswer::Succeeds;
    // The player's variables arrive with a successful start, just before its report.
    PlatformAnswers::Post(s.config.answerSeconds, [succeeds] {
        State& st = The();
        // Set before the delivery, so change handlers already see HasBegun as true. A failed start
        // sets it to false, even after an earlier success.
        st.begun = succeeds;
        if (succeeds) {
            Deliver();
        }
        if (st.onBegun) {
            st.onBegun(succeeds);
        }
    });
}

bool HasBegun() {
    return The().begun;
}

void SetPlayer(std::string_view userId) {
    The().playerId = std::string(userId);
}

// Each call counts as one upload, even with no attributes; those passed to Begin are not counted.
void SetAttributes(const Json::Object& attributes) {
    State& s = The();
    ++s.uploads;
    for (const auto& a : attributes) {
        s.attributes[a.key()] = a.value();
    }
}

void Record(const std::string& name, double value, const std::optional<std::string>& info,
            const std::optional<Json::Object>& parameters) {
    The().records.push_back({name, value, info, parameters});
}

// Works without a successful start. Change handlers run before done, and done is called even when
// nothing changed.
void RequestRefresh(std::function<void()> done) {
    ++The().refreshes;
    PlatformAnswers::Post(The().config.answerSeconds, [done = std::move(done)] {
        Deliver();
        if (done) {
            done();
        }
    });
}

// In the order recorded; the reference points into the shared state, so Record and Reset alter
// what it shows.
const std::vector<Recorded>& Records() {
    return The().records;
}

const Json::Object& Attributes() {
    return The().attributes;
}

int AttributeUploads() {
    return The().uploads;
}

const std::string& PlayerId() {
    return The().playerId;
}

const std::string& AppId() {
    return The().appId;
}

int Begins() {
    return The().begins;
}

bool RealtimeUpdatesInDevelopmentMode() {
    return The().realtimeUpdatesInDevelopment;
}

bool SocketInstalled() {
    return The().socketInstalled;
}

bool KeptAcrossSceneLoads() {
    return The().keptAcrossSceneLoads;
}

int RemoteNotificationRegistrations() {
    return The().remoteNotificationRegistrations;
}

int Refreshes() {
    return The().refreshes;
}

} // namespace Engine::MarketingKit
