// The client walks its start-up scenes on its own.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

TEST(StartupWalk, FastRunReachesTheConnectSceneThroughTheStartUpScenes) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "quillfen-e2e-startup-walk";
    std::filesystem::remove_all(home);
    const std::string cmd = std::string(QUILLFEN_BINARY_DIR) +
                            "/quillfen --fast --frames 600 --until \"scene ConnectScene\" --home '" +
                            home.string() + "' 2>/dev/null";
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
    std::string scenes;
    for (std::size_t at = 0; at < out.size();) {
        std::size_t end = out.find('\n', at);
        std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind("scene ", 0) == 0) {
            scenes += line + "\n";
        }
        at = end == std::string::npos ? out.size() : end + 1;
    }
    EXPECT_EQ(scenes, "scene AssetLoaderScene\nscene StartUpScene\nscene ConnectScene\n") << out;
    EXPECT_NE(out.find("download qf_scenes\n"), std::string::npos) << out;
}

} // namespace
