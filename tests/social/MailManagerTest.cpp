// The mail model: placement by date, the fetch counts, pushed and fetched mails merged without
// losing the player's marks, the completion of a mailbox, the claim record's reward pairs, and the
// server notifications built by kind, sorted by their full times and acknowledged in one batch.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/QFNotification.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "content/OrvLODManager.h"
#include "engine/platform/Application.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "roster/promote/ActivatePromoteNoticeNode.h"
#include "session/player/GameNoticeNode.h"
#include "social/GameNoticeManager.h"
#include "tutorial/TutorialController.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailScreens.h"
#include "core/data/Language.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "support/TableRows.h"

namespace {

// Checks the mail model by feeding server messages as JSON text into the bus component and then
// reading the state of the mailboxes, the pending notifications or the player's notices. A message
// is an array whose first entry is its number and whose second is a result code, where 0 means
// success; the payload follows. The tests on this fixture share a world holding one bus and one
// mail manager, so the deliveries within a test build on each other and their order matters. The
// plain tests call static builders and parsers, or make a world of their own. Static hooks,
// tables, flags and language settings outlive a test, so the tests that change them put them back
// at their end.
class MailModel : public ::testing::Test {
protected:
    // The server hooks go in before the components exist, and one frame is stepped at the end so
    // that both components have been through a frame before a test delivers its first message.
    void SetUp() override {
        OrvCore::InstallServerHooks();
        root = Engine::GameObject::Create("Root");
        bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        mail = Engine::GameObject::Create("Mail", root->transform())->AddComponent<MailManager>();
        world.Step();
    }
    // The handler must accept the message even when its result code is a refusal: true means the
    // message was handled, not that it succeeded. The fatal check leaves this helper only, so
    // after a failed delivery the test itself still runs on.
    void Deliver(const std::string& message) { ASSERT_TRUE(bus->UpdateMessagesHandler(message, 0.0)) << message; }
    // Gives one mail as it travels inside a page: a JSON string whose content is itself a JSON
    // object, not a nested object. The inner record is built first and writing it as a JSON value
    // then adds the outer quotes and escapes. `extra` is pasted in after the date, so it must be
    // empty or start with a comma, as in `,"read":true`.
    static std::string MailText(const std::string& id, long long date, const std::string& extra = "") {
        std::string record = R"({"mail_id":")" + id + R"(","src_id":"u1","src_name":"Alder","subject":"s","body":"b","date":)" +
                             std::to_string(date) + extra + "}";
        return Engine::Json::Write(Engine::Json::Value(record));
    }
    // Reads the list in its stored order without sorting, so a comparison with the result checks
    // the placement itself.
    std::vector<long long> Dates(const std::string& box) {
        std::vector<long long> out;
        for (const auto& m : mail->GetMailBox(box)->List) {
            out.push_back(m->Date);
        }
        return out;
    }
    // The world is built before SetUp runs. The pointers below refer to objects and components
    // created in SetUp, and the fixture never deletes them.
    Engine::Testing::World world;
    Engine::GameObject* root = nullptr;
    OrvCore::KQMultiplayer* bus = nullptr;
    MailManager* mail = nullptr;
};

TEST_F(MailModel, MailsArePlacedNewestFirstWithEqualDatesAtTheirEdges) {
    // Pushed dates 5, 9, 7, then a second 9 and a second 5.
    const struct {
        const char* id;
        long long date;
        std::vector<long long> order;
    } steps[] = {
        {"a", 5, {5}}, {"b", 9, {9, 5}}, {"c", 7, {9, 7, 5}}, {"d", 9, {9, 9, 7, 5}}, {"e", 5, {9, 9, 7, 5, 5}},
    };
    // The same mailbox is kept across the steps, so each expected list holds the mails pushed so
    // far. 7 goes between 9 and 5; the second 9 goes to the front and the second 5 to the end.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.id);
        mail->NewMail(s.id, "Inbox", false, "", s.date, std::nullopt);
        EXPECT_EQ(Dates("Inbox"), s.order);
    }
    // Dates alone can't tell two equal mails apart, so the ids are checked as well. After the five
    // steps the order is d, b, c, a, e.
    const auto& list = mail->GetMailBox("Inbox")->List;
    EXPECT_EQ(list[0]->Id, "d") << "a new mail as new as the first goes before it";
    EXPECT_EQ(list[4]->Id, "e") << "one as old as the last goes after it";
    // The list works as a ring, with neighbours found through the mails themselves: going on from
    // e gives d, and going back from d gives e.
    EXPECT_EQ(list[4]->GetNext()->Id, "d") << "the last mail's next is the first";
    EXPECT_EQ(list[0]->GetPrev()->Id, "e");
}

// Taking a count also changes the mailbox, so the calls here are a sequence and can't be
// reordered. A count of 1000 stands for asking for everything, a smaller one for just the
// announced mails, and no value means that no fetch is needed.
TEST_F(MailModel, AFetchAsksForEverythingUntilTheMailboxCompletesThenForTheAnnouncedMails) {
    Mailbox& box = *mail->GetMailBox("PVP");
    EXPECT_EQ(MailManager::TakeFetchCount(box), 1000) << "never fetched";
    // Complete and announced three times: exactly those three.
    box.FetchComplete = true;
    EXPECT_EQ(MailManager::TakeFetchCount(box), std::nullopt) << "complete, nothing new";
    // A push adds a placeholder and raises the count of new mails, so after three pushes to a
    // complete mailbox the next fetch asks for 3.
    for (int i = 0; i < 3; ++i) {
        mail->NewMail("p" + std::to_string(i), "PVP", false, "", i, std::nullopt);
    }
    EXPECT_EQ(MailManager::TakeFetchCount(box), 3);
    // Taking the count uses it up: the mailbox is open again until a page brings the end flag, and
    // the three announcements are not asked for twice.
    EXPECT_FALSE(box.FetchComplete);
    EXPECT_EQ(box.NewMailCount, 0);
    // Announced while never completed: everything again.
    mail->NewMail("p9", "PVP", false, "", 9, std::nullopt);
    // One mail is announced, yet the answer is 1000 and not 1, because the mailbox was reopened by
    // the previous take and has not completed since. The same call right after it gives nothing,
    // as the announcement is spent and the list is not empty.
    EXPECT_EQ(MailManager::TakeFetchCount(box), 1000);
    EXPECT_EQ(MailManager::TakeFetchCount(box), std::nullopt) << "holds mails and was not completed";
}

TEST_F(MailModel, AFetchedMailKeepsThePlayersMarksAndFillsItsPlaceholder) {
    mail->NewMail("m1", "Inbox", false, "", 10, std::nullopt);
    // The second push of the same id still counts as an announcement. Unread and NewMailCount both
    // reach 2 while the list holds one mail, so these counters can run ahead of the list until a
    // page is read.
    mail->NewMail("m1", "Inbox", false, "", 10, std::nullopt);
    Mailbox& inbox = *mail->GetMailBox("Inbox");
    EXPECT_EQ(inbox.List.size(), 1u) << "a push for a held id adds no second mail";
    EXPECT_EQ(inbox.Unread, 2);
    EXPECT_EQ(inbox.NewMailCount, 2);
    EXPECT_FALSE(inbox.List[0]->IsFetched());

    // A page is the mailbox name, the end flag and then the mails. m2 is newer (20 against 10) and
    // goes in front, which moves m1 to index 1.
    Deliver(R"([301, 0, "Inbox", false, )" + MailText("m1", 10) + ", " + MailText("m2", 20, R"(,"read":true)") + "]");
    ASSERT_EQ(inbox.List.size(), 2u);
    EXPECT_EQ(inbox.List[1]->Id, "m1");
    EXPECT_TRUE(inbox.List[1]->IsFetched()) << "the placeholder was filled in place";
    EXPECT_EQ(inbox.List[1]->Sender, "Alder");
    // The two pushes had left 2 here. The page replaces that with a count of the held mails: m1 is
    // unread and m2 came as read, which makes 1.
    EXPECT_EQ(inbox.Unread, 1) << "recounted from the mails";
    EXPECT_FALSE(inbox.FetchComplete) << "no end flag";

    // Both marks are set on the client, and the next page sends m1 again without either of them. A
    // merge that copied the record over the mail would lose a read or a claim the server has not
    // yet reported.
    mail->ReadMail(inbox.List[1]);
    inbox.List[1]->IsClaimed = true;
    Deliver(R"([301, 0, "Inbox", true, )" + MailText("m1", 10) + "]");
    EXPECT_TRUE(mail->GetMail("m1")->IsRead) << "the server's read false does not undo a read";
    EXPECT_TRUE(mail->GetMail("m1")->IsClaimed);
    EXPECT_TRUE(inbox.FetchComplete);

    // Senders: none gives the id's text, "System" the admin sender.
    Deliver(R"([301, 0, "Inbox", true, "{\"mail_id\":\"m3\",\"src_id\":\"u7\",\"subject\":\"s\",\"body\":\"b\"}",
                "{\"mail_id\":\"m4\",\"src_id\":\"x\",\"src_name\":\"System\"}"])");
    // m3 and m4 carry no date and m4 also lacks a subject and a body, so a missing field does not
    // keep a mail out.
    EXPECT_EQ(mail->GetMail("m3")->Sender, "u7");
    EXPECT_EQ(mail->GetMail("m4")->Sender, "!!MAIL_SENDER_ADMIN");
}

TEST_F(MailModel, AnEmptyFetchWithTheEndFlagCompletesOnceAndAnErrorChangesNothing) {
    int completed = 0;
    mail->OnFetchComplete.Subscribe([&](Mailbox*) { ++completed; });
    Deliver(R"([301, 0, "FACTIONFEUD", true])");
    // The same page comes twice, and the second finds the mailbox already complete. Subscribers
    // hear of the change to complete, not of every page with an end flag.
    Deliver(R"([301, 0, "FACTIONFEUD", true])");
    EXPECT_EQ(completed, 1);
    // The mailbox holds no mails, yet it needs no fetch. Completion tells an empty mailbox that
    // was fetched from one that never was.
    EXPECT_FALSE(mail->GetMailBox("FACTIONFEUD")->NeedsFetch());

    // The page is well formed and carries a mail and an end flag, so only its result code of -40
    // can keep x out.
    Deliver(R"([301, -40, "Inbox", true, )" + MailText("x", 1) + "]");
    // A push without a toast lists the mailbox, the mail id, the toast flag, the date and the
    // custom data. Here everything is in order but the mailbox name, and no mailbox is made for
    // it.
    Deliver(R"([300, 0, "Elsewhere", "y", false, 5, null])");
    EXPECT_EQ(mail->GetMail("x"), nullptr);
    EXPECT_EQ(mail->GetMail("y"), nullptr) << "an unknown mailbox stores nothing";
    EXPECT_EQ(mail->GetMailCount("Elsewhere"), 0);
}

TEST_F(MailModel, FlagsAreReadInEveryFormTheServerWrites) {
    // The end flag and the mails' marks as integers and texts.
    Deliver(R"([301, 0, "Inbox", "1", )" + MailText("m1", 10, R"(,"read":1,"flagged":"true","claimed":"0")") + "]");
    ASSERT_NE(mail->GetMail("m1"), nullptr);
    EXPECT_TRUE(mail->GetMailBox("Inbox")->FetchComplete);
    EXPECT_TRUE(mail->GetMail("m1")->IsRead);
    EXPECT_TRUE(mail->GetMail("m1")->IsFlagged);
    EXPECT_FALSE(mail->GetMail("m1")->IsClaimed);
    // A toast flag given as 1 is followed by its preview, then the date and the custom data.
    Deliver(R"([300, 0, "Inbox", "n1", 1, "a preview", 77, {"notify_id": "FactionGift"}])");
    ASSERT_NE(mail->GetMail("n1"), nullptr);
    EXPECT_EQ(mail->GetMail("n1")->Date, 77);
    EXPECT_TRUE(mail->GetMail("n1")->HasCustomData());
}

TEST_F(MailModel, ARefusedClaimLogsTheServersTextOfItsCodeAndAnAcceptedOneKeepsOnlyARecord) {
    // An empty record is put in place first, so that keeping it on a refusal and clearing it on an
    // accepted answer can be told apart.
    mail->RewardsDict = Engine::Json::Parse(R"({"rewards": []})").as_object();
    {
        Engine::LogCapture log;
        // The same refusal is sent before and after the user channel is ready. The first logs the
        // bare code, as no text is known for it yet; the second has the text joined straight to
        // the code, with no space between them.
        Deliver(R"([310, -40, {"rewards": ["SoftCurrency", 5]}])");
        bus->UserChannelReady("");
        Deliver(R"([310, -40, {"rewards": ["SoftCurrency", 5]}])");
        std::vector<std::string> lines;
        // Other log lines may be captured too, so the claim lines are picked out by how they start
        // before the exact comparison.
        for (const auto& line : log.lines) {
            if (line.message.starts_with("Claim Rewards Failed")) {
                lines.push_back(line.message);
            }
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"Claim Rewards Failed -40", "Claim Rewards Failed -40Mail not found!"}));
    }
    ASSERT_TRUE(mail->RewardsDict.has_value()) << "a refusal leaves the record as it was";
    EXPECT_TRUE(mail->RewardsDict->at("rewards").as_array().empty());
    // The result code is 0, so the null record replaces the one that was held. The two refusals
    // before it had left that record alone.
    Deliver(R"([310, 0, null])");
    EXPECT_FALSE(mail->RewardsDict.has_value()) << "an answer without a record leaves none";
}

TEST_F(MailModel, TheClaimRecordIsReadAsPairsSkippingALoneLastEntry) {
    const struct {
        const char* record;
        std::vector<std::string> pairs;
    } cases[] = {
        {R"({"rewards": ["SoftCurrency", 250, "HardCurrency", 5]})", {"SoftCurrency:250", "HardCurrency:5"}},
        {R"({"rewards": ["SoftCurrency", 250, "HardCurrency"]})", {"SoftCurrency:250"}},
        {R"({"rewards": ["SoftCurrency", "12", "Gear_Belt", "x"]})", {"SoftCurrency:12"}},
        {R"({"other": 1})", {}},
    };
    // A pair is a name followed by an amount. The amount may be a number or a text holding one, so
    // "12" gives SoftCurrency:12, while "x" is no amount and its pair is dropped. A record without
    // rewards gives an empty list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(MailManager::RewardPairs(Engine::Json::Parse(c.record).as_object()), c.pairs);
    }
    // The pairs of several claim records are put together without adding up equal ones. The first
    // record gives two and the second one, so the result is 3 even though SoftCurrency:250 comes
    // twice.
    EXPECT_EQ(MailRewardEarnedController::GatheredRewards(
                  {Engine::Json::Parse(cases[0].record).as_object(), Engine::Json::Parse(cases[1].record).as_object()})
                  .size(),
              3u);
}

TEST_F(MailModel, MessageTilesShowTheKeyBeforeTheBarAndABanNoticeOnlyWithThreeParts) {
    // One mail is reused for all rows. Only its subject and body are read here, and both are set
    // anew in each row.
    MailData m;
    const struct {
        const char* subject;
        const char* body;
        const char* title;
        const char* desc;
    } cases[] = {
        {"Hello", "plain|text", "Hello", "plain|text"},
        {"!!MAIL_GIFT_SUBJECT", "!!MAIL_GIFT_BODY|Enjoy", "!!MAIL_GIFT_SUBJECT", "!!MAIL_GIFT_BODY"},
        // A ban notice that is not three parts leaves the tile as it was.
        {"!!BAN_TOOL_LOC_TITLE", "1|0", nullptr, nullptr},
    };
    // The bar cuts the body only when it starts with a text key: "plain|text" stays whole, while
    // the gift body loses "|Enjoy". A null in the table stands for no value, which means the
    // tile's text is not to be changed, unlike an empty text that would clear it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        m.Subject = c.subject;
        m.Body = c.body;
        const auto [title, desc] = MailTileScript::MessageTexts(m);
        EXPECT_EQ(title, c.title ? std::optional<std::string>(c.title) : std::nullopt);
        EXPECT_EQ(desc, c.desc ? std::optional<std::string>(c.desc) : std::nullopt);
    }
}

TEST(ServerNotifications, EachKindIsBuiltFromItsRecordAndUnknownOrMalformedOnesAreNot) {
    using T = QFNotification::NotifyType;
    const struct {
        const char* record;
        bool built;
        T type;
        bool reward;
    } cases[] = {
        {R"({"notify_id":"NewTournament","id":"1","ts":5,"tourney":"T","start":"2030-03-06 9:00:00"})", true,
         T::NewTournament, false},
        {R"({"notify_id":"LeaderboardReward","id":"2","league":"L","rewards":["SoftCurrency:1"]})", true,
         T::LeaderboardReward, true},
        {R"({"notify_id":"MilestoneReward","id":"3","fame_req":40})", true, T::MilestoneReward, true},
        {R"({"notify_id":"RBELeaderboardReward","id":"4","event_id":"E"})", true, T::RBELeaderboardReward, true},
        {R"({"notify_id":"RBEMilestoneReward","id":"5","points_req":9})", true, T::RBEMilestoneReward, true},
        {R"({"notify_id":"LeagueChange","id":"6","promoted":1})", true, T::LeagueChange, false},
        {R"({"notify_id":"GeneralReward","id":"7"})", true, T::GeneralReward, true},
        {R"({"notify_id":"CsAdminReward","id":"8","rewards":[]})", true, T::CsAdminReward, true},
        {R"({"notify_id":"FactionGift","id":"9"})", true, T::FactionGift, true},
        {R"({"notify_id":"FactionFeudReward","id":"10","rewards":["HardCurrency:2"]})", true, T::FactionFeudReward,
         true},
        {R"({"notify_id":"FactionFeudReward","id":"11"})", false, T::FactionFeudReward, true},
        {R"({"notify_id":"leaguechange","id":"12"})", false, T::LeagueChange, false},
        {R"({"notify_id":2000,"id":"13"})", false, T::LeagueChange, false},
        {R"({"notify_id":"Gossip","id":"14"})", false, T::LeagueChange, false},
        {R"({"notify_id":"LeaderboardReward","id":"15","rank":"first"})", false, T::LeaderboardReward, true},
        {R"({"notify_id":"GeneralReward","id":"16","ts":-1})", false, T::GeneralReward, true},
    };
    // For the rows that are not built, the type and reward columns are fillers and are not
    // compared. Those rows fail for different reasons: a feud reward without its rewards list, a
    // kind in the wrong letter case, a kind given as a number, an unknown kind, a rank that is
    // text and a negative time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const auto made = QFNotification::CreateNotification(Engine::Json::Parse(c.record).as_object());
        // The check is fatal, so the first row with a wrong outcome ends the test and the trace
        // names its record.
        ASSERT_EQ(made != nullptr, c.built);
        if (made) {
            EXPECT_EQ(made->notifyType, c.type);
            EXPECT_EQ(made->IsReward(), c.reward);
        }
    }
    // The typed form returns the concrete class, which gives access to fields such as the rank.
    // The missing rank is accepted here, while a rank of the wrong type was refused above.
    const auto board = QFNotification::Create<QFNotificationLeaderboardReward>(
        Engine::Json::Parse(R"({"notify_id":"LeaderboardReward","id":"2"})").as_object());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->myRank, 0) << "a rank left out reads as 0";
    const auto start = QFAnnouncementNewTournament::StringToDateTime("2030-03-06 9:00:00");
    // Midnight of that day in UTC is 1898985600, and nine hours add 32400, which gives 1899018000.
    // The text is read as UTC and not as the device's local time.
    EXPECT_EQ(start, 1899018000LL);
}

TEST(ServerNotifications, ATournamentTimeNeedsEveryFieldAtItsWidthAndOnlyTheHourMayBeShort) {
    const struct {
        const char* text;
        std::optional<long long> utc;
    } cases[] = {
        {"2030-03-06 9:00:00", 1899018000LL},
        {"2030-03-06 09:00:00", 1899018000LL},
        {"2030-03-06 23:59:59", 1899071999LL},
        {"2028-02-29 0:00:00", 1835395200LL},
        {"2030-3-06 9:00:00", std::nullopt},
        {"2030-03-6 9:00:00", std::nullopt},
        {"2030-03-06 9:0:00", std::nullopt},
        {"2030-03-06 9:00:0", std::nullopt},
        {"2030-03-06 123:00:00", std::nullopt},
        {"2030-03-06 9:00:00Z", std::nullopt},
        {"2030-03-06  9:00:00", std::nullopt},
        {"2030-+3-06 9:00:00", std::nullopt},
        {"2030-02-30 9:00:00", std::nullopt},
        {"2030-13-01 9:00:00", std::nullopt},
        {"2030-03-06 24:00:00", std::nullopt},
        {"", std::nullopt},
    };
    // The refused rows each break one rule. "2030-+3-06" has the right width but a sign where a
    // digit belongs, which a lenient number parser would accept. 30 February, month 13 and hour 24
    // have proper widths but are no real times, whereas 29 February 2028 is accepted because that
    // is a leap year.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QFAnnouncementNewTournament::StringToDateTime(c.text), c.utc);
    }
    // A time that is no date makes the announcement malformed.
    EXPECT_FALSE(QFNotification::CreateNotification(
        Engine::Json::Parse(R"({"notify_id":"NewTournament","id":"1","end":"2030-3-6 9:00:00"})").as_object()));
}

TEST(ServerNotifications, TheNewestLeagueChangeIsKeptAndTimesCompareInFull) {
    // Three league changes: only the newest stays. Times more than 2^31 apart sort by value.
    const auto user = Engine::Json::Parse(R"([
        {"notify_id":"LeagueChange","id":"old","ts":100},
        {"notify_id":"NewTournament","id":"late","ts":4294967396},
        {"notify_id":"LeagueChange","id":"new","ts":300},
        {"notify_id":"LeagueChange","id":"same","ts":300},
        {"notify_id":"GeneralReward","id":"gift","ts":50},
        {"notify_id":"Gossip","id":"x"}
    ])").as_array();
    const auto broadcasts = Engine::Json::Parse(R"([{"notify_id":"NewTournament","id":"early","ts":1}])").as_array();
    // "late" is 2^32 + 100. Cut to 32 bits it would be 100 and sort before "new" at 300, so the
    // expected order holds only if times are compared at full width.
    const NotificationBatch batch = SortNotifications(&user, &broadcasts);
    std::vector<std::string> ids;
    for (const auto& n : batch.kept) {
        ids.push_back(n->id);
    }
    // "new" and "same" both have the time 300, and the one that comes first in the reply stays.
    // The plain reward and the unknown kind are not kept either.
    EXPECT_EQ(ids, (std::vector<std::string>{"early", "new", "late"}));
    // The ids to acknowledge follow the order of the records, not their times. League changes are
    // on the list whether they are kept or dropped, so "new" is both shown and acknowledged. The
    // announcements and the unknown record are not on it.
    EXPECT_EQ(batch.autoAckIds, (std::vector<std::string>{"old", "new", "same", "gift"}));
}

// The fetch asks only for what is newer than the times seen; a refused fetch is simply asked again
// by the next one: it changes nothing and logs nothing.
TEST_F(MailModel, TheFetchAsksFromTheNewestTimesAndARefusalPassesSilently) {
    Session session;
    // An empty reply still moves the user time on to 700. The broadcast time is set by hand
    // afterwards to another value, so that swapping the two in the request would show.
    Deliver(R"([2060, 0, {"ts": 700, "user_notifies": [], "broadcasts": []}])");
    bus->broadcastLastTimestamp = 900;
    // The request is only built here and is owned by the test, so its address and payload can be
    // read before anything is sent.
    auto op = bus->RetrieveNotifications(session, nullptr);
    const auto* post = dynamic_cast<OrvCore::RJServerOpPostJson*>(op.get());
    ASSERT_TRUE(post);
    EXPECT_FALSE(op->Completed()) << "built, not sent";
    EXPECT_NE(post->url().find("qf_tournament/r6/notify/get/"), std::string::npos);
    EXPECT_EQ(post->payload().at("user_ts").to_number<std::uint64_t>(), 700u);
    EXPECT_EQ(post->payload().at("broadcast_ts").to_number<std::uint64_t>(), 900u);
    // The capture starts after the successful reply, so just the refusal is measured. That message
    // has no payload at all and the handler must still accept it; the time seen stays at 700, so
    // the next fetch asks from the same point.
    Engine::LogCapture log;
    Deliver(R"([2060, -1])");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(bus->notifyLastTimestamp, 700u);
}

TEST_F(MailModel, AutoAcknowledgedRecordsGoInOneBatchAFrameLaterEvenWithNothingKept) {
    std::vector<std::vector<std::string>> sent;
    // The hook stands in for sending and records each batch as one list, so the tests can count
    // batches as well as ids. It refers to the local `sent` and therefore must be removed before
    // that list goes out of scope.
    OrvCore::KQMultiplayer::acknowledgeNotifications = [&](const std::vector<std::string>& ids) { sent.push_back(ids); };
    // Plain rewards only: they come as mail, so nothing is kept, yet they are acknowledged.
    Deliver(R"([2060, 0, {"ts": 400, "user_notifies": [{"notify_id":"GeneralReward","id":"g0","ts":9}],
                          "broadcasts": []}])");
    EXPECT_TRUE(sent.empty()) << "the batch waits a frame";
    world.Step(2);
    EXPECT_TRUE(bus->notifications().empty());
    // The time kept is the reply's own 400, not the 9 of the record inside it.
    EXPECT_EQ(bus->notifyLastTimestamp, 400u);
    EXPECT_EQ(sent, (std::vector<std::vector<std::string>>{{"g0"}}));

    // Every kind of reward notice is left out of the pending list; the gift and the plain reward
    // of one reply go in one batch.
    Deliver(R"([2060, 0, {"ts": 500, "user_notifies": [{"notify_id":"GeneralReward","id":"g1","ts":10},
                                                        {"notify_id":"FactionGift","id":"g2","ts":11},
                                                        {"notify_id":"FactionFeudReward","id":"g3","ts":12,
                                                         "rewards":["Gold:5"]}],
                          "broadcasts": [{"notify_id":"CsAdminReward","id":"g4","ts":13}]}])");
    EXPECT_TRUE(bus->notifications().empty());
    EXPECT_EQ(bus->notifyLastTimestamp, 500u);
    world.Step(2);
    // The ids of the user's records come first and the broadcast's last, all in one call. Two
    // batches have gone out by now: g0 alone, then these four.
    EXPECT_EQ(sent.back(), (std::vector<std::string>{"g1", "g2", "g3", "g4"}));

    Deliver(R"([2060, 0, {"ts": 600, "user_notifies": [{"notify_id":"LeagueChange","id":"l1","ts":20},
                                                        {"notify_id":"LeaderboardReward","id":"m1","ts":21}],
                          "broadcasts": [{"notify_id":"NewTournament","id":"t1","ts":22}]}])");
    ASSERT_EQ(bus->notifications().size(), 2u) << "the board's reward comes as mail";
    // Acknowledging an announcement takes it off the pending list without sending its id. It is
    // done before the frames are stepped, so t1 would show up in the next batch if it were sent.
    bus->ExecuteAcknowledgeNotification("t1");
    world.Step(2);
    EXPECT_EQ(sent.size(), 3u) << "the league change was acknowledged; an announcement never is";
    // m1 is missing from the batch: a leaderboard reward is left out of the pending list but,
    // unlike the other rewards here, is not acknowledged automatically.
    EXPECT_EQ(sent.back(), (std::vector<std::string>{"l1"}));
    ASSERT_EQ(bus->notifications().size(), 1u);
    // The league change has been acknowledged to the server and is still pending, so the two
    // states are separate.
    EXPECT_EQ(bus->notifications()[0]->id, "l1");
    // The hook is static and holds a reference to this test's list, so it must not outlive the
    // test.
    OrvCore::KQMultiplayer::acknowledgeNotifications = nullptr;
}

TEST_F(MailModel, ABatchKeepsNoRewardNoticesAndOnlyItsNewestLeagueChangeInTimeOrder) {
    // What is acknowledged does not matter here, so the hook takes the ids and does nothing with
    // them.
    OrvCore::KQMultiplayer::acknowledgeNotifications = [](const std::vector<std::string>&) {};
    // This league change is already pending when the next reply arrives, so the rule of keeping
    // one has to reach across replies and not just within a batch.
    Deliver(R"([2060, 0, {"ts": 50, "user_notifies": [{"notify_id":"LeagueChange","id":"older","ts":40}],
                          "broadcasts": []}])");
    Deliver(R"([2060, 0, {"ts": 300, "user_notifies": [{"notify_id":"LeagueChange","id":"l100","ts":100},
                                                        {"notify_id":"LeaderboardReward","id":"board","ts":150},
                                                        {"notify_id":"NewTournament","id":"late","ts":250},
                                                        {"notify_id":"LeagueChange","id":"l200","ts":200},
                                                        {"notify_id":"MilestoneReward","id":"fame","ts":120},
                                                        {"notify_id":"NewTournament","id":"early","ts":110},
                                                        {"notify_id":"CsAdminReward","id":"admin","ts":130}],
                          "broadcasts": []}])");
    std::vector<std::string> ids;
    for (const auto& n : bus->notifications()) {
        ids.push_back(n->id);
    }
    // Three reward notices are left out, and l200 replaces both l100 from its own reply and
    // "older" from the previous one. The rest are in order of time, 110, 200 and 250, although the
    // reply lists them as 250, 200, 110.
    EXPECT_EQ(ids, (std::vector<std::string>{"early", "l200", "late"}))
        << "the older pending league change is dropped";
    // The acknowledgements wait for a later frame, so the frames are stepped while the empty hook
    // is still in place.
    world.Step(2);
    OrvCore::KQMultiplayer::acknowledgeNotifications = nullptr;
}

TEST(NoticeSurvey, TheSurveyOpensWithThePlayersNameEscapedAndNotOnALowEndDevice) {
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    world.Step();
    // The name holds a space, a slash and an ampersand. Unescaped, the ampersand would end the
    // value and start another query parameter.
    holder->SaveData.PlayerData->PlayerName = "Ann B/7&x";
    auto& opened = Engine::Application::openedURLs();
    // The list of opened addresses is static, so entries from earlier tests are cleared before
    // counting.
    opened.clear();
    GameNoticeManager::JumpToSurvey("https://survey.example/q");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://survey.example/q?user_id=Ann%20B%2F7%26x");
    // An empty address opens nothing, and neither does a valid one on a low end device. Both are
    // covered by the count at the end, which must still be 1.
    GameNoticeManager::JumpToSurvey("");
    OrvCore::OrvLODManager::forceLowEndDevice = true;
    OrvCore::OrvLODManager::isLowEndDevice = true;
    GameNoticeManager::JumpToSurvey("https://survey.example/q");
    // These flags are static and would otherwise make later tests run as on a low end device. They
    // are reset before the last check.
    OrvCore::OrvLODManager::forceLowEndDevice = false;
    OrvCore::OrvLODManager::isLowEndDevice = false;
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MailModel, PendingServerNewsDropsTheStaleNoticesAndKeepsTheDaysRewardAndRankUps) {
    auto* holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    auto* notices = Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
    world.Step();
    QFPlayerData& player = *holder->SaveData.PlayerData;
    for (std::shared_ptr<GameNoticeNode> node : std::vector<std::shared_ptr<GameNoticeNode>>{
             std::make_shared<DailyRewardNoticeNode>(), std::make_shared<ActivatePromoteNoticeNode>(),
             std::make_shared<RankupRewardNoticeNode>()}) {
        // The three notices share the id "1" and differ in kind, and all three are added, so an
        // equal id does not make notices of different kinds duplicates.
        node->ID = "1";
        player.AddNotice(node);
    }
    // Nothing pending: the notices stay.
    notices->GetPVPNotificationsCallback(true);
    EXPECT_EQ(player.Notices.size(), 3u);

    Deliver(R"([2060, 0, {"ts": 900, "user_notifies": [], "broadcasts": [{"notify_id":"NewTournament","id":"t9","ts":800}]}])");
    notices->GetPVPNotificationsCallback(true);
    // The promote notice in the middle is the one dropped, and the other two keep their order.
    ASSERT_EQ(player.Notices.size(), 2u);
    EXPECT_TRUE(dynamic_cast<DailyRewardNoticeNode*>(player.Notices[0].get()));
    EXPECT_TRUE(dynamic_cast<RankupRewardNoticeNode*>(player.Notices[1].get()));
    // The reply's own time of 900 is stored in the profile, not the 800 of the announcement in it.
    EXPECT_EQ(player.MultiplayerBroadcastTimeLast, 900u) << "the broadcast time is kept for the next run";
}

TEST_F(MailModel, RewardMailsAreKeptByTheirNotificationAndALeagueChangeHasNothingToClaim) {
    const struct {
        const char* custom;
        bool kept;
        bool claimed;
        const char* body;
    } cases[] = {
        {nullptr, false, false, "b"},
        {R"({"notify_id":"Gossip"})", false, false, "b"},
        {R"({"notify_id":"LeagueChange","promoted":1})", true, true, "b"},
        {R"({"notify_id":"GeneralReward","rewards":["SoftCurrency:1"]})", true, false, "b"},
        {R"({"notify_id":"RBEMilestoneReward","event_id":"nope","points_req":0})", true, false,
         "!!MAIL_RBE_REWARD_MILESTONE_BODY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.custom ? c.custom : "none");
        MailData m;
        m.Id = "r1";
        m.Body = "b";
        m.Date = 77;
        if (c.custom) {
            // The row without custom data leaves the field unset, which differs from an empty
            // object. Such a mail is refused as a reward mail.
            m.CustomData = Engine::Json::Parse(c.custom).as_object();
        }
        // The call answers whether the mail belongs among the rewards and also changes it: it may
        // mark it claimed, replace its body, and add the time and id to its custom data. A league
        // change counts as claimed at once because it carries nothing to collect.
        EXPECT_EQ(MailMainController::SetRewardData(m), c.kept);
        EXPECT_EQ(m.IsClaimed, c.claimed);
        // The event "nope" is not known, yet the milestone mail still gets its own body. The
        // general reward keeps the body it came with.
        EXPECT_EQ(m.Body, c.body);
        if (c.kept) {
            EXPECT_EQ(m.CustomData->at("ts"), 77) << "the mail's date fills a missing time";
            EXPECT_EQ(m.CustomData->at("id"), "r1");
        }
    }
}

TEST_F(MailModel, PvpRewardMailsOfTheCurrentTournamentTellTheRankTheFameAndTheLeagueChange) {
    // The resource folder is a global setting, so it is remembered here and put back at the end.
    const std::string savedFolder = Engine::TextAssets::Folder();
    Language::Reset();
    Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
    Engine::DeviceLanguage::SetOverride("English", "en");
    Language::SwitchLanguage(LanguageCode::EN);
    // The tables give the names behind the ids: L1 is Bronze and L2 is Silver. L9 is left out on
    // purpose, for the rows where a league can't be found.
    TableRows::Reload(PVPLeaderboardDataManager::Instance(),
                      R"([{"ID": "L1", "LeagueName": "Bronze"}, {"ID": "L2", "LeagueName": "Silver"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
    // The tournament entry supplies the id that mails are matched against and the names shown in
    // their text. A mail of t0 does not match and can't be described from it.
    bus->lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(Engine::Json::Parse(
        R"({"TournamentID": "t1", "TournamentDisplayName": "Spring Cup", "SeasonDisplayName": "Season 3",
            "LeaderboardRewardTable": "R1"})").as_object());
    EXPECT_EQ(MailManager::CurrentTournamentId(), "t1");
    const struct {
        const char* custom;
        const char* body;
    } cases[] = {
        {R"({"notify_id":"LeaderboardReward","tourney":"t1","league":"L2","rank":4,"rewards":["SoftCurrency:1"]})",
         "You finished Spring Cup of Season 3 ranked 4 in the Silver league. Here are your rewards!"},
        {R"({"notify_id":"LeaderboardReward","tourney":"t1","league":"L2","rank":0,"rewards":[]})",
         "You finished Spring Cup of Season 3 ranked  in the Silver league. Here are your rewards!"},
        {R"({"notify_id":"MilestoneReward","tourney":"t1","fame_req":250,"rewards":[]})",
         "You reached 250 fame in Spring Cup. Here are your rewards!"},
        {R"({"notify_id":"LeagueChange","tourney":"t1","prev_league":"L1","league":"L2","promoted":1})",
         "Spring Cup: you moved up from Bronze to Silver!"},
        {R"({"notify_id":"LeagueChange","tourney":"t1","prev_league":"L2","league":"L1","promoted":0})",
         "Spring Cup: you moved down from Silver to Bronze."},
        // Another tournament's, or a league the table lacks: the body stays.
        {R"({"notify_id":"LeaderboardReward","tourney":"t0","league":"L2","rank":4,"rewards":[]})", "b"},
        {R"({"notify_id":"LeaderboardReward","tourney":"t1","league":"L9","rank":4,"rewards":[]})", "b"},
        {R"({"notify_id":"MilestoneReward","tourney":"t0","fame_req":250,"rewards":[]})", "b"},
        {R"({"notify_id":"LeagueChange","tourney":"t1","prev_league":"L9","league":"L2","promoted":1})", "b"},
    };
    // With a rank of 0 the number is left blank, so two spaces stay in the sentence. The promoted
    // flag picks between "moved up" and "moved down", and the league names come from the mail's
    // previous and new league.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.custom);
        MailData m;
        m.Id = "p1";
        m.Body = "b";
        m.CustomData = Engine::Json::Parse(c.custom).as_object();
        // A mail whose text can't be worked out is still kept as a reward mail. Only its body
        // stays as the server sent it.
        EXPECT_TRUE(MailMainController::SetRewardData(m));
        EXPECT_EQ(m.Body, c.body);
    }
    // The entry sits on the bus, while the tables, the language, the device override and the
    // folder are global, so they are all undone for the tests that follow.
    bus->lastActiveTournamentEntry.reset();
    PVPLeaderboardRewardDataManager::Instance().Unload();
    PVPLeaderboardDataManager::Instance().Unload();
    Language::Reset();
    Engine::DeviceLanguage::ClearOverride();
    Engine::TextAssets::SetFolder(savedFolder);
}

TEST_F(MailModel, TheRunningTournamentsRewardMailsAreHeldBackUntilItEnds) {
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "L1"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
    // This mailbox belongs to the test and is not the manager's own. It is filled once and used
    // for both rows, so only the tournament's end time changes between them.
    Mailbox box("PVP");
    for (const char* id : {"mine", "older"}) {
        auto data = std::make_shared<MailData>();
        data->Id = id;
        data->Date = std::string(id) == "mine" ? 200 : 100;
        data->CustomData = Engine::Json::Parse(std::string(R"({"notify_id":"GeneralReward","tourney":")") +
                                               (std::string(id) == "mine" ? "t1" : "t0") + R"("})")
                               .as_object();
        box.AddMail(data);
    }
    const struct {
        const char* end;
        std::vector<std::string> listed;
    } cases[] = {
        {"01/01/2099 00:00:00", {"older"}},        // still running: the hub's
        {"01/01/2001 00:00:00", {"mine", "older"}}, // over: listed, newest first
    };
    // While t1 runs, its id is passed in and the mail carrying it is skipped. Once the end has
    // passed, the same mailbox lists both mails, with 200 before 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        bus->lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(
            Engine::Json::Parse(std::string(R"({"TournamentID": "t1", "LeaderboardRewardTable": "R1", "End": ")") +
                                c.end + "\"}")
                .as_object());
        std::vector<MailBaseCell> cells;
        MailMainController::AddRewardCells(cells, box, MailManager::RunningTournamentId());
        std::vector<std::string> ids;
        for (const auto& cell : cells) {
            ids.push_back(cell.MailData->Id);
        }
        EXPECT_EQ(ids, c.listed);
    }
    bus->lastActiveTournamentEntry.reset();
    PVPLeaderboardRewardDataManager::Instance().Unload();
    PVPLeaderboardDataManager::Instance().Unload();
}

// A tutorial seen by the notice pass holds the notices back past its end, until an evolution
// sequence ends.
TEST_F(MailModel, ATutorialHoldsTheNoticesBackUntilAnEvolutionEnds) {
    auto* holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    auto* notices = Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
    world.Step();
    auto node = std::make_shared<ActivatePromoteNoticeNode>();
    node->ID = "C1";
    holder->SaveData.PlayerData->AddNotice(node);
    // The flag is up during the notice pass, which sets the pause. The pause is a separate flag,
    // so lowering this one later does not clear it.
    TutorialController::sAnyTutorialActive = true;
    notices->ProcessNotices();
    // Several frames are stepped after each pass so that a notice let through would have time to
    // come up and leave the profile.
    world.Step(3);
    EXPECT_EQ(holder->SaveData.PlayerData->Notices.size(), 1u) << "held back";
    EXPECT_TRUE(notices->isPauseActivatePromoteNotices) << "latched";
    TutorialController::sAnyTutorialActive = false;
    notices->ProcessNotices();
    world.Step(3);
    // Without the latch the notice would come up here, as no tutorial is active any more.
    EXPECT_EQ(holder->SaveData.PlayerData->Notices.size(), 1u) << "still held back after the tutorial";
    notices->isPauseActivatePromoteNotices = false; // as an evolution sequence's end does
    notices->ProcessNotices();
    world.Step(3);
    // It came up: with no such character to activate it ends at once and leaves the profile.
    EXPECT_TRUE(holder->SaveData.PlayerData->Notices.empty());
}

} // namespace

namespace {

TEST_F(MailModel, UnreadCountsComeInPairsAndAPositiveCodeIsAnErrorToo) {
    // The payload is a flat list of mailbox names, each followed by its count, so a single message
    // can set several mailboxes.
    Deliver(R"([304, 0, "Inbox", 3, "FACTIONFEUD", 0])");
    EXPECT_EQ(mail->GetMailBox("Inbox")->Unread, 3);
    EXPECT_EQ(mail->GetMailBox("FACTIONFEUD")->Unread, 0);
    // Code 5 comes with a readable pair. If only negative codes were refused, Unread would become
    // 9 here and the push and the page below would store their mails.
    Deliver(R"([304, 5, "Inbox", 9])");
    EXPECT_EQ(mail->GetMailBox("Inbox")->Unread, 3) << "a positive code changes nothing";
    Deliver(R"([300, 5, "Inbox", "p1", false, 5, null])");
    Deliver(R"([301, 2, "Inbox", true, )" + MailText("p2", 1) + "]");
    EXPECT_EQ(mail->GetMail("p1"), nullptr);
    EXPECT_EQ(mail->GetMail("p2"), nullptr);
    // The refused page carried the end flag, which must not count either: a mailbox closed by it
    // would not be fetched again.
    EXPECT_FALSE(mail->GetMailBox("Inbox")->FetchComplete);
}

TEST_F(MailModel, APageStopsAtAMailItCannotReadAndAWrongBookmarkIsNone) {
    int received = 0;
    // Subscribers count pages read to their end. The first page stores a mail and then breaks off,
    // so it is not announced, even though the list has changed.
    mail->OnReceiveMail.Subscribe([&](Mailbox*) { ++received; });
    Deliver(R"([301, 0, "Inbox", true, )" + MailText("ok", 10, R"(,"location":"3,4,5")") +
            R"(, "not json", )" + MailText("after", 20) + "]");
    ASSERT_NE(mail->GetMail("ok"), nullptr) << "the mail before the bad one stays";
    // A location given as text does not spoil the mail; it just gives no bookmark. The three
    // numbers as a list, as in m5 below, do give one.
    EXPECT_FALSE(mail->GetMail("ok")->HasBookmark) << "a location that is no list";
    EXPECT_EQ(mail->GetMail("after"), nullptr) << "the page stops at the bad mail";
    EXPECT_EQ(received, 0);
    EXPECT_FALSE(mail->GetMailBox("Inbox")->FetchComplete) << "the mailbox stays open for the next fetch";

    Deliver(R"([301, 0, "Inbox", false, )" + MailText("m5", 30, R"(,"location":[1,2,3])") + "]");
    EXPECT_TRUE(mail->GetMail("m5")->HasBookmark);
    EXPECT_EQ(received, 1);
    EXPECT_FALSE(mail->GetMailBox("Inbox")->FetchComplete) << "mails without the end flag leave it open";
}

TEST_F(MailModel, AMailWithAFieldOfAnotherTypeStopsThePageKeepingTheMailsBeforeIt) {
    int received = 0;
    mail->OnReceiveMail.Subscribe([&](Mailbox*) { ++received; });
    // Each of these used to pass as an empty subject, a zero date, an unread mail or no data.
    const std::vector<std::string> wrong = {
        R"(,"subject":5)",       R"(,"date":"x")",           R"(,"read":[1])",   R"(,"custom_data":"t")",
        R"(,"claimed":"maybe")", R"(,"location":[1,"b",3])", R"(,"portrait":7)",
    };
    int n = 0;
    for (const auto& field : wrong) {
        SCOPED_TRACE(field);
        // Mails stay in the mailbox from one row to the next, so the ids are numbered. With fixed
        // ids, the first row's mail would satisfy the check for the later ones.
        const std::string before = "before" + std::to_string(n);
        const std::string bad = "bad" + std::to_string(n);
        const std::string after = "after" + std::to_string(n);
        ++n;
        std::string record = R"({"mail_id":")" + bad + R"(","src_id":"u1")" + field + "}";
        Deliver(R"([301, 0, "Inbox", true, )" + MailText(before, 10) + ", " +
                Engine::Json::Write(Engine::Json::Value(record)) + ", " + MailText(after, 20) + "]");
        EXPECT_NE(mail->GetMail(before), nullptr) << "the mail before the bad one stays";
        EXPECT_EQ(mail->GetMail(bad), nullptr);
        EXPECT_EQ(mail->GetMail(after), nullptr) << "the page stops at the bad mail";
        // The page has its end flag set, but breaking off overrules it. The mailbox stays open and
        // the mails that were skipped can be asked for again.
        EXPECT_FALSE(mail->GetMailBox("Inbox")->FetchComplete);
    }
    EXPECT_EQ(received, 0);

    // Missing and null fields keep their defaults, and a flag may be any of the server's forms.
    Deliver(R"([301, 0, "Inbox", true, )" +
            Engine::Json::Write(Engine::Json::Value(
                std::string(R"({"mail_id":"plain","src_id":"u2","subject":null,"date":null,"read":"1",)"
                            R"("custom_data":null,"location":"1,2,3"})"))) +
            "]");
    const auto plain = mail->GetMail("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Subject, "");
    EXPECT_EQ(plain->Date, 0);
    EXPECT_TRUE(plain->IsRead);
    EXPECT_FALSE(plain->CustomData.has_value());
    EXPECT_FALSE(plain->HasBookmark);
    EXPECT_EQ(plain->Sender, "u2") << "no sender name shows the sender id";
    EXPECT_TRUE(mail->GetMailBox("Inbox")->FetchComplete);
    // The seven broken pages announced nothing, so this one page makes the count 1. It also closes
    // the mailbox they had left open.
    EXPECT_EQ(received, 1);
}

TEST_F(MailModel, UnreadCountsStopAtAPairOfOtherTypes) {
    const std::vector<std::string> wrong = {R"("two")", "null", "1.5", "[3]"};
    for (const auto& count : wrong) {
        SCOPED_TRACE(count);
        // The counts are set back to 1 and 0 before each bad message. Otherwise the 4 checked
        // below could be left from the row before.
        Deliver(R"([304, 0, "Inbox", 1, "FACTIONFEUD", 0])");
        // The first pair is applied as soon as it is read, so there is no undoing when a later one
        // fails. The good pair at the end, with 6, shows that reading stops and does not skip
        // ahead. A null is wrong here, whereas in a mail's field it means the default.
        Deliver(R"([304, 0, "Inbox", 4, "FACTIONFEUD", )" + count + R"(, "FACTIONFEUD", 6])");
        EXPECT_EQ(mail->GetMailBox("Inbox")->Unread, 4) << "the pair before it stays set";
        EXPECT_EQ(mail->GetMailBox("FACTIONFEUD")->Unread, 0) << "the reading stops at the bad pair";
    }
    // The 7 stands where a name belongs. Reading stops there, so the 8 is never reached and Inbox
    // keeps the 4 from the last row.
    Deliver(R"([304, 0, 7, 2, "Inbox", 8])");
    EXPECT_EQ(mail->GetMailBox("Inbox")->Unread, 4) << "a name that is no text stops it too";
}

} // namespace
