/*
 * Converts a JSON value by its stored form to 64 bits, then narrows that to 32; what does not fit
 * comes back as none, not rounded or clamped.
 */
#include "session/economy/EconomyValues.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/util/Format.h"
#include "engine/util/Json.h"

namespace Economy {

std::optional<long long> ToInt64(const Engine::Json::Value& value) {
    if (value.is_int64()) {
        return value.as_int64();
    }
    if (value.is_uint64()) {
        const std::uint64_t n = value.as_uint64();
        // Checked while still unsigned: past this limit the cast would turn negative.
        return n <= std::uint64_t(std::numeric_limits<long long>::max())
                   ? std::optional<long long>((long long)n)
                   : std::nullopt;
    }
    if (value.is_double()) {
        const double d = value.as_double();
        // 2.0 passes, 2.5 does not. The 9.0e18 bound stays under 2^63 (about 9.22e18), so the cast
        // below cannot overflow.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18) {
            return std::nullopt;
        }
        return (long long)d;
    }
    if (value.is_string()) {
        long long n = 0;
        if (Engine::TryParseLong(std::string_view(value.as_string()), n)) {
            return n;
        }
    }
    return std::nullopt;
}

std::optional<int> ToInt32(const Engine::Json::Value& value) {
    const auto n = ToInt64(value);
    // 2147483648 gives none here instead of wrapping to a negative.
    if (!n || *n < INT_MIN || *n > INT_MAX) {
        return std::nullopt;
    }
    return int(*n);
}

} // namespace Economy
