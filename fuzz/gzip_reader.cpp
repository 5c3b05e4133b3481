// gzip streams, one member or several.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "engine/platform/Gzip.h"

// Decompresses the input under the small cap and accepts GzipError alone; any other exception
// escapes and counts as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::SmallCap cap;
    try {
        (void)Engine::Gzip::Decompress(std::span(data, size));
    } catch (const Engine::Gzip::GzipError&) {
    }
    return 0;
}
