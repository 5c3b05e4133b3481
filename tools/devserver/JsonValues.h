// Small readers of the JSON the devserver keeps and reads: a data file, and the members of a
// record as the server's own rules need them.
#pragma once
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "engine/util/Json.h"

namespace Devserver {

// The file parsed, or none when it cannot be read or is not JSON.
inline std::optional<Engine::Json::Value> ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Engine::Json::TryParse(text);
}

// A number as a whole number (a fraction is cut off); a text read as a whole number, -1 when it is
// not one (table rows write their numbers as text); 0 for none or anything else.
inline long long IntOf(const Engine::Json::Value* v) {
    if (!v) {
        return 0;
    }
    if (v->is_int64()) {
        return v->as_int64();
    }
    if (v->is_uint64()) {
        return static_cast<long long>(v->as_uint64());
    }
    if (v->is_double()) {
        return static_cast<long long>(v->as_double());
    }
    if (v->is_string()) {
        long long n = 0;
        const std::string_view text = v->get_string();
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        return ec == std::errc() && end == text.data() + text.size() ? n : -1;
    }
    return 0;
}

// The text at key; empty for none or another kind.
inline std::string TextOf(const Engine::Json::Object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The record at key, made (in place of any other value) when there is none.
inline Engine::Json::Object& Member(Engine::Json::Object& o, std::string_view key) {
    Engine::Json::Value& v = o[key];
    if (!v.is_object()) {
        v = Engine::Json::Object();
    }
    return v.as_object();
}

// A posted form's field; empty for none.
inline std::string FormText(const std::map<std::string, std::string>& form, const char* key) {
    const auto it = form.find(key);
    return it == form.end() ? std::string() : it->second;
}

// The holdings' character record with that id; none for an empty id or holdings without a
// character list (left as they are).
inline Engine::Json::Object* CharacterRecord(Engine::Json::Object& holdings, const std::string& id) {
    auto* characters = holdings.if_contains("characters");
    if (id.empty() || !characters || !characters->is_array()) {
        return nullptr;
    }
    for (auto& c : characters->as_array()) {
        if (c.is_object() && TextOf(c.as_object(), "ID") == id) {
            return &c.as_object();
        }
    }
    return nullptr;
}

// A JSON array of texts (a form's list of ids); none when the text is no such array.
inline std::optional<std::vector<std::string>> TextList(std::string_view text) {
    const auto parsed = Engine::Json::TryParse(text);
    if (!parsed || !parsed->is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (const auto& v : parsed->as_array()) {
        if (!v.is_string()) {
            return std::nullopt;
        }
        texts.emplace_back(v.as_string());
    }
    return texts;
}

} // namespace Devserver
