#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {
struct RunResult {
    int status;
    std::string out;
};

RunResult RunClient(const std::string& args) {
    auto home = std::filesystem::temp_directory_path() / "quillfen-e2e-home";
    std::string cmd = QUILLFEN_BINARY_DIR;
    cmd += "/quillfen --home ";
    cmd += home.string();
    cmd += ' ';
    cmd += args;
    cmd += " 2>/dev/null";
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
} // namespace

TEST(ClientRun, BootsTheFirstSceneAndHonoursTheLimits) {
    struct Case {
        const char* args;
        int status;
    };
    const Case cases[] = {
        {"--fast --frames 5", 0},
        {"--fast --frames 600 --until \"scene AssetLoaderScene\"", 0},
        {"--fast --seconds 1 --until \"never logged\"", 1},
    };
    for (const auto& c : cases) {
        RunResult r = RunClient(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.out.find("scene AssetLoaderScene\n"), std::string::npos) << c.args << "\n" << r.out;
    }
}
