// Publish/subscribe: channels the server pushes messages on. A service delivers the messages of
// the channels it is subscribed to, each with its time token (a 17-digit count of 100 ns), and
// reports each channel's connection once. Handlers run on the main thread, from Pump().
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

namespace Engine::PubSub {

struct Message {
    std::string channel;
    std::string text;
    std::int64_t timetoken = 0;
};

using MessageHandler = std::function<void(const Message&)>;
using ConnectHandler = std::function<void(const std::string& channel)>;
// (published, its time token or 0, the error text when refused)
using PublishDone = std::function<void(bool ok, std::int64_t timetoken, const std::string& error)>;
// (answered, the page text or the error text)
using HistoryDone = std::function<void(bool ok, const std::string& result)>;
// (answered, the service's time token or 0, the error text when it failed)
using TimeDone = std::function<void(bool ok, std::int64_t timetoken, const std::string& error)>;

// Time tokens in 100 ns units of the largest 32-bit Unix second: "no upper limit" for paging.
inline constexpr std::int64_t kNoUpperToken = 4294967295LL * 10000000LL;

// A history request. The range lies between the two tokens, whichever is larger, start exclusive
// and end inclusive; -1 leaves that side open (start -1 is "now"). Without reverse the page is the
// `count` newest messages of the range (those just before start when paging back), with reverse
// the `count` oldest (those just after start when paging forward). Either way it is listed
// oldest first.
struct HistoryQuery {
    std::string channel;
    std::int64_t start = -1;
    std::int64_t end = -1;
    int count = 100;
    bool reverse = false;
    bool includeToken = true;
};

// The positions, oldest first, that a query picks from tokens sorted ascending.
std::vector<std::size_t> SelectHistory(const std::vector<std::int64_t>& tokens, const HistoryQuery& query);
// The page text: [[{"message": m, "timetoken": t}, ...], first token, last token, channel]. A
// message text that is JSON goes in as that value, any other text as a string; without
// includeToken the items are the messages alone.
std::string HistoryPage(const std::vector<Message>& items, const HistoryQuery& query);

class Service {
public:
    virtual ~Service() = default;
    void SetHandlers(MessageHandler onMessage, ConnectHandler onConnect) {
        onMessage_ = std::move(onMessage);
        onConnect_ = std::move(onConnect);
    }
    // Told, with the error text, when the subscription could not be made or kept.
    void SetErrorHandler(std::function<void(const std::string& error)> onError) {
        onError_ = std::move(onError);
    }
    // Told, with the service's answer, when an unsubscription has been made.
    void SetDisconnectHandler(std::function<void(const std::string& answer)> onDisconnect) {
        onDisconnect_ = std::move(onDisconnect);
    }
    virtual void SetUserId(const std::string& id) { userId_ = id; }
    const std::string& UserId() const { return userId_; }
    virtual void Subscribe(const std::string& channel) = 0;
    // Subscribes and delivers the channel's messages newer than the token too, those published
    // before the subscription reached the service included: a caller that read the state as of
    // a token misses no later change. Without history this is Subscribe.
    virtual void SubscribeSince(const std::string& channel, std::int64_t since) {
        (void)since;
        Subscribe(channel);
    }
    virtual void Unsubscribe(const std::string& channel) = 0;
    virtual bool IsSubscribed(const std::string& channel) const = 0;
    // Main thread, once per frame: delivers what has arrived.
    virtual void Pump() = 0;
    // Publishes a text as it is, kept for history. Answers on the main thread.
    virtual void Publish(const std::string& channel, const std::string& text, PublishDone done);
    virtual void History(const HistoryQuery& query, HistoryDone done);
    // The service's clock as a time token.
    virtual void Time(TimeDone done);
    // Drops the pending requests and the connection; subscriptions stay and connect again.
    virtual void Reconnect() {}
    // Renews all the given channels at once; each reports its connection again.
    virtual void Resubscribe(const std::vector<std::string>& channels) {
        for (const auto& c : channels) {
            Subscribe(c);
        }
    }

protected:
    MessageHandler onMessage_;
    ConnectHandler onConnect_;
    std::function<void(const std::string& error)> onError_;
    std::function<void(const std::string& answer)> onDisconnect_;
    std::string userId_;
};

// Everything in this process, a broker for tests: Publish (any thread) logs and queues, and Pump
// answers the requests made since the last Pump and then delivers to subscribers, so a test
// decides when things arrive.
class LocalService : public Service {
public:
    void Subscribe(const std::string& channel) override;
    void Unsubscribe(const std::string& channel) override;
    bool IsSubscribed(const std::string& channel) const override;
    void Publish(const std::string& channel, const std::string& text);
    void Publish(const std::string& channel, const std::string& text, PublishDone done) override;
    void History(const HistoryQuery& query, HistoryDone done) override;
    void Time(TimeDone done) override;
    void Reconnect() override;
    void Resubscribe(const std::vector<std::string>& channels) override;
    void Pump() override;

    // Fault knobs: the next n time requests are never answered, or answered with an error; the
    // next history request fails.
    void DropTimeAnswers(int n) { dropTime_ = n; }
    void FailTimeAnswers(int n) { failTime_ = n; }
    void FailNextHistory() { failHistory_ = true; }
    // While held, history answers wait (a slow reply); a reconnect cancels them, as it cancels
    // every request in flight, and letting go hands the rest to the next Pump.
    void HoldHistoryAnswers(bool hold);
    // The next renewal of the subscriptions answers with an error instead of connecting.
    void FailNextResubscribe() { failResubscribe_ = true; }
    // What was published, with the clock's real time of each publish.
    struct Sent {
        Message message;
        double at = 0;
    };
    std::vector<Sent> Published() const;
    int Reconnects() const { return reconnects_; }
    int Resubscribes() const { return resubscribes_; }

private:
    mutable std::mutex mutex_;
    std::set<std::string> channels_;
    std::vector<std::string> toConnect_;
    std::deque<Message> queue_;
    std::vector<Message> log_;
    std::vector<Sent> sent_;
    std::vector<std::function<void()>> answers_;
    std::vector<std::function<void()>> heldHistory_;
    bool holdHistory_ = false;
    std::int64_t lastToken_ = 0;
    int dropTime_ = 0;
    int failTime_ = 0;
    bool failHistory_ = false;
    bool failResubscribe_ = false;
    int reconnects_ = 0;
    int resubscribes_ = 0;
};

// The devserver's push endpoint, long-polled: GET <base>/dev/push?channels=a,b&tt=T answers
// {"tt": "<token>", "messages": [{"channel": ..., "tt": "<token>", "text": ...}]} once something
// newer than T is there or its wait ends. The first answer connects the channels.
// Each channel keeps the token of its last delivered message, so a message that comes again (a
// poll repeated after a cancel, a read from an older token) is delivered once.
class LongPollService : public Service {
public:
    // authKey goes out as the "auth" query value (the session token: the server lets a player
    // read only their own channels). The service's keys go out as "pub_key" on publishes and
    // "sub_key" on everything that reads; empty keys are left out.
    LongPollService(std::string baseUrl, std::string authKey, std::string publishKey = {},
                    std::string subscribeKey = {});
    ~LongPollService() override;
    void Subscribe(const std::string& channel) override;
    void SubscribeSince(const std::string& channel, std::int64_t since) override;
    void Unsubscribe(const std::string& channel) override;
    bool IsSubscribed(const std::string& channel) const override;
    void Pump() override;
    // One poll, made and answered in two steps (Poll does both over HTTP; a test can hand in the
    // answers itself, in any order): the channels and the token it reads from.
    struct PollStart {
        std::string channels;
        std::string token;
        std::uint64_t rewind = 0;
    };
    PollStart StartPoll();
    // The poll's answer body: the messages not delivered yet go to the handler, once each.
    void TakeAnswer(const PollStart& poll, const std::string& body);
    // POST <base>/dev/pubsub/publish/<channel>?uuid=&auth=, the text as the body: {"tt": "<token>"}.
    void Publish(const std::string& channel, const std::string& text, PublishDone done) override;
    // GET <base>/dev/pubsub/history?channel=&start=&end=&count=&reverse=&include_token=&uuid=&auth=:
    // the page text.
    void History(const HistoryQuery& query, HistoryDone done) override;
    // GET <base>/dev/pubsub/time: {"tt": "<token>"}.
    void Time(TimeDone done) override;
    void Reconnect() override;
    void Resubscribe(const std::vector<std::string>& channels) override;

private:
    void Poll();
    std::int64_t Token() const;
    void Send(const std::string& method, const std::string& url, const std::string& body,
              std::function<void(long status, const std::string& body)> done);

    // The "&sub_key=..." (or pub_key) part of a query; empty without a key.
    std::string KeyQuery(bool publishing) const;

    std::string base_;
    std::string auth_;
    std::string publishKey_;
    std::string subscribeKey_;
    std::set<std::string> channels_;
    std::set<std::string> connected_;
    std::string token_ = "0";
    // Per channel: the token of the last message delivered (or the subscription's start).
    std::map<std::string, std::int64_t> delivered_;
    // A channel joined behind the poll's cursor (one subscribed since a token, or while a poll
    // without it was out): the next poll reads from this token; 0 none. The count tells a poll
    // made before the latest rewind from one made after it.
    std::int64_t rewindTo_ = 0;
    std::uint64_t rewinds_ = 0;
    // The token the poll in flight reads from.
    std::int64_t polledFrom_ = 0;
    void RewindTo(std::int64_t token);
    bool inFlight_ = false;
    std::uint64_t request_ = 0;
    std::set<std::uint64_t> pending_;
    double retryAt_ = 0;
    std::shared_ptr<LongPollService*> alive_;
};

} // namespace Engine::PubSub
