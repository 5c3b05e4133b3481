#include "core/OrvCoroutineManager.h"

#include "engine/objects/Time.h"

namespace OrvCore {

bool OrvCoroutineManager::ShouldYield() {
    if (yieldEvery > 0) {
        return ++calls % yieldEvery == 0;
    }
    float now = Engine::Time::realtimeSinceStartup();
    if (timestamp < 0) {
        timestamp = now;
        return false;
    }
    if (now - timestamp >= COROUTINE_YIELD_INTERVAL()) {
        timestamp = now;
        return true;
    }
    return false;
}

void OrvCoroutineManager::BeginFrame() { timestamp = Engine::Time::realtimeSinceStartup(); }

} // namespace OrvCore
