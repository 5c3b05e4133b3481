#include "devserver/PushHub.h"

#include <algorithm>
#include <utility>

#include "engine/util/Json.h"

namespace Devserver {

namespace {
std::int64_t NowToken() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}
} // namespace

PushHub::PushHub() : clock_(NowToken) {}

PushHub::PushHub(std::function<std::int64_t()> clock) : clock_(std::move(clock)) {}

std::int64_t PushHub::Reserve() {
    last_ = std::max(last_, clock_());
    return last_;
}

std::int64_t PushHub::Publish(const std::string& channel, const std::string& text) {
    std::lock_guard lock(mutex_);
    // Strictly after every token given out so far, to readers too: a reader that connected or
    // read the clock in the same 100 ns still sees this message as newer.
    last_ = std::max(last_ + 1, clock_());
    entries_.push_back(Entry{channel, last_, text});
    if (++counts_[channel] > kKeptPerChannel) {
        // Only this channel's oldest goes: a busy channel never pushes a quiet one's messages out.
        const auto oldest = std::find_if(entries_.begin(), entries_.end(),
                                         [&channel](const Entry& e) { return e.channel == channel; });
        entries_.erase(oldest);
        --counts_[channel];
    }
    changed_.notify_all();
    return last_;
}

std::pair<std::vector<PushHub::Entry>, std::int64_t> PushHub::Read(const std::set<std::string>& channels,
                                                                   std::int64_t after,
                                                                   std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (after == 0) {
        // The first read connects: it starts from now and returns at once.
        return {{}, Reserve()};
    }
    auto collect = [&] {
        std::vector<Entry> out;
        for (const auto& e : entries_) {
            if (e.timetoken > after && channels.count(e.channel)) {
                out.push_back(e);
            }
        }
        return out;
    };
    std::vector<Entry> found = collect();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (found.empty() && !stopped_) {
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            found = collect();
            break;
        }
        found = collect();
    }
    const std::int64_t next = found.empty() ? after : found.back().timetoken;
    return {std::move(found), next};
}

std::int64_t PushHub::Now() {
    std::lock_guard lock(mutex_);
    return Reserve();
}

void PushHub::Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
}

std::string PushAnswer(const std::vector<PushHub::Entry>& entries, std::int64_t next) {
    Engine::Json::Array messages;
    for (const auto& e : entries) {
        Engine::Json::Object m;
        m["channel"] = e.channel;
        m["tt"] = std::to_string(e.timetoken);
        m["text"] = e.text;
        messages.emplace_back(std::move(m));
    }
    Engine::Json::Object body;
    body["tt"] = std::to_string(next);
    body["messages"] = std::move(messages);
    return Engine::Json::Write(Engine::Json::Value(std::move(body)));
}

void PushHub::Restart() {
    std::lock_guard lock(mutex_);
    stopped_ = false;
}

} // namespace Devserver
