#include "engine/util/Hash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <stdexcept>

namespace Engine::Hash {

namespace {
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
} // namespace

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

std::string Md5Hex(std::span<const std::uint8_t> data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 digest failed");
    }
    return ToHex(std::span<const std::uint8_t>(digest, length));
}

std::string Md5Hex(std::string_view text) {
    return Md5Hex(Bytes(text));
}

std::array<std::uint8_t, 32> HmacSha256(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, 32> out{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(),
              &length) ||
        length != out.size()) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return out;
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
    auto mac = HmacSha256(Bytes(key), Bytes(data));
    return ToHex(mac);
}

} // namespace Engine::Hash
