#include "modes/racing/RacingGameUtils.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ZUProto {

float RacingGameUtils::NormalizeDegrees(float degrees) {
    if (!std::isfinite(degrees)) {
        return degrees; // no number of turns brings it into range
    }
    // Exact, and the same as taking off one turn at a time, which would never end for a value so
    // large that 360 is below its precision.
    degrees = std::fmod(degrees, 360.0f);
    while (degrees > 180.0f) {
        degrees -= 360.0f;
    }
    while (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

float RacingGameUtils::CalcSum(std::span<const float> values, int count) {
    const std::size_t n = count < 0 ? values.size() : std::size_t(count);
    if (n > values.size()) {
        throw std::out_of_range("CalcSum: count " + std::to_string(count) + " is beyond the " +
                                std::to_string(values.size()) + " values");
    }
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += values[i];
    }
    return sum;
}

float RacingGameUtils::CalcSum(const std::vector<float>* values, int count) {
    return values ? CalcSum(std::span<const float>(*values), count) : 0.0f;
}

float RacingGameUtils::CalcAverage(std::span<const float> values, int count) {
    const float sum = CalcSum(values, count);
    const int n = count < 0 ? int(values.size()) : count;
    return n == 0 ? 0.0f : sum / float(n);
}

float RacingGameUtils::CalcAverage(const std::vector<float>* values, int count) {
    return values ? CalcAverage(std::span<const float>(*values), count) : 0.0f;
}

} // namespace ZUProto
