// scripts/journeys/basketball-gems.txt: on the sample set whose opponents play no abilities of
// their own, the defender facing the user's shooter places its character gems when the user's
// possession starts; the board's grid shows them as obstacles before the first move.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::IndexOf;
using Engine::Json::Value;

// Game 1 plays set "Collapse3" (the third game's) from 24 s before the end: one move, no shot
// clock; the set's own rows (its opponents without abilities among them) stay.
void PrepareMatchData(const fs::path& data) {
    E2e::Basketball::PrepareMatchData(data, "Collapse3", {"BasicAbilityIDs", "LastPlay", "UseOpponentActiveAbilities"},
                                      {
                                          {"UseSinglePossessionGamePlay", "true"},
                                          {"KeyMomentsToPlay", "2856:Offense:24"},
                                          {"PointsPerSecond", ".030, .035"},
                                          {"UseTurnCount", "true"},
                                          {"TurnCount", "1"},
                                          {"UseShotClock", "false"}});
    Value quests = E2e::Basketball::ReadJson(data / "blueprints" / "db_Quest.json");
    for (auto& row : quests.as_array()) {
        if (row.as_object().at("QuestID") == Value("Q_BB_01")) {
            row.as_object()["j1"] = "Collapse3";
        }
    }
    E2e::Basketball::WriteJson(data / "blueprints" / "db_Quest.json", quests);
}

TEST(BasketballGemsJourney, TheDefenderPlacesItsGemsWhenTheUsersPossessionStarts) {
    E2e::JourneyRun run("quillfen-basketball-gems", 300);
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    const fs::path& home = copies.home;
    const fs::path& match = copies.match;
    PrepareMatchData(match);
    ASSERT_FALSE(E2e::Basketball::FirstRunOnHome(run, home, match).empty());
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);
    const E2e::RunResult one = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-gems.txt"),
                                        "--developer --settings '" + (match / "settings").string() + "'");
    ASSERT_EQ(one.status, 0) << one.out;
    const auto lines = Testing::SplitLines(one.out);
    EXPECT_LT(IndexOf(lines, "basketball start Q_BB_01 set=Collapse3 "), lines.size()) << one.out;
    const std::size_t turn = IndexOf(lines, "basketball turn 1 offense ");
    const std::size_t grid = IndexOf(lines, "board basketball grid turn=0 ");
    ASSERT_LT(grid, lines.size()) << one.out;
    // The grid's rows from row 0, "/" between them; an obstacle is "o".
    std::vector<std::string> rows;
    const std::string cells = lines[grid].substr(lines[grid].rfind(' ') + 1);
    for (std::size_t at = 0; at <= cells.size();) {
        const std::size_t slash = std::min(cells.find('/', at), cells.size());
        rows.push_back(cells.substr(at, slash - at));
        at = slash + 1;
    }
    // The rival's panel names the gem its player threatens as the possession starts.
    const std::size_t rival = IndexOf(lines, "basketball rival opponent:");
    ASSERT_LT(rival, grid) << one.out;
    EXPECT_TRUE(lines[rival].ends_with(" gem=CharGem_1")) << lines[rival];
    std::vector<std::string> placed;
    for (std::size_t i = turn; i < grid; ++i) {
        if (lines[i].starts_with("basketball gem placed ")) {
            placed.push_back(lines[i]);
        }
    }
    ASSERT_EQ(placed.size(), 2u) << "the sample gem row converts two gems\n" << one.out;
    for (const std::string& line : placed) {
        const std::string prefix = "basketball gem placed CharacterGem_Basic ";
        ASSERT_TRUE(line.starts_with(prefix)) << line;
        EXPECT_TRUE(line.ends_with(" hp=2")) << line;
        const std::string at = line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
        const int col = std::stoi(at.substr(0, at.find(',')));
        const int row = std::stoi(at.substr(at.find(',') + 1));
        ASSERT_LT(std::size_t(row), rows.size()) << line;
        ASSERT_LT(std::size_t(col), rows[std::size_t(row)].size()) << line;
        EXPECT_EQ(rows[std::size_t(row)][std::size_t(col)], 'o') << line << " on " << lines[grid];
    }

    // The same possession again, with a tap on a placed gem: the board refuses it and the HUD
    // shows the gem's help.
    const std::string first =
        placed.front().substr(std::string("basketball gem placed CharacterGem_Basic ").size());
    const std::string at = first.substr(0, first.find(' '));
    const fs::path tap = E2e::ScriptWith(
        run.scratch.path(), "basketball-gems.txt",
        {{"unlocked\n", "cell " + at.substr(0, at.find(',')) + " " + at.substr(at.find(',') + 1) +
                            "\nuntil \"basketball gem help \" 10\nunlocked\n"}});
    const E2e::RunResult two =
        run.Play(server.Url(), tap, "--developer --settings '" + (match / "settings").string() + "'");
    ASSERT_EQ(two.status, 0) << two.out;
    const auto again = Testing::SplitLines(two.out);
    const std::size_t help = IndexOf(again, "basketball gem help \"");
    ASSERT_LT(help, again.size()) << two.out;
    EXPECT_EQ(again[help], "basketball gem help \"Press Block\"");
}

} // namespace
