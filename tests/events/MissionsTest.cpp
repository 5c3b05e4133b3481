// The missions: a cell's points, target rung and claimable mark from an event and the player's
// progress; the lists ordered claimable, in progress, complete and by priority; the claimable
// count behind the feature gates; the default tab; the achievements counter; the claim-all's
// presented rewards; and the table-driven mission records.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/missions/MissionDataDataManager.h"
#include "events/missions/MissionMainController.h"
#include "events/missions/MissionTileCell.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rbe/RBEUser.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "support/TableRows.h"

namespace {

using TableRows::Reload;
using Tab = MissionMainController::MissionTab;

// The text must hold a JSON array at its top level, because the parsed value is taken as one.
Engine::Json::Array List(const std::string& text) {
    return Engine::Json::Parse(text).as_array();
}

// Every table and the event manager here is a shared instance, so SetUp loads each one anew and no
// test sees another's rows. The ladders by segment group: SOne has one rung at 1 point, SThree
// rungs at 1 and 3, SFive rungs at 1 to 5, and SNone has no ladder.
class Missions : public ::testing::Test {
protected:
    void SetUp() override {
        RBEManager::Reset();
        Reload(
            CurrencyDataManager::Instance(),
            R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "PlayerRankXP"},
                  {"CurrencyID": "Shard_A", "CurrencyCategory": "CharacterShard"}])");
        // One point method, Win, sits alone in group G. Event() puts every event in G, so each
        // cell has a point method to find.
        Reload(RBEPointMethodDataManager::Instance(), R"([
            {"PointType": "Win", "PointTypeDescription": "Win {1} race", "CompletionCondition": "win", "Score": "1"}])");
        Reload(RBEPointMethodGroupDataManager::Instance(), R"([{"PointMethodGroup": "G", "PointType": "Win"}])");
        Reload(RBEPointMethodGroupDataBonusManager::Instance(), "[]");
        // Rows with the same RBEMilestoneID form one ladder and ID names the single rung. Progress
        // records list rungs by that ID, so a claimable 11 is the 1-point rung of Three and 12 its
        // 3-point rung.
        Reload(RBEMilestoneDataManager::Instance(), R"([
            {"RBEMilestoneID": "One", "ID": "1", "MilestonePoints": 1, "MilestoneRewards": "SoftCurrency:50"},
            {"RBEMilestoneID": "Three", "ID": "11", "MilestonePoints": 1, "MilestoneRewards": "SoftCurrency:20"},
            {"RBEMilestoneID": "Three", "ID": "12", "MilestonePoints": 3, "MilestoneRewards": "HardCurrency:2"},
            {"RBEMilestoneID": "Five", "ID": "21", "MilestonePoints": 1, "MilestoneRewards": "SoftCurrency:1"},
            {"RBEMilestoneID": "Five", "ID": "22", "MilestonePoints": 2, "MilestoneRewards": "SoftCurrency:1"},
            {"RBEMilestoneID": "Five", "ID": "23", "MilestonePoints": 3, "MilestoneRewards": "SoftCurrency:1"},
            {"RBEMilestoneID": "Five", "ID": "24", "MilestonePoints": 4, "MilestoneRewards": "SoftCurrency:1"},
            {"RBEMilestoneID": "Five", "ID": "25", "MilestonePoints": 5, "MilestoneRewards": "SoftCurrency:1"}])");
        Reload(RBELeaderboardDataManager::Instance(), "[]");
        // An event reaches its ladder through its segment group. The SNone row names no Milestone,
        // which gives an event that has a segment but no rungs.
        Reload(RBESegmentDataManager::Instance(), R"([
            {"SegmentGroup": "SOne", "SegmentsID": "S1", "Milestone": "One"},
            {"SegmentGroup": "SThree", "SegmentsID": "S1", "Milestone": "Three"},
            {"SegmentGroup": "SFive", "SegmentsID": "S1", "Milestone": "Five"},
            {"SegmentGroup": "SNone", "SegmentsID": "S1"}])");
        // The event table starts empty; a test fills it through Serve.
        Reload(RBEEventDataManager::Instance(), "[]");
    }
    void TearDown() override { RBEManager::Reset(); }

    // Lists the events, each {"id", "type", "segments", "priority"}, and the progress records.
    void Serve(const std::string& events, const std::string& progress) {
        // The same text goes to the event table and to the manager, so an event's table row and
        // its served record cannot disagree.
        Reload(RBEEventDataManager::Instance(), events);
        RBEManager::Instance().ParseRBEEvents(List(events));
        // Progress goes in after the events, since its records refer to them by ID.
        RBEManager::Instance().ParseRBEProgress(List(progress), false);
    }
    // The arguments are pasted in unescaped, so they must hold no quote or backslash. The priority
    // is written as text: the default gives "ListPriority": "1".
    static std::string Event(const char* id, const char* type, const char* segments, int priority = 1) {
        return std::string(R"({"EventID": ")") + id + R"(", "EventType": ")" + type +
               R"(", "PointMethodGroup": "G", "RBESegmentGroup": ")" + segments + R"(", "ListPriority": ")" +
               std::to_string(priority) + R"("})";
    }
    // Builds the cell for one event as the manager holds it after Serve. An ID found in none of
    // the three lists gives back a cell that was never refreshed, so a mistyped ID shows up as
    // failed expectations.
    static MissionTileCell CellOf(const char* eventId) {
        MissionTileCell cell;
        RBEManager& rbe = RBEManager::Instance();
        // The event's type decides which list it lands in, so all three are searched, each paired
        // with the records that belong to it. The pairs hold pointers, so no list is copied.
        const std::pair<const RBEEventList*, const RBEUserList*> lists[] = {
            {&rbe.lastMissions, &rbe.lastMissionsUserData},
            {&rbe.lastAchievements, &rbe.lastAchievementsUserData},
            {&rbe.lastFTUE_Achievements, &rbe.lastFTUE_AchievementUserData}};
        for (const auto& [events, records] : lists) {
            for (const auto& event : *events) {
                if (event->ID() != eventId) {
                    continue;
                }
                // Stays null when the player has no record for the event. RefreshProgress has to
                // take that: the "no record" case expects 0 points against the first rung.
                std::shared_ptr<RBEUser> record;
                for (const auto& r : *records) {
                    // The loop does not stop at a match, so with two records for one event the
                    // later one is used.
                    if (r->EventID == eventId) {
                        record = r;
                    }
                }
                cell.RefreshProgress(event, record);
            }
        }
        return cell;
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so it is there
    // for both.
    Engine::Testing::World world;
};

// A rung waiting to be claimed holds the target back: with 1 point and rung 11 unclaimed the
// target is 1, not 3. With nothing to claim, 2 points on rungs 1 and 3 aim at 3. With 9 points no
// rung is above, so the target falls back to the last one, 3, and the cell is complete. A rung
// equal to the points is not above them, so 1 point on SOne is complete as well.
TEST_F(Missions, ACellsTargetIsTheClaimableRungElseTheNextAboveThePointsElseTheLastBelow) {
    const struct {
        const char* name;
        const char* segments;
        const char* progress; // the record of event "E", or none
        int point, target;
        bool claimable, complete;
    } cases[] = {
        {"no record: the first rung above 0", "SThree", "", 0, 1, false, false},
        {"no ladder: target 0, complete", "SNone", R"({"eventID": "E", "score": 0})", 0, 0, false, true},
        {"claimable whatever the points", "SThree", R"({"eventID": "E", "score": 1, "claimable_milestones": [11]})",
         1, 1, true, false},
        {"between rungs", "SThree", R"({"eventID": "E", "score": 2})", 2, 3, false, false},
        {"above the last rung", "SThree", R"({"eventID": "E", "score": 9})", 9, 3, false, true},
        {"exactly the only rung", "SOne", R"({"eventID": "E", "score": 1})", 1, 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case serves the event ID "E" again with another ladder, so the previous case's
        // event and record must go first.
        RBEManager::Reset();
        // A case without a record leaves the brackets empty, which is a valid list of no records.
        Serve("[" + Event("E", "Mission", c.segments) + "]", std::string("[") + c.progress + "]");
        const MissionTileCell cell = CellOf("E");
        EXPECT_EQ(cell.point, c.point);
        EXPECT_EQ(cell.target, c.target);
        EXPECT_EQ(cell.claimable, c.claimable);
        EXPECT_EQ(cell.IsComplete(), c.complete);
        // The point method comes from the event's group, so it must be there even with no record
        // or no ladder.
        EXPECT_EQ(cell.PointMethod != nullptr, true);
    }
}

// The state outranks the priority: ClaimLow with priority 1 comes before Busy with 2 and DoneHigh
// with 5. Priority only orders cells of the same state, as with DoneHigh (5) before DoneLow (1).
TEST_F(Missions, ListsAreClaimableThenInProgressThenCompleteEachByDescendingPriority) {
    // The events are served in neither the expected order nor its reverse, so a list left unsorted
    // cannot pass.
    Serve("[" + Event("DoneLow", "Mission", "SOne", 1) + "," + Event("Busy", "Mission", "SThree", 2) + "," +
              Event("ClaimLow", "Mission", "SThree", 1) + "," + Event("DoneHigh", "Mission", "SOne", 5) + "," +
              Event("ClaimHigh", "Mission", "SThree", 9) + "]",
          R"([{"eventID": "DoneLow", "score": 1}, {"eventID": "Busy", "score": 2},
              {"eventID": "ClaimLow", "score": 1, "claimable_milestones": [11]}, {"eventID": "DoneHigh", "score": 4},
              {"eventID": "ClaimHigh", "score": 3, "claimable_milestones": [11, 12]}])");
    MissionCellList list;
    MissionMainController::CollectActiveMissions(list, RBEManager::Instance().lastMissions,
                                                 RBEManager::Instance().lastMissionsUserData);
    std::vector<std::string> order;
    for (const auto& cell : list) {
        order.push_back(cell.Event->ID());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ClaimHigh", "ClaimLow", "Busy", "DoneHigh", "DoneLow"}));
    // ClaimHigh has two rungs waiting, 11 and 12, and ClaimLow one. The count is of cells with
    // something to claim, so it is 2 and not 3.
    EXPECT_EQ(MissionMainController::GetClaimableCount(list), 2) << "one rung a ladder";
}

// Achievements must be strictly ahead to become the default; a tie, 0 to 0 included, goes to
// Missions.
TEST_F(Missions, TheDefaultTabIsAchievementsOnlyWhenTheyHaveMoreToClaim) {
    // This leaves one mission to claim (M) and two achievements (A and B), so the achievements
    // lead 2 to 1.
    Serve("[" + Event("M", "Mission", "SThree") + "," + Event("A", "Achievement", "SThree") + "," +
              Event("B", "Achievement", "SOne") + "]",
          R"([{"eventID": "M", "score": 1, "claimable_milestones": [11]},
              {"eventID": "A", "score": 3, "claimable_milestones": [11]},
              {"eventID": "B", "score": 1, "claimable_milestones": [1]}])");
    // The list called none is never filled and stands for a player without events.
    MissionCellList missions, achievements, none;
    auto& rbe = RBEManager::Instance();
    MissionMainController::CollectActiveMissions(missions, rbe.lastMissions, rbe.lastMissionsUserData);
    MissionMainController::CollectActiveMissions(achievements, rbe.lastAchievements, rbe.lastAchievementsUserData);
    const struct {
        const char* name;
        // The cases refer to the lists above without copying them, so the lists must be filled
        // first and outlive the table. Passing the missions on both sides gives the tie, 1 to 1.
        const MissionCellList& m;
        const MissionCellList& a;
        // An absent start tab and Tab::None both leave the choice to the counts. Any other tab
        // tried here is taken whatever the counts say: Missions opens although the achievements
        // lead.
        std::optional<Tab> start;
        Tab expected;
    } cases[] = {
        {"achievements ahead", missions, achievements, std::nullopt, Tab::Achievements},
        {"equal counts", missions, missions, std::nullopt, Tab::Missions},
        {"nothing anywhere", none, none, std::nullopt, Tab::Missions},
        {"start tab open", missions, achievements, Tab::RBEs, Tab::RBEs},
        {"start tab None keeps the default", missions, achievements, Tab::None, Tab::Achievements},
        {"start tab Missions", missions, achievements, Tab::Missions, Tab::Missions},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MissionMainController::DefaultTab(c.m, c.a, c.start), c.expected) << c.name;
    }
}

// A1 with 2 points has reached the rungs at 1 and 2, and A2 with 0 points none, which makes 2.
// Each ladder has five rungs, so the total is 10. Neither record lists a claimable rung: reaching
// a rung is what counts, not having it to claim.
TEST_F(Missions, TheAchievementsCounterSumsRungsReachedOverRungsInAll) {
    Serve("[" + Event("A1", "Achievement", "SFive") + "," + Event("A2", "Achievement", "SFive") + "]",
          R"([{"eventID": "A1", "segment": "S1", "score": 2}, {"eventID": "A2", "segment": "S1", "score": 0}])");
    MissionCellList achievements;
    auto& rbe = RBEManager::Instance();
    MissionMainController::CollectActiveMissions(achievements, rbe.lastAchievements, rbe.lastAchievementsUserData);
    EXPECT_EQ(MissionMainController::AchievementsCounterText(achievements), "2 / 10");
}

TEST_F(Missions, ClaimAllPresentsEachItemOnceWithItsSummedAmountAndRankXPLast) {
    // The test varies only the item and the amount; the remaining arguments are the same for each
    // reward.
    auto reward = [](const char* id, int amount) {
        return std::make_shared<RewardEntry>(id, amount, 0, -1, PosterUsageType::None, 0);
    };
    // The repeated items are kept apart in the input, so merging only neighbours would fail.
    // SoftCurrency sums to 20 + 30 = 50 and PlayerRankXP to 10 + 5 = 15. The rank XP also comes
    // first here, so its last place has to come from the ordering.
    const auto shown = MissionMainController::PresentedClaimAllRewards(
        {reward("PlayerRankXP", 10), reward("SoftCurrency", 20), reward("HardCurrency", 2),
         reward("SoftCurrency", 30), reward("PlayerRankXP", 5), reward("Shard_A", 3)});
    std::vector<std::string> lines;
    for (const auto& entry : shown) {
        // The sum is carried by the entry's Amount, while min and max stay at 1.
        EXPECT_EQ(entry->min, 1);
        EXPECT_EQ(entry->max, 1);
        lines.push_back(entry->Entry->GetItemID() + ":" + std::to_string(entry->Entry->Amount));
    }
    // In the reward order: a racer's shards before the two main currencies.
    EXPECT_EQ(lines, (std::vector<std::string>{"Shard_A:3", "SoftCurrency:50", "HardCurrency:2",
                                               "PlayerRankXP:15"}));
}

// The condition words do not resemble the types they select: levelAbility gives Moves, ability
// gives Moves_Levelup and gacha gives Loot. An unknown word and a missing one both give Victory.
TEST_F(Missions, TheMissionTableReadsItsConditionWordsAndNumbersAsWritten) {
    // The capture has to exist before the table is read, or the message about the unknown word
    // would be missed.
    Engine::LogCapture log;
    Reload(MissionDataDataManager::Instance(), R"([
        {"ID": "a", "CompletionCondition": "levelAbility", "Number": "3", "Reward": "SoftCurrency:5,Nothing:1"},
        {"ID": "b", "CompletionCondition": "ability", "Number": "many"},
        {"ID": "c", "CompletionCondition": "Talent"},
        {"ID": "d", "CompletionCondition": "gacha", "MinLevel": "2", "MaxLevel": "9", "Category": "base"},
        {"ID": "e", "Number": ""}])");
    // A Number that is present but not numeric ("many" or empty) reads as 2147483647, while an
    // absent one reads as 0. Absent level bounds become INT_MIN and INT_MAX, so they exclude no
    // level. Row a yields one reward of its two parts, as Nothing is not among the fixture's
    // currencies.
    const struct {
        const char* id;
        MissionType type;
        int number, minLevel, maxLevel;
        std::size_t rewards;
    } cases[] = {
        {"a", MissionType::Moves, 3, INT_MIN, INT_MAX, 1},
        {"b", MissionType::Moves_Levelup, 2147483647, INT_MIN, INT_MAX, 0},
        {"c", MissionType::Victory, 0, INT_MIN, INT_MAX, 0},
        {"d", MissionType::Loot, 0, 2, 9, 0},
        {"e", MissionType::Victory, 2147483647, INT_MIN, INT_MAX, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const MissionData* row = MissionDataDataManager::Instance().GetData(c.id, true);
        // A missing row ends the test here, before the pointer is used.
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Type, c.type);
        EXPECT_EQ(row->Number, c.number);
        EXPECT_EQ(row->MinLevel, c.minLevel);
        EXPECT_EQ(row->MaxLevel, c.maxLevel);
        EXPECT_EQ(row->Rewards.size(), c.rewards);
    }
    EXPECT_TRUE(log.Contains("\"Talent\" is no known word")) << "an unknown word is logged";
}

// The table's rewards take the table's reward form: a bare id is one of it.
TEST_F(Missions, AMissionRowsRewardWithoutAnAmountIsOneOfIt) {
    Engine::LogCapture log;
    Reload(MissionDataDataManager::Instance(), R"([
        {"ID": "m", "CompletionCondition": "win", "Reward": "SoftCurrency,HardCurrency:3,SoftCurrency:lots"}])");
    const MissionData* row = MissionDataDataManager::Instance().GetData("m", true);
    ASSERT_TRUE(row);
    // The size must be settled before the rewards are indexed. One bad part costs only itself: the
    // other two keep their order.
    ASSERT_EQ(row->Rewards.size(), 2u) << "the part without a whole amount is left out, the bare id kept";
    EXPECT_EQ(row->Rewards[0]->GetItemID(), "SoftCurrency");
    EXPECT_EQ(row->Rewards[0]->Amount, 1);
    EXPECT_EQ(row->Rewards[1]->GetItemID(), "HardCurrency");
    EXPECT_EQ(row->Rewards[1]->Amount, 3);
    EXPECT_TRUE(log.Contains("\"SoftCurrency:lots\" of m has no whole amount"));
}

// Without a known row or without progress_data there is no record at all, rather than one filled
// with defaults.
TEST_F(Missions, AMissionRecordNeedsItsRowAndProgressData) {
    Engine::LogCapture log;
    Reload(MissionDataDataManager::Instance(), R"([{"ID": "m", "CompletionCondition": "win", "Reward": "SoftCurrency:5"}])");
    auto parse = [](const char* text) { return Engine::Json::Parse(text).as_object(); };
    // The progress data is present here, so the unknown ID alone is what turns the record down.
    EXPECT_FALSE(MissionInfo::GetMissionInfo("nowhere", parse(R"({"progress_data": {}})")));
    EXPECT_TRUE(log.Contains("Invalid Mission ID received: [nowhere]"));
    EXPECT_FALSE(MissionInfo::GetMissionInfo("m", parse("{}"))) << "no progress_data";
    // With no total the target is the largest int, so a progress of 4 cannot reach it and nothing
    // can be claimed.
    const auto open = MissionInfo::GetMissionInfo("m", parse(R"({"progress_data": {"progress": 4}})"));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->Target, 2147483647);
    EXPECT_FALSE(open->CanClaim);
    // The total is sent as text and still read as the number 4. Progress equal to the target is
    // enough to claim.
    const auto done = MissionInfo::GetMissionInfo(
        "m", parse(R"({"is_LTE": true, "cool_down_end": "2001-01-01 00:00:00",
                      "progress_data": {"progress": 4, "total": "4"}})"));
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->CanClaim);
    EXPECT_TRUE(done->IsLimitedTime);
    EXPECT_EQ(done->DumpTimer, 0u) << "a cool-down in the past";
    // The reward comes from the table row, "SoftCurrency:5", as the record itself sends none.
    ASSERT_TRUE(done->rewardEntry());
    EXPECT_EQ(done->rewardEntry()->Amount, 5);
    // ParseReward is stricter than the table's reward column, where a bare id counts as one of the
    // item.
    EXPECT_FALSE(MissionInfo::ParseReward("SoftCurrency")) << "no colon";
}

} // namespace
