// The client of the hosted publish/subscribe service: the player's own channel, the chat channels
// and the other channels the game listens on. Everything the service delivers is queued as a
// record (the JSON text of a list) and handed to the channel's handler on the main thread, once
// per frame: first the answers to initial history requests, then paging answers, then live
// messages. Publishing is paced; history requests go one at a time; a watchdog asks the service
// for its time and starts the connection afresh when an answer goes missing.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/platform/PubSub.h"
#include "engine/util/JsonFwd.h"
#include "engine/util/Uuid.h"

class PubNubManager : public OrvCore::Singleton<PubNubManager> {
public:
    // The paging client: callers test it before paging and capping a chat channel.
    static constexpr int PUBNUBMANAGER_VERSION = 2;
    static constexpr int MAX_LOADED_MESSAGES = 5000;
    static constexpr double kPublishSpacingSeconds = 0.2;
    static constexpr double kWatchdogSeconds = 10.0;

    // (message text, the record's time token) -> whether it was taken.
    using MessageHandler = std::function<bool(const std::string& text, double time)>;
    using ConnectHandler = std::function<void(const std::string& result)>;
    using UnsubscribeHandler = std::function<void(const std::string& channel)>;
    // (success, direction, messages taken)
    using LoadDone = std::function<void(bool success, int direction, int messageCount)>;

    struct DetailedHistoryParams {
        std::string channel;
        std::int64_t start = -1;
        std::int64_t end = -1;
        int count = 0;
        bool reverse = false;
        bool includeToken = true;
        int direction = 0;
        LoadDone loadMoreDoneCallback;
    };

    // The server settings once the session has them; null before. The frame asks until they come.
    static inline std::function<const Engine::Json::Object*()> serverSettings;
    // Makes the service with the client's keys once the game can: none while the login is
    // missing. The frame asks it until the client is set up.
    static inline std::function<std::unique_ptr<Engine::PubSub::Service>(const PubNubManager&)> connect;
    // True once the login is no longer good (the player opened the game elsewhere): the channel
    // then stays quiet instead of asking again every second with a refused login.
    static inline std::function<bool()> sessionEnded;

    bool Enabled = true;
    // The client's user id on the service until the player's id replaces it.
    std::string uuid = Engine::Uuid::NewText();
    // The service's keys, deciphered from the server settings.
    std::string publishKey, subscribeKey;
    bool ReadyToInitialize = false;
    // Reads "pnpub" and "pnsub": Base64 of the keys XOR-ed with the settings' chat key mask. A
    // missing or unreadable key is logged and left empty.
    void SettingLoaded(const Engine::Json::Object& settings);
    // A service has been given.
    bool Initialized() const { return service_ != nullptr; }
    bool IsEnabled() const;
    void InitPubNub(std::unique_ptr<Engine::PubSub::Service> service);
    // The user id, kept for any later service too.
    void ChangeUUID(const std::string& id);
    // Subscribe, Unsubscribe and ChangeUUID do nothing before the client is set up (IsEnabled):
    // every caller waits for it. A second subscription of the same channel is refused with a log
    // line. A positive threshold drops live messages whose time token is below it.
    void Subscribe(const std::string& channel, MessageHandler messageHandler, ConnectHandler connectHandler,
                   std::int64_t threshold, UnsubscribeHandler unsubscribeHandler);
    // Subscribe at once when the client is set up, else keep the channel and subscribe it when a
    // service is given; Unsubscribe forgets a kept one.
    void SubscribeOnceSetUp(const std::string& channel, MessageHandler messageHandler,
                            ConnectHandler connectHandler, std::int64_t threshold,
                            UnsubscribeHandler unsubscribeHandler);
    void Unsubscribe(const std::string& channel);
    bool IsWaitingForSetUp(const std::string& channel) const { return waiting_.count(channel) != 0; }
    bool IsSubscribed(const std::string& channel) const { return channels_.count(channel) != 0; }
    // Subscribes every current channel again in one request.
    void ForceResubscribe();
    bool IsResubscribing() const { return resubscribing_; }
    // Queued; messages leave in order, at least kPublishSpacingSeconds apart.
    void Publish(const std::string& channel, const std::string& message);

    // Queues an initial history request for the newest `count` messages.
    void History(const std::string& channel, int count = 50);
    // Queues a paging request: direction -1 older than timeToken, +1 newer. False (nothing
    // queued) for direction 0 or an empty channel.
    bool LoadMoreChatMessages(const std::string& channel, int direction, std::int64_t timeToken, int count,
                              LoadDone loadMoreDoneCallback);
    // The channel's completion of initial loads; a second one for the same channel is refused.
    void SetLoadInitialMessagesDoneCallback(const std::string& channel, LoadDone callback);

    // One record: a live message [message, time token, channel] or a history page
    // [[items], start, end, channel]. Answers the number of messages the handler took.
    int ProcessRecord(const std::string& record, bool addToTop);

    int LostConnectionCount() const { return lostConnectionCount_; }
    Engine::PubSub::Service* Service() { return service_.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Back from the background with a connection: every channel again.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Channel {
        MessageHandler onMessage;
        ConnectHandler onConnect;
        // Time tokens have 17 digits: kept whole, as a double would round them.
        std::int64_t threshold = 0;
        UnsubscribeHandler onUnsubscribe;
    };
    // Channels asked for before the client was set up, subscribed by InitPubNub.
    std::map<std::string, Channel> waiting_;
    void SubscribeOnService(const std::string& channel, std::int64_t threshold);
    void OnMessage(const Engine::PubSub::Message& message);
    void OnConnect(const std::string& channel);
    void StartNextHistory();
    void CheckTime();
    void Reset();
    int Drain(std::vector<std::string>& records, bool addToTop);

    std::unique_ptr<Engine::PubSub::Service> service_;
    std::map<std::string, Channel> channels_;
    bool resubscribing_ = false;
    // The channels the renewal in flight renews: only their connection ends it.
    std::set<std::string> renewing_;

    // Filled by the service's answers, drained by the frame.
    std::mutex queueMutex_;
    std::vector<std::string> recordQueue_;
    std::vector<std::string> recordQueue1_;
    std::deque<std::string> recordQueue2_;
    bool loadingMore_ = false;

    double lastMessageTimeStamp_ = 0;
    std::string lastMessageString_;

    std::deque<std::pair<std::string, std::string>> publishQueue_;
    double nextPublishAt_ = 0;

    std::deque<DetailedHistoryParams> detailedHistoryQueue_;
    std::map<std::string, LoadDone> loadInitialMessagesDoneCallbacks_;
    std::string currentChannel_;
    int historyDirection_ = 0;
    LoadDone loadMoreDoneCallback_;

    Engine::SubscriptionToken sceneLoadedToken_ = 0;
    double nextTimeCheckAt_ = 0;
    int lostConnectionCount_ = 0;
};
