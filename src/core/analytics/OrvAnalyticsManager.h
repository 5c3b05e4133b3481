// The routing layer of analytics: events with their key sets, held until the manager is ready.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/Singleton.h"

namespace OrvCore {

using AnalyticsValue = std::variant<std::string, long long, double, bool>;
using AnalyticsKeySet = std::vector<std::pair<std::string, AnalyticsValue>>;

struct OrvAnalyticsEvent {
    std::string name;
    AnalyticsKeySet keys;
};

class OrvAnalyticsManager : public Singleton<OrvAnalyticsManager> {
public:
    virtual bool IsReady() const { return ready_; }
    virtual void SetIsReady(bool ready) { ready_ = ready; }
    // Sends the event, or holds it while the manager is not ready.
    virtual void TrackEvent(const std::string& name, AnalyticsKeySet keys);

    // How many of the latest events are kept for reading; a long run must not grow without bound.
    static constexpr std::size_t kRecentEventLimit = 512;

    // The latest events tracked, oldest first, at most kRecentEventLimit of them.
    const std::deque<OrvAnalyticsEvent>& TrackedEvents() const { return tracked_; }
    // Events tracked before the ones TrackedEvents holds, counted only.
    long long EarlierEventCount() const { return earlierEvents_; }

protected:
    bool ready_ = false;
    std::deque<OrvAnalyticsEvent> tracked_;
    long long earlierEvents_ = 0;
};

} // namespace OrvCore
