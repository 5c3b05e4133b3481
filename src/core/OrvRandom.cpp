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
    // In double: single precision rounds count - 0.001 up to count from 65,536 on, and a draw of 1
    // would then give count itself.
    double index = std::floor((double(count) - 0.001) * double(Engine::Random::value()));
    if (count >= 1 && index > double(count - 1)) {
        return count - 1;
    }
    return int(index);
}

} // namespace OrvCore
