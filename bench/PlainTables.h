// The plain floor of loading tables: what the libraries alone take to read a zip of JSON tables,
// with no code of the project between them: the file read once, each entry found from the zip's
// directory, inflated by zlib and parsed by boost::json::parse into a monotonic buffer.
#pragma once
#include <boost/json.hpp>
#include <zlib.h>

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace PlainTables {

inline std::uint32_t Le(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t chunk[1 << 16];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        std::fclose(f);
    }
    return bytes;
}

// Inflates every entry of the zip in bytes and hands its text to use; the number of entries.
// Raises std::runtime_error for what is not a plain zip of deflated or stored texts.
template <class F> int ForEachInflated(const std::vector<std::uint8_t>& zip, F&& use) {
    const std::size_t n = zip.size();
    std::size_t end = n >= 22 ? n - 22 : 0;
    while (end > 0 && Le(&zip[end], 4) != 0x06054b50) {
        --end;
    }
    if (n < 22 || Le(&zip[end], 4) != 0x06054b50) {
        throw std::runtime_error("not a zip");
    }
    const std::uint32_t count = Le(&zip[end + 10], 2);
    std::size_t at = Le(&zip[end + 16], 4);
    std::string text;
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        throw std::runtime_error("no inflate");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* c = &zip[at];
        const std::uint32_t method = Le(c + 10, 2), packed = Le(c + 20, 4), size = Le(c + 24, 4);
        const std::uint32_t nameLength = Le(c + 28, 2), extra = Le(c + 30, 2), comment = Le(c + 32, 2);
        const std::uint8_t* local = &zip[Le(c + 42, 4)];
        const std::uint8_t* data = local + 30 + Le(local + 26, 2) + Le(local + 28, 2);
        at += 46 + nameLength + extra + comment;
        text.resize(size);
        if (method == 0) {
            text.assign(reinterpret_cast<const char*>(data), size);
        } else {
            inflateReset(&z);
            z.next_in = const_cast<Bytef*>(data);
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(text.data());
            z.avail_out = size;
            if (inflate(&z, Z_FINISH) != Z_STREAM_END) {
                inflateEnd(&z);
                throw std::runtime_error("bad entry");
            }
        }
        use(text);
    }
    inflateEnd(&z);
    return int(count);
}

// Inflates and parses every entry of the zip in bytes; the number of entries. Raises
// std::runtime_error for what is not a plain zip of deflated or stored JSON texts.
inline int InflateAndParse(const std::vector<std::uint8_t>& zip) {
    unsigned char buffer[64 * 1024];
    return ForEachInflated(zip, [&](const std::string& text) {
        // A fresh arena over the same buffer for each entry: a released one keeps doubling the
        // size of the blocks it asks for, until a large set asks for more than there is.
        boost::json::monotonic_resource memory(buffer, sizeof buffer);
        boost::json::value value = boost::json::parse(text, &memory);
        if (value.is_null() && !text.empty() && text != "null") {
            throw std::runtime_error("bad JSON");
        }
    });
}

// CPU seconds the calling thread has used: on a busy machine a time that others' work cannot
// stretch, as wall time is.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// CPU seconds to read the zip file and inflate and parse all of it, once.
inline double Seconds(const std::string& path) {
    const double start = ThreadCpuSeconds();
    InflateAndParse(ReadFile(path));
    return ThreadCpuSeconds() - start;
}

} // namespace PlainTables
