#include "engine/platform/TextAssets.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace Engine::TextAssets {

namespace {
struct State {
    std::mutex mutex;
    std::string folder;
    std::map<std::string, std::string, std::less<>> texts;
};

State& TheState() {
    static State s;
    return s;
}

// A resource path never leaves the resource folder.
bool SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) {
        return false;
    }
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

void SetFolder(const std::string& folder) {
    std::lock_guard lock(TheState().mutex);
    TheState().folder = folder;
}

const std::string& Folder() {
    return TheState().folder;
}

void Register(const std::string& path, std::string text) {
    std::lock_guard lock(TheState().mutex);
    TheState().texts[path] = std::move(text);
}

void Unregister(const std::string& path) {
    std::lock_guard lock(TheState().mutex);
    TheState().texts.erase(path);
}

void UnregisterAll() {
    std::lock_guard lock(TheState().mutex);
    TheState().texts.clear();
}

std::optional<std::string> Load(std::string_view path) {
    std::string folder;
    {
        std::lock_guard lock(TheState().mutex);
        auto it = TheState().texts.find(path);
        if (it != TheState().texts.end()) {
            return it->second;
        }
        folder = TheState().folder;
    }
    if (folder.empty() || !SafePath(path)) {
        return std::nullopt;
    }
    const std::filesystem::path base = std::filesystem::path(folder) / std::string(path);
    for (const char* ext : {"", ".xml", ".json", ".txt"}) {
        std::filesystem::path file = base;
        file += ext;
        if (auto text = ReadFile(file)) {
            return text;
        }
    }
    return std::nullopt;
}

bool Exists(std::string_view path) {
    return Load(path).has_value();
}

} // namespace Engine::TextAssets
