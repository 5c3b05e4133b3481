#include "modes/racing/RacingGameUtils.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ZUProto {

Engine::Quaternion TurnLimit::RotateTowards(Engine::Quaternion from, Engine::Quaternion to, float maxDegreesDelta) {
    if (std::bit_cast<std::uint32_t>(maxDegreesDelta) != std::bit_cast<std::uint32_t>(step_)) {
        step_ = maxDegreesDelta;
        plainlyWithin_ = 2;
        if (maxDegreesDelta > 0 && maxDegreesDelta <= 180) {
            // Rounded up, to err on the side of the full answer.
            const double half = double(maxDegreesDelta) * 0.99 * 0.5 * (3.14159265358979323846 / 180.0);
            plainlyWithin_ = std::nextafter(float(std::cos(half)), 2.0f);
        }
    }
    // Quaternion::Angle's own measure of closeness.
    const float d = std::fmin(std::fabs(Engine::Quaternion::Dot(from, to)), 1.0f);
    if (d >= plainlyWithin_) {
        return to;
    }
    return Engine::Quaternion::RotateTowards(from, to, maxDegreesDelta);
}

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
