// What the fuzz targets share: a silent log, a small decompression cap, guarded calls and a
// scratch folder.
#pragma once
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/util/Log.h"
#include "engine/platform/ZipInflate.h"

namespace Fuzz {

// Keeps the log quiet for one input: the readers log every failure they meet.
struct QuietLog {
    QuietLog() : previous(Engine::Debug::defaultLogger().logEnabled) {
        Engine::Debug::defaultLogger().logEnabled = false;
    }
    ~QuietLog() { Engine::Debug::defaultLogger().logEnabled = previous; }
    bool previous;
};

// Bombs are refused at 8 MB instead of filling the fuzzer's memory.
struct SmallCap {
    SmallCap() : previous(Engine::Zip::MaxExpandedSize()) { Engine::Zip::SetMaxExpandedSize(8u << 20); }
    ~SmallCap() { Engine::Zip::SetMaxExpandedSize(previous); }
    std::size_t previous;
};

// Runs a call whose documented errors are exceptions; a crash or a sanitizer report is what the
// fuzzer is after, not those.
template <class F> void Guard(F&& call) {
    try {
        call();
    } catch (const std::exception&) {
    }
}

inline std::string TempFolder(const char* name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("quillfen-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace Fuzz
