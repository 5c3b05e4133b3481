// The city's tables and what is read from them: job rows, tiered rewards, the parameters, the
// limits and requirements of the building table, job houses, availability and its order, the
// job house list and the slot map.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "CityTesting.h"
#include "city/CityParamsDataManager.h"
#include "core/ReaderErrors.h"
#include "city/jobs/ImprovableRewardData.h"
#include "city/jobs/JobHouseList.h"
#include "city/jobs/Slotter.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"

using namespace CityTesting;
using OrvCore::JobHouseAvailability;
using OrvCore::JobHouseLimit;
using Status = JobHouseAvailability::Status;

namespace {

// Loads small JSON tables into the city's shared data managers and checks what the rows, the job
// house list and the slot map make of them. CityTables tests read the tables directly; HouseList
// adds a JobHouseList joined to the building and job tables, so one answer may combine a player's
// houses, the rows of their levels and the jobs those rows name. Tables therefore have to be
// loaded before the answers that depend on them are asked for. Bad data is part of many cases: the
// tests check both the fallback value and the logged message.
class CityTables : public EconomyTest::Economy {};

TEST_F(CityTables, JobRowsParseTheirTextsOnceAndHandOutCopies) {
    // Row A names the same currency twice in its costs, and the two amounts are merged: 5 + 7 = 12
    // in a single entry.
    LoadJobs(R"([{"id": "A", "secs": 3600, "c": "SoftCurrency_Oil:5, SoftCurrency_Oil:7", "su": "HardCurrency:100",
                  "r": "SoftCurrency:100"},
                 {"id": "B", "secs": 1800, "r": "SoftCurrency:100", "c": "SoftCurrency:lots"},
                 {"id": "G1", "g": "grp"}, {"id": "G2", "g": "other"}, {"id": "G3", "g": "grp"}])");
    auto& table = BuildingJobDataManager::Instance();
    const auto* a = table.GetData("A");
    EXPECT_EQ(a->GetCosts(), (CurrencyAmountMap{{"SoftCurrency_Oil", 12}}));
    // The change to the copy must not show in the row. Otherwise one caller adjusting a price
    // would change it for every later reader.
    auto copy = *a->GetSpeedUpCosts();
    copy[0].second = 1;
    EXPECT_EQ(a->GetSpeedUpCosts(), (CurrencyAmountMap{{"HardCurrency", 100}}));
    EXPECT_FALSE(table.GetData("G1")->GetSpeedUpCosts());
    // Row A gives 100 for 3600 s. Half the time gives 50; twice the time gives 200, or 100 when
    // the limit flag holds it to one full run; no time gives an entry of 0, not a missing entry.
    struct Case {
        int seconds;
        bool limit;
        int amount;
    } cases[] = {{1800, true, 50}, {7200, true, 100}, {7200, false, 200}, {0, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(a->GetProratedRewards(c.seconds, c.limit)[0].second, c.amount) << c.seconds << " " << c.limit;
    }
    // Row B gives 100 in 1800 s and is asked about 3600 s. The amount is held at 100 by the limit
    // flag, while the rate beside it is not: 100 * 3600 / 1800 = 200.
    const auto rate = table.GetData("B")->GetRewardsAndRate(3600, true);
    EXPECT_EQ(rate[0].second.first, 100);
    EXPECT_FLOAT_EQ(rate[0].second.second, 200.0f);

    // Capturing starts after the load, so the error checked below has to come from reading the
    // costs and not from loading the table.
    Engine::LogCapture log;
    EXPECT_FALSE(table.GetData("B")->GetCosts()) << "a cost text that does not parse is no cost";
    EXPECT_TRUE(log.Contains("DATA ERROR: db_BuildingJobs.json row B: c does not parse"));
    std::vector<std::string> ids;
    for (const auto* row : table.GetJobsByGroup("grp")) {
        ids.push_back(row->id);
    }
    // G2 belongs to another group, and the two matches keep their table order.
    EXPECT_EQ(ids, (std::vector<std::string>{"G1", "G3"}));
}

TEST_F(CityTables, TieredRewardsClampTheTierIntoTheRow) {
    EconomyTest::Reload(CraftingRewardDataManager::Instance(), R"([
        {"id": "IR", "r": [{"o": "SoftCurrency:1", "w": 60}, {"o": "SoftCurrency:2", "w": 30},
                           {"o": "HardCurrency:3", "w": 10}]},
        {"id": "None"}, {"id": "Bad", "r": [{"o": "Nowhere:1", "w": 1}]}])");
    const auto* row = CraftingRewardDataManager::Instance().GetData("IR");
    EXPECT_EQ(row->RewardTierCount(), 3);
    // The row has tiers 0 to 2. Index 7 is pulled down to 2 and gives the HardCurrency entry; -1
    // is pulled up to 0, and the log check after the loop shows that this is also reported.
    struct Case {
        int index;
        const char* item;
        int amount;
    } cases[] = {{0, "SoftCurrency", 1}, {1, "SoftCurrency", 2}, {7, "HardCurrency", 3}, {-1, "SoftCurrency", 1}};
    Engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const auto entry = row->GetReward(c.index);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Amount, c.amount);
        EXPECT_EQ(entry->GetItemID(), c.item);
    }
    EXPECT_EQ(row->GetReward(2)->Weight, 10);
    EXPECT_TRUE(log.Contains("DATA ERROR: improvable reward IR asked for tier -1"));

    // With no tiers there is nothing to clamp to, so even index 0 gives no entry, and the log
    // names the row.
    const auto* none = CraftingRewardDataManager::Instance().GetData("None");
    EXPECT_EQ(none->RewardTierCount(), 0);
    EXPECT_FALSE(none->GetReward(0));
    EXPECT_TRUE(log.Contains("DATA ERROR: improvable reward has no reward tiers defined: None"));
    const auto tiers = CraftingRewardDataManager::Instance().GetData("Bad")->GetRewardTiers();
    ASSERT_TRUE(tiers);
    ASSERT_EQ(tiers->size(), 1u);
    // A tier whose output does not parse stays in the list as an empty entry. The list keeps its
    // length, so the indexes of other tiers would not shift; callers have to test each entry
    // before using it.
    EXPECT_FALSE((*tiers)[0]);
    EXPECT_TRUE(log.Contains("DATA ERROR: improvable reward tier could not parse output: Nowhere:1"));
}

TEST_F(CityTables, ParametersKeepEveryThresholdRowAndSortThePictures) {
    auto& params = CityParamsDataManager::Instance();
    // An empty table leaves each parameter at its default, and these checks pin the defaults down.
    // The manager is a shared instance, so values from an earlier load must not shine through
    // here.
    EconomyTest::Reload(params, "[]");
    EXPECT_EQ(params.SpeedUpThreshold, 1);
    EXPECT_FLOAT_EQ(params.SpeedUpFreeThreshold, 0);
    EXPECT_FALSE(params.WorkerCurrencyID);
    EXPECT_TRUE(params.ConstructionUpsellThresholds.empty());
    EXPECT_FALSE(params.CanBuildJobHousesWithNoUnlocks);

    // Threshold and data rows are joined by the number at the end of their ids, whatever the row
    // order, and the lower case id shows that case does not matter. Number 4 has no data row. The
    // picture list has stray spaces and is out of order on purpose.
    EconomyTest::Reload(params, R"([
        {"id": "SpeedUpThreshold", "v": "60"}, {"id": "ClaimCapPercentToCollect", "v": "80"},
        {"id": "UpsellConstructionThreshold_2", "v": "3600"}, {"id": "UpsellConstructionData_2", "v": "B"},
        {"id": "upsellconstructionthreshold_1", "v": "600"}, {"id": "UpsellConstructionData_1", "v": "A"},
        {"id": "UpsellConstructionThreshold_3", "v": "1"}, {"id": "UpsellConstructionData_3", "v": "C"},
        {"id": "UpsellConstructionThreshold_4", "v": "5"},
        {"id": "CollectAllODLs", "v": " 50: Half , 0:Empty,100:Full"},
        {"id": "CanBuildJobHousesWithNoUnlocks", "v": "true"}])");
    EXPECT_EQ(params.SpeedUpThreshold, 60);
    EXPECT_FLOAT_EQ(params.ClaimCapPercentToCollectID, 80.0f);
    std::vector<std::pair<int, std::string>> thresholds;
    for (const auto& [seconds, row] : params.ConstructionUpsellThresholds) {
        thresholds.push_back({seconds, row.v.value_or("")});
    }
    // The result is ordered by seconds, not by the number in the id: 3 comes first with 1 s, then
    // 1 with 600 s, then 2 with 3600 s.
    EXPECT_EQ(thresholds, (std::vector<std::pair<int, std::string>>{{1, "C"}, {600, "A"}, {3600, "B"}}))
        << "a threshold of 1 s is kept; one without its data row is left out";
    // Spaces around the numbers and names are trimmed, and the steps are sorted by number, so the
    // list can be walked from the lowest step upwards.
    EXPECT_EQ(params.CollectAllODLs,
              (std::vector<std::pair<int, std::string>>{{0, "Empty"}, {50, "Half"}, {100, "Full"}}));
    EXPECT_TRUE(params.CanBuildJobHousesWithNoUnlocks);
}

TEST_F(CityTables, AMalformedPictureStepFailsTheParameterLoad) {
    auto& params = CityParamsDataManager::Instance();
    // Four ways for a step to be malformed: no colon, a number that is not numeric, a fraction,
    // and an empty number. In the first three a good step comes before the bad one, so a valid
    // start does not save the list.
    for (const char* value : {"0:Empty, Half", "0:Empty, x:Half", "0:Empty, 5.5:Half", ":Half"}) {
        SCOPED_TRACE(value);
        // Each value needs a load of its own, so whatever the previous round left is unloaded
        // first.
        params.Unload();
        const std::string rows = std::string(R"([{"id": "CollectAllODLs", "v": ")") + value + R"("}])";
        try {
            params.Load(rows);
            // Reached only if Load did not throw. The failure is recorded without leaving the
            // test, so the remaining values are still tried.
            ADD_FAILURE() << "the load went on";
        } catch (const OrvCore::FormatException& error) {
            // The exception has to name the parameter, since the table holds many and the bad text
            // alone would not tell which row to look at.
            EXPECT_NE(std::string(error.what()).find("CollectAllODLs"), std::string::npos) << error.what();
        }
    }
    EconomyTest::Reload(params, R"([{"id": "CollectAllODLs", "v": "  "}])");
    EXPECT_TRUE(params.CollectAllODLs.empty()) << "a blank list is no error";
}

// Building A unlocks X and Y by level; B is locked behind A's level 2.
constexpr const char* kBuildings = R"([
  {"id": "A1", "bid": "A", "lvl": 1, "t": "Main", "pri": 5, "j": "JA1",
   "r": [{"t": "UnlockJobHouse", "r": "A"}, {"t": "UnlockJobHouse", "r": "X:2"}, {"t": "UnlockJobHouse", "r": "Y:1"},
         {"t": "CurrencyLimit", "r": "SoftCurrency_Oil:500"}, {"t": "UnlockJob", "r": "Craft_1"}]},
  {"id": "A2", "bid": "A", "lvl": 2, "t": "Main", "pri": 5, "j": "JA2",
   "r": [{"t": "UnlockJobHouse", "r": "X:3"}, {"t": "JobHouseLimit", "r": "Y:2"}, {"t": "UnlockJobHouse", "r": "B"},
         {"t": "UnlockJob", "r": "Craft_1"}, {"t": "CurrencyLimit", "r": "SoftCurrency_Oil:250"}]},
  {"id": "X1", "bid": "X", "lvl": 1, "t": "Shop", "pri": 1, "j": "JX1"},
  {"id": "X2", "bid": "X", "lvl": 2, "t": "Shop", "pri": 1, "j": "JX2"},
  {"id": "Y1", "bid": "Y", "lvl": 1, "t": "Shop", "pri": 9, "j": "JY1"},
  {"id": "B1", "bid": "B", "lvl": 1, "t": "Shop", "pri": 3, "j": "JB1"},
  {"id": "N1", "bid": "N", "lvl": 1, "t": "Shop", "pri": 0, "j": "JN1"},
  {"id": "E1", "bid": "E", "lvl": 1, "t": "Shop", "pri": 0, "j": "Empty"}])";
// The build jobs named by the "j" fields of kBuildings. "Empty" has no costs, which is what makes
// building E unbuildable, and only JA1 and JA2 have speed-up costs. The text has to begin with the
// bracket at index 0, because some tests insert further rows, each ending in a comma, at index 1.
constexpr const char* kBuildJobs = R"([
  {"id": "JA1", "t": "Build", "c": "SoftCurrency:10", "secs": 60, "su": "HardCurrency:5"},
  {"id": "JA2", "t": "Build", "c": "SoftCurrency:2000", "secs": 3600, "su": "HardCurrency:100"},
  {"id": "JX1", "t": "Build", "c": "SoftCurrency:1", "secs": 10},
  {"id": "JX2", "t": "Build", "c": "SoftCurrency:1", "secs": 10},
  {"id": "JY1", "t": "Build", "c": "SoftCurrency:1", "secs": 10},
  {"id": "JB1", "t": "Build", "c": "SoftCurrency:1", "secs": 10},
  {"id": "JN1", "t": "Build", "c": "SoftCurrency:1", "secs": 10},
  {"id": "Empty", "t": "Build", "secs": 10}])";

TEST_F(CityTables, LimitsAddUpOverTheReachedLevels) {
    LoadBuildings(kBuildings);
    const auto& table = BuildingDataManager::Instance();
    // Each limit is a level cap followed by a number cap. An unlock without a number, as for A and
    // B, gives INT_MAX as the level cap. Level caps add up: X gets 2 from A1 and 3 from A2, so 5,
    // while its number cap stays 1 although it is unlocked twice. Level 0 has reached no row and
    // gives nothing.
    struct Case {
        OrvCore::JobHouseLevels reached;
        OrvCore::JobHouseLimits limits;
    } cases[] = {
        {{}, {}},
        {{{"A", 0}}, {}},
        {{{"A", 1}}, {{"A", {INT_MAX, 1}}, {"X", {2, 1}}, {"Y", {1, 1}}}},
        // Y's number cap at level 2 is the unlock's 1 plus the limit item's 2.
        {{{"A", 2}}, {{"A", {INT_MAX, 1}}, {"X", {5, 1}}, {"Y", {1, 3}}, {"B", {INT_MAX, 1}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetJobHouseLimits(c.reached), c.limits);
    }
    Engine::LogCapture log;
    // There is no row A3. The missing row is logged, and the rows of levels 1 and 2 still count,
    // which gives the four entries A, X, Y and B.
    EXPECT_EQ(table.GetJobHouseLimits({{"A", 3}}).size(), 4u);
    EXPECT_TRUE(log.Contains("DATA ERROR: job house data does not exist in blueprint: A"));

    // A level below the first is raised to the first row instead of finding nothing.
    EXPECT_EQ(table.GetData("A", -3)->id, "A1");
    EXPECT_EQ(table.GetMaxLevel("A"), 2);
    EXPECT_EQ(table.GetMaxLevel("Q"), 0);
    EXPECT_FALSE(table.GetMaxLevelData("Q"));
    // Counted over the whole table, whatever the player has reached: 1 from A1's unlock and 2 from
    // A2's limit item.
    EXPECT_EQ(table.GetTotalPossibleNumberLimit("Y"), 3);
    // Both rows unlock Craft_1 and the table does not remove the repeat, so a caller that wants
    // each job once has to filter.
    EXPECT_EQ(table.GetAllUnlockedJobIDs("A", 2), (std::vector<std::string>{"Craft_1", "Craft_1"}));
    EXPECT_TRUE(table.GetAddedUnlockedFeatureIDs("A", 3).empty());
    // Only what level 2 itself adds, so 250 and not the sum of 750 with level 1.
    EXPECT_EQ(table.GetAddedCurrencyLimits("A", 2), (CurrencyAmountMap{{"SoftCurrency_Oil", 250}}));
}

TEST_F(CityTables, RequirementsNameTheFirstUnreachedRow) {
    LoadBuildings(kBuildings);
    const auto& table = BuildingDataManager::Instance();
    // With A at level 1, Y may be built once, and A2's JobHouseLimit item would allow more, so A2
    // is the answer for building. That item does not raise Y's level cap, so for upgrading there
    // is no answer. X is the reverse case: A2's "X:3" raises the level cap of a house that is
    // already owned, so it matters for upgrading only.
    struct Case {
        const char* target;
        OrvCore::JobHouseLevels reached;
        const char* build;
        const char* upgrade;
    } cases[] = {
        {"B", {{"A", 1}}, "A2", "A2"},
        {"B", {{"A", 2}}, nullptr, nullptr},
        {"Y", {{"A", 1}}, "A2", nullptr},
        {"Y", {{"A", 1}, {"Y", 1}}, "A2", nullptr},
        {"X", {{"A", 1}, {"X", 1}}, nullptr, "A2"},  // owned: a row that only unlocks it does not count
        {"A", {}, "A1", nullptr},                    // never a row of the target itself for an upgrade
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto* build = table.GetRequirementToBuild(c.target, c.reached);
        const auto* upgrade = table.GetRequirementToUpgrade(c.target, c.reached);
        // A missing row is compared as an empty string, so a case that expects none fails with a
        // readable id instead of a pointer value.
        EXPECT_EQ(build ? build->id : "", c.build ? c.build : "");
        EXPECT_EQ(upgrade ? upgrade->id : "", c.upgrade ? c.upgrade : "");
    }
}

// The first row, in table order, whose build job rewards the item: a row whose build job has no row
// is passed over quietly, and an item no build job gives finds nothing.
TEST_F(CityTables, TheRowThatGivesARewardIsFoundThroughItsBuildJob) {
    // The row with the missing job stands first, so a search in table order meets it before it can
    // find any match.
    LoadBuildings(R"([{"id": "Lost1", "bid": "Lost", "lvl": 1, "j": "NoSuchJob"},
                      {"id": "Rig1", "bid": "Rig", "lvl": 1, "j": "BuildRig"},
                      {"id": "Rig2", "bid": "Rig", "lvl": 2, "j": "BuildRig2"},
                      {"id": "Hq1", "bid": "Hq", "lvl": 1, "j": "BuildHq"}])");
    LoadJobs(R"([{"id": "BuildRig", "t": "Build", "secs": 10, "r": "F1:1"},
                 {"id": "BuildRig2", "t": "Build", "secs": 10, "r": "F2:1,F1:2"},
                 {"id": "BuildHq", "t": "Build", "secs": 10, "r": "F3:1"}])");
    const auto& table = BuildingDataManager::Instance();
    const struct {
        const char* reward;
        const char* row; // empty: none
    } cases[] = {{"F1", "Rig1"}, {"F2", "Rig2"}, {"F3", "Hq1"}, {"F9", ""}};
    // F1 is given by both BuildRig and BuildRig2, and Rig1 wins because its row comes first,
    // although the second job gives more of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        Engine::LogCapture log;
        const OrvCore::JobHouseData* row = table.GetWithBuildReward(c.reward);
        EXPECT_EQ(row ? row->id : "", c.row);
        EXPECT_FALSE(log.Contains("NoSuchJob")) << "a missing build job row is passed over quietly";
    }
}

// Joins a JobHouseList to the two shared tables, filled with kBuildings and kBuildJobs. The list
// keeps pointers to the managers, not to one set of rows, so a test may load other tables
// afterwards. It should do so before calling Houses, so that the houses and their jobs are made
// with the rows it means.
class HouseList : public CityTables {
protected:
    void SetUp() override {
        CityTables::SetUp();
        LoadBuildings(kBuildings);
        LoadJobs(kBuildJobs);
        list.jobHouseDataManager = &BuildingDataManager::Instance();
        list.latentJobDataManager = &BuildingJobDataManager::Instance();
    }
    // Takes the server's form of the house list as JSON text. The outermost value has to be an
    // array; its elements may be anything, since Populate skips those that are not maps.
    void Houses(const std::string& maps) { list.Populate(Engine::Json::Parse(maps).as_array()); }
    OrvCore::JobHouseList list;
};

TEST_F(HouseList, LevelsCountsAndInPlaceUpdates) {
    Houses(R"([{"UniqueID": "h1", "BaseDataID": "A", "Level": 1},
               {"UniqueID": "h2", "BaseDataID": "X", "Level": 0}, 7,
               {"UniqueID": "h3", "BaseDataID": "A", "Level": 2}])");
    EXPECT_EQ(list.JobHouses().size(), 3u) << "an element that is no map is skipped";
    // X is owned at level 0. It is left out of the highest levels but still counted as a house, so
    // the two maps may differ in their keys.
    EXPECT_EQ(list.GetHighestLevels(), (OrvCore::JobHouseLevels{{"A", 2}}));
    EXPECT_EQ(list.CountByJobHouseID(), (OrvCore::JobHouseLevels{{"A", 2}, {"X", 1}}));
    // -1 means that no such house is owned, which keeps it apart from a house at level 0.
    EXPECT_EQ(list.GetHighestLevel("Q"), -1);

    OrvCore::JobHouse* h1 = list.GetJobHouse("h1");
    Engine::LogCapture log;
    const auto update = Record(R"({"UniqueID": "h1", "BaseDataID": "A", "Level": 2})");
    // Refilling in place matters because other code may hold the pointer: h1, fetched before the
    // update, shows the new level afterwards.
    EXPECT_EQ(list.PopulateJobHouse(&update, false), h1) << "the same object is refilled";
    EXPECT_EQ(h1->Level, 2);
    const auto unknown = Record(R"({"UniqueID": "h9", "BaseDataID": "Y", "Level": 1})");
    // An update for an unknown id is logged but still creates the house, so the player's data is
    // not lost.
    EXPECT_TRUE(list.PopulateJobHouse(&unknown, false));
    EXPECT_TRUE(log.Contains("trying to update job house, but unique ID not found so creating a new one: h9"));
    const auto noID = Record(R"({"BaseDataID": "Y"})");
    EXPECT_FALSE(list.PopulateJobHouse(&noID, true));
    EXPECT_TRUE(log.Contains("cannot populate job house. unique ID is empty: "));
    // Three houses from the list plus h9. The record without an id added nothing.
    EXPECT_EQ(list.JobHouses().size(), 4u);
}

TEST_F(HouseList, BuildAvailabilityGivesEachBuildingOfTheTypeItsStatus) {
    Houses(R"([{"UniqueID": "h1", "BaseDataID": "A", "Level": 1}, {"UniqueID": "h2", "BaseDataID": "Y", "Level": 1}])");
    Engine::LogCapture log;
    std::vector<std::pair<std::string, Status>> got;
    for (const auto& a : list.GetBuildAvailability("Shop")) {
        got.push_back({a.jobHouseId, a.status});
    }
    // A1 allows one X and none is built. Y's single place is taken, but A2 would add two more, so
    // its limit is not the final one. B waits for A2. No row unlocks N or E. The order is that of
    // the table and not of CompareTo, which would put an alwaysLocked entry before a stillLocked
    // one. A is missing because its type is "Main".
    EXPECT_EQ(got, (std::vector<std::pair<std::string, Status>>{{"X", Status::available},
                                                                 {"Y", Status::numberLimitReached},
                                                                 {"B", Status::stillLocked},
                                                                 {"N", Status::alwaysLocked},
                                                                 {"E", Status::alwaysLocked}}));
    EXPECT_TRUE(log.Contains("DATA ERROR: cannot build E, build job or its costs are empty"));

    // The callback is asked when availability is worked out, so setting it now changes the answer
    // for N without loading the houses again.
    list.canBuildWithNoUnlocks = [] { return true; };
    EXPECT_EQ(list.GetBuildAvailabilityForJobHouse("N")->status, Status::available);

    Houses(R"([{"UniqueID": "h1", "BaseDataID": "A", "Level": 2}, {"UniqueID": "h2", "BaseDataID": "B", "Level": 1}])");
    // A2 allows one B, it is built, and no later row adds another. That makes it the final limit,
    // unlike Y's above.
    EXPECT_EQ(list.GetBuildAvailabilityForJobHouse("B")->status, Status::maxNumberLimitReached);
    // Building takes the costs of the level 1 row, JA1 with 10, even though the player already
    // owns an A at level 2.
    EXPECT_EQ(list.GetBuildCosts("A"), (CurrencyAmountMap{{"SoftCurrency", 10}}));
}

TEST_F(HouseList, UpgradeAvailabilityLooksForTheUnlockOnlyWhenAsked) {
    Houses(R"([{"UniqueID": "h1", "BaseDataID": "A", "Level": 1}, {"UniqueID": "h2", "BaseDataID": "Y", "Level": 1},
               {"UniqueID": "h3", "BaseDataID": "X", "Level": 1}])");
    const auto withUnlock = list.GetUpgradeAvailabilities(true);
    const auto without = list.GetUpgradeAvailabilities(false);
    ASSERT_EQ(withUnlock.size(), 3u);
    // The answers come in the order of the house records. A has a row for level 2 and no level
    // cap, so it can be upgraded.
    EXPECT_EQ(withUnlock[0].second.status, Status::available);
    EXPECT_EQ(withUnlock[1].second.status, Status::maxLevelLimitReached) << "Y has no level 2";
    EXPECT_EQ(withUnlock[2].second.status, Status::available) << "X's cap is 2";

    Houses(R"([{"UniqueID": "h1", "BaseDataID": "A", "Level": 1}, {"UniqueID": "h3", "BaseDataID": "X", "Level": 2}])");
    // A2 would raise X's cap from 2 to 5, but the table ends at X2. The missing row decides, so
    // the status is the final one and not one that a further unlock could lift.
    EXPECT_EQ(list.GetUpgradeAvailability("h3", true)->status, Status::maxLevelLimitReached) << "no level 3";
    EXPECT_FALSE(list.GetUpgradeAvailability("nobody", true));
    // An upgrade is priced by the next level's row: h1 is at level 1, so JA2's 2000 applies.
    EXPECT_EQ(list.GetUpgradeCosts("h1"), (CurrencyAmountMap{{"SoftCurrency", 2000}}));
}

TEST_F(HouseList, AvailabilitiesCompareAvailableFirstThenByTheLevelNeeded) {
    OrvCore::JobHouseData level2, level5;
    level2.lvl = 2;
    level5.lvl = 5;
    // The availability keeps a plain pointer to the row it is given, so level2 and level5 have to
    // outlive the cases built from them.
    auto make = [](Status status, int priority, OrvCore::JobHouseData* unlock = nullptr) {
        JobHouseAvailability a("x", priority);
        a.status = status;
        a.jobHouseToUnlock = unlock;
        return a;
    };
    // In each case the first entry has to sort before the second. The priorities are often set
    // against the expected result, such as 0 against 99, so that a comparison looking at priority
    // too early fails. The level needed is compared only when both sides have a row to unlock;
    // with one of them missing, priority decides, here 5 before 1.
    struct Case {
        const char* what;
        JobHouseAvailability first;
        JobHouseAvailability second;
    } cases[] = {
        {"available before not", make(Status::available, 0), make(Status::stillLocked, 99, &level2)},
        {"higher priority among available", make(Status::available, 10), make(Status::available, 3)},
        {"lower level needed, whatever the priorities", make(Status::stillLocked, 0, &level2),
         make(Status::numberLimitReached, 50, &level5)},
        {"undecided before decided", make(Status::unknown, 0), make(Status::maxNumberLimitReached, 9)},
        {"never buildable before decided", make(Status::alwaysLocked, 0), make(Status::stillLocked, 9, &level2)},
        {"higher priority when no unlock to compare", make(Status::maxNumberLimitReached, 5),
         make(Status::stillLocked, 1, &level2)},
        {"lower status at equal priority", make(Status::stillLocked, 1), make(Status::maxLevelLimitReached, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked in both directions, because a sort needs the comparison to turn its sign when
        // the two sides are swapped.
        EXPECT_LT(c.first.CompareTo(c.second), 0);
        EXPECT_GT(c.second.CompareTo(c.first), 0);
    }
    // Entries equal in status, priority and unlock compare as 0, so neither is placed before the
    // other.
    EXPECT_EQ(make(Status::stillLocked, 1).CompareTo(make(Status::stillLocked, 1)), 0);
    EXPECT_FALSE(make(Status::unknown, 0).IsEventuallyAvailable());
    EXPECT_TRUE(make(Status::levelLimitReached, 0).IsEventuallyAvailable());
    EXPECT_FALSE(make(Status::available, 0).CanAfford()) << "no build job";
}

// Affording is the build job's costs against the player's balance; no job or no costs is never affordable.
TEST_F(HouseList, AnAvailabilityIsAffordableWhenTheBalanceCoversItsBuildJob) {
    JobHouseAvailability priced("A", 0);
    // The job is set by hand, so affording is tested apart from the limits and unlocks that decide
    // the status.
    priced.buildJobData = BuildingJobDataManager::Instance().GetData("JA1", true);
    ASSERT_TRUE(priced.buildJobData);
    JobHouseAvailability free("E", 0);
    free.buildJobData = BuildingJobDataManager::Instance().GetData("Empty", true);
    ASSERT_TRUE(free.buildJobData);
    // JA1 costs 10: a balance of 9 is one short, and exactly 10 is enough.
    const struct {
        int balance;
        bool affords;
    } balances[] = {{9, false}, {10, true}, {5000, true}};
    for (const auto& b : balances) {
        Res().SetCurrencyInventory({{"SoftCurrency", b.balance}});
        EXPECT_EQ(priced.CanAfford(), b.affords) << b.balance;
        // Having no costs does not mean free here: the answer stays false at every balance, even
        // at 5000.
        EXPECT_FALSE(free.CanAfford()) << "a build job without costs, at " << b.balance;
    }
    EXPECT_FALSE(free.GetCosts());
    auto costs = priced.GetCosts();
    ASSERT_TRUE(costs);
    EXPECT_EQ(*costs, (CurrencyAmountMap{{"SoftCurrency", 10}}));
    // Writes to the returned copy, to show that a caller cannot change the price kept in the
    // table.
    costs->front().second = 1;
    EXPECT_EQ(*priced.GetCosts(), (CurrencyAmountMap{{"SoftCurrency", 10}})) << "the row keeps its costs";
}

// The produce jobs of every house summed per currency; boosts scale a total, never a zero.
TEST_F(HouseList, ProductionIsSummedPerCurrencyAndBoostedByTheCalendar) {
    // Oil comes from two jobs in different houses. Gold has a reward of zero, and the craft job
    // gives 50 Oil that must not be counted as production.
    LoadJobs(
        R"([{"id": "Oil3", "t": "Produce", "secs": 60, "r": "Oil:3"}, {"id": "Oil4", "t": "Produce", "secs": 60, "r": "Oil:4"},
                 {"id": "Gold0", "t": "Produce", "secs": 60, "r": "Gold:0"}, {"id": "Wood2", "t": "Produce", "secs": 60, "r": "Wood:2"},
                 {"id": "Cr", "t": "Craft", "secs": 60, "r": "Oil:50"}])");
    auto job = [](const char* uid, const char* row, const char* type = "Produce") {
        return std::string(R"({"unique_id": ")") + uid + R"(", "data_id": ")" + row + R"(", "type": ")" +
               type + R"(", "start_time": )" + std::to_string(kStart) + R"(, "duration": 60})";
    };
    // The jobs are spread so that Oil is summed across houses (3 in h1 and 4 in h3), while h2 and
    // h3 each hold two jobs, so looking only at a house's first job would miss some.
    Houses("[" + std::string(R"({"UniqueID": "h1", "BaseDataID": "A", "Level": 1, "ActiveJobList": [)") +
           job("j1", "Oil3") + "]}," +
           R"({"UniqueID": "h2", "BaseDataID": "X", "Level": 1, "ActiveJobList": [)" + job("j2", "Gold0") +
           "," + job("j3", "Cr", "Craft") + "]}," +
           R"({"UniqueID": "h3", "BaseDataID": "Y", "Level": 1, "ActiveJobList": [)" + job("j4", "Wood2") +
           "," + job("j5", "Oil4") + "]}]");
    Engine::DateTime::SetUtcNowSource([] { return At(30); });
    // The boost adds 50 percent to Oil and Gold but not to Wood. Defining it is not enough: it has
    // no effect until an entry is added to the calendar further down.
    BoostCalendar calendar(
        R"([{"ID": "OilGold", "Type": "Automatic", "BuffType": "Produce_Perc", "BoostResultValue1": "50",
                                "BoostResultValue2": "Oil, Gold"}])");
    const CurrencyAmountMap plain{{"Oil", 7}, {"Gold", 0}, {"Wood", 2}};
    EXPECT_EQ(list.GetProductionRates(60, false), plain);
    EXPECT_EQ(list.GetProductionRates(60, true), plain) << "no boost running";
    calendar.Add("OilGold", At(0), 3600);
    EXPECT_EQ(list.GetProductionRates(60, false), plain);
    // 7 * 1.5 = 10.5 is cut to 10. Over 120 s the total is 14 * 1.5 = 21 and not twice 10, so
    // rounding has to come last, after the time and the boost.
    EXPECT_EQ(list.GetProductionRates(60, true), (CurrencyAmountMap{{"Oil", 10}, {"Gold", 0}, {"Wood", 2}}));
    EXPECT_EQ(list.GetProductionRates(120, true), (CurrencyAmountMap{{"Oil", 21}, {"Gold", 0}, {"Wood", 4}}));
    const struct {
        const char* currency;
        int seconds;
        bool boosted;
        int rate;
    } rates[] = {{"Oil", 60, false, 7}, {"Oil", 60, true, 10}, {"Gold", 60, true, 0},
                 {"Wood", 60, true, 2}, {"Coal", 60, true, 0}, {"Oil", 120, true, 21}};
    // The question for one currency has to agree with the map above, and a currency that nobody
    // produces, such as Coal, gives 0.
    for (const auto& r : rates) {
        EXPECT_EQ(list.GetProductionRate(r.currency, r.seconds, r.boosted), r.rate)
            << r.currency << " " << r.seconds << (r.boosted ? " boosted" : "");
    }
    Engine::DateTime::SetUtcNowSource(nullptr);
}

// A house counts when its first job is a produce job that may be claimed now.
TEST_F(HouseList, OnlyAClaimableProduceJobInFirstPlaceCountsForCollection) {
    // The extra rows go in after the opening bracket of kBuildJobs, which keeps JA1 available for
    // the case with a build in front.
    LoadJobs(std::string(kBuildJobs).insert(1, R"({"id": "Oil", "t": "Produce", "secs": 60, "r": "Oil:3"},
        {"id": "EarlyOil", "t": "Produce", "secs": 60, "r": "Oil:3", "e": true}, {"id": "Cr", "t": "Craft", "secs": 60},)"));
    auto job = [](const char* uid, const char* row, const char* type, int duration) {
        return std::string(R"({"unique_id": ")") + uid + R"(", "data_id": ")" + row + R"(", "type": ")" +
               type + R"(", "start_time": )" + std::to_string(kStart) + R"(, "duration": )" +
               std::to_string(duration) + "}";
    };
    auto house = [](const char* uid, const std::string& jobs) {
        return std::string(R"({"UniqueID": ")") + uid +
               R"(", "BaseDataID": "A", "Level": 1, "ActiveJobList": [)" + jobs + "]}";
    };
    Engine::DateTime::SetUtcNowSource([] { return At(100); });
    // At 100 s a job of 60 s is done and one of 600 s is not. EarlyOil may be claimed while it
    // runs, but only once something is made: 3 * 100 / 120 is 2.5 Oil, while 3 * 100 / 100000 is
    // far below one. In the build case the produce job is finished, yet it does not stand first.
    const struct {
        const char* what;
        std::string house;
        int counted;
    } cases[] = {
        {"finished produce job", house("h", job("j", "Oil", "Produce", 60)), 1},
        {"running produce job", house("h", job("j", "Oil", "Produce", 600)), 0},
        {"running produce job that may be claimed early", house("h", job("j", "EarlyOil", "Produce", 120)),
         1},
        {"early claim before anything is made", house("h", job("j", "EarlyOil", "Produce", 100000)), 0},
        {"finished craft job", house("h", job("j", "Cr", "Craft", 60)), 0},
        {"finished produce job behind a build",
         house("h", job("b", "JA1", "Build", 600) + "," + job("j", "Oil", "Produce", 60)), 0},
        {"no job", house("h", ""), 0},
    };
    for (const auto& c : cases) {
        Houses("[" + c.house + "]");
        EXPECT_EQ(list.CountClaimableProduceJobs(), c.counted) << c.what;
    }
    Houses("[" + house("a", job("j1", "Oil", "Produce", 60)) + "," +
           house("b", job("j2", "Oil", "Produce", 600)) + "," +
           house("c", job("j3", "EarlyOil", "Produce", 120)) + "]");
    // House a is finished and c may be claimed early; b is still running. Each house adds at most
    // one, since only its first job is looked at.
    EXPECT_EQ(list.CountClaimableProduceJobs(), 2);
    // The clock source is set through a static function and not on an object of this test, so the
    // test takes its own source back at the end.
    Engine::DateTime::SetUtcNowSource(nullptr);
}

TEST_F(HouseList, AHouseIsBusyWhileAJobRunsThatMayNotBeClaimedEarly) {
    LoadJobs(std::string(kBuildJobs).insert(1, R"({"id": "EarlyJob", "t": "Produce", "e": true, "r": "Oil:5"},)"));
    // Four houses for four answers: a build job, a produce job whose row allows early claiming, a
    // job whose row is not in the table, and no job at all. Without its row a job cannot be known
    // to allow an early claim, so it counts as blocking.
    Houses(R"([{"UniqueID": "h1", "BaseDataID": "A", "Level": 1, "ActiveJobList": [
                 {"unique_id": "j1", "data_id": "JA2", "type": "Build", "start_time": 100, "duration": 3600}]},
               {"UniqueID": "h2", "BaseDataID": "A", "Level": 1, "ActiveJobList": [
                 {"unique_id": "j2", "data_id": "EarlyJob", "type": "Produce", "start_time": 100}]},
               {"UniqueID": "h3", "BaseDataID": "A", "Level": 1, "ActiveJobList": [
                 {"unique_id": "j3", "data_id": "Gone", "type": "Produce", "start_time": 100}]},
               {"UniqueID": "h4", "BaseDataID": "A", "Level": 2}])");
    EXPECT_TRUE(list.GetJobHouse("h1")->IsBusy());
    EXPECT_FALSE(list.GetJobHouse("h2")->IsBusy());
    EXPECT_TRUE(list.GetJobHouse("h3")->IsBusy()) << "a job without its row keeps its house busy";
    EXPECT_FALSE(list.GetJobHouse("h4")->IsBusy());
    EXPECT_EQ(list.CountBuildJobs(), 1);
    // The record's "type" text decides which class is created. The job also has to point back to
    // its house, because finishing the build changes that house's level.
    auto* build = dynamic_cast<Orv::Jobs::BuildJob*>(list.GetJobHouse("h1")->GetJob("j1"));
    ASSERT_TRUE(build);
    EXPECT_EQ(build->jobHouse, list.GetJobHouse("h1"));
    EXPECT_TRUE(list.GetJobHouse("h4")->IsMaxLevel());
    // At the last level there is no next row to take a price from, so there are no costs at all,
    // rather than costs of zero.
    EXPECT_FALSE(list.GetJobHouse("h4")->GetUpgradeCosts());

    Engine::LogCapture log;
    Houses(R"([{"UniqueID": "h5", "BaseDataID": "A", "Level": 1, "ActiveJobList": [
                 {"data_id": "JA2", "type": "Build", "start_time": 100, "duration": 3600}]}])");
    EXPECT_TRUE(list.GetJobHouse("h5")->Jobs.empty()) << "a job record without its id is left out";
    EXPECT_TRUE(log.Contains("job record has no unique_id, left out of job house h5"));
}

TEST_F(HouseList, TheLastLevelIsTheOneNoRowFollows) {
    // The rows skip level 2. Whether a house is at its last level depends on the row directly
    // above it, not on the highest level in the table: g1 counts as finished at level 1 although
    // G3 exists.
    LoadBuildings(R"([{"id": "G1", "bid": "G", "lvl": 1, "t": "Shop"}, {"id": "G3", "bid": "G", "lvl": 3, "t": "Shop"}])");
    Houses(R"([{"UniqueID": "g1", "BaseDataID": "G", "Level": 1}, {"UniqueID": "g0", "BaseDataID": "G", "Level": 0},
               {"UniqueID": "g3", "BaseDataID": "G", "Level": 3}])");
    EXPECT_TRUE(list.GetJobHouse("g1")->IsMaxLevel()) << "no row at level 2";
    EXPECT_FALSE(list.GetJobHouse("g0")->IsMaxLevel()) << "level 1 is still to come";
    EXPECT_TRUE(list.GetJobHouse("g3")->IsMaxLevel());
}

TEST_F(HouseList, InstantUpgradesAreFreeWithinTheFreeLimit) {
    Houses(R"([{"UniqueID": "h1", "BaseDataID": "A", "Level": 1}])");
    const OrvCore::JobHouse* house = list.GetJobHouse("h1");
    // The upgrade to A2 takes 3600 s. A free limit of exactly 3600 already covers it, one second
    // less does not. Free is given as a HardCurrency entry of 0, so callers still find an amount
    // to show.
    EXPECT_EQ(house->GetInstantUpgradeCosts(false, 3600), (CurrencyAmountMap{{"HardCurrency", 0}}));
    EXPECT_EQ(house->GetInstantUpgradeCosts(false, 3599), (CurrencyAmountMap{{"HardCurrency", 100}}));
    // With the first argument true, the upgrade's own costs from JA2 are added to the price of
    // skipping the time.
    EXPECT_EQ(house->GetInstantUpgradeCosts(true, 0),
              (CurrencyAmountMap{{"HardCurrency", 100}, {"SoftCurrency", 2000}}));
}

TEST_F(HouseList, ABuildRewardSetsTheLevelAndRaisesEachResult) {
    Houses(R"([{"UniqueID": "h1", "BaseDataID": "A", "Level": 1, "ActiveJobList": [
                 {"unique_id": "j1", "data_id": "JA2", "type": "Build", "start_time": 100, "duration": 3600}]}])");
    OrvCore::JobHouse* house = list.GetJobHouse("h1");
    std::vector<int> limits;
    // The first listener fixes the delegate type for "WeaponLimit". That is why the text handler
    // added at the end of this test is refused and logged.
    list.jobHouseResultEventManager().AddListener("WeaponLimit",
                                                   OrvCore::JobHouseResultEventManager::IntHandler([&](int v) {
                                                       limits.push_back(v);
                                                   }));
    int built = 0;
    list.jobEventManager().AddListener<Orv::Jobs::BuildJobEvent>([&](const Orv::Jobs::BuildJobEvent& ev) {
        ++built;
        EXPECT_EQ(ev.jobHouse, house);
    });
    Engine::LogCapture log;
    // A reply is the new level followed by a map of results. "12" arrives as text and is turned
    // into an int. A level of 0 or "x" is refused and the house keeps its level, and "many"
    // reaches no listener, but the build event still goes out in these cases. Only a reply with
    // fewer than two elements stops everything, event included.
    struct Case {
        const char* reply;
        int level;
        std::vector<int> limits;
        int events;
    } cases[] = {
        {R"([2, {"WeaponLimit": "12", "Other": 1}])", 2, {12}, 1},
        {R"([0, {"WeaponLimit": "many"}])", 1, {}, 1},
        {R"([3])", 1, {}, 0},
        {R"(["x", 4])", 1, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The first case raises the level to 2, so it is set back each time; otherwise a refused
        // level could not be told from one that was applied.
        house->Level = 1;
        limits.clear();
        built = 0;
        const Engine::Json::Value reply = Engine::Json::Parse(c.reply);
        // The same job is fetched again in each round, so handling a reply must not remove it from
        // the house.
        house->GetJob("j1")->ProcessReceivedRewards(&reply);
        EXPECT_EQ(house->Level, c.level);
        EXPECT_EQ(limits, c.limits);
        EXPECT_EQ(built, c.events);
    }
    EXPECT_TRUE(log.Contains("build job's job house level is not valid: 0"));
    EXPECT_TRUE(log.Contains("job house result type 'WeaponLimit' was not int as expected: many."));
    EXPECT_TRUE(log.Contains("build job rewards are not a 2 element list: "));

    list.jobHouseResultEventManager().AddListener(
        "WeaponLimit", OrvCore::JobHouseResultEventManager::TextHandler([](const std::optional<std::string>&) {}));
    EXPECT_TRUE(log.Contains("Cannot add listener for job house result event because type 'WeaponLimit' is already "
                             "registered under a different delegate type."));
}

// The rewards that come with a finished build reach its event in order; a malformed list is
// logged and the event still goes out.
TEST_F(HouseList, ABuildsRewardEntriesReachItsEventInOrder) {
    Houses(R"([{"UniqueID": "h1", "BaseDataID": "A", "Level": 1, "ActiveJobList": [
                 {"unique_id": "j1", "data_id": "JA2", "type": "Build", "start_time": 100, "duration": 3600}]}])");
    OrvCore::JobHouse* house = list.GetJobHouse("h1");
    std::vector<std::vector<std::string>> events;
    list.jobEventManager().AddListener<Orv::Jobs::BuildJobEvent>([&](const Orv::Jobs::BuildJobEvent& ev) {
        std::vector<std::string> ids;
        for (const auto& entry : ev.rewards) {
            // An empty entry is written out as "<null>", so one that slipped through would show up
            // in the comparison instead of being overlooked.
            ids.push_back(entry ? entry->GetItemID() : "<null>");
        }
        events.push_back(ids);
    });
    const std::string soft = R"({"item_id": "SoftCurrency", "amount": 5, "poster_usage": 0})";
    const std::string hard = R"({"item_id": "HardCurrency", "amount": 2, "poster_usage": 0})";
    // The third element is optional: a missing one and an empty list both mean no rewards and log
    // no error. Inside a list, the elements that are not maps are dropped and the rest keep their
    // order. A third element that is not a list gives no rewards at all.
    const struct {
        std::string reply;
        std::vector<std::string> ids;
        const char* logged;
    } cases[] = {
        {"[2, {}, [" + soft + "," + hard + "]]", {"SoftCurrency", "HardCurrency"}, nullptr},
        {"[2, {}]", {}, nullptr},
        {"[2, {}, []]", {}, nullptr},
        {"[2, {}, [" + hard + R"(, 7, "x", )" + soft + "]]",
         {"HardCurrency", "SoftCurrency"},
         "build job reward 2 entry is not a dict: 7"},
        {R"([2, {}, {"item_id": "SoftCurrency"}])",
         {},
         "build job reward 2 is not a list: {\"item_id\":\"SoftCurrency\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        events.clear();
        Engine::LogCapture log;
        const Engine::Json::Value reply = Engine::Json::Parse(c.reply);
        house->GetJob("j1")->ProcessReceivedRewards(&reply);
        // Exactly one event per reply, malformed or not. It is an ASSERT because the next line
        // reads the first event.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], c.ids);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            // The capture is new for each case, so the well-formed replies are held to no errors
            // at all, without messages from other cases getting in.
            EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
        }
    }
}

TEST_F(HouseList, TheSuggestionDependsOnLevelAndResultOrder) {
    // Only the rows that follow the houses' current levels raise a currency limit: P4 for a P at
    // level 3 and Q3 for a Q at level 2. In Q3 the limit stands second, behind an UnlockJob, so
    // looking at the first result alone would miss it.
    LoadBuildings(R"([
      {"id": "P1", "bid": "P", "lvl": 1}, {"id": "P2", "bid": "P", "lvl": 2},
      {"id": "P3", "bid": "P", "lvl": 3}, {"id": "P4", "bid": "P", "lvl": 4,
       "r": [{"t": "CurrencyLimit", "r": "SoftCurrency_Oil:5"}]},
      {"id": "Q1", "bid": "Q", "lvl": 1}, {"id": "Q2", "bid": "Q", "lvl": 2},
      {"id": "Q3", "bid": "Q", "lvl": 3, "r": [{"t": "UnlockJob", "r": "J"}, {"t": "CurrencyLimit", "r": "Other:5"}]}])");
    Houses(R"([{"UniqueID": "p", "BaseDataID": "P", "Level": 3}, {"UniqueID": "q", "BaseDataID": "Q", "Level": 2}])");
    // With no currency named and a minimum of 0, both houses qualify and the one listed first is
    // given. Swapping the records below changes the answer from p to q.
    EXPECT_EQ(list.GetSuggestionForIncreasedResult("CurrencyLimit", std::nullopt, 0)->UniqueID,
              std::optional<std::string>("p"));
    Houses(R"([{"UniqueID": "q", "BaseDataID": "Q", "Level": 2}, {"UniqueID": "p", "BaseDataID": "P", "Level": 3}])");
    EXPECT_EQ(list.GetSuggestionForIncreasedResult("CurrencyLimit", std::nullopt, 0)->UniqueID,
              std::optional<std::string>("q"));
    // With the currency named, only P4 fits, because Q3 raises "Other". So p is found although q
    // is listed first.
    EXPECT_EQ(list.GetSuggestionForIncreasedResult("CurrencyLimit", "SoftCurrency_Oil", 1)->UniqueID,
              std::optional<std::string>("p"));
    // P4 gives 5, which does not reach the 6 asked for, so there is no suggestion.
    EXPECT_FALSE(list.GetSuggestionForIncreasedResult("CurrencyLimit", "SoftCurrency_Oil", 6));
}

TEST_F(CityTables, TheSlotMapMirrorsTheServersAndItsGroups) {
    EconomyTest::Reload(CityDataManager::Instance(), R"([
        {"id": "S1", "t": "HQ", "g": "G10"}, {"id": "S2", "t": "Shop", "g": "G10"},
        {"id": "S3", "t": "Shop", "g": "G20"}, {"id": "S4", "t": "Shop", "g": "G20"}, {"id": "S5", "t": "Shop"}])");
    OrvCore::JobHouseSlotter slotter;
    slotter.slotterDataManager = &CityDataManager::Instance();
    // Each group appears once, in the order of the rows, and S5, which has no group, adds the
    // empty id.
    EXPECT_EQ(slotter.slotterDataManager->GetAllSlotGroupIDs(), (std::vector<std::string>{"G10", "G20", ""}));
    Engine::LogCapture log;
    // The server sends only some of the table's slots: S3 and S5 are absent, and S9 is not a map,
    // so it is logged and left out. S2 holds null and S4 an empty string, which are not treated
    // alike below.
    slotter.Populate(Record(R"({"UniqueID": "city", "OwnerID": "me", "SlotDict": {
        "S1": {"slot_type": "HQ", "item_id": "h1"}, "S2": {"slot_type": "Shop", "item_id": null},
        "S4": {"slot_type": "Shop", "item_id": ""}, "S9": 3}})"));
    EXPECT_EQ(slotter.GetSlots().size(), 3u);
    EXPECT_TRUE(log.Contains("Cannot create slot, data is not a dict: 3"));
    ASSERT_EQ(slotter.GetFreeSlots().size(), 1u);
    EXPECT_EQ(slotter.GetFreeSlots()[0]->slot_id, "S2") << "an empty item id is not free";
    // S4 is the only G20 slot in the server's map; S3 of the same group is missing there.
    EXPECT_TRUE(slotter.IsSlotGroupUnlocked("G20")) << "one slot of the group is enough";
    EXPECT_FALSE(slotter.IsSlotGroupUnlocked("G99"));
    EXPECT_EQ(slotter.GetSlotType("S3"), std::optional<std::string>("Shop")) << "from the row";
    // Asking for no item matches the slot whose item is null, which is S2, and not S4 with its
    // empty string.
    EXPECT_EQ(slotter.GetSlotIDFromItem(std::nullopt), std::optional<std::string>("S2"));
    EXPECT_FALSE(slotter.GetJobHouse("S1")) << "its house is not loaded yet";

    // A record without a SlotDict empties the map instead of keeping the old slots, and the groups
    // are locked again with them.
    slotter.Populate(Record(R"({"UniqueID": "city"})"));
    EXPECT_TRUE(slotter.GetSlots().empty());
    EXPECT_FALSE(slotter.IsSlotGroupUnlocked("G10"));
}

} // namespace

namespace {

TEST_F(HouseList, UnlockedJobsAreGivenOnceWithTheLevelThatUnlocksThem) {
    // Craft_A is unlocked twice, by name at level 1 and through its group at level 2. "Gone" has
    // no job row, so it has to be skipped and logged without losing the job beside it.
    LoadBuildings(R"([
      {"id": "W1", "bid": "W", "lvl": 1, "r": [{"t": "UnlockJob", "r": "Craft_A, Gone"}]},
      {"id": "W2", "bid": "W", "lvl": 2, "r": [{"t": "UnlockJobGroup", "r": "Crafts"}, {"t": "UnlockFeature", "r": "F2"},
                                              {"t": "AutoRunJob", "r": "Craft_B"}]}])");
    LoadJobs(R"([{"id": "Craft_A", "t": "Craft", "g": "Crafts"}, {"id": "Craft_B", "t": "Craft", "g": "Crafts"}])");
    Houses(R"([{"UniqueID": "w", "BaseDataID": "W", "Level": 1}])");
    OrvCore::JobHouse* house = list.GetJobHouse("w");
    auto ids = [](const std::vector<OrvCore::LatentJobData*>& rows) {
        std::vector<std::string> out;
        for (const auto* row : rows) {
            out.push_back(row->id);
        }
        return out;
    };
    Engine::LogCapture log;
    // The next level's jobs are listed in full: Craft_A is included even though level 1 has
    // already unlocked it.
    EXPECT_EQ(ids(house->GetNextLevelJobs()), (std::vector<std::string>{"Craft_A", "Craft_B"}));
    EXPECT_EQ(ids(house->GetAutoRunJobs(1)), (std::vector<std::string>{"Craft_B"}));
    EXPECT_FALSE(house->HasUnlockedFeature("F2"));
    EXPECT_EQ(house->GetAllUnlockableFeatures(), (std::vector<std::string>{"F2"}));
    // The level is set directly and nothing is loaded again, so the answers below have to be
    // worked out from the current level on each call.
    house->Level = 2;
    EXPECT_EQ(ids(house->GetUnlockedJobs()), (std::vector<std::string>{"Craft_A", "Craft_B"}));
    std::vector<std::pair<std::string, int>> unlockable;
    for (const auto& [row, level] : house->GetAllUnlockableJobs()) {
        unlockable.push_back({row->id, level});
    }
    // Craft_A keeps level 1, the first level that unlocks it, and the group at level 2 does not
    // add it a second time.
    EXPECT_EQ(unlockable, (std::vector<std::pair<std::string, int>>{{"Craft_A", 1}, {"Craft_B", 2}}));
    EXPECT_TRUE(house->HasUnlockableJobType("Craft"));
    EXPECT_TRUE(house->HasUnlockedFeature("F2"));
    // There is no row for level 3, so nothing is left to unlock, and the answer is an empty list.
    EXPECT_TRUE(house->GetNextLevelFeatures().empty());
    EXPECT_TRUE(log.Contains("missing unlocked job data: Gone"));
}

} // namespace

namespace {

TEST_F(HouseList, LevelRowsAssetsAndTheJobTypesReached) {
    // W3 stands before W2 in the table, so an ascending list of levels has to come from the level
    // numbers and not from the row order.
    LoadBuildings(R"([
      {"id": "W1", "bid": "W", "lvl": 1, "a": "City/W_1", "r": [{"t": "UnlockJob", "r": "Make_A"}]},
      {"id": "W3", "bid": "W", "lvl": 3, "a": "City/W_3", "r": [{"t": "UnlockJob", "r": "Make_B"}]},
      {"id": "W2", "bid": "W", "lvl": 2, "a": "City/W_2"}])");
    LoadJobs(R"([{"id": "Make_A", "t": "Build", "wa": "City/Scaffold", "fa": "City/Ribbon", "secs": 100},
                 {"id": "Make_B", "t": "Boost"}])");
    // The first build ended 100 s after time zero and is long done. The second starts at
    // 4000000000, far ahead, so it is unfinished; that number is also beyond a signed 32 bit int,
    // so start times need a wider type. The third house names a building that has no rows.
    Houses(R"([{"UniqueID": "done", "BaseDataID": "W", "Level": 2, "ActiveJobList": [
                  {"unique_id": "j1", "type": "Build", "data_id": "Make_A", "start_time": 0, "duration": 100}]},
               {"UniqueID": "busy", "BaseDataID": "W", "Level": 1, "ActiveJobList": [
                  {"unique_id": "j2", "type": "Build", "data_id": "Make_A", "start_time": 4000000000, "duration": 100}]},
               {"UniqueID": "bare", "BaseDataID": "Nowhere", "Level": 1}])");
    OrvCore::JobHouse* done = list.GetJobHouse("done");
    OrvCore::JobHouse* busy = list.GetJobHouse("busy");
    OrvCore::JobHouse* bare = list.GetJobHouse("bare");
    ASSERT_TRUE(done && busy && bare);

    ASSERT_TRUE(done->GetMaxLevelData());
    EXPECT_EQ(done->GetMaxLevelData()->id, "W3");
    std::vector<std::string> levels;
    for (const auto* row : done->GetLevelsData()) {
        levels.push_back(row->id);
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"W1", "W2"})) << "reached levels, ascending";
    EXPECT_EQ(done->GetBaseAssetPath(), std::optional<std::string>("City/W_2"));
    // Both houses run the same job row, and its state picks the picture: "fa" once the build is
    // finished, "wa" while it is not.
    EXPECT_EQ(done->GetCurrentJobAssetPath(), std::optional<std::string>("City/Ribbon"));
    EXPECT_EQ(busy->GetCurrentJobAssetPath(), std::optional<std::string>("City/Scaffold"));
    EXPECT_TRUE(done->HasUnlockedJobType("Build"));
    // Unlocked looks only at the levels reached, here 1 and 2. Unlockable looks at every level and
    // so finds Make_B in W3.
    EXPECT_FALSE(done->HasUnlockedJobType("Boost")) << "unlocked only at level 3";
    EXPECT_TRUE(done->HasUnlockableJobType("Boost"));

    // A house whose rows are missing answers none and stays standing.
    Engine::LogCapture log;
    EXPECT_EQ(bare->GetMaxLevelData(), nullptr);
    EXPECT_TRUE(bare->GetLevelsData().empty());
    EXPECT_FALSE(bare->GetBaseAssetPath());
    EXPECT_FALSE(bare->GetCurrentJobAssetPath());
    EXPECT_FALSE(bare->HasUnlockedJobType("Build"));
}

} // namespace
