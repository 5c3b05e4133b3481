// The draws of a match's rules. A match driver hands its seeded stream to its fighters, so the same
// seed plays the same match; without a stream the draws fall back to the global generator.
#pragma once

namespace Engine {
class RandomStream;
}

namespace BattleRandom {
// An index in [0, count - 1] for count >= 1, drawn as OrvRandom.GetRandomIndex draws it.
int GetRandomIndex(Engine::RandomStream* rules, int count);
} // namespace BattleRandom
