/*
 * Moves each enabled clip's normalized time on by the frame's share of its length, then wraps or
 * stops it.
 */
#include "engine/components/Animation.h"

#include "engine/objects/Time.h"

namespace Engine {

void Animation::Update() {
    const float dt = Time::deltaTime();
    for (auto& [name, state] : clips_) {
        if (!state.enabled || state.length <= 0) {
            continue;
        }
        state.normalizedTime += dt / state.length;
        if (state.normalizedTime < 1) {
            continue;
        }
        if (state.wrapMode == WrapMode::Loop) {
            // Only the whole part is dropped, so overshoot carries on: 1.25 becomes 0.25.
            state.normalizedTime -= static_cast<float>(static_cast<int>(state.normalizedTime));
        } else {
            state.normalizedTime = 1;
            state.enabled = false;
        }
    }
}

} // namespace Engine
