/*
 * Implements a variant value (null, numbers, flag, text or list of texts) and an ordered key set
 * made of such values. Conversions visit the variant with one lambda per alternative, and JSON is
 * the form both types can be written to. In the key set, the constructor, Merge and CopyParameter
 * all go through Set, which replaces or appends, so a key is held once and insertion order is
 * kept. Lookups scan from the front, so their cost grows with the number of entries.
 */
#include "core/analytics/AnalyticsKeySet.h"

#include <cmath>
#include <stdexcept>

#include "engine/util/Json.h"

namespace OrvCore {

namespace {

// Merges the call operators of several lambdas into one object, so std::visit picks by the type
// held. Without a catch-all lambda, an alternative that no lambda accepts fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets Overloaded{...} deduce its base types from the lambdas, whose types cannot be spelled out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The invariant texts of the numbers that are not finite.
std::string NonFiniteText(double v) {
    // NaN is tested first: v > 0 is false for it, and it would otherwise come out as "-Infinity".
    return std::isnan(v) ? "NaN" : v > 0 ? "Infinity" : "-Infinity";
}

} // namespace

bool AnalyticsValue::IsNumber() const {
    return Number().has_value();
}

// The generic lambda catches null, flags, text and lists. A bool matches it exactly, which beats
// promotion to int, so true gives nullopt and not 1. Long integers beyond 2^53 can lose their last
// digits as a double: 9007199254740993 becomes 9007199254740992.
std::optional<double> AnalyticsValue::Number() const {
    return std::visit(Overloaded{[](int v) -> std::optional<double> { return double(v); },
                                 [](long long v) -> std::optional<double> { return double(v); },
                                 [](unsigned v) -> std::optional<double> { return double(v); },
                                 [](float v) -> std::optional<double> { return Engine::Json::FloatAsDouble(v); },
                                 [](double v) -> std::optional<double> { return v; },
                                 [](const auto&) -> std::optional<double> { return std::nullopt; }},
                      v_);
}

const char* AnalyticsValue::KindName() const {
    return std::visit(Overloaded{[](std::monostate) { return "null"; }, [](int) { return "int"; },
                                 [](long long) { return "long"; }, [](unsigned) { return "uint"; },
                                 [](float) { return "float"; }, [](double) { return "double"; },
                                 [](bool) { return "bool"; }, [](const std::string&) { return "string"; },
                                 [](const Texts&) { return "string[]"; }},
                      v_);
}

// Null becomes an empty text, and flags are capitalised, unlike JSON's true and false. Values that
// are not finite are split off before the JSON number formatters are reached. A list is written as
// the text of its JSON array.
std::string AnalyticsValue::ToText() const {
    return std::visit(Overloaded{[](std::monostate) { return std::string(); },
                                 [](int v) { return std::to_string(v); },
                                 [](long long v) { return std::to_string(v); },
                                 [](unsigned v) { return std::to_string(v); },
                                 [](float v) { return std::isfinite(v) ? Engine::Json::FloatText(v) : NonFiniteText(v); },
                                 [](double v) { return std::isfinite(v) ? Engine::Json::DoubleText(v) : NonFiniteText(v); },
                                 [](bool v) { return std::string(v ? "True" : "False"); },
                                 [](const std::string& v) { return v; },
                                 [this](const Texts&) { return Engine::Json::Write(ToJson()); }},
                      v_);
}

Engine::Json::Value AnalyticsValue::ToJson() const {
    return std::visit(Overloaded{[](std::monostate) { return Engine::Json::Value(nullptr); },
                                 [](int v) { return Engine::Json::Value(v); },
                                 [](long long v) { return Engine::Json::Value(v); },
                                 [](unsigned v) { return Engine::Json::Value(v); },
                                 [](float v) { return Engine::Json::Float(v); },
                                 [](double v) { return Engine::Json::Value(v); },
                                 [](bool v) { return Engine::Json::Value(v); },
                                 [](const std::string& v) { return Engine::Json::Value(v.c_str()); },
                                 [](const Texts& v) {
                                     Engine::Json::Array list;
                                     for (const std::string& s : v) {
                                         list.emplace_back(s.c_str());
                                     }
                                     return Engine::Json::Value(std::move(list));
                                 }},
                      v_);
}

// The JSON kind decides which alternative is produced, so the original width of a number is not
// restored: an int64 of 5 becomes a long long even if it began as an int.
AnalyticsValue AnalyticsValue::FromJson(const Engine::Json::Value& value) {
    switch (value.kind()) {
    case Engine::Json::Kind::null:
        return {};
    case Engine::Json::Kind::bool_:
        return value.as_bool();
    case Engine::Json::Kind::int64:
        return static_cast<long long>(value.as_int64());
    case Engine::Json::Kind::uint64:
        // The variant has no unsigned 64-bit alternative; a double covers the range but rounds
        // large values.
        return static_cast<double>(value.as_uint64());
    case Engine::Json::Kind::double_:
        return value.as_double();
    case Engine::Json::Kind::string:
        return std::string(value.as_string());
    case Engine::Json::Kind::array: {
        Texts texts;
        for (const auto& item : value.as_array()) {
            if (!item.is_string()) {
                // One item that is not a string turns the whole array into its JSON text: ["a",1]
                // yields a string, and the texts gathered so far are dropped. An empty array stays
                // an empty list.
                return Engine::Json::Write(value);
            }
            texts.emplace_back(item.as_string());
        }
        return texts;
    }
    case Engine::Json::Kind::object:
        // Leaves the switch for the final return, which stores the object as its JSON text.
        break;
    }
    return Engine::Json::Write(value);
}

AnalyticsKeySet::AnalyticsKeySet(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) {
        Set(e.first, e.second);
    }
}

// Replacing keeps the entry's position: setting a, then b, then a again leaves a in front with the
// new value.
void AnalyticsKeySet::Set(std::string_view key, AnalyticsValue value) {
    for (Entry& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

bool AnalyticsKeySet::Remove(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            // Erasing invalidates the iterator, so the loop must end here; with unique keys there
            // is nothing further to find.
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// The pointer refers into entries_, so use it before the next Set or Remove on this key set.
const AnalyticsValue* AnalyticsKeySet::Find(std::string_view key) const {
    for (const Entry& e : entries_) {
        if (e.first == key) {
            return &e.second;
        }
    }
    return nullptr;
}

// Gives nullopt both for a missing key and for a value that has no text, so callers cannot tell
// the two apart.
std::optional<std::string> AnalyticsKeySet::TextOf(std::string_view key) const {
    const AnalyticsValue* v = Find(key);
    if (!v || !v->Text()) {
        return std::nullopt;
    }
    return *v->Text();
}

// On a shared key the other set's value wins but the place here is kept; new keys follow in the
// other set's order.
void AnalyticsKeySet::Merge(const AnalyticsKeySet& other) {
    for (const Entry& e : other.entries_) {
        Set(e.first, e.second);
    }
}

// For callers that require the key: absence throws std::out_of_range, where Find would return
// null.
const AnalyticsValue& AnalyticsKeySet::at(std::string_view key) const {
    if (const AnalyticsValue* v = Find(key)) {
        return *v;
    }
    throw std::out_of_range("analytics key set has no key " + std::string(key));
}

Engine::Json::Object AnalyticsKeySet::ToJsonObject() const {
    Engine::Json::Object out;
    for (const Entry& e : entries_) {
        out[e.first] = e.second.ToJson();
    }
    return out;
}

std::string AnalyticsKeySet::ToJson() const {
    return Engine::Json::Write(Engine::Json::Value(ToJsonObject()));
}

// When the source lacks the key, dist stays untouched, including a value it already holds under
// that key.
void CopyParameter(const AnalyticsKeySet& source, AnalyticsKeySet& dist, std::string_view key) {
    if (const AnalyticsValue* v = source.Find(key)) {
        dist.Set(key, *v);
    }
}

} // namespace OrvCore
