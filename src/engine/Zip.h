// Zip archives: reading entries of a downloaded archive and writing new ones.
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
    int code; // the zip library's error code
};

// A zip archive opened for reading. Entry names are compared exactly.
class Archive {
public:
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Opens the file; none when it is missing or not a readable archive, with the zip library's
    // code in *errorCode. With checkConsistency the whole central directory is checked first.
    static std::unique_ptr<Archive> Open(const std::string& path, int* errorCode = nullptr,
                                         bool checkConsistency = false);
    // An archive held in memory (the bytes are copied).
    static std::unique_ptr<Archive> FromBytes(std::span<const std::uint8_t> bytes, int* errorCode = nullptr);

    bool Contains(std::string_view entry) const;
    // The entry's bytes as text; none when the entry is missing or cannot be extracted, with the
    // zip library's code in *errorCode.
    std::optional<std::string> Read(std::string_view entry, int* errorCode = nullptr) const;
    std::vector<std::string> EntryNames() const;

private:
    Archive() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

using Entries = std::vector<std::pair<std::string, std::string>>; // (name, content), in order

// Writes a new archive with the entries deflated, replacing the file (the zip library writes no
// file for an archive without entries). Raises ZipError.
void Write(const std::string& path, const Entries& entries);
// The same archive as bytes.
std::vector<std::uint8_t> WriteToBytes(const Entries& entries);

// True when the file is a zip archive whose directory is consistent.
bool Validate(const std::string& path);

// The zip library's text for an error code.
std::string ErrorText(int code);

} // namespace Engine::Zip
