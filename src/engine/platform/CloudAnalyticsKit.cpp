/*
 * Builds analytics events, turns them into JSON batches and posts these one at a time from a
 * single background thread. Names and values are measured in UTF-16 units as they are added to an
 * event. A batch is shifted by the clock correction and serialized on the caller's thread, then
 * queued under the mutex; the sender thread takes it from there, posts it, reports the outcome and
 * marks its id complete. The queue, the busy flag and the id counters share that mutex, and two
 * condition variables signal new work and idleness.
 */
#include "engine/platform/CloudAnalyticsKit.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string_view>

#include "engine/platform/WebRequest.h"

namespace Engine::CloudAnalyticsKit {

namespace {

// Units of the UTF-8 sequence that starts with lead: 2 for a character outside the basic plane.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // The shifts keep just the length marker of the lead byte: 0xC3 >> 5 is 0x6, so two bytes;
    // 0xF0 >> 3 is 0x1E, so four.
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 1; // a stray byte counts as one replacement character
}

// Takes 32 hex digits of either case, with hyphens at positions 8, 13, 18 and 23, which makes 36
// characters.
bool IsUuid(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
            // The cast matters because isxdigit is undefined for negative char values.
            return false;
        }
    }
    return true;
}

void CheckName(const std::string& name) {
    if (name.empty() || Utf16Length(name) > kMaxNameLength) {
        throw KitError("an event attribute or metric name must have 1 to 50 characters: \"" + name + "\"");
    }
}

} // namespace

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        // Only a four-byte sequence needs a surrogate pair. A one-byte, a two-byte and a four-byte
        // character together are 7 bytes but 1 + 1 + 2 = 4 units.
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

std::string Utf16Prefix(std::string_view text, std::size_t units) {
    std::size_t taken = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        const std::size_t u = n == 4 ? 2 : 1;
        // Stops before a character that would not fit whole: with 3 units allowed and 2 taken, a
        // surrogate pair is left out and the result has 2 units.
        if (taken + u > units) {
            break;
        }
        taken += u;
        i += n;
    }
    // A sequence cut short at the end of the text can carry i past it, hence the bound.
    return std::string(text.substr(0, std::min(i, text.size())));
}

// Both checks come before the append, so a refused attribute leaves the event unchanged. An
// earlier attribute of the same name is not looked for.
void CloudEvent::AddAttribute(const std::string& name, const std::string& value) {
    CheckName(name);
    if (Utf16Length(value) > kMaxAttributeLength) {
        throw KitError("an event attribute value must have at most 200 characters: " + name);
    }
    attributes.emplace_back(name, value);
}

void CloudEvent::AddMetric(const std::string& name, double value) {
    CheckName(name);
    metrics.emplace_back(name, value);
}

Json::Object CloudEvent::ToJson() const {
    Json::Object attrs;
    for (const auto& [k, v] : attributes) {
        attrs[k] = v.c_str();
    }
    Json::Object mets;
    for (const auto& [k, v] : metrics) {
        mets[k] = v;
    }
    Json::Object session;
    session["id"] = sessionId.c_str();
    session["start_timestamp"] = sessionStartTimestamp.c_str();
    Json::Object o;
    o["event_type"] = eventType.c_str();
    o["timestamp"] = timestamp.c_str();
    o["app_package_name"] = appPackageName.c_str();
    o["app_title"] = appTitle.c_str();
    o["app_version_code"] = appVersionCode.c_str();
    o["client_sdk_version"] = clientSdkVersion.c_str();
    o["sdk_name"] = sdkName.c_str();
    o["session"] = std::move(session);
    o["attributes"] = std::move(attrs);
    o["metrics"] = std::move(mets);
    return o;
}

Json::Object Endpoint::ToJson() const {
    Json::Object demo;
    demo["app_version"] = demographic.appVersion.c_str();
    demo["locale"] = demographic.locale.c_str();
    demo["make"] = demographic.make.c_str();
    demo["model"] = demographic.model.c_str();
    demo["model_version"] = demographic.modelVersion.c_str();
    demo["platform"] = demographic.platform.c_str();
    demo["platform_version"] = demographic.platformVersion.c_str();
    demo["timezone"] = demographic.timezone.c_str();
    Json::Object loc;
    loc["city"] = location.city.c_str();
    loc["country"] = location.country.c_str();
    loc["latitude"] = location.latitude;
    loc["longitude"] = location.longitude;
    loc["postal_code"] = location.postalCode.c_str();
    loc["region"] = location.region.c_str();
    Json::Object user;
    user["user_id"] = userId.c_str();
    Json::Object o;
    o["address"] = address.c_str();
    o["channel_type"] = channelType.c_str();
    o["demographic"] = std::move(demo);
    o["effective_date"] = effectiveDate.c_str();
    o["endpoint_status"] = endpointStatus.c_str();
    o["location"] = std::move(loc);
    o["opt_out"] = optOut.c_str();
    o["request_id"] = requestId.c_str();
    o["user"] = std::move(user);
    return o;
}

Client::Client(const std::string& identityPoolId, const std::string& region, std::string eventsUrl)
    : eventsUrl_(std::move(eventsUrl)) {
    // The first colon parts region from UUID. Its absence is tested first, since npos + 1 wraps to
    // 0 and would pass the whole text on as the UUID.
    const auto colon = identityPoolId.find(':');
    if (colon == std::string::npos || identityPoolId.substr(0, colon) != region ||
        !IsUuid(std::string_view(identityPoolId).substr(colon + 1))) {
        throw KitError("the identity pool id is not a pool of region " + region);
    }
    if (eventsUrl_.empty()) {
        throw KitError("no address for the event batches");
    }
    // Started last, so that a refused setting throws before any thread exists and Run finds every
    // member initialized.
    sender_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

// Joins before the members that Run uses are destroyed. It must not run inside a done callback,
// because the sender thread cannot join itself.
Client::~Client() {
    sender_.request_stop();
    wake_.notify_all();
    if (sender_.joinable()) {
        sender_.join();
    }
}

// Replaces the endpoint registered before. Batches do not read it: PutEventsAsync uses the
// endpoint it is given.
void Client::UpdateEndpoint(const std::string&, const std::string&, const Endpoint& endpoint) {
    std::lock_guard lock(mutex_);
    registered_ = endpoint;
}

Json::Object Client::BatchBody(const std::string& appId, const Endpoint& endpoint, const std::vector<CloudEvent>& events) {
    Json::Object byType;
    for (const CloudEvent& e : events) {
        byType[e.eventType] = e.ToJson();
    }
    Json::Object body;
    body["application_id"] = appId.c_str();
    // The endpoint's requestId doubles as the batch's endpoint_id.
    body["endpoint_id"] = endpoint.requestId.c_str();
    body["endpoint"] = endpoint.ToJson();
    body["events"] = std::move(byType);
    return body;
}

std::string Client::CorrectedTimestamp(const std::string& timestamp, TimeSpan correction) {
    static constexpr std::string_view kPattern = "yyyy-MM-dd'T'HH:mm:ss.fffK";
    // Without a correction the text is returned as it came, not parsed and reformatted. With one
    // of 90 seconds, a time of 10:00:00.000 becomes 10:01:30.000.
    if (correction.Ticks() == 0) {
        return timestamp;
    }
    const std::optional<DateTime> time = DateTime::TryParseExact(
        timestamp, kPattern, CultureInfo::Invariant(), DateTimeStyles::AdjustToUniversal);
    if (!time) {
        return timestamp;
    }
    return (*time + correction).ToString(kPattern);
}

std::uint64_t Client::PutEventsAsync(const std::string& appId, const Endpoint& endpoint, std::vector<CloudEvent> events,
                                     std::function<void(const PostOutcome&)> done) {
    // Read once, so that one batch is shifted by a single amount even if another thread changes
    // the correction meanwhile.
    const TimeSpan correction = ClockCorrection();
    for (CloudEvent& e : events) {
        e.timestamp = CorrectedTimestamp(e.timestamp, correction);
    }
    Post post;
    post.events = static_cast<int>(events.size());
    post.body = Json::Write(Json::Value(BatchBody(appId, endpoint, events)));
    post.done = std::move(done);
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        // The id is assigned under the same lock as the push, so queue order is id order;
        // IsComplete relies on this. Ids start at 1.
        id = post.id = ++lastId_;
        queue_.push_back(std::move(post));
    }
    wake_.notify_all();
    return id;
}

bool Client::IsComplete(std::uint64_t taskId) const {
    std::lock_guard lock(mutex_);
    // Posts finish in id order, so one high-water mark is enough: once it is 3, tasks 1 to 3 are
    // complete and 4 is not. A failed post counts as complete too.
    return taskId <= completedUpTo_;
}

bool Client::WaitIdle(double maxSeconds) {
    std::unique_lock lock(mutex_);
    // An empty queue alone is not idle, as the last post leaves it before being sent. The result
    // is false when the time runs out first.
    return idle_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return queue_.empty() && !busy_; });
}

void Client::Run(std::stop_token stop) {
    while (true) {
        Post post;
        {
            std::unique_lock lock(mutex_);
            // The wait yields the predicate's value, so false means a stop was requested with
            // nothing queued.
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) {
                return;
            }
            post = std::move(queue_.front());
            queue_.pop_front();
            // Set under the lock that removes the post, so WaitIdle cannot see an empty queue and
            // no work in between.
            busy_ = true;
        }
        Http::Request request;
        request.method = "POST";
        request.url = eventsUrl_;
        request.body = std::move(post.body);
        request.headers = {{"Content-Type", "application/json"}};
        // Loaded for each post, so a changed time-out applies from the next one taken.
        request.timeoutSeconds = postTimeout_.load();
        request.maxBodyBytes = 64 * 1024;
        PostOutcome outcome;
        outcome.taskId = post.id;
        outcome.events = post.events;
        try {
            const Http::Response response = Http::Fetch(request);
            outcome.status = response.status;
            outcome.delivered = response.status >= 200 && response.status < 300;
            if (!outcome.delivered) {
                outcome.error = response.HasReply() ? "HTTP " + std::to_string(response.status)
                                                    : (response.error.empty() ? std::string("no answer") : response.error);
            }
        } catch (const std::exception& e) {
            // An exception counts as a failed delivery and must not leave the thread function,
            // which would terminate the process.
            outcome.error = e.what();
        }
        if (post.done) {
            try {
                post.done(outcome);
            } catch (...) {
                // the reporting side's fault ends only its own report
            }
        }
        {
            std::lock_guard lock(mutex_);
            // Comes after the callback, so once IsComplete or WaitIdle returns true the outcome
            // has been reported. A callback that itself waits for idle can only time out.
            completedUpTo_ = post.id;
            busy_ = false;
        }
        idle_.notify_all();
        // Needed because the wait above still returns true after a stop while posts are queued;
        // without this check the whole queue would be sent first.
        if (stop.stop_requested()) {
            return;
        }
    }
}

} // namespace Engine::CloudAnalyticsKit
