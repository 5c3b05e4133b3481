// gzip streams (RFC 1952): written by zlib; read in one call by libdeflate where a single member
// says its size, by zlib otherwise.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Engine::Gzip {

// Raised for data that is not a whole gzip stream (bad header, corrupt data, bad checksum,
// stream cut short).
class GzipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One gzip member at zlib's default level.
std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> Compress(std::string_view text);

// The bytes of a gzip stream. Members written one after another are all expanded, as gzip(1)
// does; bytes after the last member that do not start another member are ignored. Data that
// expands past Zip::MaxExpandedSize() in all is refused with GzipError.
std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> data);

// True when the data starts with the gzip magic bytes.
bool HasGzipHeader(std::span<const std::uint8_t> data);

} // namespace Engine::Gzip
