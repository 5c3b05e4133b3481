// The client program for a device whose account the development server bans from the whole
// app: the run stops at the ban popup, whose button quits.
#include <gtest/gtest.h>

#include "ClientProcess.h"
#include "SessionClient.h"
#include "engine/platform/Files.h"

namespace {

class BannedPlayerRun : public E2e::SessionRunTest {
protected:
    // The client with this device folder, pointed at the test's server; the journey log is its
    // standard output.
    E2e::RunResult Run(const std::string& script) {
        const std::string file = (home / "steps.txt").string();
        Engine::Files::WriteAllText(file, script);
        return E2e::RunQuillfen("--server " + server.Url() + " --home '" + (home / "device").string() +
                                "' --fast --seconds 60 --script '" + file + "'");
    }
};

} // namespace

TEST_F(BannedPlayerRun, StopsAtTheBanPopupWhoseButtonQuits) {
    // kq_multiplayer/bans.json of the sample data bans this device's account.
    std::filesystem::create_directories(home / "device");
    Engine::Files::WriteAllText((home / "device" / "settings.json").string(),
                                R"({"lastUserName": "qa-banned-device"})");
    // Quitting from the button ends the run before the last step can time out.
    const E2e::RunResult r = Run("until \"Account banned\" 30\n"
                                 "tap \"OK\"\n"
                                 "until \"never logged\" 20\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("popup \"Account banned\"\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("scene BattleScene"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("scene FrontEndScene"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("tutorial "), std::string::npos) << r.out;
}
