// Draws from the engine's global random generator (r in [0, 1], both ends included), and from a
// caller-owned seeded generator.
#pragma once
#include <vector>

#include "engine/util/Random.h"

namespace OrvCore {

class OrvRandom {
public:
    static float GetValue() { return Engine::Random::value(); }
    // An integer in [min, max], both ends included.
    static int GetValue(int min, int max);
    // A value in [min, max].
    static float GetValue(float min, float max);
    // An index in [0, count - 1] for count >= 1, also for r = 1.
    static int GetRandomIndex(int count);
    // T's default for an empty list; otherwise a random element, taken out of the list when
    // remove is set.
    template <class T> static T GetRandomElement(std::vector<T>& list, bool remove) {
        if (list.empty()) {
            return T{};
        }
        int index = GetRandomIndex(int(list.size()));
        T element = list[std::size_t(index)];
        if (remove) {
            list.erase(list.begin() + index);
        }
        return element;
    }
};

} // namespace OrvCore

// Draws from a generator owned and seeded by the caller.
namespace RandomUtils {
// [minInclusive, maxExclusive); equal bounds give the bound; a lower bound above the upper one
// throws std::out_of_range.
inline int Range(Engine::RandomStream& random, int minInclusive, int maxExclusive) {
    return random.Next(minInclusive, maxExclusive);
}
inline float Range(Engine::RandomStream& random, float minInclusive, float maxExclusive) {
    return (maxExclusive - minInclusive) * float(random.NextDouble()) + minInclusive;
}
} // namespace RandomUtils
