// Base64 with the standard alphabet and "=" padding.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace Engine::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);

} // namespace Engine::Base64
