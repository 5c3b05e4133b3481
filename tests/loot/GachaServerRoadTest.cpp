// A loot box opened against the devserver: the request carries its id after the signature, a
// retry after a 503 sends the very same form, and the player is charged and granted once.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "devserver/EconomyRoutes.h"
#include "devserver/GachaRoutes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/testing/World.h"
#include "game/ServerHooks.h"
#include "loot/gacha/GachaManager.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"
#include "social/PubNubManager.h"
#include "support/TestDevserver.h"

namespace {

// Gives every test its own devserver, a world with one client scene, and a logged-in player whose
// server-side balance is 1000 HardCurrency. The requests go through the real client classes, so a
// test can compare what the client holds with what the server stored. The tests also touch static
// state that outlives the fixture, such as the server URL and GachaManager, hence the resets at
// both ends.
class GachaServerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::SetServerUrl(server.Url());
        EconomyTest::Reload(CurrencyDataManager::Instance(), std::string(EconomyTest::kCurrencies));
        world.AddScene("Client", [](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("Client");
            root->AddComponent<OrvCore::KQMultiplayer>();
            root->AddComponent<PubNubManager>();
            root->AddComponent<PlayerInfoScript>();
            root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        });
        world.LoadSceneNow("Client");
        bus = OrvCore::KQMultiplayer::Instance();
        session = SessionManager::Instance()->session.get();
        GachaManager::Reset();
        std::optional<bool> logged;
        // The callback writes to a local by reference, so SetUp has to step the world until the
        // answer arrives before it can return.
        session->Auth().AuthUser(
            *session, [&](const Engine::Json::Object* dict, int) { logged = dict != nullptr; }, "device-gacha", "",
            "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return logged.has_value(); }));
        // The store maps the session's nonce to the player id, so this lookup only works once the
        // login has been served.
        player = *server.Store().Get("session_player:" + session->Server().nonce);
        auto holdings = Devserver::LoadHoldings(server.Store(), server.Server().Options(), player);
        // Only the server's store is changed here. The client's own balance is not touched, so a
        // later match has to come through a response.
        holdings["currency"].as_object()["HardCurrency"] = 1000;
        Devserver::SaveHoldings(server.Store(), player, holdings);
    }
    void TearDown() override {
        GachaManager::Reset();
        OrvCore::HXSettings::SetServerUrl(savedUrl);
    }
    // Loads the record afresh on every call and returns a copy, so counts taken before and after a
    // request are independent. There is no fallback for an event that has no entry.
    Engine::Json::Object Counts() {
        const auto record = Devserver::GachaRecord(server.Store(), server.Server().Options(), player);
        return record.at("events").as_object().at("GachaEvents_1").as_object();
    }

    // Initialised when the fixture is constructed, before SetUp points the settings at the test
    // server, so it still holds the earlier URL for TearDown.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    // Declared before the world, so it is destroyed after it: the client objects go away while the
    // server still exists.
    Testing::TestDevserver server;
    Engine::Testing::World world;
    // Neither this pointer nor the session is owned here. They point into the loaded scene, where
    // SessionManager holds the session in a unique_ptr.
    OrvCore::KQMultiplayer* bus = nullptr;
    Session* session = nullptr;
    std::string player;
};

TEST_F(GachaServerRoad, ARetryAfterA503ResendsTheSameRequestAndIsChargedAndGrantedOnce) {
    // One failure only: the first try is refused and the second is served, which is where the two
    // tries checked below come from.
    server.Faults().Fail("/qf_gacha/r7/open_gacha/", 1);
    int calls = 0;
    auto op = Multiplayer::Multiplayer::OpenGacha(*session, "GachaEvents_1", false, 10, 1,
                                                  [&](bool, const Engine::Json::Object*) { ++calls; });
    const auto* post = dynamic_cast<OrvCore::RJServerOpPostJson*>(op.get());
    ASSERT_NE(post, nullptr);
    // A copy rather than a reference, so the comparison after the retry is against the form as it
    // stood before anything was sent.
    const Engine::Json::Object form = post->payload();
    const std::string requestId(form.at("request_id").as_string());
    EXPECT_FALSE(requestId.empty());
    // Added after signing: the signature is the form's without it.
    Engine::Json::Object signedPart = form;
    signedPart.erase("request_id");
    EXPECT_EQ(form.at("signature").as_string(),
              HXServer::ComputeSignature(signedPart, session->Server().nonce,
                                         OrvCore::HXSettings::REQUEST_SIGNING_SECRET));
    // Iteration follows the order of the form's fields, which is what the next two checks are
    // about. Both fields were already read above, so indexing from the end stays in range.
    std::vector<std::string> keys;
    for (const auto& field : form) {
        keys.emplace_back(field.key());
    }
    EXPECT_EQ(keys.back(), "request_id") << "sent after the signature";
    EXPECT_EQ(keys[keys.size() - 2], "signature");
    // The flag travels as a string, while the two amounts are numbers.
    EXPECT_EQ(form.at("use_token"), "0");
    EXPECT_EQ(form.at("amount"), 10);
    EXPECT_EQ(form.at("amount_guaranteed"), 1);

    // The block is placed before the operation starts, and the wait below needs both the callback
    // and the release of this block.
    bus->BlockTillMessage(OrvCore::KQMPMessageType::OPEN_GACHA, nullptr, op);
    op->Execute();
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return calls > 0 && !bus->IsBlocked(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(post->NumTries(), 2);
    EXPECT_EQ(post->payload(), form) << "the retry sent the same form, its request id included";
    EXPECT_EQ(Counts().at("opens"), 1);
    // The ten-pull costs 270, so 1000 - 270 leaves the 730 expected below. A second charge would
    // show here as 540.
    EXPECT_EQ(Counts().at("spent").as_object().at("HardCurrency"), 270);
    const auto holdings = Devserver::LoadHoldings(server.Store(), server.Server().Options(), player);
    const long long serverGems = holdings.at("currency").as_object().at("HardCurrency").as_int64();
    const int clientGems = PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount("HardCurrency");
    EXPECT_EQ(clientGems, serverGems) << "the client holds the server's balance after the pull";
    // The check above would also pass if both sides were wrong in the same way; the fixed figure
    // rules that out.
    EXPECT_EQ(clientGems, 730);

    // The same operation sent again (a second retry of the same tap) is answered from storage.
    op->Execute();
    // The count stood at 1, so this waits for the second answer. Opens staying at 1 and draws at
    // 10, not 20, show that nothing was granted again.
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return calls > 1; }));
    EXPECT_EQ(Counts().at("opens"), 1);
    EXPECT_EQ(Devserver::GachaRecord(server.Store(), server.Server().Options(), player).at("draws"), 10);
    EXPECT_EQ(PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount("HardCurrency"), clientGems);
}

TEST_F(GachaServerRoad, TheManagerKeepsTheDrawnRewardsAndReleasesTheBlockOnARefusal) {
    auto holdings = Devserver::LoadHoldings(server.Store(), server.Server().Options(), player);
    // Far below the 270 that the same pull costs in the test above, so the server refuses it.
    holdings["currency"].as_object()["HardCurrency"] = 10;
    Devserver::SaveHoldings(server.Store(), player, holdings);
    std::optional<bool> result;
    GachaEventStatus status;
    GachaEventData event;
    event.SetID("GachaEvents_1");
    status.Event = &event;
    // A placeholder that makes the list non-empty. The check right after the call, before the
    // world is stepped, then shows that opening clears it at once.
    GachaManager::RewardEntries.push_back(nullptr);
    GachaManager::OpenGacha(status, false, 10, 1, [&](bool success, const Engine::Json::Object*) { result = success; });
    EXPECT_TRUE(GachaManager::RewardEntries.empty()) << "an open starts from no rewards";
    EXPECT_EQ(GachaManager::Amount, 10);
    // Waits for any answer, not for a true one: a refusal stores false.
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(bus->IsBlocked());
    EXPECT_FALSE(GachaManager::HasRewards());
    EXPECT_EQ(bus->GetMessageResponse(OrvCore::KQMPMessageType::OPEN_GACHA)->errorCode, -2090);
}

// The grab-bag and locked-box requests: their paths, their fields and the sub-type they leave for
// the inventory update.
TEST_F(GachaServerRoad, TheBagAndLockedBoxRequestsCarryTheirFields) {
    using Multiplayer::Multiplayer;
    // Building the request is deferred to the loop so that the sub-type can be cleared first.
    // Expected values are JSON text: a string keeps its quotes, as in "\"GB_1\"", while a number
    // is plain, as in "3". An unset subType means that the case does not check it.
    const struct Case {
        std::function<std::shared_ptr<OrvCore::RJServerOp>()> make;
        std::vector<std::pair<std::string, std::string>> fields;
        std::optional<std::string> subType;
    } cases[] = {
        {[&] { return Multiplayer::GrabBagOpen(*session, "GB_1", true, 3, false, nullptr); },
         {{"bag_id", "\"GB_1\""}, {"use_token", "1"}, {"amount", "3"}, {"is_buy", "0"}},
         "GB_1"},
        {[&] { return Multiplayer::GrabBagPurchasable(*session, false, true, nullptr); },
         {{"use_token", "0"}, {"is_store", "1"}},
         {}},
        {[&] { return Multiplayer::OpenLockedLootBox(*session, 2, 1234, nullptr); },
         {{"box_index", "2"}, {"total_opponent_talent", "1234"}},
         "2"},
        {[&] { return Multiplayer::GetDailyGachaToken(*session, nullptr); }, {}, {}},
    };
    for (const Case& c : cases) {
        // The sub-type is static, so without this a value left by the previous case could satisfy
        // the check for this one.
        OrvCore::KQMultiplayer::OnGoingTransactionSubType.reset();
        const auto op = c.make();
        const auto* post = dynamic_cast<OrvCore::RJServerOpPostJson*>(op.get());
        ASSERT_NE(post, nullptr);
        const auto& form = post->payload();
        for (const auto& [key, value] : c.fields) {
            ASSERT_TRUE(form.contains(key)) << key;
            EXPECT_EQ(Engine::Json::Write(form.at(key)), value) << key;
        }
        EXPECT_TRUE(form.contains("unique_nonce"));
        EXPECT_TRUE(form.contains("signature"));
        EXPECT_FALSE(form.contains("request_id"));
        if (c.subType) {
            // An unset value reads as an empty string and fails as an ordinary mismatch.
            EXPECT_EQ(OrvCore::KQMultiplayer::OnGoingTransactionSubType.value_or(""), *c.subType);
        }
        OrvCore::KQMultiplayer::OnGoingTransactionSubType.reset();
    }
}

TEST_F(GachaServerRoad, TheDailyTokenIsClaimedOnceDueAndItsTimeKept) {
    PlayerInfoScript::Instance()->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    QFPlayerData& playerData = *PlayerInfoScript::Instance()->SaveData.PlayerData;
    // The check is a static hook shared by all players, so it is saved here and put back at the
    // end.
    const auto savedCheck = QFPlayerData::FTUECompleteCheck;
    QFPlayerData::FTUECompleteCheck = [] { return true; };
    playerData.ClaimDailyGachaToken();
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return playerData.DailyGachaLastReceivedTime > 0; }));
    const auto record = Devserver::GachaRecord(server.Store(), server.Server().Options(), player);
    // Equality with the stored time shows that the client kept the server's value and not a
    // reading of its own clock.
    EXPECT_EQ(record.at("daily_token_time").as_int64(), playerData.DailyGachaLastReceivedTime);
    // The time can be set before the block is lifted. Without this wait, the last check could see
    // the first claim's block and take it for a new request.
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return !bus->IsBlocked(); }));
    // Not due before the first-time experience is over: nothing is sent.
    QFPlayerData::FTUECompleteCheck = nullptr;
    playerData.ClaimDailyGachaToken();
    EXPECT_FALSE(bus->IsBlocked());
    QFPlayerData::FTUECompleteCheck = savedCheck;
}

} // namespace
