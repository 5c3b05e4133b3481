// Zip archives: reading entries of a downloaded archive and writing new ones. Errors are told by
// codes numbered as libzip numbers them (9: no such entry, 19: not a zip archive...), which the
// logs have always shown.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Zip {

class ZipError : public std::runtime_error {
public:
    ZipError(const std::string& what, int code) : std::runtime_error(what), code(code) {}
    int code; // the zip error code
};

// The error code of an entry that expands past MaxExpandedSize() (ZipInflate.h); outside the
// zip codes.
constexpr int kErrorTooLarge = 1000;

// A zip archive opened for reading. Entry names are compared exactly.
class Archive {
public:
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Opens the file (read whole into memory); none when it is missing or not a readable
    // archive, with the zip error code in *errorCode. With checkConsistency every entry's
    // local header is checked as well.
    static std::unique_ptr<Archive> Open(const std::string& path, int* errorCode = nullptr,
                                         bool checkConsistency = false);
    // An archive held in memory (the bytes are copied).
    static std::unique_ptr<Archive> FromBytes(std::span<const std::uint8_t> bytes, int* errorCode = nullptr);

    bool Contains(std::string_view entry) const;
    // The entry's bytes as text; none when the entry is missing or cannot be extracted (damaged,
    // encrypted, of an unknown method, inflating past its declared size or past
    // MaxExpandedSize()), with the zip error code (or kErrorTooLarge) in *errorCode. Never
    // throws for what the archive holds. Safe to call from several threads.
    std::optional<std::string> Read(std::string_view entry, int* errorCode = nullptr) const;
    std::vector<std::string> EntryNames() const;

private:
    Archive() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

using Entries = std::vector<std::pair<std::string, std::string>>; // (name, content), in order

// Writes a new archive with the entries deflated, replacing the file (an archive without entries
// is no file: the file is removed). A name given twice keeps its first place and its last content.
// Raises ZipError.
void Write(const std::string& path, const Entries& entries);
// The same archive as bytes (none for no entries).
std::vector<std::uint8_t> WriteToBytes(const Entries& entries);

// True when the file is a zip archive whose directory is consistent.
bool Validate(const std::string& path);

// The text of a zip error code.
std::string ErrorText(int code);

} // namespace Engine::Zip
