// The cloud analytics service: subscribes handlers to router keys, turns each event into a cloud
// event of attributes and metrics and queues it in a thread-safe bag; a worker loop posts the bag
// every 2000 ms in batches of at most 25 events of distinct types. It registers one endpoint and
// one session per run; nothing is kept across runs. The gate "disable_aws_analytics" switches it
// off for the run.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/analytics/OrvAnalyticsService.h"
#include "engine/objects/Routine.h"
#include "engine/platform/CloudAnalyticsKit.h"

namespace OrvCore {

// The batch loop's clock: the main thread publishes the run's real time (virtual in tests and fast
// runs) every frame, and the worker waits on it, so that a loop on a virtual clock posts in step
// with the game's time.
class BatchClock {
public:
    void Publish(double now);
    double Now() const;
    // Waits until the published time reaches deadline; false when stop was requested first.
    bool WaitUntil(double deadline, std::stop_token stop);
    // Blocks until the loop waits for a time later than the published one, or maxSeconds of real
    // time have passed (tests: everything due has been done).
    bool WaitForIdle(double maxSeconds);

private:
    mutable std::mutex mutex_;
    std::condition_variable_any tick_;
    std::condition_variable_any idle_;
    double now_ = 0;
    double waitingFor_ = -1; // the deadline the loop waits for; -1 while it works
    bool busy_ = false;
};

class OrvAWSAnalyticsManager : public OrvAnalyticsService<OrvAWSAnalyticsManager> {
public:
    static constexpr int BATCH_PROCESS_TIME_DELTA_MS = 2000;
    static constexpr double BATCH_PROCESS_TIME_DELTA_SECS = 2.0;
    // At the end: at most this many batches (one event type each) and this long for their posts.
    static constexpr int kExitFlushPasses = 16;
    static constexpr double kExitFlushSeconds = 2.0;
    static constexpr std::size_t MAX_PINPOINT_BATCH = 25;
    static constexpr const char* DEFAULT_EXTERNAL_IP = "0.0.0.0";
    static constexpr const char* MONETIZATION_EVENT_NAME = "Monetization";
    // The bag of a run whose posts fail or whose events outrun the loop stays bounded: later
    // events are dropped (logged).
    static constexpr std::size_t kMaxQueuedEvents = 5000;

    std::string sdkVersion = "1.0";
    std::string CognitoIdentityRegion = "us-east-1";
    std::string AnalyticsRegion = "us-east-1";
    std::string sessionId;
    std::string appVersion;
    std::string appVersionCode;
    std::string _externalIP;

    ~OrvAWSAnalyticsManager() override;

    // The client is present.
    bool IsInitialized() const { return pinpointClient_ != nullptr; }
    // The start has run, whatever its outcome (off by the gate, failed, or running).
    bool HasStartRun() const { return startRun_; }

    void Initialize() override;
    void Subscribe() override;
    // The generic handler: the common properties, then the event's keys (which replace).
    void TrackEvent(const std::string& name, AnalyticsKeySet& parameters) override;
    void SetProperty(const std::string& name, const AnalyticsValue& value) override;
    void ClearProperty(const std::string& name, const std::string& type) override;
    std::optional<AnalyticsValue> GetProperty(const std::string& name, const std::string& type) override;

    virtual AnalyticsKeySet GetCommonProps() { return {}; }
    void SendCustomEvent(const std::string& eventName, const AnalyticsKeySet& parameters);
    void SendMonetizationEvent(const AnalyticsKeySet& parameters, const AnalyticsKeySet& commonParameters);
    static std::string GetLocaleStringFromHardware();
    // Turns each parameter into a metric (numbers, flags, numeric texts; rounded to 4 places,
    // halves to even) or an attribute (cut to 200 characters); blanks are skipped.
    static void AddParametersToEvent(Engine::CloudAnalyticsKit::CloudEvent& event, const AnalyticsKeySet& parameters);
    static double RoundMetric(double value);
    // "AWS Sending Event ..." as logged for every event sent.
    static std::string EventLogText(const std::string& name, const Engine::CloudAnalyticsKit::CloudEvent& event);

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // ---- for tests --------------------------------------------------------------------------------
    BatchClock& Clock() { return clock_; }
    std::size_t QueuedEventCount() const;
    Engine::CloudAnalyticsKit::Client* CloudClient() { return pinpointClient_.get(); }
    const Engine::CloudAnalyticsKit::Endpoint& PublicEndpoint() const { return endpoint_; }
    // Waits until the loop is idle and every post has been answered and reported (tests).
    bool WaitForPosts(double maxSeconds);

protected:
    Engine::Routine GetPublicIpAddress();
    void FlushEventBatches();
    void BatchProcessEventRequests(std::stop_token stop);
    void Enqueue(Engine::CloudAnalyticsKit::CloudEvent event);

    void TrackAppStart(const std::string& name, AnalyticsKeySet& parameters);
    void TrackConnectEvent(const std::string& name, AnalyticsKeySet& parameters);
    void TrackPayment(const std::string& name, AnalyticsKeySet& parameters);
    void TrackStartPurchase(const std::string& name, AnalyticsKeySet& parameters);
    void TrackFinishPurchase(const std::string& name, AnalyticsKeySet& parameters);
    void TrackGotAttributionData(const std::string& name, AnalyticsKeySet& parameters);
    void TrackGotExternalIP(const std::string& name, AnalyticsKeySet& parameters);
    void TrackAgeGate(const std::string& name, AnalyticsKeySet& parameters);
    void TrackAdSurfaced(const std::string& name, AnalyticsKeySet& parameters);
    void TrackAdRequested(const std::string& name, AnalyticsKeySet& parameters);
    void TrackAdArrived(const std::string& name, AnalyticsKeySet& parameters);

    std::string appId_;
    std::string ipCheckUrl_;

private:
    void StopBatchLoop();
    Engine::CloudAnalyticsKit::CloudEvent NewEvent(const std::string& type) const;

    std::unique_ptr<Engine::CloudAnalyticsKit::Client> pinpointClient_;
    Engine::CloudAnalyticsKit::Endpoint endpoint_;
    std::string sessionStart_;
    bool startRun_ = false;
    BatchClock clock_;
    mutable std::mutex bagMutex_;
    std::deque<Engine::CloudAnalyticsKit::CloudEvent> eventsForBatching_;
    std::size_t droppedEvents_ = 0;
    // Posted batches whose answer has not arrived (the loop's alone).
    std::vector<std::uint64_t> responses_;
    // Answers handed from the kit's sender thread to the main thread.
    // The loop's log lines wait here too: the log is written on the main thread only.
    struct Inbox {
        std::mutex mutex;
        std::vector<Engine::CloudAnalyticsKit::PostOutcome> outcomes;
        std::vector<std::pair<bool, std::string>> logs; // (is an error, line)
    };
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::jthread batchProcessor_;
    int batchTaskId_ = 0;
    static inline int batchTasks_ = 0;
};

} // namespace OrvCore
