// The publish/subscribe service of the devserver: channels hold the messages published on them
// with rising 17-digit time tokens; a reader long-polls for messages newer than its token.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Devserver {

class PushHub {
public:
    struct Entry {
        std::string channel;
        std::int64_t timetoken = 0;
        std::string text;
    };
    // The messages each channel keeps for readers that poll later.
    static constexpr std::size_t kKeptPerChannel = 1000;

    PushHub();
    // With another clock (a test's): the 100 ns count the tokens start from.
    explicit PushHub(std::function<std::int64_t()> clock);

    // Returns the message's time token.
    std::int64_t Publish(const std::string& channel, const std::string& text);
    // Messages on the channels newer than `after`, waiting up to `wait` for the first one. The
    // second value is the token to poll with next. `after` 0 connects: nothing, and the token of
    // now.
    std::pair<std::vector<Entry>, std::int64_t> Read(const std::set<std::string>& channels, std::int64_t after,
                                                     std::chrono::milliseconds wait);
    // The time token of now. Every message published later has a larger token, so a reader that
    // starts from it misses none of them.
    std::int64_t Now();
    // Wakes every reader and makes later reads answer at once (the server is stopping).
    void Stop();
    void Restart();

private:
    // Under the lock: now as a token no later message can share.
    std::int64_t Reserve();

    std::function<std::int64_t()> clock_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // In publishing order, which is token order.
    std::deque<Entry> entries_;
    std::map<std::string, std::size_t> counts_;
    std::int64_t last_ = 0;
    bool stopped_ = false;
};

// The body GET /dev/push answers: {"tt": "<next>", "messages": [{"channel", "tt", "text"}]}.
std::string PushAnswer(const std::vector<PushHub::Entry>& entries, std::int64_t next);

} // namespace Devserver
