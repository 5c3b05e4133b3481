/*
 * Encodes and decodes the client's small data formats. Base64 decoding in either alphabet ends in
 * StandardDecode, so callers meet one error type. The token reader builds on the URL-safe codec:
 * it trims the text, matches three parts, decodes them and parses the first two as JSON. Objects
 * hold only their mask, map or token fields, and the XOR and swizzle calls leave these unchanged.
 */
#include "server/Codecs.h"

#include <regex>

#include "engine/util/Base64.h"
#include "engine/util/Random.h"
#include "engine/util/Unicode.h"

namespace OrvCore {

namespace {

std::vector<std::uint8_t> StandardDecode(std::string_view text) {
    // Rethrown as this namespace's FormatError, so callers need not know the engine's exception
    // type.
    try {
        return Engine::Base64::Decode(text);
    } catch (const Engine::Base64::FormatError& e) {
        throw FormatError(e.what());
    }
}

std::string Trim(std::string_view text) {
    const auto blank = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blank);
    // Blank text has to leave here, because substr would throw on npos.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blank);
    return std::string(text.substr(first, last - first + 1));
}

// Two kinds of failure: a part that is not base64url throws FormatError, while decoded bytes that
// are not a JSON object give nullopt.
std::optional<Engine::Json::Object> ClaimsOf(std::string_view part) {
    const auto bytes = Base64Url::Decode(part);
    auto value = Engine::Json::TryParse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    return value->as_object();
}

} // namespace

XorCrypto::XorCrypto(std::string_view asciiMask) : mask(Engine::Unicode::AsciiBytes(asciiMask)) {
    // Xor takes its index modulo the mask's size, so an empty mask would divide by zero there.
    if (mask.empty()) {
        throw std::invalid_argument("XorCrypto needs a mask of at least one byte");
    }
}

XorCrypto::XorCrypto(std::vector<std::uint8_t> inMask) : mask(std::move(inMask)) {
    if (mask.empty()) {
        throw std::invalid_argument("XorCrypto needs a mask of at least one byte");
    }
}

// Takes the key as it stands at construction; a later change of XOR_SERVER_KEY does not reach
// existing objects.
XorCrypto::XorCrypto() : XorCrypto(std::string_view(XOR_SERVER_KEY)) {}

// The mask repeats and XOR undoes itself, so one method serves both directions. With mask 0F F0,
// the bytes 01 02 03 become 0E F2 0C.
std::vector<std::uint8_t> XorCrypto::Xor(std::span<const std::uint8_t> bytes) const {
    std::vector<std::uint8_t> out(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i] = bytes[i] ^ mask[i % mask.size()];
    }
    return out;
}

std::string XorCrypto::Encrypt(std::string_view data) const {
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
    return Engine::Base64::Encode(Xor({p, data.size()}));
}

std::string XorCrypto::Decrypt(std::string_view data) const {
    const auto bytes = Xor(StandardDecode(data));
    return std::string(bytes.begin(), bytes.end());
}

std::uint32_t SwizzleCrypto::Encrypt(std::uint8_t key) const {
    const double r = Engine::Random::value();
    // A value of exactly 1.0 would scale to 2^32, which does not fit the word, hence the separate
    // case.
    std::uint32_t word = r >= 1.0 ? 0xFFFFFFFFu : std::uint32_t(r * 4294967296.0);
    for (std::size_t i = 0; i < swizzleMap.size(); ++i) {
        // C++ keeps the sign in %, so the second step lifts negatives: -1 becomes 31, and 35
        // becomes 3.
        const int p = ((swizzleMap[i] % 32) + 32) % 32;
        // Entries after the eighth have no key bit and write 0. A later entry overwrites an
        // earlier one at the same position, so the first eight need positions of their own.
        const std::uint32_t bit = i < 8 ? (key >> i) & 1u : 0u;
        word = (word & ~(1u << p)) | (bit << p);
    }
    return word;
}

std::uint8_t SwizzleCrypto::DecryptByte(std::uint32_t key) const {
    std::uint32_t result = 0;
    // Stopping at 32 keeps the shift by i within the word's width.
    for (std::size_t i = 0; i < swizzleMap.size() && i < 32; ++i) {
        const int p = ((swizzleMap[i] % 32) + 32) % 32;
        result |= ((key >> p) & 1u) << i;
    }
    return std::uint8_t(result & 0xFF);
}

std::string Base64Url::Encode(std::span<const std::uint8_t> arg) {
    std::string out;
    for (char c : Engine::Base64::Encode(arg)) {
        if (c == '=') {
            continue;
        }
        out += c == '/' ? '_' : c == '+' ? '-' : c;
    }
    return out;
}

std::string Base64Url::ToBase64(std::string_view arg) {
    std::string out(arg);
    // "QQ" becomes "QQ=="; a length already divisible by 4 is left alone.
    while (out.size() % 4 != 0) {
        out += '=';
    }
    for (char& c : out) {
        c = c == '_' ? '/' : c == '-' ? '+' : c;
    }
    return out;
}

std::vector<std::uint8_t> Base64Url::Decode(std::string_view arg) {
    return StandardDecode(ToBase64(arg));
}

namespace JWT {

// Checks the shape only: a text that passes can still make Decode throw.
bool JsonWebToken::IsValidFormat(std::string_view serializedToken) {
    static const std::regex format(JWT_FORMAT_REGEX);
    const std::string trimmed = Trim(serializedToken);
    return !trimmed.empty() && std::regex_match(trimmed, format);
}

bool JsonWebToken::Decode(std::string_view serializedToken) {
    static const std::regex format(JWT_FORMAT_REGEX);
    // The match results point into this string, so it must outlive parts.
    const std::string trimmed = Trim(serializedToken);
    std::smatch parts;
    if (trimmed.empty() || !std::regex_match(trimmed, parts, format) || parts.size() != 4) {
        return false;
    }
    // All three parts are decoded before a field is assigned, so a FormatError leaves the token as
    // it was.
    auto header = ClaimsOf(parts[1].str());
    auto payload = ClaimsOf(parts[2].str());
    Base64Url::Decode(parts[3].str()); // must decode; the signature itself is not kept
    Header.claims = std::move(header);
    Payload.claims = std::move(payload);
    if (Header.claims) {
        for (const auto& [key, value] : *Header.claims) {
            if (key == "alg" && value.is_string()) {
                Header.Algorithm = std::string(value.as_string());
            } else if (key == "kid" && value.is_string()) {
                Header.KeyID = std::string(value.as_string());
            }
        }
    }
    if (Payload.claims) {
        for (const auto& [key, value] : *Payload.claims) {
            if (key == "sub" && value.is_string()) {
                Payload.Subject = std::string(value.as_string());
            } else if (key == "iat" && value.is_int64()) {
                // DateTime counts ticks of 100 ns, 10,000,000 a second, while iat counts seconds
                // from 1970. An iat of 1 gives 621355968010000000.
                constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000;
                Payload.IssuedAtTime =
                    Engine::DateTime(kEpochTicks + value.as_int64() * 10'000'000, Engine::DateTimeKind::Utc);
            }
        }
    }
    return true;
}

// Only the claims are written, so edits to Algorithm, KeyID, Subject or IssuedAtTime do not show;
// absent claims become JSON null.
std::string JsonWebToken::ToString() const {
    auto part = [](const std::optional<Engine::Json::Object>& claims) {
        const std::string text = Engine::Json::Write(claims ? Engine::Json::Value(*claims) : Engine::Json::Value());
        return Base64Url::Encode({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    };
    return part(Header.claims) + "." + part(Payload.claims) + ".BzgnJdIFfoltGOFHwwdfszpmFrwprDrgfdygjudt";
}

} // namespace JWT

} // namespace OrvCore
