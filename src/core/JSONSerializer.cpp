/*
 * Holds the non-template half of the JSON conversion: the checked number readers that FromValue
 * calls, the finite check ToValue uses for float and double, and the parsing step of Deserialize.
 * Every failure leaves as a JSONSerializerError. The path passed along is the nearest member key,
 * and it serves only to word the message.
 */
#include "core/JSONSerializer.h"

#include <cmath>
#include <limits>

namespace OrvCore {

namespace JsonFields::detail {

namespace {
// An empty path means the top-level value; "name" gives "member 'name'".
std::string Where(std::string_view path) {
    return path.empty() ? std::string("the document") : "member '" + std::string(path) + "'";
}
} // namespace

void WrongKind(const Engine::Json::Value& v, std::string_view path, std::string_view wanted) {
    throw JSONSerializerError("JSON " + Where(path) + " is " + Engine::Json::KindName(v.kind()) +
                              ", expected " + std::string(wanted));
}

void OutOfRange(std::string_view path) {
    throw JSONSerializerError("JSON " + Where(path) + " is out of range");
}

void CheckFinite(double d, std::string_view path) {
    if (!std::isfinite(d)) {
        throw JSONSerializerError("JSON " + Where(path) + " is not a finite number");
    }
}

// The bounds are those of the field's own type, so 200 read into an 8-bit signed field is out of
// range, not wrapped. A value held as a double is refused as the wrong kind, never rounded.
std::int64_t ReadInteger(const Engine::Json::Value& v, std::string_view path, std::int64_t min,
                         std::int64_t max) {
    if (v.is_int64()) {
        std::int64_t i = v.get_int64();
        if (i < min || i > max) {
            OutOfRange(path);
        }
        return i;
    }
    if (v.is_uint64()) {
        // Compared as unsigned, since the value may exceed what int64 holds. No lower check is
        // needed: FromValue passes a min of zero or less.
        if (v.get_uint64() > static_cast<std::uint64_t>(max)) {
            OutOfRange(path);
        }
        return static_cast<std::int64_t>(v.get_uint64());
    }
    WrongKind(v, path, "integer");
}

std::uint64_t ReadUnsigned(const Engine::Json::Value& v, std::string_view path, std::uint64_t max) {
    if (v.is_int64()) {
        std::int64_t i = v.get_int64();
        // The sign is tested before the cast, which would turn -1 into 18446744073709551615.
        if (i < 0 || static_cast<std::uint64_t>(i) > max) {
            OutOfRange(path);
        }
        return static_cast<std::uint64_t>(i);
    }
    if (v.is_uint64()) {
        if (v.get_uint64() > max) {
            OutOfRange(path);
        }
        return v.get_uint64();
    }
    WrongKind(v, path, "integer");
}

float ReadSingle(const Engine::Json::Value& v, std::string_view path) {
    double d = ReadNumber(v, path);
    // Checked while still a double: 1e39 is beyond the float maximum of about 3.4e38 and raises an
    // error.
    if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
        OutOfRange(path);
    }
    return static_cast<float>(d);
}

// Accepts all three numeric kinds. Integers beyond 2^53 may lose their last digits:
// 9007199254740993 becomes 9007199254740992.
double ReadNumber(const Engine::Json::Value& v, std::string_view path) {
    switch (v.kind()) {
    case Engine::Json::Kind::int64:
        return static_cast<double>(v.get_int64());
    case Engine::Json::Kind::uint64:
        return static_cast<double>(v.get_uint64());
    case Engine::Json::Kind::double_:
        return v.get_double();
    default:
        WrongKind(v, path, "number");
    }
}

} // namespace JsonFields::detail

Engine::Json::Value JSONSerializer::ParseDocument(std::string_view text) {
    std::string error;
    auto v = Engine::Json::TryParse(text, &error);
    if (!v) {
        throw JSONSerializerError(error);
    }
    return std::move(*v);
}

} // namespace OrvCore
