#include <gtest/gtest.h>

#include "ClientProcess.h"

#include <array>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>
#include <sys/wait.h>

using E2e::RunClient;
using E2e::RunResult;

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

TEST(ClientRun, ScreenshotsArePngPicturesOfTheScreen) {
    auto dir = std::filesystem::temp_directory_path() / "quillfen-e2e-shots";
    std::filesystem::remove_all(dir);
    RunResult r = RunClient("--fast --frames 3 --screenshots " + dir.string());
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"000-scene-AssetLoaderScene.png", "001-exit.png"}));
    std::ifstream png(dir / names[0], std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, header));
    auto be32 = [&](int at) {
        return (unsigned(header[at]) << 24) | (unsigned(header[at + 1]) << 16) | (unsigned(header[at + 2]) << 8) |
               unsigned(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 1080u);
    EXPECT_EQ(be32(20), 1920u);
    std::filesystem::remove_all(dir);
}
