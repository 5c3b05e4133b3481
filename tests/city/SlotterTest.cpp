// The city's slot map with its job houses: slots an upgrade unlocks, the next slot group to
// unlock, and where more of a result is to be had.
#include <gtest/gtest.h>

#include "CityTesting.h"
#include "city/jobs/Slotter.h"
#include "engine/util/Log.h"

using namespace CityTesting;

namespace {

// HQ unlocks G20 at level 2 and G30 at level 3; Shop unlocks G40 at level 2.
constexpr const char* kBuildings = R"([
  {"id": "HQ1", "bid": "HQ", "lvl": 1, "t": "HQ", "r": [{"t": "UnlockJobHouse", "r": "HQ"}, {"t": "UnlockJobHouse", "r": "Shop:2"},
     {"t": "UnlockJobHouse", "r": "Store:1"}]},
  {"id": "HQ2", "bid": "HQ", "lvl": 2, "t": "HQ", "r": [{"t": "UnlockSlotGroup", "r": "G20"}, {"t": "CurrencyLimit", "r": "Oil:10"}]},
  {"id": "HQ3", "bid": "HQ", "lvl": 3, "t": "HQ", "r": [{"t": "UnlockSlotGroup", "r": "G30, Nowhere"}]},
  {"id": "Shop1", "bid": "Shop", "lvl": 1, "t": "Shop"},
  {"id": "Shop2", "bid": "Shop", "lvl": 2, "t": "Shop", "r": [{"t": "UnlockSlotGroup", "r": "G40"},
     {"t": "CurrencyLimit", "r": "Oil:5"}]},
  {"id": "Store1", "bid": "Store", "lvl": 1, "t": "Storage", "r": [{"t": "CurrencyLimit", "r": "Oil:100"}]}])";

// The tests drive one slot map and the job houses inside it. They feed it JSON shaped like the
// city's records, then ask it about slots, houses and data rows. SetUp loads the tables afresh for
// each test, and a test may replace the building table again midway.
class CitySlotter : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        LoadBuildings(kBuildings);
        LoadJobs("[]");
        // G10 holds three slots and the other groups one each, so reaching HQ level 2 (G20) means
        // exactly S4. No row belongs to "Nowhere", although HQ level 3 names it; the missing-group
        // errors below depend on that gap.
        EconomyTest::Reload(CityDataManager::Instance(), R"([
            {"id": "S1", "t": "HQ", "g": "G10"}, {"id": "S2", "t": "Shop", "g": "G10"}, {"id": "S3", "t": "Storage", "g": "G10"},
            {"id": "S4", "t": "Shop", "g": "G20"}, {"id": "S5", "t": "Storage", "g": "G30"}, {"id": "S6", "t": "Shop", "g": "G40"}])");
        // The slotter and its houses look up their rows through these pointers. They point at the
        // shared tables, so a later LoadBuildings in a test changes what the slotter finds without
        // setting them again.
        slotter.slotterDataManager = &CityDataManager::Instance();
        slotter.jobHouses.jobHouseDataManager = &BuildingDataManager::Instance();
        slotter.jobHouses.latentJobDataManager = &BuildingJobDataManager::Instance();
    }
    // Both arguments are raw JSON: slots is an object keyed by slot ID, houses an array. The slots
    // go in first, so an item_id may name a house that arrives only with the second call. Tests
    // that loop over cases call this repeatedly on the same slotter and count on each call
    // replacing the previous city.
    void City(const std::string& slots, const std::string& houses) {
        slotter.Populate(Record(R"({"UniqueID": "city", "SlotDict": )" + slots + "}"));
        slotter.jobHouses.Populate(Engine::Json::Parse(houses).as_array());
    }
    OrvCore::JobHouseSlotter slotter;
};

TEST_F(CitySlotter, AnUpgradeAddsTheSlotsItUnlockedAndSkipsMalformedOnes) {
    City(R"({"S1": {"slot_type": "HQ", "item_id": "hq"}})", R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])");
    std::vector<std::vector<std::string>> raised;
    // One entry is kept per call of the listener, so the test can tell a single announcement of
    // two slots from two announcements of one.
    slotter.AddSlotsUnlockedListener([&](const std::vector<std::string>& ids) { raised.push_back(ids); });
    auto* house = slotter.jobHouses.GetJobHouse("hq");
    // The upgrade results are handed to the house, not to the slotter, so the house has to be of
    // the kind that belongs to a slot map.
    ASSERT_TRUE(dynamic_cast<OrvCore::SlottedJobHouse*>(house));
    Engine::LogCapture log;
    // Each entry is a slot ID, the slot's own record, and the record of the house standing in it,
    // or null. In turn these are a good one, one with two elements, one with an empty ID, one
    // whose slot is a number, and one whose house "x" is not the "other" its slot names.
    house->ProcessUpgradeResults(Record(R"({"UnlockSlotGroup": [
        ["S4", {"slot_type": "Shop", "item_id": "shop"}, {"UniqueID": "shop", "BaseDataID": "Shop", "Level": 1}],
        ["S5", {"slot_type": "Storage"}],
        ["", {"slot_type": "Storage"}, null],
        ["S6", 3, null],
        ["S2", {"slot_type": "Shop", "item_id": "other"}, {"UniqueID": "x", "BaseDataID": "Shop", "Level": 1}]]})"));
    // The three malformed entries are dropped without stopping the walk. S2 is still announced: a
    // house that doesn't match costs an error line, not the slot.
    EXPECT_EQ(raised, (std::vector<std::vector<std::string>>{{"S4", "S2"}}));
    // The third element became a loaded house, and the slot resolves to that same object.
    EXPECT_EQ(slotter.GetJobHouse("S4"), slotter.jobHouses.GetJobHouse("shop"));
    EXPECT_TRUE(log.Contains("unlocked slot is not a 3 element list: "));
    EXPECT_TRUE(log.Contains("slotID is null or empty: "));
    EXPECT_TRUE(log.Contains("unlocked slot is not a dict: 3"));
    EXPECT_TRUE(log.Contains("new job house UID doesn't match the unlocked slot's item ID!: other,x"));
    // Adding slots must not disturb the link of the house that was upgraded.
    EXPECT_EQ(slotter.GetSlotIDFromJobHouse(*house), std::optional<std::string>("S1"));

    // Emptied so that the next check sees only the second upgrade. A result that isn't a list must
    // raise nothing at all, not an announcement with no IDs.
    raised.clear();
    house->ProcessUpgradeResults(Record(R"({"UnlockSlotGroup": 5})"));
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(log.Contains("unlocked slot groups result is not a list: 5"));
}

TEST_F(CitySlotter, ASlotSentAgainKeepsItsPlaceInTheMapOrder) {
    City(R"({"S1": {"slot_type": "HQ", "item_id": "hq"}, "S2": {"slot_type": "Shop"}, "S3": {"slot_type": "Storage"}})",
         R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])");
    auto* house = slotter.jobHouses.GetJobHouse("hq");
    ASSERT_TRUE(house);
    // S2 is already in the map and S4 is new, so one result covers both replacing and appending.
    house->ProcessUpgradeResults(Record(R"({"UnlockSlotGroup": [["S2", {"slot_type": "Shop"}, null],
        ["S4", {"slot_type": "Shop"}, null]]})"));
    std::vector<std::string> order;
    for (const auto& slot : slotter.GetSlots()) {
        order.push_back(slot->slot_id);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"S1", "S2", "S3", "S4"}));
    // Asking for no item finds the first slot without one. S2, S3 and S4 are all empty, so the
    // answer would be S3 if the resent S2 had moved to the end.
    EXPECT_EQ(slotter.GetSlotIDFromItem(std::nullopt), std::optional<std::string>("S2"));
    EXPECT_EQ(slotter.GetFreeSlots().front()->slot_id, "S2");
}

TEST_F(CitySlotter, EachSlotKnowsItsHouseAndEachHouseItsSlot) {
    // The slots cover a loaded house, an empty item_id and an item_id whose house isn't loaded.
    // The house "loose" is the reverse case: it is loaded, but no slot names it.
    City(
        R"({"S1": {"slot_type": "HQ", "item_id": "hq"}, "S2": {"slot_type": "Shop", "item_id": ""},
             "S3": {"slot_type": "Shop", "item_id": "shop"}, "S4": {"slot_type": "Shop", "item_id": "unloaded"}})",
        R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}, {"UniqueID": "shop", "BaseDataID": "Shop", "Level": 1},
             {"UniqueID": "loose", "BaseDataID": "Shop", "Level": 1}])");
    // A slot an upgrade adds is of the same kind as those of the whole map.
    slotter.PopulateSlot("S5", Record(R"({"slot_type": "Storage"})"));
    // A null house means the slot must answer with no house, whether its item_id is empty (S2),
    // names a house that isn't loaded (S4) or is absent (S5).
    const struct {
        const char* slot;
        const char* house;
    } slots[] = {{"S1", "hq"}, {"S2", nullptr}, {"S3", "shop"}, {"S4", nullptr}, {"S5", nullptr}};
    for (const auto& c : slots) {
        SCOPED_TRACE(c.slot);
        // The cast gives null both for a slot that wasn't found and for one of the plain base
        // kind, so the assertion below catches either.
        const auto* slot = dynamic_cast<const OrvCore::JobHouseSlot*>(slotter.FindSlot(c.slot));
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->GetJobHouse(), c.house ? slotter.jobHouses.GetJobHouse(c.house) : nullptr);
        if (c.house) {
            const auto* house = dynamic_cast<const OrvCore::SlottedJobHouse*>(slot->GetJobHouse());
            ASSERT_TRUE(house);
            // The link must hold in both directions and lead back to the very same slot object.
            EXPECT_EQ(house->GetSlot(), slot);
        }
    }
    // Started only now, so the error count covers the unknown-slot lookup and nothing from the
    // loading above.
    Engine::LogCapture log;
    EXPECT_EQ(slotter.FindSlot("S9"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0) << "an unknown slot is an ordinary answer";
    const auto* loose = dynamic_cast<const OrvCore::SlottedJobHouse*>(slotter.jobHouses.GetJobHouse("loose"));
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->GetSlot(), nullptr);

    // Shop has three slots and the first in map order, S2, is the answer. HQ gives S1 although a
    // house stands there, so a slot need not be free. Storage exists only through the slot added
    // by PopulateSlot, and a type without slots gives nullopt.
    const struct {
        const char* type;
        std::optional<std::string> slot;
    } types[] = {{"Shop", "S2"}, {"HQ", "S1"}, {"Storage", "S5"}, {"Arena", std::nullopt}};
    for (const auto& c : types) {
        EXPECT_EQ(slotter.GetSlotIDFromSlotType(c.type), c.slot) << c.type;
    }
}

TEST_F(CitySlotter, ALevelsSlotRowsComeGroupByGroupAndAMissingGroupIsLogged) {
    City(R"({"S1": {"slot_type": "HQ", "item_id": "hq"}})",
         R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])");
    // Reduces the rows to their IDs, in the order returned, so that the comparisons below check
    // order as well as content.
    auto ids = [](const std::vector<OrvCore::SlotterData*>& rows) {
        std::vector<std::string> out;
        for (const auto* row : rows) {
            out.push_back(row->id);
        }
        return out;
    };
    EXPECT_EQ(ids(slotter.GetUnlockedSlotsData("HQ", 2)), (std::vector<std::string>{"S4"}));
    // HQ level 1 has results, but none that unlocks a slot group. That and an unknown building
    // both give an empty list.
    EXPECT_TRUE(ids(slotter.GetUnlockedSlotsData("HQ", 1)).empty());
    EXPECT_TRUE(ids(slotter.GetUnlockedSlotsData("Nothing", 1)).empty());
    // A level naming a group the slot table lacks, then two it holds: the walk goes on past the gap.
    LoadBuildings(
        R"([{"id": "HQ3", "bid": "HQ", "lvl": 3, "t": "HQ", "r": [{"t": "UnlockSlotGroup", "r": "Nowhere, G30, G40"}]}])");
    Engine::LogCapture log;
    // Rows follow the order in which the level names its groups: G30 gives S5, then G40 gives S6.
    EXPECT_EQ(ids(slotter.GetUnlockedSlotsData("HQ", 3)), (std::vector<std::string>{"S5", "S6"}));
    EXPECT_TRUE(log.Contains("DATA ERROR: missing slot group: Nowhere"));
}

TEST_F(CitySlotter, TheSlotsOfBuildingsUnderConstructionComeInMapOrder) {
    // Builds a Shop's record with one active job of the given type, or with an empty job list when
    // type is null.
    auto house = [](const char* uid, const char* type) {
        std::string jobs = type ? std::string(R"({"unique_id": "j-)") + uid +
                                      R"(", "data_id": "R", "type": ")" + type + R"(", "start_time": )" +
                                      std::to_string(kStart) + R"(, "duration": 60})"
                                : "";
        return std::string(R"({"UniqueID": ")") + uid +
               R"(", "BaseDataID": "Shop", "Level": 1, "ActiveJobList": [)" + jobs + "]}";
    };
    City(
        R"({"S3": {"item_id": "c"}, "S1": {"item_id": "a"}, "S2": {"item_id": "b"}, "S4": {}, "S5": {"item_id": "d"}})",
        "[" + house("a", "Build") + "," + house("b", "Produce") + "," + house("c", "Build") + "," +
            house("d", nullptr) + "]");
    // Map order is the order of the record's keys, not of the IDs, so S3 comes before S1. S2's job
    // is of another type, S4 has no house and S5's house is idle.
    EXPECT_EQ(slotter.GetSlotIDsForBuildJobs(), (std::vector<std::string>{"S3", "S1"}));
}

TEST_F(CitySlotter, TheNextGroupIsTheNearestLevelUpOfAnyOwnedBuilding) {
    // For valid, nullopt means that any group will do, while an empty list allows none. For next,
    // nullopt means that nothing is left to offer.
    struct Case {
        const char* what;
        const char* slots;
        const char* houses;
        std::optional<std::vector<std::string>> valid;
        std::optional<std::string> next;
    } cases[] = {
        {"no buildings", R"({})", "[]", std::nullopt, std::nullopt},
        {"one level up of the HQ", R"({"S1": {"slot_type": "HQ", "item_id": "hq"}})",
         R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])", std::nullopt, "G20"},
        {"one level up of the shop before two of the HQ", R"({"S1": {"item_id": "hq"}, "S4": {"item_id": "shop"}})",
         R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}, {"UniqueID": "shop", "BaseDataID": "Shop", "Level": 1}])",
         std::nullopt, "G40"},
        {"a group already held is passed over", R"({"S1": {"item_id": "hq"}, "S4": {}})",
         R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])", std::nullopt, "G30"},
        {"only the valid groups", R"({"S1": {"item_id": "hq"}})", R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])",
         std::vector<std::string>{"G30"}, "G30"},
        {"an empty valid list", R"({"S1": {"item_id": "hq"}})", R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])",
         std::vector<std::string>{}, std::nullopt},
        {"at the highest level", R"({"S1": {"item_id": "hq"}})", R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 3}])",
         std::nullopt, std::nullopt},
    };
    // Distance is counted from each house's own level. With S4 held, G20 is taken, so an HQ at
    // level 1 next offers G30, two levels up; a Shop at level 1 offers G40 one level up and wins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        City(c.slots, c.houses);
        EXPECT_EQ(slotter.GetNextSlotGroupToUnlock(c.valid), c.next);
    }
    Engine::LogCapture log;
    // S4 and S5 mean that G20 and G30 are both held, so the search gets as far as "Nowhere" in HQ
    // level 3. It is logged and not offered, and G40 isn't offered either, since no Shop is owned.
    City(R"({"S1": {"item_id": "hq"}, "S4": {}, "S5": {}})", R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])");
    EXPECT_EQ(slotter.GetNextSlotGroupToUnlock(), std::nullopt);
    EXPECT_TRUE(log.Contains("DATA ERROR: job house unlocks slot group that doesn't exist: HQ:3, Nowhere"));
    // The requirement is read from the tables, not from the city: S6 is in G40, which Shop level 2
    // unlocks, and this city has no Shop.
    ASSERT_TRUE(slotter.GetRequirementToUnlockSlot("S6"));
    EXPECT_EQ((*slotter.GetRequirementToUnlockSlot("S6"))->id, "Shop2");
}

TEST_F(CitySlotter, TheSuggestionPrefersTheEarliestResultThenANewBuildingThenTheLowerLevel) {
    // A resultID of nullopt accepts any currency, and minimum is the least amount that counts.
    // Null slot and row mean that no suggestion is expected.
    struct Case {
        const char* what;
        const char* slots;
        const char* houses;
        std::optional<std::string> resultID;
        int minimum;
        const char* slot;
        const char* row;
    } cases[] = {
        // The store's level 1 names the limit first; the HQ's level 2 second.
        {"a new building in a free slot", R"({"S1": {"slot_type": "HQ", "item_id": "hq"}, "S3": {"slot_type": "Storage"}})",
         R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])", std::nullopt, 0, "S3", "Store1"},
        {"no free slot of the type: the upgrade", R"({"S1": {"slot_type": "HQ", "item_id": "hq"}})",
         R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])", std::nullopt, 0, "S1", "HQ2"},
        {"too little of the currency", R"({"S1": {"slot_type": "HQ", "item_id": "hq"}})",
         R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])", "Oil", 11, nullptr, nullptr},
        {"another currency", R"({"S1": {"slot_type": "HQ", "item_id": "hq"}, "S3": {"slot_type": "Storage"}})",
         R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])", "Gold", 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        City(c.slots, c.houses);
        // HQ level 2 raises Oil by 10, so a minimum of 11 rules it out. Store level 1 would give
        // 100, but that case has no Storage slot to build it in.
        const auto suggestion = slotter.GetSuggestionForIncreasedResult("CurrencyLimit", c.resultID, c.minimum);
        ASSERT_EQ(suggestion.has_value(), c.slot != nullptr);
        if (suggestion) {
            EXPECT_EQ(suggestion->slotID, c.slot);
            EXPECT_EQ(suggestion->row->id, c.row);
        }
    }
}

TEST_F(CitySlotter, ACandidateCountsTheRowsResultTypesOnceEachAndFindsTheAskedOne) {
    // count is the number of different result types in the row, and index is the place of the
    // asked type among them, or -1 when the row lacks it.
    const struct {
        const char* building;
        int level;
        const char* type;
        int count;
        int index;
    } cases[] = {
        {"HQ", 2, "UnlockSlotGroup", 2, 0},  {"HQ", 2, "CurrencyLimit", 2, 1},
        {"HQ", 2, "WeaponLimit", 2, -1},     {"HQ", 1, "UnlockJobHouse", 1, 0}, // three entries of one type
        {"Shop", 1, "CurrencyLimit", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.building) + std::to_string(c.level) + " " + c.type);
        OrvCore::JobHouseData* row = slotter.jobHouses.jobHouseDataManager->GetData(c.building, c.level);
        ASSERT_TRUE(row);
        // Built directly, without a job house, to check the counting apart from the search that
        // normally makes the candidates.
        const OrvCore::JobHouseSlotter::SuggestedSlotData data(c.type, "S1", row, nullptr);
        EXPECT_EQ(data.resultTypeCount, c.count);
        EXPECT_EQ(data.desiredResultIndex, c.index);
        EXPECT_EQ(data.slotID, "S1");
    }
    City(R"({"S1": {"slot_type": "HQ", "item_id": "hq"}})",
         R"([{"UniqueID": "hq", "BaseDataID": "HQ", "Level": 1}])");
    // The same numbers must come out of the search itself: HQ level 2 lists UnlockSlotGroup and
    // then CurrencyLimit, so the count is 2 and the index 1.
    const auto suggestion = slotter.GetSuggestionForIncreasedResult("CurrencyLimit", std::nullopt, 0);
    ASSERT_TRUE(suggestion);
    EXPECT_EQ(suggestion->resultTypeCount, 2);
    EXPECT_EQ(suggestion->desiredResultIndex, 1);
    // An upgrade carries the house that is to be raised.
    EXPECT_EQ(suggestion->jobHouse, slotter.jobHouses.GetJobHouse("hq"));
}

TEST_F(CitySlotter, TheLongestRunningJobOfATypeIsAmongTheBuildingsCurrentJobsFirstOnATie) {
    // A job of the type with the most time left; "e" runs a longer craft, but not as its current job.
    auto job = [](const char* uid, const char* type, int duration) {
        // Every job starts at kStart, so the duration alone decides which has more time left.
        return std::string(R"({"unique_id": ")") + uid + R"(", "data_id": "R", "type": ")" + type +
               R"(", "start_time": )" + std::to_string(kStart) + R"(, "duration": )" + std::to_string(duration) + "}";
    };
    auto house = [](const char* uid, const std::string& jobs) {
        return std::string(R"({"UniqueID": ")") + uid + R"(", "BaseDataID": "Shop", "Level": 1, "ActiveJobList": [)" +
               jobs + "]}";
    };
    // "b" and "c" tie on purpose, "d" runs longer but is of another type, and "f" has no job at
    // all.
    City("{}", "[" + house("a", job("ja", "Craft", 100)) + "," + house("b", job("jb", "Craft", 300)) + "," +
                   house("c", job("jc", "Craft", 300)) + "," + house("d", job("jd", "Produce", 1000)) + "," +
                   house("e", job("je1", "Boost", 10) + "," + job("je2", "Craft", 900)) + "," + house("f", "") + "]");
    struct Case {
        const char* what;
        const char* type;
        std::int64_t at;
        const char* uid;
    } cases[] = {
        {"the most time left", "Craft", 50, "jb"},
        {"all finished: the first building", "Craft", 400, "ja"},
        {"a current job of another building", "Boost", 0, "je1"},
        {"no building runs one", "Build", 0, nullptr},
    };
    // At 50 both jb and jc have 250 left, and the earlier building wins. At 400 every current
    // craft is over and ja is expected, so finished jobs count as equal: by raw difference jb, at
    // -100, would beat ja, at -300.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Orv::Jobs::LatentJob* found = slotter.GetJobWithLongestRemainingTime(c.type, At(c.at));
        ASSERT_EQ(found != nullptr, c.uid != nullptr);
        if (found) {
            EXPECT_EQ(found->unique_id, std::optional<std::string>(c.uid));
        }
    }
}

} // namespace
