// The mail store of the devserver: a new player's seeded mail, the range fetch newest first with
// its end flag, a claim that grants the attachment once, deletes that keep unclaimed rewards,
// mail between players (never with claimable rewards), delivery announced on the player's
// channel, and the notification records answered by their timestamps.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/MailRoutes.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace {

using Engine::Json::Array;
using Engine::Json::Object;

// Sends requests as player p1 through session N1 and reads mail replies back as parsed objects.
// PostFull keeps the success flag, which the read, delete and send tests check, while Post gives
// just the list of messages. Fetch builds on Post, and RewardMailId on Fetch, so the tests see a
// mailbox the way a client would.
class MailRoutes : public DevserverTest::SignedSession {
protected:
    // The whole reply: success and data.
    Object PostFull(const std::string& path, std::map<std::string, std::string> form) {
        // The right side of an assignment is evaluated first, so the signature is computed while
        // the form has no signature entry yet. The form is passed by value, which leaves the
        // caller's copy unsigned.
        form["signature"] = Devserver::FormSignature(form, "N1", secret);
        httplib::Headers headers{{"Cookie", "qf_session=N1"}};
        auto res = DevserverTest::Client(server->Port())
                       .Post(path.c_str(), headers, DevserverTest::Encode(form), "application/x-www-form-urlencoded");
        EXPECT_TRUE(res && res->status == 200);
        // No connection, unreadable text and a reply that is not an object all end as an empty
        // object, so nothing is read through an empty result; a later at("success") then fails the
        // test by throwing.
        auto reply = res ? Engine::Json::TryParse(res->body) : std::nullopt;
        return reply && reply->is_object() ? reply->as_object() : Object();
    }
    // The mails of a GET_MAIL reply, parsed.
    std::vector<Object> Fetch(const std::string& box, int count, bool* end = nullptr) {
        // The starting point is the same in each call, so count alone decides how much of the
        // mailbox comes back.
        const Array reply = Post("/kq_mail/get_mail_range/",
                                 {{"mailbox", box}, {"prev_mail_id", ""}, {"date", "0"}, {"count", std::to_string(count)}});
        EXPECT_EQ(reply.size(), 1u);
        const Array& message = reply.at(0).as_array();
        EXPECT_EQ(message.at(0), OrvCore::Number(OrvCore::KQMPMessageType::GET_MAIL));
        EXPECT_EQ(message.at(2).as_string(), box);
        if (end) {
            *end = message.at(3).as_bool();
        }
        std::vector<Object> mails;
        // The first four elements are the header, with the type at 0, the mailbox at 2 and the end
        // flag at 3. Each later element is a string that itself holds JSON, hence the second
        // parse. A mailbox without mail gives just the header and so an empty vector.
        for (std::size_t i = 4; i < message.size(); ++i) {
            mails.push_back(Engine::Json::Parse(message.at(i).as_string()).as_object());
        }
        return mails;
    }
    // Takes the first mail with custom_data, which is the newest such mail because Fetch keeps the
    // reply's order. Without one it returns an empty id, which the caller has to check before
    // building a claim from it.
    std::string RewardMailId() {
        for (const Object& mail : Fetch("Inbox", 1000)) {
            if (mail.contains("custom_data")) {
                return std::string(mail.at("mail_id").as_string());
            }
        }
        return "";
    }
    // Reads the stored holdings and not a reply, so a grant that was announced but not saved would
    // show up.
    long long Soft() {
        return Devserver::LoadHoldings(server->Store(), options, "p1").at("currency").at("SoftCurrency").as_int64();
    }
};

TEST_F(MailRoutes, ANewPlayerFindsTheSeededMailNewestFirstAndTheBanSampleOnlyUnderItsSwitch) {
    bool end = false;
    const auto inbox = Fetch("Inbox", 1000, &end);
    // Stops the test on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(inbox.size(), 2u);
    EXPECT_TRUE(end);
    EXPECT_EQ(inbox[0].at("subject"), "!!MAIL_GIFT_SUBJECT") << "the newer seed comes first";
    EXPECT_EQ(inbox[0].at("claimed"), false);
    EXPECT_EQ(inbox[1].at("subject"), "!!MAIL_WELCOME_SUBJECT");
    EXPECT_EQ(inbox[1].at("claimed"), true) << "a message has nothing to claim";
    // The mailbox is named once in the message header and is not repeated in each mail.
    EXPECT_FALSE(inbox[0].contains("mailbox"));

    const auto one = Fetch("Inbox", 1, &end);
    EXPECT_EQ(one.size(), 1u);
    EXPECT_FALSE(end) << "more mails than asked for";
    EXPECT_TRUE(Fetch("PVP", 1000, &end).empty());
    EXPECT_TRUE(end);

    // The switch is set before Serve so that the server runs with it. Session N1 then moves to p2,
    // who has not fetched mail yet: p1 already got a mailbox without the ban sample, while p2's is
    // seeded under the new options and holds three mails.
    options.switches.insert("ban_notice_sample");
    Serve();
    server->Store().Put("session_player:N1", "p2");
    const auto withBan = Fetch("Inbox", 1000);
    ASSERT_EQ(withBan.size(), 3u);
    EXPECT_EQ(withBan[0].at("subject"), "!!BAN_TOOL_LOC_TITLE");
}

TEST_F(MailRoutes, AClaimGrantsTheAttachmentOnceAndASecondClaimIsRefused) {
    const std::string id = RewardMailId();
    ASSERT_FALSE(id.empty());
    const long long before = Soft();
    // The ids travel as a JSON list written out as text. The nonce is fixed so that the identical
    // request can be sent again below.
    const Array first = Post("/kq_mail/claim_mail_rewards/", {{"mail_ids", "[\"" + id + "\"]"}, {"unique_nonce", "c1"}});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.at(0).at(0), OrvCore::Number(OrvCore::KQMPMessageType::INVENTORY_UPDATE_PARTIAL));
    // The update carries the new balance, not the increase: with 1000 held before, it reads 1250.
    EXPECT_EQ(first.at(0).at(2).at("Currency").at("SoftCurrency"), before + 250);
    EXPECT_EQ(first.at(1).at(0), OrvCore::Number(OrvCore::KQMPMessageType::CLAIM_MAIL_REWARDS));
    EXPECT_EQ(first.at(1).at(1), 0);
    EXPECT_EQ(first.at(1).at(2), Engine::Json::Parse(R"({"rewards": ["SoftCurrency", 250]})"));
    EXPECT_EQ(Soft(), before + 250);

    // The same request retried gets its first answer; a new claim is refused and grants nothing.
    EXPECT_EQ(Post("/kq_mail/claim_mail_rewards/", {{"mail_ids", "[\"" + id + "\"]"}, {"unique_nonce", "c1"}}), first);
    // The fresh nonce c2 makes this a new claim and not a retry. The reply has a single message
    // because no balance changed, so no inventory update goes ahead of the claim's own.
    const Array second = Post("/kq_mail/claim_mail_rewards/", {{"mail_ids", "[\"" + id + "\"]"}, {"unique_nonce", "c2"}});
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.at(0).at(0), OrvCore::Number(OrvCore::KQMPMessageType::CLAIM_MAIL_REWARDS));
    // Only the sign is checked: zero is success and a negative code is a refusal.
    EXPECT_LT(second.at(0).at(1).as_int64(), 0);
    EXPECT_EQ(Soft(), before + 250);

    const auto mails = Fetch("Inbox", 1000);
    // The claimed mail stays in the mailbox and keeps its place, and claiming also marks it read
    // although read_mail was not called.
    EXPECT_EQ(mails[0].at("claimed"), true);
    EXPECT_EQ(mails[0].at("read"), true);

    // An empty list, text that is not JSON, an id no mail has and an id that is not a string. Each
    // must give one message with a negative code, and the balance is compared once after the loop.
    const struct {
        const char* ids;
    } refused[] = {{"[]"}, {"not a list"}, {"[\"M999\"]"}, {"[1]"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.ids);
        const Array reply = Post("/kq_mail/claim_mail_rewards/", {{"mail_ids", r.ids}});
        ASSERT_EQ(reply.size(), 1u);
        EXPECT_LT(reply.at(0).at(1).as_int64(), 0);
    }
    EXPECT_EQ(Soft(), before + 250);
}

TEST_F(MailRoutes, ReadingIsKeptAndAnUnclaimedRewardMailIsNotDeleted) {
    // With the newest mail first, the gift is at 0 and the welcome message at 1; the ids are kept
    // because positions shift after a delete.
    const auto inbox = Fetch("Inbox", 1000);
    const std::string reward(inbox[0].at("mail_id").as_string());
    const std::string welcome(inbox[1].at("mail_id").as_string());
    EXPECT_TRUE(PostFull("/kq_mail/read_mail/", {{"mail_id", welcome}}).at("success").as_bool());
    EXPECT_EQ(Fetch("Inbox", 1000)[1].at("read"), true);

    EXPECT_FALSE(PostFull("/kq_mail/delete_mail/", {{"mail_id", reward}}).at("success").as_bool());
    // A list delete is not all or nothing: the welcome mail goes, the unclaimed reward stays, and
    // success is false because one id was held back. A false here therefore does not mean that the
    // mailbox is unchanged.
    EXPECT_FALSE(PostFull("/kq_mail/delete_mail_list/", {{"json_mail_ids", "[\"" + reward + "\",\"" + welcome + "\"]"}})
                     .at("success")
                     .as_bool())
        << "one of the list was held back";
    const auto left = Fetch("Inbox", 1000);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].at("mail_id").as_string(), reward);
    EXPECT_FALSE(PostFull("/kq_mail/delete_mail/", {{"mail_id", "M999"}}).at("success").as_bool());
}

TEST_F(MailRoutes, MailBetweenPlayersReachesAKnownRecipientOnlyAndIsAnnouncedOnTheirChannel) {
    // The token entry makes p2 a known player. The name entry is keyed in lower case, so the send
    // to "BIRCH" below shows that the lookup ignores case. The display name is what the mail later
    // shows as src_name.
    server->Store().Put("token:p2", "t");
    server->Store().Put("player_name/birch", "p2");
    server->Store().Put("display_name_of_player/p1", "Alder");
    // Taken before the first send, so that the Read below returns just what is pushed from here
    // on.
    const auto after = server->Server().GetPush().Now();
    const struct {
        const char* path;
        const char* field;
        const char* to;
        bool delivered;
    } cases[] = {
        {"/kq_mail/send_user_mail/", "dst_id", "p2", true},
        {"/kq_mail/send_user_mail_by_name/", "dst_name", "BIRCH", true},
        {"/kq_mail/send_user_mail/", "dst_id", "p9", false},
        {"/kq_mail/send_user_mail_by_name/", "dst_name", "nobody", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        // Every send also tries to attach 1000 HardCurrency through extra; the checks on the
        // stored mail show that it is dropped.
        const Object reply = PostFull(c.path, {{c.field, c.to},
                                               {"subject", "hi"},
                                               {"body", "see you"},
                                               {"extra", R"({"rewards": ["HardCurrency:1000"]})"}});
        EXPECT_EQ(reply.at("success").as_bool(), c.delivered);
    }
    // The session belongs to p1, so p2's mailbox is read straight from the store. It can hold
    // seeded mail too, which is why the mails are filtered by their sender.
    const Array mails = Devserver::MailsOf(server->Store(), options, "p2");
    std::vector<Object> sent;
    for (const auto& mail : mails) {
        if (mail.at("src_id") == "p1") {
            sent.push_back(mail.as_object());
        }
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("src_name"), "Alder");
    EXPECT_FALSE(sent[0].contains("custom_data")) << "a player's mail carries nothing to claim";
    EXPECT_EQ(sent[0].at("claimed"), true);
    // A wait of zero returns at once, so the announcements must already be there when the sends
    // have been answered. Two of the four sends were delivered, hence two pushes.
    const auto [pushed, next] = server->Server().GetPush().Read({"user_p2"}, after, std::chrono::milliseconds(0));
    ASSERT_EQ(pushed.size(), 2u);
    const auto announced = Engine::Json::Parse(pushed[0].text).as_array();
    EXPECT_EQ(announced.at(0), OrvCore::Number(OrvCore::KQMPMessageType::NEW_MAIL));
    EXPECT_EQ(announced.at(2), "Inbox");
    EXPECT_EQ(announced.at(3), sent[0].at("mail_id"));
}

TEST_F(MailRoutes, AnotherRouteDeliversIntoAMailboxAndTheClaimGrantsIt) {
    Devserver::MailDraft draft;
    draft.mailbox = "PVP";
    draft.subject = "!!PVP_FAME";
    draft.customData = Engine::Json::Parse(R"({"notify_id": "MilestoneReward", "tourney": "T1", "fame_idx": 2,
                                               "rewards": ["HardCurrency:7"]})")
                           .as_object();
    // DeliverMail returns the id of the stored mail, the same id that the fetch shows and the
    // claim accepts.
    const std::string id = Devserver::DeliverMail(server->Store(), options, server->Server().GetPush(), "p1", draft);
    const auto pvp = Fetch("PVP", 1000);
    ASSERT_EQ(pvp.size(), 1u);
    EXPECT_EQ(pvp[0].at("mail_id").as_string(), id);
    EXPECT_EQ(pvp[0].at("claimed"), false);
    const Array claimed = Post("/kq_mail/claim_mail_rewards/", {{"mail_ids", "[\"" + id + "\"]"}});
    // The draft's "HardCurrency:7" comes back as two neighbouring elements, the name and then the
    // number. The claim's own message is the last of the reply, after the balance update.
    EXPECT_EQ(claimed.back().at(2).at("rewards"), Engine::Json::Parse(R"(["HardCurrency", 7])"));
}

// The test hook delivers to a player an account was made for: mail for any other id is refused
// and nothing is kept that an account made later under that id would find.
TEST_F(MailRoutes, TheMailHookDeliversToAKnownPlayerOnly) {
    // The hook is called without a session cookie or a signature, so the player id in the path
    // alone decides who gets the mail.
    auto deliver = [this](const std::string& player) {
        return DevserverTest::Client(server->Port())
            .Post(("/dev/mail/" + player).c_str(), "subject=Hello&body=Hi", "application/x-www-form-urlencoded");
    };
    auto res = deliver("P2");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(res->body, "no such player");
    EXPECT_FALSE(server->Store().Get("mail/P2"));

    // Logging in makes the account, after which the very same post is accepted and the mailbox
    // entry exists.
    LogIn("P2", "N2");
    res = deliver("P2");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(server->Store().Get("mail/P2"));
}

TEST_F(MailRoutes, NotificationsAreAnsweredNewerThanTheSentTimesAndAcknowledgedOnes) {
    Devserver::AddNotification(server->Store(), options, "p1",
                               Engine::Json::Parse(R"({"notify_id": "LeagueChange", "id": "n1", "ts": 100})").as_object());
    Devserver::AddNotification(server->Store(), options, "p1",
                               Engine::Json::Parse(R"({"notify_id": "GeneralReward", "id": "n2", "ts": 200})").as_object());
    // This one is added for no particular player, and it is answered under broadcasts and not
    // under user_notifies.
    Devserver::AddNotification(server->Store(), options, "",
                               Engine::Json::Parse(R"({"notify_id": "NewTournament", "id": "b1", "ts": 150})").as_object());
    auto get = [&](const char* user, const char* broadcast) {
        const Array reply = Post("/qf_tournament/r6/notify/get/", {{"user_ts", user}, {"broadcast_ts", broadcast}});
        EXPECT_EQ(reply.at(0).at(0), OrvCore::Number(OrvCore::KQMPMessageType::GET_NOTIFICATIONS));
        return reply.at(0).at(2).as_object();
    };
    const Object all = get("0", "0");
    EXPECT_EQ(all.at("user_notifies").as_array().size(), 2u);
    EXPECT_EQ(all.at("broadcasts").as_array().size(), 1u);
    EXPECT_GT(all.at("ts").to_number<long long>(), 0);
    // Newer means strictly newer: of the user records at 100 and 200 only the second passes 150,
    // and the broadcast at exactly 150 is left out.
    const Object newer = get("150", "150");
    ASSERT_EQ(newer.at("user_notifies").as_array().size(), 1u);
    EXPECT_EQ(newer.at("user_notifies").at(0).at("id"), "n2");
    EXPECT_TRUE(newer.at("broadcasts").as_array().empty());

    // The field is called mail_ids but takes notification ids here. Once acknowledged, n1 stays
    // away even when asked from time 0, so the timestamps are not the only filter.
    Post("/qf_tournament/r6/notify/ack/", {{"mail_ids", R"(["n1"])"}});
    const Object acked = get("0", "0");
    ASSERT_EQ(acked.at("user_notifies").as_array().size(), 1u);
    EXPECT_EQ(acked.at("user_notifies").at(0).at("id"), "n2");
}

} // namespace
