// Random bytes from the operating system's cryptographic generator, for ids, nonces and keys.
// Never seeded, never shared with game randomness.
#pragma once
#include <cstdint>
#include <span>

namespace Engine::SystemRandom {

// Fills out; raises std::runtime_error when the system cannot give random bytes (a broken host:
// a nonce must never repeat silently).
void Fill(std::span<std::uint8_t> out);

} // namespace Engine::SystemRandom
