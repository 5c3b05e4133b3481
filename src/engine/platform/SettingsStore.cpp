#include "engine/platform/SettingsStore.h"

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "engine/platform/Application.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"

namespace Engine::SettingsStore {

namespace {
struct Store {
    bool loaded = false;
    bool dirty = false;
    // A change made while writes are held: written when the outermost batch ends.
    bool due = false;
    int batches = 0;
    bool exitHookSet = false;
    // False while the file exists but cannot be read: nothing is written over it.
    bool readable = true;
    bool reported = false;
    std::string path;
    boost::json::object values;
};

Store& S() {
    static Store store;
    return store;
}

std::string AsideName(const std::string& path) {
    std::string aside = path + ".unreadable";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = path + ".unreadable-" + std::to_string(n);
    }
    return aside;
}

// Whether a value holds only numbers JSON can write: the reader turns a number beyond the range
// of a double into an infinity, and the writer would put that out as a token no reader takes.
bool AllFinite(const boost::json::value& value) {
    switch (value.kind()) {
    case boost::json::kind::double_:
        return std::isfinite(value.get_double());
    case boost::json::kind::array:
        return std::all_of(value.get_array().begin(), value.get_array().end(),
                           [](const boost::json::value& v) { return AllFinite(v); });
    case boost::json::kind::object:
        return std::all_of(value.get_object().begin(), value.get_object().end(),
                           [](const boost::json::key_value_pair& kv) { return AllFinite(kv.value()); });
    default:
        return true;
    }
}

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

Store& Loaded() {
    namespace fs = std::filesystem;
    Store& s = S();
    if (s.loaded) {
        return s;
    }
    s.dirty = false;
    s.due = false;
    s.values.clear();
    s.path = FilePath();
    std::error_code ec;
    if (!fs::exists(s.path, ec) && !ec) {
        s.loaded = true;
        s.readable = true;
        return s;
    }
    bool regular = fs::is_regular_file(s.path, ec);
    std::ifstream in;
    std::stringstream buffer;
    if (regular) {
        in.open(s.path, std::ios::binary);
    }
    if (in) {
        buffer << in.rdbuf();
    }
    if (!regular || !in || in.bad()) {
        // Not an empty store: try again at the next access, and never write over the file.
        s.readable = false;
        if (!s.reported) {
            s.reported = true;
            Debug::LogError("Settings file " + s.path + " cannot be read; changes are not saved until it can be.");
        }
        return s;
    }
    s.loaded = true;
    s.readable = true;
    s.reported = false;
    boost::system::error_code jec;
    auto parsed = boost::json::parse(buffer.str(), jec);
    if (jec || !parsed.is_object()) {
        std::string aside = AsideName(s.path);
        fs::rename(s.path, aside, ec);
        if (ec) {
            s.readable = false;
            s.loaded = false;
            Debug::LogError("Settings file " + s.path + " is unreadable and cannot be kept aside (" + ec.message() +
                            "); changes are not saved.");
            return s;
        }
        Debug::LogError("Settings file " + s.path + " is unreadable; kept as " + aside +
                        ", starting with empty settings.");
        return s;
    }
    s.values = std::move(parsed.as_object());
    // One unusable value costs its own key, never the file.
    for (auto it = s.values.begin(); it != s.values.end();) {
        if (AllFinite(it->value())) {
            ++it;
            continue;
        }
        Debug::LogError("Settings value for " + Quoted(it->key()) + " in " + s.path +
                        " refused: a number beyond the range of a double; the other settings are kept.");
        it = s.values.erase(it);
    }
    return s;
}

// report is false only at the end of the process, when the log may be gone already.
bool Write(Store& s, bool report = true) {
    namespace fs = std::filesystem;
    s.due = false;
    if (!s.readable) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(s.path).parent_path(), ec);
    std::string tmp = s.path + ".tmp";
    {
        // Owner-only from the first byte: the store can hold tokens.
        mode_t old = ::umask(077);
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        ::umask(old);
        if (!out) {
            if (report) {
                Debug::LogError("Cannot write settings file " + tmp);
            }
            return false;
        }
        out << boost::json::serialize(s.values);
        out.flush();
        if (!out) {
            if (report) {
                Debug::LogError("Cannot write settings file " + tmp);
            }
            return false;
        }
    }
    ::chmod(tmp.c_str(), 0600);
    fs::rename(tmp, s.path, ec);
    if (ec) {
        if (report) {
            Debug::LogError("Cannot replace settings file " + s.path + ": " + ec.message());
        }
        return false;
    }
    s.dirty = false;
    return true;
}

// What is unsaved when the process ends (a batch still open) is written then.
void WriteAtExit() {
    Store& s = S();
    if (s.loaded && s.due) {
        Write(s, false);
    }
}

// After a change to the loaded values: written now, or when the open batch ends.
bool Changed(Store& s) {
    s.dirty = true;
    if (s.batches == 0) {
        return Write(s);
    }
    s.due = true;
    if (!s.exitHookSet) {
        s.exitHookSet = true;
        std::atexit(WriteAtExit);
    }
    return true;
}

// Writes what is unsaved unless a batch holds it.
bool Flush(Store& s) {
    if (!s.dirty) {
        return true;
    }
    return s.batches > 0 ? Changed(s) : Write(s);
}

bool ValidKey(std::string_view key) {
    if (Unicode::IsValidUtf8(key)) {
        return true;
    }
    Debug::LogError("Settings key refused: it is not valid UTF-8.");
    return false;
}

bool Set(std::string_view key, boost::json::value value) {
    if (!ValidKey(key)) {
        return false;
    }
    if (!AllFinite(value)) {
        Debug::LogError("Settings value for " + Quoted(key) + " refused: " + boost::json::serialize(value) +
                        " is not a finite number.");
        return false;
    }
    Store& s = Loaded();
    if (!s.readable) {
        return false;
    }
    auto it = s.values.find(key);
    if (it != s.values.end() && it->value() == value) {
        return Flush(s);
    }
    s.values[key] = std::move(value);
    return Changed(s);
}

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

bool SetInt(std::string_view key, int value) { return Set(key, boost::json::value(std::int64_t(value))); }

bool SetFloat(std::string_view key, float value) {
    return Set(key, boost::json::value(double(value)));
}

bool SetString(std::string_view key, std::string_view value) {
    if (!Unicode::IsValidUtf8(value)) {
        Debug::LogError("Settings value for " + std::string(key) + " refused: the text is not valid UTF-8.");
        return false;
    }
    return Set(key, boost::json::value(boost::json::string(value)));
}

bool HasKey(std::string_view key) { return Find(key) != nullptr; }

bool DeleteKey(std::string_view key) {
    Store& s = Loaded();
    if (!s.readable) {
        return false;
    }
    if (s.values.erase(key) > 0) {
        return Changed(s);
    }
    return Flush(s);
}

bool DeleteAll() {
    Store& s = Loaded();
    if (!s.readable) {
        return false;
    }
    if (!s.values.empty()) {
        s.values.clear();
        return Changed(s);
    }
    return Flush(s);
}

bool Save() {
    Store& s = Loaded();
    if (!s.readable) {
        return false;
    }
    return !s.dirty || Write(s);
}

void Reload() {
    Store& s = S();
    if (s.loaded && s.due) {
        Write(s); // a change a batch holds is never lost to a reload
    }
    s.loaded = false;
}

WriteBatch::WriteBatch() { ++S().batches; }

WriteBatch::~WriteBatch() {
    Store& s = S();
    if (--s.batches == 0 && s.due && s.loaded) {
        Write(s);
    }
}

} // namespace Engine::SettingsStore
