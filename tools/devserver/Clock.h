// The server's clock. Started at a chosen UTC time (--clock), it runs on from there at the real
// pace and can be set or moved forward while the server runs; without a start it is the machine's
// clock and cannot be moved. Every time the server tells or decides by is read from it.
#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Devserver {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    Clock();
    // A clock that reads `start` now and runs on from it.
    explicit Clock(TimePoint start);
    // A clock that reads `start` and moves only when set or moved forward: the tests that decide
    // by whole seconds read the same time however slowly they run.
    struct Stopped {};
    Clock(TimePoint start, Stopped);

    TimePoint Now() const;
    std::int64_t NowUnixSeconds() const;
    // What the clock read when it was made: the anchor of the times the server's data files write
    // relative to "now", so that they stay put while the clock moves.
    std::int64_t StartUnixSeconds() const;
    // Whether the clock was started at a chosen time, and so may be moved.
    bool Movable() const { return movable_; }
    // Both refuse (false) on a clock that is not movable.
    bool Set(TimePoint when);
    bool Advance(std::chrono::seconds by);

private:
    mutable std::mutex mutex_;
    std::chrono::system_clock::duration offset_{0};
    TimePoint start_;
    bool movable_ = false;
    bool stopped_ = false;
};

// "2026-12-29T10:00:00Z" (the "Z" and the seconds may be left out; a space may stand for the
// "T"); none when the text is no such time.
std::optional<Clock::TimePoint> ParseUtcTime(std::string_view text);
// "2026-12-29T10:00:00Z".
std::string FormatUtcTime(Clock::TimePoint when);

} // namespace Devserver
