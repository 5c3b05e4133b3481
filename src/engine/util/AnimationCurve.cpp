/*
 * Evaluates a curve through timed keys by blending the two keys around the asked time. The
 * constructor and AddKey both keep the keys sorted by time, which the binary search in Evaluate
 * depends on. An empty curve gives 0.
 */
#include "engine/util/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort leaves keys of equal time in the order given, and AddKey likewise inserts
    // after its equals.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Two ends at the same time get slope 0 instead of a division by zero.
    float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return AnimationCurve{{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}};
}

void AnimationCurve::AddKey(Keyframe key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // The early returns above leave time strictly between the first and last key, so hi has a key
    // before it.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) {
        return k1.value;
    }
    // An infinite slope is a step: the value holds until the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) {
        return k0.value;
    }
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor dt. On Linear(0, 0,
    // 2, 10) at time 1, s is 0.5 and the slope terms, 1.25 and -1.25, cancel, leaving 5.
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

} // namespace Engine
