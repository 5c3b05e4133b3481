// The cloud analytics service's client kit as a stand-in of our own: an identity-pool sign-in that
// only checks its settings, the endpoint registration (kept, never sent), and event batches posted
// as JSON to a configured address (the devserver's sink in this project). Posts run on the kit's
// own sender thread, one after another; their outcome is reported on that thread.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/util/DateTime.h"
#include "engine/util/Json.h"

namespace Engine::CloudAnalyticsKit {

// The kit's limits of one event.
constexpr std::size_t kMaxNameLength = 50;
constexpr std::size_t kMaxAttributeLength = 200;

class KitError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Characters as UTF-16 units, the kit's measure of names and values.
std::size_t Utf16Length(std::string_view text);
// The longest prefix of at most `units` UTF-16 units that does not split a character.
std::string Utf16Prefix(std::string_view text, std::size_t units);

struct CloudEvent {
    std::string eventType;
    // Device UTC time when the event was queued.
    std::string timestamp;
    std::string appPackageName;
    std::string appTitle;
    std::string appVersionCode;
    std::string clientSdkVersion;
    std::string sdkName = "Pinpoint";
    std::string sessionId;
    std::string sessionStartTimestamp;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::pair<std::string, double>> metrics;

    // Both refuse an empty name or one longer than kMaxNameLength; an attribute value longer
    // than kMaxAttributeLength is refused too (KitError).
    void AddAttribute(const std::string& name, const std::string& value);
    void AddMetric(const std::string& name, double value);
    Json::Object ToJson() const;
};

struct Endpoint {
    std::string address;
    std::string channelType = "CUSTOM";
    struct Demographic {
        std::string appVersion, locale, make, model, modelVersion, platform, platformVersion, timezone;
    } demographic;
    std::string effectiveDate;
    std::string endpointStatus = "ACTIVE";
    struct Location {
        std::string city, country, postalCode, region;
        double latitude = 0, longitude = 0;
    } location;
    std::string optOut = "ALL";
    std::string requestId;
    std::string userId;
    Json::Object ToJson() const;
};

// What became of one posted batch.
struct PostOutcome {
    std::uint64_t taskId = 0;
    int events = 0;
    bool delivered = false; // the sink answered with a 2xx status
    long status = 0;        // 0: no answer
    std::string error;
};

class Client {
public:
    // Signs in with the identity pool ("<region>:<uuid>") of the region; throws KitError when the
    // pool or the events address is not usable. Batches go to eventsUrl.
    Client(const std::string& identityPoolId, const std::string& region, std::string eventsUrl);
    // Waits for the post in progress (bounded by its time-out); queued posts are dropped.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Registers the endpoint; kept here (the answer is never examined).
    void UpdateEndpoint(const std::string& appId, const std::string& endpointId, const Endpoint& endpoint);
    const std::optional<Endpoint>& RegisteredEndpoint() const { return registered_; }

    // Queues one batch {endpoint, events by type} for the sender thread and returns its task id
    // at once; done runs on the sender thread with the outcome. Callable from any thread.
    std::uint64_t PutEventsAsync(const std::string& appId, const Endpoint& endpoint, std::vector<CloudEvent> events,
                                 std::function<void(const PostOutcome&)> done);
    bool IsComplete(std::uint64_t taskId) const;
    // Blocks until no post is queued or running, or maxSeconds of real time have passed (tests, and
    // the analytics manager at its end).
    bool WaitIdle(double maxSeconds);

    // The body of a batch post.
    static Json::Object BatchBody(const std::string& appId, const Endpoint& endpoint,
                                  const std::vector<CloudEvent>& events);
    // The offset of the service's clock from the device's: the events' timestamps (device time)
    // are moved by it as they are posted. Callable from any thread.
    void SetClockCorrection(TimeSpan correction) { clockCorrectionTicks_ = correction.Ticks(); }
    TimeSpan ClockCorrection() const { return TimeSpan::FromTicks(clockCorrectionTicks_); }
    // An event timestamp as the service's clock reads it; a text that is not a timestamp stays.
    static std::string CorrectedTimestamp(const std::string& timestamp, TimeSpan correction);

    // Seconds a post may wait for the sink.
    static constexpr double kPostTimeoutSeconds = 5.0;
    void SetPostTimeout(double seconds) { postTimeout_ = seconds; }

private:
    struct Post {
        std::uint64_t id = 0;
        std::string body;
        int events = 0;
        std::function<void(const PostOutcome&)> done;
    };
    void Run(std::stop_token stop);

    std::string eventsUrl_;
    std::atomic<double> postTimeout_{kPostTimeoutSeconds};
    std::atomic<std::int64_t> clockCorrectionTicks_{0};
    std::optional<Endpoint> registered_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<Post> queue_;
    std::uint64_t lastId_ = 0;
    std::uint64_t completedUpTo_ = 0;
    bool busy_ = false;
    std::jthread sender_;
};

} // namespace Engine::CloudAnalyticsKit
