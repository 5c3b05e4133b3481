// A new player's first run in the client program against hostile copies of the sample data. Race
// data the first race cannot be run with tells the player (the data-error popup, or the content
// road's retry popup for a bundle that did not come), and the first race stays to be run: the
// popup's button reloads the game, whose start offers the race again, and once the bundle is back
// the race is run and won. A quick-time window out of range is raced at the nearest one that can
// be, and the race finishes. Every run ends with its script done: no hang and no silent skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets one parameter of the copy's racing settings table.
void SetRacingSetting(const fs::path& data, const std::string& name, Engine::Json::Value value) {
    const fs::path file = data / "blueprints" / "db_RacingGameSettings.json";
    Engine::Json::Value rows = Engine::Json::Parse(ReadText(file));
    for (auto& row : rows.as_array()) {
        if (row.as_object().at("Parameter").as_string() == name) {
            row.as_object()["Value"] = value;
        }
    }
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(rows);
}

// The first race's track with only the first of its spline nodes, packed again into the copy.
void KeepOneTrackNode(const fs::path& data) {
    const fs::path file = data /
                          "content/bundles/odb/odb/battlebg/track_loop/assets/_hirez/odb/resources/battlebg" /
                          "track_loop/track_loop.prefab";
    Engine::Json::Value track = Engine::Json::Parse(ReadText(file));
    for (auto& child : track.as_object().at("children").as_array()) {
        if (child.as_object().at("name").as_string() == "Spline") {
            child.as_object()
                .at("components")
                .as_array()[0]
                .as_object()["fields"]
                .as_object()["splineNodes"] = Engine::Json::Parse(R"(["Spline/Node0"])");
        }
    }
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(track);
    const std::string pack = std::string(QUILLFEN_BINARY_DIR) + "/mkbundle '" +
                             (data / "content/bundles").string() + "' '" + (data / "content").string() +
                             "' > /dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
}

// The packed bundle of that name (and its texture variants) in the copy's content.
std::vector<fs::path> PackedFiles(const fs::path& data, const std::string& bundle) {
    const fs::path packed = data / "content/odb/1001/Android" / bundle;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(packed.parent_path())) {
        if (entry.path().filename().string().starts_with(packed.filename().string())) {
            files.push_back(entry.path());
        }
    }
    return files;
}

class HostileRaceData : public ::testing::Test {
protected:
    HostileRaceData() : scratch("quillfen-hostile-race") {}

    fs::path FreshData(const std::string& name) {
        const fs::path data = scratch.path() / name;
        fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
        return data;
    }
    // One run of the program on the device "home" of that name, through the steps.
    E2e::RunResult Play(const std::string& url, const std::string& home, const std::string& steps) {
        const fs::path file = scratch.path() / (home + "-steps" + std::to_string(++scripts) + ".txt");
        std::ofstream(file) << steps;
        return E2e::RunQuillfen("--server " + url + " --home '" + (scratch.path() / home).string() +
                                    "' --fast --seed 11 --seconds 400 --script '" + file.string() + "'",
                                true);
    }
    static int Count(const std::string& out, const std::string& line) {
        int n = 0;
        for (auto at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) {
            ++n;
        }
        return n;
    }

    E2e::ScratchDir scratch;
    int scripts = 0;
};

// Each way the first race's data cannot be raced, as a new player meets it: the popup on the
// battle scene (or, for the settings table, on the start-up), its button reloading the game, and
// the first race offered again by the reloaded start.
TEST_F(HostileRaceData, RaceDataThatCannotBeRacedIsToldAndTheFirstRaceStaysToBeRun) {
    ASSERT_FALSE(scratch.path().empty());
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* popup;
        const char* button;
        const char* logged; // the error line that names what is wrong
        bool raceEntered;   // the race is entered before the popup (not a table that fails to load)
    };
    const Case cases[] = {
        {"a track of one node", KeepOneTrackNode, "DATA ERROR", "Restart",
         "DATA ERROR: track track_loop: the spline needs at least two nodes", true},
        {"a top speed of 0", [](const fs::path& d) { SetRacingSetting(d, "TopSpeedFormula", "0"); },
         "DATA ERROR", "Restart", "DATA ERROR: kart 0 can never reach the finish: its top speed is 0.00",
         true},
        {"a top speed below 0", [](const fs::path& d) { SetRacingSetting(d, "TopSpeedFormula", "-5"); },
         "DATA ERROR", "Restart", "DATA ERROR: kart 0 can never reach the finish: its top speed is -5.00",
         true},
        {"an acceleration of 0", [](const fs::path& d) { SetRacingSetting(d, "AccelerationFormula", "0"); },
         "DATA ERROR", "Restart", "DATA ERROR: kart 0 can never reach the finish: its acceleration is 0.00",
         true},
        {"a tutorial speed factor of -1",
         [](const fs::path& d) { SetRacingSetting(d, "TutorialSpeedMod", -1.0); }, "DATA ERROR", "Restart",
         "\"TutorialSpeedMod\" -1 must be above -1", false},
        {"a tutorial speed factor of -3",
         [](const fs::path& d) { SetRacingSetting(d, "TutorialSpeedMod", "-3"); }, "DATA ERROR", "Restart",
         "\"TutorialSpeedMod\" -3 must be above -1", false},
        {"no kart bundle",
         [](const fs::path& d) {
             for (const fs::path& f : PackedFiles(d, "odb/cars/kart_kit")) {
                 fs::remove_all(f);
             }
         },
         "Download error #3", "Retry", "race loading failed: racer 0's kart package kart_kit did not load",
         true},
        {"no driver bundle",
         [](const fs::path& d) {
             for (const fs::path& f : PackedFiles(d, "odb/chars/driver_kit")) {
                 fs::remove_all(f);
             }
         },
         "Download error #3", "Retry",
         "race loading failed: racer 0's driver package driver_kit did not load", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = FreshData("data" + std::to_string(++n));
        c.spoil(data);
        auto options = Testing::TestDevserver::DefaultOptions();
        options.dataDir = data.string();
        Testing::TestDevserver server(options);
        const std::string popup = std::string("popup \"") + c.popup + "\"";
        const E2e::RunResult run =
            Play(server.Url(), "home" + std::to_string(n),
                 "until \"" + std::string(c.popup) + "\" 120\n" + "tap \"" + c.button + "\"\n" +
                     "until \"reload game\" 10\n" + "until \"" + c.popup + "\" 120\n");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(c.logged), std::string::npos) << run.out;
        EXPECT_EQ(Count(run.out, popup), 2) << run.out;
        // Offered again by the reloaded start, and never counted as run.
        EXPECT_EQ(Count(run.out, "race entry mode=pve quest=Q_FTUE_001 "), c.raceEntered ? 2 : 0) << run.out;
        EXPECT_EQ(run.out.find("tutorial block Race1 complete"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("scene FrontEndScene"), std::string::npos) << run.out;
    }
}

// A kart bundle that did not come is told, and the first race is not lost: once the content has
// the bundle again, the next start of the same device offers the first race and it is won.
TEST_F(HostileRaceData, AMissingKartBundleLeavesTheFirstRaceForTheNextStart) {
    ASSERT_FALSE(scratch.path().empty());
    const fs::path data = FreshData("data");
    const fs::path aside = scratch.path() / "aside";
    fs::create_directories(aside);
    for (const fs::path& f : PackedFiles(data, "odb/cars/kart_kit")) {
        fs::rename(f, aside / f.filename());
    }
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = data.string();
    Testing::TestDevserver server(options);
    const E2e::RunResult missing = Play(server.Url(), "home", "until \"Download error #3\" 120\n");
    ASSERT_EQ(missing.status, 0) << missing.out;
    EXPECT_NE(missing.out.find("Some game content could not be downloaded:\nodb/cars/kart_kit"),
              std::string::npos)
        << missing.out;

    for (const auto& entry : fs::directory_iterator(aside)) {
        fs::rename(entry.path(), data / "content/odb/1001/Android/odb/cars" / entry.path().filename());
    }
    const E2e::RunResult back = Play(
        server.Url(), "home", ReadText(fs::path(QUILLFEN_SOURCE_DIR) / "scripts/journeys/first-run.txt"));
    ASSERT_EQ(back.status, 0) << back.out;
    EXPECT_NE(back.out.find("race entry mode=pve quest=Q_FTUE_001 "), std::string::npos);
    EXPECT_NE(back.out.find("race result win "), std::string::npos);
    EXPECT_NE(back.out.find("tutorial block Race1 complete"), std::string::npos);
    EXPECT_EQ(back.out.find("Download error"), std::string::npos) << back.out;
}

// The taps of the first race's tutorial up to its start.
constexpr const char* kTutorialStart = R"steps(until "session READY" 90
until "tutorial state Race1_LearnControls" 60
tap "Tap to continue"
until "tutorial state Race1_StartTap" 30
tap "Tap to continue"
until "tutorial state Race1_Tap" 30
tap "Tap to continue"
)steps";
// The race's end: the result, the tutorial's last step and the block done.
constexpr const char* kTutorialFinish = R"steps(until "race result win " 180
until "tutorial state Race1_Finish" 5
tap "Tap to continue"
until "tutorial block Race1 complete" 10
)steps";
// With no quick-time event the corner steps end with their lines as the kart reaches them.
std::string WithoutQTEs(const std::string& why) {
    std::string steps = "until \"tutorial state Race1_Slime\" 120\ntap \"Tap to continue\"\n";
    for (const char* step : {"Race1_CorneringStart", "Race1_CorneringEnd", "QTETapGreen"}) {
        steps += "until \"tutorial step " + std::string(step) + " ended: " + why + "\" 60\n";
    }
    return steps;
}
const std::string kWithoutQTEs = WithoutQTEs("no quick-time event starts (QTE time 0)");
// With the longest window the first corner's QTE comes before the slime.
constexpr const char* kLongestWindow = R"steps(until "tutorial state Race1_CorneringStart" 60
tap "Tap to continue"
until "tutorial state Race1_Slime" 60
tap "Tap to continue"
until "tutorial state Race1_CorneringEnd" 60
tap "Tap to continue"
until "tutorial state QTETapGreen" 60
tap "Tap to continue"
until "tutorial state ConditionalQTE_Miss1" 60
tap "Tap to continue"
until "tutorial state ConditionalQTE_Miss2" 60
tap "Tap to continue"
until "tutorial state QTETapMiss" 60
tap "Tap to continue"
)steps";

// "QteTime" as the file gives it: 0, the table's default, starts no quick-time event in any race,
// and the first-run tutorial goes on past its corner steps, each ended with a line (as with a
// window too short to start one); a window out of range is raced at the nearest one that can be
// (logged), and the first race is won.
TEST_F(HostileRaceData, QuickTimeWindowsOutOfRangeAreRacedAtTheNearestAndTheFirstRaceIsWon) {
    ASSERT_FALSE(scratch.path().empty());
    struct Case {
        Engine::Json::Value value;
        const char* clamped; // the data error line, or none
        std::string steps;
    };
    const Case cases[] = {
        {0.0, nullptr, kWithoutQTEs},
        {-1.0, "DATA ERROR: db_RacingGameSettings.json: \"QteTime\" -1 is outside 0 to 5 s; races use 0",
         kWithoutQTEs},
        // Text that is no number reads as 0 (the reader says so).
        {"NaN", nullptr, kWithoutQTEs},
        {1e30, "DATA ERROR: db_RacingGameSettings.json: \"QteTime\" 1E+30 is outside 0 to 5 s; races use 5",
         kLongestWindow},
        // In range, but shorter than a frame's drive: no QTE starts, and the tutorial goes on.
        {1e-6, nullptr, WithoutQTEs("no quick-time event started for the corner")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::Json::Write(c.value));
        const fs::path data = FreshData("data" + std::to_string(++n));
        SetRacingSetting(data, "QteTime", c.value);
        auto options = Testing::TestDevserver::DefaultOptions();
        options.dataDir = data.string();
        Testing::TestDevserver server(options);
        const E2e::RunResult run =
            Play(server.Url(), "home" + std::to_string(n), kTutorialStart + c.steps + kTutorialFinish);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.find("DATA ERROR: db_RacingGameSettings.json: \"QteTime\"") != std::string::npos,
                  c.clamped != nullptr)
            << run.out;
        if (c.clamped) {
            EXPECT_NE(run.out.find(c.clamped), std::string::npos) << run.out;
        }
        EXPECT_EQ(run.out.find("popup \"DATA ERROR\""), std::string::npos) << run.out;
    }
}

} // namespace
