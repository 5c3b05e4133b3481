/*
 * Draws random numbers from xoshiro128** states: one global state behind the free functions, and
 * one inside each RandomStream. Seed and Next serve both, so equal seeds give equal raw steps.
 * Global draws use up the forced values first; streams never look at that queue. A stream counts
 * its steps instead, so Skip can bring a freshly seeded one to a recorded position.
 */
#include "engine/util/Random.h"

#include <array>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace Engine {

namespace {

// Advances x in place, so successive calls on one variable give different words.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Seed(std::uint32_t (&s)[4], int seed) {
    std::uint64_t x = std::uint64_t(std::int64_t(seed));
    // The mix is one-to-one and the two counters differ, so a and b are never both 0; from an
    // all-zero state the generator would return 0 for ever.
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    s[0] = std::uint32_t(a);
    s[1] = std::uint32_t(a >> 32);
    s[2] = std::uint32_t(b);
    s[3] = std::uint32_t(b >> 32);
}

// k must be 1 to 31: with 0 the right shift would be by 32, which is undefined.
inline std::uint32_t Rotl(std::uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}

// xoshiro128**
std::uint32_t Next(std::uint32_t (&s)[4]) {
    // The result and t both read s[1] before it changes below; moving either line down alters the
    // sequence.
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// An unbiased draw in [0, range) for range >= 1.
std::uint32_t Below(std::uint32_t (&s)[4], std::uint32_t range) {
    // This is 2^32 mod range. For range 6 it is 4: four of the 2^32 draws are rejected, which
    // leaves 715827882 for each result.
    std::uint32_t threshold = std::uint32_t(-range) % range;
    while (true) {
        std::uint64_t m = std::uint64_t(Next(s)) * range;
        if (std::uint32_t(m) >= threshold) {
            return std::uint32_t(m >> 32);
        }
    }
}

// 23 random bits over 2^23 - 1 steps: 0 and 1 are both reachable.
float UnitInclusive(std::uint32_t bits) {
    return float(bits >> 9) / 8388607.0f;
}

struct Global {
    std::uint32_t s[4];
    std::deque<float> forced;
    // Seed 0 makes draws repeatable even before InitState is called.
    Global() { Seed(s, 0); }
};

Global& G() {
    static Global g;
    return g;
}

// Leaves r untouched when it returns false.
bool TakeForced(float& r) {
    auto& f = G().forced;
    if (f.empty()) {
        return false;
    }
    r = f.front();
    f.pop_front();
    return true;
}

} // namespace

namespace Random {

float value() {
    float r;
    if (TakeForced(r)) {
        return r;
    }
    return UnitInclusive(Next(G().s));
}

// Takes its r through value(), so forced values apply. Reversed bounds work too: Range(5, 1) with
// r = 0.25 gives 4.
float Range(float minInclusive, float maxInclusive) {
    float r = value();
    return minInclusive + (maxInclusive - minInclusive) * r;
}

int Range(int minInclusive, int maxExclusive) {
    // Equal bounds use up neither a forced value nor a generator step.
    if (minInclusive == maxExclusive) {
        return minInclusive;
    }
    bool reversed = maxExclusive < minInclusive;
    // In 64 bits the difference cannot overflow; the widest span, 2^32 - 1, still fits the
    // unsigned 32-bit type.
    std::int64_t lo = reversed ? maxExclusive : minInclusive;
    std::int64_t hi = reversed ? minInclusive : maxExclusive;
    std::uint32_t span = std::uint32_t(hi - lo);
    std::uint32_t step;
    float r;
    if (TakeForced(r)) {
        double pos = std::floor(double(r) * double(span));
        // With Range(0, 10), r = 0.35 gives step 3, while r = 1 gives 10 and is held to 9.
        // Reversed, Range(10, 0) turns step 3 into 7.
        pos = pos < 0 ? 0 : (pos > double(span - 1) ? double(span - 1) : pos);
        step = std::uint32_t(pos);
    } else {
        step = Below(G().s, span);
    }
    // Forward ranges count up from the lower bound; reversed ones count down from the upper.
    return reversed ? int(hi - std::int64_t(step)) : int(lo + std::int64_t(step));
}

namespace {
int runSeed = 0;
}

// Forced values still waiting are kept and come before the newly seeded draws.
void InitState(int seed) {
    runSeed = seed;
    Seed(G().s, seed);
}

int RunSeed() {
    return runSeed;
}

// Appends behind values already waiting.
void ForceNextValues(std::vector<float> values) {
    for (float v : values) {
        G().forced.push_back(v);
    }
}

void ClearForcedValues() {
    G().forced.clear();
}

} // namespace Random

RandomStream::RandomStream(int seed) {
    Seed(s_, seed);
}

// The draws take their steps here so that steps_ matches the state; Skip does its own counting.
std::uint32_t RandomStream::Step() {
    ++steps_;
    return Engine::Next(s_);
}

std::uint32_t RandomStream::NextUInt() {
    return Step();
}

int RandomStream::Next(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive) {
        throw std::out_of_range("minInclusive is above maxExclusive");
    }
    // No step is taken here, so Steps() does not move.
    if (minInclusive == maxExclusive) {
        return minInclusive;
    }
    std::uint32_t span = std::uint32_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
    const std::uint32_t threshold = std::uint32_t(-span) % span;
    while (true) {
        // Rejected draws count as steps too, so a replay by step count lands on the same state.
        const std::uint64_t m = std::uint64_t(Step()) * span;
        if (std::uint32_t(m) >= threshold) {
            return int(std::int64_t(minInclusive) + std::int64_t(m >> 32));
        }
    }
}

float RandomStream::NextFloat() {
    // 24 bits: every value is a float exactly, the largest 1 - 2^-24.
    return float(Step() >> 8) * (1.0f / 16777216.0f);
}

float RandomStream::value() {
    return UnitInclusive(Step());
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

double RandomStream::NextDouble() {
    // Two steps supply 53 bits, 32 from one and the upper 21 of the other, without overlap. The
    // largest result is 1 - 2^-53.
    std::uint64_t bits = (std::uint64_t(Step()) << 21) ^ (std::uint64_t(Step()) >> 11);
    return double(bits & ((std::uint64_t(1) << 53) - 1)) / double(std::uint64_t(1) << 53);
}

namespace {
// The generator's step is linear over two-element arithmetic on its 128 state bits: a step is a
// 128 x 128 bit matrix, kept as the images of the 128 unit states, and 2^k steps are that matrix
// squared k times.
using State = std::array<std::uint32_t, 4>;
using StepMatrix = std::array<State, 128>;

// By linearity, the image of v is the XOR of the images of its set bits.
State Apply(const StepMatrix& m, const State& v) {
    State out{};
    for (int bit = 0; bit < 128; ++bit) {
        if ((v[std::size_t(bit / 32)] >> (bit % 32)) & 1u) {
            const State& column = m[std::size_t(bit)];
            for (std::size_t w = 0; w < 4; ++w) {
                out[w] ^= column[w];
            }
        }
    }
    return out;
}

// Built once, on the first long Skip, and kept: 64 matrices of 2 KB each.
const std::array<StepMatrix, 64>& PowerSteps() {
    static const std::array<StepMatrix, 64> powers = [] {
        std::array<StepMatrix, 64> p{};
        for (int bit = 0; bit < 128; ++bit) {
            std::uint32_t s[4] = {0, 0, 0, 0};
            s[bit / 32] = 1u << (bit % 32);
            Next(s);
            p[0][std::size_t(bit)] = {s[0], s[1], s[2], s[3]};
        }
        for (std::size_t k = 1; k < 64; ++k) {
            for (std::size_t bit = 0; bit < 128; ++bit) {
                // Applying the previous power to its own columns doubles the step count, so p[k -
                // 1] must be complete first.
                p[k][bit] = Apply(p[k - 1], p[k - 1][bit]);
            }
        }
        return p;
    }();
    return powers;
}
} // namespace

void RandomStream::Skip(std::uint64_t count) {
    // Counted up front because the short loop uses count up; that loop calls Engine::Next, not
    // Step, so nothing is counted twice.
    steps_ += count;
    // A few steps are quicker taken one by one.
    if (count < 256) {
        for (; count > 0; --count) {
            Engine::Next(s_);
        }
        return;
    }
    const std::array<StepMatrix, 64>& powers = PowerSteps();
    State v = {s_[0], s_[1], s_[2], s_[3]};
    // A count of 300 is 256 + 32 + 8 + 4, so powers 2, 3, 5 and 8 are applied. Their order does
    // not matter, since powers of one matrix commute.
    for (std::size_t k = 0; k < 64; ++k) {
        if ((count >> k) & 1u) {
            v = Apply(powers[k], v);
        }
    }
    for (std::size_t w = 0; w < 4; ++w) {
        s_[w] = v[w];
    }
}

} // namespace Engine
