// The grab-bag requests against the devserver: an ask for the bags on offer made while another
// request holds the bus waits for it and then goes, and a request made before the bag tables have
// loaded waits for them behind the spinner.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "game/ServerHooks.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "navigation/BottomMenuController.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyFixture.h"
#include "social/PubNubManager.h"
#include "support/TestDevserver.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

// Sent and std::find compare these with whole logged lines, not with prefixes, so the trailing
// slash belongs to the text. A change in how the request line is logged would make the counts drop
// to 0.
constexpr const char* kPurchasable = "request qf_grabbag/get_purchasable_bags/";
constexpr const char* kOpen = "request qf_grabbag/open_bag/";

class GrabBagServerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks();
        // The settings are read before the server address is set, so the address left in force is
        // the test server's.
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::SetServerUrl(server.Url());
        EconomyTest::Reload(CurrencyDataManager::Instance(), std::string(EconomyTest::kCurrencies));
        // The bus and the session manager are components of this scene, so the Instance() calls
        // further down depend on LoadSceneNow having run.
        world.AddScene("Client", [](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("Client");
            root->AddComponent<OrvCore::KQMultiplayer>();
            root->AddComponent<PubNubManager>();
            root->AddComponent<PlayerInfoScript>();
            root->AddComponent<BottomMenuController>();
            root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        });
        world.LoadSceneNow("Client");
        bus = OrvCore::KQMultiplayer::Instance();
        Session* session = SessionManager::Instance()->session.get();
        // The optional tells "no answer yet" from an answer of either kind. The wait below ends as
        // soon as the callback has run.
        std::optional<bool> logged;
        session->Auth().AuthUser(
            *session, [&](const Engine::Json::Object* dict, int) { logged = dict != nullptr; },
            "device-grabbag", "", "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return logged.has_value(); }));
        // The manager is a singleton, so a fresh one is assigned to drop offers and filters left
        // by an earlier test.
        GrabBagManager::Instance() = GrabBagManager();
        // Subscribing after the login keeps the login's own lines out of the list, so the counts
        // in the tests start from zero. The callback holds this fixture's pointer, which is why
        // TearDown has to unsubscribe it.
        token = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        GrabBagManager::Instance() = GrabBagManager();
        // The table managers outlive the fixture. If the bag tables stayed loaded, the test that
        // needs a request made before loading would find them already there.
        GrabBagDataManager::Instance().Unload();
        GrabBagPoolDataManager::Instance().Unload();
        OrvCore::HXSettings::SetServerUrl(savedUrl);
    }
    // One bag with a stock of 2 that draws on one pool. One test calls this before its requests
    // and the other in the middle of a wait, and that timing is what sets the two apart.
    static void LoadBags() {
        EconomyTest::Reload(GrabBagPoolDataManager::Instance(),
                            std::string(R"([{"ItemID": "SoftCurrency:100", "P_Coins": 1}])"));
        EconomyTest::Reload(GrabBagDataManager::Instance(), std::string(R"([
          {"BagID": "GB_Test", "BagCost": "HardCurrency:100", "BagStock": "2", "ShowInStore": "true", "BagPool_1": "P_Coins"}])"));
    }
    int Sent(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }

    // Filled when the fixture is constructed, before SetUp changes the address, so TearDown can
    // put the earlier one back. Members are destroyed in reverse order, so the world goes before
    // the server it talks to.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
    std::vector<std::string> lines;
    Engine::SubscriptionToken token = 0;
};

// The store's and the popup's refreshes are never lost to a request in flight: the ask waits frame
// by frame for the bus and then goes, answering as the server does.
TEST_F(GrabBagServerRoad, AnAskForTheBagsOnOfferWaitsForTheRequestHoldingTheBusThenGoes) {
    LoadBags();
    std::optional<bool> opened, listed;
    auto& manager = GrabBagManager::Instance();
    // The open goes first so that it holds the bus. The blocked check after it is the precondition
    // of the test: with a free bus the ask would have nothing to wait for.
    manager.RequestGrabBagBuyOpen(
        "GB_Test", 1, true, [&](bool ok) { opened = ok; }, false);
    ASSERT_TRUE(bus->IsBlocked());
    manager.RequestPurchasableBags(
        GrabBagManager::Currency, [&](bool ok) { listed = ok; }, true);
    // No frame has been stepped since the ask, so an answer here could only have come from inside
    // the call itself.
    EXPECT_FALSE(listed.has_value()) << "not refused";
    EXPECT_EQ(Sent(kPurchasable), 0) << "nothing goes while the open is in flight";
    // The wait is for the listing alone. The open held the bus first, so it must have been
    // answered by the time the listing is.
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return listed.has_value(); }));
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(*listed);
    // These two counts stop the test on failure because the order check below needs both lines
    // present; a missing one would make std::find return end().
    ASSERT_EQ(Sent(kOpen), 1);
    ASSERT_EQ(Sent(kPurchasable), 1);
    EXPECT_LT(std::find(lines.begin(), lines.end(), kOpen),
              std::find(lines.begin(), lines.end(), kPurchasable));
    EXPECT_EQ(manager.mCurFilter, GrabBagManager::Currency);
    EXPECT_FALSE(bus->IsBlocked());
}

// Before the bag tables load the manager does not follow the bus: a request shows the spinner,
// waits, and goes once a table has loaded.
TEST_F(GrabBagServerRoad, ARequestBeforeTheBagTablesLoadWaitsBehindTheSpinner) {
    KQWaitIndicator* spinner = KQWaitIndicator::Build();
    ASSERT_NE(spinner, nullptr);
    world.Step();
    std::optional<bool> listed;
    auto& manager = GrabBagManager::Instance();
    manager.RequestPurchasableBags(
        GrabBagManager::RequestBagsFilter(GrabBagManager::Currency | GrabBagManager::Token),
        [&](bool ok) { listed = ok; }, false);
    // Ten frames pass with the tables still empty, which shows that the request keeps waiting and
    // does not give up or slip out.
    world.Step(10);
    EXPECT_FALSE(manager.isInit());
    EXPECT_TRUE(spinner->Shown());
    EXPECT_EQ(Sent(kPurchasable), 0);
    // Loading the tables is the one thing that changes between the idle frames and the served
    // ones, so it is what releases the request.
    LoadBags();
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return listed.has_value(); }));
    EXPECT_TRUE(manager.isInit());
    EXPECT_TRUE(*listed);
    EXPECT_EQ(Sent(kPurchasable), 1);
    EXPECT_FALSE(spinner->Shown());
}

} // namespace
