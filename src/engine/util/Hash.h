// Digests through OpenSSL.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine::Hash {

// MD5 as 32 lower-case hex digits.
std::string Md5Hex(std::span<const std::uint8_t> data);
std::string Md5Hex(std::string_view text);

// SHA-256 of data: the 32 raw bytes.
std::array<std::uint8_t, 32> Sha256(std::span<const std::uint8_t> data);

// HMAC-SHA256 of data under key: the 32 raw bytes, or 64 lower-case hex digits.
std::array<std::uint8_t, 32> HmacSha256(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> data);
std::string HmacSha256Hex(std::string_view key, std::string_view data);

// Lower-case hex digits of bytes.
std::string ToHex(std::span<const std::uint8_t> bytes);

} // namespace Engine::Hash
