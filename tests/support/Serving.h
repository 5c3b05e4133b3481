// Test servers on threads of their own, and the events tests wait on instead of sleeping.
#pragma once
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

namespace Testing {

// The accept loop of a bound server (bind_to_any_port already listens, so requests queue until
// the loop runs) on a thread of its own. Stop ends it however far its start has come: a stop that
// comes before the loop runs would be lost, so it is repeated until the loop has ended.
template <class Server> class ServerThread {
public:
    explicit ServerThread(Server& server)
        : server_(&server), done_(std::async(std::launch::async, [&server] { server.listen_after_bind(); })) {
    }
    ~ServerThread() { Stop(); }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    void Stop() {
        if (!done_.valid()) {
            return;
        }
        do {
            server_->stop();
        } while (done_.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready);
        done_.get();
    }

private:
    Server* server_;
    std::future<void> done_;
};

// A count raised from any thread and waited for on another.
class Counter {
public:
    void Add() {
        {
            std::lock_guard lock(mutex_);
            ++count_;
        }
        changed_.notify_all();
    }
    int Count() {
        std::lock_guard lock(mutex_);
        return count_;
    }
    // True once the count has reached n; false when the time runs out first.
    bool WaitFor(int n, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return count_ >= n; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// A one-way latch set from any thread and waited for on another.
class Signal {
public:
    void Notify() {
        {
            std::lock_guard lock(mutex_);
            set_ = true;
        }
        changed_.notify_all();
    }
    bool IsSet() {
        std::lock_guard lock(mutex_);
        return set_;
    }
    // True once set; false when the time runs out first.
    bool WaitFor(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return set_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

} // namespace Testing
