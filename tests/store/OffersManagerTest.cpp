// The offers manager's attribute push on the game clock: one push per interval, the interval
// counted again from every restart (an offer list restarts it), never two periodic pushes at once,
// and none on a return to the foreground before the session is ready; and the contents report
// of an offer whose stock was taken.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "store/offers/OffersDataManager.h"
#include "store/offers/OffersManager.h"
#include "support/FakeAnalyticsHost.h"

namespace {

class OfferAttributePush : public ::testing::Test {
protected:
    void SetUp() override {
        host.ftueComplete = true;
        analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
        auto& h = OffersDataManager::GetHooks();
        h.segmentationReady = [] { return false; };
        h.postState = [](const std::vector<std::string>&, const std::vector<bool>&) {};
        h.showBadge = [](int) {};
        h.storeUnlocked = [] { return false; };
        // One offer already seen, so that every push names it.
        OffersDataManager::Instance().SetOffers(
            Engine::Json::Parse(R"([{"OffersID": "A", "HardCurrencyPackageID": "Pack", "OfferType": "Standard", "SeenTime": 1800000000}])")
                .as_array());
        manager = Engine::GameObject::Create("OffersManager")->AddComponent<OffersManager>();
        world.Step();
        interval = OffersManager::PushIntervalSeconds();
        ASSERT_GT(interval, 1.0f);
    }
    void TearDown() override {
        OffersDataManager::Instance().SetOffers({});
        OffersDataManager::ResetHooks();
    }
    int Pushes(std::string_view attribute = "lp.offer_seen") const {
        int n = 0;
        for (const auto& [name, value] : host.profileCustoms) {
            n += name == attribute;
        }
        return n;
    }
    // Steps the game clock on by seconds, in quarter-second frames (a frame's game time is capped
    // at a third of a second).
    void Wait(float seconds) { world.StepSeconds(seconds, 0.25f); }

    Testing::FakeAnalyticsHost host;
    Engine::Testing::World world;
    QFAnalyticsManager* analytics = nullptr;
    OffersManager* manager = nullptr;
    float interval = 0;
};

TEST_F(OfferAttributePush, TakingAUnitOfStockReportsThatOffersContentsOnly) {
    OffersDataManager::Instance().SetOffers(Engine::Json::Parse(R"([
        {"OffersID": "A", "HardCurrencyPackageID": "Pack", "OfferType": "Standard", "StockQuantity": 3, "StockMax": 5},
        {"OffersID": "B", "HardCurrencyPackageID": "Pack", "OfferType": "Standard", "StockQuantity": 1, "StockMax": 5}])")
                                                .as_array());
    const auto reports = [this] {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& event : analytics->TrackedEvents()) {
            if (event.name == "offer_contents") {
                const auto* id = event.parameters.at("offer_id").Text();
                const auto quantity = event.parameters.at("quantity").Number();
                out.emplace_back(id ? *id : std::string(), quantity ? int(*quantity) : -1);
            }
        }
        return out;
    };
    const std::size_t before = reports().size();
    OffersDataManager::Instance().DecrementStock("A");
    OffersDataManager::Instance().DecrementStock("Unknown");
    const auto after = reports();
    ASSERT_EQ(after.size(), before + 1) << "one report, for the offer whose stock changed";
    EXPECT_EQ(after.back(), (std::pair<std::string, int>{"A", 2}));
}

TEST_F(OfferAttributePush, OnePushPerIntervalCountedAgainFromEachRestart) {
    manager->Start_LeanplumUserAttributePush_Process();
    const int start = Pushes();
    Wait(interval - 2);
    EXPECT_EQ(Pushes(), start);
    Wait(3);
    EXPECT_EQ(Pushes(), start + 1);
    // The push starts the next interval itself, from inside its own routine.
    Wait(interval);
    EXPECT_EQ(Pushes(), start + 2);

    // A restart halfway (an offer list came) counts a whole interval from then.
    Wait(interval / 2);
    manager->Start_LeanplumUserAttributePush_Process();
    manager->Start_LeanplumUserAttributePush_Process();
    Wait(interval / 2 + 2);
    EXPECT_EQ(Pushes(), start + 2) << "the earlier interval was dropped";
    Wait(interval / 2);
    EXPECT_EQ(Pushes(), start + 3) << "one push: two restarts run one routine";
    Wait(interval * 3);
    EXPECT_EQ(Pushes(), start + 6);
}

TEST_F(OfferAttributePush, AReturnToTheForegroundBeforeTheSessionIsReadyPushesNothing) {
    const int start = Pushes();
    manager->OnApplicationPause(true);
    manager->OnApplicationPause(false);
    EXPECT_EQ(Pushes(), start);
    Wait(interval * 2);
    EXPECT_EQ(Pushes(), start) << "nothing started a periodic push";
}

// Back in the foreground with a ready session, both attributes go out at once and the periodic
// push starts over: its next push comes a whole interval after the return, not at the old
// timer's end. Going to the background pushes nothing.
TEST_F(OfferAttributePush, AReturnToTheForegroundPushesAtOnceAndCountsTheIntervalFromThere) {
    OffersDataManager::Instance().SetOffers(
        Engine::Json::Parse(R"([{"OffersID": "A", "HardCurrencyPackageID": "Pack",
        "OfferType": "Standard", "SeenTime": 1800000000, "LastPurchaseTime": 1800000100}])")
            .as_array());
    auto* sessions = Engine::GameObject::Create("Session")->AddComponent<SessionManager>();
    sessions->session = std::make_unique<Session>();
    sessions->loginFinished = true;
    sessions->state = SessionManager::States::READY;
    ASSERT_TRUE(sessions->IsReady());
    manager->Start_LeanplumUserAttributePush_Process();
    Wait(interval / 2);
    const int seen = Pushes();
    const int purchased = Pushes("lp.offer_purchased");

    manager->OnApplicationPause(true);
    EXPECT_EQ(Pushes(), seen);
    EXPECT_EQ(Pushes("lp.offer_purchased"), purchased);
    manager->OnApplicationPause(false);
    EXPECT_EQ(Pushes(), seen + 1);
    EXPECT_EQ(Pushes("lp.offer_purchased"), purchased + 1);

    Wait(interval / 2 + 2);
    EXPECT_EQ(Pushes(), seen + 1) << "the interval running before the pause was dropped";
    Wait(interval / 2);
    EXPECT_EQ(Pushes(), seen + 2) << "one whole interval after the return";
    EXPECT_EQ(Pushes("lp.offer_purchased"), purchased + 2);
}

} // namespace
