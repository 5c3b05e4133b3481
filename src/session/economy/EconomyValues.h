// Number conversions of the economy's server payloads: a value of any JSON form read as the
// 32-bit integer the balances hold, or refused.
#pragma once
#include <climits>
#include <optional>

#include "engine/util/JsonFwd.h"

namespace Economy {

// An integer, an integral float or a numeric text; none for anything else.
std::optional<long long> ToInt64(const Engine::Json::Value& value);
// The same within the 32-bit range; none outside it.
std::optional<int> ToInt32(const Engine::Json::Value& value);

inline int Clamp32(long long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

} // namespace Economy
