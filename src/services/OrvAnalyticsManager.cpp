/*
 * Appends each tracked event to one list, in call order.
 */
#include "services/OrvAnalyticsManager.h"

namespace OrvCore {

void OrvAnalyticsManager::TrackEvent(const std::string& name, AnalyticsKeySet keys) {
    tracked_.push_back({name, std::move(keys)});
}

} // namespace OrvCore
