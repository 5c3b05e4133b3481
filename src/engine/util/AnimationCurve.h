// A keyframed curve: keys of time, value and in and out slopes, evaluated as cubic Hermite pieces.
// Outside its keys the curve holds the first or last value.
#pragma once
#include <initializer_list>
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0, float out = 0)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    // Keeps the keys in time order.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return int(keys_.size()); }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

} // namespace Engine
