// The events manager: filing events and progress by type, reading and merging progress records,
// the scoring queries, the reset time of missions, the claim-all rewards, and the device records
// with the badges and the event-ended toast built on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "navigation/BottomMenuController.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "support/FakeAnalyticsHost.h"
#include "support/TableRows.h"

namespace {

using Engine::DateTime;
using TableRows::Reload;

// Gives the manager's parse calls their array form from literal JSON, so the text must hold an
// array at its top level.
Engine::Json::Array List(const char* text) {
    return Engine::Json::Parse(text).as_array();
}

// Gives the tests one small set of tables, a clock they can move and no stored device records. The
// two clocks are separate: assigning `now` moves the device's time, while the server's time moves
// only when a test calls UpdateServerTime, so a test that shifts the day has to do both.
class RBEProgress : public ::testing::Test {
protected:
    void SetUp() override {
        // The source captures the fixture and reads `now` when it is called, so a test changes the
        // time by assigning the member. It must be taken away again before the fixture is gone,
        // which TearDown does.
        DateTime::SetUtcNowSource([this] { return now; });
        OrvCore::RJUtils::UpdateServerTime(now);
        RBEManager::Reset();
        // The settings outlast RBEManager::Reset, as the last test of this suite relies on.
        // Without deleting the three keys here, records written by one test would be read by the
        // next.
        for (const char* key : {RBEManager::presentedRBEKey, RBEManager::analyticsResportedRBEKey,
                                RBEManager::shownRBEStackKey}) {
            Engine::SettingsStore::DeleteKey(key);
        }
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
        // Five takes 5 points for one completion, while Win and Bonus give no count. Score is
        // earned per completion: two completions of Five are worth 2 x 10 = 20.
        Reload(RBEPointMethodDataManager::Instance(), R"([
            {"PointType": "Win", "CompletionCondition": "win", "Score": "50"},
            {"PointType": "Five", "CompletionCount": "5", "Score": "10"},
            {"PointType": "Bonus", "Score": "20"}])");
        Reload(RBEPointMethodGroupDataManager::Instance(), R"([
            {"PointMethodGroup": "G", "PointType": "Win"}, {"PointMethodGroup": "G", "PointType": "Five"}])");
        Reload(RBEPointMethodGroupDataBonusManager::Instance(),
               R"([{"PointMethodGroup": "B", "PointType": "Bonus"}])");
        // There are two ladders on purpose. Rally's segment leads to L, yet a progress record may
        // also name rung 21 of M. That rung asks for 10 points, fewer than any rung of L, which
        // lets the tests tell order by points from order by id or by position.
        Reload(RBEMilestoneDataManager::Instance(), R"([
            {"RBEMilestoneID": "L", "ID": "11", "MilestonePoints": 50, "MilestoneRewards": "SoftCurrency:100"},
            {"RBEMilestoneID": "L", "ID": "12", "MilestonePoints": 100, "MilestoneRewards": "SoftCurrency:200"},
            {"RBEMilestoneID": "L", "ID": "13", "MilestonePoints": 150, "MilestoneRewards": "HardCurrency:5"},
            {"RBEMilestoneID": "M", "ID": "21", "MilestonePoints": 10, "MilestoneRewards": ""}])");
        Reload(RBELeaderboardDataManager::Instance(), R"([{"RBELeaderboardID": "R", "LeaderboardMin": 1,
            "LeaderboardMax": 1}])");
        // Ties a record's segment to its ladder: a Rally record with segment S1 climbs L, while a
        // segment missing here, such as S9, leads to no ladder.
        Reload(RBESegmentDataManager::Instance(), R"([
            {"SegmentGroup": "S", "SegmentsID": "S1", "Milestone": "L", "Leaderboard": "R"}])");
        // Old is known from this table alone and is never in the server's list, so its state can
        // come only from the "active" text here. Spring is the reverse case: listed by the server
        // and absent from the table.
        Reload(RBEEventDataManager::Instance(), R"([
            {"EventID": "Rally", "EventType": "Individual", "PointMethodGroup": "G", "RBESegmentGroup": "S"},
            {"EventID": "Daily", "EventType": "Mission", "PointMethodGroup": "G", "RBESegmentGroup": "S"},
            {"EventID": "Old", "EventType": "Individual", "active": "false"}])");
    }
    // Setting an empty source drops the function that captured this fixture, so nothing can read
    // `now` after the fixture is destroyed.
    void TearDown() override {
        RBEManager::Reset();
        DateTime::SetUtcNowSource({});
    }
    // The server's event list: Rally running three days, Spring ending in an hour.
    void ListEvents() {
        // The order matters to the tests: Rally comes before Spring, so Spring is index 1 of
        // lastRBEEvents and Rally is the one whose end is told first.
        manager().ParseRBEEvents(List(R"([
            {"EventID": "Rally", "EventType": "Individual", "EventName": "!!RALLY", "PointMethodGroup": "G",
             "RBESegmentGroup": "S", "StartTime": "2026-12-01 12:00:00", "EndTime": "2026-12-04 12:00:00"},
            {"EventID": "Spring", "EventType": "Faction", "EventName": "!!SPRING",
             "StartTime": "2026-12-01 12:00:00", "EndTime": "2026-12-02 13:00:00"},
            {"EventID": "First", "EventType": "FTUE_Achievement"},
            {"EventID": "Trophy", "EventType": "Achievement"},
            {"EventID": "Daily", "EventType": "Mission"}])"));
    }
    // Asks for the instance at each call instead of keeping a reference, so a test can call Reset
    // halfway and go on using it.
    RBEManager& manager() { return RBEManager::Instance(); }

    // Noon of the second day, 48 hours before Rally's end. Adding five days therefore puts both
    // events behind the clock.
    DateTime now{2026, 12, 2, 12, 0, 0, Engine::DateTimeKind::Utc};
    Engine::Testing::World world;
};

} // namespace

// Five listed events end up in four lists. Individual and Faction share lastRBEEvents, which is
// why it holds two, while the two achievement types and the missions have lists of their own.
TEST_F(RBEProgress, EventsAndProgressAreFiledByType) {
    ListEvents();
    EXPECT_EQ(manager().lastRBEEvents.size(), 2u);
    EXPECT_EQ(manager().lastFTUE_Achievements.size(), 1u);
    EXPECT_EQ(manager().lastAchievements.size(), 1u);
    EXPECT_EQ(manager().lastMissions.size(), 1u);

    // Full lists drop progress of unknown events and keep the later of two records of one event.
    manager().ParseRBEProgress(List(R"([
        {"eventID": "Rally", "score": 10}, {"eventID": "Nowhere", "score": 1},
        {"eventID": "Daily", "score": 3}, {"eventID": "Rally", "score": 40}])"),
                               false);
    ASSERT_EQ(manager().lastRBEUserData.size(), 1u);
    EXPECT_EQ(manager().GetRBEUser("Rally")->Score, 40);
    // A progress record is filed by the type of its event, so Daily's goes to the missions and is
    // not counted among the records checked above.
    ASSERT_EQ(manager().lastMissionsUserData.size(), 1u);

    // A single reply keeps a record of an event nobody lists; a null progress removes the record.
    Engine::Json::Object lone = Engine::Json::Parse(R"({"eventID": "Nowhere", "score": 5})").as_object();
    // The single reply is passed by pointer because it may be absent: a null pointer stands for an
    // event without progress, as in the next call for Rally.
    manager().ParseSingleRBEProgress("Nowhere", &lone);
    ASSERT_NE(manager().GetRBEUser("Nowhere"), nullptr);
    manager().ParseSingleRBEProgress("Rally", nullptr);
    EXPECT_EQ(manager().GetRBEUser("Rally"), nullptr);
    // The removal touches the named event alone, so the record filed just before it survives.
    EXPECT_NE(manager().GetRBEUser("Nowhere"), nullptr);
}

TEST_F(RBEProgress, PartialUpdatesMergeOverThePreviousRecord) {
    ListEvents();
    manager().ParseRBEProgress(List(R"([{"eventID": "Rally", "segment": "S1", "score": 60, "rank": 4,
        "name": "Kit", "user_id": "u1", "event_points": {"Win": 1}, "bonus_points": {"Bonus": 2},
        "claimable_milestones": [11]}])"),
                               false);
    // Holding the shared pointer keeps the old record alive after the manager has replaced it.
    // That makes it possible to check below that the merge built a new record and did not write
    // into this one.
    const std::shared_ptr<RBEUser> before = manager().GetRBEUser("Rally");
    // The update carries nothing but the id and the score, so every other field checked below has
    // to come from the record before it. Unlisted has neither an event nor an earlier record.
    manager().ParsePartialUpdatedRBEProgress(List(R"([{"eventID": "Rally", "score": 110},
        {"eventID": "Unlisted", "score": 9}])"));
    const std::shared_ptr<RBEUser> after = manager().GetRBEUser("Rally");
    ASSERT_NE(after, before); // a new record; the old one is left as it was
    EXPECT_EQ(before->Score, 60);
    EXPECT_EQ(after->Score, 110);
    EXPECT_EQ(after->Segment, "S1");
    EXPECT_EQ(after->Rank, 4);
    EXPECT_EQ(after->UserName, "Kit");
    EXPECT_EQ(after->EventProgression, before->EventProgression);
    EXPECT_EQ(after->BonusProgression.Get("Bonus"), 2);
    EXPECT_EQ(after->ClaimableMilestones, before->ClaimableMilestones);
    // Rally's record was replaced in place of being added again, and Unlisted was not taken in.
    // This differs from ParseSingleRBEProgress, which does keep a record for an unlisted event.
    EXPECT_EQ(manager().lastRBEUserData.size(), 1u);
}

TEST_F(RBEProgress, ReadingAProgressObject) {
    ListEvents();
    // Completions default to the points without a previous record.
    auto record =
        RBEUser::Read(Engine::Json::Parse(R"({"eventID": "Rally", "event_points": {"Win": 3, "Five": "x"},
        "bonus_points": 7, "claimable_milestones": [12, 11, 13, 99, 21], "event_active": "no"})")
                          .as_object(),
                      nullptr);
    // The object has no event_completions and there is no earlier record to take them from, so the
    // completions are a copy of the points, here 3 for Win.
    EXPECT_EQ(record->CompletedPrimaryObjectives, record->EventProgression);
    // The text "x" is not a number and counts as 0 points; the rest of the object is still read.
    EXPECT_EQ(record->EventProgression.Get("Five"), 0);
    EXPECT_TRUE(record->BonusProgression.empty());     // present but no record
    // Traced through [12, 11, 13, 99, 21]: 12 is the first rung of ladder L, 11 and 13 are dropped
    // as further rungs of L, 99 matches no rung, and 21 is the first of M. The order in the list
    // decides, not the points, or 11 would have won over 12.
    ASSERT_EQ(record->ClaimableMilestones.size(), 2u); // one per ladder, the first named
    EXPECT_EQ(record->ClaimableMilestones[0]->MilestoneNumID, 12);
    EXPECT_EQ(record->ClaimableMilestones[1]->MilestoneNumID, 21);
    // The text "no" is not a boolean and does not switch the record off. Rally is running, and the
    // record stays active.
    EXPECT_TRUE(record->IsEventActive);

    // The text "11" is not a list, so it gives no rungs at all, not the single rung 11.
    auto noList = RBEUser::Read(
        Engine::Json::Parse(R"({"eventID": "Old", "claimable_milestones": "11"})").as_object(), nullptr);
    EXPECT_TRUE(noList->ClaimableMilestones.empty());
    EXPECT_FALSE(noList->IsEventActive); // the table's event has ended
}

TEST_F(RBEProgress, ScoringQueriesOfTheMethodList) {
    ListEvents();
    // The numbers cover the separate cases: Five has 12 points, two full completions and 2 over;
    // Bonus has points and a completion; Ghost has points but no table row; Done has completions
    // and no points.
    auto record = RBEUser::Read(Engine::Json::Parse(R"({"eventID": "Rally", "segment": "S1", "score": 120,
        "event_points": {"Win": 2, "Five": 12}, "event_completions": {"Win": 2, "Five": 2},
        "bonus_points": {"Bonus": 4, "Ghost": 1}, "bonus_completions": {"Bonus": 1, "Done": 3}})")
                                    .as_object(),
                                nullptr);
    // The primary objectives come first, then the bonuses with points, then the bonuses with
    // completions alone, flagged as completed. Bonus has both and is listed once, as still open.
    // Passing false leaves the completed entries out, which removes Done and gives four.
    const std::vector<RBEPointMethodEntry> methods = record->GetAllMethodList(true);
    std::vector<std::string> ids;
    for (const auto& entry : methods) {
        // The star folds the completed flag into the id, so one comparison checks the order and
        // the flags together.
        ids.push_back(entry.PointMethodID + (entry.Completed ? "*" : ""));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"Win", "Five", "Bonus", "Ghost", "Done*"}));
    EXPECT_EQ(record->GetAllMethodList(false).size(), 4u);

    const RBEPointMethodEntry& five = methods[1];
    // With true the result is what counts towards the completion now under way: 12 points less two
    // completions of 5 leave 2. With false it is the whole 12.
    EXPECT_EQ(record->GetProgressPoints(&five, true), 2);
    EXPECT_EQ(record->GetProgressPoints(&five, false), 12);
    // Two completions at a Score of 10 each; the 2 points left over earn nothing yet.
    EXPECT_EQ(record->GetCompletionsScore(&five), 20);
    // The table gives Bonus no completion count, so its 4 points are not reduced, even though one
    // completion is on record.
    EXPECT_EQ(record->GetProgressPoints(&methods[2], true), 4);
    EXPECT_EQ(record->GetCompletionCount(&methods[2]), 1);
    // A bonus the table lacks still counts its points, but scores nothing.
    EXPECT_EQ(record->GetProgressPoints(&methods[3], false), 1);
    EXPECT_EQ(record->GetCompletionsScore(&methods[3]), 0);
    // Done has completions but no points, and a null entry is accepted; both give 0.
    EXPECT_EQ(record->GetProgressPoints(&methods[4], false), 0);
    EXPECT_EQ(record->GetProgressPoints(nullptr, false), 0);

    // The capture has to exist before the entry is built, because it is the constructor that
    // writes the message.
    Engine::LogCapture log;
    const RBEPointMethodEntry primary("Win", RBEPointMethodType::Primary, true);
    // Asking for a completed primary entry is refused by clearing the flag and logging, not by
    // failing. The entry stays usable and finds Win's 2 points, although it was built by hand and
    // is not an element of the list above.
    EXPECT_FALSE(primary.Completed);
    EXPECT_TRUE(log.Contains("RBE primary objective entries cannot be set to completed."));
    EXPECT_EQ(record->GetProgressPoints(&primary, false), 2);
}

TEST_F(RBEProgress, NextAndLastClaimedRungs) {
    ListEvents();
    // Reads a record without filing it in the manager, so the cases below do not affect one
    // another.
    auto read = [](const char* text) {
        return RBEUser::Read(Engine::Json::Parse(text).as_object(), nullptr);
    };
    auto claimable =
        read(R"({"eventID": "Rally", "segment": "S1", "score": 120, "claimable_milestones": [12, 21]})");
    // The next claimable is the rung with the fewest points: 21 asks for 10 and comes before 12,
    // which asks for 100, although 12 is named first.
    EXPECT_EQ(claimable->GetNextClaimable()->MilestoneNumID, 21);
    EXPECT_EQ(claimable->GetNumUncollectedMilestones(), 2);
    EXPECT_EQ(claimable->GetLastClaimed(), nullptr); // nothing below the next claimable's 10 points
    auto claimed = read(R"({"eventID": "Rally", "segment": "S1", "score": 120})");
    EXPECT_EQ(claimed->GetNextClaimable(), nullptr);
    // With nothing left to claim, the last claimed rung is the highest one the score reaches: 120
    // covers 50 and 100 but not 150, which gives rung 12.
    EXPECT_EQ(claimed->GetLastClaimed()->MilestoneNumID, 12);
    // The score is the same, but S9 matches no segment, so there is no ladder to look in and the
    // answer is null.
    EXPECT_EQ(read(R"({"eventID": "Rally", "segment": "S9", "score": 120})")->GetLastClaimed(), nullptr);
}

TEST_F(RBEProgress, TheNextResetIsTheComingResetHourOnTheServerClock) {
    // The cases are: before midnight, exactly on the reset hour, before the hour on the same day,
    // and past it. Exactly on the hour gives that very moment and not the day after.
    struct Case {
        DateTime serverNow;
        int resetHour;
        DateTime reset;
    } cases[] = {
        {{2026, 12, 2, 23, 30, 0, Engine::DateTimeKind::Utc},
         0,
         {2026, 12, 3, 0, 0, 0, Engine::DateTimeKind::Utc}},
        {{2026, 12, 3, 0, 0, 0, Engine::DateTimeKind::Utc},
         0,
         {2026, 12, 3, 0, 0, 0, Engine::DateTimeKind::Utc}},
        {{2026, 12, 3, 6, 0, 0, Engine::DateTimeKind::Utc},
         8,
         {2026, 12, 3, 8, 0, 0, Engine::DateTimeKind::Utc}},
        {{2026, 12, 3, 9, 0, 0, Engine::DateTimeKind::Utc},
         8,
         {2026, 12, 4, 8, 0, 0, Engine::DateTimeKind::Utc}},
    };
    // Only the last case tells the two clocks apart. At 09:00 on the server the device shows
    // 08:00, which by the exact-hour rule would give 08:00 on the 3rd; the server's clock gives
    // the 4th.
    for (const Case& c : cases) {
        MiscParams::SetDailyMissionResetTimeInUTC(c.resetHour);
        // The device clock is an hour behind the server's.
        now = c.serverNow.AddHours(-1);
        OrvCore::RJUtils::UpdateServerTime(c.serverNow);
        manager().SetNextResetTime();
        EXPECT_EQ(manager().nextResetTime, c.reset) << c.serverNow.ToString();
    }
    // The hour is a static setting that SetUp does not restore, so the 8 of the last case would
    // carry over into later tests. The checks above do not stop the test when they fail, so this
    // line is still reached.
    MiscParams::SetDailyMissionResetTimeInUTC(0);
}

TEST_F(RBEProgress, ClaimAllRewardsComeFromEveryElementAfterTheFirst) {
    // The first element is skipped although it has rewards, so its 9 must not appear. The second
    // gives two rewards from one text, and the elements without rewards are passed over without
    // ending the loop.
    manager().ParseClaimAllReturns(List(R"([{"rewards": "SoftCurrency:9"},
        {"rewards": "SoftCurrency:100,HardCurrency:5"}, "text", {"other": 1}, {"rewards": "HardCurrency:2"}])"));
    std::vector<int> amounts;
    for (const auto& reward : manager().GetLastClaimAllRewards()) {
        amounts.push_back(reward->Amount);
    }
    EXPECT_EQ(amounts, (std::vector<int>{100, 5, 2}));
    // An empty reply has no first element to skip, and it also clears the rewards kept from the
    // call before.
    manager().ParseClaimAllReturns(List("[]"));
    EXPECT_TRUE(manager().GetLastClaimAllRewards().empty());
}

// ---- device records ------------------------------------------------------------------------------

TEST_F(RBEProgress, TheFirstLoadStoresTheServerRecordsAndReadsThemBack) {
    ListEvents();
    manager().ParseRBEProgress(List(R"([{"eventID": "Rally", "score": 50, "segment": "S1", "user_id": "u1",
        "event_points": {"Win": 1}, "claimable_milestones": [11]}])"),
                               false);
    // SetUp has deleted the key, so there is nothing to read yet: the load first writes the
    // server's records and then builds the presented ones from that stored text.
    manager().LoadRBEProgressionFromPlayerPref();
    ASSERT_TRUE(Engine::SettingsStore::HasKey(RBEManager::presentedRBEKey));
    const std::shared_ptr<RBEUser> seen = manager().GetPresentedRBEUser("Rally");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->Score, 50);
    EXPECT_EQ(seen->EventProgression.Get("Win"), 1);
    // The stored form keeps no segment, user id or claimable rungs.
    EXPECT_EQ(seen->Segment, "");
    EXPECT_EQ(seen->UserId, "");
    EXPECT_TRUE(seen->ClaimableMilestones.empty());
    EXPECT_EQ(manager().GetProgressScore("Rally"), 50);
    // An event without a presented record scores 0; the caller need not check for one first.
    EXPECT_EQ(manager().GetProgressScore("Spring"), 0);
}

TEST_F(RBEProgress, SavingOneEventKeepsWhatThePlayerSawOfTheOthers) {
    ListEvents();
    manager().ParseRBEProgress(
        List(R"([{"eventID": "Rally", "score": 50}, {"eventID": "Spring", "score": 5}])"), false);
    // Stores 50 and 5 as what the player has seen. The server scores parsed next change the
    // current records but not these.
    manager().LoadRBEProgressionFromPlayerPref();
    manager().ParseRBEProgress(
        List(R"([{"eventID": "Rally", "score": 100}, {"eventID": "Spring", "score": 9}])"), false);
    // Naming Spring writes its new score of 9 and leaves Rally at the stored 50, though the server
    // already says 100.
    manager().SaveRBEProgressionToPlayerPref("Spring");
    EXPECT_EQ(manager().GetProgressScore("Rally"), 50);
    EXPECT_EQ(manager().GetProgressScore("Spring"), 9);
    manager().SaveRBEProgressionToPlayerPref("");
    // This save brings Rally up to the server's score as well, where the one before reached Spring
    // alone.
    EXPECT_EQ(manager().GetProgressScore("Rally"), 100);
    // An event the server no longer reports leaves the records; filling in adds new ones only.
    manager().ParseRBEProgress(List(R"([{"eventID": "Rally", "score": 150}])"), false);
    manager().FillEmptyProgressionsToPlayerPref();
    // Still 100 and not the server's 150, because Rally already had a record and filling in does
    // not refresh it.
    EXPECT_EQ(manager().GetProgressScore("Rally"), 100);
    EXPECT_EQ(manager().GetPresentedRBEUser("Spring"), nullptr);
}

TEST_F(RBEProgress, AnotherAccountsRecordsAreRebuiltFromTheServer) {
    ListEvents();
    // The end lies an hour ahead, so the opened-event record cannot be dropped for having ended.
    // The other player's name is the one reason left.
    const std::string end = std::to_string(OrvCore::RJUtils::EpochTime() + 3600);
    Engine::SettingsStore::SetString(RBEManager::presentedRBEKey,
                                     R"([{"eventID": "Rally", "name": "someone-else", "score": 999}])");
    Engine::SettingsStore::SetString(RBEManager::shownRBEStackKey,
                                     R"([{"UserName": "someone-else", "eventID": "Rally", "eventEnd": ")" +
                                         end + R"("}])");
    manager().ParseRBEProgress(List(R"([{"eventID": "Rally", "score": 20}])"), false);
    manager().LoadRBEProgressionFromPlayerPref();
    // The 999 stored under the other name is not used; the score comes from the server's record.
    EXPECT_EQ(manager().GetProgressScore("Rally"), 20);
    manager().LoadRBEStackFromPlayerPref();
    EXPECT_TRUE(manager().shownRBEStack.empty());
    // Once the foreign entry is gone the list is empty, and the setting is deleted with it.
    EXPECT_FALSE(Engine::SettingsStore::HasKey(RBEManager::shownRBEStackKey));
}

TEST_F(RBEProgress, ShownEventRecordsDropEndedAndUnreadableEnds) {
    // Ends are stored as epoch seconds in text. These two lie a minute on either side of the
    // server's time, so one is kept and the other dropped.
    const std::string later = std::to_string(OrvCore::RJUtils::EpochTime() + 60);
    const std::string earlier = std::to_string(OrvCore::RJUtils::EpochTime() - 60);
    Engine::SettingsStore::SetString(RBEManager::shownRBEStackKey, R"([{"eventID": "A", "eventEnd": ")" +
                                                                       later + R"("},
                                         {"eventID": "B", "eventEnd": ")" +
                                                                       earlier + R"("},
                                         {"eventID": "C", "eventEnd": "soon"}])");
    manager().LoadRBEStackFromPlayerPref();
    ASSERT_EQ(manager().shownRBEStack.size(), 1u);
    EXPECT_EQ(manager().shownRBEStack[0].eventID, "A");
    // A is already recorded with this end, so the call adds no second entry. D is new and is
    // added, although no event of that id is listed here, which makes two.
    manager().ShownEventUpdateRBEStack("A", later);
    manager().ShownEventUpdateRBEStack("D", later);
    EXPECT_EQ(manager().shownRBEStack.size(), 2u);
}

TEST_F(RBEProgress, BadgesCountClaimsElseMarkUnopenedEvents) {
    Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    ListEvents();
    manager().ParseRBEProgress(List(R"([{"eventID": "Rally", "claimable_milestones": [11, 21]},
        {"eventID": "Spring"}])"),
                               false);
    // Rally's two rungs to claim are its badge. Spring has none and was never opened, which gives
    // -1: a mark for the tile, not a number to add up.
    EXPECT_EQ(manager().GetRBEStackCountForEvent("Rally"), 2);
    EXPECT_EQ(manager().GetRBEStackCountForEvent("Spring"), -1);
    // In the menu's total the unopened Spring counts as one, so its -1 is not summed as it stands.
    EXPECT_EQ(manager().GetCurrentRBEStackCount(), 2 + 1);

    // Opened with the end it had then: the tile stays at 0 when the end moves, while the menu
    // counts the event as unseen again.
    const RBEEventData* spring = manager().GetRBEEvent("Spring");
    const std::string end = std::to_string(OrvCore::RJUtils::EpochTime(spring->EndTime));
    manager().ShownEventUpdateRBEStack("Spring", end);
    EXPECT_EQ(manager().GetRBEStackCountForEvent("Spring"), 0);
    EXPECT_EQ(manager().GetCurrentRBEStackCount(), 2);
    // Index 1 is Spring by the order of ListEvents. Moving the end by a day makes it differ from
    // the end recorded at opening, which the menu's count compares and the tile's does not.
    manager().lastRBEEvents[1]->EndTime = spring->EndTime.AddHours(24);
    EXPECT_EQ(manager().GetRBEStackCountForEvent("Spring"), 0);
    EXPECT_EQ(manager().GetCurrentRBEStackCount(), 3);
    // An ended event that was never opened counts nothing.
    now = now.AddDays(5);
    OrvCore::RJUtils::UpdateServerTime(now);
    // The date is now past the ends of both events. Spring no longer counts as unseen, but Rally's
    // two unclaimed rungs still do.
    EXPECT_EQ(manager().GetCurrentRBEStackCount(), 2);
}

TEST_F(RBEProgress, AnEndedEventIsToldOnceForTheFirstInListOrder) {
    ListEvents();
    manager().ParseRBEProgress(
        List(R"([{"eventID": "Rally", "score": 10}, {"eventID": "Spring", "score": 5}])"), false);
    // Stores both records while their events are running, so the player's copies say active. The
    // toast later turns exactly these copies inactive.
    manager().LoadRBEProgressionFromPlayerPref();
    // Both events end; the server still calls its own records active.
    manager().ParseRBEEvents(List(R"([{"EventID": "Rally", "EventName": "!!RALLY", "active": false},
        {"EventID": "Spring", "EventType": "Faction", "active": false}])"));
    manager().ParseRBEProgress(List(R"([{"eventID": "Rally", "score": 10, "event_active": true},
        {"eventID": "Spring", "score": 5, "event_active": true}])"),
                               false);
    std::vector<std::string> lines;
    Engine::SubscriptionToken token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        // Other parts may log to the journey too, so only the event lines are collected.
        if (line.starts_with("rbe ")) {
            lines.push_back(line);
        }
    });
    Engine::LogCapture log;
    manager().EventEndToast();
    manager().EventEndToast();
    // The subscriber writes into a local vector, so it has to be removed before the test returns.
    Engine::Journey::lineLogged().Unsubscribe(token);
    // Two calls give one line. The first tells of Rally and marks both records as ended, so the
    // second finds nothing left, and Spring gets no toast of its own.
    EXPECT_EQ(lines, (std::vector<std::string>{"rbe toast Rally ended"}));
    EXPECT_TRUE(log.Contains("quillfen://dat.Action.rbe/Rally"));
    for (const char* id : {"Rally", "Spring"}) {
        ASSERT_NE(manager().GetPresentedRBEUser(id), nullptr) << id;
        EXPECT_FALSE(manager().GetPresentedRBEUser(id)->IsEventActive) << id;
    }
}

TEST_F(RBEProgress, AClaimAlwaysReplacesTheCallerKeptBefore) {
    ListEvents();
    manager().ParseRBEProgress(List(R"([{"eventID": "Rally", "claimable_milestones": [11]}])"), false);
    const std::shared_ptr<RBEUser> record = manager().GetRBEUser("Rally");
    int calls = 0;
    std::vector<std::string> lines;
    Engine::SubscriptionToken token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& line) { lines.push_back(line); });
    // Without a session the claim cannot be sent: the caller hears of the failure at once.
    record->OnClickClaim([&](bool success, const Engine::Json::Object*) {
        EXPECT_FALSE(success);
        ++calls;
    });
    // The second claim passes no callback and fails as well. The first caller must not hear of
    // that failure, so the count below stays at 1 while the journey shows both attempts.
    record->OnClickClaim(nullptr);
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(calls, 1);
    // Nothing may stay kept after the failure: the first callback refers to a local counter, and
    // calling it after the test would touch memory that is gone.
    EXPECT_FALSE(record->mAfterClaimCallback);
    EXPECT_EQ(lines, (std::vector<std::string>{"rbe claim Rally failed 0", "rbe claim Rally failed 0"}));
}

// The reported records: the first progress of an event tells every objective with something in
// it and stores what it told; the same progress again tells nothing; a later one tells only the
// objectives that grew, and never one the stored record does not hold.
TEST_F(RBEProgress, OnlyObjectivesThatGrewSinceTheLastReportAreTold) {
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // Waits for the analytics manager to finish starting before any progress is parsed, since the
    // test reads what it tracked.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 20));
    ListEvents();
    // Collects the points of all the reports since the start, so the expected lists grow from step
    // to step. A value that is not a number shows up as -1, which no expectation holds.
    const auto told = [&] {
        std::vector<int> points;
        for (const auto& event : analytics->TrackedEvents()) {
            if (event.name == "rbe") {
                points.push_back(int(event.parameters.at("objective_points").Number().value_or(-1)));
            }
        }
        return points;
    };
    // As the progress handler does: the stored reports first, then the server's list.
    const auto serverSays = [&](const char* list) {
        manager().LoadReportedRBEProgressionFromPlayerPref();
        manager().ParseRBEProgress(List(list), false);
    };
    // Win (one point per completion) was completed once; Five holds 3 of its 5 points.
    serverSays(R"([{"eventID": "Rally", "event_points": {"Five": 3}, "event_completions": {"Win": 1}}])");
    // Win has a completion but no points, and that is enough for it to be told, with 0. Five is
    // told with its 3.
    EXPECT_EQ(told(), (std::vector<int>{0, 3}));
    ASSERT_TRUE(Engine::SettingsStore::HasKey(RBEManager::analyticsResportedRBEKey));
    const std::string stored = Engine::SettingsStore::GetString(RBEManager::analyticsResportedRBEKey);
    ASSERT_NE(manager().GetReportedRBEProgression("Rally"), nullptr);
    EXPECT_EQ(manager().GetReportedRBEProgression("Rally")->EventProgression.Get("Five"), 3);

    serverSays(R"([{"eventID": "Rally", "event_points": {"Five": 3}, "event_completions": {"Win": 1}}])");
    EXPECT_EQ(told().size(), 2u) << "nothing changed: nothing told";
    // The stored text is compared whole, so a report without news must leave the record exactly as
    // it was.
    EXPECT_EQ(Engine::SettingsStore::GetString(RBEManager::analyticsResportedRBEKey), stored);

    // Five grew; the bonus is new, and the stored record has no such objective to compare with.
    serverSays(R"([{"eventID": "Rally", "event_points": {"Five": 4}, "event_completions": {"Win": 1},
        "bonus_points": {"Bonus": 2}}])");
    EXPECT_EQ(told(), (std::vector<int>{0, 3, 4}));
    // The stored record moves on to 4, and the next progress is measured against that.
    EXPECT_EQ(manager().GetReportedRBEProgression("Rally")->EventProgression.Get("Five"), 4);
}

// The device records belong to an account by its id, not by the player's name: another account
// with the same name does not read them, and the same account keeps them whatever it is called.
TEST_F(RBEProgress, TheRecordsFollowTheAccountIdNotThePlayersName) {
    auto* client = Engine::GameObject::Create("Client");
    client->AddComponent<SessionManager>()->session = std::make_unique<Session>();
    // The id is chosen to differ from the player's name, so the stored text shows which of the two
    // was written.
    SessionManager::Instance()->session->PlayerID = "p-17";
    auto* holder = client->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    holder->SaveData.PlayerData->PlayerName = "Ann";
    ListEvents();
    const std::string end = std::to_string(OrvCore::RJUtils::EpochTime() + 3600);

    // Written by another account also called Ann.
    Engine::SettingsStore::SetString(RBEManager::presentedRBEKey,
                                     R"([{"eventID": "Rally", "name": "Ann", "score": 999}])");
    Engine::SettingsStore::SetString(RBEManager::shownRBEStackKey,
                                     R"([{"UserName": "Ann", "eventID": "Rally", "eventEnd": ")" + end +
                                         R"("}])");
    manager().ParseRBEProgress(List(R"([{"eventID": "Rally", "score": 20}])"), false);
    manager().LoadRBEProgressionFromPlayerPref();
    EXPECT_EQ(manager().GetProgressScore("Rally"), 20);
    // The opened-event record of the other account is ignored too, so Rally counts as unopened
    // here.
    EXPECT_EQ(manager().GetRBEStackCountForEvent("Rally"), -1) << "the other Ann's opened event";
    const Engine::Json::Array saved =
        List(Engine::SettingsStore::GetString(RBEManager::presentedRBEKey).c_str());
    ASSERT_EQ(saved.size(), 1u);
    // The field is called "name" but holds the account's id.
    EXPECT_EQ(saved[0].as_object().at("name").as_string(), "p-17");

    // Renamed: still this account's records.
    holder->SaveData.PlayerData->PlayerName = "Annie";
    manager().ShownEventUpdateRBEStack("Rally", end);
    manager().ParseRBEProgress(List(R"([{"eventID": "Rally", "score": 40}])"), false);
    manager().LoadRBEProgressionFromPlayerPref();
    // The load found a record of this account and kept it, so the presented score is 20 and not
    // the server's 40. A rebuild would have shown 40.
    EXPECT_EQ(manager().GetProgressScore("Rally"), 20) << "what the player saw stays";
    // The end recorded above is not Rally's real one, but the tile goes by the event's id and
    // still shows 0.
    EXPECT_EQ(manager().GetRBEStackCountForEvent("Rally"), 0);
}

// Opening an event records it beside the events opened before, also when nothing has read the
// stored list yet (details opened from a link before any badge was counted).
TEST_F(RBEProgress, OpeningAnEventKeepsTheStoredOpenedEvents) {
    ListEvents();
    const std::string end = std::to_string(OrvCore::RJUtils::EpochTime() + 3600);
    Engine::SettingsStore::SetString(RBEManager::shownRBEStackKey,
                                     R"([{"eventID": "Rally", "eventEnd": ")" + end + R"("}])");
    // Asking for the badge is enough to read the stored list; no load call comes before it.
    EXPECT_EQ(manager().GetRBEStackCountForEvent("Rally"), 0) << "opened before, stored";
    // Drops what was read into memory while the setting stays, which brings back the state where
    // nothing has read the list. The events have to be listed again after it.
    RBEManager::Reset();
    ListEvents();
    // The stored list must be read before this entry is added and written back; otherwise Spring
    // alone would replace Rally's record.
    manager().ShownEventUpdateRBEStack("Spring", end);
    const Engine::Json::Array stored =
        List(Engine::SettingsStore::GetString(RBEManager::shownRBEStackKey).c_str());
    ASSERT_EQ(stored.size(), 2u);
    // The earlier entry keeps its place and the new one goes behind it.
    EXPECT_EQ(stored[0].as_object().at("eventID").as_string(), "Rally");
    EXPECT_EQ(stored[1].as_object().at("eventID").as_string(), "Spring");
}
