// The record of one analytics event as the manager queues and replays it: numbered, stamped with
// its frame and time of creation. A replay record takes a new number and names the first record's.
#pragma once
#include <string>

#include "core/analytics/AnalyticsKeySet.h"

namespace OrvCore {

struct OrvAnalyticsEvent {
    int eventNumber = 0;
    // The number of the first record of the same event; 0 for a first record.
    int originalEventNumber = 0;
    long long genOnFrame = 0;
    float genElapsedTime = 0;
    std::string name;
    AnalyticsKeySet parameters;
    std::string keyOverride;

    // A first record.
    OrvAnalyticsEvent(std::string name, AnalyticsKeySet parameters, std::string keyOverride);
    // A replay record of previous.
    static OrvAnalyticsEvent ReplayOf(const OrvAnalyticsEvent& previous);

    // The routing key: the override, else the name.
    const std::string& Key() const { return keyOverride.empty() ? name : keyOverride; }

    // The counter's last number (main thread only).
    static inline int nextCount = 0;

private:
    OrvAnalyticsEvent() = default;
};

} // namespace OrvCore
