// The faction room: help requests folded with their progress and removal in any order, the states
// of a request on the server clock, the entries that need the player, the badge rule, the own
// joining notice, the records refused as unreadable, and the feud team room's clearing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/RJUtilsClock.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/PubSub.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionPermissionsDataManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "social/AllianceHelpEntries.h"
#include "social/ChatChannel.h"
#include "social/PubNubManager.h"
#include "support/TableRows.h"

namespace {

using EType = ChatEntryInfo::EType;

// Hooks and singletons outlive a test, so SetUp and TearDown put them into a known state around
// it, while `world`, `room` and `blocked` are new with each fixture object. The static helpers
// build the three help records and plain lines. Nothing here needs a realtime client or a server:
// entries are handed straight to the room.
class FactionRoom : public ::testing::Test {
protected:
    void SetUp() override {
        ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
        // The lambda reads `blocked` at call time, so a test can name the blocked sender after
        // SetUp has run. It holds `this`, which is why TearDown has to drop the hook before the
        // fixture is gone.
        ChatEntryInfo::isUserBlocked = [this](const std::string& udid) { return udid == blocked; };
        // These counts live in a singleton and would carry over from an earlier test. The feud
        // badge is not among them; the test that reads it sets it to 0 itself.
        StackCountManager::Instance().Set(StackCountType::Stack_AllianceChat, 0);
        StackCountManager::Instance().Set(StackCountType::Stack_AllianceHelp, 0);
    }
    void TearDown() override {
        ChatEntryInfo::localPlayerId = nullptr;
        ChatEntryInfo::isUserBlocked = nullptr;
        FactionFeudChatChannel::previousTeamId = nullptr;
        AllianceManager::Instance().Reset();
        // An empty table takes away the two role rows that JoinAs loads, so a later test doesn't
        // inherit them.
        TableRows::Reload(FactionPermissionsDataManager::Instance(), "[]");
    }
    static Engine::Json::Object Record(const std::string& text) { return Engine::Json::Parse(text).as_object(); }
    // Goes through the same parser as a received record instead of filling fields by hand. The
    // names are pasted into the JSON unescaped, so they must hold no quotes or backslashes. Times
    // are in seconds, and the default expiry, read as Unix time, is the start of 2100, which keeps
    // a request open unless a test gives its own.
    static AllianceHelpChat Help(const char* player, const char* racer, std::int64_t second, int cur, int max,
                                 std::int64_t expire = 4102444800) {
        auto help = AllianceHelpChat::From(Record(std::string(R"({"UserId": ")") + player + R"(", "wrestlerId": ")" +
                                                  racer + R"(", "timeSubmission": )" + std::to_string(second) +
                                                  R"(, "timeExpire": )" + std::to_string(expire) +
                                                  R"(, "progressCurrent": )" + std::to_string(cur) +
                                                  R"(, "progressMax": )" + std::to_string(max) + "}"));
        // ASSERT_TRUE can't be used in a function that returns a value, so the dereference below
        // runs whatever the check says. Callers must pass values that parse.
        EXPECT_TRUE(help);
        return *help;
    }
    // Player, racer and submission second must equal those of the request it is meant for;
    // together they are the key. `helper` is the player whose click caused the progress, and "me"
    // there is what marks the request as clicked by the local player.
    static AllianceHelpUpdate Update(const char* player, const char* racer, std::int64_t second, int cur, int max,
                                     const char* helper) {
        auto update = AllianceHelpUpdate::From(Record(std::string(R"({"UserId": ")") + player + R"(", "wrestlerId": ")" +
                                                      racer + R"(", "timeSubmission": )" + std::to_string(second) +
                                                      R"(, "progressCurrent": )" + std::to_string(cur) +
                                                      R"(, "progressMax": )" + std::to_string(max) +
                                                      R"(, "helperPlayerId": ")" + helper + R"("})"));
        EXPECT_TRUE(update);
        return *update;
    }
    // A removal carries nothing but the key, so it can say which request is withdrawn but has no
    // progress to report.
    static AllianceHelpRemove Removal(const char* player, const char* racer, std::int64_t second) {
        auto removal = AllianceHelpRemove::From(Record(std::string(R"({"UserId": ")") + player + R"(", "wrestlerId": ")" +
                                                       racer + R"(", "timeSubmission": )" + std::to_string(second) + "}"));
        EXPECT_TRUE(removal);
        return *removal;
    }
    // Looks a request up by a blank one with just the three key fields set. The tests use the
    // result without a null check, so call it for a request that was added before.
    std::shared_ptr<AllianceHelpChat> Shown(const char* player, const char* racer, std::int64_t second) {
        AllianceHelpChat key;
        key.UDID = player;
        key.wrestlerId = racer;
        key.timeSubmission = second;
        return room.FindHelpRequest(key);
    }
    // The player in "Alpha Racers" with that role, the role table with the two sample rows.
    void JoinAs(const std::string& role) {
        TableRows::Reload(FactionPermissionsDataManager::Instance(),
                          R"([{"RoleID": "Officer", "FactionRank": 2, "MemberAccept": true},
                              {"RoleID": "Recruit", "FactionRank": 4, "MemberAccept": false}])");
        AllianceManager& factions = AllianceManager::Instance();
        factions.PlayerAlliance->Name = "Alpha Racers";
        factions.PlayerAlliance->ID = "faction-1";
        // The role hangs on the member row with the id "me", the same id the localPlayerId hook
        // gives. A test that changes role must reset the manager first, as this adds a row and
        // doesn't replace one.
        factions.AddAllianceUserData(std::make_shared<AllianceUserData>("Me", "me", role, 0, 0, 0, 0));
    }
    // Fills the entry by hand, without a parser, so what depends on the sender or the time has to
    // be set here too. The time is in milliseconds, while the help records and the "last received"
    // marks count seconds: 1001'000 here is 1001 there.
    static ChatChannel::Entry Line(EType type, const char* udid, std::int64_t ms, const char* text = "") {
        auto e = std::make_shared<ChatEntryInfo>();
        e->Type = type;
        e->UDID = udid;
        e->isUser = std::string(udid) == "me";
        e->Message = text;
        e->TimestampSubmissionMS = ms;
        e->TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC(ms);
        return e;
    }

    // Members are destroyed in reverse order, so the world declared first is still there while the
    // room goes away.
    Engine::Testing::World world;
    FactionChatChannel room;
    std::string blocked;
};

// Progress and removals may arrive before their request; a request takes the best of what came
// before it, while a live update sets the server's figures as they stand, even lower ones.
TEST_F(FactionRoom, ALiveUpdateSetsTheProgressEvenLowerWhileALateRequestTakesTheBestThatCameBefore) {
    // The steps of a case run from left to right on an empty room, and the expected values
    // describe the request after the last one.
    const struct {
        const char* name;
        std::vector<char> order; // h: the request (0/3), u: an update to 2/3 by me, l: a lower update to 1/3, r: removal
        int progress;
        bool selfClicked;
        bool withdrawn;
    } cases[] = {
        {"request, then update", {'h', 'u'}, 2, true, false},
        {"update before the request", {'u', 'h'}, 2, true, false},
        {"a lower update after a higher one", {'h', 'u', 'l'}, 1, true, false},
        {"a lower update before the request", {'l', 'u', 'h'}, 2, true, false},
        {"removal before the request", {'r', 'h'}, 0, false, true},
        {"removal after an update", {'h', 'u', 'r'}, 2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A room per case keeps the entries of one order out of the next; all cases use the same
        // key, so a shared room would mix them up.
        FactionChatChannel fresh;
        int announced = 0;
        fresh.OnAllianceHelpUpdate.Subscribe([&announced](std::shared_ptr<AllianceHelpChat>) { ++announced; });
        for (char step : c.order) {
            if (step == 'h') {
                fresh.AddAllianceHelp(Help("u2", "B_1", 900, 0, 3));
            } else if (step == 'u') {
                // This step has the helper "me", so it sets SelfClicked. The lower update below
                // comes from "u3" and must not take that back: in h, u, l the progress falls from
                // 2 to 1 while SelfClicked stays true.
                fresh.AddAllianceUpdate(Update("u2", "B_1", 900, 2, 3, "me"));
            } else if (step == 'l') {
                fresh.AddAllianceUpdate(Update("u2", "B_1", 900, 1, 3, "u3"));
            } else {
                fresh.AddAllianceHelpRemove(Removal("u2", "B_1", 900));
            }
        }
        AllianceHelpChat key;
        key.UDID = "u2";
        key.wrestlerId = "B_1";
        key.timeSubmission = 900;
        const auto request = fresh.FindHelpRequest(key);
        ASSERT_NE(request, nullptr);
        // The two orders with a lower update show the difference. In h, u, l the request is there
        // already and follows each update: 0, 2, then 1. In l, u, h it arrives last with 0 and
        // takes the higher of 1 and 2.
        EXPECT_EQ(request->progressCurrent, c.progress);
        EXPECT_EQ(request->progressMax, 3);
        EXPECT_EQ(request->SelfClicked, c.selfClicked);
        // A removal doesn't erase the request; it overwrites the expiry with a marker value.
        // Progress is left as it was, so h, u, r ends withdrawn with 2 of 3.
        EXPECT_EQ(request->timeExpire == AllianceHelpChat::kWithdrawn, c.withdrawn);
        EXPECT_EQ(fresh.chatEntries.size(), c.order.size()) << "updates and removals stay as entries";
    }
    // Another request of the same player and racer (a later submission) is not touched.
    room.AddAllianceHelp(Help("u2", "B_1", 900, 0, 3));
    // Same player and racer, 50 seconds later: just the submission second tells the two apart. The
    // update for 950 must therefore leave the one from 900 at 0.
    room.AddAllianceHelp(Help("u2", "B_1", 950, 0, 3));
    room.AddAllianceUpdate(Update("u2", "B_1", 950, 1, 3, "u3"));
    EXPECT_EQ(Shown("u2", "B_1", 900)->progressCurrent, 0);
    EXPECT_EQ(Shown("u2", "B_1", 950)->progressCurrent, 1);
}

// The time is passed in as an argument, so the results don't depend on when the test runs.
TEST_F(FactionRoom, ARequestsStateAndExpiryTextFollowTheServerClock) {
    const std::int64_t now = 1'000'000;
    // Zero seconds left already counts as expired. Otherwise the largest unit that fits is shown,
    // rounded down: 86400 + 7200 is 26 hours and reads "1 Day", 5 * 3600 + 59 reads "5 Hrs", and
    // 150 seconds read "2 Min". A request with full progress is "Complete" and inactive though it
    // has 100 seconds left.
    const struct {
        int cur, max;
        std::int64_t expireIn;
        const char* text;
        bool active;
    } cases[] = {
        {3, 3, 100, "Complete", false},
        {0, 3, 0, "Expired", false},
        {0, 3, -5, "Expired", false},
        {0, 3, 3 * 86400, "Expires in 3 Days", true},
        {0, 3, 2 * 86400, "Expires in 2 Days", true},
        {0, 3, 86400 + 7200, "Expires in 1 Day", true},
        {0, 3, 5 * 3600 + 59, "Expires in 5 Hrs", true},
        {0, 3, 150, "Expires in 2 Min", true},
        {0, 3, 59, "Expires in 59 Sec", true},
    };
    for (const auto& c : cases) {
        AllianceHelpChat help = Help("u2", "B_1", 900, c.cur, c.max, now + c.expireIn);
        EXPECT_EQ(help.GetExpireTime(now), c.text) << c.expireIn;
        EXPECT_EQ(help.IsActive(now), c.active) << c.expireIn;
        // For another player's request, clickable and active agree in each row; the own request
        // below is where they part.
        EXPECT_EQ(help.CanClick(now), c.active) << c.expireIn;
    }
    AllianceHelpChat mine = Help("me", "A_1", 900, 0, 3, now + 100);
    EXPECT_TRUE(mine.IsActive(now));
    EXPECT_FALSE(mine.CanClick(now)) << "no help with one's own request";
    // Having helped closes the request for this player, even with progress and time left.
    mine.SelfClicked = true;
    EXPECT_FALSE(mine.IsActive(now));

    // Three racers, one condition each: A_1 is own and open, A_2 is own but has 3 of 3, A_3 is
    // open but belongs to u2. At now + 100 no time is left for A_1, so it stops being pending at
    // that very second.
    room.AddAllianceHelp(Help("me", "A_1", 900, 0, 3, now + 100));
    room.AddAllianceHelp(Help("me", "A_2", 900, 3, 3, now + 100));
    room.AddAllianceHelp(Help("u2", "A_3", 900, 0, 3, now + 100));
    EXPECT_TRUE(room.HasPendingHelpRequest("A_1", now));
    EXPECT_FALSE(room.HasPendingHelpRequest("A_1", now + 100)) << "expired";
    EXPECT_FALSE(room.HasPendingHelpRequest("A_2", now)) << "complete";
    EXPECT_FALSE(room.HasPendingHelpRequest("A_3", now)) << "another player's";
}

TEST_F(FactionRoom, HelpRecordsWithoutARacerOrANumericSubmissionAreRefused) {
    // The racer and the submission second are parts of the key, so a record lacking either could
    // not be matched to a request. An empty racer counts as missing, and so does a time that is
    // text but not a number.
    for (const char* bad : {R"({"UserId": "u2", "timeSubmission": 900})",
                            R"({"UserId": "u2", "wrestlerId": "", "timeSubmission": 900})",
                            R"({"UserId": "u2", "wrestlerId": "B_1", "timeSubmission": "soon"})",
                            R"({"UserId": "u2", "wrestlerId": "B_1"})"}) {
        EXPECT_FALSE(AllianceHelpChat::From(Record(bad))) << bad;
        EXPECT_FALSE(AllianceHelpUpdate::From(Record(bad))) << bad;
        EXPECT_FALSE(AllianceHelpRemove::From(Record(bad))) << bad;
    }
    // A number sent as text is still accepted: "900" becomes 900. The record has no progress
    // fields, which is how the default maximum of 1 shows.
    const auto text = AllianceHelpChat::From(Record(R"({"UserId": "u2", "wrestlerId": "B_1", "timeSubmission": "900"})"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->timeSubmission, 900);
    EXPECT_EQ(text->progressMax, 1) << "the defaults";
}

TEST_F(FactionRoom, EntriesThatNeedThePlayerCountOpenHelpAndUnansweredJoinRequests) {
    // Clears first, so that it can be run again after a change of role and leaves the same seven
    // entries. Times rise from 900 to 906 seconds, in the order of adding.
    auto fill = [this] {
        room.Clear();
        room.AddAllianceHelp(Help("u2", "B_1", 900, 0, 3));      // counts
        room.AddAllianceHelp(Help("me", "A_1", 901, 0, 3));      // own: no
        room.AddAllianceHelp(Help("u3", "C_1", 902, 3, 3));      // complete: no
        room.AddChatEntry(Line(EType::Request, "c1", 903'000));  // C asks
        room.AddChatEntry(Line(EType::Request, "c1", 904'000));  // twice: once
        room.AddChatEntry(Line(EType::Request, "d1", 905'000));  // D asks
        room.AddChatEntry(Line(EType::RequestRejected, "d1", 906'000));
    };
    fill();
    // The open request of u2 is in the room, yet without a faction nothing is counted.
    EXPECT_EQ(room.GetActiveHelpEntryCount(), 0) << "in no faction";
    JoinAs("Recruit");
    fill();
    EXPECT_EQ(room.GetActiveHelpEntryCount(), 1) << "a recruit answers no join request";
    // Drops the recruit's membership, so that the officer row is the one found for "me".
    AllianceManager::Instance().Reset();
    JoinAs("Officer");
    fill();
    // One for the help of u2 and one for c1, whose two requests count as one applicant. d1 was
    // rejected after asking and drops out.
    EXPECT_EQ(room.GetActiveHelpEntryCount(), 2);
    // Index 3 is the first request of c1, after the three help entries. The shared pointer is
    // copied, so it stays usable when another entry is added below.
    const auto cRequest = *std::next(room.chatEntries.begin(), 3);
    EXPECT_FALSE(room.ContainsRequestAcceptedOrRejectedOrRevoked(*cRequest));
    // One answer settles both requests of c1, as they share the sender's id. That leaves the help
    // of u2, so the count goes from 2 to 1.
    room.AddChatEntry(Line(EType::RequestAccepted, "c1", 907'000));
    EXPECT_TRUE(room.ContainsRequestAcceptedOrRejectedOrRevoked(*cRequest));
    EXPECT_EQ(room.GetActiveHelpEntryCount(), 1);
}

TEST_F(FactionRoom, TheChatBadgeCountsOthersNewerLinesOnceAndHelpSetsTheHelpBadge) {
    // The room finds the player's marks through this component, and the data has to be flagged as
    // loaded before lines are added.
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData->PlayerDataLoaded = true;
    QFPlayerData& player = *holder->SaveData.PlayerData;
    player.AllianceChatLastReceivedAt = 1000;
    StackCountManager& badges = StackCountManager::Instance();
    JoinAs("Officer");
    blocked = "bad";
    // The rows build on each other: `chat` and `mark` are running values, not changes. A line
    // counts if it is newer than the mark, so 1000'000 ms against a mark of 1000 doesn't. Own and
    // blocked lines add nothing to the badge but still move the mark.
    const struct {
        const char* name;
        ChatChannel::Entry entry;
        int chat;
        long long mark;
    } steps[] = {
        {"an old line", Line(EType::Chat, "u2", 999'000, "old"), 0, 1000},
        {"a line at the mark", Line(EType::Chat, "u2", 1000'000, "same"), 0, 1000},
        {"a new line", Line(EType::Chat, "u2", 1001'000, "hi"), 1, 1001},
        {"an own line", Line(EType::Chat, "me", 1002'000, "mine"), 1, 1002},
        {"a blocked sender", Line(EType::Chat, "bad", 1003'000, "spam"), 1, 1003},
        {"a notice", Line(EType::Management, "u3", 1004'000, "joined"), 2, 1004},
        {"a join request", Line(EType::Request, "c1", 1005'000), 3, 1005},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        room.AddChatEntry(s.entry);
        EXPECT_EQ(badges.Get(StackCountType::Stack_AllianceChat), s.chat);
        EXPECT_EQ(player.AllianceChatLastReceivedAt, s.mark);
    }
    // The badge is set to the number of open entries, not raised by one: the request of c1 from
    // the last step is still unanswered and counts for an officer, which together with this help
    // makes 2.
    room.AddAllianceHelp(Help("u2", "B_1", 1006, 0, 3));
    EXPECT_EQ(badges.Get(StackCountType::Stack_AllianceHelp), 2) << "the request and the join request";
    EXPECT_EQ(badges.Get(StackCountType::Stack_AllianceChat), 3) << "help does not count as chat";
    // The room was filled without being joined, so the name is given by hand before leaving it.
    room.channelName = "Chatfaction-1";
    room.Unsubscribe();
    EXPECT_EQ(badges.Get(StackCountType::Stack_AllianceChat), 0);
    EXPECT_EQ(badges.Get(StackCountType::Stack_AllianceHelp), 0);
    EXPECT_TRUE(room.chatEntries.empty());
}

TEST_F(FactionRoom, TheOwnJoiningNoticeStartsTheRoomAndClearsTheHelpInFlight) {
    room.AddChatEntry(Line(EType::Chat, "u2", 500'000, "before you came"));
    // The notice is recognised with the localized text, so it is put together from the same key
    // instead of being written out; a changed translation then doesn't break the test.
    std::string joined = OrvCore::OrvLocalization::Get("!!FACTION_SYS_MES_JOINED");
    for (const auto& [token, value] : {std::pair<std::string, std::string>{"<member_name>", "Me"},
                                       std::pair<std::string, std::string>{"<faction_name>", "Alpha Racers"}}) {
        // A token absent from the text is skipped, and a present one is replaced at its first
        // place.
        if (const auto at = joined.find(token); at != std::string::npos) {
            joined.replace(at, token.size(), value);
        }
    }
    auto notice = Line(EType::Management, "me", 600'000, "");
    notice->Message = joined;
    notice->UserName = "Me";
    notice->TargetAlliance = "Alpha Racers";
    // Set beforehand to see it fall: without this the check after adding the notice would prove
    // nothing.
    room.requestingHelp = true;
    EXPECT_TRUE(room.AddChatEntry(notice));
    EXPECT_FALSE(room.requestingHelp) << "an own entry arrived";
    ASSERT_EQ(room.chatEntries.size(), 1u) << "older history is not shown to a new member";
    EXPECT_TRUE(room.isStartReached);
    // Another member's joining changes nothing of the kind.
    auto other = Line(EType::Management, "u3", 700'000, joined.c_str());
    // The text is the same as before, but the sender is u3, so the entry is not the player's own.
    // It is appended, giving 2 entries, and nothing is dropped.
    room.AddChatEntry(other);
    EXPECT_EQ(room.chatEntries.size(), 2u);
}

// No JoinAs here: this badge counts without a role or a faction being set up.
TEST_F(FactionRoom, TheFeudTeamBadgeCountsOthersNewerLinesOfAnyKindAndLeavingTheRoomResetsIt) {
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData->PlayerDataLoaded = true;
    QFPlayerData& player = *holder->SaveData.PlayerData;
    player.FactionFeudChatLastReceivedAt = 1000;
    StackCountManager& badges = StackCountManager::Instance();
    // SetUp leaves this badge alone, so it is zeroed before the first line arrives.
    badges.Set(StackCountType::stack_FactionFeudChat, 0);
    blocked = "bad";
    FactionFeudChatChannel team;
    // Running values again, with the mark in seconds. Own and blocked lines move the mark from
    // 1001 to 1003 while the badge stays at 1; the feud notice then raises it to 2.
    const struct {
        const char* name;
        ChatChannel::Entry entry;
        int count;
        long long mark;
    } steps[] = {
        {"an old line", Line(EType::FactionFeud_Chat, "u2", 999'000, "old"), 0, 1000},
        {"a line at the mark", Line(EType::FactionFeud_Chat, "u2", 1000'000, "same"), 0, 1000},
        {"a new line", Line(EType::FactionFeud_Chat, "u2", 1001'000, "hi"), 1, 1001},
        {"an own line", Line(EType::FactionFeud_Chat, "me", 1002'000, "mine"), 1, 1002},
        {"a blocked sender", Line(EType::FactionFeud_Chat, "bad", 1003'000, "spam"), 1, 1003},
        {"a feud notice", Line(EType::FactionFeud_Started, "u3", 1004'000, "on"), 2, 1004},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        team.AddChatEntry(s.entry);
        EXPECT_EQ(badges.Get(StackCountType::stack_FactionFeudChat), s.count);
        EXPECT_EQ(player.FactionFeudChatLastReceivedAt, s.mark);
    }
    EXPECT_EQ(badges.Get(StackCountType::Stack_AllianceChat), 0) << "the faction room's badge is its own";
    team.Unsubscribe();
    EXPECT_EQ(badges.Get(StackCountType::stack_FactionFeudChat), 0) << "also when it was never joined";
    // The current time isn't fixed in this test, so the check just asks for more than the last
    // line's 1004.
    EXPECT_GT(player.FactionFeudChatLastReceivedAt, 1004) << "the mark moves to now";
}

// Stands outside the fixture, so it makes its own world and takes back the hook it sets at the
// end.
TEST(FeudRoom, ClearingDropsOnlyThePreviousTeamsLines) {
    Engine::Testing::World world;
    FactionFeudChatChannel room;
    // The entries are put straight into the list, past AddChatEntry, so the team id alone decides
    // what Clear removes. The last one has no team.
    for (const char* team : {"t1", "t2", "t1", ""}) {
        auto e = std::make_shared<ChatEntryInfo>();
        e->TeamID = team;
        e->Message = std::string("from ") + team;
        room.chatEntries.push_back(e);
    }
    int cleared = 0;
    room.OnMessagesClear.Subscribe([&cleared] { ++cleared; });
    room.Clear();
    EXPECT_EQ(room.chatEntries.size(), 4u) << "no previous team: all stay";
    // With "t1" as the previous team, the first and third entries go; the one of t2 and the one
    // without a team stay, in their old order.
    FactionFeudChatChannel::previousTeamId = [] { return std::string("t1"); };
    room.Clear();
    std::vector<std::string> left;
    for (const auto& e : room.chatEntries) {
        left.push_back(e->Message);
    }
    EXPECT_EQ(left, (std::vector<std::string>{"from t2", "from "}));
    // The event fires on both calls, including the first, which removed nothing.
    EXPECT_EQ(cleared, 2);
    FactionFeudChatChannel::previousTeamId = nullptr;
}

} // namespace

namespace {

TEST(FactionRoomSubscription, TheRoomIsJoinedOnceTheRealtimeClientRunsAndLeftWithTheFaction) {
    Engine::Testing::World world;
    ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData->PlayerDataLoaded = true;
    auto* manager = Engine::GameObject::Create("Chat")->AddComponent<ChatChannelManager>();
    AllianceManager::Instance().PlayerAlliance->Name = "Alpha Racers";
    AllianceManager::Instance().PlayerAlliance->ID = "faction-1";
    // Asked for before a realtime client exists. The request must be remembered, since the test
    // doesn't repeat it once the client is there.
    manager->SubscribeToFactionChannels("faction-1");
    world.Step(2);
    EXPECT_FALSE(manager->IsSubscribedToFaction()) << "no realtime client yet: not merely named";
    auto* client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    // The local service stands in for the network, so joining can be seen after a few world steps.
    client->InitPubNub(std::make_unique<Engine::PubSub::LocalService>());
    world.Step(3);
    EXPECT_EQ(manager->FactionChannel()->channelName, "Chatfaction-1");
    EXPECT_TRUE(client->IsSubscribed("Chatfaction-1"));
    manager->UnsubscribeToFactionChannels();
    // The faction is left before the world steps again, so those steps run without a membership
    // that could call for the room.
    AllianceManager::Instance().Reset();
    world.Step(2);
    EXPECT_FALSE(manager->IsSubscribedToFaction());
    ChatEntryInfo::localPlayerId = nullptr;
}

} // namespace

namespace {

// A room named before the realtime client is set up (the server's history reply, or the feud
// team's room) is joined once the client is, and its live lines then arrive.
TEST(FactionRoomSubscription, ARoomNamedBeforeTheRealtimeClientIsSetUpGetsItsLiveLinesAfterIt) {
    // `chatV2` sets the feature gate and with it where the room's name comes from: the server's
    // reply, or the faction's name. `feud` picks the channel, and `room` is the name expected in
    // the end.
    struct Case {
        const char* what;
        bool chatV2;
        bool feud;
        std::string room;
    };
    const std::vector<Case> cases = {
        {"faction room named by the server", true, false, "Chatfaction-srv"},
        {"feud room named by the server", true, true, "Chatfeud-srv"},
        {"feud room named by the team", false, true,
         std::string("ChatAlpha Racers") + FactionFeudChatChannel::FACTION_FEUD_CHANNEL_SUFFIX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world lives for one pass, so players, clients and managers of one case are gone
        // before the next. Singletons and hooks are not part of it and are put back at the end of
        // the loop body.
        Engine::Testing::World world;
        GameSegmentationManager::Instance().IsReady = true;
        TableRows::Reload(FeatureGateDataManager::Instance(), std::string(R"([{"id": "chatV2", "a": )") +
                                                                  (c.chatV2 ? "true" : "false") +
                                                                  R"(, "f": false}])");
        std::vector<Multiplayer::ChatChannel> asked;
        // Notes the request instead of sending it, and the test plays the server's reply itself.
        // The lambda refers to `asked`, a local of this pass, so the hook must be cleared before
        // the pass ends.
        ChatChannel::getChat = [&](Multiplayer::ChatChannel kind) { asked.push_back(kind); };
        ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
        auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData->PlayerDataLoaded = true;
        // The client component is present here but not set up, unlike in the test above, where
        // there is none at first.
        auto* client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
        auto* manager = Engine::GameObject::Create("Chat")->AddComponent<ChatChannelManager>();
        AllianceManager::Instance().PlayerAlliance->Name = "Alpha Racers";
        AllianceManager::Instance().PlayerAlliance->ID = "faction-1";
        ChatChannel* room = c.feud ? static_cast<ChatChannel*>(manager->FeudChannel())
                                   : static_cast<ChatChannel*>(manager->FactionChannel());
        if (c.feud) {
            manager->FeudChannel()->Subscribe("Alpha Racers");
        } else {
            manager->SubscribeToFactionChannels("faction-1");
        }
        // With the gate on, the name is unknown until the reply comes. One request must have gone
        // out, and its reply brings the name under "key" and an empty history, so a line found
        // later can only be a live one.
        if (c.chatV2) {
            ASSERT_EQ(asked.size(), 1u);
            Engine::Json::Object reply;
            reply["key"] = c.room;
            reply["history"] = Engine::Json::Array{};
            room->OnGetChatCallback(true, &reply);
        }
        world.Step(2);
        ASSERT_EQ(room->channelName, c.room);
        EXPECT_FALSE(client->IsSubscribed(c.room)) << "the client is not set up yet";

        auto service = std::make_unique<Engine::PubSub::LocalService>();
        // The pointer is taken before ownership moves to the client. It is used for publishing
        // while the client, which lives in this pass's world, still exists.
        Engine::PubSub::LocalService* local = service.get();
        client->InitPubNub(std::move(service));
        world.Step(2);
        EXPECT_TRUE(client->IsSubscribed(c.room));
        // Published under the room's name, so it arrives only if the subscription really is in
        // place. The world has to step before the line is looked for.
        local->Publish(c.room,
                       R"({"UDID":"bob","UserName":"bob","Message":"live","TimestampSubmissionMS":5000})");
        world.Step(2);
        ASSERT_FALSE(room->chatEntries.empty());
        EXPECT_EQ(room->chatEntries.back()->Message, "live");

        manager->UnsubscribeToFactionChannels();
        AllianceManager::Instance().Reset();
        ChatChannel::getChat = nullptr;
        ChatEntryInfo::localPlayerId = nullptr;
        GameSegmentationManager::Instance().IsReady = false;
        FeatureGateDataManager::Instance().Unload();
    }
}

} // namespace
