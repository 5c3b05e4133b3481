// The campaign's requests: each builder's path and form, and the transaction sub-type it leaves
// for the inventory update of its reply, so that what the reply charges or grants is tagged with
// the quest or league it was for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// Builds campaign requests against a live session and checks, without sending them, the path, the
// payload's fields in order and the transaction sub-type left behind. The fixture installs the
// server hooks, reloads the settings and loads a scene that holds the multiplayer component and a
// session manager with a fresh session, which the builders then take. The sub-type is a static
// shared by the whole process, so it is cleared before and after a test to keep one test's value
// out of the next.
class CampaignRequests : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        world.AddScene("Client", [](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("Client");
            root->AddComponent<OrvCore::KQMultiplayer>();
            root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        });
        world.LoadSceneNow("Client");
        session = SessionManager::Instance()->session.get();
        OrvCore::KQMultiplayer::OnGoingTransactionSubType.reset();
    }
    // SetUp can stop at its settings assertion before the scene exists, so the session manager is
    // checked first. Forget runs here because the session is still alive: the world that holds its
    // owner is a member and goes after TearDown.
    void TearDown() override {
        if (SessionManager::HasInstance() && SessionManager::Instance()) {
            HXServer::Forget(SessionManager::Instance()->session.get());
        }
        OrvCore::KQMultiplayer::OnGoingTransactionSubType.reset();
    }

    Engine::Testing::World world;
    // Borrowed: the session manager's unique_ptr owns the session, so this pointer is good no
    // longer than the loaded scene.
    Session* session = nullptr;
};

TEST_F(CampaignRequests, EachBuilderPostsItsFieldsInOrderAndNamesItsTransaction) {
    using Multiplayer::Multiplayer;
    struct Case {
        const char* name;
        // A function rather than a finished request, so that the builder runs after the loop has
        // planted its marker in the sub-type.
        std::function<std::shared_ptr<OrvCore::RJServerOp>()> make;
        const char* path;
        std::vector<std::pair<const char*, const char*>> fields; // as written on the wire
        // Empty means that the builder must leave the sub-type alone, not that it clears it.
        std::optional<std::string> subType;
    };
    // The refresh turns its difficulty number into a word: 2 gives "hell", 1 gives "hard" and the
    // unknown 5 falls back to "normal". The map template and the league claim send the number
    // itself. A refresh is tagged with its quest, a claim with its league.
    const Case cases[] = {
        {"progress", [&] { return Multiplayer::GetPVEProgress(*session, nullptr); }, "pve/progress/", {}, {}},
        {"map template",
         [&] { return Multiplayer::GetTodaysMapTemplate(*session, "Daily_1", 1, nullptr); },
         "pve/get_league_map_template",
         {{"league_id", R"("Daily_1")"}, {"difficulty", "1"}},
         {}},
        {"refresh at hell",
         [&] { return Multiplayer::RefreshPVELimitByHC(*session, "B1", 2, "B1_CH1", "Q_7", nullptr); },
         "pve/refresh_pve_limit_by_hc/",
         {{"book_id", R"("B1")"},
          {"difficulty", R"("hell")"},
          {"league_id", R"("B1_CH1")"},
          {"quest_id", R"("Q_7")"}},
         "Q_7"},
        {"refresh at hard",
         [&] { return Multiplayer::RefreshPVELimitByHC(*session, "B1", 1, "B1_CH1", "Q_8", nullptr); },
         "pve/refresh_pve_limit_by_hc/",
         {{"book_id", R"("B1")"},
          {"difficulty", R"("hard")"},
          {"league_id", R"("B1_CH1")"},
          {"quest_id", R"("Q_8")"}},
         "Q_8"},
        {"refresh at an unknown difficulty",
         [&] { return Multiplayer::RefreshPVELimitByHC(*session, "Default", 5, "L", "Q_9", nullptr); },
         "pve/refresh_pve_limit_by_hc/",
         {{"book_id", R"("Default")"},
          {"difficulty", R"("normal")"},
          {"league_id", R"("L")"},
          {"quest_id", R"("Q_9")"}},
         "Q_9"},
        {"league claim",
         [&] { return Multiplayer::ClaimLeagueRewards(*session, "B1", 0, "B1_CH2", nullptr); },
         "pve/claim_league_rewards/",
         {{"book_id", R"("B1")"}, {"difficulty", "0"}, {"league_id", R"("B1_CH2")"}},
         "B1_CH2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker tells a builder that leaves the sub-type alone from one that resets it.
        OrvCore::KQMultiplayer::OnGoingTransactionSubType = "left over";
        const auto op = c.make();
        const auto* post = dynamic_cast<const OrvCore::RJServerOpPostJson*>(op.get());
        ASSERT_NE(post, nullptr);
        // Just the end of the address is compared, as the part before the path is not this test's
        // concern.
        EXPECT_TRUE(post->url().ends_with(c.path)) << post->url();
        std::vector<std::string> keys;
        for (const auto& member : post->payload()) {
            keys.emplace_back(member.key());
        }
        std::vector<std::string> expected;
        for (const auto& [key, value] : c.fields) {
            expected.emplace_back(key);
            EXPECT_EQ(Engine::Json::Write(post->payload().at(key)), value) << key;
        }
        // These two follow the builder's own fields in this order. Their names and places are
        // checked but not their values.
        expected.emplace_back("unique_nonce");
        expected.emplace_back("signature");
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(OrvCore::KQMultiplayer::OnGoingTransactionSubType,
                  c.subType ? c.subType : std::optional<std::string>("left over"));
        EXPECT_FALSE(op->Completed()) << "built, not sent";
    }
}

} // namespace
