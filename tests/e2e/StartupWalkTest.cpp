// The client walks its start-up scenes on its own.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <cstdlib>
#include <sys/wait.h>
#include <vector>

#include "support/TestDevserver.h"

namespace {

TEST(StartupWalk, FastRunReachesTheConnectSceneThroughTheStartUpScenes) {
    // A folder of its own, so two runs on one machine never share a home.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillfen-e2e-startup-walk-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path home = pattern;
    std::string cmd = QUILLFEN_BINARY_DIR;
    cmd += "/quillfen --fast --frames 600 --until \"scene ConnectScene\" --home '";
    cmd += home.string();
    cmd += "' 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), int(buf.size()), p)) {
        out += buf.data();
    }
    const int raw = ::pclose(p);
    std::filesystem::remove_all(home);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << out;
    // The scenes in order; the start-up downloads come in between.
    const auto scenes = Testing::LinesOfKind(Testing::SplitLines(out), "scene ");
    EXPECT_EQ(scenes, (std::vector<std::string>{"AssetLoaderScene", "StartUpScene", "ConnectScene"})) << out;
    EXPECT_NE(out.find("download qf_scenes\n"), std::string::npos) << out;
}

} // namespace
