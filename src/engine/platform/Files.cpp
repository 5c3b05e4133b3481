/*
 * Reads and writes whole files, reports failures as IoError, and fetches URLs over HTTP or from
 * local file addresses. The read functions go through ReadWhole, and the write functions end in
 * WriteWhole, which first asks the test hook how much room there is. WriteReplacing adds two
 * phases on top: it writes a temporary for each file, then renames them over their targets in list
 * order. The hook is the one setting shared between calls, and a mutex guards it.
 */
#include "engine/platform/Files.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <unistd.h>

#include "engine/util/Text.h"
#include "engine/platform/WebRequest.h"

namespace Engine::Files {

namespace {

// Reads errno, so it must be called right after the failing operation, before another call
// overwrites the value.
std::string Cause() {
    return std::strerror(errno);
}

// Measures the file by seeking to its end, reads that many bytes in one go, then trims the result
// to what really came.
template <class Out> Out ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw IoError("Could not open " + path + ": " + Cause());
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    Out out;
    // An empty file skips the read and gives an empty result. A failed tellg gives -1, which must
    // not reach resize as a huge unsigned size; the stream state then raises the error below.
    if (size > 0) {
        out.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(out.data()), size);
    }
    // A file that shrank after it was measured ends in a short read, which sets the end-of-file
    // flag as well as the fail flag. That is accepted, and the resize below drops the unread tail.
    if (!in && !in.eof()) {
        throw IoError("Could not read " + path + ": " + Cause());
    }
    out.resize(static_cast<std::size_t>(in.gcount() > 0 ? in.gcount() : 0));
    return out;
}

std::mutex gRoomMutex;
RoomForWrite gRoom;

std::optional<std::uint64_t> RoomFor(const std::string& path) {
    RoomForWrite room;
    {
        std::lock_guard lock(gRoomMutex);
        // The hook is copied under the lock and called outside it, so a slow hook does not block
        // other writers and one that sets a new hook does not deadlock.
        room = gRoom;
    }
    return room ? room(path) : std::nullopt;
}

// Writes path; errors name `named` (the file a temporary stands for).
void WriteWhole(const std::string& path, const char* data, std::size_t size, const std::string& named) {
    const std::optional<std::uint64_t> room = RoomFor(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw IoError("Could not open " + named + " for writing: " + Cause());
    }
    // With 100 bytes of room and 250 to write, 100 are stored and the check at the end raises the
    // disk-full error, just as a real disk would leave a partial file.
    const std::size_t fits = room && *room < size ? static_cast<std::size_t>(*room) : size;
    out.write(data, static_cast<std::streamsize>(fits));
    // Closing flushes the stream's buffer, so an error in the last bytes appears only now; the
    // state must be checked after the close.
    out.close();
    if (!out) {
        throw IoError("Could not write " + named + ": " + Cause());
    }
    if (fits < size) {
        throw IoError("Could not write " + named + ": " + std::strerror(ENOSPC));
    }
}

void WriteWhole(const std::string& path, const char* data, std::size_t size) {
    WriteWhole(path, data, size, path);
}

// A temporary name beside the file, of this process and this write alone, so that two writers of
// one file never write into the same temporary.
std::filesystem::path TemporaryFor(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = file;
    // Appending to the full name keeps the temporary in the target's own folder, so the rename
    // does not have to cross file systems. In process 412 the first temporary of save.dat is
    // save.dat.part412-0.
    temp += ".part" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temp;
}

// Used while another error is on its way out, so a failed removal must not raise one that would
// hide it.
void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// Writes the temporary of one file (its folder made first) and returns its name.
std::filesystem::path WriteTemporary(const FileContent& file) {
    const std::filesystem::path target(file.path);
    if (target.has_parent_path()) {
        std::error_code ec;
        // A folder that exists already is not an error.
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            throw IoError("Could not create the folder of " + file.path + ": " + ec.message());
        }
    }
    const std::filesystem::path temp = TemporaryFor(target);
    try {
        WriteWhole(temp.string(), reinterpret_cast<const char*>(file.data.data()), file.data.size(),
                   file.path);
    } catch (...) {
        // The caller has not received this name yet and could not clean it up, so a partly written
        // temporary is removed here.
        RemoveQuietly(temp);
        throw;
    }
    return temp;
}

// The path of a "file://" address ("file:///p" or "file://localhost/p"), percent escapes
// decoded; none for a file on another host.
std::optional<std::string> FilePath(std::string_view url) {
    // The caller must have matched the seven characters of the scheme already; a shorter view
    // would make this undefined.
    url.remove_prefix(7);
    if (url.rfind("localhost/", 0) == 0) {
        url.remove_prefix(9);
    }
    if (url.empty() || url.front() != '/') {
        return std::nullopt;
    }
    std::string path;
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Only a percent sign with two hex digits after it is decoded: /a%20b becomes "/a b",
        // while /50% and /%zz stay as written. The digit checks also mean that stoi cannot throw.
        if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
            path += char(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

} // namespace

bool Exists(const std::string& path) {
    std::error_code ec;
    // With the error code, a path that cannot be examined gives false instead of an exception.
    return std::filesystem::is_regular_file(path, ec);
}

std::size_t ReadFully(int fd, std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        // A signal interrupted the read before any byte came; this is not a failure, so it is
        // tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file and a negative value an error. Both return the bytes so far,
        // so the caller has to compare the count with size.
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::string ReadAllText(const std::string& path) {
    return ReadWhole<std::string>(path);
}

std::vector<std::uint8_t> ReadAllBytes(const std::string& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> TryReadAllText(const std::string& path) {
    try {
        return ReadWhole<std::string>(path);
    } catch (const IoError&) {
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> TryReadAllBytes(const std::string& path) {
    try {
        return ReadWhole<std::vector<std::uint8_t>>(path);
    } catch (const IoError&) {
        return std::nullopt;
    }
}

void WriteAllText(const std::string& path, std::string_view text) {
    // The target is truncated when opened, so a write that fails midway leaves it short.
    // WriteReplacing is the choice where the old content must survive.
    WriteWhole(path, text.data(), text.size());
}

void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> data) {
    WriteWhole(path, reinterpret_cast<const char*>(data.data()), data.size());
}

void WriteReplacing(const std::string& path, std::span<const std::uint8_t> data) {
    WriteReplacing(std::vector<FileContent>{{path, data}});
}

void WriteReplacing(const std::string& path, std::string_view text) {
    WriteReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void WriteReplacing(const std::vector<FileContent>& files) {
    std::vector<std::filesystem::path> temps;
    try {
        for (const FileContent& file : files) {
            temps.push_back(WriteTemporary(file));
        }
    } catch (...) {
        // Nothing has been renamed at this point, so dropping the finished temporaries leaves each
        // target as it was.
        for (const auto& temp : temps) {
            RemoveQuietly(temp);
        }
        throw;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(temps[i], files[i].path, ec);
        if (ec) {
            // Files before i have been replaced already and stay so; the temporaries from i on are
            // removed. If the second of three renames fails, the first file is new and the other
            // two are old.
            for (std::size_t j = i; j < temps.size(); ++j) {
                RemoveQuietly(temps[j]);
            }
            throw IoError("Could not replace " + files[i].path + ": " + ec.message());
        }
    }
}

void SetRoomForWritesForTesting(RoomForWrite room) {
    std::lock_guard lock(gRoomMutex);
    gRoom = std::move(room);
}

bool Delete(const std::string& path) {
    std::error_code ec;
    // A missing file returns false without setting the error code, so only a real failure raises
    // IoError.
    bool removed = std::filesystem::remove(path, ec);
    if (ec) {
        throw IoError("Could not delete " + path + ": " + ec.message());
    }
    return removed;
}

std::string ReadUrl(const std::string& url, long timeoutSeconds) {
    if (url.size() >= 7 && EqualsIgnoreCase(std::string_view(url).substr(0, 7), "file://")) {
        const std::optional<std::string> path = FilePath(url);
        if (!path) {
            throw IoError("GET " + url + " failed: not a local file");
        }
        try {
            return ReadAllText(*path);
        } catch (const IoError& e) {
            // Wrapped again so that local and HTTP failures both begin with GET and the URL.
            throw IoError("GET " + url + " failed: " + e.what());
        }
    }
    Http::Request request;
    request.method = "GET";
    request.url = url;
    request.timeoutSeconds = double(timeoutSeconds);
    const Http::Response response = Http::Fetch(request, 5);
    if (!response.HasReply()) {
        throw IoError("GET " + url + " failed: " + response.error);
    }
    if (response.status < 200 || response.status > 299) {
        throw IoError("GET " + url + " failed: HTTP " + std::to_string(response.status));
    }
    return response.body;
}

} // namespace Engine::Files
