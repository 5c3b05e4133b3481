// A conversion from the store's Gold tab against the devserver: the tile's tap opens the
// confirmation, "BUY" sends the conversion, the server converts, and both the bus's handling of
// the reply (the completed-proposal report) and the store's rebuild run. A conversion the store
// could not send leaves nothing behind that takes another screen's reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/UiTesting.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "session/economy/CurrencyManager.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreMain.h"
#include "store/StoreTiles.h"
#include "support/FakeAnalyticsHost.h"
#include "support/TestDevserver.h"

namespace {

// The sample data's conversion, so that the server knows the package.
const char* kRows = R"([
  {"PackageID": "Store_SoftCurrency_1", "Name": "Coins", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 10, "CurrencyCountTo": 500}
])";

class StoreConversionRoad : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
    void SetUp() override {
        StoreFixture::SetUp();
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        Engine::GameObject::Create("Currency", root->transform())->AddComponent<CurrencyManager>();
        Session* session = sessions->session.get();
        std::optional<bool> logged;
        session->Auth().AuthUser(
            *session, [&](const Engine::Json::Object* dict, int) { logged = dict != nullptr; },
            "device-store-convert", "", "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return logged.has_value(); }));
        ASSERT_TRUE(*logged);
        host.ftueComplete = true;
        analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
        SetBalance("HardCurrency", 50);
    }
    void TearDown() override {
        HXServer::Forget(sessions->session.get());
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        StoreFixture::TearDown();
    }
    // The completed-proposal reports of the conversion row, as their positions.
    std::vector<std::string> Completed() const {
        std::vector<std::string> positions;
        for (const auto& event : analytics->TrackedEvents()) {
            const auto& keys = event.parameters;
            if (keys.Has("action") && keys.at("action").ToText() == "complete" && keys.Has("proposal_id") &&
                keys.at("proposal_id").ToText() == "Store_SoftCurrency_1") {
                positions.push_back(keys.Has("position") ? keys.at("position").ToText() : "-");
            }
        }
        return positions;
    }
    void WaitServed() {
        ASSERT_TRUE(Testing::StepUntilServed(
            world, [&] { return Engine::Http::PendingCount() == 0 && !bus->IsBlocked(); }));
        Step();
    }
    // Taps the Gold tab's conversion tile and the confirmation's buy button.
    void TapAndConfirm(StoreMain* store) {
        auto* tile = dynamic_cast<StoreGoldTile*>(store->TabTiles(StoreMain::TabType::Gold).at(0));
        ASSERT_TRUE(tile);
        ASSERT_TRUE(Engine::Testing::Tap(tile->ButtonBuyOffer->gameObject()));
        Step();
        auto* modal = manager->TryGetScreen<StoreConfirmModals>();
        ASSERT_TRUE(modal);
        modal->OnClickGoldBuy();
    }
    long Sent() const {
        return std::count(journey.begin(), journey.end(), "request qf_userdata/convert_user_currency/");
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    Testing::FakeAnalyticsHost host;
    OrvCore::KQMultiplayer* bus = nullptr;
    QFAnalyticsManager* analytics = nullptr;
};

} // namespace

TEST_F(StoreConversionRoad, TheServersConversionIsReportedOnceAndRebuildsTheTab) {
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    Engine::Ref<StoreTile> before(store->TabTiles(StoreMain::TabType::Gold).at(0));
    TapAndConfirm(store);
    ASSERT_FALSE(HasFatalFailure());
    WaitServed();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Sent(), 1);
    EXPECT_EQ(std::count(journey.begin(), journey.end(), "store convert Store_SoftCurrency_1 ok"), 1);
    EXPECT_EQ(Completed().size(), 1u) << "the bus's handler of the reply still runs";
    EXPECT_FALSE(before) << "the tab was rebuilt";
    EXPECT_EQ(store->TabTiles(StoreMain::TabType::Gold).size(), 1u);
}

// Without a session nothing goes out; a later conversion of another screen is its own: the store
// neither takes its reply nor rebuilds for it, and its report is made.
TEST_F(StoreConversionRoad, AConversionThatCouldNotGoOutLeavesOtherScreensRepliesAlone) {
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    std::unique_ptr<Session> held = std::move(sessions->session);
    TapAndConfirm(store);
    ASSERT_FALSE(HasFatalFailure());
    Step();
    sessions->session = std::move(held);
    EXPECT_EQ(Sent(), 0);

    std::optional<bool> converted;
    CurrencyManager::Instance()->ConvertCurrency(
        "Store_SoftCurrency_1", [&](bool ok, const Engine::Json::Object*) { converted = ok; }, 0);
    WaitServed();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(converted.has_value());
    EXPECT_TRUE(*converted);
    EXPECT_EQ(std::count_if(journey.begin(), journey.end(),
                            [](const std::string& l) { return l.rfind("store convert ", 0) == 0; }),
              0);
    EXPECT_EQ(Completed().size(), 1u);
}
