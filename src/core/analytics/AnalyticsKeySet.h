// The key set of an analytics event or property: text keys in insertion order, each with a typed
// value. Setting a key that is already there replaces its value in place, so a caller's extra key
// never aborts a report and the last value stands. Key sets are plain values: a queued event holds
// its own copy.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/util/JsonFwd.h"

namespace OrvCore {

class AnalyticsValue {
public:
    using Texts = std::vector<std::string>;
    // Null, int32, int64, uint32, float, double, bool, text, a list of texts. Nested records are
    // written as JSON text by the reports that build them.
    using Storage = std::variant<std::monostate, int, long long, unsigned, float, double, bool, std::string, Texts>;

    AnalyticsValue() = default;
    AnalyticsValue(std::nullptr_t) {}
    AnalyticsValue(int v) : v_(v) {}
    AnalyticsValue(long v) : v_(static_cast<long long>(v)) {}
    AnalyticsValue(long long v) : v_(v) {}
    AnalyticsValue(unsigned v) : v_(v) {}
    AnalyticsValue(float v) : v_(v) {}
    AnalyticsValue(double v) : v_(v) {}
    AnalyticsValue(bool v) : v_(v) {}
    AnalyticsValue(const char* v) : v_(std::string(v ? v : "")) {}
    AnalyticsValue(std::string v) : v_(std::move(v)) {}
    AnalyticsValue(std::string_view v) : v_(std::string(v)) {}
    AnalyticsValue(Texts v) : v_(std::move(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsText() const { return std::holds_alternative<std::string>(v_); }
    bool IsBool() const { return std::holds_alternative<bool>(v_); }
    // Any of the five number kinds (a flag is not a number here).
    bool IsNumber() const;
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(v_);
    }
    template <class T>
    const T& As() const {
        return std::get<T>(v_);
    }
    const Storage& Raw() const { return v_; }

    // The number of a number kind; none for other kinds.
    std::optional<double> Number() const;
    // The text of a text; none for other kinds.
    const std::string* Text() const { return std::get_if<std::string>(&v_); }
    // The name of the kind ("null", "int", "long", "uint", "float", "double", "bool", "string",
    // "string[]"), as the logs name an unsupported type.
    const char* KindName() const;

    // The invariant text: numbers in their shortest round-trip form, True/False, null as empty,
    // a list as its JSON text.
    std::string ToText() const;
    // The JSON value: floats in their single-precision shortest form, a list as an array.
    Engine::Json::Value ToJson() const;
    // A value read back from JSON (the saved property mirror): integers as int64, fractions as
    // double, texts, flags, null; lists of texts as texts; anything else as its JSON text.
    static AnalyticsValue FromJson(const Engine::Json::Value& value);

    bool operator==(const AnalyticsValue& other) const = default;

private:
    Storage v_;
};

class AnalyticsKeySet {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    AnalyticsKeySet() = default;
    // Later entries of a repeated key replace earlier ones.
    AnalyticsKeySet(std::initializer_list<Entry> entries);

    // Replaces the value of a key already present (its place stays), else appends.
    void Set(std::string_view key, AnalyticsValue value);
    // Removes the key; false when it was not there.
    bool Remove(std::string_view key);
    const AnalyticsValue* Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // The text under key, or none when the key is missing or holds no text.
    std::optional<std::string> TextOf(std::string_view key) const;
    // Copies every entry of other over this one (replacing equal keys).
    void Merge(const AnalyticsKeySet& other);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const Entry& at(std::size_t index) const { return entries_.at(index); }
    const Entry& back() const { return entries_.back(); }
    const AnalyticsValue& at(std::string_view key) const;

    // The set as a JSON record, in order.
    Engine::Json::Object ToJsonObject() const;
    // The compact JSON text of the set (nested records in events are written this way).
    std::string ToJson() const;

    bool operator==(const AnalyticsKeySet& other) const = default;

private:
    std::vector<Entry> entries_;
};

// The key's value copied from source to dist when source has it; nothing otherwise.
void CopyParameter(const AnalyticsKeySet& source, AnalyticsKeySet& dist, std::string_view key);

} // namespace OrvCore
