// A record with one member "array", so that the typed JSON reader can read a table file whose
// top level is a list.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/JSONSerializer.h"

namespace OrvCore {

template <class T> struct ArrayWrapper {
    // None when the wrapped text had no list under "array" (a null, for example).
    std::optional<std::vector<T>> array;

    // "{ \"array\": " + text + " }".
    static std::string Wrap(std::string_view text) {
        std::string out;
        out.reserve(text.size() + 14);
        out += "{ \"array\": ";
        out += text;
        out += " }";
        return out;
    }
};

template <class T> void FromJson(const Engine::Json::Object& in, ArrayWrapper<T>& value) {
    JsonFields::Read(in, "array", value.array);
}
template <class T> void ToJson(Engine::Json::Object& out, const ArrayWrapper<T>& value) {
    JsonFields::Write(out, "array", value.array);
}

} // namespace OrvCore
