// Runs the quillfen program with a fresh home folder and collects what it prints.
#pragma once
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace E2e {

struct RunResult {
    int status;
    std::string out;
};

// stdout only, or stdout and stderr together.
inline RunResult RunClient(const std::string& args, bool withStderr = false) {
    auto home = std::filesystem::temp_directory_path() / "quillfen-e2e-home";
    std::string cmd = QUILLFEN_BINARY_DIR;
    cmd += "/quillfen --home ";
    cmd += home.string();
    cmd += ' ';
    cmd += args;
    cmd += withStderr ? " 2>&1" : " 2>/dev/null";
    RunResult r{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        return r;
    }
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), int(buf.size()), p)) {
        r.out += buf.data();
    }
    int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

} // namespace E2e
