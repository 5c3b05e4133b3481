/*
 * Converts whole buffers to and from gzip in memory through zlib, reporting zlib failures as
 * GzipError. Compress can bound its result beforehand and finishes in one deflate call; Decompress
 * cannot, so it grows its output chunk by chunk. HasGzipHeader guards the entry to Decompress and
 * also decides whether another stream follows the one just finished.
 */
#include "engine/Gzip.h"

#include <zlib.h>

namespace Engine::Gzip {

namespace {
// windowBits 15 plus 16 selects the gzip wrapper in zlib.
constexpr int kGzipWindowBits = 15 + 16;
constexpr std::size_t kChunk = 1024;

// zlib counts input in a 32-bit uInt, so a larger size would be cut short by the casts below.
void CheckSize(std::size_t size) {
    if (size > 0xFFFFFFFFu) {
        throw GzipError("gzip: data larger than 4 GB");
    }
}
} // namespace

std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data) {
    CheckSize(data.size());
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw GzipError("gzip: cannot start the compressor");
    }
    // A single Z_FINISH call ends the stream only if the whole result fits, hence the room for
    // deflateBound's worst case.
    std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        throw GzipError("gzip: compression failed");
    }
    return out;
}

std::vector<std::uint8_t> Compress(std::string_view text) {
    return Compress(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool HasGzipHeader(std::span<const std::uint8_t> data) {
    return data.size() >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> data) {
    if (!HasGzipHeader(data)) {
        throw GzipError("gzip: the data is not a gzip stream (magic number missing)");
    }
    CheckSize(data.size());
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) {
        throw GzipError("gzip: cannot start the decompressor");
    }
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[kChunk];
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    for (;;) {
        zs.next_out = chunk;
        zs.avail_out = kChunk;
        int rc = inflate(&zs, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (kChunk - zs.avail_out));
        if (rc == Z_STREAM_END) {
            // A gzip file may hold several streams back to back. What follows the end marker is
            // decoded too if it starts with the magic bytes, and ignored otherwise.
            std::span<const std::uint8_t> rest = data.subspan(data.size() - zs.avail_in);
            if (!HasGzipHeader(rest)) {
                break;
            }
            // Resets the decoder state but keeps next_in and avail_in, so decoding goes on at the
            // next header.
            inflateReset(&zs);
            continue;
        }
        if (rc == Z_OK) {
            continue;
        }
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            inflateEnd(&zs);
            throw GzipError("gzip: the stream ends before its end marker");
        }
        std::string reason = zs.msg ? zs.msg : "corrupt data";
        inflateEnd(&zs);
        throw GzipError("gzip: " + reason);
    }
    inflateEnd(&zs);
    return out;
}

} // namespace Engine::Gzip
