// The faction requests as built: each one's path and form in order, with the security gate on and
// off (on, the player's own faction goes by the session and its id is left out), and the client
// flags the create and join builders set.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/QLGlobals.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "support/TableRows.h"

namespace {

// Builds faction requests without sending them and reads the resulting operation in memory: the
// end of its URL, the order of its payload keys and the values written for them. The fixture loads
// the settings, then a one-object scene whose SessionManager owns the Session that the tests hand
// to the builders. The feature gate table, the transaction name and the two QLGlobals flags are
// shared by the whole process and outlive a test. Set-up therefore clears the name and the flags
// before a builder runs, and tear-down clears them again and empties the gate table.
class FactionRequestForms : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks();
        // A failed ASSERT returns from SetUp, and GoogleTest then skips the test body, so the
        // still null session is not dereferenced. TearDown runs all the same.
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        world.AddScene("Client", [](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("Client");
            root->AddComponent<OrvCore::KQMultiplayer>();
            root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        });
        world.LoadSceneNow("Client");
        // A borrowed pointer: the SessionManager in the scene keeps ownership, so it is valid only
        // while that component holds this session.
        session = SessionManager::Instance()->session.get();
        OrvCore::KQMultiplayer::OnGoingTransactionSubType.reset();
        QLGlobals::CREATING_ALLIANCE = false;
        QLGlobals::JOINING_ALLIANCE = false;
    }
    void TearDown() override {
        // After a failed set-up the scene was never loaded and there may be no SessionManager, so
        // the instance is checked before it is used.
        if (SessionManager::HasInstance() && SessionManager::Instance()) {
            // Forget is given the session's address, so it is called while the session still
            // exists. The world member that holds the scene is destroyed only after TearDown has
            // returned.
            HXServer::Forget(SessionManager::Instance()->session.get());
        }
        TableRows::Reload(FeatureGateDataManager::Instance(), "[]");
        OrvCore::KQMultiplayer::OnGoingTransactionSubType.reset();
        QLGlobals::CREATING_ALLIANCE = false;
        QLGlobals::JOINING_ALLIANCE = false;
    }

    Engine::Testing::World world;
    Session* session = nullptr;
};

// Runs the whole table twice, gate off and then on. Having both passes over the same rows shows
// that the gate changes nothing but the presence of the faction id.
TEST_F(FactionRequestForms, EachBuilderPostsItsFieldsAndTheGateLeavesOutOnlyTheOwnFaction) {
    using Multiplayer::Multiplayer;
    struct Case {
        const char* name;
        // A callable instead of a finished operation, because the request has to be built after
        // the loop has set the gate for that pass.
        std::function<std::shared_ptr<OrvCore::RJServerOp>()> make;
        // Compared with the end of the URL, so the server address from the settings does not
        // matter.
        const char* path;
        bool gated; // the faction id is the player's own and goes by the session under the gate
        // The values are JSON texts: a string carries its own quotes while a number is bare. A
        // rank of 3 sent as the string "3" would therefore fail the comparison.
        std::vector<std::pair<const char*, const char*>> fields; // after "syndicate_id", as on the wire
    };
    // Rows marked gated pass "f1" as the faction and the others pass "f2". The check of
    // syndicate_id below relies on this, so a new row must keep to it.
    const Case cases[] = {
        {"kick",
         [&] { return Multiplayer::KickAllianceMember(*session, "f1", "u2", nullptr); },
         "kq_syndicate/kick_member/",
         true,
         {{"target_user_id", R"("u2")"}}},
        {"headline",
         [&] { return Multiplayer::SetAllianceHeadline(*session, "f1", "Hi", nullptr); },
         "kq_syndicate/set_syndicate_headline/",
         true,
         {{"headline", R"("Hi")"}}},
        {"status",
         [&] { return Multiplayer::SetAllianceStatus(*session, "f1", "closed", nullptr); },
         "kq_syndicate/set_syndicate_recruitment_status/",
         true,
         {{"status", R"("closed")"}}},
        {"leave",
         [&] { return Multiplayer::LeaveAlliance(*session, "f1", nullptr); },
         "kq_syndicate/leave_syndicate/",
         true,
         {}},
        {"promote by rank",
         [&] { return Multiplayer::PromoteAllianceMember(*session, "f1", "u2", 3, nullptr); },
         "kq_syndicate/promote_syndicate_member/",
         true,
         {{"target_user_id", R"("u2")"}, {"new_rank", "3"}}},
        {"promote by role",
         [&] { return Multiplayer::PromoteAllianceMember_V2(*session, "f1", "u2", "Officer", nullptr); },
         "kq_syndicate/r12/promote_syndicate_member/",
         true,
         {{"target_user_id", R"("u2")"}, {"new_rank", R"("Officer")"}}},
        {"demote by role",
         [&] { return Multiplayer::DemoteAllianceMember_V2(*session, "f1", "u2", "Recruit", nullptr); },
         "kq_syndicate/r12/demote_syndicate_member/",
         true,
         {{"target_user_id", R"("u2")"}, {"new_rank", R"("Recruit")"}}},
        {"transfer",
         [&] { return Multiplayer::TransferLeadership(*session, "f1", "u3", nullptr); },
         "kq_syndicate/transfer_leadership/",
         true,
         {{"new_user_id", R"("u3")"}}},
        // Another faction is always named.
        {"apply",
         [&] { return Multiplayer::ApplyToAlliance(*session, "f2", "let me in", nullptr); },
         "kq_syndicate/apply_to_syndicate/",
         false,
         {{"message", R"("let me in")"}}},
        {"exists", [&] { return Multiplayer::DoesAllianceExist(*session, "f2", nullptr); }, "", false, {}},
        {"one faction", [&] { return Multiplayer::GetAlliance(*session, "f2", nullptr); }, "", false, {}},
        {"accept invite",
         [&] { return Multiplayer::AcceptInviteToAlliance(*session, "f2", nullptr); },
         "",
         false,
         {}},
        {"decline invite",
         [&] { return Multiplayer::DeclineInviteToAlliance(*session, "f2", nullptr); },
         "",
         false,
         {}},
        {"revoke application",
         [&] { return Multiplayer::RevokeAllianceApplication(*session, "f2", nullptr); },
         "",
         false,
         {}},
        {"block", [&] { return Multiplayer::BlockAlliance(*session, "f2", nullptr); }, "", false, {}},
        {"unblock", [&] { return Multiplayer::UnblockAlliance(*session, "f2", nullptr); }, "", false, {}},
    };
    for (const bool gateOn : {false, true}) {
        // A reload replaces the rows of the previous pass. The gate counts as off when its row is
        // absent, which is what the empty table stands for.
        TableRows::Reload(FeatureGateDataManager::Instance(),
                          gateOn ? R"([{"id": "gate_faction_security", "a": true}])" : "[]");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (gateOn ? ", gate on" : ", gate off"));
            const auto op = c.make();
            const auto* post = dynamic_cast<const OrvCore::RJServerOpPostJson*>(op.get());
            // The builders return the base type. A null here means the operation is not a JSON
            // post, and the test stops before the pointer is used.
            ASSERT_NE(post, nullptr);
            EXPECT_TRUE(post->url().ends_with(c.path)) << post->url();
            // Both lists are compared as sequences at the end, so a missing, extra or moved key
            // fails, not just a wrong value.
            std::vector<std::string> keys, expected;
            for (const auto& member : post->payload()) {
                keys.emplace_back(member.key());
            }
            // With the gate on, "kick" should give target_user_id, unique_nonce, signature; with
            // it off, syndicate_id comes first. "block" names its faction in both passes.
            const bool named = !(gateOn && c.gated);
            if (named) {
                expected.emplace_back("syndicate_id");
                EXPECT_EQ(Engine::Json::Write(post->payload().at("syndicate_id")),
                          c.gated ? R"("f1")" : R"("f2")");
            }
            for (const auto& [key, value] : c.fields) {
                expected.emplace_back(key);
                EXPECT_EQ(Engine::Json::Write(post->payload().at(key)), value) << key;
            }
            // These two close every payload. Their values are not compared, just their presence
            // and their place after the request's own fields.
            expected.emplace_back("unique_nonce");
            expected.emplace_back("signature");
            EXPECT_EQ(keys, expected);
            EXPECT_FALSE(op->Completed()) << "built, not sent";
        }
    }
}

// The ids travel as a string that holds JSON, not as a JSON array, so the payload member has to be
// a string whose content reads ["a","b"].
TEST_F(FactionRequestForms, TheListOfOtherFactionsGoesAsOneJsonText) {
    const auto op = Multiplayer::Multiplayer::GetOtherAlliances(*session, {"a", "b"}, nullptr);
    const auto* post = dynamic_cast<const OrvCore::RJServerOpPostJson*>(op.get());
    ASSERT_NE(post, nullptr);
    EXPECT_TRUE(post->url().ends_with("kq_syndicate/get_other_syndicates/")) << post->url();
    // A reference into the payload owned by op, which stays alive to the end of the test.
    const Engine::Json::Value& ids = post->payload().at("syndicate_ids");
    ASSERT_TRUE(ids.is_string());
    EXPECT_EQ(std::string(ids.as_string()), R"(["a","b"])");
}

// Founding names the transaction after the faction and marks the create; joining marks the join.
// Neither is gated: the player has no faction of their own yet.
TEST_F(FactionRequestForms, CreateAndJoinSetTheirFlags) {
    // The gate is on for both builders, so the faction id found in the join below shows that
    // joining is exempt from it.
    TableRows::Reload(FeatureGateDataManager::Instance(), R"([{"id": "gate_faction_security", "a": true}])");
    const auto create = Multiplayer::Multiplayer::CreateAlliance(*session, "AL", "Alpha", "desc", "line",
                                                                 "logo_3", "EN", "open", "FF0000", nullptr);
    EXPECT_TRUE(QLGlobals::CREATING_ALLIANCE);
    EXPECT_FALSE(QLGlobals::JOINING_ALLIANCE);
    // SetUp emptied this optional, and an empty optional never equals one with a value, so the
    // name must come from the create call.
    EXPECT_EQ(OrvCore::KQMultiplayer::OnGoingTransactionSubType, std::optional<std::string>("Alpha"));
    const auto* post = dynamic_cast<const OrvCore::RJServerOpPostJson*>(create.get());
    ASSERT_NE(post, nullptr);
    EXPECT_TRUE(post->url().ends_with("kq_syndicate/create_syndicate/")) << post->url();
    std::vector<std::string> keys;
    for (const auto& member : post->payload()) {
        keys.emplace_back(member.key());
    }
    // No syndicate_id is expected, as the faction being founded has no id to send.
    EXPECT_EQ(keys, (std::vector<std::string>{"tag", "name", "description", "headline", "symbol", "language",
                                              "recruitment_status", "color", "unique_nonce", "signature"}));
    const auto join = Multiplayer::Multiplayer::JoinAlliance(*session, "f2", nullptr);
    // The flag was still false after the create, so it is the join builder that raised it.
    EXPECT_TRUE(QLGlobals::JOINING_ALLIANCE);
    const auto* joinPost = dynamic_cast<const OrvCore::RJServerOpPostJson*>(join.get());
    ASSERT_NE(joinPost, nullptr);
    EXPECT_EQ(Engine::Json::Write(joinPost->payload().at("syndicate_id")), R"("f2")");
}

} // namespace
