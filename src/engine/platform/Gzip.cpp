/*
 * Compresses data into one gzip member and expands streams of one or more members. Decompress
 * first tries a single call into a buffer of the size that the last four bytes state, and falls
 * back to a member-by-member loop when that does not fit the data. Both ways respect the same size
 * cap, and failures are raised as GzipError.
 */
#include "engine/platform/Gzip.h"

#include <zlib.h>

#include <string>

#include "engine/platform/ZipInflate.h"

namespace Engine::Gzip {

namespace {
// windowBits 15 plus 16 selects the gzip wrapper in zlib.
constexpr int kGzipWindowBits = 15 + 16;

void CheckSize(std::size_t size) {
    // zlib's avail_in is a 32-bit count on common platforms, so a longer input would be cut by the
    // cast in Compress.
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
    // deflateBound gives the worst-case size, which lets a single deflate call with Z_FINISH
    // complete the stream.
    std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    // The compressor is released before rc is examined, so the throw below does not leak it.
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
    const std::size_t cap = Zip::MaxExpandedSize();
    // A single member ends with its size (modulo 4 GB): expanded in one call into that much when
    // it is that. A header with a checksum of its own is left to zlib, which checks it.
    constexpr std::size_t kMinMember = 18;
    constexpr std::uint8_t kHeaderCrcFlag = 0x02;
    if (data.size() >= kMinMember && !(data[3] & kHeaderCrcFlag)) {
        // The size is stored low byte first: 00 10 00 00 means 4096.
        const std::uint8_t* t = data.data() + data.size() - 4;
        const std::size_t size =
            std::size_t(t[0]) | std::size_t(t[1]) << 8 | std::size_t(t[2]) << 16 | std::size_t(t[3]) << 24;
        // The number comes from the data and may be false, so it is tested against the cap and the
        // input length before a buffer is allocated.
        if (size > 0 && size <= cap && Zip::SizedInflater::CanExpandTo(data.size(), size)) {
            std::vector<std::uint8_t> out(size);
            std::size_t consumed = 0;
            // If another member follows, the size belonged to the last member and this output is
            // incomplete; it is dropped and the loop below starts again from the first byte.
            if (Zip::SizedInflater(Zip::Inflater::Format::Gzip).Run(data, out, &consumed) &&
                !HasGzipHeader(data.subspan(consumed))) {
                return out;
            }
        }
    }
    Zip::Inflater inflater(Zip::Inflater::Format::Gzip);
    std::vector<std::uint8_t> out;
    std::size_t offset = 0;
    for (;;) {
        std::size_t consumed = 0;
        std::string reason;
        // The limit is what remains of the cap after earlier members: with a cap of 100 and 70
        // bytes out, the next member may add 30.
        auto result = inflater.Run(data.subspan(offset), cap - out.size(), out, &consumed, &reason);
        offset += consumed;
        switch (result) {
        case Zip::Inflater::Result::Done:
            if (!HasGzipHeader(data.subspan(offset))) {
                return out;
            }
            // Leaves the switch only; the loop goes on with the next member at offset.
            break;
        case Zip::Inflater::Result::PastLimit:
            throw GzipError("gzip: the data expands past the size cap of " + std::to_string(cap) + " bytes");
        case Zip::Inflater::Result::Truncated:
            throw GzipError("gzip: the stream ends before its end marker");
        case Zip::Inflater::Result::Corrupt:
            throw GzipError("gzip: " + reason);
        }
    }
}

} // namespace Engine::Gzip
