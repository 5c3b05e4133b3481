// Bounded inflation shared by the zip and gzip readers, and the size cap both apply.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine::Zip {

// The most bytes one zip entry or one gzip stream may expand to: a small download can otherwise
// claim gigabytes. A setting (512 MiB by default); data past it is refused and reported.
std::size_t MaxExpandedSize();
void SetMaxExpandedSize(std::size_t bytes);

// One zlib inflate state, reset between streams instead of being made anew for each.
class Inflater {
public:
    enum class Format { Raw, Gzip };
    enum class Result {
        Done,      // the stream ended within the limit
        PastLimit, // the stream holds more than the limit
        Corrupt,   // not valid compressed data
        Truncated, // the input ends before the stream does
    };

    explicit Inflater(Format format);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates one stream from the start of input, appending to out, and never past limit bytes
    // of output. The output grows with what the data really holds, not with what anyone claims.
    // *consumed gets the input bytes the stream used; *reason zlib's text for a corrupt stream.
    template <class Bytes>
    Result Run(std::span<const std::uint8_t> input, std::size_t limit, Bytes& out,
               std::size_t* consumed = nullptr, std::string* reason = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A whole stream whose expanded size is known beforehand (from a zip directory or a gzip trailer),
// inflated in one call straight into an output of that size: several times as fast as Inflater,
// which stays for everything else. It only tells whether the stream is exactly what was expected;
// a stream it refuses goes through Inflater, whose verdict the callers report.
class SizedInflater {
public:
    explicit SizedInflater(Inflater::Format format);
    ~SizedInflater();
    SizedInflater(const SizedInflater&) = delete;
    SizedInflater& operator=(const SizedInflater&) = delete;

    // True when one whole stream at the start of input (a gzip member with its checks passed)
    // expands to exactly out.size() bytes, which are then in out; nothing is written past it.
    // *consumed gets the input bytes the stream used.
    bool Run(std::span<const std::uint8_t> input, std::span<std::uint8_t> out,
             std::size_t* consumed = nullptr);

    // False when inputSize bytes of deflated data cannot expand to outputSize bytes: an output
    // that large is then never allocated on a claim's word.
    static bool CanExpandTo(std::size_t inputSize, std::size_t outputSize);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Engine::Zip
