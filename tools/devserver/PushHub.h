// The publish/subscribe service of the devserver: channels hold the messages published on them
// with rising 17-digit time tokens; a reader long-polls for messages newer than its token.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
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

    // Returns the message's time token.
    std::int64_t Publish(const std::string& channel, const std::string& text);
    // Messages on the channels newer than `after`, waiting up to `wait` for the first one. The
    // second value is the token to poll with next.
    std::pair<std::vector<Entry>, std::int64_t> Read(const std::set<std::string>& channels, std::int64_t after,
                                                     std::chrono::milliseconds wait);
    // The time token of now, never below the last one given out.
    std::int64_t Now();
    // Wakes every reader and makes later reads answer at once (the server is stopping).
    void Stop();
    void Restart();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> entries_;
    std::int64_t last_ = 0;
    bool stopped_ = false;
};

} // namespace Devserver
