// What the store's tabs list beside the table's rows: the offers of the Offers tab (which take
// themselves away when they run out), the currency offers of the Cash tab with the packs they
// replace hidden, the impressions each tab reports, the sounds of the tiles' taps, and an offer
// tile's badge, tap, stock line and countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "core/SceneFlowManager.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/UiTesting.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "session/PlayerInfoScript.h"
#include "session/tutorial/TutorialHooks.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreMain.h"
#include "store/StoreOfferTile.h"
#include "store/StoreTiles.h"
#include "store/offers/OffersDataManager.h"
#include "store/offers/OffersManager.h"
#include "support/FakeAnalyticsHost.h"
#include "tutorial/TutorialController.h"
#include "ui/input/IgnoreButtonInput.h"
#include "ui/input/InputLock.h"

namespace {

// A conversion, two packs (one in the featured list), and the package of a currency offer, kept out
// of the store itself, that replaces Pack_A.
const char* kRows = R"([
  {"PackageID": "Conv_Coins", "Name": "Coins", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 37, "CurrencyCountTo": 500},
  {"PackageID": "Pack_A", "Name": "Gems", "ShowInCurrencyStore": true, "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 1000},
  {"PackageID": "Pack_B", "Name": "More gems", "ShowInCurrencyStore": true, "Featured": true,
   "Convert_Currency_From": "USD", "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 2500},
  {"PackageID": "Pack_Offer", "Name": "Offer gems", "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 1500, "ReplacePackageID": "Pack_A"}
])";

const char* kOffers = R"([
  {"OffersID": "Offer_Soon", "HardCurrencyPackageID": "Pack_B", "StoreItemName": "Soon Gone",
   "StockQuantity": 1, "StockMax": 1, "Priority": 1},
  {"OffersID": "Offer_Stay", "HardCurrencyPackageID": "Pack_B", "StoreItemName": "Here To Stay",
   "StockQuantity": 1, "StockMax": 1, "Priority": 2},
  {"OffersID": "Offer_HC_Featured", "OfferType": "HardCurrency", "Featured": true,
   "HardCurrencyPackageID": "Pack_Offer", "StoreItemName": "Gem Feature", "StockQuantity": 1,
   "StockMax": 1, "Priority": 4},
  {"OffersID": "Offer_HC", "OfferType": "HardCurrency", "HardCurrencyPackageID": "Pack_B",
   "StoreItemName": "Gem Plain", "StockQuantity": 1, "StockMax": 1, "Priority": 3}
])";

class StoreTabContents : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
    void SetUp() override {
        StoreFixture::SetUp();
        OffersDataManager::Instance().SetOffers(Engine::Json::Parse(kOffers).as_array());
        OffersDataManager::GetHooks().segmentOfferIds = [this]() -> const std::vector<std::string>& {
            return segment;
        };
    }
    void TearDown() override {
        OrvCore::RJUtils::UpdateServerTime(Engine::DateTime::UtcNow());
        OffersDataManager::Instance().SetOffers({});
        OffersDataManager::ResetHooks();
        StoreFixture::TearDown();
    }
    OffersData* Offer(const char* id) { return OffersDataManager::Instance().GetData(id); }
    // The offer ids of a tab's offer tiles and the packages of its pack tiles, in child order.
    static std::vector<std::string> Shown(StoreMain* store, StoreMain::TabType tab) {
        std::vector<StoreTile*> list = store->TabTiles(tab);
        for (StoreCashTile* pack : store->PackTiles(tab)) {
            list.push_back(pack);
        }
        std::sort(list.begin(), list.end(), [](StoreTile* a, StoreTile* b) {
            return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
        });
        std::vector<std::string> ids;
        for (StoreTile* tile : list) {
            if (auto* offer = dynamic_cast<StoreOfferTile*>(tile); offer && offer->offersData) {
                ids.push_back(offer->offersData->ID());
            } else if (auto* pack = dynamic_cast<StoreSaleTile*>(tile)) {
                ids.push_back(pack->packageID);
            }
        }
        return ids;
    }
    bool WaitForTab(StoreMain* store, StoreMain::TabType tab) {
        return world.StepUntil([&] { return store->IsTabReady(tab); }, 600);
    }

    std::vector<std::string> segment{"Offer_Soon", "Offer_Stay", "Offer_HC_Featured", "Offer_HC"};
};

using Strings = std::vector<std::string>;

} // namespace

// An offer that runs out while the Offers tab shows it takes its tile away by itself; the tab's
// list forgets the tile, and a refresh of the offers or a return to the tab shows the offers still
// running without reaching for the tile that went.
TEST_F(StoreTabContents, AnOfferThatRunsOutLeavesTheTabAndTheRebuildsGoOnWithoutIt) {
    Offer("Offer_Soon")->EndDate = OrvCore::RJUtils::ServerTimeUtc().AddSeconds(30);
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    EXPECT_EQ(Shown(store, StoreMain::TabType::Offers),
              (Strings{"Offer_Soon", "Offer_Stay", "Offer_HC_Featured"}));
    Engine::Ref<StoreTile> soon(store->TabTiles(StoreMain::TabType::Offers).front());

    OrvCore::RJUtils::UpdateServerTime(OrvCore::RJUtils::ServerTimeUtc().AddSeconds(60));
    Frames(2);
    EXPECT_FALSE(soon) << "the tile destroyed itself";
    EXPECT_EQ(Shown(store, StoreMain::TabType::Offers), (Strings{"Offer_Stay", "Offer_HC_Featured"}));
    EXPECT_EQ(store->TabTiles(StoreMain::TabType::Offers).size(), 2u) << "no dead tile is handed out";

    // The offers manager's refresh, with the store on top at its Offers tab.
    auto& flow = *OrvCore::SceneFlowManager::Instance();
    const auto scene = flow.mCurrentScene;
    flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    journey.clear();
    OffersManager* offers = OffersManager::HasInstance()
                                ? OffersManager::Instance()
                                : Engine::GameObject::Create("Offers", root->transform())->AddComponent<OffersManager>();
    offers->RefreshOfferDisplays();
    flow.mCurrentScene = scene;
    ASSERT_TRUE(world.StepUntil([&] { return Logged("store tab Offers tiles 2"); }, 600));
    ASSERT_TRUE(WaitForTab(store, StoreMain::TabType::Offers));
    EXPECT_EQ(Shown(store, StoreMain::TabType::Offers), (Strings{"Offer_Stay", "Offer_HC_Featured"}));

    // Away and back: the tab shows what it has.
    store->OnClickTab("Gold");
    ASSERT_TRUE(WaitForTab(store, StoreMain::TabType::Gold));
    journey.clear();
    store->OnClickTab("Offers");
    ASSERT_TRUE(world.StepUntil([&] { return Logged("store tab Offers tiles 2"); }, 600));
    EXPECT_EQ(Shown(store, StoreMain::TabType::Offers), (Strings{"Offer_Stay", "Offer_HC_Featured"}));
}

// The currency offers stand above the packs on the Cash tab, in their own order, a featured one on
// the Offers tab too; the pack an offer's package replaces is hidden while the offer qualifies.
TEST_F(StoreTabContents, CurrencyOffersStandAboveThePacksAndHideThePackTheyReplace) {
    struct Case {
        const char* name;
        bool hcOffersQualify;
        Strings offers;
        Strings cash;
    };
    const Case cases[] = {
        {"both currency offers",
         true,
         {"Offer_Soon", "Offer_Stay", "Offer_HC_Featured"},
         {"Offer_HC", "Offer_HC_Featured", "Pack_B"}},
        {"none in stock", false, {"Offer_Soon", "Offer_Stay"}, {"Pack_A", "Pack_B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* id : {"Offer_HC_Featured", "Offer_HC"}) {
            Offer(id)->stock = c.hcOffersQualify ? 1 : 0;
        }
        StoreMain* store = Open(StoreMain::TabType::Offers);
        ASSERT_TRUE(store);
        EXPECT_EQ(Shown(store, StoreMain::TabType::Offers), c.offers);
        store->OnClickTab("Cash");
        ASSERT_TRUE(WaitForTab(store, StoreMain::TabType::Cash));
        EXPECT_EQ(Shown(store, StoreMain::TabType::Cash), c.cash);
        // The list holds the currency offers alone, counted from 0 in their order, as their
        // impressions report them.
        std::vector<int> indices;
        for (StoreTile* tile : store->TabTiles(StoreMain::TabType::Cash)) {
            indices.push_back(tile->itemIndex);
        }
        EXPECT_EQ(indices, c.hcOffersQualify ? (std::vector<int>{0, 1}) : std::vector<int>());
        EXPECT_EQ(store->ReplacedHCPackages(), c.hcOffersQualify ? Strings{"Pack_A"} : Strings{});
        Home();
    }
}

// A new offers list from the server replaces every offer row while the tiles show them: a tile
// follows its offer to the new row, and one whose offer the list no longer holds goes; the Cash
// tab built afterwards lists only the offers still there.
TEST_F(StoreTabContents, ANewOffersListMovesTheTilesToItsRowsAndTakesAwayTheOffersItDropped) {
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    store->OnClickTab("Cash");
    ASSERT_TRUE(WaitForTab(store, StoreMain::TabType::Cash));
    ASSERT_EQ(Shown(store, StoreMain::TabType::Cash), (Strings{"Offer_HC", "Offer_HC_Featured", "Pack_B"}));

    // The same offers without the plain currency offer.
    auto list = Engine::Json::Parse(kOffers).as_array();
    list.erase(list.begin() + 3);
    OffersDataManager::Instance().SetOffers(list);
    Frames(2);
    EXPECT_EQ(Shown(store, StoreMain::TabType::Cash), (Strings{"Offer_HC_Featured", "Pack_B"}));
    for (StoreTile* tile : store->TabTiles(StoreMain::TabType::Cash)) {
        if (auto* offer = dynamic_cast<StoreOfferTile*>(tile)) {
            EXPECT_EQ(offer->offersData, Offer(offer->offerID.c_str())) << offer->offerID;
        }
    }
    store->OnClickTab("Gold");
    ASSERT_TRUE(WaitForTab(store, StoreMain::TabType::Gold));
    StoreMain::RepopulateOnFocus(true);
    store->OnClickTab("Cash");
    ASSERT_TRUE(WaitForTab(store, StoreMain::TabType::Cash));
    EXPECT_EQ(Shown(store, StoreMain::TabType::Cash), (Strings{"Offer_HC_Featured", "Pack_B"}));
}

// With offers that qualify but none for the Offers tab itself and no bags, the featured packs
// stand in, under the currency offers.
TEST_F(StoreTabContents, OnlyCurrencyOffersFillTheOffersTabWithTheFeaturedPacks) {
    segment = {"Offer_HC"};
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    EXPECT_EQ(Shown(store, StoreMain::TabType::Offers), (Strings{"Offer_HC", "Pack_B"}));
    EXPECT_TRUE(manager->TopScreen() == store) << "no no-products message on the Offers tab";
}

// Each tile shown reports its impression in the store's context at its place in its list; an
// offer tile's times are those of the dates it shows: the window's length and the time to its end,
// each -1 where the dates leave it open, and both -1 for a start without an end.
TEST_F(StoreTabContents, EachTabReportsItsTilesImpressions) {
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    Offer("Offer_Soon")->StartDate = now.AddMinutes(-10);
    Offer("Offer_Soon")->EndDate = now.AddMinutes(20);
    Offer("Offer_Stay")->StartDate = now.AddMinutes(-5);
    Offer("Offer_HC_Featured")->EndDate = now.AddHours(1);
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // "<proposal> <position>" of each load in the store's context.
    const auto loads = [&] {
        Strings seen;
        for (const auto& event : analytics->TrackedEvents()) {
            const auto& keys = event.parameters;
            if (keys.Has("action") && keys.at("action").ToText() == "load" &&
                keys.at("location").ToText() == "store" && keys.at("context").ToText() == "store") {
                seen.push_back(keys.at("proposal_id").ToText() + " " +
                               (keys.Has("position") ? keys.at("position").ToText() : "-"));
            }
        }
        return seen;
    };
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    EXPECT_EQ(loads(), (Strings{"Offer_Soon 1", "Offer_Stay 2", "Offer_HC_Featured 3"}));
    struct Times {
        const char* offer;
        int order;
        int initial;
        int remaining; // a second or two may pass before the tile is built
    };
    const Times expected[] = {{"Offer_Soon", 0, 30 * 60, 20 * 60},
                              {"Offer_Stay", 1, -1, -1},
                              {"Offer_HC_Featured", 2, -1, 60 * 60}};
    const auto& reported = store->OfferImpressions();
    ASSERT_EQ(reported.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Times& want = expected[i];
        SCOPED_TRACE(want.offer);
        EXPECT_EQ(reported[i].offerId, want.offer);
        EXPECT_EQ(reported[i].order, want.order);
        EXPECT_EQ(reported[i].timeInitial, want.initial);
        if (want.remaining < 0) {
            EXPECT_EQ(reported[i].timeRemaining, -1);
        } else {
            EXPECT_LE(reported[i].timeRemaining, want.remaining);
            EXPECT_GE(reported[i].timeRemaining, want.remaining - 5);
        }
    }
    store->OnClickTab("Gold");
    ASSERT_TRUE(WaitForTab(store, StoreMain::TabType::Gold));
    EXPECT_EQ(loads().back(), "Conv_Coins 1");
}

// A conversion tile's cost is a plain number, and a tap plays the tile's own sound.
TEST_F(StoreTabContents, AConversionTileShowsItsCostAsANumberAndTapsWithItsOwnSound) {
    SetBalance("HardCurrency", 10);
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    auto* tile = dynamic_cast<StoreGoldTile*>(store->TabTiles(StoreMain::TabType::Gold).at(0));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->CostLabel->text(), "37") << "no colour for a cost the balance does not cover";
    ASSERT_TRUE(tile->clickSound);
    OrvCore::OrvSoundPlayer::ResetCounts();
    ASSERT_TRUE(Engine::Testing::Tap(tile->ButtonBuyOffer->gameObject()));
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), tile->clickSound->name);
    EXPECT_NE(tile->clickSound->name, OrvCore::OrvSoundPlayer::kClickClip1);
}

// A tile's badge shows exactly a new offer; a tap on a new offer tells the server once that it was
// clicked and stops it being new, hides the tile's badge, refreshes the store's own badge, opens
// the offer and plays the tile's sound once. A tap on an offer already seen tells the server
// nothing.
TEST_F(StoreTabContents, ATapOnANewOfferTellsTheServerClearsItsBadgeRefreshesTheStoresAndOpensIt) {
    // The tear-down empties the offers through these hooks after the body has returned, so they
    // hold their own state rather than the body's locals.
    auto postedHeld = std::make_shared<std::vector<std::string>>();
    auto badgeHeld = std::make_shared<int>(0);
    std::vector<std::string>& posted = *postedHeld;
    int& badge = *badgeHeld;
    auto& hooks = OffersDataManager::GetHooks();
    hooks.postState = [postedHeld](const std::vector<std::string>& ids, const std::vector<bool>& clicked) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            postedHeld->push_back(ids[i] + (clicked.at(i) ? " clicked" : " seen"));
        }
    };
    hooks.storeUnlocked = [] { return true; };
    hooks.badgeCounter = [badgeHeld] { return *badgeHeld; };
    hooks.claimableBags = [] { return 0; };
    Offer("Offer_Soon")->NewOffer = true;
    Offer("Offer_Stay")->NewOffer = false;
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    const auto tileOf = [store](const char* id) -> StoreOfferTile* {
        for (StoreTile* t : store->TabTiles(StoreMain::TabType::Offers)) {
            if (auto* offer = dynamic_cast<StoreOfferTile*>(t); offer && offer->offerID == id) {
                return offer;
            }
        }
        return nullptr;
    };
    const struct {
        const char* id;
        bool isNew;
        std::vector<std::string> posted;
    } cases[] = {
        {"Offer_Soon", true, {"Offer_Soon clicked"}},
        {"Offer_Stay", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        StoreOfferTile* tile = tileOf(c.id);
        ASSERT_TRUE(tile && tile->NewStack && tile->clickSound);
        EXPECT_EQ(tile->NewStack->activeSelf(), c.isNew) << "the badge at set-up";
        posted.clear();
        badge = 7;
        StackCountManager::Instance().Set(StackCountType::Stack_StoreOffer, 0);
        OrvCore::OrvSoundPlayer::ResetCounts();
        ASSERT_TRUE(Engine::Testing::Tap(tile->ButtonBuyOffer->gameObject()));
        EXPECT_EQ(posted, c.posted);
        EXPECT_FALSE(Offer(c.id)->NewOffer);
        EXPECT_FALSE(tile->NewStack->activeSelf());
        EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_StoreOffer), 7)
            << "the store's badge counted again";
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), tile->clickSound->name), 1);
        Step();
        EXPECT_TRUE(manager->TryGetScreen<StoreConfirmModals>()) << "the offer opened";
        manager->QueuePop();
        Step();
        ASSERT_EQ(manager->TopScreen(), store);
    }
}

// An offer tile's stock line follows the offer's stock flag and counts; its countdown reads the
// time left to the offer's end and runs on with the clock; a tile without an end shows no timer.
TEST_F(StoreTabContents, AnOfferTilesStockLineFollowsItsStockAndItsCountdownRunsOn) {
    Offer("Offer_Stay")->EndDate = OrvCore::RJUtils::ServerTimeUtc().AddSeconds(3720);
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    StoreOfferTile* tile = nullptr;
    for (StoreTile* t : store->TabTiles(StoreMain::TabType::Offers)) {
        if (auto* offer = dynamic_cast<StoreOfferTile*>(t); offer && offer->offerID == "Offer_Stay") {
            tile = offer;
        }
    }
    ASSERT_TRUE(tile && tile->LimitCountText && tile->CountdownText && tile->timerRoot);
    OffersData* offer = Offer("Offer_Stay");
    const struct {
        const char* what;
        bool showStock;
        int stock, stockMax;
        std::optional<std::string> line;
    } cases[] = {
        {"one left of five", true, 1, 5, OrvCore::OrvLocalization::Get("!!STORE_ONE_TIME")},
        {"three left of five", true, 3, 5,
         Engine::Format(OrvCore::OrvLocalization::Get("!!STORE_STOCK_AVAILABLE"), 3, 5)},
        {"no stock maximum", true, 3, 0, std::nullopt},
        {"the stock not shown", false, 3, 5, std::nullopt},
    };
    const std::optional<Engine::DateTime> end = offer->EndDate;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        offer->showStock = c.showStock;
        offer->stock = c.stock;
        offer->stockMax = c.stockMax;
        tile->Setup({}, offer, tile->itemIndex, std::nullopt, end);
        EXPECT_EQ(tile->LimitCountText->gameObject()->activeSelf(), c.line.has_value());
        if (c.line) {
            EXPECT_EQ(tile->LimitCountText->text(), *c.line);
        }
    }
    ASSERT_NE(OrvCore::OrvLocalization::Get("!!STORE_STOCK_AVAILABLE").find("{1}"), std::string::npos);

    // The countdown: 1 h 2 min at set-up, then 12 min on once 50 min have passed.
    const auto expectCountdown = [&](int nearSeconds) {
        int seconds = 0;
        ASSERT_TRUE(tile->GetTimeLeft(seconds));
        EXPECT_LE(seconds, nearSeconds);
        EXPECT_GE(seconds, nearSeconds - 5);
        EXPECT_EQ(tile->CountdownText->text(), PlayerInfoScript::BuildSeasonDaysString(seconds));
        EXPECT_TRUE(tile->timerRoot->activeSelf());
    };
    Frames(1);
    expectCountdown(3720);
    const std::string before = tile->CountdownText->text();
    OrvCore::RJUtils::UpdateServerTime(OrvCore::RJUtils::ServerTimeUtc().AddSeconds(3000));
    Frames(1);
    expectCountdown(720);
    EXPECT_NE(tile->CountdownText->text(), before);

    tile->Setup({}, offer, tile->itemIndex, std::nullopt, std::nullopt);
    Frames(1);
    EXPECT_FALSE(tile->timerRoot->activeSelf()) << "no end, no timer";
}

// While a tutorial runs, an offer tile's set-up puts its main button under the input lock: locked
// unless the tutorial's restriction list names it. With no tutorial the button stays free.
TEST_F(StoreTabContents, AnOfferTilesMainButtonGoesThroughTheInputLockOnlyWhileATutorialRuns) {
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    StoreOfferTile* tile = nullptr;
    for (StoreTile* t : store->TabTiles(StoreMain::TabType::Offers)) {
        if (auto* offer = dynamic_cast<StoreOfferTile*>(t); offer && offer->offerID == "Offer_Stay") {
            tile = offer;
        }
    }
    ASSERT_TRUE(tile && tile->MainButton);
    Engine::GameObject* button = tile->MainButton->gameObject();
    const struct {
        const char* what;
        bool tutorial, listed;
        bool underLock, touchable;
    } cases[] = {
        {"no tutorial", false, false, false, true},
        {"a tutorial that names another target", true, false, true, false},
        {"a tutorial that names the button", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TutorialController::sAnyTutorialActive = c.tutorial;
        TutorialHooks::ColliderRestrictionList.clear();
        if (c.listed) {
            TutorialHooks::ColliderRestrictionList.emplace_back(button);
        }
        InputLock::StopButtonLockInList();
        tile->Setup({}, Offer("Offer_Stay"), tile->itemIndex, std::nullopt, std::nullopt);
        const auto& locked = InputLock::ignoreScriptsAll;
        const bool registered = std::any_of(locked.begin(), locked.end(), [button](const auto& ref) {
            return ref && ref->gameObject() == button;
        });
        EXPECT_EQ(registered, c.underLock);
        auto* blocker = button->GetComponent<IgnoreButtonInput>();
        EXPECT_EQ(!blocker || blocker->IsRaycastLocationValid({0, 0}, nullptr), c.touchable);
    }
    TutorialHooks::ColliderRestrictionList.clear();
    TutorialController::sAnyTutorialActive = false;
    InputLock::StopButtonLock();
}
