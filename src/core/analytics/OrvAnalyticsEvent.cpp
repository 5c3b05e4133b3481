/*
 * Fills in analytics event records: a first record takes its frame and time from the engine clock,
 * a replay copies them from the record it repeats.
 */
#include "core/analytics/OrvAnalyticsEvent.h"

#include "engine/objects/Time.h"

namespace OrvCore {

OrvAnalyticsEvent::OrvAnalyticsEvent(std::string name_, AnalyticsKeySet parameters_, std::string keyOverride_)
    : eventNumber(++nextCount),
      genOnFrame(Engine::Time::frameCount()),
      genElapsedTime(Engine::Time::realtimeSinceStartup()),
      name(std::move(name_)),
      parameters(std::move(parameters_)),
      keyOverride(std::move(keyOverride_)) {}

OrvAnalyticsEvent OrvAnalyticsEvent::ReplayOf(const OrvAnalyticsEvent& previous) {
    OrvAnalyticsEvent e;
    // Keeps a chain of replays pointing at the first record: if record 7 is replayed as 9 and 9 as
    // 12, both replays name 7.
    e.originalEventNumber = previous.originalEventNumber >= 1 ? previous.originalEventNumber : previous.eventNumber;
    e.eventNumber = ++nextCount;
    e.genOnFrame = previous.genOnFrame;
    e.genElapsedTime = previous.genElapsedTime;
    e.name = previous.name;
    e.parameters = previous.parameters;
    e.keyOverride = previous.keyOverride;
    return e;
}

} // namespace OrvCore
