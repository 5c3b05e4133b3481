// Base64 with the standard alphabet and "=" padding.
#pragma once
#include <stdexcept>
#include <string_view>
#include <vector>
#include <cstdint>
#include <span>
#include <string>

namespace Engine::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);

// The bytes of standard Base64 text. Raised for a character outside the alphabet, a length that is
// not a multiple of 4, or padding anywhere but at the end.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
std::vector<std::uint8_t> Decode(std::string_view text);

} // namespace Engine::Base64
