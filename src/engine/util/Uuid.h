// Random (version 4) UUIDs.
#pragma once
#include <string>

namespace Engine::Uuid {

// A new random UUID as 36 characters: 32 lower-case hex digits in groups of 8, 4, 4, 4 and 12
// joined by "-". Drawn from the system's cryptographic generator, never from game randomness.
std::string NewText();

} // namespace Engine::Uuid
