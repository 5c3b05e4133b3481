/*
 * Keeps settings in one in-memory JSON object that is read from disk on first access and written
 * back in full after a change. Getters and setters alike go through Loaded(), which fills the
 * shared Store once. A setter or delete that alters something marks the store dirty and calls
 * Write, which clears the mark only after the new file has replaced the old one.
 */
#include "engine/SettingsStore.h"

#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "engine/Application.h"
#include "engine/Log.h"

namespace Engine::SettingsStore {

namespace {
struct Store {
    bool loaded = false;
    bool dirty = false;
    std::string path;
    boost::json::object values;
};

Store& S() {
    static Store store;
    return store;
}

Store& Loaded() {
    Store& s = S();
    if (s.loaded) {
        return s;
    }
    // Set before reading, so a missing or unparsable file counts as loaded and is not tried again
    // on each access.
    s.loaded = true;
    s.dirty = false;
    s.values.clear();
    // The path is fixed here: later writes go to this file until Reload, even if the persistent
    // folder changes.
    s.path = FilePath();
    std::ifstream in(s.path, std::ios::binary);
    if (!in) {
        return s;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    boost::system::error_code ec;
    auto parsed = boost::json::parse(buffer.str(), ec);
    if (ec || !parsed.is_object()) {
        Debug::LogWarning("Settings file " + s.path + " is unreadable; starting with empty settings.");
        return s;
    }
    s.values = std::move(parsed.as_object());
    return s;
}

void Write(Store& s) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The result is not checked: a missing folder shows up as a failed open below.
    fs::create_directories(fs::path(s.path).parent_path(), ec);
    std::string tmp = s.path + ".tmp";
    {
        // Owner-only from the first byte: the store can hold tokens.
        mode_t old = ::umask(077);
        // The umask acts only on creation; a leftover temporary file keeps its old mode, hence the
        // chmod before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        ::umask(old);
        if (!out) {
            Debug::LogError("Cannot write settings file " + tmp);
            return;
        }
        out << boost::json::serialize(s.values);
        // Pushes buffered bytes out now, so a full disk is seen before the old file is replaced.
        out.flush();
        if (!out) {
            Debug::LogError("Cannot write settings file " + tmp);
            return;
        }
    }
    ::chmod(tmp.c_str(), 0600);
    fs::rename(tmp, s.path, ec);
    if (ec) {
        Debug::LogError("Cannot replace settings file " + s.path + ": " + ec.message());
        return;
    }
    s.dirty = false;
}

void Set(std::string_view key, boost::json::value value) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    // Storing an equal value again costs no disk write.
    if (it != s.values.end() && it->value() == value) {
        return;
    }
    s.values[key] = std::move(value);
    s.dirty = true;
    Write(s);
}

// The pointer leads into the store and holds only until the next change or reload.
const boost::json::value* Find(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &it->value();
}
} // namespace

std::string FilePath() {
    return (std::filesystem::path(Application::persistentDataPath()) / "settings.json").string();
}

int GetInt(std::string_view key, int defaultValue) {
    const auto* v = Find(key);
    return v && v->is_int64() ? int(v->as_int64()) : defaultValue;
}

float GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Find(key);
    return v && v->is_double() ? float(v->as_double()) : defaultValue;
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Find(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string(defaultValue);
}

void SetInt(std::string_view key, int value) { Set(key, boost::json::value(std::int64_t(value))); }
// Widening to double is exact, so GetFloat narrows back to the same float.
void SetFloat(std::string_view key, float value) { Set(key, boost::json::value(double(value))); }
void SetString(std::string_view key, std::string_view value) { Set(key, boost::json::value(boost::json::string(value))); }

bool HasKey(std::string_view key) { return Find(key) != nullptr; }

void DeleteKey(std::string_view key) {
    Store& s = Loaded();
    if (s.values.erase(key) > 0) {
        s.dirty = true;
        Write(s);
    }
}

void DeleteAll() {
    Store& s = Loaded();
    if (!s.values.empty()) {
        s.values.clear();
        s.dirty = true;
        Write(s);
    }
}

void Save() {
    Store& s = Loaded();
    if (s.dirty) {
        Write(s);
    }
}

// Unsaved changes are dropped too, as the next load clears the values and the dirty mark.
void Reload() { S().loaded = false; }

} // namespace Engine::SettingsStore
