/*
 * Builds a race's random streams once, each from a hash of run seed, match number and role, so
 * draws from one stream do not shift another.
 */
#include "modes/racing/race/RaceRandomStreams.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ZUProto {

namespace {
// Roles: the race, presentation, then kart i as 2 + i.
constexpr int kRaceRole = 0;
constexpr int kPresentationRole = 1;
constexpr int kFirstKartRole = 2;

// The SplitMix64 finaliser: each step can be undone, so different inputs stay different over the
// full 64 bits.
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

int RaceRandomStreams::SeedFor(int runSeed, int matchNumber, int role) {
    // Going through uint32 stops a negative value from being sign-extended: -1 enters as
    // 0xFFFFFFFF. Changing the mixing order or constants changes the seeds of existing runs.
    std::uint64_t h = Mix(std::uint64_t(std::uint32_t(runSeed)) + 0x9E3779B97F4A7C15ull);
    h = Mix(h ^ std::uint64_t(std::uint32_t(matchNumber)));
    h = Mix(h ^ (std::uint64_t(std::uint32_t(role)) << 32));
    return int(std::int32_t(std::uint32_t(h)));
}

RaceRandomStreams::RaceRandomStreams(int runSeed, int matchNumber, int kartCount)
    : race_(SeedFor(runSeed, matchNumber, kRaceRole)),
      presentation_(SeedFor(runSeed, matchNumber, kPresentationRole)) {
    for (int i = 0; i < kartCount; ++i) {
        karts_.emplace_back(SeedFor(runSeed, matchNumber, kFirstKartRole + i));
    }
}

Engine::RandomStream& RaceRandomStreams::Kart(int index) {
    if (index < 0 || index >= int(karts_.size())) {
        throw std::out_of_range("no kart " + std::to_string(index) + " in a race of " +
                                std::to_string(karts_.size()));
    }
    return karts_[std::size_t(index)];
}

} // namespace ZUProto
