// The routing layer of analytics: events with their key sets, held until the manager is ready.
#pragma once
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

    // Events sent since start-up, in order (what the services were handed, or are waiting for).
    const std::vector<OrvAnalyticsEvent>& TrackedEvents() const { return tracked_; }

protected:
    bool ready_ = false;
    std::vector<OrvAnalyticsEvent> tracked_;
};

} // namespace OrvCore
