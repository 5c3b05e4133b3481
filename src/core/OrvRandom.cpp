#include "core/OrvRandom.h"

#include <cmath>

namespace OrvCore {

int OrvRandom::GetValue(int min, int max) {
    float r = Engine::Random::value();
    double value = std::floor(float(double(max) - double(min) + 1.0) * r + float(min));
    // r can be exactly 1, which would give max + 1; single precision can also step past an end
    // of a wide range.
    if (value > double(max)) {
        return max;
    }
    if (value < double(min)) {
        return min;
    }
    return int(value);
}

float OrvRandom::GetValue(float min, float max) {
    return (max - min) * Engine::Random::value() + min;
}

int OrvRandom::GetRandomIndex(int count) {
    return int(std::floor((float(count) - 0.001f) * Engine::Random::value()));
}

} // namespace OrvCore
