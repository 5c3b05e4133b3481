// The level's power through the level game (scripts/journeys/level-powers.txt and runs like it):
// a tap on four reds charges the power, the power step presses its trigger button, the script
// acts, the level holds its turn until the board has refilled and then resumes it, or ends the
// level when the power met the last goal. A power costs the player no move, whatever its drops.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "JourneyRun.h"
#include "PictureTexts.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

// Walks the output once with a single cursor: a prefix is searched from the line where the one
// before it matched, and unlisted lines in between are ignored. When the lines run out, the
// failure names the missing prefix and prints the whole output. That assertion leaves this helper
// alone, not the test that called it.
void ExpectInOrder(const std::vector<std::string>& lines, std::initializer_list<const char*> expected,
                   const std::string& out) {
    std::size_t at = 0;
    for (const char* line : expected) {
        const std::string prefix(line);
        // Searching backwards from position 0 can match at the start of the line and nowhere else.
        while (at < lines.size() && lines[at].rfind(prefix, 0) != 0) {
            ++at;
        }
        ASSERT_LT(at, lines.size()) << line << " (in this order)\n" << out;
    }
}

// The lines from the first starting with `from` up to the first after it starting with `to`.
std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& from, const std::string& to) {
    std::vector<std::string> part;
    std::size_t at = IndexOf(lines, from);
    // The increment first steps over the `from` line itself, so neither marker is part of the
    // result. Without a later `to` line the result runs to the end of the output.
    for (++at; at < lines.size() && lines[at].rfind(to, 0) != 0; ++at) {
        part.push_back(lines[at]);
    }
    return part;
}

// The level-13 run of one power: a first move, the power, and the rest of the script.
std::string PowerScript(const std::string& power, const std::string& rest) {
    // The wait for "power done" follows the power step directly, which suits powers that act
    // without asking. A power that needs picks would wait here before its picks were made, so its
    // script has to be cut before this wait, as the Power_Pick run does. `rest` starts on a line
    // of its own.
    return "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\nmode \"level 13 " + power +
           "\"\nuntil \"level state Turn\" 30\ncell 0 4\nuntil \"power charge " + power + " 4/4\" 30\npower \"" + power +
           "\"\nuntil \"power done " + power + "\" 30\n" + rest;
}

// Plays level 13 again and again on one devserver and one player past the first run, with a
// different power or script each time. The first five plays must end with status 0; the last two
// check refusals and must end with another status.
TEST(LevelPowersJourney, ThePowersChargeActAndCostThePlayerNoMove) {
    E2e::JourneyRun run("quillfen-level-powers", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());

    const E2e::RunResult sweep = run.Play(server.Url(), E2e::JourneyRun::Script("level-powers.txt"), "--developer");
    ASSERT_EQ(sweep.status, 0) << sweep.out;
    const auto lines = Testing::SplitLines(sweep.out);
    // Four reds score 40, the six hits bring 100 and the last two gems 120. The charge falls back
    // to 0/4 before the power is used, and the moves left read 7 both before and after it, then 6
    // after the player's next tap.
    ExpectInOrder(lines,
                  {"level start 13 moves=8", "power charge Power_Sweep 1/4", "power charge Power_Sweep 4/4",
                   "board level move 1 cleared=4 score=40 moves_left=7", "level state UsingPower",
                   "power charge Power_Sweep 0/4", "power use Power_Sweep script=DamageColorGems targets=6",
                   "power done Power_Sweep hit=6 converted=0 score=100 moves_left=7", "level state Turn",
                   "board level move 2 cleared=2 score=120 moves_left=6", "level state Won",
                   "board level end win score=120 stars=3", "level detail "},
                  sweep.out);
    // The whole line is compared here, so another state whose name merely begins with "Turn" does
    // not count as a turn.
    for (const std::string& line : Between(lines, "level state UsingPower", "power done ")) {
        EXPECT_NE(line, "level state Turn") << "the level holds its turn while the power acts";
    }
    // The level's closing detail must agree with what the log showed: six blue gems taken and one
    // power used.
    const std::string detail = lines[IndexOf(lines, "level detail ")];
    EXPECT_NE(detail.find("\"Blue\":6"), std::string::npos) << detail;
    EXPECT_NE(detail.find("\"power_used\":1"), std::string::npos) << detail;
    EXPECT_EQ(CountOf(lines, "DATA ERROR"), 0u) << sweep.out;
    EXPECT_EQ(CountOf(lines, "power error"), 0u) << sweep.out;

    // A chosen destroy: the level holds its turn from the pick until the confirm's drop has settled.
    const std::filesystem::path log = run.scratch.path() / "detailed.log";
    // This run is pictured and keeps its detailed log, because the layout check and the text
    // checks below read their records from that log.
    const E2e::RunResult pick =
        run.Play(server.Url(), E2e::JourneyRun::Script("level-power-pick.txt"),
                 "--developer --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(pick.status, 0) << pick.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    const auto pickLines = Testing::SplitLines(pick.out);
    // Two picked gems raise the score from 40 to 60 with 7 moves still left, and the next move
    // makes 80 with 6.
    ExpectInOrder(pickLines,
                  {"power use Power_Pick script=ChooseAndDestroyGems targets=0", "ability-help shown ",
                   "power done Power_Pick hit=2 converted=0 score=60 moves_left=7", "level state Turn",
                   "board level move 2 cleared=2 score=80 moves_left=6",
                   "board level end win score=80 stars=2"},
                  pick.out);
    for (const std::string& line : Between(pickLines, "level state UsingPower", "power done ")) {
        EXPECT_NE(line, "level state Turn") << "no turn while the player chooses";
    }
    // Both flags start false and are joined with "or" over the records, so one picture with the
    // help and one matching text are enough.
    bool helpPictured = false;
    // The help reads the power row's instructions with its value of two picks in place.
    bool instructed = false;
    for (const E2e::PictureRecord& record : E2e::ReadPictureRecordsFrom(log.string())) {
        helpPictured = helpPictured || record.picture.find("-ability-help") != std::string::npos;
        for (const std::string& text : record.texts) {
            // An empty optional means the text breaks no rule; otherwise the failure names the
            // picture and the text.
            EXPECT_EQ(E2e::BrokenTextRule(text), std::nullopt) << record.picture << ": " << text;
            // The text must match in full, so a sentence with the number still unfilled would not
            // do.
            instructed = instructed || text == "Tap 2 gems to clear them";
        }
    }
    EXPECT_TRUE(helpPictured) << pick.out;
    EXPECT_TRUE(instructed) << "the pick's instructions are not pictured";

    // Fewer picks than the power asks for: the help asks first (the run taps its "Yes"), and the
    // power goes on with them.
    const auto fewerScript = run.scratch.path() / "fewer.txt";
    // Cuts the common script just before its wait for "power done" and puts the picking steps
    // there instead. The power finishes only after "Confirm" and "Yes" have been tapped, so the
    // wait has to come after them. With one gem picked out of two, the single hit gives 40 + 10 =
    // 50.
    std::ofstream(fewerScript) << PowerScript("Power_Pick", "").substr(0, PowerScript("Power_Pick", "").find("until \"power done"))
                               << "until \"ability-help shown\" 30\ncell 4 0\ntap \"Confirm\"\ntap \"Yes\"\n"
                                  "until \"power done Power_Pick\" 30\n";
    const E2e::RunResult fewer = run.Play(server.Url(), fewerScript, "--developer");
    ASSERT_EQ(fewer.status, 0) << fewer.out;
    ExpectInOrder(Testing::SplitLines(fewer.out),
                  {"ability-help shown ", "power done Power_Pick hit=1 converted=0 score=50 moves_left=7"},
                  fewer.out);

    // The power that meets the last goal ends the level at once.
    const auto goalScript = run.scratch.path() / "goal.txt";
    // The rest waits for "level detail" rather than a new turn, since the power itself wins the
    // level.
    std::ofstream(goalScript) << PowerScript("Power_Goal", "until \"level detail\" 30\nunlocked\n");
    const E2e::RunResult goal = run.Play(server.Url(), goalScript, "--developer");
    ASSERT_EQ(goal.status, 0) << goal.out;
    const auto goalLines = Testing::SplitLines(goal.out);
    ExpectInOrder(goalLines,
                  {"power use Power_Goal script=DamageObjectives targets=2",
                   "power done Power_Goal hit=2 converted=0 score=60 moves_left=7", "level state Won",
                   "board level end win score=60 stars=2"},
                  goal.out);
    // An empty result means the win is logged on the very next line after the power is done: no
    // further turn, move or other line may come between them.
    EXPECT_TRUE(Between(goalLines, "power done Power_Goal", "level state Won").empty()) << goal.out;

    // A script that drops nothing costs no move, and its effect holds for the turns it names.
    const auto scoreScript = run.scratch.path() / "score.txt";
    // The power itself scores nothing, so its effect has to be seen on a later move: the script
    // waits for the turn and taps two more gems.
    std::ofstream(scoreScript) << PowerScript("Power_Score", "until \"level state Turn\" 30\ncell 3 4\n"
                                                             "until \"level detail\" 30\nunlocked\n");
    const E2e::RunResult score = run.Play(server.Url(), scoreScript, "--developer");
    ASSERT_EQ(score.status, 0) << score.out;
    // Two gems are worth 20 without the effect; here the second move takes the score from 40 to
    // 80, so they counted double.
    ExpectInOrder(Testing::SplitLines(score.out),
                  {"power use Power_Score script=MultiplyScore targets=0",
                   "level effect add MultiplyScore turns=2 at=1",
                   "power done Power_Score hit=0 converted=0 score=40 moves_left=7",
                   "board level move 2 cleared=2 score=80 moves_left=6", "level state Won"},
                  score.out);

    // The power step names only the level's own power.
    const auto otherScript = run.scratch.path() / "other.txt";
    // Written out in full instead of through PowerScript, because the level is started with
    // Power_Score while the power step names Power_Sweep.
    std::ofstream(otherScript) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\nmode \"level 13 "
                                  "Power_Score\"\nuntil \"level state Turn\" 30\npower \"Power_Sweep\"\n";
    const E2e::RunResult other = run.Play(server.Url(), otherScript, "--developer");
    // A refused power step fails the run, so the status must not be 0, and the reason is looked
    // for anywhere in the output.
    EXPECT_NE(other.status, 0);
    EXPECT_NE(other.out.find("power refused Power_Sweep the level's power is Power_Score, not Power_Sweep"),
              std::string::npos)
        << other.out;
    // An uncharged power is refused at once.
    const auto unchargedScript = run.scratch.path() / "uncharged.txt";
    // No cell is tapped before the power step, so the charge still stands at 0/4 when the power is
    // asked for.
    std::ofstream(unchargedScript) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\nmode \"level 13 "
                                      "Power_Score\"\nuntil \"level state Turn\" 30\npower \"Power_Score\"\n";
    const E2e::RunResult uncharged = run.Play(server.Url(), unchargedScript, "--developer");
    EXPECT_NE(uncharged.status, 0);
    EXPECT_NE(uncharged.out.find("power refused Power_Score Power_Score is not charged (0/4)"), std::string::npos)
        << uncharged.out;
}

} // namespace

namespace {

// A power whose script data does not read ends with an error, and the level still refills and
// opens the next turn instead of staying in UsingPower.
TEST(LevelPowersJourney, APaintPowerConvertsAnAreaAndTheTurnGoesOn) {
    E2e::JourneyRun run("quillfen-level-paint", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult paint =
        run.Play(server.Url(), E2e::JourneyRun::Script("level-power-paint.txt"), "--developer");
    ASSERT_EQ(paint.status, 0) << paint.out;
    const auto lines = Testing::SplitLines(paint.out);
    // All 25 targets turn green and none is hit, so the score keeps the first move's 40. The
    // "power done" prefix stops at "moves_left=" because the number is read and compared on its
    // own below.
    ExpectInOrder(lines,
                  {"level state UsingPower", "power use Power_Paint script=ConvertAreaRandom targets=25",
                   "power convert Green:25 converted=25", "power done Power_Paint hit=0 converted=25 score=40 moves_left=",
                   "level state Turn"},
                  paint.out);
    const std::string done = lines[IndexOf(lines, "power done Power_Paint")];
    // Skips the 11 characters of "moves_left=" and reads the digits after them.
    const int movesLeft = std::stoi(done.substr(done.find("moves_left=") + 11));
    EXPECT_EQ(movesLeft, 7) << "the power cost the player no move: " << done;
    EXPECT_EQ(CountOf(lines, "power error"), 0u) << paint.out;
    EXPECT_EQ(CountOf(lines, "DATA ERROR"), 0u) << paint.out;
}

// The colour of the colour clear is drawn, so it may differ from run to run. The test therefore
// checks the fixed part of the line first and then accepts one of six colours, leaving out red,
// the colour that charges the power.
TEST(LevelPowersJourney, ABonusPowerDropsLineClearsAndAColourClearOfAnotherColour) {
    E2e::JourneyRun run("quillfen-level-bonus", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const auto script = run.scratch.path() / "bonus.txt";
    std::ofstream(script) << PowerScript("Power_Bonus", "until \"level state Turn\" 30\n");
    const E2e::RunResult bonus = run.Play(server.Url(), script, "--developer");
    ASSERT_EQ(bonus.status, 0) << bonus.out;
    const auto lines = Testing::SplitLines(bonus.out);
    ExpectInOrder(lines, {"power use Power_Bonus script=ConvertGemsOrColorClear targets=3",
                          "power convert Power_ClearVertical:2,Power_Clear", "power done Power_Bonus"},
                  bonus.out);
    const std::string convert = lines[IndexOf(lines, "power convert ")];
    bool named = false;
    for (const char* colour : {"Black", "Blue", "Green", "Yellow", "Purple", "White"}) {
        // The whole line is rebuilt for each colour, as in "power convert
        // Power_ClearVertical:2,Power_ClearBlue:1 converted=3". Two line clears and one colour
        // clear make up the three conversions.
        named = named || convert == std::string("power convert Power_ClearVertical:2,Power_Clear") + colour + ":1 converted=3";
    }
    EXPECT_TRUE(named) << convert << ": a colour clear of a colour other than the charge colour";
    EXPECT_EQ(CountOf(lines, "power error"), 0u) << bonus.out;
}

// A colour burst sets off the colour clears of two gems that are not of its charge colour; a
// multiplier raises three blue gems without changing their kind.
TEST(LevelPowersJourney, AColourBurstFiresTheClearsOfItsGemsAndAMultiplierRaisesBlueGems) {
    E2e::JourneyRun run("quillfen-level-colourburst", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult burst =
        run.Play(server.Url(), E2e::JourneyRun::Script("level-power-colourburst.txt"), "--developer");
    ASSERT_EQ(burst.status, 0) << burst.out;
    const auto lines = Testing::SplitLines(burst.out);
    // The conversion's prefix stops at "Power_Clear", which leaves the drawn colours open; the
    // checks below rule out red and fix the count at two.
    ExpectInOrder(lines,
                  {"level state UsingPower",
                   "power use Power_ColourBurst script=ConvertToColorClear targets=2",
                   "power convert Power_Clear", "power done Power_ColourBurst", "level state Turn"},
                  burst.out);
    const std::string convert = lines[IndexOf(lines, "power convert ")];
    EXPECT_EQ(convert.find("Power_ClearRed"), std::string::npos) << convert << ": red is the charge colour";
    EXPECT_NE(convert.find(" converted=2"), std::string::npos) << convert;
    EXPECT_EQ(CountOf(lines, "power error"), 0u) << burst.out;

    const auto script = run.scratch.path() / "multiplier.txt";
    std::ofstream(script) << PowerScript("Power_Multiplier", "until \"level state Turn\" 30\nunlocked\n");
    const E2e::RunResult multiplier = run.Play(server.Url(), script, "--developer");
    ASSERT_EQ(multiplier.status, 0) << multiplier.out;
    // "None:3" reports three gems raised without a new kind, and hit=0 shows that none of them was
    // destroyed.
    ExpectInOrder(Testing::SplitLines(multiplier.out),
                  {"power use Power_Multiplier script=AddMultiplierToGems targets=3",
                   "power convert None:3 converted=3", "power done Power_Multiplier hit=0"},
                  multiplier.out);
}

// Breaks one value in a private copy of the data and lets the devserver serve that copy. The power
// must then report the value it could not read and still finish, so that the level comes back to
// its next turn.
TEST(LevelPowersJourney, ScriptDataThatDoesNotReadEndsThePowerAndTheTurnGoesOn) {
    E2e::JourneyRun run("quillfen-level-powers-bad", 300);
    ASSERT_FALSE(run.scratch.path().empty());
    const std::filesystem::path data = run.scratch.path() / "data";
    // The change is made to a copy in the scratch folder, because the original data folder is what
    // the other tests start from.
    std::filesystem::copy(Testing::TestDevserver::DataDir(), data, std::filesystem::copy_options::recursive);
    const std::filesystem::path powers = data / "blueprints" / "db_Powers.json";
    std::stringstream text;
    // The whole file is held in memory and the reading stream is closed by the end of this
    // statement, before the same path is opened again and emptied for writing.
    text << std::ifstream(powers).rdbuf();
    const std::string fixed = text.str();
    const std::size_t at = fixed.find("\"2x2\"");
    // The position is used to cut the text below, so the test stops here if the value is not in
    // the data.
    ASSERT_NE(at, std::string::npos);
    // Replaces the first "2x2" in the file and no other. The 5 counts its three characters and
    // both quotes, so the text goes on right after the closing quote.
    std::ofstream(powers, std::ios::trunc) << fixed.substr(0, at) + "\"3by2\"" + fixed.substr(at + 5);
    // The folder has to be set before the devserver is built from these options on the next line.
    run.options.dataDir = data;
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const auto script = run.scratch.path() / "area.txt";
    std::ofstream(script) << PowerScript("Power_Area", "until \"level state Turn\" 30\n");
    const E2e::RunResult area = run.Play(server.Url(), script, "--developer");
    ASSERT_EQ(area.status, 0) << area.out;
    const auto lines = Testing::SplitLines(area.out);
    // The error takes the place of the "power use" line. The charge is still spent, and "power
    // done" still comes with nothing hit or converted, which is what the script's wait and the
    // next turn depend on.
    ExpectInOrder(lines,
                  {"level state UsingPower", "power error Power_Area the area size \"3by2\"", "power charge Power_Area 0/4",
                   "power done Power_Area hit=0 converted=0", "level state Turn"},
                  area.out);
    EXPECT_EQ(CountOf(lines, "power use Power_Area"), 0u) << area.out;
}

} // namespace
