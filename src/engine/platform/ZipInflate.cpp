/*
 * Expands raw deflate and gzip streams in two ways. Inflater feeds zlib step by step and lets the
 * output grow as the data proves to be there, up to the caller's limit, so it needs no size
 * beforehand. SizedInflater hands libdeflate the whole input with an output of the expected size
 * and answers yes or no. Both keep their decompressor between runs, so one object must not serve
 * two threads at once. The size cap is a process-wide atomic that neither class reads: Run obeys
 * the limit it is given.
 */
#include "engine/platform/ZipInflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <limits>

namespace Engine::Zip {

namespace {
std::atomic<std::size_t> gMaxExpandedSize{std::size_t(512) << 20};
// The first guess of an output's size; it doubles as the data proves to hold more.
constexpr std::size_t kMinGuess = 64 * 1024;
// An input of 100 KiB starts with 800 KiB of output; one of 1 KiB gets the 64 KiB minimum.
constexpr std::size_t kGuessRatio = 8;
} // namespace

std::size_t MaxExpandedSize() {
    return gMaxExpandedSize.load();
}
void SetMaxExpandedSize(std::size_t bytes) {
    gMaxExpandedSize = bytes;
}

struct Inflater::Impl {
    z_stream zs{};
    // Set once inflateInit2 has succeeded; until then there is no state for inflateReset or
    // inflateEnd to work on.
    bool started = false;
    int windowBits = -MAX_WBITS;
};

Inflater::Inflater(Format format) : impl_(std::make_unique<Impl>()) {
    // Negative window bits make zlib expect bare deflate data; 16 added to them makes it expect a
    // gzip header and check the trailer.
    impl_->windowBits = format == Format::Raw ? -MAX_WBITS : MAX_WBITS + 16;
}

Inflater::~Inflater() {
    if (impl_->started) {
        inflateEnd(&impl_->zs);
    }
}

template <class Bytes>
Inflater::Result Inflater::Run(std::span<const std::uint8_t> input, std::size_t limit, Bytes& out,
                               std::size_t* consumed, std::string* reason) {
    z_stream& zs = impl_->zs;
    if (!impl_->started) {
        if (inflateInit2(&zs, impl_->windowBits) != Z_OK) {
            if (reason) {
                *reason = "cannot start the decompressor";
            }
            return Result::Corrupt;
        }
        impl_->started = true;
    } else {
        inflateReset(&zs);
    }
    // What out already holds stays in front; capacity and produced count from here.
    const std::size_t base = out.size();
    // Comparing with limit / kGuessRatio keeps the multiplication from overflowing. With a limit
    // of 512 MiB, an input above 64 MiB gets the whole limit at once; a limit of 0 gives no room,
    // and the loop starts with the probe.
    std::size_t capacity = std::min(
        limit, std::max(kMinGuess, input.size() > limit / kGuessRatio ? limit : input.size() * kGuessRatio));
    out.resize(base + capacity);
    std::size_t produced = 0;
    std::size_t used = 0;
    // Cuts out back to the bytes really produced, so a failed run leaves its partial output there.
    auto finish = [&](Result result) {
        out.resize(base + produced);
        if (consumed) {
            *consumed = used;
        }
        if (result == Result::Corrupt && reason) {
            *reason = zs.msg ? zs.msg : "corrupt data";
        }
        return result;
    };
    // zlib counts in uInt, so larger buffers are handed over in steps.
    constexpr std::size_t kStep = std::numeric_limits<uInt>::max();
    unsigned char probe = 0;
    for (;;) {
        // At the limit, one byte more tells a stream that ends here from one that goes on.
        bool probing = false;
        if (produced == capacity) {
            if (produced == limit) {
                probing = true;
            } else {
                capacity = std::min(limit, std::max(capacity * 2, kMinGuess));
                out.resize(base + capacity);
            }
        }
        // The pointers are set anew in each round because the resize may have moved the output.
        zs.next_in = const_cast<Bytef*>(input.data() + used);
        zs.avail_in = static_cast<uInt>(std::min(input.size() - used, kStep));
        zs.next_out = probing ? &probe : reinterpret_cast<Bytef*>(out.data() + base + produced);
        zs.avail_out = probing ? 1u : static_cast<uInt>(std::min(capacity - produced, kStep));
        const uInt inBefore = zs.avail_in, outBefore = zs.avail_out;
        // All the input is there: a stream that ends within the room it is given needs no
        // sliding window kept (zlib copies every output into one otherwise).
        const int rc = inflate(&zs, Z_FINISH);
        used += inBefore - zs.avail_in;
        const std::size_t got = outBefore - zs.avail_out;
        // A stream of exactly limit bytes yields nothing here and ends as Done; the probed byte of
        // a longer one never reaches out.
        if (probing && got > 0) {
            return finish(Result::PastLimit);
        }
        if (!probing) {
            produced += got;
        }
        if (rc == Z_STREAM_END) {
            return finish(Result::Done);
        }
        if (rc == Z_OK || rc == Z_BUF_ERROR) {
            // Out of room: more is made (or the probe tells); else the input ran out first.
            const bool progressed = got > 0 || zs.avail_in != inBefore;
            // A full output or a further input step calls for another round. Asking for progress
            // as well keeps a stalled stream from looping forever.
            if (zs.avail_out == 0 || (used < input.size() && progressed)) {
                continue;
            }
            return finish(Result::Truncated);
        }
        return finish(Result::Corrupt);
    }
}

// The template's body is visible in this file alone, so a further output type has to be
// instantiated here or it will not link.
template Inflater::Result Inflater::Run<std::string>(std::span<const std::uint8_t>, std::size_t, std::string&,
                                                     std::size_t*, std::string*);
template Inflater::Result Inflater::Run<std::vector<std::uint8_t>>(std::span<const std::uint8_t>, std::size_t,
                                                                   std::vector<std::uint8_t>&, std::size_t*,
                                                                   std::string*);

struct SizedInflater::Impl {
    libdeflate_decompressor* decompressor = nullptr; // made on first use
    Inflater::Format format = Inflater::Format::Raw;
};

SizedInflater::SizedInflater(Inflater::Format format) : impl_(std::make_unique<Impl>()) {
    impl_->format = format;
}

SizedInflater::~SizedInflater() {
    // libdeflate accepts null here, which is what an object that never ran holds.
    libdeflate_free_decompressor(impl_->decompressor);
}

bool SizedInflater::CanExpandTo(std::size_t inputSize, std::size_t outputSize) {
    // A 258-byte match coded in 2 bits: 1032 bytes per input byte at most.
    constexpr std::size_t kMaxRatio = 1032;
    // Dividing avoids the overflow a product could have, and rounds in the claim's favour: 10
    // input bytes pass for up to 11351 output bytes and fail from 11352.
    return outputSize / kMaxRatio <= inputSize;
}

bool SizedInflater::Run(std::span<const std::uint8_t> input, std::span<std::uint8_t> out,
                        std::size_t* consumed) {
    if (!impl_->decompressor) {
        impl_->decompressor = libdeflate_alloc_decompressor();
        if (!impl_->decompressor) {
            return false; // out of memory: the slower path tells
        }
    }
    std::size_t used = 0, produced = 0;
    const libdeflate_result result =
        impl_->format == Inflater::Format::Raw
            ? libdeflate_deflate_decompress_ex(impl_->decompressor, input.data(), input.size(), out.data(),
                                               out.size(), &used, &produced)
            : libdeflate_gzip_decompress_ex(impl_->decompressor, input.data(), input.size(), out.data(),
                                            out.size(), &used, &produced);
    if (consumed) {
        *consumed = used;
    }
    // Because &produced is passed, libdeflate calls a stream shorter than out a success too; the
    // size comparison is what refuses it.
    return result == LIBDEFLATE_SUCCESS && produced == out.size();
}

} // namespace Engine::Zip
