// Publish/subscribe: channels the server pushes messages on. A service delivers the messages of
// the channels it is subscribed to, each with its time token (a 17-digit count of 100 ns), and
// reports each channel's connection once. Handlers run on the main thread, from Pump().
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Engine::PubSub {

struct Message {
    std::string channel;
    std::string text;
    std::int64_t timetoken = 0;
};

using MessageHandler = std::function<void(const Message&)>;
using ConnectHandler = std::function<void(const std::string& channel)>;

class Service {
public:
    virtual ~Service() = default;
    void SetHandlers(MessageHandler onMessage, ConnectHandler onConnect) {
        onMessage_ = std::move(onMessage);
        onConnect_ = std::move(onConnect);
    }
    virtual void SetUserId(const std::string& id) { userId_ = id; }
    const std::string& UserId() const { return userId_; }
    virtual void Subscribe(const std::string& channel) = 0;
    virtual void Unsubscribe(const std::string& channel) = 0;
    virtual bool IsSubscribed(const std::string& channel) const = 0;
    // Main thread, once per frame: delivers what has arrived.
    virtual void Pump() = 0;

protected:
    MessageHandler onMessage_;
    ConnectHandler onConnect_;
    std::string userId_;
};

// Everything in this process: Publish (any thread) queues, Pump delivers to subscribers.
class LocalService : public Service {
public:
    void Subscribe(const std::string& channel) override;
    void Unsubscribe(const std::string& channel) override;
    bool IsSubscribed(const std::string& channel) const override;
    void Publish(const std::string& channel, const std::string& text);
    void Pump() override;

private:
    mutable std::mutex mutex_;
    std::set<std::string> channels_;
    std::vector<std::string> toConnect_;
    std::deque<Message> queue_;
    std::int64_t lastToken_ = 0;
};

// The devserver's push endpoint, long-polled: GET <base>/dev/push?channels=a,b&tt=T answers
// {"tt": "<token>", "messages": [{"channel": ..., "tt": "<token>", "text": ...}]} once something
// newer than T is there or its wait ends. The first answer connects the channels.
class LongPollService : public Service {
public:
    // authKey goes out as the "auth" query value (the session token: the server lets a player
    // read only their own channels).
    LongPollService(std::string baseUrl, std::string authKey);
    ~LongPollService() override;
    void Subscribe(const std::string& channel) override;
    void Unsubscribe(const std::string& channel) override;
    bool IsSubscribed(const std::string& channel) const override;
    void Pump() override;

private:
    void Poll();

    std::string base_;
    std::string auth_;
    std::set<std::string> channels_;
    std::set<std::string> connected_;
    std::string token_ = "0";
    bool inFlight_ = false;
    std::uint64_t request_ = 0;
    double retryAt_ = 0;
    std::shared_ptr<LongPollService*> alive_;
};

} // namespace Engine::PubSub
