/*
 * Converts parameter rows to and from JSON and parses their value texts into numbers and booleans.
 * Values stay text in the row; the typed loaders of ParamsDataManager call the parsers later, and
 * an empty optional makes them fall back to the caller's default.
 */
#include "core/data/ParamsDataManager.h"

#include "engine/util/Text.h"

#include <charconv>
#include <limits>

#include "core/RJUtils.h"

namespace OrvCore {

namespace {
using Engine::Trim;
} // namespace

void FromJson(const Engine::Json::Object& in, ParamsData& row) {
    JsonFields::Read(in, "id", row.id);
    // Without a "v" field the row keeps the value it already had; an explicit null clears it.
    if (const Engine::Json::Value* v = in.if_contains("v")) {
        if (v->is_null()) {
            row.v.reset();
        } else if (v->is_string()) {
            row.v = std::string(v->get_string());
        } else if (v->is_number() || v->is_bool()) {
            row.v = Engine::Json::ToText(*v);
        } else {
            throw JSONSerializerError(std::string("v: a parameter value must be a text, not ") +
                                      Engine::Json::KindName(v->kind()));
        }
    }
}

void ToJson(Engine::Json::Object& out, const ParamsData& row) {
    JsonFields::Write(out, "id", row.id);
    JsonFields::Write(out, "v", row.v);
}

namespace ParamsText {

std::optional<int> ParseInt(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long text cannot overflow the accumulator. The limit is
        // one above the largest int to let the digits of -2147483648 through.
        if (value > 2147483648LL) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    // Needed for the unsigned side: "2147483648" passes the digit loop and is refused here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<float> ParseFloat(std::string_view text) {
    // Turns a parse exception into an empty result, so a malformed number does not abort loading.
    try {
        return RJDetail::ParseSingle(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<bool> ParseBool(std::string_view text) {
    return RJDetail::ParseBool(text);
}

} // namespace ParamsText

} // namespace OrvCore
