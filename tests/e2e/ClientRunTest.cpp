// The client program run against a development server that the test starts on a free port.
#include <gtest/gtest.h>

#include "ClientProcess.h"
#include "support/TestDevserver.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using E2e::RunResult;

class ClientRun : public ::testing::Test {
protected:
    ClientRun() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfen-e2e-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            scratch = pattern;
        }
    }
    ~ClientRun() override {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    // Runs the client with its own home folder, pointed at the test's server; the journey log is
    // its standard output.
    RunResult RunClient(const std::string& args) {
        return E2e::RunQuillfen("--server " + server.Url() + " --home '" + (scratch / "home").string() + "' " + args);
    }

    void TearDown() override {
        // Whatever the client did, the server it ran against still answers.
        httplib::Client client("127.0.0.1", server.Port());
        client.set_read_timeout(5, 0);
        const auto res = client.Get("/health");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, "ok");
    }

    std::filesystem::path scratch;
    Testing::TestDevserver server;
};

TEST_F(ClientRun, BootsTheFirstSceneAndHonoursTheLimits) {
    ASSERT_FALSE(scratch.empty());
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

TEST_F(ClientRun, ScreenshotsArePngPicturesOfTheScreen) {
    ASSERT_FALSE(scratch.empty());
    const auto dir = scratch / "shots";
    // One frame: the first scene only, which the start-up road leaves in the frames that follow.
    RunResult r = RunClient("--fast --frames 1 --screenshots '" + dir.string() + "'");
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
}

// The include file for story authors: every story tag as a comment, every external function
// declared and then given a fallback; a file that cannot be written ends the run with the reason.
TEST_F(ClientRun, TheNarrativeIncludeFileIsWrittenForStoryAuthors) {
    ASSERT_FALSE(scratch.empty());
    const auto file = scratch / "narrative.ink";
    RunResult r = RunClient("--fast --frames 1 --narrative-include '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string character = "// #SetCharacter(string_speakerID, string_characterID, bool_left, "
                                  "string_nameOverride, string_textureOverride)\n";
    const std::string fallbacks = "\n\n//// FALLBACK FUNCTIONS ////\n\n";
    const std::string last = "=== function GetTeamSize() ===\n\t~return 0\n\n";
    const std::size_t tags = text.find(character), externals = text.find("EXTERNAL GetWave()"),
                      fallback = text.find(fallbacks);
    EXPECT_EQ(tags, text.find("// #")) << "the tags come first\n" << text;
    EXPECT_LT(tags, externals);
    EXPECT_LT(externals, fallback);
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);

    r = E2e::RunQuillfen("--server " + server.Url() + " --home '" + (scratch / "home").string() +
                             "' --fast --frames 1 --narrative-include '" + (scratch / "no/such/folder.ink").string() +
                             "'",
                         true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("narrative include " + (scratch / "no/such/folder.ink").string() + ": cannot be written"),
              std::string::npos)
        << r.out;
}

// The packed content is read from the folder the client runs in: started elsewhere, the client
// says what is missing and ends at once instead of waiting on a download error.
TEST_F(ClientRun, WithoutItsContentTheClientSaysSoAndEnds) {
    ASSERT_FALSE(scratch.empty());
    const auto empty = scratch / "elsewhere";
    std::filesystem::create_directories(empty);
    const std::string settings = std::string(QUILLFEN_SOURCE_DIR) + "/data/settings";
    const std::string message = "the game content is missing: data/content/asset_bundle_settings.json";
    for (const bool logFile : {false, true}) {
        const auto log = scratch / (logFile ? "run.log" : "none.log");
        const std::string args = "--server " + server.Url() + " --home '" + (scratch / "home").string() +
                                 "' --settings '" + settings + "' --fast --frames 600" +
                                 (logFile ? " --log '" + log.string() + "'" : "");
        const RunResult r = E2e::RunBounded("cd '" + empty.string() + "' && " + QUILLFEN_BINARY_DIR + "/quillfen " +
                                                args + " 2>&1",
                                            E2e::RunBoundSeconds(args));
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find(message), std::string::npos) << "on stderr\n" << r.out;
        EXPECT_EQ(r.out.find("session "), std::string::npos) << "no start-up began\n" << r.out;
        if (logFile) {
            std::ifstream in(log);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find(message), std::string::npos) << "in the log\n" << text;
        }
    }
}

} // namespace
