#include "core/analytics/OrvAnalyticsManager.h"

namespace OrvCore {

void OrvAnalyticsManager::TrackEvent(const std::string& name, AnalyticsKeySet keys) {
    if (tracked_.size() == kRecentEventLimit) {
        tracked_.pop_front();
        ++earlierEvents_;
    }
    tracked_.push_back({name, std::move(keys)});
}

} // namespace OrvCore
