#include "modes/racing/RacingGameUtils.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ZUProto {

float RacingGameUtils::YawDegrees(Engine::Quaternion q) {
    // Quaternion::eulerAngles' y, step for step: the pitch's sine picks the formula.
    const float sinX = Engine::Mathf::Clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
    const float radians = std::fabs(sinX) > 0.9999f
                              ? std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z))
                              : std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    float d = std::fmod(radians * Engine::Mathf::Rad2Deg, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    return d >= 360.0f ? 0.0f : d;
}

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
