// Runs the quillfen program and collects what it prints.
#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace E2e {

struct RunResult {
    int status;
    std::string out;
};

// args follow the program's name; stdout only, or stdout and stderr together.
inline RunResult RunQuillfen(const std::string& args, bool withStderr = false) {
    std::string cmd = QUILLFEN_BINARY_DIR;
    cmd += "/quillfen ";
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
