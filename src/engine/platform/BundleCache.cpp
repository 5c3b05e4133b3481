#include "engine/platform/BundleCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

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

// What a start has learned of the cache, so that neither a store nor a read repeats the work of
// an earlier one: the total size of the folder (walked once, then kept up to date) and the copies
// whose bytes were checked against their hash, by size and modification time. A copy replaced or
// rewritten since has another time stamp and is checked again.
struct Stamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    bool operator==(const Stamp&) const = default;
};

struct Knowledge {
    std::mutex mutex;
    std::string root; // the folder the rest is about
    bool totalKnown = false;
    std::uint64_t total = 0;
    std::map<std::string, Stamp> checked;
};

Knowledge& Known() {
    static Knowledge k;
    return k;
}

// The knowledge for the current root; forgotten when the root moved. Caller holds the lock.
Knowledge& KnownFor(const std::string& root) {
    Knowledge& k = Known();
    if (k.root != root) {
        k.root = root;
        k.totalKnown = false;
        k.total = 0;
        k.checked.clear();
    }
    return k;
}

Stamp StampOf(const struct stat& info) {
    return Stamp{static_cast<std::uint64_t>(info.st_size),
                 static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<Stamp> StampOf(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return StampOf(info);
}

// The bytes of a file and the stamp of the very file read (one descriptor for both).
std::optional<std::pair<std::vector<std::uint8_t>, Stamp>> ReadStamped(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    bytes.resize(Files::ReadFully(fd, bytes.data(), bytes.size()));
    ::close(fd);
    return std::make_pair(std::move(bytes), StampOf(info));
}

std::uint64_t WalkTotal(const std::string& root,
                        std::vector<std::pair<fs::file_time_type, fs::path>>* files) {
    std::error_code ec;
    std::uint64_t total = 0;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            total += it->file_size(ec);
            if (files) {
                files->emplace_back(it->last_write_time(ec), it->path());
            }
        }
    }
    return total;
}

// Drops the least recently written entries until the cache fits its limit. The folder is only
// walked for the order when it is over the limit. Caller holds the lock.
void Trim(Knowledge& k) {
    if (!k.totalKnown) {
        k.total = WalkTotal(k.root, nullptr);
        k.totalKnown = true;
    }
    if (k.total <= gMaxBytes) {
        return;
    }
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::uint64_t total = WalkTotal(k.root, &files);
    std::sort(files.begin(), files.end());
    for (const auto& [when, path] : files) {
        (void)when;
        if (total <= gMaxBytes) {
            break;
        }
        std::uint64_t size = fs::file_size(path, ec);
        if (fs::remove(path, ec)) {
            total -= size;
            k.checked.erase(path.string());
        }
    }
    k.total = total;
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
    auto read = ReadStamped(file);
    if (!read) {
        return std::nullopt;
    }
    auto& [bytes, stamp] = *read;
    std::lock_guard lock(Known().mutex);
    Knowledge& k = KnownFor(Root());
    const std::string key = file.string();
    if (auto it = k.checked.find(key);
        it != k.checked.end() && it->second == stamp && bytes.size() == stamp.size) {
        return std::move(bytes); // checked earlier in this run, and unchanged since
    }
    if (!(Hash128::Of(bytes) == hash)) {
        Debug::LogWarning("bundle cache: dropping a damaged copy of " + url);
        std::error_code ec;
        if (fs::remove(file, ec) && k.totalKnown) {
            k.total -= std::min(k.total, stamp.size);
        }
        k.checked.erase(key);
        return std::nullopt;
    }
    k.checked[key] = stamp;
    return std::move(bytes);
}

bool Store(const std::string& url, const Hash128& hash, std::span<const std::uint8_t> bytes) {
    if (!hash.isValid || !(Hash128::Of(bytes) == hash)) {
        return false;
    }
    return StoreChecked(url, hash, bytes);
}

namespace {
fs::path NumberedFile(const std::string& url, std::uint32_t version) {
    return EntryFolder(url) / ("v" + std::to_string(version));
}

// Writes one version's file and drops the other versions of its url.
bool StoreFile(const std::string& url, const fs::path& file, std::span<const std::uint8_t> bytes);
} // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t at = 0;
    while (at < data.size()) {
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(data.size() - at, 1u << 30));
        crc = crc32(crc, data.data() + at, chunk);
        at += chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

std::optional<std::vector<std::uint8_t>> ReadNumbered(const std::string& url, std::uint32_t version,
                                                      std::uint32_t crc) {
    const fs::path file = NumberedFile(url, version);
    auto read = ReadStamped(file);
    if (!read) {
        return std::nullopt;
    }
    auto& [bytes, stamp] = *read;
    if (crc != 0 && Crc32(bytes) != crc) {
        Debug::LogWarning("bundle cache: dropping a damaged copy of " + url);
        std::lock_guard lock(Known().mutex);
        Knowledge& k = KnownFor(Root());
        std::error_code ec;
        if (fs::remove(file, ec) && k.totalKnown) {
            k.total -= std::min(k.total, stamp.size);
        }
        return std::nullopt;
    }
    return std::move(bytes);
}

bool StoreNumbered(const std::string& url, std::uint32_t version, std::span<const std::uint8_t> bytes) {
    return StoreFile(url, NumberedFile(url, version), bytes);
}

bool StoreChecked(const std::string& url, const Hash128& hash, std::span<const std::uint8_t> bytes) {
    if (!hash.isValid) {
        return false;
    }
    return StoreFile(url, EntryFile(url, hash), bytes);
}

namespace {
bool StoreFile(const std::string& url, const fs::path& file, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(Known().mutex);
    Knowledge& k = KnownFor(Root());
    std::error_code ec;
    fs::path folder = EntryFolder(url);
    // A folder made just now holds no other versions to drop.
    const bool madeNow = fs::create_directories(folder, ec);
    const std::optional<Stamp> before = StampOf(file);
    try {
        Files::WriteReplacing(file.string(), bytes);
    } catch (const Files::IoError& e) {
        Debug::LogError(std::string("bundle cache: ") + e.what());
        return false;
    }
    const std::optional<Stamp> after = StampOf(file);
    if (k.totalKnown) {
        k.total -= std::min(k.total, before ? before->size : 0);
        k.total += after ? after->size : 0;
    }
    if (after) {
        k.checked[file.string()] = *after;
    }
    // The other versions of this address are outdated now.
    if (!madeNow) {
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            if (it->path() != file) {
                std::error_code rm;
                const std::uint64_t size = it->is_regular_file(rm) ? it->file_size(rm) : 0;
                if (fs::remove(it->path(), rm) && k.totalKnown) {
                    k.total -= std::min(k.total, size);
                }
                k.checked.erase(it->path().string());
            }
        }
    }
    Trim(k);
    return true;
}
} // namespace

bool ClearCache() {
    std::lock_guard lock(Known().mutex);
    Knowledge& k = KnownFor(Root());
    std::error_code ec;
    fs::remove_all(Root(), ec);
    k.totalKnown = false;
    k.checked.clear();
    return !ec;
}

void SetMaximumAvailableDiskSpace(std::uint64_t bytes) {
    gMaxBytes = bytes;
}
std::uint64_t maximumAvailableDiskSpace() {
    return gMaxBytes;
}

namespace {
bool gCompression = false;
}
void SetCompressionEnabled(bool enabled) {
    gCompression = enabled;
}
bool compressionEnabled() {
    return gCompression;
}

} // namespace Engine::BundleCache
