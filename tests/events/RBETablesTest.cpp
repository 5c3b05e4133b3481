// The rules-based event tables: the event rows and their defaults, point methods, grouping of
// consecutive rows, reward cells, rung and bracket lookups and the condition texts.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "city/jobs/LatentJobData.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/Log.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "support/TableRows.h"

namespace {

using TableRows::LoadError;
using TableRows::Reload;

// Loads small versions of the linked tables for each test, with blank and unknown references among
// the good ones. Tests that need other rows reload a table on top of this.
class RBETables : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables are loaded from the ones referred to towards the ones that refer: currencies,
        // methods and their groups, ladders and brackets, and segments last. Keep that order when
        // adding a table.
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
        Reload(RBEPointMethodDataManager::Instance(), R"([
            {"PointType": "Win", "CompletionCondition": "win", "Score": "50", "BonusPoint": "7"},
            {"PointType": "Level", "CompletionCondition": "levelSS", "CompletionCount": "0", "BonusPoint": "7"},
            {"PointType": "Spend", "CompletionCondition": "expendItem", "CompletionType1": "SoftCurrency",
             "CompletionCount": "5", "Score": "0", "BonusPoint": "3"}])");
        // Of these four members only Win and Level name a method; the blank one and "Nowhere" are
        // there to be dropped.
        Reload(RBEPointMethodGroupDataManager::Instance(), R"([
            {"PointMethodGroup": "G", "PointType": "Win"}, {"PointMethodGroup": "G", "PointType": ""},
            {"PointMethodGroup": "G", "PointType": "Nowhere"}, {"PointMethodGroup": "G", "PointType": "Level"}])");
        Reload(RBEPointMethodGroupDataBonusManager::Instance(),
               R"([{"PointMethodGroup": "B", "PointType": "Spend"}])");
        Reload(RBEMilestoneDataManager::Instance(), R"([
            {"RBEMilestoneID": "L", "ID": "11", "MilestonePoints": 50, "MilestoneRewards": "SoftCurrency:100"},
            {"RBEMilestoneID": "L", "ID": "12", "MilestonePoints": 100, "MilestoneRewards": "SoftCurrency:200"},
            {"RBEMilestoneID": "L", "ID": "13", "MilestonePoints": 150, "MilestoneRewards": "HardCurrency:5"}])");
        Reload(RBELeaderboardDataManager::Instance(), R"([
            {"RBELeaderboardID": "R", "LeaderboardMin": 1, "LeaderboardMax": 1},
            {"RBELeaderboardID": "R", "LeaderboardMin": 2, "LeaderboardMax": 5},
            {"RBELeaderboardID": "R", "LeaderboardMin": 6, "LeaderboardMax": 20}])");
        // S1 has all its references. S2 has a blank ladder and an unknown board, two ways for a
        // reference to come out null.
        Reload(RBESegmentDataManager::Instance(), R"([
            {"SegmentGroup": "S", "SegmentsID": "S1", "Milestone": "L", "Leaderboard": "R",
             "PointMethodGroupBonus": "B", "SegmentMin": "3"},
            {"SegmentGroup": "S", "SegmentsID": "S2", "Milestone": "", "Leaderboard": "Nowhere"}])");
    }
    Engine::Testing::World world;
};

// The tests read through the result without a check, so ask only for events the test has just
// loaded.
RBEEventData* Event(const char* id) {
    return RBEEventDataManager::Instance().GetData(id, true);
}

// Keeps the order and gives one number per entry, so comparing the vectors checks how many rewards
// were read as well as their amounts.
std::vector<int> Amounts(const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
    std::vector<int> amounts;
    for (const auto& reward : rewards) {
        amounts.push_back(reward->Amount);
    }
    return amounts;
}

} // namespace

TEST_F(RBETables, EventRowsTakeTheirDefaultsAndReferences) {
    // Capturing starts before the load so that the error about the unknown event type is not
    // missed.
    Engine::LogCapture log;
    // E1 has cells that are blank or unreadable, E2 unknown or missing references, and E3 leaves
    // out nearly everything. The flag is switched off once as a JSON false and once as the text
    // "False".
    Reload(RBEEventDataManager::Instance(), R"([
        {"EventID": "E1", "EventType": "Achievement", "EventIcon": "Rally", "ListPriority": "",
         "active": "maybe", "PointMethodGroup": "G", "RBESegmentGroup": "S",
         "StartTime": "2026-12-01 10:00:00", "EndTime": "2026-12-04 10:00:00"},
        {"EventID": "E2", "EventType": "Weekly", "ListPriority": 3, "active": false,
         "PointMethodGroup": "Nowhere", "RBESegmentGroup": ""},
        {"EventID": "E3", "EventType": "Mission", "active": "False"}])");
    const RBEEventData* e1 = Event("E1");
    EXPECT_EQ(e1->EventType, RBEEventType::Achievement);
    // A blank priority reads as the largest int, not as 0, so it can't be mistaken for a low
    // number someone entered.
    EXPECT_EQ(e1->ListPriority, INT_MAX);
    // "maybe" is neither true nor false, and such a flag leaves the event active.
    EXPECT_TRUE(e1->IsActive);
    // The table holds only the icon's short name; the folder is put in front during loading.
    EXPECT_EQ(e1->EventIcon, "UI/RBE/Rally");
    // Compares pointers: the event refers to the table's own group, not to a copy.
    EXPECT_EQ(e1->PointMethodGroup, RBEPointMethodGroupDataManager::Instance().GetData("G", true));
    ASSERT_NE(e1->SegmentData, nullptr);
    // The text carries no time zone and is read as UTC, which the next line checks by its kind.
    EXPECT_EQ(e1->EndTime, Engine::DateTime(2026, 12, 4, 10, 0, 0, Engine::DateTimeKind::Utc));
    EXPECT_EQ(e1->EndTime.Kind(), Engine::DateTimeKind::Utc);

    const RBEEventData* e2 = Event("E2");
    // An unknown type does not reject the row: it is logged and the event becomes Individual.
    EXPECT_EQ(e2->EventType, RBEEventType::Individual);
    EXPECT_TRUE(log.Contains("ERROR!! EventType [Weekly] is Not Registered!!"));
    EXPECT_EQ(e2->ListPriority, 3);
    EXPECT_FALSE(e2->IsActive);
    // An unknown group and a blank one both end as null, so code that uses these fields has to
    // check them first.
    EXPECT_EQ(e2->PointMethodGroup, nullptr);
    EXPECT_EQ(e2->SegmentData, nullptr);
    // Missing times give a default DateTime, not the current time.
    EXPECT_EQ(e2->StartTime, Engine::DateTime());
    EXPECT_FALSE(Event("E3")->IsActive);
}

// Win has both columns, and "Score" 50 wins over "BonusPoint" 7. Level has no "Score" and takes
// the 7. Spend has a "Score" of 0, which counts as not given, so it keeps 3.
TEST_F(RBETables, PointMethodsReadTheirScoreCountAndCondition) {
    auto& methods = RBEPointMethodDataManager::Instance();
    struct Case {
        const char* id;
        int score;
        int count;
        MissionType condition;
    } cases[] = {
        {"Win", 50, 1, MissionType::Victory},     // "Score" replaces "BonusPoint"
        {"Level", 7, 1, MissionType::SS_Levelup}, // a count of 0 reads 1
        {"Spend", 3, 5, MissionType::Victory},    // "Score" 0 keeps "BonusPoint"; no condition kind
    };
    for (const Case& c : cases) {
        const RBEPointMethodData* method = methods.GetData(c.id, true);
        ASSERT_NE(method, nullptr) << c.id;
        EXPECT_EQ(method->Score, c.score) << c.id;
        EXPECT_EQ(method->CompletionCount, c.count) << c.id;
        EXPECT_EQ(method->ConditionType, c.condition) << c.id;
    }
    // Empty and unknown members add nothing to a group.
    const RBEPointMethodGroupData* group = RBEPointMethodGroupDataManager::Instance().GetData("G", true);
    ASSERT_EQ(group->MethodEntries.size(), 2u);
    // Level stood fourth in the rows but is second in the group, so an index into MethodEntries is
    // not a row number.
    EXPECT_EQ(group->MethodEntries[1]->ID(), "Level");
    // The type column holds an item ID, while the player gets the currency's own name.
    EXPECT_EQ(methods.GetData("Spend", true)->CompletionTypeDisplay1(),
              CurrencyDataManager::Instance().GetData("SoftCurrency", true)->CurrencyName());
}

// A crafting condition names the building job it asks for, by the job's own text; an id that is
// no job reads as it stands.
TEST_F(RBETables, ACraftingConditionShowsTheJobsName) {
    auto& jobs = BuildingJobDataManager::Instance();
    // SetUp does not load the job table, so this test has to clean up after itself. The guard
    // unloads it on leaving the scope, also when a check ends the test early.
    TableRows::UnloadOnExit unload(jobs);
    Reload(jobs, R"([{"id": "Craft_Nitro_1", "t": "Craft", "g": "Craft_Nitro", "secs": 60,
                      "dn": "!!CRAFT_NITRO_1"}])");
    auto& methods = RBEPointMethodDataManager::Instance();
    // Replaces the methods from SetUp. The third row carries the same job ID under a different
    // condition, to show that the condition decides and not the ID.
    Reload(methods, R"([
        {"PointType": "Craft", "CompletionCondition": "craftItem", "CompletionType1": "Craft_Nitro_1", "Score": "5"},
        {"PointType": "CraftLost", "CompletionCondition": "craftItem", "CompletionType1": "Craft_Gone", "Score": "5"},
        {"PointType": "Win", "CompletionCondition": "win", "CompletionType1": "Craft_Nitro_1", "Score": "5"}])");
    EXPECT_EQ(methods.GetData("Craft", true)->CompletionTypeDisplay1(),
              OrvCore::OrvLocalization::Get("!!CRAFT_NITRO_1"));
    EXPECT_EQ(methods.GetData("CraftLost", true)->CompletionTypeDisplay1(), "Craft_Gone");
    EXPECT_EQ(methods.GetData("Win", true)->CompletionTypeDisplay1(), "Craft_Nitro_1")
        << "only a crafting condition";
}

// A group ends where the key changes, so A, A, B, A makes three groups, not two. The lookup by key
// returns the first A; the later one can be reached only by position. Rows of one group must
// therefore stand together in the table.
TEST_F(RBETables, ConsecutiveRowsFormGroupsAndAReturningKeyIsNotFound) {
    auto& ladders = RBEMilestoneDataManager::Instance();
    Reload(ladders, R"([
        {"RBEMilestoneID": "A", "ID": "1", "MilestonePoints": 10},
        {"RBEMilestoneID": "A", "ID": "2", "MilestonePoints": 20},
        {"RBEMilestoneID": "B", "ID": "3", "MilestonePoints": 10},
        {"RBEMilestoneID": "A", "ID": "4", "MilestonePoints": 30}])");
    ASSERT_EQ(ladders.GetDataCount(), 3);
    const RBEMilestoneData* a = ladders.GetData("A", true);
    ASSERT_EQ(a->MilestoneEntries.size(), 2u);
    // The index counts from 1 and starts again with each group, so B's only rung and the second
    // A's only rung both have index 1.
    EXPECT_EQ(a->MilestoneEntries[1]->MilestoneIndex, 2);
    EXPECT_EQ(ladders.GetData("B", true)->MilestoneEntries[0]->MilestoneIndex, 1);
    // Looks up by position, the only overload that reaches the second A.
    const RBEMilestoneData* secondA = ladders.GetData(2);
    EXPECT_NE(secondA, a);
    EXPECT_EQ(secondA->ID(), "A");
    EXPECT_EQ(secondA->MilestoneEntries[0]->MilestoneIndex, 1);
    // A rung is found by its number over every ladder, the unreachable one included.
    EXPECT_EQ(ladders.GetMilestoneEntryOfNumberID(4), secondA->MilestoneEntries[0].get());
    EXPECT_EQ(ladders.GetMilestoneEntryOfNumberID(99), nullptr);

    // The segments still come from SetUp, whose ladder "L" has just been replaced by the reload
    // above. For that reason the references are only compared with null and not read through.
    const RBESegmentData* segments = RBESegmentDataManager::Instance().GetData("S", true);
    ASSERT_EQ(segments->SegmentEntries.size(), 2u);
    const RBESegmentEntry& first = *segments->SegmentEntries[0];
    // The number is given as text in the table, "3", and is read as an int.
    EXPECT_EQ(first.SegmentMin, 3);
    EXPECT_NE(first.MilestoneReward, nullptr);
    EXPECT_NE(first.LeaderboardReward, nullptr);
    EXPECT_NE(first.BonusMethod, nullptr);
    EXPECT_EQ(segments->SegmentEntries[1]->MilestoneReward, nullptr);
    EXPECT_EQ(segments->SegmentEntries[1]->LeaderboardReward, nullptr);
}

// The ID must be a JSON string made of digits. A bare number, trailing letters, an empty string
// and a missing field all fail the load, unlike the event rows, which fall back to defaults.
TEST_F(RBETables, AMilestoneNumberThatIsNoTextOfDigitsStopsTheLoad) {
    for (const char* id : {R"("ID": 7)", R"("ID": "7a")", R"("ID": "")", R"("Other": "7")"}) {
        // A new capture for every case, so that an error logged by the previous ID can't satisfy
        // the check.
        Engine::LogCapture log;
        const std::string text = std::string(R"([{"RBEMilestoneID": "A", )") + id + "}]";
        // LoadError gives the failure as text, and an empty string means that the load went
        // through.
        EXPECT_NE(LoadError(RBEMilestoneDataManager::Instance(), text), "") << id;
        EXPECT_TRUE(log.Contains("DATA ERROR")) << id;
    }
}

// An item without a number counts as 1, while a number that can't be read counts as 0. The entry
// is kept in both cases; only an unknown item is dropped, and the ones after it are still read.
TEST_F(RBETables, RewardCellsGiveOneEntryPerItem) {
    struct Case {
        const char* cell;
        std::vector<int> amounts;
    } cases[] = {
        {"SoftCurrency:250,HardCurrency", {250, 1}},
        {"SoftCurrency:lots", {0}},
        {"SoftCurrency:5, Nothing:3 ,HardCurrency:2", {5, 2}}, // an unknown item is skipped
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Amounts(RBEBoardEntry::ParseRewardCell(c.cell)), c.amounts) << c.cell;
    }
    // Shows that the ladder rows pass through the same parsing: the third rung's "HardCurrency:5"
    // becomes its single entry.
    const RBEMilestoneEntry& top =
        *RBEMilestoneDataManager::Instance().GetData("L", true)->MilestoneEntries[2];
    ASSERT_EQ(top.RewardEntries.size(), 1u);
    EXPECT_EQ(top.RewardEntries[0]->GetItemID(), "HardCurrency");
    EXPECT_EQ(top.BoardType, RBEBoardType::Milestone);
}

// Next is the first rung strictly above the points, current the highest one at or below them, and
// previous the highest one strictly below. At 99 both current and previous are 50; at 100 current
// moves to 100 and previous stays at 50. Above the top rung, at 900, both are 150 and there is no
// next.
TEST_F(RBETables, RungLookupsByPoints) {
    const RBEMilestoneData& ladder = *RBEMilestoneDataManager::Instance().GetData("L", true);
    // Turns a null rung into -1, so that "none" can stand in the table of cases like any other
    // value.
    auto points = [](const RBEMilestoneEntry* rung) { return rung ? rung->MilestonePoint : -1; };
    struct Case {
        int points;
        int next, previous, current, nextNext;
    } cases[] = {
        {0, 50, -1, -1, 100},   {50, 100, -1, 50, 150}, // at a rung: current is that rung, previous the one
                                                        // below
        {99, 100, 50, 50, 150}, {100, 150, 50, 100, -1}, {150, -1, 100, 150, -1}, {900, -1, 150, 150, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(points(ladder.GetNextMilestoneEntry(c.points)), c.next) << c.points;
        EXPECT_EQ(points(ladder.GetPreviousMilestoneEntry(c.points)), c.previous) << c.points;
        EXPECT_EQ(points(ladder.GetCurrentMilestoneEntry(c.points)), c.current) << c.points;
        // Needs two rungs above the points: at 50 these are 100 and 150, but at 100 only 150 is
        // left and the result is null.
        EXPECT_EQ(points(ladder.GetNextNextMilestoneEntry(c.points)), c.nextNext) << c.points;
    }
}

// A lower rank is better, so "next" means the bracket before the current one. Rank 3 is in 2-5 and
// aims at 1. Both ends belong to a bracket, so rank 20 is still in 6-20, while 21 is in none and
// aims at 6-20. Rank 0 is treated the same way.
TEST_F(RBETables, BracketLookupsByRank) {
    const RBELeaderboardData& board = *RBELeaderboardDataManager::Instance().GetData("R", true);
    auto low = [](const RBELeaderboardEntry* bracket) { return bracket ? bracket->LeaderboardMin : -1; };
    struct Case {
        int rank;
        int current, next;
    } cases[] = {
        {1, 1, -1},                          // the best bracket has none above
        {3, 2, 1},  {20, 6, 2}, {21, -1, 6}, // outside every bracket: the last one is next
        {0, -1, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(low(board.GetCurrentLeaderboardEntry(c.rank)), c.current) << c.rank;
        EXPECT_EQ(low(board.GetNextLeaderboardEntry(c.rank)), c.next) << c.rank;
    }
    // A bracket of one rank prints the single number, not "1-1".
    EXPECT_EQ(board.LeaderboardEntries[0]->GetLeaderboardRankRangeString(), "1");
    EXPECT_EQ(board.LeaderboardEntries[1]->GetLeaderboardRankRangeString(), "2-5");
    EXPECT_EQ(board.LeaderboardEntries[1]->BoardType, RBEBoardType::Leaderboard);
    // An empty board has no last bracket to fall back on, so the answer is null even for a rank
    // outside every bracket.
    EXPECT_EQ(RBELeaderboardData().GetNextLeaderboardEntry(3), nullptr);
}

// Text without a colon comes back unchanged. With a colon, both the kind and the value must be
// known, otherwise the result is empty: "difficulty:easy" fails on its value and "weather:rain" on
// its kind. A rarity shows just its number, while modes and colours go through the localization.
TEST_F(RBETables, CompletionTypesReadAsThePlayerSeesThem) {
    using OrvCore::OrvLocalization;
    struct Case {
        const char* text;
        std::string shown;
    } cases[] = {
        {"quest", "quest"},
        {"difficulty:hell", OrvLocalization::Get("!!MODE_HELL")},
        {"difficulty:normal", OrvLocalization::Get("!!MODE_NORMAL")},
        {"difficulty:easy", ""},
        {"group:Rarity_2", "2"},
        {"group:Color_Red", OrvLocalization::Get("!!CLASS_RED")},
        {"group:Color_Pink", ""},
        {"weather:rain", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RBEPointMethodData::ParseCompletionType(c.text), c.shown) << c.text;
    }
}

TEST_F(RBETables, ColoursGoToHexAndBack) {
    const RBEPointMethodData::Colour colour{255, 0, 16};
    // Each channel takes two digits, so 0 becomes "00" and 16 becomes "10". The result is upper
    // case.
    EXPECT_EQ(RBEPointMethodData::ColorToHex(colour), "FF0010");
    EXPECT_EQ(RBEPointMethodData::ColorHexTag(colour), "<color=#FF0010>");
    // Reading accepts lower case too, so the text need not come from ColorToHex.
    EXPECT_EQ(RBEPointMethodData::HexToColor("ff0010"), colour);
    // Text of the wrong length gives the default colour as a whole; the two channels that could be
    // read are not used.
    EXPECT_EQ(RBEPointMethodData::HexToColor("FF00"), RBEPointMethodData::Colour{});
    EXPECT_EQ(RBEPointMethodData::GetRGB("Purple"), (RBEPointMethodData::Colour{255, 0, 255}));
    // An unknown name also gives the default colour, so the caller can't tell from the result that
    // the name was wrong.
    EXPECT_EQ(RBEPointMethodData::GetRGB("Teal"), RBEPointMethodData::Colour{});
}

TEST_F(RBETables, SecondsUntilAnEventEndsCountOnTheServerClock) {
    const Engine::DateTime now(2026, 12, 2, 12, 0, 0, Engine::DateTimeKind::Utc);
    // The source holds its own copy of now, so both clocks stay fixed for the whole calculation.
    Engine::DateTime::SetUtcNowSource([now] { return now; });
    OrvCore::RJUtils::UpdateServerTime(now.AddHours(1)); // the server runs an hour ahead
    RBEEventData event;
    event.EndTime = now.AddHours(3);
    // The end is three hours away on the local clock but two on the server's, so 7200 seconds are
    // left and not 10800.
    EXPECT_EQ(RBEEventDataManager::SecondsUntilEventEnd(&event), 2 * 3600);
    event.EndTime = now;
    // On the server's clock this event ended an hour ago. The result stops at 0 instead of going
    // to -3600.
    EXPECT_EQ(RBEEventDataManager::SecondsUntilEventEnd(&event), 0);
    EXPECT_EQ(RBEEventDataManager::SecondsUntilEventEnd(nullptr), 0);
    // The server's lead is kept outside this test, so it is taken back here. This comes before the
    // clock source is removed, while local time is still the fixed now and the two clocks can be
    // set equal.
    OrvCore::RJUtils::UpdateServerTime(now);
    Engine::DateTime::SetUtcNowSource({});
}
