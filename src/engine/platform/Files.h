// Whole-file reads and writes, and the blocking read of a URL.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Files {

// A file or a URL that could not be read or written; the message names the path and the cause.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when path names an existing regular file.
bool Exists(const std::string& path);
std::string ReadAllText(const std::string& path);
std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
// As above, with none instead of an IoError when the file cannot be opened or read.
std::optional<std::string> TryReadAllText(const std::string& path);
std::optional<std::vector<std::uint8_t>> TryReadAllBytes(const std::string& path);
// Reads from an open file descriptor into data until size bytes came, the file ended or a read
// failed; the number of bytes read.
std::size_t ReadFully(int fd, std::uint8_t* data, std::size_t size);
// Replace the file's content (the file is created when missing; its folder must exist).
void WriteAllText(const std::string& path, std::string_view text);
void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> data);
// Deletes the file when present; false when there was none.
bool Delete(const std::string& path);

// Replaces the file as a whole: the bytes go to a temporary file beside it, which is then renamed
// over it, so that a reader never sees half of it and a write that fails (a full disk) leaves the
// old file as it was. The folder is created when missing. Raises IoError naming the path.
void WriteReplacing(const std::string& path, std::span<const std::uint8_t> data);
void WriteReplacing(const std::string& path, std::string_view text);

// Files that belong together (an archive and its e-tag): every temporary is written before any
// file is renamed, so that a write that fails leaves all of the old files in place.
struct FileContent {
    std::string path;
    std::span<const std::uint8_t> data;
};
void WriteReplacing(const std::vector<FileContent>& files);

// For tests that stand in for a full disk: while set, every write of this layer asks how many
// bytes still fit for its path (none: all of them); a write that does not fit stores that many
// and fails as a full disk does. An empty function gives the real disk back.
using RoomForWrite = std::function<std::optional<std::uint64_t>(const std::string& path)>;
void SetRoomForWritesForTesting(RoomForWrite room);

// Reads a URL (http, https or file) on the calling thread and returns the body. A transport
// failure, a time-out or an HTTP status outside 200-299 raises IoError: an error page is never
// handed on as the file's content.
std::string ReadUrl(const std::string& url, long timeoutSeconds = 60);

} // namespace Engine::Files
