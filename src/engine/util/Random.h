// Random numbers: the engine's global generator, and generators owned by whoever needs a stream
// of its own (rules that must replay the same way never share the global one with presentation).
#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

namespace Random {
// A value in [0, 1], both ends included.
float value();
// A value in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// A value in [minInclusive, maxExclusive); minInclusive when the two are equal; in
// (maxExclusive, minInclusive] when the bounds are given the other way round.
int Range(int minInclusive, int maxExclusive);
// Restarts the global generator from a seed.
void InitState(int seed);
// The seed last given to InitState (0 before any): the run's seed, from which rule streams that
// must replay the same way are seeded.
int RunSeed();

// Tests: the next draws take these values as their r in [0, 1] (value() answers them as they
// are; Range maps them onto its range), before the generator is used again.
void ForceNextValues(std::vector<float> values);
void ClearForcedValues();
} // namespace Random

// A seeded generator with its own state.
class RandomStream {
public:
    explicit RandomStream(int seed);

    // A value in [minInclusive, maxExclusive); minInclusive when they are equal. A lower bound
    // above the upper one is an argument error (std::out_of_range).
    int Next(int minInclusive, int maxExclusive);
    // A value in [0, 1).
    double NextDouble();
    std::uint32_t NextUInt();

    // Single-precision draws, in the forms rules name them:
    // a value in [0, 1), never 1 (chance rolls);
    float NextFloat();
    // a value in [0, 1], both ends reachable;
    float value();
    // a value in [minInclusive, maxInclusive], both ends reachable;
    float Range(float minInclusive, float maxInclusive);
    // a whole number in [minInclusive, maxExclusive), as Next.
    int Range(int minInclusive, int maxExclusive) { return Next(minInclusive, maxExclusive); }

    // How many 32-bit steps the stream has taken since it was seeded (every draw takes one or
    // more).
    std::uint64_t Steps() const { return steps_; }
    // Moves the stream on as `count` steps would, in time that grows with the number of bits of
    // `count`, not with `count`: a computation replayed from a record takes its draws so.
    void Skip(std::uint64_t count);

private:
    std::uint32_t Step();

    std::uint32_t s_[4];
    std::uint64_t steps_ = 0;
};

} // namespace Engine
