/*
 * Draws 16 random bytes, overwrites six bits with the version and variant, and spells the result
 * as hyphenated hex.
 */
#include "engine/util/Uuid.h"

#include <array>
#include <cstdint>

#include "engine/util/SystemRandom.h"

namespace Engine::Uuid {

std::string NewText() {
    std::array<std::uint8_t, 16> b{};
    SystemRandom::Fill(b);
    b[6] = std::uint8_t((b[6] & 0x0f) | 0x40); // version 4
    // Two bits are fixed and six stay random: 0xff becomes 0xbf, and the fourth group starts with
    // 8, 9, a or b.
    b[8] = std::uint8_t((b[8] & 0x3f) | 0x80); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 15];
    }
    return out;
}

} // namespace Engine::Uuid
