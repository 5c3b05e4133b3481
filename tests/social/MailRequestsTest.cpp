// The mail requests as they leave the client: each builder's path and exactly its own fields, in
// the texts the server reads (ids as JSON arrays, the flag as 1 or 0, the range's date and count).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"

namespace {

// Calls the request builders with a bare session and inspects the operation each one returns
// instead of sending it. Fields and Url cast that operation to its JSON post form and read its
// payload and address, so the tests compare plain strings and maps. The segmentation variables are
// a static hook that outlives a test, so each test sets the hook before it calls a builder, and
// the fixture saves the old one in SetUp and puts it back in TearDown.
class MailRequests : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks();
        // A failed load is fatal here, so the test body does not run without settings.
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        savedVariables = Multiplayer::Multiplayer::segmentationVariables;
    }
    void TearDown() override {
        // The session is a member of the fixture and dies with it, so its address is given up
        // first.
        HXServer::Forget(&session);
        Multiplayer::Multiplayer::segmentationVariables = savedVariables;
    }
    // The request's own fields, without the signing pair.
    static std::map<std::string, std::string> Fields(const std::shared_ptr<OrvCore::RJServerOp>& op) {
        std::map<std::string, std::string> out;
        // The cast is to a reference: an operation of another type throws and fails the test. The
        // pointer itself must not be null.
        for (const auto& member : dynamic_cast<const OrvCore::RJServerOpPostJson&>(*op).payload()) {
            if (member.key() != "unique_nonce" && member.key() != "signature") {
                // Texts are taken raw and other values as their JSON, so the map does not tell a
                // text from a number or an array that is written the same way.
                out[std::string(member.key())] = member.value().is_string()
                                                     ? std::string(member.value().as_string())
                                                     : Engine::Json::Write(member.value());
            }
        }
        return out;
    }
    static std::string Url(const std::shared_ptr<OrvCore::RJServerOp>& op) {
        return dynamic_cast<const OrvCore::RJServerOpPostJson&>(*op).url();
    }

    // Declared before the session, so it is built first and destroyed last.
    Engine::Testing::World world;
    Session session;
    decltype(Multiplayer::Multiplayer::segmentationVariables) savedVariables;
};

TEST_F(MailRequests, EachBuilderPostsItsPathAndOnlyItsFields) {
    using Multiplayer::Multiplayer;
    // Without a hook the range request must match its four fields exactly, with no seg_vars.
    Multiplayer::segmentationVariables = nullptr;
    const std::vector<std::string> ids{"m1", "m2"};
    const struct {
        std::shared_ptr<OrvCore::RJServerOp> op;
        const char* path;
        // An empty text still counts as a field: SendUserMail must post "extra" even when it is
        // "".
        std::map<std::string, std::string> fields;
    } cases[] = {
        {Multiplayer::SendUserMailByName(session, "Kay", "hi", "body", "x", nullptr),
         "kq_mail/send_user_mail_by_name/",
         {{"dst_name", "Kay"}, {"subject", "hi"}, {"body", "body"}, {"extra", "x"}}},
        {Multiplayer::SendUserMail(session, "P9", "hi", "body", "", nullptr),
         "kq_mail/send_user_mail/",
         {{"dst_id", "P9"}, {"subject", "hi"}, {"body", "body"}, {"extra", ""}}},
        {Multiplayer::GetMailUnreadCount(session, nullptr), "kq_mail/get_mail_unread/", {}},
        {Multiplayer::GetMail(session, "m1", nullptr), "kq_mail/get_mail/", {{"mail_id", "m1"}}},
        {Multiplayer::GetMail(session, "Inbox", "", 0, 1000, nullptr),
         "kq_mail/get_mail_range/",
         {{"mailbox", "Inbox"}, {"prev_mail_id", ""}, {"date", "0"}, {"count", "1000"}}},
        {Multiplayer::GetMailbox(session, "Inbox", nullptr), "kq_mail/get_mailbox/", {{"mailbox", "Inbox"}}},
        {Multiplayer::DeleteMail(session, "m1", nullptr), "kq_mail/delete_mail/", {{"mail_id", "m1"}}},
        {Multiplayer::DeleteMail(session, ids, nullptr),
         "kq_mail/delete_mail_list/",
         {{"json_mail_ids", R"(["m1","m2"])"}}},
        {Multiplayer::ReadMail(session, "m1"), "kq_mail/read_mail/", {{"mail_id", "m1"}}},
        {Multiplayer::FlagMail(session, "m1", true, nullptr),
         "kq_mail/flag_mail/",
         {{"mail_id", "m1"}, {"value", "1"}}},
        {Multiplayer::FlagMail(session, "m1", false, nullptr),
         "kq_mail/flag_mail/",
         {{"mail_id", "m1"}, {"value", "0"}}},
        {Multiplayer::ClaimMailRewards(session, {"m1"}, nullptr),
         "kq_mail/claim_mail_rewards/",
         {{"mail_ids", R"(["m1"])"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(c.op);
        // Only the end is compared, which leaves the server's address in front free.
        EXPECT_TRUE(Url(c.op).ends_with(c.path)) << Url(c.op);
        // Map equality also fails on a field too many, not just on a missing or changed one.
        EXPECT_EQ(Fields(c.op), c.fields);
        EXPECT_FALSE(c.op->Completed()) << "built, not sent";
    }
}

TEST_F(MailRequests, TheRangeCarriesTheSegmentationVariablesOnlyWhenThereAreAny) {
    using Multiplayer::Multiplayer;
    // A hook that is set but returns no pairs must leave the field out, not post an empty object.
    Multiplayer::segmentationVariables = [] { return std::vector<std::pair<std::string, std::string>>{}; };
    EXPECT_FALSE(Fields(Multiplayer::GetMail(session, "Inbox", "m7", 1700000000000LL, 5, nullptr))
                     .contains("seg_vars"));
    Multiplayer::segmentationVariables = [] {
        return std::vector<std::pair<std::string, std::string>>{{"cohort", "b"}};
    };
    const auto fields = Fields(Multiplayer::GetMail(session, "Inbox", "m7", 1700000000000LL, 5, nullptr));
    // The date is beyond 32 bits, so a narrowed value would show here.
    EXPECT_EQ(fields.at("date"), "1700000000000");
    EXPECT_EQ(fields.at("prev_mail_id"), "m7");
    EXPECT_EQ(fields.at("seg_vars"), R"({"cohort":"b"})");
}

} // namespace
