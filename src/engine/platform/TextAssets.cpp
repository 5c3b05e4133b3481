/*
 * Finds text resources by path, first among the texts registered in memory, then as files under
 * one folder. Both sources sit in a single state behind a mutex; Load and List hold it only to
 * search the map and copy the folder name, and touch the disk after releasing it. Paths are
 * checked by SafePath before they reach the file system.
 */
#include "engine/platform/TextAssets.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "engine/platform/Files.h"

namespace Engine::TextAssets {

namespace {
struct State {
    std::mutex mutex;
    std::string folder;
    // Sorted, so that List finds a folder's keys side by side; std::less<> lets Load search with a
    // string_view without building a string.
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
    // Looks at each part between slashes: "a/../b" is refused at its second part, while "a..b"
    // passes as an ordinary name. A trailing slash leaves an empty last part, hence the <=.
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

// Tried in this order, so a file named exactly like the path wins over one with an extension.
constexpr const char* kExtensions[] = {"", ".xml", ".json", ".txt"};

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    // In one read: a character at a time cost more than parsing the sheet it holds.
    return Files::TryReadAllText(file.string());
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
            // A registered text is returned as a copy and skips the path check, as it never
            // touches the disk.
            return it->second;
        }
        folder = TheState().folder;
    }
    if (folder.empty() || !SafePath(path)) {
        return std::nullopt;
    }
    const std::filesystem::path base = std::filesystem::path(folder) / std::string(path);
    for (const char* ext : kExtensions) {
        std::filesystem::path file = base;
        // += appends without a separator and keeps dots already in the name: "a.b" becomes
        // "a.b.xml".
        file += ext;
        if (auto text = ReadFile(file)) {
            return text;
        }
    }
    return std::nullopt;
}

bool Exists(std::string_view path) {
    // Reads the whole file just to learn that it is there.
    return Load(path).has_value();
}

std::vector<std::string> List(std::string_view folder) {
    std::string prefix(folder);
    // The slash keeps "Languages" from matching "LanguagesOld/x".
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    std::set<std::string> names;
    std::string root;
    {
        std::lock_guard lock(TheState().mutex);
        for (auto it = TheState().texts.lower_bound(prefix);
             it != TheState().texts.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
            // Direct children only: with the prefix "Languages/", "Languages/old/EN" has a further
            // slash and is left out.
            if (it->first.find('/', prefix.size()) == std::string::npos) {
                names.insert(it->first);
            }
        }
        root = TheState().folder;
    }
    if (!root.empty() && SafePath(prefix)) {
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(std::filesystem::path(root) / prefix, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            // Its own error code: a failed type check skips this entry, whereas an error in ec
            // ends the listing.
            std::error_code type;
            if (!it->is_regular_file(type)) {
                continue;
            }
            const std::string name = it->path().filename().string();
            names.insert(prefix + name);
            for (std::string_view ext : kExtensions) {
                // The name must be longer than the extension, so a file called ".xml" adds no
                // empty name. "EN_General.xml" (14 characters) loses its last 4 and is also listed
                // as "EN_General".
                if (!ext.empty() && name.size() > ext.size() &&
                    name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
                    names.insert(prefix + name.substr(0, name.size() - ext.size()));
                }
            }
        }
    }
    // The set has already sorted the names and merged doubles, such as "EN" from both EN.xml and
    // EN.json.
    return {names.begin(), names.end()};
}

} // namespace Engine::TextAssets
