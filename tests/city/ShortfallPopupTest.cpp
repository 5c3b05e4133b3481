// The shortfall decision and its popup: which way a cost map goes (pay now, cap notice, conversion
// offer, gems offer, automatic conversion), the conversions' pack pricing, the popup's modes, and a
// caller called back only after a bought shortfall, once, never after a refusal or a plain close.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CityTesting.h"
#include "city/CityParamsDataManager.h"
#include "city/CityUpsellPopup.h"
#include "city/jobs/LatentJob.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "home/MenusFixture.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "session/economy/EconomyFixture.h"
#include "store/StoreDataManager.h"
#include "store/offers/CashContracts.h"
#include "store/UpsellUtils.h"

namespace {

using namespace MenusTest;
using Popup = CityUpsellPopup;
using Process = CityUpsellPopup::MultiPurchaseProcess;

class Shortfall : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        EconomyTest::LoadParams(R"({"Parameter": "FirstFTUEQuest", "Value": "Q_1"})");
        Reload(StoreDataManager::Instance(), R"([
            {"PackageID": "Store_SoftCurrency_1", "Conversion": true, "Convert_Currency_From": "HardCurrency",
             "CurrencyCountFrom": 10, "Convert_Currency_To": "SoftCurrency", "CurrencyCountTo": 500},
            {"PackageID": "Conversion_HC_to_SoftCurrency_Oil", "Conversion": true,
             "Convert_Currency_From": "HardCurrency", "CurrencyCountFrom": 1, "Convert_Currency_To": "SoftCurrency_Oil",
             "CurrencyCountTo": 10},
            {"PackageID": "Pack_Gems", "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 100}])");
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "SoftCurrency_Oil"}, {"CurrencyID": "Shard_1"}])");
        RegisterScreen<Probe<1>>("bottom");
        Push("bottom");
        UpsellUtils::SendConversion = [this](const std::string& id, int amount, std::function<void(bool)> done) {
            sent.push_back(id + " " + std::to_string(amount));
            if (refuse.count(id)) {
                done(false);
                return;
            }
            // The server's answer: the gems paid, the currency bought.
            for (const auto& [row, currency, price] : prices) {
                if (row == id) {
                    SetBalance("HardCurrency", Balance("HardCurrency") - amount / price.second * price.first);
                    SetBalance(currency, Balance(currency) + amount);
                }
            }
            done(true);
        };
    }
    void TearDown() override {
        UpsellUtils::SendConversion = nullptr;
        MenusFixture::TearDown();
    }
    int Balance(const std::string& id) { return player->SaveData.ResourceData.GetCurrencyAmount(id); }
    Popup* Top() { return dynamic_cast<Popup*>(manager->TopScreen()); }
    std::string TopName() { return manager->TopScreen() ? manager->TopScreen()->m_PrefabShortName : ""; }

    struct Price {
        std::string row, currency;
        std::pair<int, int> price; // gems per pack, pack size
    };
    const std::vector<Price> prices = {{"Store_SoftCurrency_1", "SoftCurrency", {10, 500}},
                                       {"Conversion_HC_to_SoftCurrency_Oil", "SoftCurrency_Oil", {1, 10}}};
    std::vector<std::string> sent;
    std::set<std::string> refuse;
};

class ShortfallBuilders : public Shortfall {
protected:
    // A craft of 100 s with a speed-up price, 10 s after its start.
    auto PricedCraft() {
        CityTesting::LoadJobs(R"([{"id": "Priced", "t": "Craft", "secs": 100, "su": "HardCurrency:5"}])");
        Engine::DateTime::SetUtcNowSource([] { return CityTesting::At(10); });
        return CityTesting::Job("Craft", "Priced", 100);
    }
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        Reload(CityParamsDataManager::Instance(), "[]");
        QFCashContractOffers::ForPlayer().ClearOffers();
        FeatureGateDataManager::Instance().Unload();
        Shortfall::TearDown();
    }
};

TEST_F(Shortfall, ConversionsBuyTheWholeCostInPacksAndSkipGems) {
    const struct Case {
        Popup::CostMap costs;
        std::vector<std::string> steps; // currency amount
        int gems;
    } cases[] = {
        {{{"SoftCurrency", 5000}}, {"SoftCurrency 5000"}, 100},
        {{{"SoftCurrency", 4001}}, {"SoftCurrency 4500"}, 90},
        {{{"SoftCurrency", 1}}, {"SoftCurrency 500"}, 10},
        {{{"HardCurrency", 30}, {"SoftCurrency_Oil", 15}}, {"SoftCurrency_Oil 20"}, 2},
        {{{"SoftCurrency", 500}, {"SoftCurrency_Oil", 10}}, {"SoftCurrency 500", "SoftCurrency_Oil 10"}, 11},
    };
    for (const Case& c : cases) {
        const Process process(c.costs, nullptr);
        std::vector<std::string> steps;
        for (const Process::Step& step : process.multiCallbacks) {
            steps.push_back(step.currency + " " + std::to_string(step.amount));
        }
        EXPECT_EQ(steps, c.steps) << c.steps.front();
        EXPECT_EQ(process.HCCost, c.gems) << c.steps.front();
    }
}

TEST_F(Shortfall, ARefusedConversionEndsTheRunAndANewStartResumesAtIt) {
    SetBalance("HardCurrency", 300);
    int done = 0;
    auto process = std::make_shared<Process>(Popup::CostMap{{"SoftCurrency", 500}, {"SoftCurrency_Oil", 10}},
                                             [&] { ++done; });
    refuse = {"Conversion_HC_to_SoftCurrency_Oil"};
    process->Start();
    EXPECT_EQ(sent, (std::vector<std::string>{"Store_SoftCurrency_1 500", "Conversion_HC_to_SoftCurrency_Oil 10"}));
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(process->isMakingPurchases);
    EXPECT_FALSE(process->isWaitingForMultiCallback);
    EXPECT_EQ(process->mutliCallbackIndex, 1u);

    refuse.clear();
    sent.clear();
    process->Start();
    EXPECT_EQ(sent, std::vector<std::string>{"Conversion_HC_to_SoftCurrency_Oil 10"}) << "the paid step is not repeated";
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Balance("HardCurrency"), 289);

    const Process none(Popup::CostMap{{"HardCurrency", 5}}, nullptr);
    EXPECT_TRUE(none.multiCallbacks.empty());
    int empty = 0;
    std::make_shared<Process>(Popup::CostMap{}, [&] { ++empty; })->Start();
    EXPECT_EQ(empty, 1) << "no steps call back at once";
}

TEST_F(Shortfall, TheDecisionGoesOneWayByBalancesCapsAndAutoConversion) {
    const struct Case {
        const char* what;
        Popup::CostMap costs;
        int soft, gems, oilCap; // oilCap -1: none
        bool autoConvert;
        const char* expected; // "paid", "none", or the popup's mode
        int sends;
    } cases[] = {
        {"all held", {{"SoftCurrency", 100}}, 100, 0, -1, false, "paid", 0},
        {"one short soft currency", {{"SoftCurrency", 5000}}, 100, 300, -1, false, "MultiCurrency", 0},
        {"converted at once", {{"SoftCurrency", 5000}}, 100, 300, -1, true, "paid", 1},
        {"gems too few to convert", {{"SoftCurrency", 5000}}, 100, 99, -1, true, "MultiCurrency", 0},
        {"gems for conversion but not the gem part",
         {{"SoftCurrency", 5000}, {"HardCurrency", 250}}, 100, 300, -1, true, "MultiCurrency", 0},
        // Gems go through the same store check: without a row into gems, only the notice.
        {"gems alone short, no row into gems", {{"HardCurrency", 50}}, 0, 10, -1, false, "none", 0},
        {"no conversion row", {{"Shard_1", 5}}, 0, 300, -1, true, "none", 0},
        {"over the cap", {{"SoftCurrency_Oil", 500}}, 0, 300, 100, true, "OverLimit", 0},
        {"a zero cost in a capped currency", {{"SoftCurrency_Oil", 0}}, 0, 0, 0, false, "paid", 0},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4 && TopName() != "bottom"; ++i) {
            manager->TopScreen()->CloseScreen();
            Settle();
        }
        ASSERT_EQ(TopName(), "bottom") << c.what;
        SetBalance("SoftCurrency", c.soft);
        SetBalance("HardCurrency", c.gems);
        auto inventory = player->SaveData.ResourceData.CurrencyInventory();
        inventory.erase(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX);
        player->SaveData.ResourceData.SetCurrencyInventory(inventory);
        if (c.oilCap >= 0) {
            SetBalance(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX, c.oilCap);
        }
        sent.clear();
        int paid = 0;
        Popup::AttemptPurchase([&] { ++paid; }, c.costs, false, 0, c.autoConvert);
        Settle();
        std::string outcome = paid ? "paid" : "none";
        if (Popup* popup = Top()) {
            outcome = Popup::ModeName(popup->purchaseType);
        } else if (TopName() != "bottom") {
            outcome = TopName();
        }
        EXPECT_EQ(outcome, c.expected) << c.what;
        EXPECT_EQ(paid, outcome == "paid" ? 1 : 0) << c.what;
        EXPECT_EQ(static_cast<int>(sent.size()), c.sends) << c.what;
    }
}

TEST_F(Shortfall, ShortCurrenciesAreBoughtAndListedInTheCallersOrder) {
    // Oil is listed first although its id sorts after the soft currency's.
    const Popup::CostMap costs = {{"SoftCurrency_Oil", 10}, {"SoftCurrency", 500}};
    SetBalance("SoftCurrency", 0);
    SetBalance("HardCurrency", 300);
    const Process process(costs, nullptr);
    ASSERT_EQ(process.multiCallbacks.size(), 2u);
    EXPECT_EQ(process.multiCallbacks.front().currency, "SoftCurrency_Oil");

    Popup::AttemptPurchase([] {}, costs, false, 0, false);
    Settle();
    Popup* popup = Top();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->purchaseType, Popup::PurchaseType::MultiCurrency);
    const std::string lines = popup->val_Items->text();
    ASSERT_NE(lines.find(" x10"), std::string::npos) << lines;
    ASSERT_NE(lines.find(" x500"), std::string::npos) << lines;
    EXPECT_LT(lines.find(" x10"), lines.find(" x500")) << lines;
    popup->CloseScreen();
    Settle();

    int paid = 0;
    Popup::AttemptPurchase([&] { ++paid; }, costs, false, 0, true);
    Settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"Conversion_HC_to_SoftCurrency_Oil 10", "Store_SoftCurrency_1 500"}));
    EXPECT_EQ(paid, 1);

    // Two currencies over their caps: the one listed first is the one asked about.
    SetBalance(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX, 5);
    SetBalance(std::string("SoftCurrency") + QFResourceData::CAPACITY_SUFFIX, 5);
    SetBalance("SoftCurrency_Oil", 0);
    SetBalance("SoftCurrency", 0);
    Popup::AttemptPurchase([] {}, costs, false, 0, false);
    Settle();
    popup = Top();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->purchaseType, Popup::PurchaseType::OverLimit);
    EXPECT_EQ(popup->InfoParam->TryGet<std::string>(Popup::infoOverLimitID), "SoftCurrency_Oil");
}

TEST_F(Shortfall, TheMultiCurrencyPopupBuysThenClosesAndCallsBackOnce) {
    SetBalance("SoftCurrency", 1000);
    SetBalance("HardCurrency", 300);
    int paid = 0;
    Popup::AttemptPurchase([&] { ++paid; }, {{"SoftCurrency", 5000}});
    Settle();
    Popup* popup = Top();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->purchaseType, Popup::PurchaseType::MultiCurrency);
    EXPECT_EQ(popup->purchaseCurrency, "HardCurrency");
    EXPECT_EQ(popup->purchaseCurrencyCost, 100) << "the whole cost is bought, not the difference";

    refuse = {"Store_SoftCurrency_1"};
    popup->OnClickPurchase();
    Settle();
    EXPECT_EQ(Top(), popup) << "a refused conversion leaves the popup open";
    EXPECT_EQ(paid, 0);

    refuse.clear();
    popup->OnClickPurchase();
    Frames(3);
    Settle();
    EXPECT_EQ(TopName(), "bottom");
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Balance("HardCurrency"), 200);
    EXPECT_EQ(Balance("SoftCurrency"), 6000) << "the caller pays, not the popup";
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(Shortfall, ClosingWithoutBuyingAndTheCapNoticeNeverCallBack) {
    SetBalance("HardCurrency", 300);
    int paid = 0;
    Popup::AttemptPurchase([&] { ++paid; }, {{"SoftCurrency", 5000}});
    Settle();
    ASSERT_NE(Top(), nullptr);
    Top()->CloseScreen();
    Settle();
    EXPECT_EQ(TopName(), "bottom");

    SetBalance(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX, 100);
    Popup::AttemptPurchase([&] { ++paid; }, {{"SoftCurrency_Oil", 500}});
    Settle();
    ASSERT_NE(Top(), nullptr);
    EXPECT_FALSE(Top()->PurchaseButton->gameObject()->activeSelf());
    Top()->OnClickPurchase();
    Top()->OnClickRoute();
    Settle();
    EXPECT_EQ(TopName(), "bottom");
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(sent.empty());
}

// The cap notice tells the capped currency's amount over its cap; the part cache's notice (the
// crafting screens raise it with no amount) counts the owned parts over the cache's space and
// leads to the parts roster, with the way to raise the space beside it.
TEST_F(Shortfall, TheCapNoticeCountsTheCappedThingAndThePartCacheLeadsToTheParts) {
    SetBalance(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX, 100);
    auto& resources = player->SaveData.ResourceData;
    resources.SetWeaponInventorySpace(2);
    for (const char* uid : {"p1", "p2", "p3"}) {
        resources.Weapons.emplace_back(uid, nullptr);
    }
    const struct Case {
        const char* id;
        int amount;
        const char* message;
        std::string counter;
        const char* route;
        bool expand;
    } cases[] = {
        {"SoftCurrency_Oil", 500, "!!CITY_OVERLIMIT_OIL_DESC", "<color=#D02626>500</color> / 100", "!!CONTINUE", false},
        {Popup::infoOverLimitIDCrew, -1, "!!CITY_OVERLIMIT_CREW_DESC", "<color=#D02626>3</color> / 2",
         "!!NAV_TITLE_MANAGE_WEAPON", true},
    };
    for (const Case& c : cases) {
        int called = 0;
        Popup::RaiseUpsellOverLimitPopup(c.id, c.amount, [&] { ++called; });
        Settle();
        Popup* popup = Top();
        ASSERT_NE(popup, nullptr) << c.id;
        EXPECT_EQ(popup->purchaseType, Popup::PurchaseType::OverLimit) << c.id;
        EXPECT_EQ(popup->val_UpsellMessage->text(), OrvCore::OrvLocalization::Get(c.message)) << c.id;
        EXPECT_EQ(popup->val_OverLimitCounter->text(), c.counter) << c.id;
        EXPECT_EQ(popup->RouteButton->gameObject()->GetComponentInChildren<Engine::TextLabel>()->text(),
                  OrvCore::OrvLocalization::Get(c.route))
            << c.id;
        EXPECT_EQ(popup->ExpandInventoryButton->gameObject()->activeSelf(), c.expand) << c.id;
        EXPECT_FALSE(popup->PurchaseButton->gameObject()->activeSelf()) << c.id;
        popup->OnClickRoute();
        Settle();
        EXPECT_EQ(TopName(), "bottom") << c.id;
        EXPECT_EQ(called, 0) << "a cap notice never calls back";
    }

    // The part cache's way out: back, then the walk to the parts roster; its expand button asks
    // the roster's way to raise the space.
    auto* links = Engine::GameObject::Create("DeepLinks")->AddComponent<DeepLinkManager>();
    int raised = 0;
    Popup::IncreaseCapHook() = [&] { ++raised; };
    Popup::RaiseUpsellOverLimitPopup(Popup::infoOverLimitIDCrew, -1, [] {});
    Settle();
    ASSERT_NE(Top(), nullptr);
    Top()->OnTapIncreaseCap();
    EXPECT_EQ(raised, 1);
    Top()->OnClickRoute();
    EXPECT_EQ(links->jumpLog, std::vector<std::string>{"walk shaded Roster_Weapons"});
    Popup::IncreaseCapHook() = nullptr;
    Engine::Object::DestroyImmediate(links->gameObject());
    Settle();
    EXPECT_EQ(TopName(), "bottom");
}

TEST_F(Shortfall, TooFewGemsOnBuyOffersGemsAndMissingParametersOpenAnEmptyPopup) {
    SetBalance("HardCurrency", 20);
    Popup::AttemptPurchase([] {}, {{"SoftCurrency", 5000}});
    Settle();
    Popup* popup = Top();
    ASSERT_NE(popup, nullptr);
    popup->OnClickPurchase();
    Settle();
    EXPECT_EQ(TopName(), "frontEnd_store_pack_popup") << "gems are offered by the store's pack offer";
    EXPECT_TRUE(sent.empty());
    manager->TopScreen()->CloseScreen();
    Settle();

    SetBalance("SoftCurrency", 0);
    Push(Popup::kScreenName, std::make_shared<UIScreen::ScreenInfo>());
    ASSERT_NE(Top(), nullptr);
    EXPECT_FALSE(Top()->validData) << "Upsell Data is Invalid";
    Top()->OnClickPurchase();
    Settle();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Balance("SoftCurrency"), 0);
}

TEST_F(ShortfallBuilders, AJobWithoutASpeedUpPriceOrTimeLeftCallsBackWithoutSending) {
    CityTesting::LoadJobs(R"([{"id": "Plain", "t": "Craft", "secs": 100},
                             {"id": "Priced", "t": "Craft", "secs": 100, "su": "HardCurrency:5"}])");
    const struct Case {
        const char* row;
        int secondsIn; // after the job's start
        bool tapFinish;
    } cases[] = {
        {"Plain", 10, true},    // no price: the finish offers nothing and sends nothing
        {"Priced", 100, false}, // nothing left: the bar completes and closes by itself at once
    };
    for (const Case& c : cases) {
        const Engine::DateTime now = CityTesting::At(c.secondsIn);
        Engine::DateTime::SetUtcNowSource([now] { return now; });
        auto job = CityTesting::Job("Craft", c.row, 100);
        int called = 0;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Popup::infoBusyBuilder, true);
        info->Add(Popup::infoLatentJobData, job.get());
        info->Add(Popup::infoCallback, Popup::Callback([&] { ++called; }));
        Push(Popup::kScreenName, info);
        if (c.tapFinish) {
            Popup* popup = Top();
            ASSERT_NE(popup, nullptr) << c.row;
            EXPECT_EQ(popup->purchaseType, Popup::PurchaseType::BuildersBusy);
            EXPECT_FALSE(popup->PurchaseButton->gameObject()->activeSelf()) << "no price, no finish button";
            EXPECT_EQ(called, 0);
            popup->OnClickPurchase();
        }
        Settle();
        Frames(3);
        EXPECT_EQ(TopName(), "bottom") << c.row;
        EXPECT_EQ(called, 1) << c.row;
        EXPECT_TRUE(sent.empty());
        Engine::DateTime::SetUtcNowSource(nullptr);
    }
}

// The running job's bar counts down in hours, minutes and seconds and fills with the time gone;
// its finish price is read every frame, so a job that turns free near its end finishes on the
// purchase button for nothing.
TEST_F(ShortfallBuilders, TheRunningJobsCountdownFillsAndItsPriceTurnsFree) {
    auto job = PricedCraft();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Popup::infoBusyBuilder, true);
    info->Add(Popup::infoLatentJobData, job.get());
    info->Add(Popup::infoCallback, Popup::Callback([] {}));
    Push(Popup::kScreenName, info);
    Frames(1);
    Popup* popup = Top();
    ASSERT_NE(popup, nullptr);
    const float left = popup->progressCurrentTime;
    EXPECT_GT(left, 89.0f);
    EXPECT_LT(left, 90.0f);
    EXPECT_EQ(popup->val_progTimer->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(int(left)));
    const float track = popup->progBarTrackRect->sizeDelta().x;
    ASSERT_GT(track, 0.0f);
    EXPECT_NEAR(popup->progBarFillRect->sizeDelta().x, track * (1.0f - left / 100.0f), 0.01f);
    EXPECT_EQ(popup->PurchaseButton->gameObject()->GetComponentInChildren<Engine::TextLabel>()->text(),
              OrvCore::OrvLocalization::Get("!!BUTTON_FINISH"));
    EXPECT_FALSE(popup->isFinishOnPurchase);
    EXPECT_NE(popup->val_Price->text(), OrvCore::OrvLocalization::Get("!!FREE")) << "90 s of 100 cost 4 gems";

    job->SpeedUpFreeThreshold = 120; // the last two minutes are free
    Frames(1);
    EXPECT_EQ(popup->val_Price->text(), OrvCore::OrvLocalization::Get("!!FREE"));
    EXPECT_TRUE(popup->isFinishOnPurchase);
    popup->CloseScreen();
    Settle();
}

// With every builder busy, the popup also offers builder time for the new job when the city's
// construction thresholds offer a conversion for a job of that length: gems converted into the
// worker currency, whole minutes; the conversion answered, it closes and calls back once.
TEST_F(ShortfallBuilders, BuilderTimeIsBoughtForTheNewJobsSecondsAndCallsBackOnce) {
    Reload(StoreDataManager::Instance(), R"([
        {"PackageID": "Conversion_HC_to_CityWorker", "Conversion": true, "Convert_Currency_From": "HardCurrency",
         "CurrencyCountFrom": 1, "Convert_Currency_To": "CityWorker", "CurrencyCountTo": 60}])");
    Reload(CityParamsDataManager::Instance(), R"([
        {"id": "UpsellConstructionThreshold_1", "v": "60"}, {"id": "UpsellConstructionData_1", "v": "Conversion"},
        {"id": "UpsellConstructionThreshold_2", "v": "1000"}, {"id": "UpsellConstructionData_2", "v": "CashContract:C1"}])");
    SetBalance("HardCurrency", 100);
    auto job = PricedCraft();
    const struct Case {
        const char* what;
        int newJobTime;
        bool builderInfo;
        bool offered;
        const char* sent;
    } cases[] = {
        {"no job time", 0, false, false, ""},
        {"shorter than every threshold", 59, false, false, ""},
        {"a conversion offer", 290, false, true, "Conversion_HC_to_CityWorker 300"},
        {"raised from a purchase, with the builders' texts", 290, true, true, "Conversion_HC_to_CityWorker 300"},
        {"a contract offer is no conversion", 1200, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        journey.clear();
        int called = 0;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Popup::infoBusyBuilder, true);
        info->Add(Popup::infoBuilderInfo, c.builderInfo);
        info->Add(Popup::infoLatentJobData, job.get());
        info->Add(Popup::infoNewJobTime, c.newJobTime);
        info->Add(Popup::infoCallback, Popup::Callback([&] { ++called; }));
        Push(Popup::kScreenName, info);
        Settle();
        Popup* popup = Top();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->RouteButton->gameObject()->activeSelf(), c.offered);
        if (!c.offered) {
            popup->CloseScreen();
            Settle();
            continue;
        }
        popup->OnClickRoute();
        Settle();
        Frames(3);
        EXPECT_EQ(sent, std::vector<std::string>{c.sent});
        EXPECT_EQ(JourneyWith("upsell bought "), std::vector<std::string>{"upsell bought CityWorker 300 for 5 HardCurrency"});
        EXPECT_EQ(TopName(), "bottom");
        EXPECT_EQ(called, 1);
    }
}

// A threshold that names a cash contract offers that contract, while the gate is on and the
// player is offered it, instead of builder time.
TEST_F(ShortfallBuilders, AContractThresholdOffersTheContractThePlayerIsOffered) {
    Reload(CityParamsDataManager::Instance(), R"([
        {"id": "UpsellConstructionThreshold_1", "v": "60"}, {"id": "UpsellConstructionData_1", "v": "CashContract:C1"}])");
    auto job = PricedCraft();
    const struct Case {
        const char* what;
        bool gate;
        const char* offered;
        bool shown;
    } cases[] = {
        {"the contract offered", true, "C1", true},
        {"the gate off", false, "C1", false},
        {"another contract offered", true, "C2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reload(FeatureGateDataManager::Instance(),
               std::string(R"([{"id": "gate_hc_contract", "a": )") + (c.gate ? "true" : "false") + "}]");
        QFCashContractOffers::ForPlayer().ClearOffers();
        QFCashContractOffers::ForPlayer().validOffers.push_back({c.offered});
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Popup::infoBusyBuilder, true);
        info->Add(Popup::infoLatentJobData, job.get());
        info->Add(Popup::infoNewJobTime, 600);
        Push(Popup::kScreenName, info);
        Settle();
        Popup* popup = Top();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->WorkerCashContractRoot->activeSelf(), c.shown);
        EXPECT_FALSE(popup->RouteButton->gameObject()->activeSelf()) << "no builder time beside a contract";
        popup->CloseScreen();
        Settle();
    }
}

} // namespace
