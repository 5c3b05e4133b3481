// Whole-file reads and writes, and the blocking read of a URL.
#pragma once
#include <cstdint>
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
// Reads from an open file descriptor into data until size bytes came, the file ended or a read
// failed; the number of bytes read.
std::size_t ReadFully(int fd, std::uint8_t* data, std::size_t size);
// Replace the file's content (the file is created when missing; its folder must exist).
void WriteAllText(const std::string& path, std::string_view text);
void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> data);
// Deletes the file when present; false when there was none.
bool Delete(const std::string& path);

// Reads a URL (http, https or file) on the calling thread and returns the body. A transport
// failure, a time-out or an HTTP status outside 200-299 raises IoError: an error page is never
// handed on as the file's content.
std::string ReadUrl(const std::string& url, long timeoutSeconds = 60);

} // namespace Engine::Files
