// The client program's start-up through the sign-ins to one login, for each device the device
// file can describe, and with a segmentation variables file, against a development server the
// test starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

// Runs the client program as its own process against a development server and judges it from three
// sides: the lines it printed, the settings file it left in its home folder and the rows in the
// server's store. Each test gets a fresh scratch folder and server from the fixture, writes device
// or segmentation files into a home below that folder, then starts the client through Run. The
// player id read from the login line leads to that player's rows in the store. Input files must be
// in the home before Run, and settings are read after it.
class SignInRun : public ::testing::Test {
protected:
    SignInRun() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string. If it
        // fails, scratch stays empty, which both tests assert against before they use it.
        std::string pattern = (fs::temp_directory_path() / "quillfen-signin-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            scratch = pattern;
        }
    }
    ~SignInRun() override {
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        fs::remove_all(scratch, ignored);
    }
    fs::path Home(const std::string& name) {
        fs::create_directories(scratch / name);
        return scratch / name;
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // client is started.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    E2e::RunResult Run(const fs::path& home) {
        // The paths stand in single quotes because home folders take the case names, which hold
        // spaces, such as "signed in".
        return E2e::RunQuillfen("--fast --until \"session READY\" --server " + server.Url() + " --home '" +
                                home.string() + "' --log '" + (home / "detail.log").string() + "'");
    }
    // The login lines of a run's journey.
    static std::vector<std::string> Logins(const std::string& out) {
        std::vector<std::string> lines;
        for (const std::string& line : Testing::SplitLines(out)) {
            if (line.starts_with("login ")) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    static Engine::Json::Object Settings(const fs::path& home) {
        return Engine::Json::Parse(Engine::Files::ReadAllText((home / "settings.json").string())).as_object();
    }

    fs::path scratch;
    Testing::TestDevserver server;
};

TEST_F(SignInRun, EveryDeviceReachesReadyWithOneLogin) {
    ASSERT_FALSE(scratch.empty());
    const std::regex loginLine("login P[0-9]+ (new|returning)");
    const struct {
        const char* name;
        const char* device;
        const char* settings; // the settings store before the first run; "" for none
        // Whether the decline key is in the settings after each of the two runs; only its presence
        // is compared, not its value.
        bool declineKey;
        // Expected after both runs. It is independent of declineKey: "declined" leaves the key
        // with 0, "no game service" leaves it with 1.
        long long usingService;
        const char* platformId; // the id the server was given, "" for none
    } cases[] = {
        {"signed in", R"({"gameService": {"signedIn": true, "id": "g-42", "name": "Ann"}})", "", false, 1,
         "g-42"},
        {"signing in", R"({"gameService": {"id": "g-7", "answerSeconds": 3}})", "", false, 1, "g-7"},
        {"declined", R"({"gameService": {"dialogue": "declines"}})", "", true, 0, ""},
        {"never answering", R"({"gameService": {"dialogue": "never"}})", "", false, 1, ""},
        {"out of reach", R"({"gameService": {"dialogue": "fails"}})", "", true, 0, ""},
        // A declining dialogue would leave its key: none is left, so none was shown.
        {"sign-in off", R"({"gameService": {"dialogue": "declines"}})", R"({"UsingGooglePlay": 0})", false, 0,
         ""},
        {"no game service", "{}", "", true, 1, ""},
    };
    for (const auto& c : cases) {
        const fs::path home = Home(c.name);
        Write(home / "device.json", c.device);
        // Written once, ahead of both runs, so the second run starts from the settings the first
        // one left.
        if (*c.settings) {
            Write(home / "settings.json", c.settings);
        }
        // The word is both the run's place in the order and the ending its login line must have:
        // the second run reuses the home and must come back as a returning player.
        for (const char* run : {"new", "returning"}) {
            const E2e::RunResult r = Run(home);
            ASSERT_EQ(r.status, 0) << c.name << " " << run << "\n" << r.out;
            const std::vector<std::string> logins = Logins(r.out);
            ASSERT_EQ(logins.size(), 1u) << c.name << " " << run << "\n" << r.out;
            EXPECT_TRUE(std::regex_match(logins[0], loginLine)) << logins[0];
            EXPECT_TRUE(logins[0].ends_with(run)) << c.name << " " << logins[0];
            const Engine::Json::Object settings = Settings(home);
            EXPECT_EQ(settings.contains("DeclineGooglePlaySignIn"), c.declineKey) << c.name << " " << run;
            ASSERT_TRUE(settings.contains("UsingGooglePlay")) << c.name;
            EXPECT_EQ(settings.at("UsingGooglePlay").as_int64(), c.usingService) << c.name << " " << run;
            // Skips the 6 characters of "login " and reads up to the next blank: in "login P12
            // new" that blank is at 9, so 3 characters give "P12".
            const std::string player = logins[0].substr(6, logins[0].find(' ', 6) - 6);
            const auto ids = server.Store().Get("platform_ids:" + player);
            if (*c.platformId) {
                ASSERT_TRUE(ids) << c.name;
                EXPECT_EQ(Engine::Json::Parse(*ids).as_object().at("gps_id"), c.platformId) << c.name;
            } else {
                EXPECT_FALSE(ids) << c.name << " " << run;
            }
        }
    }
}

TEST_F(SignInRun, TheSegmentationFileDecidesTheGatesAndVariantsPostedAfterTheLogin) {
    ASSERT_FALSE(scratch.empty());
    const fs::path home = Home("segmented");
    // Blanks, repeats and a word where a number belongs, as a service's dashboard may hold them.
    Write(
        home / "segmentation.json",
        R"({"FeatureGate": " age_gate , None,age_gate,, extra_gate ", "BlueprintID": " quick_start ,quick_start",
              "AgeGate": "sixteen"})");
    const E2e::RunResult r = Run(home);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(Logins(r.out).size(), 1u) << r.out;
    const std::vector<std::string> lines = Testing::SplitLines(r.out);
    // Gives a line's first index, or lines.size() when it is absent.
    auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at(Logins(r.out)[0]), at("request kq_multiplayer/gates/"));
    EXPECT_LT(at(Logins(r.out)[0]), at("request kq_multiplayer/variants/"));
    // An index below another one is also below lines.size(), so this proves the gates request was
    // printed at all.
    EXPECT_LT(at("request kq_multiplayer/gates/"), at("session READY"));
    EXPECT_NE(at("request blueprints/blueprints@quick_start.zip"), std::ptrdiff_t(lines.size())) << r.out;
    const std::string player = Logins(r.out)[0].substr(6, Logins(r.out)[0].find(' ', 6) - 6);
    // Blanks are trimmed, and the empty entry, "None" and the second age_gate are dropped, with
    // the first-seen order kept.
    EXPECT_EQ(server.Store().Get("feature_gates:" + player), "age_gate,extra_gate");
    EXPECT_EQ(server.Store().Get("blueprint_variants:" + player), "quick_start");
    // The attribution service's key is a secret: it is nowhere in what the run wrote.
    const std::string detail = Engine::Files::ReadAllText((home / "detail.log").string());
    EXPECT_EQ(detail.find("Hx4TrqLm9WbZc2VnKp7sYd"), std::string::npos);
    EXPECT_EQ(r.out.find("Hx4TrqLm9WbZc2VnKp7sYd"), std::string::npos);
}

} // namespace
