/*
 * Passes the host's memory message to subscribers through one event, created on first use.
 */
#include "engine/platform/LowMemory.h"

namespace Engine::LowMemory {

Event<const std::string&>& reported() {
    static Event<const std::string&> event;
    return event;
}

void Send(const std::string& message) {
    reported().Invoke(message);
}

} // namespace Engine::LowMemory
