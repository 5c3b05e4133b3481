// The client program's --seconds bound counts unscaled time, virtual in a fast run: a run left
// alone at the first tutorial dialog or the pause menu (game time stopped), or at the prompt of an
// account opened on another device (where a retry's wait held a fast run to the wall clock), ends
// at its bound instead of running for ever or at the wall clock's pace.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <sys/wait.h>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "devserver/FeatureRoutes.h"
#include "engine/platform/Files.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBoundSeconds = 100;

// Runs the program with stderr into a file, handing each line of stdout to onLine as it comes.
E2e::RunResult RunWatching(const std::string& args, const fs::path& errFile,
                           const std::function<void(const std::string&)>& onLine) {
    const std::string cmd =
        std::string(QUILLFEN_BINARY_DIR) + "/quillfen " + args + " 2>'" + errFile.string() + "'";
    E2e::RunResult r{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        return r;
    }
    std::array<char, 512> buf{};
    std::string line;
    while (std::fgets(buf.data(), int(buf.size()), p)) {
        r.out += buf.data();
        line += buf.data();
        if (line.ends_with('\n')) {
            line.pop_back();
            onLine(line);
            line.clear();
        }
    }
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class RunBound : public ::testing::Test {
protected:
    E2e::ScratchDir scratch{"quillfen-run-bound"};
    Testing::TestDevserver server;
};

TEST_F(RunBound, ARunLeftAtADialogThePauseMenuOrTheOtherDevicePromptEndsAtItsBound) {
    ASSERT_FALSE(scratch.path().empty());
    // The new player's first race: its tutorial steps wait for their taps; the start is taken so
    // that the race runs before the pause.
    const std::string toTheRace = R"(until "tutorial state Race1_LearnControls" 60
tap "Tap to continue"
until "tutorial state Race1_StartTap" 30
tap "Tap to continue"
until "tutorial state Race1_Tap" 30
tap "Tap to continue"
until "race phase Racing" 60
)";
    const struct Case {
        const char* what;
        // The script's steps; none: the run is left alone from its start.
        std::string script;
        // Another device logs in to the player's account as soon as the client has.
        bool secondDevice;
        // The journey line of what the run was left at.
        const char* leftAt;
        bool gameTimeStops;
        int status;
    } cases[] = {
        {"the first tutorial dialog", "", false, "tutorial state Race1_LearnControls", true, 0},
        // The pause menu is left open while the script waits; the bound cuts the script short,
        // which is a run whose script did not end (exit 1, said on stderr).
        {"the pause menu", toTheRace + "pause\nwait 1000\n", false, "race pause", true, 1},
        {"the signed in elsewhere prompt", "", true, "popup \"Signed in elsewhere\"", false, 0},
    };
    const std::regex boundLine(
        "the run ends at its bound of 100 s \\(frame ([0-9]+), game time ([0-9.]+) s\\)");
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = scratch.path() / ("home" + std::to_string(++runs));
        fs::create_directories(home);
        const std::string device = "bound-device-" + std::to_string(runs);
        Engine::Files::WriteAllText((home / "settings.json").string(),
                                    "{\"lastUserName\": \"" + device + "\"}");
        // The frame limit only keeps a run that misses its bound from running for ever.
        std::string args = "--server " + server.Url() + " --home '" + home.string() + "' --fast --seconds " +
                           std::to_string(kBoundSeconds) + " --frames " +
                           std::to_string(kBoundSeconds * 60 * 3);
        if (!c.script.empty()) {
            const fs::path file = home / "steps.txt";
            std::ofstream(file) << c.script;
            args += " --script '" + file.string() + "'";
        }
        bool otherLoggedIn = false;
        const fs::path errFile = home / "stderr.txt";
        const E2e::RunResult r = RunWatching(args, errFile, [&](const std::string& line) {
            if (c.secondDevice && !otherLoggedIn && line.starts_with("login ")) {
                Testing::ScriptedDevice other(
                    server.Port(), Devserver::ReadSigningSecret(Testing::TestDevserver::DataDir()));
                otherLoggedIn = !other.Login(device, "other-device-login").empty();
            }
        });
        const std::string err = Engine::Files::ReadAllText(errFile.string());
        EXPECT_EQ(r.status, c.status) << r.out << err;
        EXPECT_EQ(otherLoggedIn, c.secondDevice);
        const auto at = r.out.find(std::string(c.leftAt) + "\n");
        ASSERT_NE(at, std::string::npos) << r.out;
        // Nothing moved on from there: no later tutorial step or scene, no race result.
        const std::string after = r.out.substr(at + std::strlen(c.leftAt) + 1);
        for (const char* later : {"tutorial state ", "scene ", "race result ", "popup "}) {
            EXPECT_EQ(after.find(later), std::string::npos) << later << "\n" << r.out;
        }
        // The bound ended the run: a hundred seconds of 60 frames.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(err, m, boundLine)) << err;
        EXPECT_EQ(std::stoll(m[1]), kBoundSeconds * 60LL) << err;
        if (c.gameTimeStops) {
            EXPECT_LT(std::stod(m[2]), kBoundSeconds / 2.0) << err;
        }
        if (c.status != 0) {
            EXPECT_NE(err.find("the run ended before the script did"), std::string::npos) << err;
        }
    }
}

// The harness's own bound: a run that hangs, or whose child stays behind holding the output
// open, is stopped with its process group and reported as a failure that shows its last lines;
// a run ended by a signal is a failure with its last lines too, not a bare status.
TEST(HarnessBound, AHungRunIsStoppedAndReportedWithItsLastLines) {
    const struct Case {
        const char* what;
        const char* command;
        int status;
        const char* said;
    } cases[] = {
        {"a run that hangs", "printf 'step one\\nstep two\\nlast step\\n'; exec sleep 600", E2e::kRunStopped,
         "did not end within its bound"},
        {"a child left holding the output", "printf 'step one\\nlast step\\n'; (sleep 600 &)", E2e::kRunStopped,
         "did not end within its bound"},
        {"a run ended by a signal", "printf 'step one\\nlast step\\n'; kill -TERM $$", -1, "ended by signal 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::TestPartResultArray failures;
        E2e::RunResult r{0, {}};
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            r = E2e::RunBounded(c.command, 3.0);
        }
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.rfind("last step\n"), r.out.size() - 10) << r.out;
        ASSERT_EQ(failures.size(), 1);
        const std::string message = failures.GetTestPartResult(0).message();
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_NE(message.find("its last lines:\nstep one\n"), std::string::npos) << message;
        EXPECT_NE(message.find("last step"), std::string::npos) << message;
    }
    // A run within its bound is no failure, whatever its status.
    ::testing::TestPartResultArray none;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &none);
        EXPECT_EQ(E2e::RunBounded("echo done; exit 3", 60.0).status, 3);
    }
    EXPECT_EQ(none.size(), 0);
    EXPECT_DOUBLE_EQ(E2e::RunBoundSeconds("--fast --seconds 300 --script x"), 510.0);
}

} // namespace
