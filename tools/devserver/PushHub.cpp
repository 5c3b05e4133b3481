#include "devserver/PushHub.h"

#include <algorithm>

namespace Devserver {

namespace {
constexpr std::size_t kKept = 1000;

std::int64_t NowToken() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}
} // namespace

std::int64_t PushHub::Publish(const std::string& channel, const std::string& text) {
    std::lock_guard lock(mutex_);
    last_ = std::max(last_ + 1, NowToken());
    entries_.push_back(Entry{channel, last_, text});
    if (entries_.size() > kKept) {
        entries_.pop_front();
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
        return {{}, std::max(last_, NowToken())};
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
            break;
        }
        found = collect();
    }
    const std::int64_t next = found.empty() ? after : found.back().timetoken;
    return {std::move(found), next};
}

std::int64_t PushHub::Now() {
    std::lock_guard lock(mutex_);
    return std::max(last_, NowToken());
}

void PushHub::Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
}

void PushHub::Restart() {
    std::lock_guard lock(mutex_);
    stopped_ = false;
}

} // namespace Devserver
