// The offers manager's refetch against the devserver, with the front end built: it waits while
// another request blocks the bus and sends offers/get_offers/ only once that one's message has
// come, blocks on its own message, then reloads the home's offers and rebuilds the store only when
// the store is on top on its Offers tab, and then checks the offers; a refused reply refreshes
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "core/SceneFlowManager.h"
#include "engine/platform/MarketingKit.h"
#include "engine/platform/WebRequest.h"
#include "game/ServerHooks.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "server/HXServer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "store/offers/OffersDataManager.h"
#include "store/offers/OffersManager.h"
#include "support/TestDevserver.h"

namespace {

const char* kRows = R"([
  {"PackageID": "Store_SoftCurrency_1", "Name": "Coins", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 37, "CurrencyCountTo": 500}
])";

class OffersRefetch : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
    void SetUp() override {
        StoreFixture::SetUp();
        // The bag manager takes requests once the bag table is in, as at start-up.
        Reload(GrabBagDataManager::Instance(), "[]");
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        Session* session = sessions->session.get();
        std::optional<bool> logged;
        session->Auth().AuthUser(
            *session, [&](const Engine::Json::Object* dict, int) { logged = dict != nullptr; },
            "device-refetch", "", "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return logged.has_value(); }));
        ASSERT_TRUE(*logged);
        // The seen check asks this first: where it ran, among the journey's lines.
        OffersDataManager::GetHooks().segmentationReady = [this] {
            checkedAt.push_back(journey.size());
            return false;
        };
        sessions->SetLoadDataDone(true);
        offers = Engine::GameObject::Create("Offers", root->transform())->AddComponent<OffersManager>();
        OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    }
    void TearDown() override {
        server.Faults().Clear();
        HXServer::Forget(sessions->session.get());
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        OffersDataManager::Instance().SetOffers({});
        OffersDataManager::ResetHooks();
        GrabBagDataManager::Instance().Unload();
        StoreFixture::TearDown();
    }
    std::size_t Index(const std::string& line) const {
        return std::size_t(std::find(journey.begin(), journey.end(), line) - journey.begin());
    }
    bool LoggedAfter(const std::string& prefix, std::size_t from) const {
        return std::any_of(journey.begin() + std::ptrdiff_t(std::min(from, journey.size())), journey.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // Runs the refetch while a delayed daily-rewards request holds the bus, until both are answered.
    void RefetchBehindAnotherRequest() {
        server.Faults().Delay(std::chrono::milliseconds(300), "/qf_userdata/get_daily_rewards/", 1);
        bool otherDone = false;
        auto other = Multiplayer::Multiplayer::GetDailyRewards(
            *sessions->session, [&](bool, const Engine::Json::Object*) { otherDone = true; });
        bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_DAILY_REWARDS, nullptr, other);
        other->Execute();
        ASSERT_TRUE(bus->IsBlocked());
        journey.clear();
        OffersManager::UpdateOffersAndDisplays();
        world.Step();
        EXPECT_FALSE(Logged("request offers/get_offers/")) << "the bus is still held";
        ASSERT_TRUE(Testing::StepUntilServed(
            world, [&] { return otherDone && Logged("request offers/get_offers/"); }));
        EXPECT_TRUE(bus->IsBlocked()) << "the refetch blocks until its own message";
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return !bus->IsBlocked(); }));
        // An Offers tab's rebuild asks the server for its bags: let that answer too.
        Step();
        ASSERT_TRUE(Testing::StepUntilServed(world, [] { return Engine::Http::PendingCount() == 0; }));
        Step();
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    OrvCore::KQMultiplayer* bus = nullptr;
    OffersManager* offers = nullptr;
    std::vector<std::size_t> checkedAt;
};

} // namespace

TEST_F(OffersRefetch, WaitsForTheBusThenRefreshesTheHomeAndOnlyAnOffersTabOnTop) {
    struct Case {
        StoreMain::TabType tab;
        bool storeRebuilt;
    };
    for (const Case c : {Case{StoreMain::TabType::Offers, true}, Case{StoreMain::TabType::Gold, false}}) {
        SCOPED_TRACE(int(c.tab));
        ASSERT_TRUE(Open(c.tab));
        checkedAt.clear();
        RefetchBehindAnotherRequest();
        const std::size_t sent = Index("request offers/get_offers/");
        EXPECT_GT(sent, Index("daily reward day 0 notices 0"))
            << "sent once the other request's message came";
        ASSERT_LT(sent, journey.size());
        const std::size_t home = Index("home carousel offers reloaded");
        ASSERT_LT(home, journey.size()) << "the home's offers reload";
        EXPECT_GT(home, sent);
        EXPECT_EQ(LoggedAfter("store tab ", home), c.storeRebuilt);
        ASSERT_FALSE(checkedAt.empty());
        EXPECT_GE(checkedAt.back(), home + 1) << "the offers are checked after the refresh";
        Home();
    }
}

TEST_F(OffersRefetch, ARefusedReplyRefreshesNothing) {
    ASSERT_TRUE(Open(StoreMain::TabType::Offers));
    server.Faults().Fail("/offers/get_offers/", 1, 200, R"({"success": false, "data": [[7050, -2000]]})");
    checkedAt.clear();
    RefetchBehindAnotherRequest();
    const std::size_t sent = Index("offers refetch");
    EXPECT_TRUE(Logged("request offers/get_offers/"));
    EXPECT_FALSE(Logged("home carousel offers reloaded"));
    EXPECT_FALSE(LoggedAfter("store tab ", sent));
    EXPECT_TRUE(checkedAt.empty()) << "the table stays as it was, unchecked";
}

// A variables update that changed the advert placements refetches the offers and reloads their
// displays, as a change of the offer groups does; both in one update refetch once, and an update
// that changed neither (or only added an offer to a group) refetches nothing.
TEST_F(OffersRefetch, APlacementsChangeRefetchesAndTwoChangesTogetherRefetchOnce) {
    GameSegmentationManager::Destroy(); // switches as at a first start
    GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
    OrvCore::OrvSegmentationManager& layer = *OrvCore::OrvSegmentationManager::Instance();
    Engine::MarketingKit::Reset();
    layer.AddVariable("AdvertPlacements", "None");
    layer.AddVariable("OfferVarsFieldList_live", "Group");
    layer.AddVariable("Group", "Offer_Gems");
    // The update arrives from the layer, as the marketing service's refresh delivers it.
    segmentation.AddVariablesFromGameSegmentationDataManager();
    struct Case {
        const char* what;
        const char* placements;
        const char* group;
        long fetches;
    };
    const Case cases[] = {
        {"the first update", "None", "Offer_Gems", 1},
        {"placements only", "Store:3", "Offer_Gems", 1},
        {"both together", "Store:4", "Offer_GemsWeek", 1},
        {"the same placements again", "Store:4", "Offer_GemsWeek", 0},
        {"an offer added to the group", "Store:4", "Offer_GemsWeek,Offer_Gems", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::MarketingKit::Serve("AdvertPlacements", c.placements);
        Engine::MarketingKit::Serve("Group", c.group);
        Engine::MarketingKit::RequestRefresh(nullptr);
        world.StepSeconds(float(Engine::MarketingKit::Current().answerSeconds) + 0.05f);
        journey.clear();
        layer.AreVariablesLoaded = true;
        layer.OnVariablesLoaded.Invoke();
        Step();
        ASSERT_TRUE(Testing::StepUntilServed(world, [] { return Engine::Http::PendingCount() == 0; }));
        Step();
        EXPECT_EQ(std::count(journey.begin(), journey.end(), "request offers/get_offers/"), c.fetches);
        EXPECT_EQ(Logged("home carousel offers reloaded"), c.fetches > 0);
    }
    EXPECT_EQ(segmentation.AdvertPlacements.at(QFAdsPlacementType::Store).dailyLimit, 4);
    Engine::MarketingKit::Reset();
    GameSegmentationManager::Destroy();
}

// A refetch needs the session's tables loaded, not a READY session: the start-up fetches the
// offers before READY, and a change of the offer groups after that fetch is not to be lost.
TEST_F(OffersRefetch, ARefetchWaitsForTheTablesNotForAReadySession) {
    struct Case {
        const char* what;
        bool tablesLoaded;
        long fetches;
    };
    const Case cases[] = {
        {"tables loaded, the session still fetching its currencies", true, 1},
        {"tables still loading", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sessions->state = SessionManager::States::GET_CURRENCY;
        sessions->SetLoadDataDone(c.tablesLoaded);
        ASSERT_FALSE(sessions->IsReady());
        journey.clear();
        OffersManager::UpdateOffersAndDisplays();
        Step();
        ASSERT_TRUE(Testing::StepUntilServed(world, [] { return Engine::Http::PendingCount() == 0; }));
        Step();
        EXPECT_EQ(std::count(journey.begin(), journey.end(), "request offers/get_offers/"), c.fetches);
    }
    sessions->state = SessionManager::States::READY;
    sessions->SetLoadDataDone(true);
}
