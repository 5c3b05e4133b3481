/*
 * Opens a requested file below a folder, reads it whole and supplies the content type and date
 * text for a reply. Opening goes from a check of the path's syntax to the open itself and then to
 * checks on the open handle, so the file judged is the file later read. ContentFile owns its
 * descriptor alone: a move hands it over and leaves -1 behind.
 */
#include "devserver/StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <utility>

namespace fs = std::filesystem;

namespace Devserver {

namespace {

// Syntax alone: no empty, absolute or NUL-carrying path and no ".." segment, even one that would
// stay inside.
bool AcceptablePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos) {
        return false;
    }
    // Walks the segments between slashes and compares whole ones: "a/.." is refused, while "a..b"
    // is an ordinary name. Each step moves start past the slash, and a last segment without one
    // ends at the path's size.
    for (size_t start = 0; start <= relative.size();) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        if (relative.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The path the kernel resolved when it opened fd.
std::optional<fs::path> OpenedPath(int fd) {
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = readlink(link.c_str(), target, sizeof target);
    // readlink adds no terminating NUL and cuts a long path silently, so a result that fills the
    // buffer is treated as a failure.
    if (size <= 0 || static_cast<size_t>(size) >= sizeof target) {
        return std::nullopt;
    }
    return fs::path(std::string(target, static_cast<size_t>(size)));
}

} // namespace

std::optional<ContentFile> ContentFile::Open(const fs::path& root, std::string_view relative) {
    if (!AcceptablePath(relative)) {
        return std::nullopt;
    }
    std::error_code error;
    // The root must be resolved too, because it is compared below with a path the kernel has
    // already resolved; a link in the root would make its own files look outside.
    const fs::path base = fs::canonical(root, error);
    if (error) {
        return std::nullopt;
    }
    // Non-blocking, so that opening a FIFO does not wait for a writer; it is refused below.
    const fs::path target = base / fs::path(relative);
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    // From here on file owns fd, so each early return below closes it.
    ContentFile file(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    // Links are followed, but where the open actually arrived must lie inside the folder.
    const auto opened = OpenedPath(fd);
    if (!opened) {
        return std::nullopt;
    }
    // With base /data, an opened /data/a/b.txt gives "a/b.txt" and passes, while /etc/x gives
    // "../etc/x" and is refused by its first part.
    const fs::path inside = opened->lexically_relative(base);
    if (inside.empty() || inside == "." || *inside.begin() == "..") {
        return std::nullopt;
    }
    file.path_ = *opened;
    return file;
}

// The source is left with -1, which its destructor takes as nothing to close.
ContentFile::ContentFile(ContentFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

ContentFile& ContentFile::operator=(ContentFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed before the new one is taken over, or it would leak.
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

ContentFile::~ContentFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Can be called repeatedly: pread takes its own offset and leaves the handle's position alone. On
// failure out may hold the part read so far.
bool ContentFile::Read(std::string& out) const {
    out.clear();
    struct stat info {};
    // The size only saves reallocations; the loop reads until end of file, so a file that has
    // grown or shrunk since is still read to its actual end.
    if (fstat(fd_, &info) == 0 && info.st_size > 0) {
        out.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[64 * 1024];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd_, buffer, sizeof buffer, offset);
        if (got < 0) {
            // A signal interrupted the call before any data arrived, so the same offset is tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        out.append(buffer, static_cast<size_t>(got));
        offset += got;
    }
}

std::string_view ContentTypeFor(const fs::path& file) {
    struct Type {
        std::string_view extension;
        std::string_view contentType;
    };
    static constexpr Type kTypes[] = {
        {".txt", "text/plain; charset=utf-8"},
        {".json", "application/json"},
        {".xml", "application/xml"},
        {".html", "text/html; charset=utf-8"},
        {".csv", "text/csv; charset=utf-8"},
        {".zip", "application/zip"},
        {".gz", "application/gzip"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
    };
    // Lower case makes "A.PNG" match ".png". The lambda takes unsigned char because tolower is
    // undefined for negative values.
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Type& type : kTypes) {
        if (type.extension == extension) {
            return type.contentType;
        }
    }
    return "application/octet-stream";
}

std::string HttpDate(std::chrono::system_clock::time_point when) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    // Names come from the tables by index (tm_wday 0 is Sunday, tm_mon 0 is January), and tm_year
    // counts from 1900, so 94 prints as 1994.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

} // namespace Devserver
