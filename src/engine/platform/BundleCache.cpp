#include "engine/platform/BundleCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/util/Log.h"

namespace Engine::BundleCache {

namespace fs = std::filesystem;

namespace {
std::string gRoot;
std::uint64_t gMaxBytes = 4ull << 30;

fs::path EntryFolder(const std::string& url) {
    std::string key = KeyOf(url);
    auto digest = Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
    return fs::path(Root()) / digest.substr(0, 32);
}

fs::path EntryFile(const std::string& url, const Hash128& hash) {
    return EntryFolder(url) / hash.ToString();
}

// Drops the least recently written entries until the cache fits its limit.
void Trim() {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::uint64_t total = 0;
    for (auto it = fs::recursive_directory_iterator(Root(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            total += it->file_size(ec);
            files.emplace_back(it->last_write_time(ec), it->path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& [when, path] : files) {
        (void)when;
        if (total <= gMaxBytes) {
            break;
        }
        std::uint64_t size = fs::file_size(path, ec);
        if (fs::remove(path, ec)) {
            total -= size;
        }
    }
}
} // namespace

std::string Root() {
    if (gRoot.empty()) {
        return (fs::path(Application::persistentDataPath()) / "BundleCache").string();
    }
    return gRoot;
}

void SetRoot(const std::string& folder) {
    gRoot = folder;
}

bool ready() {
    return true;
}

std::string KeyOf(const std::string& url) {
    return url.substr(0, url.find('?'));
}

bool IsVersionCached(const std::string& url, const Hash128& hash) {
    std::error_code ec;
    return hash.isValid && fs::is_regular_file(EntryFile(url, hash), ec);
}

std::optional<std::vector<std::uint8_t>> Read(const std::string& url, const Hash128& hash) {
    if (!hash.isValid) {
        return std::nullopt;
    }
    fs::path file = EntryFile(url, hash);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (!(Hash128::Of(bytes) == hash)) {
        Debug::LogWarning("bundle cache: dropping a damaged copy of " + url);
        std::error_code ec;
        fs::remove(file, ec);
        return std::nullopt;
    }
    return bytes;
}

bool Store(const std::string& url, const Hash128& hash, std::span<const std::uint8_t> bytes) {
    if (!hash.isValid || !(Hash128::Of(bytes) == hash)) {
        return false;
    }
    std::error_code ec;
    fs::path folder = EntryFolder(url);
    fs::create_directories(folder, ec);
    fs::path file = EntryFile(url, hash);
    try {
        Files::WriteReplacing(file.string(), bytes);
    } catch (const Files::IoError& e) {
        Debug::LogError(std::string("bundle cache: ") + e.what());
        return false;
    }
    // The other versions of this address are outdated now.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->path() != file) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
    Trim();
    return true;
}

bool ClearCache() {
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return !ec;
}

void SetMaximumAvailableDiskSpace(std::uint64_t bytes) {
    gMaxBytes = bytes;
}
std::uint64_t maximumAvailableDiskSpace() {
    return gMaxBytes;
}

} // namespace Engine::BundleCache
