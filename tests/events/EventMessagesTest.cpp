// The live-event messages the home fetches: the events and the progress replace what the events
// manager holds only on a code of 0; the tournaments message leaves the current tournament, or
// none after an error or an empty list.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "events/PlayerEventCalendarFeature.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "game/EventCalendarServerController.h"
#include "game/ServerHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"

namespace {

// The world member is built before the constructor body runs, so the bus object is created while
// its world already exists. The managers are reached through Instance() or statics and outlive a
// test, which is why the constructor clears what an earlier test may have left in them.
class EventMessages : public ::testing::Test {
protected:
    EventMessages() {
        // The bus's handlers, as the game installs them before its bus wakes.
        OrvCore::InstallServerHooks();
        bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
        // Without the reset, events and progress delivered by an earlier test would count in the
        // sizes checked here.
        RBEManager::Reset();
        Engine::SettingsStore::DeleteKey(RBEManager::analyticsResportedRBEKey);
        // The events of these messages, as the client's table knows them.
        TableRows::Reload(CurrencyDataManager::Instance(),
                          R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
        TableRows::Reload(RBEEventDataManager::Instance(), R"([{"EventID": "e1"}, {"EventID": "e2"}])");
        QFAnalyticsManager::lastMissionTransaction.reset();
    }
    // Hands the text straight to the bus, with no server between. The outer array is a batch of
    // messages, and each message is its type, its code, then its payload items: [[3400, 0, [...]]]
    // is one message of type 3400 with code 0 and a list.
    void Deliver(const std::string& message) { bus->UpdateMessagesHandler(message, 0.0); }

    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
};

// The rows run in order on one manager, so the two numbers are the running totals after a message,
// not what that message carries. A repeated 2 after a refused 3400 therefore means the first row's
// two events were kept.
TEST_F(EventMessages, EventsAndProgressAreTakenOnlyWithoutAnError) {
    struct Case {
        const char* message;
        std::size_t events;
        std::size_t progress;
    } cases[] = {
        {R"([[3400, 0, [{"EventID": "e1"}, {"EventID": "e2"}]]])", 2, 0},
        {R"([[3401, 0, [{"eventID": "e1"}]]])", 2, 1},
        {R"([[3401, 0, []]])", 2, 0},
        {R"([[3400, -2901, [{"EventID": "x"}]]])", 2, 0},
        {R"([[3400, 7, [{"EventID": "x"}]]])", 2, 0},
        {R"([[3400, 0, {"EventID": "x"}]])", 2, 0},
        {R"([[3400, 0, []]])", 0, 0},
    };
    // Traced: 3400 stores two events; 3401 stores one record, and its empty list takes the
    // progress back to 0 without touching the events. Codes -2901 and 7 both count as errors, and
    // an object where a list belongs is ignored even with code 0. An empty list with code 0 is a
    // valid answer and empties the events.
    for (const Case& c : cases) {
        Deliver(c.message);
        EXPECT_EQ(RBEManager::Instance().lastRBEEvents.size(), c.events) << c.message;
        EXPECT_EQ(RBEManager::Instance().lastRBEUserData.size(), c.progress) << c.message;
    }
}

TEST_F(EventMessages, TheTournamentsMessageKeepsTheFirstTournamentOrNone) {
    // The reward row R1 points at leaderboard L1, so both tables are filled before a tournament
    // naming R1 arrives. The last of the clearing messages below depends on "Missing" having no
    // row here.
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "L1"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
    Deliver(R"([[2001, 0, [{"SeasonID": "S7", "LeaderboardRewardTable": "R1"},
                           {"SeasonID": "S8", "LeaderboardRewardTable": "R1"}]]])");
    ASSERT_TRUE(bus->lastActiveTournamentEntry);
    // Two tournaments arrive and S7, the first in the server's order, is the one kept.
    EXPECT_EQ(bus->lastActiveTournamentEntry->SeasonID, "S7");
    // Three ways to end with no tournament: an empty list, an error without payload, and an entry
    // whose reward table has no row. The last has code 0 and a filled list, yet must not leave the
    // previous tournament standing.
    for (const char* clears : {R"([[2001, 0, []]])", R"([[2001, -2000]])",
                               R"([[2001, 0, [{"SeasonID": "S9", "LeaderboardRewardTable": "Missing"}]]])"}) {
        // S7 is set again before each clearing message. Otherwise the second and third would start
        // from an already empty entry and pass without clearing anything.
        Deliver(R"([[2001, 0, [{"SeasonID": "S7", "LeaderboardRewardTable": "R1"}]]])");
        Deliver(clears);
        EXPECT_FALSE(bus->lastActiveTournamentEntry) << clears;
    }
}

// A season is new once: its first announcement marks it and turns the PVP badge into the
// new-tournament mark; the hub's opening clears the mark, and the same season announced again
// leaves it cleared. An announcement of no tournament marks nothing.
TEST_F(EventMessages, ATournamentIsMarkedNewOnlyOnItsFirstAnnouncement) {
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "L1"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
    auto* holder = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    // A value left under either key by an earlier run could make S1 look already announced, so
    // both go before the first announcement and again at the end.
    Engine::SettingsStore::DeleteKey(PVPHubPanel::PVP_NEW_TOURNAMENT);
    Engine::SettingsStore::DeleteKey(PVPHubPanel::PVP_LAST_TOURNAMENT);
    // Builds the one-tournament message around the season: announce("S1") delivers [[2001, 0,
    // [{"SeasonID": "S1", "LeaderboardRewardTable": "R1"}]]].
    const auto announce = [&](const char* season) {
        Deliver(std::string(R"([[2001, 0, [{"SeasonID": ")") + season +
                R"(", "LeaderboardRewardTable": "R1"}]]])");
    };
    const auto marked = [] { return Engine::SettingsStore::HasKey(PVPHubPanel::PVP_NEW_TOURNAMENT); };
    const auto badge = [] { return StackCountManager::Instance().Get(StackCountType::Stack_PVP); };

    announce("S1");
    EXPECT_EQ(Engine::SettingsStore::GetString(PVPHubPanel::PVP_NEW_TOURNAMENT, ""), "S1");
    // No fame reward waits: the badge shows one only for the mark.
    EXPECT_EQ(badge(), 1) << "the mark stands in for the count";
    announce("S1");
    EXPECT_TRUE(marked()) << "still unseen";
    EXPECT_EQ(badge(), 1);
    // Clearing drops the stored mark and brings the badge from 1 back to 0 at once, with no
    // further message.
    PVPHubPanel::ClearNewTournamentBubble();
    EXPECT_FALSE(marked());
    EXPECT_EQ(badge(), 0);
    // The mark is gone by now, so its absence alone can't decide whether a season is new; the seen
    // season has to be remembered apart from the mark. S2 below differs from it and is marked
    // again.
    announce("S1");
    EXPECT_FALSE(marked()) << "a season seen stays seen";
    announce("S2");
    EXPECT_EQ(Engine::SettingsStore::GetString(PVPHubPanel::PVP_NEW_TOURNAMENT, ""), "S2");
    // The S2 mark is removed first, so a mark found after the empty list could have come from that
    // message alone.
    PVPHubPanel::ClearNewTournamentBubble();
    Deliver(R"([[2001, 0, []]])");
    EXPECT_FALSE(marked()) << "no tournament, no mark";

    Engine::SettingsStore::DeleteKey(PVPHubPanel::PVP_NEW_TOURNAMENT);
    Engine::SettingsStore::DeleteKey(PVPHubPanel::PVP_LAST_TOURNAMENT);
    // The count lives in a shared manager that outlasts this test, so it is put back to 0 by hand.
    StackCountManager::Instance().Set(StackCountType::Stack_PVP, 0);
    Engine::Object::Destroy(holder->gameObject());
    world.Step();
}

TEST(RBELeaderboardSnapshot, RanksAreBoardPositionsAndTheDebugSwitchPadsToTwentyRandomRows) {
    // The rows are deliberately uneven. The rank of 9 is ignored in favour of the position, a
    // missing score reads as 0, the text "7" reads as 7, and the level 3.9 is cut to 3 rather than
    // rounded to 4.
    const auto board = Engine::Json::Parse(R"({"eventID": "E1", "lb": [
        {"name": "a", "user_id": "u1", "score": 5, "rank": 9},
        {"name": "b", "user_id": "u2", "score": 50, "level": 3.9, "members": 4},
        {"name": "c", "user_id": "u3"},
        {"name": "d", "user_id": "u4", "score": "7"},
        {"name": "e", "user_id": "u5", "score": 1}]})");
    const RBELeaderboard plain(board.as_object(), false);
    EXPECT_EQ(plain.EventID, "E1");
    ASSERT_EQ(plain.LeaderboardEntries.size(), 5u);
    // Listed in the order of the rows above. They are not descending, so sorting a plain board
    // would break this check: 50 stays second, behind 5.
    const int scores[] = {5, 50, 0, 7, 1};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(plain.LeaderboardEntries[i].Rank, int(i) + 1) << "server order, whatever the scores";
        EXPECT_EQ(plain.LeaderboardEntries[i].Score, scores[i]);
    }
    EXPECT_EQ(plain.LeaderboardEntries[1].AllianceLevel, 3);
    EXPECT_EQ(plain.LeaderboardEntries[1].AllianceMembers, 4);
    ASSERT_TRUE(plain.FindUser("u4"));
    EXPECT_EQ(plain.FindUser("u4")->UserName, "d");
    // An empty id must find no row. It matters because the padded board below can hold rows whose
    // user id is empty.
    EXPECT_FALSE(plain.FindUser(""));
    EXPECT_FALSE(plain.FindUser("d")) << "found by user id, not by name";

    // Numeric fields read as their text, so the player's row is found by a numeric id.
    const auto numeric = Engine::Json::Parse(
        R"({"eventID": 31, "lb": [{"name": 2024, "user_id": 5501, "alliance_id": 77, "score": 8}]})");
    const RBELeaderboard byNumber(numeric.as_object(), false);
    EXPECT_EQ(byNumber.EventID, "31");
    ASSERT_TRUE(byNumber.FindUser("5501"));
    EXPECT_EQ(byNumber.FindUser("5501")->UserName, "2024");
    EXPECT_EQ(byNumber.FindUser("5501")->AllianceID, "77");

    // A fixed seed gives the same random rows on every run, so a failure can be repeated.
    std::mt19937 random(7);
    const RBELeaderboard padded(board.as_object(), true, &random);
    // A board of five rows grows to twenty in all once the switch is on.
    ASSERT_EQ(padded.LeaderboardEntries.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        const RBEEntry& row = padded.LeaderboardEntries[i];
        EXPECT_EQ(row.Rank, int(i) + 1);
        EXPECT_GE(row.Score, 0);
        EXPECT_LE(row.Score, 99);
        // Unlike the plain board, the padded one runs from the highest score down, and its ranks
        // follow that order. Equal neighbours are allowed, since random scores from 0 to 99 can
        // repeat.
        if (i > 0) {
            EXPECT_LE(row.Score, padded.LeaderboardEntries[i - 1].Score);
        }
        // An empty user id tells a made-up row from one the server sent. Its name has 3 to 9
        // characters, drawn entirely from glyphs: find_first_not_of gives npos when no other
        // character occurs.
        if (row.UserId.empty()) {
            EXPECT_GE(row.UserName.size(), 3u);
            EXPECT_LE(row.UserName.size(), 9u);
            EXPECT_EQ(row.UserName.find_first_not_of(RBELeaderboard::glyphs), std::string::npos);
        }
    }
    // A missing "lb" and one that is an object instead of a list both give a board without rows;
    // the event id is read all the same.
    for (const char* noRows : {R"({"eventID": "E2"})", R"({"eventID": "E2", "lb": {"x": 1}})"}) {
        const RBELeaderboard empty(Engine::Json::Parse(noRows).as_object(), false);
        EXPECT_EQ(empty.EventID, "E2");
        EXPECT_TRUE(empty.LeaderboardEntries.empty()) << noRows;
    }
}

TEST_F(EventMessages, TheLeaderboardMessageReplacesTheSnapshotOnlyWithoutAnError) {
    Deliver(R"([[3402, 0, {"eventID": "E1", "lb": [{"user_id": "u1", "score": 3}]}]])");
    EXPECT_EQ(RBEManager::Instance().lastRBELeaderboard.EventID, "E1");
    // Three replies that must leave E1 and its single row: a negative code, a positive code
    // although it carries a well-formed board, and code 0 with a list where an object belongs.
    for (const char* kept :
         {R"([[3402, -2901]])", R"([[3402, 4, {"eventID": "E2", "lb": []}]])", R"([[3402, 0, [1, 2]]])"}) {
        Deliver(kept);
        EXPECT_EQ(RBEManager::Instance().lastRBELeaderboard.EventID, "E1") << kept;
        EXPECT_EQ(RBEManager::Instance().lastRBELeaderboard.LeaderboardEntries.size(), 1u) << kept;
    }
}

TEST_F(EventMessages, ProgressGainsMergeOnAnyCodeButANegativeOneAndNameTheirEvents) {
    // The events come first because a gain is merged only for an event the client holds. Progress
    // for e1 follows, with a segment that later gains don't mention.
    Deliver(R"([[3400, 0, [{"EventID": "e1"}, {"EventID": "e2"}]]])");
    Deliver(R"([[3401, 0, [{"eventID": "e1", "score": 10, "segment": "s1"}]]])");
    // A value planted here shows that an empty gain leaves the names alone; starting from an empty
    // list, clearing and keeping would look the same.
    bus->eventsWithProgress = {"earlier"};
    Deliver(R"([[3412, 0, []]])");
    EXPECT_EQ(bus->eventsWithProgress, (std::vector<std::string>{"earlier"}))
        << "an empty gain names nothing";

    // The score stays at 10 instead of becoming 99: a negative code stops the merge.
    Deliver(R"([[3412, -1, [{"eventID": "e1", "score": 99}]]])");
    EXPECT_EQ(RBEManager::Instance().GetRBEUser("e1")->Score, 10);

    // Code 3 still merges, unlike the event and progress lists, where any code but 0 is refused.
    // The score of e1 goes from 10 to 60, e2 gets its first record, and "unheld" gets none.
    Deliver(R"([[3412, 3, [{"eventID": "e1", "score": 60}, {"eventID": "e2", "score": 5},
                          {"eventID": "unheld", "score": 1}]]])");
    ASSERT_TRUE(RBEManager::Instance().GetRBEUser("e1"));
    EXPECT_EQ(RBEManager::Instance().GetRBEUser("e1")->Score, 60);
    EXPECT_EQ(RBEManager::Instance().GetRBEUser("e1")->Segment, "s1") << "the rest of the record stays";
    EXPECT_EQ(RBEManager::Instance().GetRBEUser("e2")->Score, 5);
    EXPECT_FALSE(RBEManager::Instance().GetRBEUser("unheld")) << "progress of an event the client does not hold";
    // The names replace "earlier" instead of joining it, and they include "unheld", although its
    // progress was dropped. The list says what the server reported, not what was merged.
    EXPECT_EQ(bus->eventsWithProgress, (std::vector<std::string>{"e1", "e2", "unheld"}));

    // The number 12 is named "12", and an entry without an id still takes a place, as an empty
    // name.
    Deliver(R"([[3412, 0, [{"eventID": 12, "score": 1}, {"score": 2}]]])");
    EXPECT_EQ(bus->eventsWithProgress, (std::vector<std::string>{"12", ""}))
        << "a numeric id is named as the merge reads it";
}

TEST_F(EventMessages, OneEventsProgressReplacesOrRemovesOnlyItsRecord) {
    // No event list is delivered in this test: a progress list stores its records without the
    // events being held.
    Deliver(R"([[3401, 0, [{"eventID": "e1", "score": 1}, {"eventID": "e2", "score": 2}]]])");
    const struct {
        const char* message;
        int e1; // -1: no record
        int e2;
    } cases[] = {
        {R"([[3404, 0, "e1"]])", 1, 2},
        {R"([[3404, -5, "e1", {"eventID": "e1", "score": 9}]])", 1, 2},
        {R"([[3404, 0, "e1", {"eventID": "e1", "score": 9}]])", 9, 2},
        {R"([[3404, 0, "e3", {"eventID": "e3", "score": 4}]])", 9, 2},
        {R"([[3404, 0, "e2", null]])", 9, -1},
    };
    // The rows build on one another. A reply without a record and a refused one change nothing;
    // then e1 goes from 1 to 9, e3 is added beside the others, and an explicit null removes e2. So
    // a missing second item and a null one mean different things.
    for (const auto& c : cases) {
        Deliver(c.message);
        const auto e1 = RBEManager::Instance().GetRBEUser("e1");
        const auto e2 = RBEManager::Instance().GetRBEUser("e2");
        EXPECT_EQ(e1 ? e1->Score : -1, c.e1) << c.message;
        EXPECT_EQ(e2 ? e2->Score : -1, c.e2) << c.message;
    }
    EXPECT_TRUE(RBEManager::Instance().GetRBEUser("e3")) << "a single reply keeps an event the client does not hold";

    // A numeric id names the record the merge files under its text.
    Deliver(R"([[3404, 0, 7, {"eventID": 7, "score": 1}]])");
    // The second reply has to find the record the first one filed under "7". Comparing the number
    // with the text without converting would leave two records, which the count below would catch.
    Deliver(R"([[3404, 0, 7, {"eventID": 7, "score": 4}]])");
    ASSERT_TRUE(RBEManager::Instance().GetRBEUser("7"));
    EXPECT_EQ(RBEManager::Instance().GetRBEUser("7")->Score, 4);
    const auto& records = RBEManager::Instance().lastRBEUserData;
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r->EventID == "7"; }),
              1)
        << "replaced, not added beside";
}

TEST_F(EventMessages, AClaimMarksTheMissionTransactionOnlyWithASecondItem) {
    // The mark takes its id from the transaction under way, so one must be set before any claim is
    // delivered.
    bus->OnGoingTransaction = QFAnalyticsTransaction::Make("rbe", "Milestone");
    // The replies that must not mark come first, while the mark is still empty from the fixture. A
    // missing second item, a null one and a refusal with a real second item all leave it so.
    Deliver(R"([[3403, 0, {"milestone": 1}]])");
    EXPECT_FALSE(QFAnalyticsManager::lastMissionTransaction);
    Deliver(R"([[3403, 0, {"milestone": 1}, null]])");
    EXPECT_FALSE(QFAnalyticsManager::lastMissionTransaction);
    Deliver(R"([[3403, -2903, {"milestone": 1}, {"mission": true}]])");
    EXPECT_FALSE(QFAnalyticsManager::lastMissionTransaction);
    Deliver(R"([[3403, 0, {"milestone": 1}, {"mission": true}]])");
    EXPECT_EQ(QFAnalyticsManager::lastMissionTransaction, bus->OnGoingTransaction->mTransactionID);
}

TEST_F(EventMessages, ClaimAllKeepsTheRewardsOfEveryResultAfterTheFirst) {
    // The leading 2 is passed over, as are the text "x" and the object without rewards; none of
    // them stops the reading of what follows. The two reward strings give 100, then 5 and 200.
    Deliver(R"([[3405, 0, [2, {"rewards": "SoftCurrency:100"}, "x", {"eventID": "e"},
                          {"rewards": "HardCurrency:5,SoftCurrency:200"}], null]])");
    // Reads the manager afresh at each call, so the same check serves before and after the
    // refusal.
    auto amounts = [] {
        std::vector<int> kept;
        for (const auto& reward : RBEManager::Instance().GetLastClaimAllRewards()) {
            kept.push_back(reward->Amount);
        }
        return kept;
    };
    // Rewards stay in the order they were read and are not summed by currency: the SoftCurrency
    // amounts 100 and 200 remain two entries.
    EXPECT_EQ(amounts(), (std::vector<int>{100, 5, 200}));
    Deliver(R"([[3405, -2903]])");
    EXPECT_EQ(amounts().size(), 3u) << "a refusal leaves them";
}

TEST_F(EventMessages, TheCalendarReplyFillsTheCalendarOrKeepsIt) {
    Orv::GameFeatures::PlayerEventCalendarFeature feature;
    // Nothing calls the controller after this line; the replies reach the feature's calendar
    // through the bus alone.
    Orv::GameFeatures::EventCalendarServerController controller(feature);
    const std::string good =
        R"([["event_calendar/get_calendar", 0, [{"unique_id": "u1", "event_id": "B1", "type": "boost", "start": 100, "duration": 60},
                                               {"unique_id": "u2", "event_id": "R1", "type": "rbe", "duration": 60}]]])";
    // The count is the calendar's size after the message. The good reply is repeated between cases
    // so that a following 0 shows the calendar being emptied, not one that was empty already.
    const struct {
        std::string message;
        int count;
    } cases[] = {
        {good, 2},
        {R"([["event_calendar/get_calendar", -1, []]])", 2},
        {R"([["event_calendar/get_calendar", 0, [{"unique_id": "u3", "event_id": "B1", "type": "boost", "duration": 5}, {"event_id": "x"}]]])",
         2},
        {R"([["event_calendar/get_calendar", 0, [{"unique_id": "u3", "event_id": "B1", "type": "boost", "duration": 5}]]])",
         1},
        {good, 2},
        {R"([["event_calendar/get_calendar", 0, []]])", 0},
        {good, 2},
        {R"([["event_calendar/get_calendar", 0]])", 0},
    };
    // A list is taken whole or not at all: u3 beside an entry lacking its unique id leaves the old
    // two, while u3 alone replaces them and gives 1. With code 0, an empty list and a missing list
    // both empty the calendar; code -1 keeps it.
    for (const auto& c : cases) {
        Deliver(c.message);
        EXPECT_EQ(feature.calendar.GetEventCount(), c.count) << c.message;
    }
}

} // namespace
