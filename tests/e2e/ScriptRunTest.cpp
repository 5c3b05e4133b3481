/*
 * Runs the client as a separate process on short step scripts and checks its exit status together
 * with a piece of its output: 0 for a script that completes, 1 with the reason for one that fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ClientProcess.h"

namespace {
E2e::RunResult RunScript(const std::string& script, const std::string& args) {
    const auto dir = std::filesystem::temp_directory_path() / "quillfen-e2e-script";
    std::filesystem::create_directories(dir);
    const auto file = dir / "steps.txt";
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the client is started.
    std::ofstream(file) << script;
    return E2e::RunQuillfen(
        "--home '" + (dir / "home").string() + "' --script '" + file.string() + "' " + args, true);
}
} // namespace

TEST(ScriptRun, EndsWithTheScriptOrWithTheReasonAStepFailed) {
    struct Case {
        const char* script;
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"wait 0.2\nuntil \"scene AssetLoaderScene\" 1\n", "--fast", 0, "scene AssetLoaderScene"},
        {"tap \"Play\"\n", "--fast", 1, "line 1: tap \"Play\": no such button on screen"},
        {"until \"screen push nothing\" 0.5\n", "--fast", 1,
         "line 1: until \"screen push nothing\": not seen"},
        {"wait 5\n", "--fast --frames 10", 1, "the run ended before the script did"},
        {"dance\n", "--fast", 1, "line 1: not a step: dance"},
    };
    for (const Case& c : cases) {
        E2e::RunResult r = RunScript(c.script, c.args);
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch.
        EXPECT_EQ(r.status, c.status) << c.script << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.script << r.out;
    }
}
