// Small codecs of the server client: a repeating XOR mask, a byte hidden in a random word, the
// URL-safe Base64 without padding, and a reader of JSON web tokens.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/DateTime.h"
#include "engine/util/Json.h"

namespace OrvCore {

// Text that is not what a codec can decode.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XorCrypto {
public:
    // The mask the server masks the chat keys of its settings with: 32 lower-case hex digits used
    // as their ASCII bytes. A value shared with the server, so it comes from the settings
    // ("xor_server_key" of server_settings.json).
    static inline std::string XOR_SERVER_KEY;

    // The ASCII bytes of the text; a character outside ASCII counts as "?". An empty mask is
    // refused (std::invalid_argument): there is nothing to XOR with.
    explicit XorCrypto(std::string_view asciiMask);
    explicit XorCrypto(std::vector<std::uint8_t> inMask);
    XorCrypto();

    std::vector<std::uint8_t> Xor(std::span<const std::uint8_t> bytes) const;
    // UTF-8, XOR, standard Base64 with padding.
    std::string Encrypt(std::string_view data) const;
    // Base64, XOR, UTF-8. Text that is not Base64 raises FormatError.
    std::string Decrypt(std::string_view data) const;
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> bytes) const { return Xor(bytes); }

private:
    std::vector<std::uint8_t> mask;
};

class SwizzleCrypto {
public:
    // Entry i is the bit position (mod 32) that holds bit i of the hidden byte.
    explicit SwizzleCrypto(std::vector<int> inSwizzleMap) : swizzleMap(std::move(inSwizzleMap)) {}
    // A random word with the byte's bits at the map's positions.
    std::uint32_t Encrypt(std::uint8_t key) const;
    std::uint8_t DecryptByte(std::uint32_t key) const;

private:
    std::vector<int> swizzleMap;
};

struct Base64Url {
    // Standard Base64 without "=", "/" as "_" and "+" as "-".
    static std::string Encode(std::span<const std::uint8_t> arg);
    // Back to standard Base64: padded to a multiple of 4, "_" as "/" and "-" as "+".
    static std::string ToBase64(std::string_view arg);
    // Raises FormatError for text that is not Base64 after the conversion.
    static std::vector<std::uint8_t> Decode(std::string_view arg);
};

namespace JWT {

class JsonWebToken {
public:
    static constexpr const char* JWT_FORMAT_REGEX =
        "^([A-Za-z0-9\\-_]+)\\.([A-Za-z0-9\\-_]+)\\.([A-Za-z0-9\\-_]+)$";

    struct JWTHeader {
        std::optional<Engine::Json::Object> claims;
        std::string Algorithm;
        std::string KeyID;
    };
    struct JWTPayload {
        std::optional<Engine::Json::Object> claims;
        Engine::DateTime IssuedAtTime;
        std::string Subject;
    };

    JWTHeader Header;
    JWTPayload Payload;
    std::string Signature;

    JsonWebToken() = default;
    explicit JsonWebToken(std::string_view serializedToken) { Decode(serializedToken); }

    static bool IsValidFormat(std::string_view serializedToken);
    // False for a malformed token (fields unchanged). A third part that is not base64url raises
    // FormatError.
    bool Decode(std::string_view serializedToken);
    // The token form of the claims, with a fixed text in place of a signature.
    std::string ToString() const;
};

} // namespace JWT

} // namespace OrvCore
