// The basketball parameter sets and battle parameters read from their tables: defaults, clamps,
// the list parameters with their bad entries, and the run score of a meter's fill.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "core/data/TableInstance.h"
#include "engine/platform/Files.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"
#include "teams/court/SportsAbilityData.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "server/HXSettings.h"
#include "support/TableRows.h"

namespace {

// Counts messages, not occurrences: a message holding the text twice still adds one. The match is
// a plain substring search, so a text ending in "_Collapse" also matches messages about
// "_Collapse2".
int Lines(const Engine::LogCapture& log, std::string_view text) {
    int n = 0;
    for (const auto& line : log.lines) {
        n += line.message.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

using Set = PrototypeParamsDataManager::ParamSet;
using Type = PrototypeParamsDataManager::ParamSetType;

// Both tables are singletons that outlive a test, so TearDown unloads them to keep one test's rows
// out of the next. The world is a member, so it is there before Load runs and is destroyed after
// TearDown.
class ParamSets : public ::testing::Test {
protected:
    void TearDown() override {
        PrototypeParamsDataManager::Instance().Unload();
        PassiveAbilityDataManager::Instance().Unload();
    }
    // The table from (id, value) rows.
    const PrototypeParamsDataManager& Load(const std::vector<std::pair<std::string, std::string>>& rows) {
        // Builds the JSON array by hand. Ids and values go in unescaped, so a quote or backslash
        // in either would break the text.
        std::string text = "[";
        for (const auto& [id, v] : rows) {
            // The text is longer than the opening bracket once a row has been added, which is what
            // puts commas between rows and none before the first. The pair TurnCount_Collapse, 0
            // becomes {"id": "TurnCount_Collapse", "v": "0"}: every value reaches the table as a
            // string, numbers and bools included.
            text += std::string(text.size() > 1 ? "," : "") + R"({"id": ")" + id + R"(", "v": ")" + v + "\"}";
        }
        TableRows::Reload(PrototypeParamsDataManager::Instance(), text + "]");
        // Returns the singleton itself, so sets taken from it stay usable until the next Load or
        // the unload in TearDown.
        return PrototypeParamsDataManager::Instance();
    }
    Engine::Testing::World world;
};

TEST_F(ParamSets, AnEmptyTableGivesFourSetsOfDefaults) {
    const auto& table = Load({});
    EXPECT_EQ(table.GetParamSet(Type::None), nullptr);
    for (Type type : {Type::Collapse, Type::Collapse2, Type::Collapse3, Type::Collapse4}) {
        const Set* set = table.GetParamSet(type);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->TurnCount, 5);
        EXPECT_EQ(set->GameClockTotalSeconds, 120);
        EXPECT_EQ(set->OvertimeClockTotalSeconds, 90);
        EXPECT_TRUE(set->UseShotClock);
        EXPECT_TRUE(set->UseSinglePossessionGamePlay);
        EXPECT_FLOAT_EQ(set->MomentumLossEveryTurn, 0.1f);
        EXPECT_FLOAT_EQ(set->OffenseBarStartingPercent, 0.2f);
        EXPECT_EQ(set->PointsPerSecond, (std::array<float, 2>{.035f, .035f}));
        ASSERT_EQ(set->KeyMomentsToPlay.size(), 5u);
        EXPECT_EQ(set->KeyMomentsToPlay[2].startTime, 2100);
        // The end is derived from the start: 2100 plus a length of 24.
        EXPECT_EQ(set->KeyMomentsToPlay[2].endTime(), 2124);
        EXPECT_TRUE(set->KeyMomentsToPlay[2].offenseOrDefense);
        EXPECT_FALSE(set->KeyMomentsToPlay[1].offenseOrDefense);
        ASSERT_EQ(set->ScoringRuns.size(), 6u);
        EXPECT_EQ(set->ScoringRunTeam.MaxPoints, 30);
        EXPECT_TRUE(set->GamePeriodsToPlay.empty());
    }
}

TEST_F(ParamSets, ClampsAndTheirSetsSuffixes) {
    // A key is the parameter's name plus the set's suffix, so the two sets can be given different
    // values in one load. Anything a set has no row for keeps its default.
    const auto& table = Load({{"TurnCount_Collapse", "0"},
                              {"TurnCount_Collapse2", "-3"},
                              {"TimeLimit_Collapse", "0.5"},
                              {"MomentumLossEveryTurn_Collapse", "250"},
                              {"MomentumLossEveryTurn_Collapse2", "-5"},
                              {"OffenseBarStartingPercent_Collapse", "35.5"},
                              {"UseShotClock_Collapse2", "FALSE"},
                              {"GameClockTotalSeconds", "60"}});
    const Set& one = *table.GetParamSet(Type::Collapse);
    const Set& two = *table.GetParamSet(Type::Collapse2);
    EXPECT_EQ(one.TurnCount, 1);
    // Zero and a negative count both end up at the lower bound of 1.
    EXPECT_EQ(two.TurnCount, 1);
    EXPECT_FLOAT_EQ(one.TimeLimit, 1);
    // The table holds percents and the set holds fractions: 250 becomes 2.5 and is cut to 1, while
    // -5 in the other set is raised to 0.
    EXPECT_FLOAT_EQ(one.MomentumLossEveryTurn, 1);
    EXPECT_FLOAT_EQ(two.MomentumLossEveryTurn, 0);
    EXPECT_FLOAT_EQ(one.OffenseBarStartingPercent, 0.2f) << "not a whole number: the default";
    EXPECT_TRUE(one.UseShotClock);
    // The bool text is read whatever its case, and turning the clock off in the second set leaves
    // the first at its default of true.
    EXPECT_FALSE(two.UseShotClock);
    EXPECT_EQ(one.GameClockTotalSeconds, 120) << "a key without a set's suffix belongs to no set";
}

TEST_F(ParamSets, ListParametersKeepTheirGoodEntriesAndLogTheRest) {
    // The capture has to exist before Load, because the data errors are logged while the rows are
    // read.
    Engine::LogCapture log;
    const auto& table = Load({{"GamePeriodsToPlay_Collapse", "4, x, 0,"},
                              {"PointsPerSecond_Collapse", ".05"},
                              {"ScoringRuns_Collapse", "50:2, 0:-6"},
                              {"KeyMomentsToPlay_Collapse", "2100:Offense:24, 600:d:12, 5:x:3, 7:o"},
                              {"ConsumableIDs_Collapse", " Shot_1 , Shot_2"},
                              {"PointsPerSecond_Collapse2", ".030, .035, .9"}});
    const Set& set = *table.GetParamSet(Type::Collapse);
    EXPECT_EQ(set.GamePeriodsToPlay, std::vector<int>{4});
    // The two errors are for x, which is no number, and 0, which is not positive. The empty piece
    // after the last comma is skipped without an error.
    EXPECT_EQ(Lines(log, "DATA ERROR: game period is not a positive integer"), 2);
    EXPECT_FLOAT_EQ(set.PointsPerSecond[0], 0.05f);
    // A single value fills the first slot and leaves the second at 0, not at the default of .035.
    EXPECT_FLOAT_EQ(set.PointsPerSecond[1], 0);
    // The count of 1 also covers the second set, whose suffix contains this text: its surplus
    // third value logs no such error.
    EXPECT_EQ(Lines(log, "DATA ERROR: points per second isn't valid:_Collapse"), 1);
    ASSERT_EQ(set.ScoringRuns.size(), 2u);
    // The row lists 50:2 before 0:-6, so the runs come out sorted by percent, not in the order
    // written.
    EXPECT_EQ(set.ScoringRuns[0].percent, 0);
    EXPECT_EQ(set.ScoringRuns[0].runScore, -6);
    // Dropped are 5:x:3, whose side is unknown, and 7:o, which has no length. The two that stay
    // are ordered by start time, so 600 comes before 2100, and the side may be a letter or a whole
    // word.
    ASSERT_EQ(set.KeyMomentsToPlay.size(), 2u);
    EXPECT_EQ(set.KeyMomentsToPlay[0].startTime, 600);
    EXPECT_FALSE(set.KeyMomentsToPlay[0].offenseOrDefense);
    EXPECT_EQ(Lines(log, "DATA ERROR: key moment data is invalid"), 2);
    EXPECT_EQ(set.ConsumableIDs, (std::vector<std::string>{"Shot_1", "Shot_2"}));
    EXPECT_FLOAT_EQ(table.GetParamSet(Type::Collapse2)->PointsPerSecond[0], 0.030f);
    EXPECT_FLOAT_EQ(table.GetParamSet(Type::Collapse2)->PointsPerSecond[1], 0.035f);
}

TEST_F(ParamSets, MilestonesStopAtTheFirstGapAndNeedAPercent) {
    // The passive abilities go in first because each milestone's id is looked up among them when
    // the parameter table loads.
    TableRows::Reload(PassiveAbilityDataManager::Instance(), R"([{"ID": "Boost_1"}])");
    Engine::LogCapture log;
    const auto& table = Load({{"MomentumMilestone1_Collapse", "Boost_1:50:User"},
                              {"MomentumMilestone3_Collapse", "Boost_1:80"},
                              {"MomentumMilestone1_Collapse2", "Missing_1"},
                              {"MomentumMilestone2_Collapse2", "Boost_1:abc:User"},
                              {"MomentumMilestone3_Collapse2", "Boost_1:150:Nobody"}});
    const Set& one = *table.GetParamSet(Type::Collapse);
    // Collapse has milestones 1 and 3 but no 2, so reading ends after the first and the 80 percent
    // entry is not taken.
    ASSERT_EQ(one.MomentumMilestones.size(), 1u);
    EXPECT_FLOAT_EQ(one.MomentumMilestones[0].percentNeeded, 0.5f);
    EXPECT_EQ(one.MomentumMilestones[0].team, MomentumMilestoneData::TeamType::User);
    EXPECT_NE(one.MomentumMilestones[0].passiveData, nullptr);
    const Set& two = *table.GetParamSet(Type::Collapse2);
    // A bad entry is not a gap: the first two rows exist but are dropped, and reading still goes
    // on to the third.
    ASSERT_EQ(two.MomentumMilestones.size(), 1u) << "no percent and an unreadable one are dropped";
    // 150 percent is cut to 1, and the unknown team name Nobody falls back to Both.
    EXPECT_FLOAT_EQ(two.MomentumMilestones[0].percentNeeded, 1);
    EXPECT_EQ(two.MomentumMilestones[0].team, MomentumMilestoneData::TeamType::Both);
    EXPECT_EQ(Lines(log, "DATA ERROR: momentum milestone effect is not a passive ability: Missing_1"), 1);
}

TEST_F(ParamSets, RunScoreOfAMetersFill) {
    const Set& set = *Load({}).GetParamSet(Type::Collapse);
    AbilityState meter;
    meter.MaxFillAmount = 10;
    // The fill is CostFilled over a maximum of 10, so 3.9 means 39 percent. The score moves in
    // steps and is not interpolated: 39 percent still gives -4, while 50 gives 2.
    const std::pair<float, int> cases[] = {{0, -6}, {5, 2}, {10, 10}, {3.9f, -4}, {7, 4}};
    for (const auto& [fill, score] : cases) {
        meter.CostFilled = fill;
        EXPECT_EQ(set.GetRunScore(meter), score) << fill;
    }
    Set none;
    // The meter still holds 7 of 10 from the last case, which scored 4 with the table's runs; a
    // Set built on its own gives 0.
    EXPECT_EQ(none.GetRunScore(meter), 0);
    EXPECT_TRUE(none.UseMomentum) << "a set made outside the table";
}

TEST(BattleParams, SubZoneFillsPackagesAndPutbacks) {
    Engine::Testing::World world;
    SportsBattleParamsDataManager* table = SportsBattleParamsDataManager::Sports();
    ASSERT_NE(table, nullptr);
    TableRows::Reload(*table, R"([{"id": "OffenseBarStartingPercentLeftMid", "v": "35"},
        {"id": "DefenseBarStartingPercentRightPerim", "v": "35.5"},
        {"id": "ODBPackage_PutbackAnims", "v": " Dunk , Tip,Layup "},
        {"id": "ODBPackage_EndOfGameDefeat", "v": "Sad"},
        {"id": "ODBPackage_ShotResolutionMiss", "v": "Clank, Rim"},
        {"id": "PutbackChance", "v": "15"}])");
    // The flag picks the offense or defense key and the sub zone completes it; 35 is a percent and
    // becomes 0.35.
    EXPECT_FLOAT_EQ(table->GetActionBarStartingPercent(true, BasketballSubZoneEnum::LeftMid), 0.35f);
    EXPECT_FLOAT_EQ(table->GetActionBarStartingPercent(true, BasketballSubZoneEnum::LeftPost), 0.2f);
    // As with the parameter sets, 35.5 is not a whole number, so the default of 0.2 stands.
    EXPECT_FLOAT_EQ(table->GetActionBarStartingPercent(false, BasketballSubZoneEnum::RightPerim), 0.2f);
    // None is no zone, so it yields 0 and not the 0.2 of a zone without a row.
    EXPECT_FLOAT_EQ(table->GetActionBarStartingPercent(true, BasketballSubZoneEnum::None), 0);
    EXPECT_EQ(table->PutbackAnims, (std::vector<std::string>{"Dunk", "Tip", "Layup"}));
    // Slot 2 belongs to the defeat row. Slots whose row is absent stay empty, as slot 0 shows.
    EXPECT_EQ(table->ODBPackageEOG[2], std::vector<std::string>{"Sad"});
    EXPECT_TRUE(table->ODBPackageEOG[0].empty());
    EXPECT_EQ(table->ODBShotResolutions[1], (std::vector<std::string>{"Clank", "Rim"}));
    EXPECT_TRUE(table->ODBShotResolutions[2].empty());
    EXPECT_EQ(table->PutbackChance, 15);
    // This test has no fixture to clean up after it, so it unloads the table itself.
    table->Unload();
}

TEST(SportsAbilityRows, SportsColumns) {
    Engine::Testing::World world;
    // The type must be set before the reload, since rows are created as that type while the table
    // loads. The sports manager then finds the rows loaded here through the ability manager.
    AbilityDataManager::Instance().SetTypeToInstantiate<SportsAbilityData>();
    TableRows::Reload(AbilityDataManager::Instance(), R"([
        {"ID": "Shot", "a1": "Jumper", "pts": 2.5, "mom": "0.25", "msr": "3", "anim2": "Fade"},
        {"ID": "Block", "pts": 0, "def": false},
        {"ID": "Odd", "pts": "2.4", "def": 1},
        {"ID": "Plain"}])");
    const auto* shot = SportsAbilityDataManager::Instance().GetData("Shot", true);
    ASSERT_NE(shot, nullptr);
    // Fractions round to the nearest whole number, with 2.5 going up to 3 and the text 2.4 further
    // down going to 2.
    EXPECT_EQ(shot->PointsValue, 3);
    EXPECT_FLOAT_EQ(shot->MomentumValue, 0.25f);
    EXPECT_TRUE(shot->HasMatchSizeReq());
    EXPECT_FALSE(shot->IsDefensive);
    std::vector<std::string> triggers;
    for (const std::string& t : shot->GetAnimTriggers()) {
        triggers.push_back(t);
    }
    // The a1 animation comes first and anim2 after it; columns the row leaves out add no empty
    // trigger, so Plain yields none at all.
    EXPECT_EQ(triggers, (std::vector<std::string>{"Jumper", "Fade"}));
    // A def of false does not make the row offensive: with 0 points it still counts as defensive,
    // as does Plain, which has neither column.
    EXPECT_TRUE(SportsAbilityDataManager::Instance().GetData("Block", true)->IsDefensive);
    const auto* odd = SportsAbilityDataManager::Instance().GetData("Odd", true);
    EXPECT_EQ(odd->PointsValue, 2);
    EXPECT_FALSE(odd->IsDefensive) << "the number 1 is no bool text";
    const auto* plain = SportsAbilityDataManager::Instance().GetData("Plain", true);
    EXPECT_TRUE(plain->IsDefensive);
    int count = 0;
    for (const std::string& t : plain->GetAnimTriggers()) {
        (void)t;
        ++count;
    }
    EXPECT_EQ(count, 0);
    // Puts the plain row type back so that later tests do not load sports rows.
    AbilityDataManager::Instance().SetTypeToInstantiate<AbilityData>();
    AbilityDataManager::Instance().Unload();
}

// A whole-number column whose value lies past the int range fails the row, as text that is no
// number does; the range's own ends still read.
TEST(SportsAbilityRows, AWholeNumberPastTheIntRangeFailsTheRow) {
    Engine::Testing::World world;
    AbilityDataManager& table = AbilityDataManager::Instance();
    // A destructor does the cleanup because a failed ASSERT returns from the test early. Declared
    // after the world, it runs while the world still exists.
    struct Restore {
        AbilityDataManager& table;
        ~Restore() {
            table.SetTypeToInstantiate<AbilityData>();
            table.Unload();
        }
    } restore{table};
    table.SetTypeToInstantiate<SportsAbilityData>();
    // The good row must stay last, as the checks after the loop read what it loaded. The text
    // 2147483647.5 fails because rounding it up gives 2147483648, one past the top.
    const struct {
        const char* row;
        bool fails;
    } cases[] = {
        {R"([{"ID": "A", "pts": "1e20"}])", true},
        {R"([{"ID": "A", "pts": 1e20}])", true},
        {R"([{"ID": "A", "msr": -3e9}])", true},
        {R"([{"ID": "A", "msr": "2147483647.5"}])", true},
        {R"([{"ID": "A", "pts": 2147483647, "msr": "-2147483648"}])", false},
    };
    for (const auto& c : cases) {
        const std::string error = TableRows::LoadError(table, c.row);
        EXPECT_EQ(error.find("outside the int range") != std::string::npos, c.fails) << c.row << ": " << error;
    }
    const auto* row = SportsAbilityDataManager::Instance().GetData("A", true);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->PointsValue, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the direct literal would
    // have a wider type.
    EXPECT_EQ(row->MatchSizeReq, -2147483647 - 1);
}

// A package that a move row's own animation names goes with that row (its result bundle loads
// through it); a variation's asset or a put-back names no row.
TEST(SportsAbilityRows, APackageNamedByAMovesAnimationGoesWithItsRow) {
    Engine::Testing::World world;
    AbilityDataManager::Instance().SetTypeToInstantiate<SportsAbilityData>();
    TableRows::Reload(AbilityDataManager::Instance(), R"([
        {"ID": "Shot", "a1": "Jumper", "anim2": "Fade"}, {"ID": "Again", "a1": "Jumper"}, {"ID": "Plain"}])");
    // Fade is a second animation and Putback_1 is in no row, so neither gets an entry. The empty
    // name must not match Plain, which has no animation, and the repeated Jumper still gives one
    // entry.
    const auto rows =
        BasketballCourtContent::RowsByPackageName({"Jumper", "Fade", "Putback_1", "", "Jumper"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at("Jumper"), SportsAbilityDataManager::Instance().GetData("Shot", true))
        << "the first row";
    AbilityDataManager::Instance().SetTypeToInstantiate<AbilityData>();
    AbilityDataManager::Instance().Unload();
}

} // namespace

namespace {

// The content's period view: the three names, with anything else (or nothing) giving the quick
// start card, a value that is not one of the names with a data error.
TEST(PeriodViewSetting, OnlyTheThreeNamesAreTakenAndAnythingElseIsADataError) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("quillfen-period-view-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Reload takes a whole directory, so the real server settings are put beside the global file
    // that each case writes. Overwriting copes with a leftover directory.
    fs::copy_file(fs::path(QUILLFEN_SOURCE_DIR) / "data/settings/server_settings.json",
                  dir / "server_settings.json", fs::copy_options::overwrite_existing);
    const auto global = Engine::Json::Parse(Engine::Files::ReadAllText(
        (fs::path(QUILLFEN_SOURCE_DIR) / "data/settings/global_settings.json").string()));
    const struct {
        // The value is JSON text, so a string carries its own quotes, and the bare 3 tests a value
        // of the wrong type.
        const char* value; // null: absent
        const char* view;
        bool error;
    } cases[] = {
        {nullptr, "quickstart", false},          {"\"start\"", "start", false},
        {"\"simulation\"", "simulation", false}, {"\"quickstart\"", "quickstart", false},
        {"\"Start\"", "quickstart", true},       {"3", "quickstart", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        Engine::Json::Object settings = global.as_object();
        // Erasing first makes the null case truly absent, whatever the real settings file holds.
        settings.erase("basketball_period_view");
        if (c.value) {
            settings["basketball_period_view"] = Engine::Json::Parse(c.value);
        }
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before Reload opens it.
        std::ofstream(dir / "global_settings.json") << Engine::Json::Write(settings);
        // Starting from a value other than the fallback shows that Reload itself writes
        // quickstart, even when the key is absent.
        OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW = "start";
        // A new capture for each case keeps an earlier case's data error from counting here.
        Engine::LogCapture log;
        OrvCore::HXSettings::Reload(dir.string());
        EXPECT_EQ(OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW, c.view);
        EXPECT_EQ(log.Contains("DATA ERROR: basketball_period_view"), c.error);
    }
    // The settings are static, so the real ones are loaded again before the scratch directory
    // goes; otherwise the last case's values would carry over into later tests.
    OrvCore::HXSettings::Reload((fs::path(QUILLFEN_SOURCE_DIR) / "data/settings").string());
    fs::remove_all(dir);
}

} // namespace
