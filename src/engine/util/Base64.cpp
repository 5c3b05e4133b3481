/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Both
 * directions share one alphabet, where a character's position is its 6-bit value. Encode pads the
 * last group with '='; Decode demands that padding and throws FormatError on malformed text,
 * returning no partial result.
 */
#include "engine/util/Base64.h"

#include <cstring>

namespace Engine::Base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The first byte goes in the high bits, so "Man" splits into 19, 22, 5 and 46, giving
        // "TWFu".
        std::uint32_t n = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    // One byte fills two characters, the second topped up with zero bits: "M" becomes "TQ==".
    if (rest == 1) {
        std::uint32_t n = std::uint32_t(bytes[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t n = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw FormatError("Base64 text length is not a multiple of 4");
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        int pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int v = -1;
            if (c == '=') {
                // Padding only in the last two places of the last group.
                if (i + 4 != text.size() || k < 2 || (k == 2 && text[i + 3] != '=')) {
                    throw FormatError("misplaced Base64 padding");
                }
                ++pad;
                // Padding adds zero bits, so the group still fills 24 bits and the shifts below
                // stay the same.
                v = 0;
            } else if (const char* at = std::strchr(kAlphabet, c); c != '\0' && at) {
                v = int(at - kAlphabet);
            }
            if (v < 0) {
                throw FormatError("not a Base64 character");
            }
            n = (n << 6) | std::uint32_t(v);
        }
        // Each '=' takes one byte off the group: "TQ==" has two and yields only the top byte.
        out.push_back(std::uint8_t(n >> 16));
        if (pad < 2) {
            out.push_back(std::uint8_t(n >> 8));
        }
        if (pad < 1) {
            out.push_back(std::uint8_t(n));
        }
    }
    return out;
}

} // namespace Engine::Base64
