// The shortfall decision and its popup: which way a cost map goes (pay now, cap notice, conversion
// offer, gems offer, automatic conversion), the conversions' pack pricing, the popup's modes, and a
// caller called back only after a bought shortfall, once, never after a refusal or a plain close.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CityTesting.h"
#include "city/CityFeature.h"
#include "city/CityParamsDataManager.h"
#include "city/CityUpsellPopup.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/LatentJob.h"
#include "city/jobs/Slotter.h"
#include "core/MainThread.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "crew/boosts/BoostEventCalendar.h"
#include "crew/calendar/EventCalendar.h"
#include "engine/objects/Resources.h"
#include "events/PlayerEventCalendarFeature.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "home/MenusFixture.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyFixture.h"
#include "session/tiles/ItemTileScript.h"
#include "store/StoreDataManager.h"
#include "store/StorePackOfferPopup.h"
#include "store/UpsellUtils.h"
#include "store/offers/CashContracts.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using namespace MenusTest;
using Popup = CityUpsellPopup;
using Process = CityUpsellPopup::MultiPurchaseProcess;

class Shortfall : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        EconomyTest::LoadParams(R"({"Parameter": "FirstFTUEQuest", "Value": "Q_1"})");
        // The pack prices here, 500 soft currency for 10 gems and 10 oil for 1 gem, are repeated
        // in `prices`, from which the fake server settles. Change both together, or the balances
        // after a conversion no longer fit the price the popup showed. Pack_Gems has no Conversion
        // flag and no currency to convert from.
        Reload(StoreDataManager::Instance(), R"([
            {"PackageID": "Store_SoftCurrency_1", "Conversion": true, "Convert_Currency_From": "HardCurrency",
             "CurrencyCountFrom": 10, "Convert_Currency_To": "SoftCurrency", "CurrencyCountTo": 500},
            {"PackageID": "Conversion_HC_to_SoftCurrency_Oil", "Conversion": true,
             "Convert_Currency_From": "HardCurrency", "CurrencyCountFrom": 1, "Convert_Currency_To": "SoftCurrency_Oil",
             "CurrencyCountTo": 10},
            {"PackageID": "Pack_Gems", "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 100}])");
        // Shard_1 is a known currency that no store row leads to, which is what the cases without
        // a conversion rely on.
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "SoftCurrency_Oil"}, {"CurrencyID": "Shard_1"}])");
        // This plain screen stays under everything the tests open, so TopName() being "bottom"
        // means that no popup or offer is left.
        RegisterScreen<Probe<1>>("bottom");
        Push("bottom");
        // The reply comes inside the call, so a test sees the outcome of a conversion without
        // waiting for it. The hook is static and captures the fixture, which is why TearDown has
        // to clear it.
        UpsellUtils::SendConversion = [this](const std::string& id, int amount, std::function<void(bool)> done) {
            // The request is recorded before the refusal is looked up, so refused attempts count
            // in `sent` as well.
            sent.push_back(id + " " + std::to_string(amount));
            if (refuse.count(id)) {
                done(false);
                return;
            }
            // The server's answer: the gems paid, the currency bought.
            for (const auto& [row, currency, price] : prices) {
                // A row that is not in `prices` matches nothing here: it is still answered with
                // success, but no balance moves. The builder time test depends on this, as its
                // worker conversion leaves the gems at 100 from one case to the next.
                if (row == id) {
                    // Dividing first is exact because the amounts arrive as whole packs: 5000 soft
                    // currency is 5000 / 500 * 10 = 100 gems, and 20 oil is 20 / 10 * 1 = 2 gems.
                    SetBalance("HardCurrency", Balance("HardCurrency") - amount / price.second * price.first);
                    SetBalance(currency, Balance(currency) + amount);
                }
            }
            // The balances are settled before the reply, so whatever the reply sets off already
            // sees the bought currency.
            done(true);
        };
    }
    void TearDown() override {
        // Cleared before the base fixture goes down, because the lambda holds `this` and would
        // outlive the test in a static member.
        UpsellUtils::SendConversion = nullptr;
        MenusFixture::TearDown();
    }
    int Balance(const std::string& id) { return player->SaveData.ResourceData.GetCurrencyAmount(id); }
    // Null when there is no top screen and also when the top one is another kind of screen, such
    // as the store's gem offer. Tests that expect that offer therefore compare TopName() instead.
    Popup* Top() { return dynamic_cast<Popup*>(manager->TopScreen()); }
    std::string TopName() { return manager->TopScreen() ? manager->TopScreen()->m_PrefabShortName : ""; }

    struct Price {
        std::string row, currency;
        std::pair<int, int> price; // gems per pack, pack size
    };
    const std::vector<Price> prices = {{"Store_SoftCurrency_1", "SoftCurrency", {10, 500}},
                                       {"Conversion_HC_to_SoftCurrency_Oil", "SoftCurrency_Oil", {1, 10}}};
    // One entry for each conversion request, as "row amount", in the order they were made.
    std::vector<std::string> sent;
    // Store rows whose conversion is answered with false, without any change to the balances.
    // Tests fill and clear it between taps to play a refusal followed by a success.
    std::set<std::string> refuse;
};

// Adds what the busy-builder tests change outside the player: the clock, the city parameters, the
// contract offers and the feature gates.
class ShortfallBuilders : public Shortfall {
protected:
    // A craft of 100 s with a speed-up price, 10 s after its start.
    auto PricedCraft() {
        CityTesting::LoadJobs(R"([{"id": "Priced", "t": "Craft", "secs": 100, "su": "HardCurrency:5"}])");
        // The clock stands still at 10 s, so 90 of the job's 100 seconds are left however many
        // frames a test runs.
        Engine::DateTime::SetUtcNowSource([] { return CityTesting::At(10); });
        return CityTesting::Job("Craft", "Priced", 100);
    }
    // The clock source and these managers are shared by the whole process, so what a test put in
    // them would reach the next one. They are reset before the base fixture takes the player and
    // screens down.
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        Reload(CityParamsDataManager::Instance(), "[]");
        QFCashContractOffers::ForPlayer().ClearOffers();
        FeatureGateDataManager::Instance().Unload();
        Shortfall::TearDown();
    }
};

// Each cost is rounded up to whole packs. 4001 soft currency needs nine packs of 500, so 4500 are
// bought for 90 gems, and a cost of 1 still takes a full pack for 10. A gem cost gives no step and
// is not part of HCCost: 30 gems with 15 oil comes to two oil packs and 2 gems.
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
        // The null callback is fine here because this process is only read and never started.
        const Process process(c.costs, nullptr);
        std::vector<std::string> steps;
        for (const Process::Step& step : process.multiCallbacks) {
            steps.push_back(step.currency + " " + std::to_string(step.amount));
        }
        EXPECT_EQ(steps, c.steps) << c.steps.front();
        EXPECT_EQ(process.HCCost, c.gems) << c.steps.front();
    }
}

// A run keeps its place in `mutliCallbackIndex`. The soft currency step succeeds and moves it to
// 1, the oil step is refused and leaves it there, and a second Start goes on from that step, so
// the player does not pay for the first one twice.
TEST_F(Shortfall, ARefusedConversionEndsTheRunAndANewStartResumesAtIt) {
    SetBalance("HardCurrency", 300);
    int done = 0;
    // A process that gets started is held by a shared_ptr throughout these tests, while those that
    // are only inspected are plain locals. The run has to be able to keep itself alive while it
    // waits for a reply.
    auto process = std::make_shared<Process>(Popup::CostMap{{"SoftCurrency", 500}, {"SoftCurrency_Oil", 10}},
                                             [&] { ++done; });
    refuse = {"Conversion_HC_to_SoftCurrency_Oil"};
    process->Start();
    // With no MainThread object created in this test, both steps run inside Start. The refused oil
    // request is listed because the fake server records before it refuses.
    EXPECT_EQ(sent, (std::vector<std::string>{"Store_SoftCurrency_1 500", "Conversion_HC_to_SoftCurrency_Oil 10"}));
    EXPECT_EQ(done, 0);
    // A refusal has to lower both flags and leave the index on the refused step, since the same
    // object is started again below.
    EXPECT_FALSE(process->isMakingPurchases);
    EXPECT_FALSE(process->isWaitingForMultiCallback);
    EXPECT_EQ(process->mutliCallbackIndex, 1u);

    refuse.clear();
    sent.clear();
    process->Start();
    EXPECT_EQ(sent, std::vector<std::string>{"Conversion_HC_to_SoftCurrency_Oil 10"}) << "the paid step is not repeated";
    EXPECT_EQ(done, 1);
    // 300 gems less 10 for the soft currency and 1 for the oil. The refused attempt cost nothing,
    // and the resumed run did not pay the 10 again.
    EXPECT_EQ(Balance("HardCurrency"), 289);

    // Gems are what the conversions are paid with, so a cost in gems alone leaves nothing to
    // convert.
    const Process none(Popup::CostMap{{"HardCurrency", 5}}, nullptr);
    EXPECT_TRUE(none.multiCallbacks.empty());
    int empty = 0;
    // An empty cost map counts as a finished run: the callback fires within Start, with no request
    // made.
    std::make_shared<Process>(Popup::CostMap{}, [&] { ++empty; })->Start();
    EXPECT_EQ(empty, 1) << "no steps call back at once";
}

// With these prices 5000 soft currency costs 100 gems. So 300 gems allow the automatic conversion
// and 99 do not, and a further gem cost of 250 raises the need to 350, more than the 300 held,
// which brings the popup instead of a conversion that would leave the gem part unpaid.
TEST_F(Shortfall, TheDecisionGoesOneWayByBalancesCapsAndAutoConversion) {
    const struct Case {
        const char* what;
        Popup::CostMap costs;
        int soft, gems, oilCap; // oilCap -1: none
        bool autoConvert;
        const char* expected; // "paid", "none", or the popup's mode
        // How many conversion requests are expected. Only the automatic conversion makes one, as
        // opening a popup must not buy anything.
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
        // Closes whatever the case before left open. The count of four bounds the loop, so a
        // screen that refuses to close fails the assertion below instead of hanging the test.
        for (int i = 0; i < 4 && TopName() != "bottom"; ++i) {
            manager->TopScreen()->CloseScreen();
            Settle();
        }
        ASSERT_EQ(TopName(), "bottom") << c.what;
        SetBalance("SoftCurrency", c.soft);
        SetBalance("HardCurrency", c.gems);
        auto inventory = player->SaveData.ResourceData.CurrencyInventory();
        // A cap is stored as a currency entry under the id plus the suffix, and a missing entry is
        // different from zero: missing means no cap, zero is a real cap. The entry from an earlier
        // case therefore has to be erased, not set to 0.
        inventory.erase(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX);
        player->SaveData.ResourceData.SetCurrencyInventory(inventory);
        if (c.oilCap >= 0) {
            SetBalance(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX, c.oilCap);
        }
        sent.clear();
        int paid = 0;
        // The false and 0 say that no builder is needed and that there is no job time, so the
        // balances, caps and store rows alone decide.
        Popup::AttemptPurchase([&] { ++paid; }, c.costs, false, 0, c.autoConvert);
        Settle();
        std::string outcome = paid ? "paid" : "none";
        // An open popup wins over "paid" in the outcome, so a callback that fires while a popup is
        // also open shows up as the popup's mode and then fails the count below.
        if (Popup* popup = Top()) {
            outcome = Popup::ModeName(popup->purchaseType);
        } else if (TopName() != "bottom") {
            outcome = TopName();
        }
        EXPECT_EQ(outcome, c.expected) << c.what;
        // The callback has to fire once when the outcome is "paid" and not at all otherwise, so
        // this also catches a double call.
        EXPECT_EQ(paid, outcome == "paid" ? 1 : 0) << c.what;
        EXPECT_EQ(static_cast<int>(sent.size()), c.sends) << c.what;
    }
}

// CostMap keeps the order in which the caller lists the currencies, and the steps, the popup's
// text and the cap check must all follow it. A container sorted by id would put the soft currency
// first.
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
    // The lines are told apart by their amounts, not by currency names, so the check does not
    // depend on how the names are localized.
    ASSERT_NE(lines.find(" x10"), std::string::npos) << lines;
    ASSERT_NE(lines.find(" x500"), std::string::npos) << lines;
    EXPECT_LT(lines.find(" x10"), lines.find(" x500")) << lines;
    popup->CloseScreen();
    Settle();

    int paid = 0;
    // Now with automatic conversion: the 300 gems cover the 11 needed, so the same costs are
    // bought without a popup and in the listed order.
    Popup::AttemptPurchase([&] { ++paid; }, costs, false, 0, true);
    Settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"Conversion_HC_to_SoftCurrency_Oil 10", "Store_SoftCurrency_1 500"}));
    EXPECT_EQ(paid, 1);

    // Two currencies over their caps: the one listed first is the one asked about.
    SetBalance(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX, 5);
    // Both caps of 5 lie below the costs of 10 and 500, so either currency alone would raise the
    // notice.
    SetBalance(std::string("SoftCurrency") + QFResourceData::CAPACITY_SUFFIX, 5);
    // The automatic run above filled both balances, so they are emptied to make the same costs
    // short again.
    SetBalance("SoftCurrency_Oil", 0);
    SetBalance("SoftCurrency", 0);
    Popup::AttemptPurchase([] {}, costs, false, 0, false);
    Settle();
    popup = Top();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->purchaseType, Popup::PurchaseType::OverLimit);
    EXPECT_EQ(popup->InfoParam->TryGet<std::string>(Popup::infoOverLimitID), "SoftCurrency_Oil");
}

// Follows one popup through a refused purchase and a successful one. The conversion comes first,
// then the popup closes, and only then may the caller's callback run, since the caller is the one
// that takes the price.
TEST_F(Shortfall, TheMultiCurrencyPopupBuysThenClosesAndCallsBackOnce) {
    // With 1000 held, only 4000 of the 5000 are missing. Buying the difference would cost 80 gems,
    // buying the whole cost takes 100, so the figures below tell the two apart.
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

    // The refusal must leave the popup able to try again, because the next tap goes to this same
    // object.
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
    // 300 less the 100 for the accepted conversion; the refused one took nothing.
    EXPECT_EQ(Balance("HardCurrency"), 200);
    // The 1000 held plus the 5000 bought. The popup does not deduct the cost, so a caller has to
    // do that in its callback.
    EXPECT_EQ(Balance("SoftCurrency"), 6000) << "the caller pays, not the popup";
    // One refused and one accepted request.
    EXPECT_EQ(sent.size(), 2u);
}

// Both popups share the counter `paid`, so the zero at the end covers a plain close and the cap
// notice alike.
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
    // The handler is called directly although its button is hidden, to show that the cap notice
    // buys nothing even if a tap reaches it. The route call after it is what closes the notice.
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
    // Three entries against a space of two put the cache over its limit. The notice needs only
    // their number, so nothing but an id is given for each.
    resources.SetWeaponInventorySpace(2);
    for (const char* uid : {"p1", "p2", "p3"}) {
        resources.Weapons.emplace_back(uid, nullptr);
    }
    const struct Case {
        const char* id;
        // -1 stands for no amount, which is how the part cache notice is raised.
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
        // A callback is passed in even though the notice must not use it, so that `called` can
        // prove it stays unused.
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
    // The hook is shared state and captures the local `raised` by reference, so it has to be
    // emptied before this function returns.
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

// Two ways in which Buy must send no conversion: 20 gems against a price of 100 lead to the
// store's gem offer, and a popup opened without parameters has nothing to buy.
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
    // An empty ScreenInfo has none of the keys the popup reads to choose its mode. It must still
    // open, mark its data as invalid, and ignore the purchase tap.
    Push(Popup::kScreenName, std::make_shared<UIScreen::ScreenInfo>());
    ASSERT_NE(Top(), nullptr);
    EXPECT_FALSE(Top()->validData) << "Upsell Data is Invalid";
    Top()->OnClickPurchase();
    Settle();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Balance("SoftCurrency"), 0);
}

// A popup raised while one is open is that same instance: a one-currency push that stops early
// (no conversion into it) must not show or buy what the push before it offered.
TEST_F(Shortfall, AOneCurrencyPopupWithoutAConversionKeepsNothingOfTheLastPush) {
    // Pushes the one-currency mode with raw parameters and no callback. The returned pointer is
    // what lets the test see that a second push reuses the open popup.
    const auto pushLow = [this](const char* currency, int amount) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Popup::infoLowCurrency, std::string(currency));
        info->Add(Popup::infoLowAmount, amount);
        Push(Popup::kScreenName, info);
        Settle();
        return Top();
    };
    SetBalance("HardCurrency", 300);
    // 400 soft currency can be converted, so this push fills the message, the item text and the
    // purchase state that the second push must not inherit.
    Popup* popup = pushLow("SoftCurrency", 400);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->purchaseType, Popup::PurchaseType::NormalCurrency);
    EXPECT_NE(popup->val_UpsellMessage->text(), "");
    EXPECT_NE(popup->val_Items->text(), "");

    // Raised again while it is open: the same instance shows the new push.
    Popup* again = pushLow("Shard_1", 3);
    // The same pointer means that every field left over from the first push is still in memory, so
    // whatever the second push does not set it has to clear.
    ASSERT_EQ(again, popup);
    ASSERT_EQ(popup->purchaseType, Popup::PurchaseType::NormalCurrency);
    EXPECT_EQ(popup->val_UpsellMessage->text(), "");
    EXPECT_EQ(popup->val_Items->text(), "");
    EXPECT_TRUE(popup->itemTiles.empty());
    EXPECT_FALSE(popup->PurchaseButton->gameObject()->activeSelf());
    EXPECT_EQ(TopName(), Popup::kScreenName);
    // Tapped directly despite the hidden button: a purchase kept from the first push would show up
    // as a soft currency request in `sent`.
    popup->OnClickPurchase();
    Settle();
    EXPECT_TRUE(sent.empty()) << "the last push's conversion was bought";
    EXPECT_EQ(Balance("SoftCurrency"), 0);
    popup->CloseScreen();
    Settle();
}

// Two jobs for which finishing costs nothing: one has no speed-up price, the other has no time
// left. Both must close the popup and call back once, but the first waits for a tap while the
// second finishes by itself.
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
        // The time is captured by value, so the clock stands at this case's moment until it is
        // reset at the end of the loop body.
        Engine::DateTime::SetUtcNowSource([now] { return now; });
        auto job = CityTesting::Job("Craft", c.row, 100);
        int called = 0;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Popup::infoBusyBuilder, true);
        // The popup gets a bare pointer, so `job` has to live until the popup has closed. The
        // checks below wait for that before the loop body ends.
        info->Add(Popup::infoLatentJobData, job.get());
        info->Add(Popup::infoCallback, Popup::Callback([&] { ++called; }));
        Push(Popup::kScreenName, info);
        // The finished job is left out because its popup may complete and close before it can be
        // looked at.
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
    // One frame and no Settle: the countdown should have moved by a single frame's time and no
    // more.
    Frames(1);
    Popup* popup = Top();
    ASSERT_NE(popup, nullptr);
    const float left = popup->progressCurrentTime;
    EXPECT_GT(left, 89.0f);
    // The clock source is fixed at 10 s, so a value below 90 can only come from the popup counting
    // down between frames.
    EXPECT_LT(left, 90.0f);
    EXPECT_EQ(popup->val_progTimer->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(int(left)));
    const float track = popup->progBarTrackRect->sizeDelta().x;
    ASSERT_GT(track, 0.0f);
    // The fill grows with the elapsed share of the job: with just under 90 of 100 seconds left, it
    // is slightly over a tenth of the track.
    EXPECT_NEAR(popup->progBarFillRect->sizeDelta().x, track * (1.0f - left / 100.0f), 0.01f);
    EXPECT_EQ(popup->PurchaseButton->gameObject()->GetComponentInChildren<Engine::TextLabel>()->text(),
              OrvCore::OrvLocalization::Get("!!BUTTON_FINISH"));
    EXPECT_FALSE(popup->isFinishOnPurchase);
    EXPECT_NE(popup->val_Price->text(), OrvCore::OrvLocalization::Get("!!FREE")) << "90 s of 100 cost 4 gems";

    // About 90 s are left, which is inside a threshold of 120 s, so the next frame must show the
    // job as free.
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
    // The running job is the same in every case and must outlive each popup, since only its
    // pointer is handed over. What varies is the length of the new job.
    auto job = PricedCraft();
    const struct Case {
        const char* what;
        int newJobTime;
        bool builderInfo;
        bool offered;
        // The one conversion request expected after the buy tap; left empty where nothing is
        // offered, and not read there.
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
        // The journey log is emptied for each case, because the check below expects exactly one
        // purchase entry.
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
        EXPECT_EQ(popup->WorkerConversionRoot->activeSelf(), c.offered);
        EXPECT_FALSE(popup->RouteButton->gameObject()->activeSelf()) << "builder time has its own button";
        // Without an offer there is nothing to buy, so the case ends with a plain close.
        if (!c.offered) {
            popup->CloseScreen();
            Settle();
            continue;
        }
        // The pack of 60 s it is sold in, and its price in gems against the balance.
        EXPECT_EQ(popup->val_2ndWorkerTime->text(), PlayerInfoScript::BuildSeasonDaysString(60));
        // The balance reads 100 in both offered cases, although the first one bought something:
        // the fake server has no price for this row and takes no gems.
        EXPECT_EQ(popup->val_WorkerPrice->text(), UIButtonArt::FormatPriceText(5, 100));
        EXPECT_EQ(
            popup->PurchaseWorkerButton->gameObject()->GetComponentInChildren<Engine::TextLabel>()->text(),
            OrvCore::OrvLocalization::Get("!!BUTTON_BUY"));
        EXPECT_EQ(popup->purchaseWorkerCurrency, "HardCurrency");
        EXPECT_EQ(popup->purchaseWorkerCurrencyCost, 5);
        // Builder time has its own handler beside OnClickPurchase, which in this mode finishes the
        // running job.
        popup->OnClickBuyBuilder();
        Settle();
        Frames(3);
        EXPECT_EQ(sent, std::vector<std::string>{c.sent});
        EXPECT_EQ(JourneyWith("upsell bought "), std::vector<std::string>{"upsell bought CityWorker 300 for 5 HardCurrency"});
        EXPECT_EQ(TopName(), "bottom");
        EXPECT_EQ(called, 1);
    }

    // Too few gems for the builder time: the store's gem offer comes instead, and nothing is sent.
    SetBalance("HardCurrency", 2);
    sent.clear();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Popup::infoBusyBuilder, true);
    info->Add(Popup::infoLatentJobData, job.get());
    info->Add(Popup::infoNewJobTime, 290);
    Push(Popup::kScreenName, info);
    Settle();
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->val_WorkerPrice->text(), UIButtonArt::FormatPriceText(5, 2));
    Top()->OnClickBuyBuilder();
    Settle();
    EXPECT_EQ(TopName(), StorePackOfferPopup::kShortName);
    EXPECT_TRUE(sent.empty());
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
        // Cleared and filled for each case, so that the only valid offer is the one under test.
        // With C2 on offer, the threshold's C1 must not be shown.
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

// The purchase button reads its price against the balance of the currency that pays, in both
// conversion modes, and the currencies bought show as item tiles: the first at the attach point,
// each further one a copy of it in the grid.
TEST_F(Shortfall, ThePriceReadsAgainstTheBalanceAndTheBoughtCurrenciesShowAsTiles) {
    // The popup builds its tiles from this template path, so a minimal tile is registered there,
    // with just the script and the root object it needs.
    Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, [] {
        auto* tile = Engine::GameObject::Create("ItemTile");
        tile->AddComponent<ItemTileScript>()->mainRoot =
            Engine::GameObject::Create("Main", tile->transform());
        return tile;
    });
    const struct Case {
        const char* what;
        Popup::CostMap costs; // several: the multi-currency mode; one: raised for that currency
        int gems;
        int price;
        std::vector<std::string> tiles;
    } cases[] = {
        {"one currency, gems enough", {{"SoftCurrency", 5000}}, 300, 100, {"SoftCurrency"}},
        {"one currency, gems short", {{"SoftCurrency", 5000}}, 20, 100, {"SoftCurrency"}},
        {"two currencies, gems short",
         {{"SoftCurrency", 500}, {"SoftCurrency_Oil", 10}},
         5,
         11,
         {"SoftCurrency", "SoftCurrency_Oil"}},
        {"two currencies and gems",
         {{"SoftCurrency", 500}, {"SoftCurrency_Oil", 10}, {"HardCurrency", 50}},
         40,
         61,
         {"SoftCurrency", "SoftCurrency_Oil"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBalance("SoftCurrency", 0);
        SetBalance("SoftCurrency_Oil", 0);
        SetBalance("HardCurrency", c.gems);
        // The two entry points lead to the two conversion modes. A single cost goes in as one
        // currency with its amount, anything longer as the whole map.
        if (c.costs.size() == 1) {
            Popup::RaiseUpsellPopup(c.costs.front().first, c.costs.front().second, [] {});
        } else {
            Popup::RaiseMultiUpsellPopup(c.costs, [] {});
        }
        Settle();
        Popup* popup = Top();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->purchaseCurrency, "HardCurrency");
        EXPECT_EQ(popup->purchaseCurrencyCost, c.price);
        EXPECT_EQ(popup->val_Price->text(), UIButtonArt::FormatPriceText(c.price, c.gems));
        // rfind with position 0 tests for a prefix. The price text opens with one colour when the
        // gems fall short and another when they suffice, so this checks the comparison itself and
        // not only that two formatted texts agree.
        EXPECT_EQ(popup->val_Price->text().rfind(c.gems < c.price ? "<#fc5659>" : "<#1cc746>", 0), 0u)
            << popup->val_Price->text();
        ASSERT_EQ(popup->itemTiles.size(), c.tiles.size());
        for (std::size_t i = 0; i < c.tiles.size(); ++i) {
            ItemTileScript* tile = popup->itemTiles[i].Get();
            ASSERT_NE(tile, nullptr);
            ASSERT_NE(tile->rewardEntry, nullptr);
            EXPECT_EQ(tile->rewardEntry->GetItemID(), c.tiles[i]);
            // All the costs here are whole packs, so the amount asked for and the amount bought
            // are the same number on the tile.
            EXPECT_EQ(tile->rewardEntry->GetItemCount(), CurrencyAmountParser::AmountOf(c.costs, c.tiles[i]));
            EXPECT_EQ(tile->transform()->parent(),
                      (i == 0 ? popup->ItemAttachPoint : popup->ItemAttachPointGrid)->transform());
        }
        popup->CloseScreen();
        Settle();
    }
    // The registration is global and would otherwise hand this bare tile to later tests.
    Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath);
}

// The conversions of an automatic run start one a frame, each after the previous reply, on the
// main thread's runner, so the run goes on after the popup that started it has closed.
TEST_F(Shortfall, AnAutomaticRunStartsEachNextConversionOnTheFrameAfterItsReply) {
    // This object makes the difference from the refusal test above: with a runner present, the
    // steps after the first wait for a frame instead of running inside Start.
    auto* runner = Engine::GameObject::Create("MainThread")->AddComponent<OrvCore::MainThread>();
    SetBalance("HardCurrency", 300);
    int done = 0;
    auto process = std::make_shared<Process>(Popup::CostMap{{"SoftCurrency", 500}, {"SoftCurrency_Oil", 10}},
                                             [&] { ++done; });
    process->Start();
    EXPECT_EQ(sent, std::vector<std::string>{"Store_SoftCurrency_1 500"}) << "the first step starts at once";
    EXPECT_TRUE(process->isMakingPurchases);
    // Drops the test's only reference in the middle of the run. If the routine held no reference
    // of its own, the second conversion would never be sent and `done` would stay 0.
    process.reset(); // the routine keeps the run
    Frames(1);
    EXPECT_EQ(sent,
              (std::vector<std::string>{"Store_SoftCurrency_1 500", "Conversion_HC_to_SoftCurrency_Oil 10"}));
    EXPECT_EQ(done, 1);
    // Extra frames show that the finished run is not picked up again, which would repeat a
    // purchase or the callback.
    Frames(2);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(done, 1);
    Engine::Object::DestroyImmediate(runner->gameObject());
}

// After the store's gem offer, a balance still short unwinds the offer on screen under the input
// lock before the next offer, so offers never stack; a covered balance calls back at once.
TEST_F(Shortfall, AReRaiseClosesTheGemOfferBeforeOfferingAgain) {
    SetBalance("HardCurrency", 20);
    Popup::AttemptPurchase([] {}, {{"SoftCurrency", 5000}});
    Settle();
    Popup* popup = Top();
    ASSERT_NE(popup, nullptr);
    popup->OnClickPurchase();
    Settle();
    ASSERT_EQ(TopName(), StorePackOfferPopup::kShortName);
    // Counts the offers in the whole stack, because TopName() would look the same if a second
    // offer lay over the first.
    auto offers = [this] {
        const std::vector<std::string> stack = Stack();
        return std::count(stack.begin(), stack.end(), std::string(StorePackOfferPopup::kShortName));
    };

    int called = 0;
    popup->ReRaiseStorePackPopup("HardCurrency", 100, [&] { ++called; });
    // Checked before any frame has run: the lock has to be taken inside the call, or a tap could
    // land while the old offer is closing.
    EXPECT_TRUE(InputLock::IsLocked()) << "the unwind holds the input";
    Settle();
    Frames(3);
    EXPECT_EQ(offers(), 1) << "the old offer closed before the new one";
    EXPECT_EQ(TopName(), StorePackOfferPopup::kShortName);
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_EQ(called, 0);

    // A second re-raise while one is under way replaces it.
    popup->ReRaiseStorePackPopup("HardCurrency", 100, [&] { ++called; });
    popup->ReRaiseStorePackPopup("HardCurrency", 100, [&] { ++called; });
    Settle();
    Frames(3);
    EXPECT_EQ(offers(), 1);
    // Two calls were made and one of them was replaced, so this also shows that the replaced one
    // does not leave its lock behind.
    EXPECT_FALSE(InputLock::IsLocked());

    // Exactly the needed amount counts as covered. `called` was 0 up to here, so the count of 1
    // also rules out a late callback from the calls before.
    SetBalance("HardCurrency", 100);
    popup->ReRaiseStorePackPopup("HardCurrency", 100, [&] { ++called; });
    EXPECT_EQ(called, 1) << "a covered balance calls back";
    EXPECT_FALSE(InputLock::IsLocked());
}

// Every request the builder popup sends, and a small city: the headquarters and a workshop.
class CityServerLog : public Orv::GameFeatures::CityServer {
public:
    // Separate from the fixture's own `sent`: this one holds city requests as "action house/job",
    // the other one holds currency conversions.
    std::vector<std::string> sent;
    void GetSlotter(OrvCore::MessageCallback) override {}
    void GetJobHouses(OrvCore::MessageCallback) override {}
    void UpgradeJobHouse(const std::string&, bool, OrvCore::MessageCallback) override {}
    void ClaimJob(const std::string& house, const std::string& job,
                  OrvCore::MessageCallback callback) override {
        sent.push_back("claim " + house + "/" + job);
        callback(true, nullptr);
    }
    void SpeedUpJob(const std::string& house, const std::string& job,
                    OrvCore::MessageCallback callback) override {
        sent.push_back("speed_up " + house + "/" + job);
        callback(true, nullptr);
    }
    void ConstructJobHouse(const std::string&, const std::string&, const std::string&, bool,
                           OrvCore::MessageCallback) override {}
    void StartJob(const std::string&, const std::string&, bool, OrvCore::MessageCallback) override {}
    void ClaimAllJobs(OrvCore::MessageCallback) override {}
    void SetJobRepeatCount(const std::string&, const std::string&, int, OrvCore::MessageCallback,
                           bool) override {}
    void CancelJob(const std::string&, const std::string&, OrvCore::MessageCallback) override {}
    void SwapSlots(const std::string&, const std::string&, const std::string&,
                   OrvCore::MessageCallback) override {}
};

// Puts a real city feature under the popup, with a workshop whose upgrade can be sped up for 500
// soft currency and 10 oil. Tests choose the workshop's job with SetWorkshopJob, fetch it with
// WorkshopJob and open the popup with PushBuilders.
class ShortfallCity : public Shortfall {
protected:
    void SetUp() override {
        Shortfall::SetUp();
        // The clock stands at the moment the jobs start, so no time has passed and the full
        // speed-up price applies.
        Engine::DateTime::SetUtcNowSource([] { return CityTesting::At(0); });
        CityTesting::LoadJobs(R"([{"id": "Build_Workshop_2", "t": "Build", "secs": 100,
                                   "su": "SoftCurrency:500,SoftCurrency_Oil:10"}])");
        CityTesting::LoadBuildings(R"([
          {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
          {"id": "BLD_Workshop_1", "bid": "BLD_Workshop", "lvl": 1, "t": "Workshop", "nm": "!!CITY_BUILDERS"},
          {"id": "BLD_Workshop_2", "bid": "BLD_Workshop", "lvl": 2, "t": "Workshop", "nm": "!!CITY_BUILDERS",
           "a": "bld_workshop_2", "j": "Build_Workshop_2"}])");
        EconomyTest::Reload(CityDataManager::Instance(), R"([
          {"id": "Slot_10_01", "t": "HQ", "g": "G10", "i": "BLD_HQ", "o": true, "p": true},
          {"id": "Slot_10_03", "t": "Workshop", "g": "G10", "i": "BLD_Workshop", "o": true}])");
        // Names the currency whose balance is the number of builds that may run at once; the
        // builder tests set it as CityWorker.
        Reload(CityParamsDataManager::Instance(), R"([{"id": "WorkerCurrency", "v": "CityWorker"}])");
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "SoftCurrency_Oil"}, {"CurrencyID": "CityWorker"}])");
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        // The features have to be registered before the city is fetched below, or there would be
        // no instance to set up.
        features->RegisterFeature(std::make_unique<Orv::GameFeatures::CityFeature>());
        features->RegisterFeature(std::make_unique<Orv::GameFeatures::PlayerEventCalendarFeature>());
        Reload(BoostDataManager::Instance(), R"([{"ID": "Boost_CityWorker_001", "Type": "Automatic",
            "BuffType": "Produce_Perc", "BoostResultValue1": "0", "BoostResultValue2": "Nothing"}])");
        city = Orv::GameFeatures::CityFeature::Instance();
        ASSERT_NE(city, nullptr);
        city->Initialize();
        // The slots refer to the houses by the ids jh-1 and jh-2. The houses themselves come
        // later, from SetWorkshopJob, and must use the same ids.
        city->city.Populate(Engine::Json::Parse(R"({"UniqueID": "S1", "OwnerID": "p1", "SlotDict": {
          "Slot_10_01": {"slot_type": "HQ", "item_id": "jh-1"},
          "Slot_10_03": {"slot_type": "Workshop", "item_id": "jh-2"}}})")
                                .as_object());
        auto owned = std::make_unique<CityServerLog>();
        // The raw pointer is taken before ownership moves to the city, so that tests can read the
        // log. It is valid only as long as the city keeps this server.
        server = owned.get();
        city->Server = std::move(owned);
    }
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        // The manager was given the city feature, and the city owns the server log, so `city` and
        // `server` must not be used after this. The lookup is checked for null because it may find
        // no manager.
        if (auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        CityDataManager::Instance().Unload();
        Reload(CityParamsDataManager::Instance(), "[]");
        Shortfall::TearDown();
    }
    // The workshop running that job record (none: idle).
    void SetWorkshopJob(const std::string& type, const std::string& row) {
        const std::string job = row.empty()
                                    ? ""
                                    : R"({"unique_id": "c1", "type": ")" + type + R"(", "data_id": ")" + row +
                                          R"(", "start_time": )" + std::to_string(CityTesting::kStart) +
                                          R"(, "duration": 100})";
        city->city.jobHouses.Populate(Engine::Json::Parse(R"([
          {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
          {"UniqueID": "jh-2", "BaseDataID": "BLD_Workshop", "Level": 1, "ActiveJobList": [)" +
                                                          job + "]}]")
                                          .as_array());
    }
    // Null when the workshop is idle or the houses have not been loaded. PushBuilders accepts that
    // null, which is how the idle popup is opened.
    Orv::Jobs::LatentJob* WorkshopJob() {
        OrvCore::JobHouse* house = city->city.jobHouses.GetJobHouse("jh-2");
        return house && !house->Jobs.empty() ? house->Jobs.front().get() : nullptr;
    }
    // Opens the popup without a new job time, so no builder time or contract is offered beside the
    // running job. The result is the top popup, which may be the instance that was already open.
    Popup* PushBuilders(Orv::Jobs::LatentJob* job, Popup::Callback done) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Popup::infoBusyBuilder, true);
        info->Add(Popup::infoLatentJobData, job);
        info->Add(Popup::infoCallback, std::move(done));
        Push(Popup::kScreenName, info);
        Settle();
        return Top();
    }
    // Counts the upsell popups in the whole stack, to show that a new offer replaced the old
    // content instead of opening on top of it.
    int Upsells() {
        const std::vector<std::string> stack = Stack();
        return int(std::count(stack.begin(), stack.end(), std::string(Popup::kScreenName)));
    }

    Orv::Jobs::LatentJob* job() { return WorkshopJob(); }
    Orv::GameFeatures::CityFeature* city = nullptr;
    CityServerLog* server = nullptr;
};

// A speed-up short of two currencies: one tap offers both in one conversion offer, and the
// speed-up goes once, when the whole shortfall is bought; the caller is then called back once.
TEST_F(ShortfallCity, OneFinishTapBuysTheShortfallOnceAndSpeedsUpOnce) {
    SetWorkshopJob("Build", "Build_Workshop_2");
    SetBalance("SoftCurrency", 0);
    SetBalance("SoftCurrency_Oil", 0);
    SetBalance("HardCurrency", 300);
    int called = 0;
    Popup* builders = PushBuilders(WorkshopJob(), [&] { ++called; });
    ASSERT_NE(builders, nullptr);
    ASSERT_EQ(builders->purchaseType, Popup::PurchaseType::BuildersBusy);

    builders->OnClickPurchase();
    Settle();
    ASSERT_NE(Top(), nullptr);
    // The conversion offer takes over the builders popup, so there is still one upsell popup in
    // the stack.
    EXPECT_EQ(Upsells(), 1);
    EXPECT_EQ(Top()->purchaseType, Popup::PurchaseType::MultiCurrency);
    EXPECT_EQ(Top()->purchaseCurrencyCost, 11) << "500 soft and 10 oil";
    // The first tap only opens the offer; nothing may reach the city before the player has agreed
    // to the conversion.
    EXPECT_TRUE(server->sent.empty());

    Top()->OnClickPurchase();
    Settle();
    Frames(3);
    Settle();
    EXPECT_EQ(sent,
              (std::vector<std::string>{"Store_SoftCurrency_1 500", "Conversion_HC_to_SoftCurrency_Oil 10"}));
    EXPECT_EQ(server->sent, std::vector<std::string>{"speed_up jh-2/c1"});
    EXPECT_EQ(TopName(), "bottom");
    EXPECT_EQ(called, 1);

    // Only gems short: the gem offer opens over the builders, which stay as they were.
    SetBalance("HardCurrency", 0);
    // The same upgrade now costs 30 gems. Gems have no conversion into them in this store, so the
    // shortfall goes to the gem offer and not to the multi-currency mode.
    CityTesting::LoadJobs(
        R"([{"id": "Build_Workshop_2", "t": "Build", "secs": 100, "su": "HardCurrency:30"}])");
    SetWorkshopJob("Build", "Build_Workshop_2");
    server->sent.clear();
    builders = PushBuilders(WorkshopJob(), [] {});
    ASSERT_NE(builders, nullptr);
    builders->OnClickPurchase();
    Settle();
    EXPECT_EQ(TopName(), StorePackOfferPopup::kShortName);
    EXPECT_EQ(builders->purchaseType, Popup::PurchaseType::BuildersBusy);
    EXPECT_TRUE(server->sent.empty());
}

// Without a free builder a construction offers the last running build with the retry; the retry
// runs the whole decision again with no job time, and a free builder goes on to the currencies.
TEST_F(ShortfallCity, ABuildWithoutAFreeBuilderOffersTheRunningBuildAndRetries) {
    const struct Case {
        const char* what;
        int builders;     // the worker currency: how many builds may run at once
        bool buildJob;    // the workshop is being upgraded
        int secondWorker; // seconds left on the timed second builder; 0: none
        const char* expected;
    } cases[] = {
        {"no free builder", 1, true, 0, "BuildersBusy"},
        {"a free builder", 2, true, 0, "paid"},
        {"a free builder whose second builder ends before the new job", 2, true, 300, "BuildersBusy"},
        {"a free builder whose second builder outlasts the new job", 2, true, 900, "paid"},
        {"no free builder but nothing to speed up", 0, false, 0, "paid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventCalendar* calendar = MutablePlayerEventCalendar();
        ASSERT_NE(calendar, nullptr);
        calendar->Reset();
        if (c.secondWorker > 0) {
            EventCalendar::Event boost;
            // The boost starts at the current moment, so its duration equals the seconds left on
            // the second builder.
            boost.uniqueID = "b1";
            boost.eventID = Popup::kSecondWorkerBoostID;
            boost.type = "boost";
            boost.start = CityTesting::At(0);
            boost.duration = c.secondWorker;
            calendar->AddEvent(std::move(boost));
        }
        // Checks the setup itself first, so that a wrong boost time is not mistaken for a wrong
        // decision.
        ASSERT_EQ(Popup::GetSecondWorkerBoostTime(), c.secondWorker);
        SetBalance("CityWorker", c.builders);
        SetWorkshopJob("Build", c.buildJob ? "Build_Workshop_2" : "");
        // 1000 is well above the cost of 100, so the currencies never stand in the way and the
        // builders alone decide.
        SetBalance("SoftCurrency", 1000);
        int paid = 0;
        // The arguments ask for a builder and give the new job 600 s, the length that the second
        // builder's remaining time is measured against.
        Popup::AttemptPurchase([&] { ++paid; }, {{"SoftCurrency", 100}}, true, 600, false);
        Settle();
        Popup* popup = Top();
        EXPECT_EQ(popup  ? Popup::ModeName(popup->purchaseType)
                  : paid ? "paid"
                         : "none",
                  std::string(c.expected));
        if (!popup) {
            continue;
        }
        EXPECT_EQ(popup->latentJob, WorkshopJob());
        EXPECT_EQ(popup->newJobTime, 600);
        // The running upgrade: the building's next level by name and number, its picture asked for.
        EXPECT_EQ(popup->jobHouse, city->city.jobHouses.GetJobHouse("jh-2"));
        ASSERT_NE(popup->buildingData, nullptr);
        EXPECT_EQ(popup->buildingData->Level(), 2);
        EXPECT_EQ(popup->val_BuildingMessage->text(),
                  OrvCore::OrvLocalization::Get("!!CITY_BUILDERS") + " to level 2");
        // The builder is freed: the retry goes through, with no job time, and pays (a second
        // builder that ends first cannot hold it back then).
        SetBalance("CityWorker", 2);
        // The callback in the popup's parameters is the retry of the whole decision and not the
        // caller's own. It is copied out before the popup closes and then called by hand, as a
        // finished speed-up would do.
        auto retry = popup->InfoParam->TryGet<Popup::Callback>(Popup::infoCallback);
        popup->CloseScreen();
        Settle();
        ASSERT_TRUE(retry);
        retry();
        Settle();
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(TopName(), "bottom");
    }
}

// With nothing being built the builders idle: the idle tween plays, and the building, its bar and
// the buttons are hidden.
TEST_F(ShortfallCity, IdleBuildersPlayTheIdleTweenAndHideTheBuilding) {
    Popup* popup = PushBuilders(nullptr, [] {});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->val_UpsellMessage->text(),
              OrvCore::OrvLocalization::Get("!!CITY_BUIDLERS_NOT_WORKING_DESC"));
    EXPECT_EQ(popup->val_BuildingMessage->text(), "");
    EXPECT_GE(popup->WorkerIdleTween->timesPlayed, 1);
    EXPECT_TRUE(popup->WorkerIdleTween->AnyTweenPlaying());
    EXPECT_FALSE(popup->img_Building->gameObject()->activeSelf());
    EXPECT_FALSE(popup->ProgressBarRoot->activeSelf());
    EXPECT_FALSE(popup->ButtonBarRoot->activeSelf());
    // Several frames pass because completion is checked as the popup updates: a missing job read
    // as "no time left" would close it here.
    Frames(5);
    EXPECT_EQ(Top(), popup) << "idle builders have nothing to complete, so the popup stays";
    popup->CloseScreen();
    Settle();

    // The same popup raised again for a running build shows the building and its bar again.
    SetWorkshopJob("Build", "Build_Workshop_2");
    popup = PushBuilders(WorkshopJob(), [] {});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->img_Building->gameObject()->activeSelf());
    EXPECT_TRUE(popup->ProgressBarRoot->activeSelf());
    EXPECT_TRUE(popup->ButtonBarRoot->activeSelf());
    EXPECT_FALSE(popup->WorkerIdleTween->AnyTweenPlaying());
    popup->CloseScreen();
    Settle();
}

// The builders popup raised again while it is open is the same instance: a job with no building
// (a craft) must not show the building text and picture of the upgrade shown before it.
TEST_F(ShortfallCity, ABuilderPopupForAJobWithoutABuildingShowsNoBuildingOfTheLastPush) {
    CityTesting::LoadJobs(R"([{"id": "Build_Workshop_2", "t": "Build", "secs": 100, "su": "HardCurrency:5"},
                             {"id": "Priced", "t": "Craft", "secs": 100, "su": "HardCurrency:5"}])");
    SetWorkshopJob("Build", "Build_Workshop_2");
    Popup* popup = PushBuilders(WorkshopJob(), [] {});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->val_BuildingMessage->text(),
              OrvCore::OrvLocalization::Get("!!CITY_BUILDERS") + " to level 2");
    // Set by hand so that there really is a picture to be left over; otherwise the null check at
    // the end could pass without anything having been cleared.
    popup->img_Building->SetSprite(
        Engine::Sprite::Create("bld_workshop_2", {64, 64})); // as the atlas loads it

    // This job belongs to no house in the city, so the lookup of its building finds nothing and
    // the popup has to empty the building's fields.
    auto craft = CityTesting::Job("Craft", "Priced", 100);
    // The first popup was not closed, so the same pointer must come back, with the state of the
    // workshop upgrade still in it.
    ASSERT_EQ(PushBuilders(craft.get(), [] {}), popup);
    EXPECT_EQ(Upsells(), 1);
    ASSERT_EQ(popup->purchaseType, Popup::PurchaseType::BuildersBusy);
    EXPECT_EQ(popup->jobHouse, nullptr);
    EXPECT_EQ(popup->val_BuildingMessage->text(), "");
    EXPECT_EQ(popup->img_Building->sprite(), nullptr);
    popup->CloseScreen();
    Settle();
}

// A speed-up short of a currency that has no conversion gets the notice and sends nothing: the
// conversions would leave it out and the speed-up would go short.
TEST_F(ShortfallCity, AFinishShortOfACurrencyWithoutAConversionSendsNothing) {
    // Shard_1 gets a name that has a known localized text, because the notice is compared word for
    // word below.
    Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "SoftCurrency_Oil"},
            {"CurrencyID": "Shard_1", "CurrencyName": "!!CITY_BUILDERS"}])");
    CityTesting::LoadJobs(R"([{"id": "Build_Workshop_2", "t": "Build", "secs": 100,
                               "su": "SoftCurrency:500,Shard_1:3"}])");
    SetWorkshopJob("Build", "Build_Workshop_2");
    SetBalance("SoftCurrency", 0);
    SetBalance("Shard_1", 0);
    SetBalance("HardCurrency", 300);
    int called = 0;
    Popup* builders = PushBuilders(WorkshopJob(), [&] { ++called; });
    ASSERT_NE(builders, nullptr);
    builders->OnClickPurchase();
    Settle();
    Frames(3);
    Settle();
    EXPECT_EQ(Top(), builders) << "no conversion offer opens";
    EXPECT_EQ(Upsells(), 1);
    const std::string notice = OrvCore::OrvLocalization::Get("!!UPSELL_CANNOT_UPSELL_CURRENCY");
    ASSERT_NE(notice.find("[0]"), std::string::npos);
    // The expected notice is the localized text with its placeholder replaced by the currency's
    // name; the 3 skips the characters of "[0]".
    EXPECT_EQ(popups->SimpleNotice->text(), notice.substr(0, notice.find("[0]")) +
                                                OrvCore::OrvLocalization::Get("!!CITY_BUILDERS") +
                                                notice.substr(notice.find("[0]") + 3));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(server->sent.empty());
    EXPECT_EQ(called, 0);
    builders->CloseScreen();
    Settle();
}

} // namespace
