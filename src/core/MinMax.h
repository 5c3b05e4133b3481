// Ranges whose value grows linearly with a growth factor: value = Min + (Max - Min) x growth,
// growth not clamped, so factors beyond 0..1 extrapolate. Data rows keep their level-dependent
// numbers in them.
#pragma once
#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include "engine/util/Math.h"

class MinMax {
public:
    MinMax() = default;
    MinMax(int min, int max) : min_(min), max_(max) {}
    virtual ~MinMax() = default;

    int Min() const { return min_; }
    void SetMin(int v) { min_ = v; }
    int Max() const { return max_; }
    void SetMax(int v) { max_ = v; }

    float GetInterpolatedParamsValue(float levelGrowth) const {
        return float(Span()) * levelGrowth + float(min_);
    }

    float GetLevelGrowthFromTargetValue(float targetValue) const {
        if (min_ == max_) {
            return 0.0f;
        }
        return (targetValue - float(min_)) / float(Span());
    }

    // Whether the step from currGrowth to nextGrowth changes the shown whole number.
    bool IsGrowthSignificant(float currGrowth, float nextGrowth) const {
        return std::trunc(GetInterpolatedParamsValue(nextGrowth)) >
               std::trunc(GetInterpolatedParamsValue(currGrowth));
    }

private:
    // Max - Min as a 32-bit int, wrapping as the data format's integer arithmetic does.
    int Span() const { return int(std::int32_t(std::uint32_t(max_) - std::uint32_t(min_))); }

    int min_ = 0;
    int max_ = 0;
};

class MinMaxFloat {
public:
    MinMaxFloat() = default;
    MinMaxFloat(float min, float max) : min_(min), max_(max) {}

    float Min() const { return min_; }
    void SetMin(float v) { min_ = v; }
    float Max() const { return max_; }
    void SetMax(float v) { max_ = v; }

    float GetInterpolatedParamsValue(float levelGrowth) const { return min_ + (max_ - min_) * levelGrowth; }

    float GetLevelGrowthFromTargetValue(float targetValue) const {
        if (std::fabs(min_ - max_) < std::numeric_limits<float>::denorm_min()) {
            return 0.0f;
        }
        return (targetValue - min_) / (max_ - min_);
    }

private:
    float min_ = 0;
    float max_ = 0;
};

// A pair of arbitrary values that also acts as an int range: Min and Max are the values when they
// are ints, else 0.
class MinMaxVal : public MinMax {
public:
    MinMaxVal() = default;
    MinMaxVal(std::any a, std::any b) : MinMax(IntOf(a), IntOf(b)), _Min(std::move(a)), _Max(std::move(b)) {}

    const std::any& MinVal() const { return _Min; }
    const std::any& MaxVal() const { return _Max; }
    // The type of the first value (void for none).
    const std::type_info& GetValueType() const { return _Min.type(); }

private:
    static int IntOf(const std::any& v) {
        const int* i = std::any_cast<int>(&v);
        return i ? *i : 0;
    }
    std::any _Min;
    std::any _Max;
};

// Percentages over a range held in a two-component vector (x the start, y the end).
namespace Vector2Utils {
inline float PercentToValue(Engine::Vector2 range, float percent) {
    return range.x + (range.y - range.x) * percent;
}
inline float ValueToPercent(Engine::Vector2 range, float value) {
    if (range.y == range.x) {
        return 0.0f;
    }
    return (value - range.x) / (range.y - range.x);
}
} // namespace Vector2Utils

// Names the enumeration whose value names label the elements of an array field (authoring only).
struct EnumArray {
    const std::type_info* EnumType = nullptr;
};
