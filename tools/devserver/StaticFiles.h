// Serving the files of the data folder: which request paths may name a file, and how a reply
// describes it.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Devserver {

// The regular file that `relative` (the request path below a mount point, already URL-decoded)
// names inside `root`, or nothing: for an empty, absolute or NUL-carrying path, any ".." segment,
// a path that resolves (through links too) outside `root`, or one that names no regular file.
std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& root,
                                                        std::string_view relative);

// The Content-Type for a file, by extension; application/octet-stream when unknown.
std::string_view ContentTypeFor(const std::filesystem::path& file);

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"), independent of the locale.
std::string HttpDate(std::chrono::system_clock::time_point when);

} // namespace Devserver
