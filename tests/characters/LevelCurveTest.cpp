// Character level curves and XP tables: XP to reach a level, the level of an XP total, the
// currency cost of XP, level caps and level snapshots.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "CharacterTablesFixture.h"
#include "characters/CharacterItem.h"
#include "gear/levels/XPTableDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"

namespace {

// Level 1: x 100, c 50, tx 100, tc 50; level 2: x 200, c 200, tx 300, tc 250; level 3 has no
// valid cost on "s1", so the curve ends there.
constexpr const char* kLevels = R"([
    {"lvl": 3, "s1": {"x": 0, "c": 10, "tx": 400, "tc": 260}, "s2": {"x": 3, "c": 1, "tx": 3, "tc": 1}},
    {"lvl": 1, "s1": {"x": 100, "c": 50, "tx": 100, "tc": 50}, "s2": {"x": 3, "c": 1, "tx": 3, "tc": 1}},
    {"lvl": 2, "s1": {"x": 200, "c": 200, "tx": 300, "tc": 250}},
    {"lvl": 4, "s1": {"x": 100, "c": 100, "tx": 500, "tc": 360}}])";

// Each test starts from the same character rows and curves. In those rows g1 names the cost curve
// a character uses, and a7 acts as the row's own level maximum, as the cap cases below show (50
// for X, 10 for Short).
class LevelCurves : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        // Characters load before the levels because curves are built for the names that character
        // rows have registered. "s9" is registered here although kLevels gives it no cost, which
        // makes it the empty-curve case.
        LoadCharacters(R"([{"ID": "X", "a7": "50", "g1": "s1"}, {"ID": "Short", "a7": "10", "g1": "s1"},
                           {"ID": "Odd", "g1": "s2"}, {"ID": "Lost", "g1": "s9"}])");
        // kLevels lists level 3 first, so every test that uses it also depends on the rows being
        // sorted by level.
        TableRows::Reload(CharacterLevelDataManager::Instance(), kLevels);
        // A grace cap of 20 lies between the two row maxima, 10 and 50, so the cap test can see it
        // both applied and cut down.
        MiscParams::SetGantrekLevelGraceProgressionCap(20);
    }
    CharacterLevelDataManager& Levels() { return CharacterLevelDataManager::Instance(); }
};

} // namespace

TEST_F(LevelCurves, ACurveRunsToTheFirstLevelWithoutACost) {
    // The maximum is one more than the number of levels with a cost: levels 1 and 2 have one, so a
    // character can reach 3. Level 4 has a valid cost but lies beyond the break at level 3 and
    // does not count.
    EXPECT_EQ(Levels().GetMaxLevel("s1"), 3);
    const struct {
        int level;
        int xp;
    } reach[] = {{0, 0}, {1, 0}, {2, 100}, {3, 300}};
    // The XP to reach a level is the running total tx of the level before it: level 2 needs the
    // 100 of level 1, and level 3 the 300 of level 2. Level 1 and the out-of-range level 0 both
    // need nothing.
    for (const auto& c : reach) {
        EXPECT_EQ(Levels().GetXPToReachLevel(c.level, "s1"), c.xp) << c.level;
    }
    const struct {
        int xp;
        int cap;
        int level;
    } at[] = {{99, INT_MAX, 1},  {100, INT_MAX, 2}, {299, INT_MAX, 2},
              {300, INT_MAX, 3}, {5000, 2, 2},      {-5, INT_MAX, 1}};
    // A threshold belongs to the higher level: 99 is still level 1 and 100 is level 2. The cap is
    // applied to the result, so 5000 XP with cap 2 gives 2, and negative XP gives level 1, not 0.
    for (const auto& c : at) {
        EXPECT_EQ(Levels().GetLevelAtXp(c.xp, "s1", c.cap), c.level) << c.xp << " cap " << c.cap;
    }
    // This is the target level's threshold less the XP held, 100 - 150, and it is not clamped at
    // zero once the level has been passed.
    EXPECT_EQ(Levels().CalcLevelUpXPCost(150, 2, "s1"), -50);
    // 150 XP lies in level 2, which runs from 100 to 300, so the ratio is (150 - 100) / 200 =
    // 0.25.
    EXPECT_FLOAT_EQ(Levels().GetXpFillRatio(150, "s1"), 0.25f);
    EXPECT_FLOAT_EQ(Levels().GetXpFillRatio(300, "s1"), 1.0f) << "at the curve's end";
}

TEST_F(LevelCurves, CostOfXpIsSummedInSinglePrecisionAndRoundedUp) {
    const struct {
        const char* curve;
        int from;
        int delta;
        int cost;
    } cases[] = {
        {"s1", 50, 100, 75},                   // 50 x 0.5 + 50 x 1.0
        {"s1", 250, 500, 50},                  // the XP above 300 costs nothing
        {"s1", 50, 0, 0},     {"s1", 0, 1, 1}, // 0.5 rounds up
        {"s2", 0, 3, 1}, // 3 x the single-precision 1/3 is 1 in single precision (1.00000003 in double)
        {"s9", 0, 10, 0},
    };
    // Each stretch of XP is priced at c / x of the level it falls in: 50 / 100 = 0.5 in level 1
    // and 200 / 200 = 1.0 in level 2. The "s2" case guards the float type: a sum of 1.00000003
    // would round up to 2. The empty curve "s9" costs nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(Levels().CalcCostForXP(c.from, c.delta, c.curve), c.cost)
            << c.curve << " " << c.from << "+" << c.delta;
    }
}

TEST_F(LevelCurves, CurvesAreBuiltForTheNamesRowsRegistered) {
    // The capture has to be open before the reload, since the message about "s9" is written while
    // the curves are built.
    Engine::LogCapture log;
    TableRows::Reload(Levels(), kLevels);
    EXPECT_NE(Levels().GetCurve("s2"), nullptr);
    EXPECT_EQ(Levels().GetCurve("s3"), nullptr) << "no row names it";
    // A registered name without levels gets an empty curve, while an unregistered name gets null.
    // The assertion stops the test here because the next line dereferences the pointer.
    ASSERT_NE(Levels().GetCurve("s9"), nullptr);
    EXPECT_TRUE(Levels().GetCurve("s9")->empty());
    EXPECT_TRUE(log.Contains("cost curve \"s9\" named by a character has no level"));
    // A string looks a row up by its level, whereas an integer is a position in the sorted rows:
    // "3" is level 3, but 0 is level 1.
    EXPECT_EQ(Levels().GetData("3")->lvl, 3);
    EXPECT_EQ(Levels().GetData(0)->lvl, 1) << "rows are in level order";
}

TEST_F(LevelCurves, TheCapStaysWithinTheGraceCapAndTheRowsOwnMaximum) {
    // An XP table of 80 levels.
    std::string xp = "[";
    for (int level = 1; level <= 80; ++level) {
        xp += std::string(level > 1 ? "," : "") + R"({"Level": ")" + std::to_string(level) +
              R"(", "Rank": ")" + std::to_string(level * 10) + R"("})";
    }
    TableRows::Reload(XPTableDataManager::Instance(), xp + "]");
    std::string levels = "[";
    for (int level = 1; level <= 60; ++level) {
        // Every level costs 10 XP, so the running total tx is level * 10.
        levels += std::string(level > 1 ? "," : "") + R"({"lvl": )" + std::to_string(level) +
                  R"(, "s1": {"x": 10, "c": 1, "tx": )" + std::to_string(level * 10) + R"(, "tc": 1}})";
    }
    TableRows::Reload(Levels(), levels + "]");
    // Sixty levels with a cost give a maximum of 61. That is above both row maxima, so the curve's
    // length does not decide any cap expected below.
    ASSERT_EQ(Levels().GetMaxLevel("s1"), 61);

    auto* player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    // The rank is written through this pointer in the loop, so the player data must exist first.
    player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    const struct {
        const char* row;
        int rank;
        bool bot;
        int cap;
    } cases[] = {
        {"X", 12, false, 20},
        {"X", 35, false, 35},
        {"X", 70, false, 50},
        {"X", 12, true, 50},
        // The row's maximum is below the grace cap: the cap never passes it.
        {"Short", 12, false, 10},
        {"Short", 25, false, 10},
    };
    // For a player the cap is the larger of rank and grace cap, then cut to the row's maximum:
    // rank 12 gives 20, rank 35 gives 35, and rank 70 gives 50. For a bot the rank is left out, so
    // rank 12 still gives X its full 50.
    for (const auto& c : cases) {
        player->SaveData.PlayerData->RankXpLevelData.mCurrentLevel = c.rank;
        EXPECT_EQ(Levels().GetLevelCap(Row(c.row), c.bot), c.cap)
            << c.row << " rank " << c.rank << (c.bot ? " bot" : "");
    }
    // A null character has a cap of 1, the lowest level, not 0. The cast gives the null pointer
    // the character item type.
    EXPECT_EQ(Levels().GetLevelCap(static_cast<const CharacterItem*>(nullptr)), 1);
    // The XP tables are a shared instance and this fixture's SetUp does not reload them, so the 80
    // levels would otherwise remain for later tests.
    TableRows::Reload(XPTableDataManager::Instance(), "[]");
}

TEST_F(LevelCurves, ASnapshotAtTheStartOfALevel) {
    // The snapshot is taken exactly at the 100 XP where level 2 begins. The XP to pass the level
    // is a running total (300), while the XP in the level is the difference, 300 - 100 = 200. The
    // maximum level 3 begins at 300, so 200 is also what is left to reach it.
    const XPLevelData at2 = Levels().GetLevelData(3, Levels().GetXPToReachLevel(2, "s1"), 2, "s1");
    EXPECT_EQ(at2.mCurrentXP, 100);
    EXPECT_EQ(at2.mXPToPassCurrentLevel, 300);
    EXPECT_EQ(at2.mTotalXPInCurrentLevel, 200);
    EXPECT_EQ(at2.mXPToReachMaxLevel, 200);
    EXPECT_FLOAT_EQ(at2.mPercentThroughCurrentLevel, 0.0f);
    // At the maximum there is no next threshold, so INT_MAX stands for it. The size of the level
    // is taken from the last one with a cost, level 2 with its 200 XP.
    const XPLevelData atCap = Levels().GetLevelData(3, 300, 3, "s1");
    EXPECT_TRUE(atCap.mIsAtMaxLevel);
    EXPECT_EQ(atCap.mXPToPassCurrentLevel, INT_MAX);
    EXPECT_EQ(atCap.mTotalXPInCurrentLevel, 200);
}

TEST(XPTables, TablesAreReadColumnByColumn) {
    Engine::Testing::World world;
    auto& tables = XPTableDataManager::Instance();
    TableRows::Reload(tables, R"([{"Level": "1", "gate": "", "A": "0", "B": "0"},
                                 {"Level": "2", "A": "100", "B": "50"},
                                 {"Level": "3", "B": "80"},
                                 {"Level": "4", "gate": "x", "A": "", "B": "90"}])");
    // Only "A" and "B" become tables. "Level" and "gate" do not, and the text "x" under "gate"
    // does not fail the load although it is no integer.
    ASSERT_EQ(tables.GetDataCount(), 2);
    EXPECT_EQ(tables.GetData(0)->ID(), "A");
    // A table takes its values from its own column. "A" has no cell at level 3 and an empty one at
    // level 4, so it ends after two entries, while "B" is filled in all four rows.
    EXPECT_EQ(tables.GetData("A")->XPToReachLevel(), (std::vector<int>{0, 100}));
    EXPECT_EQ(tables.GetData("B")->XPToReachLevel(), (std::vector<int>{0, 50, 80, 90}));
    EXPECT_EQ(XPTableDataManager::GetLevelCeiling(), 2);

    const struct {
        const char* what;
        const char* text;
    } bad[] = {
        {"a later object reorders the tables", R"([{"A": "0", "B": "0"}, {"B": "5", "A": "10"}])"},
        {"a cell that is a number", R"([{"A": "0"}, {"A": 100}])"},
        {"a cell that is no integer", R"([{"A": "0"}, {"A": "1.5"}])"},
        {"a table the first object does not name", R"([{"A": "0"}, {"C": "10"}])"},
        {"an element that is no object", R"([{"A": "0"}, 3])"},
    };
    // Every text begins with a good first object, so it is the second element that is refused. The
    // number 100 fails although its value would fit, because cells must be strings.
    for (const auto& c : bad) {
        EXPECT_NE(TableRows::LoadError(tables, c.text), "") << c.what;
    }
    TableRows::Reload(tables, "[]");
    EXPECT_EQ(XPTableDataManager::GetLevelCeiling(), 150) << "without a table";
}

TEST(XPTables, LevelsAndSnapshotsOfATable) {
    Engine::Testing::World world;
    XPTableData table("T");
    // Each entry is the total XP at which a level begins, counted from level 1: level 2 begins at
    // 100 and level 3 at 250.
    for (int xp : {0, 100, 250}) {
        table.AddLevel(xp);
    }
    const struct {
        int xp;
        int cap;
        int level;
    } cases[] = {{99, -1, 1}, {100, -1, 2}, {300, 2, 2}, {300, -1, 3}, {-1, -1, 1}};
    // A cap of -1 means no cap: 300 XP gives level 3 without one and level 2 with a cap of 2. XP
    // below zero still counts as level 1.
    for (const auto& c : cases) {
        EXPECT_EQ(table.GetCurrentLevel(c.xp, c.cap), c.level) << c.xp << " cap " << c.cap;
    }
    // Levels outside 1 to 3 have no threshold and give -1. The lookup for the current level clamps
    // instead, so level 7 gives the last entry, 250.
    EXPECT_EQ(table.GetXpToReachLevel(4), -1);
    EXPECT_EQ(table.GetXpToReachLevel(0), -1);
    EXPECT_EQ(table.GetXpForCurrentLevel(7), 250);
    // The XP held and the XP in the inventory are added: 120 + 130 = 250 just reaches level 3, and
    // one less stays at level 2.
    EXPECT_EQ(table.GetMaxLevelWithCurrentInventory(120, 130, 3), 3);
    EXPECT_EQ(table.GetMaxLevelWithCurrentInventory(120, 129, 3), 2);

    Engine::LogCapture log;
    // The cap of 5 is reported and lowered to the table's 3. At 120 XP the level is 2, which runs
    // from 100 to 250: 20 of 150 are earned, 13.3 percent is shown as "13%", and 130 remain. As
    // the next level is also the last, the same 130 lead to the maximum.
    const XPLevelData data = table.GetLevelData(120, 5);
    EXPECT_TRUE(log.Contains("Level cap 5 passed into GetLevelData for a table with only 3 entries"));
    EXPECT_EQ(data.mMaxLevel, 3);
    EXPECT_EQ(data.mCurrentLevel, 2);
    EXPECT_EQ(data.mXPEarnedWithinCurrentLevel, 20);
    EXPECT_EQ(data.mTotalXPInCurrentLevel, 150);
    EXPECT_EQ(data.GetXpPercentString(), "13%");
    EXPECT_EQ(data.GetXpCountString(), "20/150");
    EXPECT_EQ(data.mRemainingXPToLevelUp, 130);
    EXPECT_EQ(data.mXPToReachMaxLevel, 130);

    // The last level has no span of its own, so the snapshot shows the one before it, 250 - 100 =
    // 150, as completely earned. The count text is empty and the percent text becomes the maximum
    // label.
    const XPLevelData cap = table.GetLevelData(250, 3);
    EXPECT_TRUE(cap.mIsAtMaxLevel);
    EXPECT_EQ(cap.mTotalXPInCurrentLevel, 150);
    EXPECT_EQ(cap.mXPEarnedWithinCurrentLevel, 150);
    EXPECT_FLOAT_EQ(cap.mPercentThroughCurrentLevel, 1.0f);
    EXPECT_EQ(cap.GetXpPercentString(), "!!MAX");
    EXPECT_EQ(cap.GetXpCountString(), "");
    EXPECT_EQ(cap.GetLevelString(false), "3");
}

namespace {

TEST_F(LevelCurves, ALevelsConditionDecidesWhetherACharacterMayTakeIt) {
    Engine::LogCapture log;
    TableRows::Reload(CharacterLevelDataManager::Instance(), R"([
        {"lvl": 1, "s1": {"x": 100, "c": 50, "tx": 100, "tc": 50}},
        {"lvl": 2, "s1": {"x": 200, "c": 200, "tx": 300, "tc": 250}, "l": "level:2"},
        {"lvl": 3, "s1": {"x": 100, "c": 100, "tx": 400, "tc": 350}, "l": "Level:3, nonsense:x"}])");
    const struct {
        const char* level;
        int characterLevel;
        bool unlocked;
    } cases[] = {
        {"1", 1, true},   // no condition: open to all
        {"2", 1, false},  // below the condition's level
        {"2", 2, true},
        {"3", 9, false},  // an unreadable term never holds
    };
    // The terms of a condition must all hold: level 9 is well above the 3 asked for by the last
    // row, but its second term cannot be read, so the row stays locked.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " at " + std::to_string(c.characterLevel));
        const CharacterLevelData* row = Levels().GetData(c.level, true);
        ASSERT_NE(row, nullptr);
        auto character = CharacterItem::Create();
        character->Populate(std::string("X"), 0);
        character->SetLevel(c.characterLevel);
        EXPECT_EQ(row->IsLevelUnlocked(character.get()), c.unlocked);
    }
    // A row without a condition has a null unlock, which the check in the loop above treats as
    // open.
    EXPECT_EQ(Levels().GetData("1", true)->Unlock(), nullptr);
    EXPECT_TRUE(log.Contains("db_CharacterLevels.json row 3")) << "the bad term is reported with its row";
}

} // namespace
