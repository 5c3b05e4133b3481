// A returning player on a data copy whose home starts the block Story3
// (scripts/journeys/story-format.txt): the story Narrative_3, which holds every construct of the
// compiled story format, plays its five lines and its one answer in order, the thread's answer is
// offered beside the flow's and pictured with it, and the block completes with no data error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

// The tutorial table of a data copy with a block that plays Narrative_3 on a returning player's
// home.
void AddStoryBlock(const fs::path& data) {
    const fs::path file = data / "blueprints" / "db_Tutorials.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    Engine::Json::Value rows = Engine::Json::Parse(text.str());
    rows.as_array().push_back(Engine::Json::Parse(R"J({
      "State": "Story3_Play", "Block": "Story3", "PopupType": "Stay",
      "EntryFunctionCall": "PlayNarrative(Narrative_3)", "ShouldEndFunctionCall": "IsNarrativeDone",
      "EndState": true, "Condition": "[Menu, frontEnd_main_menu_root][IsFTUEComplete, true]"})J"));
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(rows);
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.starts_with(prefix)) {
            out.push_back(line);
        }
    }
    return out;
}

TEST(StoryFormatJourney, TheStoryOfEveryConstructPlaysThroughOnAReturningPlayersHome) {
    E2e::JourneyRun run("quillfen-story-format", 300);
    ASSERT_FALSE(run.scratch.path().empty());
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    AddStoryBlock(data);
    run.options.dataDir = data;
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty()) {
        return;
    }

    const E2e::RunResult played = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("story-format.txt"));
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);
    EXPECT_EQ(Starting(lines, "narrative "),
              (std::vector<std::string>{"narrative play Narrative_3", "narrative line Oren: Tyres: slick.",
                                        "narrative line Oren: Pit stop 1: wet tyres.",
                                        "narrative line Oren: Back on track, lap 1.", "narrative choice Box now",
                                        "narrative line Oren: Garage, first visit.",
                                        "narrative line Oren: Done after 1 lap.", "narrative end Narrative_3"}))
        << played.out;
    EXPECT_EQ(E2e::CountOf(lines, "tutorial block Story3 complete"), 1u) << played.out;
    EXPECT_EQ(played.out.find("DATA ERROR: db_NarrativeScripts.json"), std::string::npos) << played.out;
    EXPECT_EQ(E2e::CountOf(lines, "narrative choice Stay out"), 0u) << "the answer not taken";
    // The line that waits is pictured with the thread's answer first, then the flow's.
    E2e::ExpectPictured(run.pictures, {"narrative-choices", "narrative-line"});
    bool pictured = false;
    for (const std::string& line : lines) {
        pictured = pictured || (line.find("screen picture ") != std::string::npos &&
                                line.find("-narrative-choices.png") != std::string::npos &&
                                line.find("\"Back on track, lap 1.\", \"Stay out\", \"Box now\"") != std::string::npos);
    }
    EXPECT_TRUE(pictured) << played.out;
}

} // namespace
