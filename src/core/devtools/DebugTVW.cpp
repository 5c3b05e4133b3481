/*
 * Turns a JSON record into colour-tagged text by walking it recursively, and logs the result as a
 * single entry. Each prefix opens one colour tag and kClose ends it, so a caller's prefix must
 * open exactly one.
 */
#include "core/devtools/DebugTVW.h"

#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {
constexpr const char* kTitle = "<color=#88daff>";
constexpr const char* kValue = "<color=orange>";
constexpr const char* kNestedKey = "<color=#93e9be>";
constexpr const char* kClose = "</color>";

// A null prints as "null", so that it stays visible in the console.
std::string Text(const Engine::Json::Value& value) {
    return value.is_null() ? std::string("null") : Engine::Json::ToText(value);
}
} // namespace

void DebugTVW::LogDict(const Engine::Json::Object& dictionary) {
    std::string text = kTitle;
    text.append("Debug Log Dictionary").append(kClose);
    text.append(PrintDict(dictionary, kTitle, kValue, kNestedKey));
    Engine::Debug::LogError(text);
}

std::string DebugTVW::PrintDict(const Engine::Json::Object& dictionary, const std::string& keyPrefix,
                                const std::string& valPrefix, const std::string& nestedKeyPrefix) {
    std::string out;
    for (const auto& member : dictionary) {
        out += "\n" + keyPrefix + std::string(member.key()) + kClose + ": ";
        const Engine::Json::Value& value = member.value();
        if (value.is_object()) {
            // Nested keys start their own lines: {"a":{"b":1}} prints "a: " and then "b: 1" below
            // it. From the second level down the key colour stays kNestedKey.
            out += PrintDict(value.get_object(), nestedKeyPrefix, valPrefix, kNestedKey);
        } else if (value.is_array()) {
            out += valPrefix + "{" + kClose;
            // Records and lists inside a list are not walked; each prints as JSON text.
            for (const auto& item : value.get_array()) {
                out += "\n" + valPrefix + Text(item) + kClose;
            }
            out += "\n" + valPrefix + "}" + kClose;
        } else {
            out += valPrefix + Text(value) + kClose;
        }
    }
    return out;
}
