// The developer classic match from a returning player's home (scripts/journeys/classic-start.txt):
// the mode step opens the classic battle scene, the board fills from the map's gems (or, for a
// quest, from the match's seeded stream), removes ready-made lines silently, keeps a move and
// rests for the first move. Maps the step cannot play are refused, naming map and cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "PictureTexts.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;
using E2e::IndexOf;

// The opening board of classic_duel as the match prints it: eight rows of eight letters, parted by
// slashes, with row 0 first, where new gems enter. Cells elsewhere in these tests are given as
// column,row from 0, so 2,6 is the third letter of the seventh row, a P.
constexpr const char* kDuelGrid =
    "board classic grid turn=0 KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGRPKR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB";

// The rows of a grid line's picture.
std::vector<std::string> Rows(const std::string& line) {
    // The picture is the last word of the line, so everything up to the last space is dropped. A
    // string without a space is taken whole, because npos + 1 wraps to 0.
    std::vector<std::string> rows;
    std::string picture = line.substr(line.rfind(' ') + 1);
    // The bound is <= so that an empty piece after a final slash still gives a row; the last piece
    // sets the position past the end to stop the loop. For "KG/BY" the slash at 2 gives "KG" and
    // moves on to 3; no slash follows, so "BY" is taken and the position becomes 6. An empty
    // picture gives one empty row.
    for (std::size_t at = 0; at <= picture.size();) {
        const std::size_t slash = picture.find('/', at);
        rows.push_back(picture.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        at = slash == std::string::npos ? picture.size() + 1 : slash + 1;
    }
    return rows;
}

// Each cell is tried as the left or top end of a line, so looking right and down finds every line
// once its first cell is reached. The rows must be equally long, since the cells below are read at
// the same column without a check of their own.
bool HasLineOfThree(const std::vector<std::string>& g) {
    for (std::size_t r = 0; r < g.size(); ++r) {
        for (std::size_t c = 0; c < g[r].size(); ++c) {
            const char x = g[r][c];
            // A '.' belongs to no line, so three of them side by side do not count as one.
            if (x == '.') {
                continue;
            }
            // The bound is written as c + 2 < size rather than c < size - 2, because the sizes are
            // unsigned and a row shorter than two would wrap round to a huge number.
            if (c + 2 < g[r].size() && g[r][c + 1] == x && g[r][c + 2] == x) {
                return true;
            }
            // The same check downwards; boards with fewer than three rows never get as far as
            // reading the rows below.
            if (r + 2 < g.size() && g[r + 1][c] == x && g[r + 2][c] == x) {
                return true;
            }
        }
    }
    return false;
}

// Tries the swaps on its own copy of the board. The answer means something only for a board that
// has no line yet: on one that has, a swap elsewhere leaves that line standing and would count as
// a move. So callers check HasLineOfThree as well.
bool HasMove(std::vector<std::string> g) {
    for (std::size_t r = 0; r < g.size(); ++r) {
        for (std::size_t c = 0; c < g[r].size(); ++c) {
            // Right and down are enough: the swap with the left or upper neighbour was already
            // tried from that neighbour's cell, so each pair is swapped once.
            for (const auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                const std::size_t r2 = r + std::size_t(dr);
                const std::size_t c2 = c + std::size_t(dc);
                if (r2 >= g.size() || c2 >= g[r].size()) {
                    continue;
                }
                std::swap(g[r][c], g[r2][c2]);
                const bool line = HasLineOfThree(g);
                // The swap is undone before the result is used, so that each pair is tried on the
                // board as it was given.
                std::swap(g[r][c], g[r2][c2]);
                if (line) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The journey's own lines, without the detailed log's lines that share the output, and without
// the analytics batches, whose posts are answered whenever the sink replies, between any two
// lines of a match.
std::vector<std::string> JourneyLines(const std::string& out) {
    // The second filter matters for whole-run comparisons too: a batch line falls at a different
    // place from run to run and would make two equal matches look different.
    std::vector<std::string> lines;
    for (std::string& line : Testing::SplitLines(out)) {
        if (!line.starts_with("[") && !line.starts_with("analytics batch ")) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The match's own lines in their order: the front end's (a late chat subscription, analytics
// batches) may land between them on a slow machine.
std::vector<std::string> MatchLines(const std::string& out) {
    // With only match lines left, a test can ask for each expected line directly after the one
    // before. Scene and screen lines are dropped here, so checks on those need JourneyLines or the
    // unfiltered output.
    std::vector<std::string> lines;
    for (std::string& line : JourneyLines(out)) {
        if (line.starts_with("classic ") || line.starts_with("board classic ") || line.starts_with("power ")) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// Builds a script that waits for the home before its one mode step. An empty waitFor leaves out
// the wait after the step, for a mode that is refused and so never prints a ready line to wait
// for.
std::string ModeScript(const std::string& mode, const std::string& waitFor) {
    return "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\nmode \"" + mode + "\"\n" +
           (waitFor.empty() ? std::string() : "until \"" + waitFor + "\" 30\n") + "unlocked\n";
}

TEST(ClassicStartJourney, TheDuelMapFillsFromItsGemsAndRestsForTheFirstMove) {
    E2e::JourneyRun run("quillfen-classic-start", 300);
    Testing::TestDevserver server(run.options);
    // The first run comes before the journey so that the journey's script meets a returning
    // player's home.
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());

    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script("classic-start.txt"),
                 "--developer --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(played.status, 0) << played.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    // The unfiltered output is used because the scene line has to be found along with the match's
    // lines.
    const auto lines = Testing::SplitLines(played.out);
    const std::vector<std::string> expected = {
        "scene ClassicBattleScene",
        "board classic start level=classic_duel seed=7 cols=8 rows=8",
        "classic fighter side=0 slot=0 id=Character_1 hp=100/100",
        "classic fighter side=1 slot=0 id=Character_2 hp=90/90",
        kDuelGrid,
        "classic mods none",
        "classic ready turn=1 side=0",
    };
    // Each search starts one past the last hit, so the lines must come in this order, though
    // others may stand between them. IndexOf gives lines.size() when nothing is found, which is
    // what the assert tests for.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        const std::size_t found = IndexOf(lines, line, at);
        ASSERT_LT(found, lines.size()) << "missing or out of order: " << line << "\n" << played.out;
        at = found + 1;
    }
    // The opening's 64 gems came from the map in fill order; the refill was not needed.
    EXPECT_EQ(CountOf(lines, "board classic grid "), 1u);
    // One ready line means that the board came to rest once and no second turn began without a
    // move.
    EXPECT_EQ(CountOf(lines, "classic ready "), 1u);
    EXPECT_EQ(CountOf(lines, "board classic error"), 0u);
    EXPECT_EQ(played.out.find("DATA ERROR"), std::string::npos) << played.out;

    const std::vector<E2e::PictureRecord> records = E2e::ReadPictureRecordsFrom(log.string());
    // Without this check an empty list would pass the search for forbidden texts below with
    // nothing looked at.
    EXPECT_FALSE(records.empty()) << "the run pictured nothing";
    bool hud = false;
    for (const E2e::PictureRecord& record : records) {
        for (const std::string& text : record.texts) {
            // The text must match whole. It belongs to side 0's fighter, which starts at 100/100;
            // the opponent starts at 90/90. Once seen in one picture the flag stays true.
            hud = hud || text == "HP 100/100";
        }
    }
    EXPECT_TRUE(hud) << "no picture showed the classic battle screen's HUD";
    for (const std::string& forbidden : E2e::ForbiddenTexts(records)) {
        ADD_FAILURE() << forbidden;
    }
    // An unopened log would end this loop at once without a failure, but the picture records above
    // were already read from the same file.
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("no English text for "), std::string::npos) << line;
    }
}

TEST(ClassicStartJourney, ReadyMadeLinesGoSilentlyAndQuestBoardsFollowTheSeed) {
    E2e::JourneyRun run("quillfen-classic-boards", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const fs::path script = run.scratch.path() / "classic.txt";
    // Plays one mode up to its first ready line and returns the line with the opening grid, or an
    // empty string if there is none. It uses EXPECT because the fatal ASSERT macros cannot be used
    // in a function that returns a value.
    const auto board = [&](const std::string& mode, const std::string& extra) {
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before Play reads it. The same script file is overwritten for each board.
        std::ofstream(script, std::ios::trunc) << ModeScript(mode, "classic ready turn=1");
        const E2e::RunResult result = run.Play(server.Url(), script, "--developer " + extra);
        EXPECT_EQ(result.status, 0) << result.out;
        const auto lines = Testing::SplitLines(result.out);
        const std::size_t grid = IndexOf(lines, "board classic grid turn=0 ");
        EXPECT_LT(grid, lines.size()) << mode << "\n" << result.out;
        return grid < lines.size() ? lines[grid] : std::string();
    };

    // PPP at (4..6,3) goes silently; columns 4-6 drop by one and R, K, B enter row 0.
    EXPECT_EQ(board("classic classic_refill", ""),
              "board classic grid turn=0 KGBGRKBR/BGYPYPKG/YPKRKRBP/KYBGBGYR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB");

    // With "auto" the computer takes side 0 too; the board is the map's all the same.
    EXPECT_EQ(board("classic classic_duel auto", ""), kDuelGrid);

    // A quest draws its board from the match's stream: the seed decides it, and each board rests
    // without a line of three and with a move.
    const std::string five = board("classic Q_B1_CH1_N1", "");
    // The same mode twice through Play, which runs on one seed, so the two boards must agree
    // letter for letter.
    const std::string again = board("classic Q_B1_CH1_N1", "");
    ASSERT_FALSE(five.empty());
    EXPECT_EQ(five, again);
    std::ofstream(script, std::ios::trunc) << ModeScript("classic Q_B1_CH1_N1", "classic ready turn=1");
    // Builds the whole command itself so that the seed can be chosen; the script written just
    // above stays the same for every seed. A missing grid comes back as an empty string, which the
    // asserts below catch before the boards are compared.
    const auto seeded = [&](int seed) {
        const std::string cmd = "--server " + server.Url() + " --home '" + run.home + "' --fast --seed " +
                                std::to_string(seed) + " --seconds 300 --developer --script '" + script.string() + "'";
        const E2e::RunResult result = E2e::RunQuillfen(cmd, true);
        EXPECT_EQ(result.status, 0) << result.out;
        const auto lines = Testing::SplitLines(result.out);
        const std::size_t grid = IndexOf(lines, "board classic grid turn=0 ");
        return grid < lines.size() ? lines[grid] : std::string();
    };
    const std::string seedFive = seeded(5);
    const std::string seedSix = seeded(6);
    ASSERT_FALSE(seedFive.empty());
    ASSERT_FALSE(seedSix.empty());
    // Seed 5 is played again after seed 6, so a run in between on the same home and server must
    // not change what the seed gives.
    EXPECT_EQ(seedFive, seeded(5));
    EXPECT_NE(seedFive, seedSix);
    for (const std::string& grid : {five, seedFive, seedSix}) {
        // Both checks are needed together, since HasMove can be trusted only on a board where no
        // line is standing.
        EXPECT_FALSE(HasLineOfThree(Rows(grid))) << grid;
        EXPECT_TRUE(HasMove(Rows(grid))) << grid;
    }
}

TEST(ClassicStartJourney, MapsTheBoardCannotPlayAreRefusedOrClampedAndNothingIsStuck) {
    E2e::JourneyRun run("quillfen-classic-bad", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());

    // The maps are added to a copy, so the shared test data stays as it is. Only the played run is
    // pointed at the copy, through --settings below; the server was started before the copy
    // existed.
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    const fs::path maps = data / "resources" / "ClassicMaps";
    // A fragment without outer braces, to be joined to a board; write puts the braces round the
    // whole.
    const std::string fighters =
        R"("user": {"character": "Character_1", "hp": 100, "abilities": [{"id": "Classic_GreenBurst", "meter": 0}]},
           "opponent": {"character": "Character_2", "hp": 90, "abilities": [{"id": "Classic_BlueStrike", "meter": 0}]})";
    const auto write = [&](const std::string& id, const std::string& body) {
        std::ofstream(maps / (id + ".json")) << "{" << body << "}";
    };
    // Each of these maps has a single fault, so its refusal has to name that one. Here the X is
    // the second letter of the second row, which counts from 0 as cell 1,1.
    write("bad_letter", R"("board": ["KGB", "BXY", "YPK"], )" + fighters);
    write("bad_rows", R"("board": ["KGB", "BG", "YPK"], )" + fighters);
    write("no_hp", R"("board": ["KGB", "BGY", "YPK"], "user": {"character": "Character_1"},
                      "opponent": {"character": "Character_2", "hp": 90})");
    write("bad_character", R"("board": ["KGB", "BGY", "YPK"], "user": {"character": "Character_99", "hp": 5},
                              "opponent": {"character": "Character_2", "hp": 90})");
    write("bad_ability", R"("board": ["KGB", "BGY", "YPK"], "user": {"character": "Character_1", "hp": 5,
                            "abilities": [{"id": "Nothing_Like_It"}]}, "opponent": {"character": "Character_2", "hp": 90})");
    // Two rows (clamped to three) and no refill: random gems take over where the map runs out.
    write("thin", R"("board": ["KGBGYPKR", "BGYPKRBG"], )" + fighters);

    const fs::path script = run.scratch.path() / "bad.txt";
    // The eight modes that must be refused come first and the playable thin map last. Each refusal
    // has to leave the home able to take the next mode step, or the script would not reach the
    // ready line at its end.
    std::ofstream(script) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\n"
                             "mode \"classic nosuch\"\nmode \"classic classic_duel fast\"\n"
                             "mode \"classic ../Levels/Level1\"\nmode \"classic bad_letter\"\n"
                             "mode \"classic bad_rows\"\nmode \"classic no_hp\"\nmode \"classic bad_character\"\n"
                             "mode \"classic bad_ability\"\nmode \"classic thin\"\n"
                             "until \"classic ready turn=1\" 30\nunlocked\n";
    const std::string settings = "--developer --settings '" + (data / "settings").string() + "'";
    const E2e::RunResult bad = run.Play(server.Url(), script, settings);
    ASSERT_EQ(bad.status, 0) << bad.out;
    const auto lines = Testing::SplitLines(bad.out);
    // The first three are refused by the words of the step itself: an unknown id, an extra word
    // other than "auto", and an id written as a path, which gets the same answer as an unknown
    // one. The other five are found while the map is read, and name the map and the place.
    const std::vector<std::string> refusals = {
        "mode refused classic nosuch is neither a classic map nor a quest",
        "mode refused classic classic_duel takes at most \"auto\" after the id",
        "mode refused classic ../Levels/Level1 is neither a classic map nor a quest",
        "mode refused classic bad_letter map bad_letter cell 1,1 has the unknown letter \"X\"",
        "mode refused classic bad_rows map bad_rows row 1 has 2 cells, row 0 has 3",
        "mode refused classic no_hp map no_hp user has no hp",
        "mode refused classic bad_character map bad_character user names the unknown character Character_99",
        "mode refused classic bad_ability map bad_ability user names the unknown ability Nothing_Like_It",
    };
    for (const std::string& refusal : refusals) {
        EXPECT_LT(IndexOf(lines, refusal), lines.size()) << refusal << "\n" << bad.out;
    }
    // The exact count shows that nothing beyond the eight was refused, the thin map included.
    EXPECT_EQ(CountOf(lines, "mode refused "), refusals.size()) << bad.out;
    // A map that is too low is reported but still played, so this is an error line and not a
    // refusal.
    EXPECT_LT(IndexOf(lines, "board classic error level=thin map thin is 8x2, played as 8x3"), lines.size()) << bad.out;
    EXPECT_LT(IndexOf(lines, "board classic start level=thin seed=7 cols=8 rows=3"), lines.size()) << bad.out;
    const std::size_t grid = IndexOf(lines, "board classic grid turn=0 ");
    ASSERT_LT(grid, lines.size()) << bad.out;
    // The map holds 16 gems for the 24 cells of an 8x3 board, so at least 8 come from the random
    // draw. The finished board must still rest without a line.
    EXPECT_FALSE(HasLineOfThree(Rows(lines[grid]))) << lines[grid];
    EXPECT_EQ(bad.out.find("DATA ERROR"), std::string::npos);

    // Outside a developer run the step is refused and no board is built.
    std::ofstream(script, std::ios::trunc) << ModeScript("classic classic_duel", "");
    // No --developer is passed here; otherwise the mode step names a map that plays well in the
    // other tests, so the refusal comes from the kind of run alone.
    const E2e::RunResult plain = run.Play(server.Url(), script);
    ASSERT_EQ(plain.status, 0) << plain.out;
    const auto plainLines = Testing::SplitLines(plain.out);
    EXPECT_LT(IndexOf(plainLines, "mode refused not a developer run"), plainLines.size());
    // The shorter text without a trailing word counts start, grid and error lines alike, so none
    // of them may appear.
    EXPECT_EQ(CountOf(plainLines, "board classic"), 0u);
}

// A gem table whose every row weighs 0 would leave the board without gems once the map's are
// used, and the board would shuffle for ever: the table is reported as it loads and no classic
// match starts on it.
TEST(ClassicStartJourney, AGemTableThatGivesNoGemIsReportedAndNoMatchStartsOnIt) {
    E2e::JourneyRun run("quillfen-classic-nogems", 300);
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    const fs::path gems = data / "blueprints" / "db_Gem.json";
    std::stringstream text;
    // The whole table is read into memory before the next statement truncates the same file; the
    // reading stream is a temporary and is closed by then.
    text << std::ifstream(gems).rdbuf();
    // Every NormalWeight in the text becomes 0, with or without spaces after the colon. One row
    // left above 0 would be enough to give gems, and the table would not be refused.
    std::ofstream(gems, std::ios::trunc)
        << std::regex_replace(text.str(), std::regex("\"NormalWeight\": *[0-9]+"), "\"NormalWeight\": 0");
    // The data directory must be set before the server is built from these options. Together with
    // --settings below, the server and the played run then both use the changed table.
    run.options.dataDir = data;
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());

    const fs::path script = run.scratch.path() / "nogems.txt";
    // One map and one quest, since the two fill their boards differently and both need the table.
    // No wait for a ready line follows, as neither match may start.
    std::ofstream(script) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\n"
                             "mode \"classic classic_duel\"\nmode \"classic Q_B1_CH1_N1\"\nunlocked\n";
    const E2e::RunResult played =
        run.Play(server.Url(), script, "--developer --settings '" + (data / "settings").string() + "'");
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);
    EXPECT_NE(played.out.find("DATA ERROR: Blueprints/db_Gem.json: no row weighs more than 0"), std::string::npos)
        << played.out;
    EXPECT_LT(IndexOf(lines, "mode refused classic classic_duel cannot start: the gem table Blueprints/db_Gem.json "
                             "can give no gem"),
              lines.size())
        << played.out;
    // The map's refusal is checked by its words above; the count of two brings in the quest's.
    EXPECT_EQ(CountOf(lines, "mode refused classic "), 2u) << played.out;
    EXPECT_EQ(CountOf(lines, "board classic"), 0u) << played.out;
    EXPECT_EQ(CountOf(lines, "classic shuffle "), 0u) << played.out;
}

// scripts/journeys/classic-auto.txt: the computer plays both sides of the duel to the end, each
// move its best by the match priorities.
TEST(ClassicMatchJourney, TheComputerPlaysBothSidesUntilOneHasNoFighterLeft) {
    E2e::JourneyRun run("quillfen-classic-auto", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script("classic-auto.txt"),
                 "--developer --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(played.status, 0) << played.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    // Two views of one output: lines keeps the scene and screen lines needed after the end, match
    // has only the match's own lines for the line-by-line check. An index found in one must not be
    // used in the other.
    const auto lines = JourneyLines(played.out);
    const auto match = MatchLines(played.out);
    // The computer on side 0 counts its damage: the row of four at (2,5)/(2,6) with its clear
    // beats the yellow move of the first-move journey.
    const std::vector<std::string> firstMove = {
        "classic ready turn=1 side=0",
        "classic computer move 2,5 2,6 priority=88 candidates=10",
        "classic swap side=0 2,5 2,6 valid",
        "classic match move=1 wave=0 color=Purple cells=4",
        "board classic move 1 cleared=8 score=88 moves_left=-1",
        "classic turn 1 side=0 cascades=0",
        "classic damage side=0 source=gems target=Character_2 dealt=88 hp=2/90",
        "power charge Classic_GreenBurst 1/6",
        "board classic grid turn=1 GRKRYPGY/KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGRPKR/BGYYKRBG/KRKGYBKR/BGYPKRBB",
        "classic mods none",
        "classic ready turn=2 side=1",
    };
    // Only the first line is searched for; from there each expected line must directly follow the
    // last. The swap makes row 5 read PPPPBGYP. Four purples of 13 are 52, and the rest of the row
    // goes too, 5 + 7 + 11 + 13 = 36, so 8 gems score 88 and hp falls from 90 to 2. The single
    // green among them charges Green Burst by 1.
    std::size_t at = IndexOf(match, firstMove.front());
    ASSERT_LT(at, match.size()) << played.out;
    for (const std::string& line : firstMove) {
        ASSERT_LT(at, match.size()) << "after the lines before it: " << line << "\n" << played.out;
        EXPECT_EQ(match[at], line);
        ++at;
    }
    // Sides alternate; each move ends with one turn line; the match ends once and the front end
    // comes back.
    const std::size_t end = IndexOf(lines, "board classic end ");
    ASSERT_LT(end, lines.size()) << played.out;
    EXPECT_EQ(CountOf(lines, "board classic end "), 1u);
    // A swap that lines up nothing prints a swap line but no turn line, so equal counts also show
    // that the computer made no such swap.
    EXPECT_EQ(CountOf(lines, "classic turn "), CountOf(lines, "classic swap "));
    for (const std::size_t i : E2e::IndicesOf(lines, "classic ready turn=")) {
        // stoi stops at the space after the number: "classic ready turn=12 side=1" gives 12, which
        // is even and so must be side 1's turn.
        const int move = std::stoi(lines[i].substr(std::string("classic ready turn=").size()));
        EXPECT_NE(lines[i].find(move % 2 == 1 ? "side=0" : "side=1"), std::string::npos) << lines[i];
    }
    // The search starts at the end line, so a front end scene from before the match does not
    // count.
    EXPECT_LT(IndexOf(lines, "scene FrontEndScene", end), lines.size());
    // No level follows the match: the game over offers the end-of-content screen, and its close
    // leads to the front end.
    const std::size_t noMore = IndexOf(lines, "screen push battle_end_of_content", end);
    ASSERT_LT(noMore, lines.size()) << played.out;
    EXPECT_LT(IndexOf(lines, "scene FrontEndScene", noMore), lines.size()) << played.out;
    EXPECT_EQ(played.out.find("DATA ERROR"), std::string::npos);
    const std::vector<E2e::PictureRecord> records = E2e::ReadPictureRecordsFrom(log.string());
    for (const std::string& forbidden : E2e::ForbiddenTexts(records)) {
        ADD_FAILURE() << forbidden;
    }
}

// scripts/journeys/classic-first-move.txt: the duel's first move by finger, after a swap that
// lines up nothing; and the five of classic_five, which leaves a wild Rainbow gem.
TEST(ClassicMatchJourney, TheFirstMoveByFingerClearsCascadesAndDamages) {
    E2e::JourneyRun run("quillfen-classic-move", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("classic-first-move.txt"), "--developer");
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = MatchLines(played.out);
    // Trading the K at 0,0 for the B at 0,1 lines up nothing, so the swap is reported as invalid.
    const std::size_t invalid = IndexOf(lines, "classic swap side=0 0,0 0,1 invalid");
    ASSERT_LT(invalid, lines.size()) << played.out;
    // The swap turns row 4 into BYYYKRBG: three yellows of 11 go. Columns 1 to 3 drop by one, and
    // the green that enters at 1,0 stands on the greens now at 1,1 and 1,2, which is wave 1. That
    // gives 33 + 21 = 54 and 90 - 54 = 36 hp; the three greens charge Green Burst to 3/6. Waves
    // count from 0, so cascades=1 is the one after the swap's own.
    const std::vector<std::string> move = {
        "classic swap side=0 1,3 1,4 valid",
        "classic match move=1 wave=0 color=Yellow cells=3",
        "classic match move=1 wave=1 color=Green cells=3",
        "board classic move 1 cleared=6 score=54 moves_left=-1",
        "classic turn 1 side=0 cascades=1",
        "classic damage side=0 source=gems target=Character_2 dealt=54 hp=36/90",
        "power charge Classic_GreenBurst 3/6",
        "board classic grid turn=1 KPRKYPKR/BYBGKRBG/YRYPBGYP/KPKRRPKR/BGBGKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB",
        "classic mods none",
        "classic ready turn=2 side=1",
    };
    std::size_t at = IndexOf(lines, move.front(), invalid);
    // The swap that lined up nothing counted no move: the valid one follows it directly.
    ASSERT_EQ(at, invalid + 1) << played.out;
    for (const std::string& line : move) {
        ASSERT_LT(at, lines.size()) << line << "\n" << played.out;
        EXPECT_EQ(lines[at], line);
        ++at;
    }

    const fs::path script = run.scratch.path() / "five.txt";
    // The swap step takes column and row of both cells, so 2 4 2 5 is printed as 2,4 2,5.
    std::ofstream(script) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\n"
                             "mode \"classic classic_five\"\nuntil \"classic ready turn=1\" 30\n"
                             "swap 2 4 2 5\nuntil \"classic ready turn=2\" 30\nunlocked\n";
    const E2e::RunResult five = run.Play(server.Url(), script, "--developer");
    ASSERT_EQ(five.status, 0) << five.out;
    const auto fiveLines = MatchLines(five.out);
    // Five purples of 13 make 65, and 200 - 65 leaves 135. Unlike the row of four in the duel, no
    // further gems go with the line, so cleared equals cells.
    const std::vector<std::string> rainbow = {
        "classic swap side=0 2,4 2,5 valid",
        "classic match move=1 wave=0 color=Purple cells=5",
        "board classic move 1 cleared=5 score=65 moves_left=-1",
        "classic turn 1 side=0 cascades=0",
        "classic damage side=0 source=gems target=Character_2 dealt=65 hp=135/200",
    };
    at = IndexOf(fiveLines, rainbow.front());
    for (const std::string& line : rainbow) {
        ASSERT_LT(at, fiveLines.size()) << line << "\n" << five.out;
        EXPECT_EQ(fiveLines[at], line);
        ++at;
    }
    // The W is the third letter of the fifth row, cell 2,4, the same cell that the mods line names
    // below.
    EXPECT_LT(IndexOf(fiveLines, "board classic grid turn=1 KBBYGPKR/KRYGYRBG/BGKPKGYP/YPBRBPKR/KRWGYRBG/YPYRBGYP/"
                                 "KRBGYPKR/BGYPKRBG"),
              fiveLines.size())
        << five.out;
    EXPECT_LT(IndexOf(fiveLines, "classic mods 2,4=WildBlast:1:0"), fiveLines.size()) << five.out;
}

// scripts/journeys/classic-duel.txt (--seed 7): the person's first move, the computer's reply by
// its priorities (the only blue move scores meter for its Blue Strike), and the row of four that
// ends the match.
TEST(ClassicMatchJourney, TheComputerRepliesByItsPrioritiesAndTheDuelEnds) {
    E2e::JourneyRun run("quillfen-classic-duel", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("classic-duel.txt"), "--developer");
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = MatchLines(played.out);
    // These two lines are checked for being there, not for their place. The second also fixes the
    // 36 hp that the last move has to beat.
    EXPECT_LT(IndexOf(lines, "classic target side=1 slot=0 id=Character_1"), lines.size()) << played.out;
    EXPECT_LT(IndexOf(lines, "classic damage side=0 source=gems target=Character_2 dealt=54 hp=36/90"), lines.size())
        << played.out;
    // The computer's swap makes row 7 end in BBB: three blues of 9 deal 27, leaving 73 of 100, and
    // fill 3 of 10. Side 0 then makes row 5 PPPPBRBG: 52 for the purples and 5 + 3 + 5 + 7 for the
    // rest make 72. The line shows the full 72 dealt although only 36 hp were left, and hp stops
    // at 0. The final score is side 0's own, 54 + 72 = 126, without the computer's 27.
    const std::vector<std::string> reply = {
        "classic ready turn=2 side=1",
        "classic computer move 5,6 5,7 priority=3 candidates=12",
        "classic swap side=1 5,6 5,7 valid",
        "classic match move=2 wave=0 color=Blue cells=3",
        "board classic move 2 cleared=3 score=27 moves_left=-1",
        "classic turn 2 side=1 cascades=0",
        "classic damage side=1 source=gems target=Character_1 dealt=27 hp=73/100",
        "power charge Classic_BlueStrike 3/10",
        "board classic grid turn=2 KPRKYGYK/BYBGKPKR/YRYPBRBG/KPKRRGYP/BGBGKPKR/PPKPBRBG/KRPGYGYP/BGYPKRKR",
        "classic mods none",
        "classic ready turn=3 side=0",
        "classic swap side=0 2,6 2,5 valid",
        "classic match move=3 wave=0 color=Purple cells=4",
        "board classic move 3 cleared=8 score=72 moves_left=-1",
        "classic turn 3 side=0 cascades=0",
        "classic damage side=0 source=gems target=Character_2 dealt=72 hp=0/90",
        // The winning move's meter fill is still flying to the HUD when the match ends: it fills nothing.
        "board classic end win score=126 stars=3",
    };
    std::size_t at = IndexOf(lines, reply.front());
    for (const std::string& line : reply) {
        ASSERT_LT(at, lines.size()) << line << "\n" << played.out;
        EXPECT_EQ(lines[at], line);
        ++at;
    }
}

// Two computer sides replay the same match under one seed; another seed opens another board.
TEST(ClassicMatchJourney, AComputerAgainstComputerMatchReplaysUnderItsSeed) {
    E2e::JourneyRun run("quillfen-classic-replay", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const fs::path script = run.scratch.path() / "auto.txt";
    // With "auto" no step has to make a move: the script starts the match and waits for its end
    // line.
    std::ofstream(script) << "until \"home ready\" 90\nunlocked\nmode \"classic Q_B1_CH1_N1 auto\"\n"
                             "until \"board classic end\" 240\n";
    // Plays the match to its end under one seed and keeps its lines in order. JourneyLines has
    // already taken out the analytics batches, whose timing differs between runs and would break
    // the comparison below.
    auto classicLines = [&](const std::string& seed) {
        const std::string cmd = "--server " + server.Url() + " --home '" + run.home + "' --fast --seed " + seed +
                                " --seconds 400 --developer --script '" + script.string() + "'";
        const E2e::RunResult r = E2e::RunQuillfen(cmd, true);
        EXPECT_EQ(r.status, 0) << r.out;
        std::vector<std::string> kept;
        for (const std::string& line : JourneyLines(r.out)) {
            if (line.rfind("classic ", 0) == 0 || line.rfind("board classic ", 0) == 0) {
                kept.push_back(line);
            }
        }
        return kept;
    };
    const std::vector<std::string> first = classicLines("5");
    const std::vector<std::string> again = classicLines("5");
    ASSERT_FALSE(first.empty());
    // The whole match is compared, not just its result: every swap, score and grid must be the
    // same in the same place.
    EXPECT_EQ(first, again);
    // The end line must be the last one kept, so nothing more of the match is printed after it.
    // Reading back() relies on the assert above that the list is not empty.
    EXPECT_EQ(first.back().rfind("board classic end ", 0), 0u) << first.back();
    EXPECT_GE(CountOf(first, "classic computer move "), 1u);
    const std::vector<std::string> other = classicLines("6");
    // Gives the opening board, or an empty string if none was printed.
    const auto grid = [](const std::vector<std::string>& l) {
        for (const std::string& line : l) {
            if (line.rfind("board classic grid turn=0 ", 0) == 0) {
                return line;
            }
        }
        return std::string();
    };
    // Without this, a missing first grid would pass the next check simply by differing from the
    // other.
    EXPECT_FALSE(grid(first).empty());
    EXPECT_NE(grid(first), grid(other));
}

} // namespace
