// The random streams of one race. A race's rules draw only from these: the race's own stream and
// one stream per kart, each seeded from the run's seed, the match number and its role, never from
// the engine's global generator. Presentation (looks, fidgets, clips, camera picks) draws from a
// stream of its own, so switching presentation off cannot change a result.
#pragma once
#include <vector>

#include "engine/Random.h"

namespace ZUProto {

class RaceRandomStreams {
public:
    RaceRandomStreams(int runSeed, int matchNumber, int kartCount);

    Engine::RandomStream& Race() { return race_; }
    // The kart's own stream; an index outside the race raises std::out_of_range.
    Engine::RandomStream& Kart(int index);
    Engine::RandomStream& Presentation() { return presentation_; }
    int KartCount() const { return int(karts_.size()); }

    // The seed of one role of one match: the same inputs give the same seed on every machine.
    static int SeedFor(int runSeed, int matchNumber, int role);

private:
    Engine::RandomStream race_;
    Engine::RandomStream presentation_;
    std::vector<Engine::RandomStream> karts_;
};

} // namespace ZUProto
