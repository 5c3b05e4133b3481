// Zip archives from memory: the directory, then every entry it names.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "engine/platform/Zip.h"
#include "engine/platform/ZipInflate.h"

// Bytes that give no archive are simply passed over. The cap lasts until the function returns, so
// it covers every entry read, and an exception from any call counts as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::SmallCap cap;
    auto archive = Engine::Zip::Archive::FromBytes(std::span(data, size));
    if (archive) {
        for (const std::string& name : archive->EntryNames()) {
            int code = 0;
            (void)archive->Contains(name);
            (void)archive->Read(name, &code);
        }
    }
    return 0;
}
