/*
 * Splits each frame's delta into scaled, unscaled and virtual real time, and banks the scaled part
 * for BeginFixedStep to spend one step per call.
 */
#include "engine/objects/Clock.h"

#include <algorithm>

namespace Engine {

void Clock::SetFixedDeltaTime(float seconds) {
    if (seconds > 0) {
        fixedDeltaTime_ = seconds;
    }
}

void Clock::HoldRealTime(const void* holder, bool hold) {
    if (hold) {
        holds_.insert(holder);
    } else {
        holds_.erase(holder);
    }
}

void Clock::BeginFrame(float deltaSeconds) {
    ++frameCount_;
    inFrame_ = true;
    if (deltaSeconds < 0) {
        deltaSeconds = 0;
    }
    unscaledDeltaTime_ = deltaSeconds;
    // The cap comes before the scale and spares unscaled time.
    deltaTime_ = std::min(deltaSeconds, maximumDeltaTime_) * timeScale_;
    unscaledTime_ += deltaSeconds;
    time_ += deltaTime_;
    if (!realtimeSource_) {
        virtualRealtime_ += deltaSeconds;
    }
    fixedAccumulator_ += deltaTime_;
}

bool Clock::BeginFixedStep() {
    // The small tolerance stops rounding in the accumulator from delaying a due step by a frame.
    if (!(fixedDeltaTime_ > 0 && fixedAccumulator_ + 1e-9 >= fixedDeltaTime_)) {
        return false;
    }
    fixedAccumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

} // namespace Engine
