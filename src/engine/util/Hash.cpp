/*
 * Computes MD5, SHA-256 and HMAC-SHA256 digests, each pass running init, update and final on a
 * context local to the call, so calls share no state. The text overloads view the string's bytes
 * in place and hand them to the span versions. The hex forms put the raw digest through ToHex.
 */
#include "engine/util/Hash.h"

// The one-shot and EVP digests of OpenSSL 3 set up its provider machinery on first use, which
// costs a start-up milliseconds; the plain digest functions need no set-up at all.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>
#include <openssl/sha.h>

#include <algorithm>

namespace Engine::Hash {

namespace {
// Borrows the characters without a copy, so the span is good only while text's buffer lives.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr std::size_t kSha256Block = 64;
} // namespace

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High nibble first, leading zeros kept: 0x0A gives "0a".
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

std::string Md5Hex(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, MD5_DIGEST_LENGTH> digest{};
    MD5_CTX ctx;
    MD5_Init(&ctx);
    MD5_Update(&ctx, data.data(), data.size());
    MD5_Final(digest.data(), &ctx);
    return ToHex(digest);
}

std::string Md5Hex(std::string_view text) {
    return Md5Hex(Bytes(text));
}

std::array<std::uint8_t, 32> Sha256(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, 32> out{};
    SHA256_CTX ctx;
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, data.data(), data.size());
    SHA256_Final(out.data(), &ctx);
    return out;
}

// HMAC (RFC 2104) over SHA-256: a key longer than a block is hashed first, then padded with zeros.
std::array<std::uint8_t, 32> HmacSha256(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, kSha256Block> block{};
    // A key of exactly 64 bytes is used as it is; one of 65 becomes its 32-byte hash followed by
    // 32 zeros.
    if (key.size() > kSha256Block) {
        const auto hashed = Sha256(key);
        std::copy(hashed.begin(), hashed.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::array<std::uint8_t, kSha256Block> pad{};
    for (std::size_t i = 0; i < kSha256Block; ++i) {
        pad[i] = block[i] ^ 0x36;
    }
    std::array<std::uint8_t, 32> inner{};
    SHA256_CTX ctx;
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, pad.data(), pad.size());
    SHA256_Update(&ctx, data.data(), data.size());
    SHA256_Final(inner.data(), &ctx);
    for (std::size_t i = 0; i < kSha256Block; ++i) {
        // Mixed from block again, since pad still holds the inner 0x36 mix.
        pad[i] = block[i] ^ 0x5c;
    }
    std::array<std::uint8_t, 32> out{};
    // The finished context needs a new init before the outer pass, which hashes pad and the
    // 32-byte inner digest, not data itself.
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, pad.data(), pad.size());
    SHA256_Update(&ctx, inner.data(), inner.size());
    SHA256_Final(out.data(), &ctx);
    return out;
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
    auto mac = HmacSha256(Bytes(key), Bytes(data));
    return ToHex(mac);
}

} // namespace Engine::Hash
