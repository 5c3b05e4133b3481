// Typed records to JSON text and back. There is no reflection: each record type supplies two
// functions, found by argument-dependent lookup in the type's namespace,
//
//   void ToJson(Engine::Json::Object& out, const Manifest& value) {
//       OrvCore::JsonFields::Write(out, "name", value.name);
//       OrvCore::JsonFields::Write(out, "bundles", value.bundles);
//   }
//   void FromJson(const Engine::Json::Object& in, Manifest& value) {
//       OrvCore::JsonFields::Read(in, "name", value.name);
//       OrvCore::JsonFields::Read(in, "bundles", value.bundles);
//   }
//
// Fields are bool, integers, float, double, std::string, std::optional of those, std::vector and
// std::map<std::string, ...> of fields, Engine::Json::Value (kept as it is), and nested record
// types with their own pair. Reading
// keeps a member whose key is absent and ignores keys the type does not know; a value of the
// wrong kind, an integer out of range or text that is not JSON raises JSONSerializerError.
#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ReaderErrors.h"
#include "engine/util/Json.h"

namespace OrvCore {

class JSONSerializerError : public RJException {
public:
    using RJException::RJException;
};

namespace JsonFields {

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

[[noreturn]] void WrongKind(const Engine::Json::Value& v, std::string_view path, std::string_view wanted);
[[noreturn]] void OutOfRange(std::string_view path);
void CheckFinite(double d, std::string_view path);
std::int64_t ReadInteger(const Engine::Json::Value& v, std::string_view path, std::int64_t min,
                         std::int64_t max);
std::uint64_t ReadUnsigned(const Engine::Json::Value& v, std::string_view path, std::uint64_t max);
double ReadNumber(const Engine::Json::Value& v, std::string_view path);
// A number narrowed to single precision; beyond its range an error, never an infinity.
float ReadSingle(const Engine::Json::Value& v, std::string_view path);
} // namespace detail

template <class T> Engine::Json::Value ToValue(const T& value, std::string_view path = "");
template <class T> void FromValue(const Engine::Json::Value& v, T& value, std::string_view path = "");

template <class T> void Write(Engine::Json::Object& out, std::string_view key, const T& value) {
    out[key] = ToValue(value, key);
}

template <class T> void Read(const Engine::Json::Object& in, std::string_view key, T& value) {
    if (const Engine::Json::Value* v = Engine::Json::Member(in, key)) {
        FromValue(*v, value, key);
    }
}

template <class T> Engine::Json::Value ToValue(const T& value, std::string_view path) {
    if constexpr (std::is_same_v<T, Engine::Json::Value> || std::is_same_v<T, Engine::Json::Object>) {
        return Engine::Json::Value(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return Engine::Json::Value(value);
    } else if constexpr (std::is_same_v<T, float>) {
        detail::CheckFinite(value, path);
        return Engine::Json::Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        detail::CheckFinite(value, path);
        return Engine::Json::Value(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return Engine::Json::Value(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Engine::Json::Value(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Engine::Json::Value(value);
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? ToValue(*value, path) : Engine::Json::Value(nullptr);
    } else if constexpr (detail::IsVector<T>::value) {
        Engine::Json::Array a;
        a.reserve(value.size());
        for (const auto& item : value) {
            a.push_back(ToValue(item, path));
        }
        return a;
    } else if constexpr (detail::IsStringMap<T>::value) {
        Engine::Json::Object o;
        for (const auto& [k, item] : value) {
            o[k] = ToValue(item, k);
        }
        return o;
    } else {
        Engine::Json::Object o;
        ToJson(o, value);
        return o;
    }
}

template <class T> void FromValue(const Engine::Json::Value& v, T& value, std::string_view path) {
    if constexpr (std::is_same_v<T, Engine::Json::Value>) {
        value = v;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_bool()) {
            detail::WrongKind(v, path, "bool");
        }
        value = v.get_bool();
    } else if constexpr (std::is_same_v<T, float>) {
        value = detail::ReadSingle(v, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(detail::ReadNumber(v, path));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        value = static_cast<T>(
            detail::ReadInteger(v, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
        value = static_cast<T>(detail::ReadUnsigned(v, path, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_null()) {
            value.clear();
        } else if (!v.is_string()) {
            detail::WrongKind(v, path, "text");
        } else {
            // Into the field's own room, without a temporary.
            const Engine::Json::String& text = v.get_string();
            value.assign(text.data(), text.size());
        }
    } else if constexpr (detail::IsOptional<T>::value) {
        if (v.is_null()) {
            value.reset();
        } else {
            typename T::value_type inner{};
            FromValue(v, inner, path);
            value = std::move(inner);
        }
    } else if constexpr (detail::IsVector<T>::value) {
        if (!v.is_array()) {
            detail::WrongKind(v, path, "list");
        }
        value.clear();
        value.reserve(v.get_array().size());
        for (const auto& item : v.get_array()) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool element = false;
                FromValue(item, element, path);
                value.push_back(element);
            } else {
                FromValue(item, value.emplace_back(), path);
            }
        }
    } else if constexpr (detail::IsStringMap<T>::value) {
        if (!v.is_object()) {
            detail::WrongKind(v, path, "record");
        }
        value.clear();
        for (const auto& entry : v.get_object()) {
            FromValue(entry.value(), value.try_emplace(std::string(entry.key())).first->second, entry.key());
        }
    } else {
        if (!v.is_object()) {
            detail::WrongKind(v, path, "record");
        }
        FromJson(v.get_object(), value);
    }
}

} // namespace JsonFields

class JSONSerializer {
public:
    // value as JSON text: indented when makePretty, else the compact form.
    template <class T> static std::string Serialize(const T& value, bool makePretty) {
        Engine::Json::Value v = JsonFields::ToValue(value);
        return makePretty ? Engine::Json::WritePretty(v) : Engine::Json::Write(v);
    }
    // A new T read from the text.
    template <class T> static T Deserialize(std::string_view serializedState) {
        Engine::Json::Value v = ParseDocument(serializedState);
        T value{};
        JsonFields::FromValue(v, value);
        return value;
    }

private:
    static Engine::Json::Value ParseDocument(std::string_view text);
};

} // namespace OrvCore
