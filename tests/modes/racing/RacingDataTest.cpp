// The racing tables and helpers: formulas, the settings table, the racing extensions and utils,
// the race's random streams, the scene settings fixture and the track rows.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/model/BattleBackgroundDataManager.h"
#include "core/ReaderErrors.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"
#include "modes/racing/MyExtensions.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/RacingGameUtils.h"
#include "modes/racing/data/Formula.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/race/RaceRandomStreams.h"

namespace {

using ZUProto::MyExtensions;
using ZUProto::RacingGameUtils;
using QTEResult = ZUProto::RacingGame::QTEResult;

// Checks the racing data layer: formula text, the settings table, small math and list helpers,
// seeded random streams, the scene settings prefab and the track rows. Most tests walk a table of
// cases, where the case's text is both the input and the failure label. The settings tests build a
// JSON table in memory, load it into a process-wide singleton and read it back through its values
// or static accessors. That singleton and the track table outlive a test, so they are unloaded
// around their use. LogCapture objects are created before a load so that the error lines it writes
// can be checked along with the values.
TEST(Formula, ReadsItsGrammarAndEvaluates) {
    // The three numbers stand for add + mult * x^exp. "5 - x" is therefore 5, -1, 1: the sign goes
    // into the multiplier, and a missing exponent is 1. A text with no x has multiplier 0.
    struct Case {
        const char* text;
        float add, mult, exp;
    } cases[] = {
        {"10 + 2x^1.5", 10, 2, 1.5f},
        {"5 - x", 5, -1, 1},
        {"-2x", 0, -2, 1},
        {"25", 25, 0, 1},
        {"2+3x^2", 2, 3, 2},
        {"10-x", 10, -1, 1},
        {"-0.5x^1.5", 0, -0.5f, 1.5f},
        {"x", 0, 1, 1},
        {"7", 7, 0, 1},
        {"", 0, 0, 1},
        {" 3x ", 0, 3, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Formula(c.text), Formula(c.add, c.mult, c.exp)) << c.text;
    }
    // At 2 the full formula gives 2 + 3 * 2^2 = 14, while the linear reading leaves out the
    // exponent and gives 2 + 3 * 2 = 8.
    const Formula f("2+3x^2");
    EXPECT_FLOAT_EQ(f.Evaluate(2), 14);
    EXPECT_FLOAT_EQ(f.EvaluateLinearly(2), 8);
    EXPECT_FLOAT_EQ(Formula("x").Evaluate(40), 40);
    EXPECT_TRUE(Formula("5").NonZero());
    EXPECT_FALSE(Formula("").NonZero());
    // A blank multiplier is 1, as for the bare "x" above, whereas a wholly empty formula has
    // multiplier 0 and so counts as zero.
    EXPECT_EQ(Formula::ParseMult(" "), 1.0f);
    EXPECT_EQ(Formula::ParseMult("2.5"), 2.5f);
    // Refused: a constant part that is no number, an upper-case X read as a constant, nothing
    // after the sign, a missing exponent.
    for (const char* bad : {"2x + 10", "2X", "abc", "3+", "x^", "x^y", "5 -"}) {
        // The braces matter: with parentheses the statement would declare a new variable named bad
        // and the text would not be parsed at all.
        EXPECT_THROW(Formula{bad}, OrvCore::RJException) << bad;
    }
}

// ---- the settings table ----------------------------------------------------------------------------

class SettingsTable : public ::testing::Test {
protected:
    // The table is a singleton, so rows left by an earlier test would still be there; unloading on
    // both sides keeps the tests independent of their order.
    SettingsTable() { RacingGameSettingsData::Instance().Unload(); }
    ~SettingsTable() override { RacingGameSettingsData::Instance().Unload(); }

    // Rows writes these keys into each table because they have no default to fall back on:
    // BadFilesAreDataErrors shows a load failing when QTEStatDiffRange is left out.
    static constexpr const char* kVectors[] = {
        "AheadRubberbandRange", "BehindRubberbandRange", "QTEStatDiffRange",
        "CorneringQTEResults",  "JumpQTEResults",        "QteGreenSizes",
        "QteYellowSizes",       "AITurboUseExponent",    "StartLineSpeeds"};

    // Every vector key with "1,2,3", then the extra rows (JSON objects, comma-separated), skipping
    // the vector key named in without.
    static std::string Rows(const std::string& extra = "", const std::string& without = "") {
        std::string rows;
        for (const char* key : kVectors) {
            if (key != without) {
                // The comma depends on whether any row was written, not on the position in the
                // list, so leaving out the first key does not produce a leading comma.
                rows += std::string(rows.empty() ? "" : ",") + R"({"Parameter":")" + key +
                        R"(","Value":"1,2,3"})";
            }
        }
        // At most one vector key is skipped, so rows is not empty here and the comma before extra
        // always follows a row.
        return "[" + rows + (extra.empty() ? "" : "," + extra) + "]";
    }
    // Unloads first so that a test can load many tables in a row, each starting from nothing
    // rather than from the previous case's values.
    static void Load(const std::string& text) {
        RacingGameSettingsData::Instance().Unload();
        RacingGameSettingsData::Instance().Load(text);
    }
};

// Only the vector keys have rows here, so the other values come from the table's own defaults. The
// shared text "1,2,3" also shows that a two-component range takes the first two numbers and drops
// the third.
TEST_F(SettingsTable, DefaultsApplyToEveryKeyLeftOut) {
    Load(Rows());
    const auto& s = RacingGameSettingsData::Instance().Settings();
    EXPECT_EQ(s.QteTime, 0.0f);
    EXPECT_EQ(s.CarGravity, 0.0f);
    EXPECT_EQ(s.StartingPositionSpacing, 8.0f);
    EXPECT_EQ(s.CornerSteerAmount, 0.6f);
    EXPECT_EQ(s.AirSteerAmount, 0.4f);
    EXPECT_EQ(s.TutorialStartingTurboAmount, 1.0f);
    EXPECT_EQ(s.NumFrontEndRacers, 2);
    EXPECT_FALSE(s.EnableCameraTriggers);
    EXPECT_EQ(s.HomeScreenBGTrack, "");
    EXPECT_EQ(s.HomeScreenBGTrackProps, "");
    // The default formula is 0 + 0x^1, which evaluates to 0 for any stat.
    EXPECT_EQ(s.TopSpeedFormula, Formula(0, 0, 1));
    EXPECT_EQ(s.AccelerationFormula, Formula(0, 0, 1));
    EXPECT_EQ(s.CarSteeringLateralSpeed, Formula(0, 0, 1));
    EXPECT_EQ(s.AheadRubberbandRange, (Engine::Vector2{1, 2}));
    EXPECT_EQ(s.StartLineSpeeds, (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(RacingGameSettingsData::NumFrontEndRacers(), 2);
}

// The same setting may be written as JSON text, number or boolean and is converted by the kind of
// the field. Empty text keeps the default (8 for the spacing), while an unreadable word gives 0
// for a float, and an int rounds 2.5 to 3.
TEST_F(SettingsTable, ValuesReadByTheirKind) {
    struct Case {
        std::string row;
        std::function<bool(const RacingGameSettingsData::Values&)> holds;
        // Besides labelling failures, this text picks out the one case that must log an error, so
        // rewording "a word: 0" means changing the comparison in the loop too.
        const char* what;
    } cases[] = {
        {R"({"Parameter":"QteTime","Value":"1.5"})", [](const auto& s) { return s.QteTime == 1.5f; },
         "float text"},
        {R"({"Parameter":"QteTime","Value":2})", [](const auto& s) { return s.QteTime == 2.0f; },
         "float number"},
        {R"({"Parameter":"StartingPositionSpacing","Value":""})",
         [](const auto& s) { return s.StartingPositionSpacing == 8.0f; }, "empty: the default"},
        {R"({"Parameter":"StartingPositionSpacing","Value":"fast"})",
         [](const auto& s) { return s.StartingPositionSpacing == 0.0f; }, "a word: 0"},
        {R"({"Parameter":"NumFrontEndRacers","Value":2.5})",
         [](const auto& s) { return s.NumFrontEndRacers == 3; }, "int halves up"},
        {R"({"Parameter":"EnableCameraTriggers","Value":"1"})",
         [](const auto& s) { return s.EnableCameraTriggers; }, "bool text 1"},
        {R"({"Parameter":"EnableCameraTriggers","Value":1})",
         [](const auto& s) { return s.EnableCameraTriggers; }, "bool number 1"},
        {R"({"Parameter":"EnableCameraTriggers","Value":true})",
         [](const auto& s) { return s.EnableCameraTriggers; }, "bool true"},
        {R"({"Parameter":"EnableCameraTriggers","Value":"0"})",
         [](const auto& s) { return !s.EnableCameraTriggers; }, "bool text 0"},
        {R"({"Parameter":"TopSpeedFormula","Value":"10 + 2x^1.5"})",
         [](const auto& s) { return s.TopSpeedFormula == Formula(10, 2, 1.5f); }, "formula"},
        {R"({"Parameter":"HomeScreenBGTrack","Value":"track_loop"})",
         [](const auto& s) { return s.HomeScreenBGTrack == "track_loop"; }, "text"},
        {R"({"Parameter":"NoSuchSetting","Value":"7"})", [](const auto& s) { return s.QteTime == 0.0f; },
         "an unknown name is ignored"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        Load(Rows(c.row));
        EXPECT_TRUE(c.holds(RacingGameSettingsData::Instance().Settings())) << c.what;
        // Checks both directions: the unreadable word must log an error, and the other cases, the
        // unknown parameter included, must log none.
        EXPECT_EQ(log.Count(Engine::LogType::Error) > 0, std::string(c.what) == "a word: 0") << c.what;
    }
    // Components missing from the text are 0, those beyond the third are dropped, and spaces
    // around the numbers are ignored: "4" reads as (4, 0, 0).
    struct VectorCase {
        const char* text;
        Engine::Vector3 expected;
    } vectors[] = {{"0.5,0.8", {0.5f, 0.8f, 0}},
                   {"0.5,0.8,1,2", {0.5f, 0.8f, 1}},
                   {"4", {4, 0, 0}},
                   {" 1 , 2 , 3 ", {1, 2, 3}}};
    for (const VectorCase& v : vectors) {
        // The standard StartLineSpeeds row is left out so that the case's own row is the single
        // one with that name.
        Load(Rows(std::string(R"({"Parameter":"StartLineSpeeds","Value":")") + v.text + "\"}",
                  "StartLineSpeeds"));
        EXPECT_EQ(RacingGameSettingsData::StartLineSpeeds(), v.expected) << v.text;
    }
    // A minus sign at the start of a component belongs to the number and is not taken for a
    // separator.
    Load(Rows(R"({"Parameter":"QTEStatDiffRange","Value":"-10,10"})", "QTEStatDiffRange"));
    EXPECT_EQ(RacingGameSettingsData::QTEStatDiffRange(), (Engine::Vector2{-10, 10}));
}

// Unlike an unreadable float, which falls back to 0, these make the whole load throw: missing,
// empty or malformed vectors, a repeated parameter, an int that is a word, and a formula outside
// the grammar.
TEST_F(SettingsTable, BadFilesAreDataErrors) {
    struct Case {
        std::string text;
        const char* what;
    } cases[] = {
        {"[]", "an empty file (would race at top speed 0)"},
        {Rows("", "QTEStatDiffRange"), "a vector key missing"},
        {Rows(R"({"Parameter":"QTEStatDiffRange","Value":""})", "QTEStatDiffRange"), "a vector key empty"},
        {Rows(R"({"Parameter":"QTEStatDiffRange","Value":"-10,ten"})", "QTEStatDiffRange"),
         "a word in a vector"},
        {Rows(R"({"Parameter":"QteTime","Value":1},{"Parameter":"QteTime","Value":2})"), "a parameter twice"},
        {Rows(R"({"Parameter":"NumFrontEndRacers","Value":"two"})"), "an int that is no number"},
        {Rows(R"({"Parameter":"TopSpeedFormula","Value":"2x + 10"})"), "a formula of no known form"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        // Any exception type passes here; the two tests below look at the message as well.
        EXPECT_ANY_THROW(Load(c.text)) << c.what;
    }
}

// The settings that size a list or a loop (the turbo button's pips, the home screen's karts) load
// up to their bounds; beyond them the load fails naming the parameter. A float that does not read
// (NaN, beyond a float) is 0 with an error, as every unreadable setting.
TEST_F(SettingsTable, SettingsThatSizeListsHaveBounds) {
    // Refused means the load throws and the table stays unloaded; ReadAsZero means it succeeds
    // with the value 0 and logs an error.
    enum Outcome { Loads, Refused, ReadAsZero };
    // Both bounds are inclusive: 0 to 10 for MaxTurboAmount and 1 to 8 for NumFrontEndRacers. The
    // size of a number decides which path it takes: 1e30 fits a float, so it reaches the range
    // check and is refused, while 1e39 is beyond the largest float (about 3.4e38) and is read as
    // 0.
    const struct {
        const char* param;
        const char* value; // the row's Value, as JSON
        Outcome outcome;
    } cases[] = {
        {"MaxTurboAmount", "0", Loads},
        {"MaxTurboAmount", "2.5", Loads},
        {"MaxTurboAmount", "10", Loads},
        {"MaxTurboAmount", "11", Refused},
        {"MaxTurboAmount", "10.5", Refused},
        {"MaxTurboAmount", "1e30", Refused},
        {"MaxTurboAmount", "-1", Refused},
        {"MaxTurboAmount", "-1e30", Refused},
        {"MaxTurboAmount", "\"NaN\"", ReadAsZero},
        {"MaxTurboAmount", "1e39", ReadAsZero},
        {"NumFrontEndRacers", "1", Loads},
        {"NumFrontEndRacers", "8", Loads},
        {"NumFrontEndRacers", "9", Refused},
        {"NumFrontEndRacers", "0", Refused},
        {"NumFrontEndRacers", "-1", Refused},
        {"NumFrontEndRacers", "100000000", Refused},
        {"NumFrontEndRacers", "2147483647", Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " " + c.value);
        Engine::LogCapture log;
        // The value goes in without added quotes, so a case chooses between a JSON number and a
        // JSON string by carrying its own escaped quotes.
        const std::string text =
            Rows(std::string(R"({"Parameter":")") + c.param + R"(","Value":)" + c.value + "}");
        if (c.outcome == Refused) {
            // A try block is used instead of a throw macro because the message is examined too;
            // reaching the line after Load means nothing was thrown.
            try {
                Load(text);
                ADD_FAILURE() << "loaded";
            } catch (const OrvCore::ArgumentException& e) {
                EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.param + "\" must be between"),
                          std::string::npos)
                    << e.what();
            }
            // A refused table must not count as loaded, or later readers would take values from a
            // half-read file.
            EXPECT_FALSE(RacingGameSettingsData::Instance().IsLoaded());
            continue;
        }
        EXPECT_NO_THROW(Load(text));
        EXPECT_TRUE(RacingGameSettingsData::Instance().IsLoaded());
        // The error must appear exactly when the value was replaced by 0, so a value within bounds
        // has to load without one.
        EXPECT_EQ(log.Count(Engine::LogType::Error) > 0, c.outcome == ReadAsZero);
        if (c.outcome == ReadAsZero) {
            EXPECT_EQ(RacingGameSettingsData::MaxTurboAmount(), 0.0f);
        }
    }
}

// A value with which no race could finish: the tutorial's speed factor that stops its karts is
// refused naming the parameter; a quick-time window out of range is raced at the nearest one a
// race can run with, and logged as a data error. 0, the table's own default, starts no QTE.
TEST_F(SettingsTable, ValuesNoRaceFinishesWithAreRefusedOrRacedAtTheNearestThatDoes) {
    // The cases put QteTime in the range 0 to 5, both ends allowed: 5.5 is raced as 5 and -0.001
    // as 0. TutorialSpeedMod has to be above -1: -0.5 is kept as it stands, while -1 itself is
    // refused.
    struct Case {
        const char* parameter;
        const char* value; // the row's "Value" as it stands in the file
        bool refused;
        float read;  // the value raced when not refused
        bool logged; // a data error line names the parameter
    } cases[] = {
        {"QteTime", "1", false, 1, false},
        {"QteTime", "0", false, 0, false},
        {"QteTime", "5", false, 5, false},
        {"QteTime", "-1", false, 0, true},
        {"QteTime", "-0.001", false, 0, true},
        {"QteTime", "5.5", false, 5, true},
        {"QteTime", "1e30", false, 5, true},
        {"QteTime", "\"1e30\"", false, 5, true},
        // Text that is no finite number: the reader's 0, logged by the reader.
        {"QteTime", "\"NaN\"", false, 0, false},
        {"QteTime", "\"1e39\"", false, 0, false},
        {"TutorialSpeedMod", "-0.5", false, -0.5f, false},
        {"TutorialSpeedMod", "3", false, 3, false},
        {"TutorialSpeedMod", "-1", true, 0, false},
        {"TutorialSpeedMod", "-2", true, 0, false},
        {"TutorialSpeedMod", "\"-1\"", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " " + c.value);
        Engine::LogCapture log;
        const std::string text =
            Rows(std::string(R"({"Parameter":")") + c.parameter + R"(","Value":)" + c.value + "}");
        if (c.refused) {
            try {
                Load(text);
                ADD_FAILURE() << "loaded";
            } catch (const std::exception& e) {
                // The parameter is searched for with its quotes, so the message has to name the
                // exact key and not just a longer word that contains it.
                EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.parameter + "\""),
                          std::string::npos)
                    << e.what();
            }
            // The load threw, so there are no settings to compare for this case.
            continue;
        }
        Load(text);
        const auto& s = RacingGameSettingsData::Instance().Settings();
        // Any parameter other than QteTime is compared with TutorialSpeedMod, so cases for a third
        // parameter need a further branch here.
        EXPECT_EQ(std::string(c.parameter) == "QteTime" ? s.QteTime : s.TutorialSpeedMod, c.read);
        // Looks for the range check's own line, beginning with the file name and parameter, and
        // not for errors in general. That is why "NaN" expects false although the reader logs it.
        EXPECT_EQ(
            log.Contains(std::string("DATA ERROR: db_RacingGameSettings.json: \"") + c.parameter + "\""),
            c.logged);
    }
}

TEST_F(SettingsTable, TheSampleTableLoads) {
    // The path starts from the source directory fixed at build time, so the test does not depend
    // on the directory it is run from.
    std::ifstream in(std::filesystem::path(QUILLFEN_SOURCE_DIR) /
                     "data/blueprints/db_RacingGameSettings.json");
    std::stringstream text;
    text << in.rdbuf();
    Load(text.str());
    // Formula(0, 1, 1) is plain x: the sample's top speed equals the stat put into it.
    EXPECT_EQ(RacingGameSettingsData::TopSpeedFormula(), Formula(0, 1, 1));
    EXPECT_EQ(RacingGameSettingsData::QTEStatDiffRange(), (Engine::Vector2{-10, 10}));
    EXPECT_GT(RacingGameSettingsData::CarGravity(), 0.0f);
}

// ---- small helpers ---------------------------------------------------------------------------------

TEST(MyExtensions, QuickTimeResultsAndRanges) {
    // The two successes have tiers of their own, 1 and 2; the remaining results, None included,
    // share tier 0 and the text "Fail".
    struct Case {
        QTEResult result;
        int tier;
        const char* text;
    } cases[] = {{QTEResult::None, 0, "Fail"},
                 {QTEResult::Fail_TooEarly, 0, "Fail"},
                 {QTEResult::Success_Yellow, 1, "Yellow"},
                 {QTEResult::Success_Green, 2, "Green"},
                 {QTEResult::Fail_TooLate, 0, "Fail"},
                 {QTEResult::Fail_Interrupted, 0, "Fail"}};
    for (const Case& c : cases) {
        EXPECT_EQ(MyExtensions::SuccessTier(c.result), c.tier);
        EXPECT_EQ(MyExtensions::DisplayString(c.result), c.text);
    }
    // Both ends belong to the range, so 2 and 5 are inside and the first value tried past 5 is
    // outside.
    EXPECT_TRUE(MyExtensions::RangeContains({2, 5}, 5));
    EXPECT_TRUE(MyExtensions::RangeContains({2, 5}, 2));
    EXPECT_FALSE(MyExtensions::RangeContains({2, 5}, 5.0001f));
    EXPECT_EQ(MyExtensions::Squared(-3), 9.0f);
    EXPECT_EQ(MyExtensions::Average({2, 5}), 3.5f);
    EXPECT_EQ(MyExtensions::ZeroY({1, 2, 3}), (Engine::Vector3{1, 0, 3}));
    EXPECT_TRUE(MyExtensions::IsFrontWheel(ZUProto::RacingGameVehicle::WheelPosition::LeftFront));
    EXPECT_FALSE(MyExtensions::IsFrontWheel(ZUProto::RacingGameVehicle::WheelPosition::RightBack));
    EXPECT_EQ(MyExtensions::ToStringPrecise({1.5f, -2, 0.1f}), "(1.5, -2, 0.1)");

    // Back reads the last element and leaves it in place, while PopBack removes it. The list is
    // drained on purpose, so the last two checks see an empty list and get an int's default, 0,
    // instead of undefined behaviour.
    std::vector<int> list{4, 7};
    EXPECT_EQ(MyExtensions::Back(list), 7);
    EXPECT_EQ(MyExtensions::PopBack(list), 7);
    EXPECT_EQ(MyExtensions::PopBack(list), 4);
    EXPECT_EQ(MyExtensions::PopBack(list), 0) << "empty: the default value";
    EXPECT_EQ(MyExtensions::Back(list), 0);
    EXPECT_TRUE(MyExtensions::Contains(std::vector<std::string>{"a", "b"}, "b"));
    EXPECT_FALSE(MyExtensions::Contains(std::vector<std::string>{"a", "b"}, "c"));
}

TEST(MyExtensions, DrawsTakeTheirStreamAndKeepTheirBounds) {
    // The fixed seed makes the draws the same on each run, so the checks below that depend on
    // chance cannot pass one time and fail the next.
    Engine::RandomStream rng(11);
    std::set<int> indices;
    bool low = false, high = false;
    // Each end check accepts a thousandth of the range, so 20000 draws should hit it about 20
    // times; with an even spread, missing it altogether has a chance near 2 in a billion.
    for (int i = 0; i < 20000; ++i) {
        EXPECT_TRUE(MyExtensions::RollChance(1.0f, rng)) << "a sure chance never fails";
        ASSERT_FALSE(MyExtensions::RollChance(0.0f, rng)) << "chance rolls draw in [0, 1): 0 never succeeds";
        const float r = MyExtensions::Random({2, 3}, rng);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 3.0f);
        low = low || r < 2.001f;
        high = high || r > 2.999f;
        indices.insert(MyExtensions::RandomIndex(std::vector<int>{1, 2, 3}, rng));
    }
    EXPECT_TRUE(low && high) << "both ends of a range are reachable";
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2})) << "the top of an index range is excluded";
    // For an empty list the index is 0, which is not a valid position, so a caller has to check
    // for emptiness before using it.
    EXPECT_EQ(MyExtensions::RandomIndex(std::vector<int>{}, rng), 0);
    EXPECT_FALSE(MyExtensions::RandomElement(std::vector<int>{}, rng));
    // Two streams with the same seed act as a draw counter: had picking from one element used a
    // draw, a would be one step ahead of b and the next numbers would differ.
    Engine::RandomStream a(3), b(3);
    EXPECT_EQ(MyExtensions::RandomElement(std::vector<int>{9}, a), 9);
    EXPECT_EQ(a.NextUInt(), b.NextUInt()) << "a single element is taken without a draw";
}

TEST(RacingGameUtils, AnglesSumsAndSigns) {
    // Whole turns are added or removed until the angle lies between -180 and 180: 725 - 720 = 5
    // and -190 + 360 = 170. Both ends are kept as they are, so 540 becomes 180 but -540 becomes
    // -180.
    struct Angle {
        float in, out;
    } angles[] = {{540, 180}, {-190, 170}, {360, 0}, {180, 180}, {-180, -180}, {725, 5}, {-540, -180}};
    for (const Angle& a : angles) {
        EXPECT_FLOAT_EQ(RacingGameUtils::NormalizeDegrees(a.in), a.out) << a.in;
    }
    // A value so large that a turn is below its precision still comes back in range.
    const float huge = RacingGameUtils::NormalizeDegrees(1e30f);
    EXPECT_GE(huge, -180.0f);
    EXPECT_LE(huge, 180.0f);

    // The second argument is how many elements to take from the front, with -1 for the whole list:
    // a count of 2 averages (2 + 4) / 2 = 3. A count of 0 gives 0 instead of dividing by zero.
    const std::vector<float> values{2, 4, 6};
    EXPECT_EQ(RacingGameUtils::CalcAverage(&values, -1), 4.0f);
    EXPECT_EQ(RacingGameUtils::CalcAverage(&values, 2), 3.0f);
    EXPECT_EQ(RacingGameUtils::CalcAverage(&values, 0), 0.0f);
    EXPECT_EQ(RacingGameUtils::CalcSum(&values, -1), 12.0f);
    EXPECT_EQ(RacingGameUtils::CalcSum(&values, 1), 2.0f);
    // A null list counts as empty even when a count is asked for, but a count beyond the end of a
    // real list throws.
    EXPECT_EQ(RacingGameUtils::CalcSum(nullptr, 2), 0.0f);
    EXPECT_EQ(RacingGameUtils::CalcAverage(nullptr, 2), 0.0f);
    EXPECT_THROW(RacingGameUtils::CalcSum(&values, 4), std::out_of_range);
    const float array[] = {1, 2};
    EXPECT_EQ(RacingGameUtils::CalcSum(std::span<const float>(array), -1), 3.0f);
    EXPECT_EQ(RacingGameUtils::Sign(0), 0.0f);
    EXPECT_EQ(RacingGameUtils::Sign(-0.1f), -1.0f);
    EXPECT_EQ(RacingGameUtils::Sign(7), 1.0f);
}

// The bumps' yaw is the y of the rotation's Euler angles, bit for bit: kart-like turns, turns
// with pitch and roll, the steep pitches that take the other formula, and a spread of rotations.
TEST(RacingGameUtils, YawIsTheEulerAnglesYBitForBit) {
    // Hand-picked edge cases come first. The last is the identity turn with the sign of w flipped,
    // which is the same rotation but sends other signs into the angle formula.
    std::vector<Engine::Quaternion> rotations = {
        Engine::Quaternion::identity(),
        Engine::Quaternion::Euler(0, 90, 0),
        Engine::Quaternion::Euler(0, 180, 0),
        Engine::Quaternion::Euler(0, -0.001f, 0),
        Engine::Quaternion::Euler(12, 200, -7),
        Engine::Quaternion::Euler(90, 45, 0),
        Engine::Quaternion::Euler(-89.9f, 300, 10),
        Engine::Quaternion::LookRotation({0.3f, 0.05f, -1}),
        Engine::Quaternion{0, 0, 0, -1},
    };
    std::uint32_t seed = 12345;
    // A small generator of its own keeps the rotations identical from run to run. The unsigned
    // product wraps at 2^32, and the upper 24 bits divided by 2^24 give a value from 0 up to but
    // not including 1, which a float holds exactly.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 2000; ++i) {
        // The first of each pair stays within 10 degrees of pitch and roll, like a kart on a
        // track; the second may point anywhere. That adds 4000 rotations to the nine above.
        rotations.push_back(Engine::Quaternion::Euler(next() * 20 - 10, next() * 720 - 360, next() * 20 - 10));
        rotations.push_back(Engine::Quaternion::Euler(next() * 360, next() * 360, next() * 360));
    }
    for (const Engine::Quaternion& q : rotations) {
        const float yaw = RacingGameUtils::YawDegrees(q), euler = q.eulerAngles().y;
        // Comparing the bits is stricter than comparing floats, since 0 and -0 are equal as
        // numbers but differ here.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(yaw), std::bit_cast<std::uint32_t>(euler))
            << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
}

TEST(RaceRandomStreams, RulesNeverShareAStreamWithPresentation) {
    // Both sets get the same arguments, but only the first has presentation draws mixed in. If
    // those touched the race or kart streams, the second set's numbers would drift from the
    // recorded ones.
    ZUProto::RaceRandomStreams first(7, 1, 4), second(7, 1, 4);
    std::vector<std::uint32_t> race, kart2;
    for (int i = 0; i < 50; ++i) {
        race.push_back(first.Race().NextUInt());
        kart2.push_back(first.Kart(2).NextUInt());
        first.Presentation().NextUInt(); // presentation draws in between
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(second.Race().NextUInt(), race[std::size_t(i)]);
        EXPECT_EQ(second.Kart(2).NextUInt(), kart2[std::size_t(i)]);
    }
    // Each role, match and run seed gives its own stream.
    std::set<int> seeds;
    for (int run : {7, 8}) {
        for (int match : {1, 2}) {
            for (int role = 0; role < 6; ++role) {
                seeds.insert(ZUProto::RaceRandomStreams::SeedFor(run, match, role));
            }
        }
    }
    EXPECT_EQ(seeds.size(), 24u);
    EXPECT_EQ(first.KartCount(), 4);
    // With four karts the valid indices are 0 to 3; one past the end and a negative index both
    // throw.
    EXPECT_THROW(first.Kart(4), std::out_of_range);
    EXPECT_THROW(first.Kart(-1), std::out_of_range);
}

// ---- the scene settings fixture --------------------------------------------------------------------

TEST(RacingGameSettings, TheFixtureSetsEveryFieldToItsDefault) {
    Engine::Testing::World world;
    // The component types have to be registered before the factory builds the prefab, which refers
    // to its component by type.
    ZUProto::RegisterRacingComponentTypes();
    std::ifstream in(
        std::filesystem::path(QUILLFEN_SOURCE_DIR) /
        "data/content/bundles/main/qf_resources/assets/_hirez/resources/racing/racinggamesettings.prefab");
    std::stringstream text;
    text << in.rdbuf();
    const Engine::Json::Value doc = Engine::Json::Parse(text.str());
    // The raw fields are kept next to the built object because the object alone cannot tell a
    // field that was set to its default from one that is absent.
    const Engine::Json::Object& fields = doc.at("components").as_array().at(0).at("fields").as_object();
    Engine::GameObject* built = Engine::ComponentFactory::Build(doc, "settings fixture");
    const auto* fixture = built->GetComponent<ZUProto::RacingGameSettings>();
    ASSERT_TRUE(fixture);
    // A plain instance outside any scene object, used just for the initial values of its fields.
    const ZUProto::RacingGameSettings defaults;
    int count = 0;
// Expanded once for each setting in the component's list: the name must be a key in the prefab and
// the built value must equal the default. A setting added to that list without a prefab entry
// therefore fails here under its own name.
#define QF_CHECK_SETTING(type, name, fallback)                                                               \
    EXPECT_TRUE(fields.contains(#name)) << #name;                                                            \
    EXPECT_EQ(fixture->name, defaults.name) << #name;                                                        \
    ++count;
    QF_RACING_SCENE_SETTINGS(QF_CHECK_SETTING)
#undef QF_CHECK_SETTING
    EXPECT_EQ(std::size_t(count), fields.size()) << "no field the component lacks";
    // The curves a kart starting from standstill needs.
    EXPECT_GT(fixture->FullAccelerationCurve.Evaluate(0), 0.0f);
    // The slowdown curve has to return its input at the midpoint, 0.5 for 0.5.
    EXPECT_FLOAT_EQ(fixture->CorneringSlowdownCurve.Evaluate(0.5f), 0.5f);
}

// ---- the track rows --------------------------------------------------------------------------------

TEST(BattleBackgroundData, TemplatesDifficultyAndTheRowCheck) {
    // The track table is a singleton as well; it has no fixture here, so the test unloads it by
    // hand at both ends.
    BattleBackgroundDataManager& table = BattleBackgroundDataManager::Instance();
    table.Unload();
    Engine::LogCapture log;
    // "One" has a single prefab, "Two" adds a props prefab as its second entry, and "Bare" has
    // none. A row without a main prefab is reported but still kept, so GetData finds it below.
    table.Load(std::optional<std::string>(R"([{"id":"One","prfbs":["track_a"]},
        {"id":"Two","nm":"!!TWO","prfbs":["track_b","track_b_props"],"diff":3},
        {"id":"Bare"}])"));
    const BattleBackgroundData* one = table.GetData("One");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->MainPrefab(), "track_a");
    EXPECT_FALSE(one->PropPrefab());
    EXPECT_EQ(one->Difficulty(), 1) << "no \"diff\": 1";
    const BattleBackgroundData* two = table.GetData("Two");
    EXPECT_EQ(two->PropPrefab(), "track_b_props");
    EXPECT_EQ(two->Difficulty(), 3);
    EXPECT_EQ(two->Name(), "!!TWO");
    EXPECT_FALSE(table.GetData("Bare")->MainPrefab());
    EXPECT_TRUE(log.Contains("DATA ERROR: No main track prefab set for: Bare"));
    EXPECT_FALSE(log.Contains("set for: One"));
    table.Unload();
}

} // namespace
