// Small numeric functions of the track's curve analysis.
#pragma once
#include <span>
#include <vector>

#include "engine/util/Math.h"

namespace ZUProto {

class RacingGameUtils {
public:
    // Whole turns taken off or added until the value lies in [-180, 180].
    static float NormalizeDegrees(float degrees);
    // The sum of the first count values (all of them for a negative count); 0 for no collection.
    // A count beyond the collection raises std::out_of_range.
    static float CalcSum(std::span<const float> values, int count);
    static float CalcSum(const std::vector<float>* values, int count);
    // That sum / count; 0 for a count of 0 or no collection.
    static float CalcAverage(std::span<const float> values, int count);
    static float CalcAverage(const std::vector<float>* values, int count);
    // -1 below 0, +1 above 0, and 0 for 0 (unlike Mathf::Sign).
    static float Sign(float value) { return value < 0 ? -1.0f : (value > 0 ? 1.0f : 0.0f); }
    // The yaw of a rotation in degrees, [0, 360): the y of its Euler angles, bit for bit (the same
    // steps), without the pitch and roll, for a kart's bumps in a crowd.
    static float YawDegrees(Engine::Quaternion q);
};

} // namespace ZUProto
