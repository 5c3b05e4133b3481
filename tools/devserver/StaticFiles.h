// Serving the files of the data folder: which request paths may name a file, and how a reply
// describes it.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Devserver {

// A regular file inside a folder, opened once. The checks are made on the open handle, so a link
// swapped in after them cannot redirect what is read.
class ContentFile {
public:
    // The regular file that `relative` (the request path below a mount point, already URL-decoded)
    // names inside `root`, or nothing: for an empty, absolute or NUL-carrying path, any ".."
    // segment, a file that the open reached (through links too) outside `root`, or one that is not
    // a regular file.
    static std::optional<ContentFile> Open(const std::filesystem::path& root, std::string_view relative);

    ContentFile(ContentFile&& other) noexcept;
    ContentFile& operator=(ContentFile&& other) noexcept;
    ContentFile(const ContentFile&) = delete;
    ContentFile& operator=(const ContentFile&) = delete;
    ~ContentFile();

    // The file the handle reads, links resolved as the open resolved them.
    const std::filesystem::path& Path() const { return path_; }
    // The whole file; false when reading fails.
    bool Read(std::string& out) const;

private:
    explicit ContentFile(int fd) : fd_(fd) {}

    int fd_ = -1;
    std::filesystem::path path_;
};

// The Content-Type for a file, by extension; application/octet-stream when unknown.
std::string_view ContentTypeFor(const std::filesystem::path& file);

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"), independent of the locale.
std::string HttpDate(std::chrono::system_clock::time_point when);

} // namespace Devserver
