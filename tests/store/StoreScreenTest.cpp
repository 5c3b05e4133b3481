// The store screen on the code-built front end: the tab it opens at, the tiles each tab lists from
// the store table, the input lock it holds while a tab is set up, and the conversion road from a
// tile's tap to the server's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "StoreFixture.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "core/RJUtilsClock.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "session/tutorial/TutorialHooks.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreDataManager.h"
#include "store/StoreMain.h"
#include "store/StorePackOfferPopup.h"
#include "store/StoreTiles.h"
#include "store/ads/QFAdsManager.h"
#include "support/FakeAnalyticsHost.h"
#include "tutorial/TutorialController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// Two conversions (one a percent package, sorted first by priority), a pack replaced by a sale
// pack, and a pack out of the store.
const char* kRows = R"([
  {"PackageID": "Store_SoftCurrency_1", "ProductID_Google": "qf.coins", "Name": "Coins", "Conversion": true,
   "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 37, "CurrencyCountTo": 500, "Priority": 5},
  {"PackageID": "Store_Fill", "Name": "Fuel", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "EnergyCurrency_PVE",
   "CurrencyCountFrom": 10, "CurrencyCountTo": 100, "ConvertToPercent": 100, "Priority": 1},
  {"PackageID": "Pack_A", "Name": "Gems", "ShowInCurrencyStore": true, "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 1000, "PriceInUSDForAnalytics": 499},
  {"PackageID": "Pack_B", "Name": "Gems sale", "ShowInCurrencyStore": true, "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 1200, "PriceInUSDForAnalytics": 399,
   "ReplacePackageID": "Pack_A", "HideReplacedPackage": true},
  {"PackageID": "Pack_Hidden", "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 50}
])";

// Tests index into the tabs by position, and these rows fix the positions: on the Gold tab at(0)
// is Store_Fill and at(1) is Store_SoftCurrency_1, and the Cash tab holds one tile, Pack_B. A new
// listed row or a changed Priority moves them, and the tests that use at(0), at(1) or "tiles 2"
// have to follow.
class StoreScreen : public StoreTest::StoreFixture {
protected:
    // The table is common to the tests here. A test that needs more rows builds a longer copy and
    // reloads the store table with it, so the positions the others count on stay put.
    const char* Rows() const override { return kRows; }
};

} // namespace

// Walks from the Gold tab to the Cash tab in one open store and compares both the logged tile
// counts and the tiles themselves. The rows tell the tabs apart: the two with Conversion set go to
// Gold, and the packs priced in USD go to Cash.
TEST_F(StoreScreen, EachTabListsItsRowsInOrder) {
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->currentTab(), StoreMain::TabType::Gold);
    EXPECT_TRUE(Logged("store tab Gold tiles 2")) << "conversions only, no packs";
    const auto& gold = store->TabTiles(StoreMain::TabType::Gold);
    ASSERT_EQ(gold.size(), 2u);
    // Priority first: the percent package (1) before the coins (5).
    EXPECT_EQ(dynamic_cast<StoreGoldTile*>(gold[0])->packageID, "Store_Fill");
    EXPECT_EQ(dynamic_cast<StoreGoldTile*>(gold[1])->packageID, "Store_SoftCurrency_1");
    // Only the coins' line is checked in full, because its amounts come straight from the row.
    // What the percent package gives depends on the player's balance and has a test of its own.
    EXPECT_TRUE(Logged("store tile Store_SoftCurrency_1 gives 500 SoftCurrency cost 37 HardCurrency"));

    // Lower case on purpose: other tests click "Cash" and "Gold", and both spellings have to reach
    // the tab.
    store->OnClickTab("cash");
    // The switch takes several frames, so the log and the tiles are read only after the list has
    // had time to be built.
    Frames(90);
    EXPECT_TRUE(Logged("store tab Cash tiles 1")) << "the sale pack replaces its pack; the unlisted row stays out";
    const std::vector<StoreCashTile*> cash = store->PackTiles(StoreMain::TabType::Cash);
    ASSERT_EQ(cash.size(), 1u);
    StoreCashTile* pack = cash[0];
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->packageID, "Pack_B");
    // The one tile is made from two rows. The plain amount, 1000, is that of the replaced Pack_A,
    // and the sale amount, 1200, is that of Pack_B, whose ID the tile carries.
    EXPECT_EQ(pack->currencyCount, 1000);
    EXPECT_EQ(pack->saleCount, 1200);
    EXPECT_TRUE(pack->sale);
    // Pack_B is also cheaper than the pack it replaces, 399 against 499, so it could pass for a
    // discount as well. The two flags must not both be set.
    EXPECT_FALSE(pack->discount) << "a pack on sale shows its sale, not the discount";
    // While the sale is on, the amount the tile answers with is the sale's 1200 and not the 1000
    // in currencyCount.
    EXPECT_EQ(pack->GetCurrencyCount(), 1200);
}

// A product link naming a conversion package by its store product opens the store's Gold tab (over
// whatever is shown, or on the store already open, with nothing walked back over) and opens the
// package's conversion as a tap on its tile does; a product nothing names opens the store on its
// Cash tab, and nothing over it.
TEST_F(StoreScreen, AProductLinkToAConversionOpensItsConfirmation) {
    // One link manager serves all the cases, which is why each round clears its parameters before
    // it sets its own.
    auto* links = Engine::GameObject::Create("DeepLinks", root->transform())->AddComponent<DeepLinkManager>();
    using L = OrvCore::SceneFlowManager::ReturnLocation;
    // The three cases are a known product from outside the store, a known product with the store
    // already open, and an unknown product from outside. The flags also serve as the expected
    // values below, so each check is made in both directions.
    const struct {
        bool known;
        bool storeOnTop;
    } cases[] = {{true, false}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        const bool known = c.known;
        SCOPED_TRACE(std::string(known ? "known" : "unknown") + (c.storeOnTop ? ", the store on top" : ""));
        if (c.storeOnTop) {
            // Offers is neither of the tabs a link can end at here, so finding Gold afterwards
            // shows that the link moved the open store.
            ASSERT_TRUE(Open(StoreMain::TabType::Offers));
            Settle();
        }
        // Cleared after the store was opened, so the lines read below belong to the jump alone.
        // Otherwise the "deeplink end" of the round before would end the wait at once, and the
        // push made by Open would count as the link's.
        journey.clear();
        links->ClearParameters();
        OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(L::StoreProduct);
        // The link carries the store's product ID, not the package ID. "qf.coins" is the
        // ProductID_Google of Store_SoftCurrency_1, and the log line checked below names the
        // package, which shows that the one was looked up from the other.
        links->mPackageID = known ? "qf.coins" : "qf.nothing";
        links->StartDeepLinkJump(false);
        // The end of the jump is waited for by its log line, with a bound so that a jump that
        // hangs fails here. The frames after it leave time for the confirmation to come up.
        ASSERT_TRUE(world.StepUntil([&] { return Logged("deeplink end"); }, 3000));
        Frames(60);
        EXPECT_EQ(Logged("store open package Store_SoftCurrency_1 via link"), known);
        EXPECT_EQ(manager->TryGetScreen<StoreConfirmModals>() != nullptr, known);
        EXPECT_EQ(Logged("deeplink product qf.nothing unknown"), !known);
        StoreMain* store = StoreMain::GetStoreScreen();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->currentTab(), known ? StoreMain::TabType::Gold : StoreMain::TabType::Cash);
        EXPECT_EQ(std::count_if(journey.begin(), journey.end(),
                                [](const std::string& line) { return line.starts_with("deeplink back "); }),
                  0);
        // A push is logged only when the store was not open yet. With the store on top, the link
        // has to reuse that screen instead of pushing a second one.
        EXPECT_EQ(Logged("screen push frontEnd_store"), !c.storeOnTop);
        // Only a known product leaves a confirmation open. It is closed and settled before going
        // home, so that the next round does not find it and take it for its own.
        if (auto* modal = manager->TryGetScreen<StoreConfirmModals>()) {
            modal->CloseScreen();
            Settle();
        }
        Home();
        // Checked in every round, since a count left behind by one jump would keep input locked
        // for whatever comes after it.
        EXPECT_EQ(InputLock::lockInputCount(), 0);
    }
}

// The package is set to convert to 100 percent, so what it gives is the room left and not a fixed
// amount: with a capacity of 50 and a balance of 20 it gives 50 - 20 = 30, and at a balance of 50
// it gives 0. Without a recorded capacity it gives 0 as well.
TEST_F(StoreScreen, APercentPackageShowsTheRoomLeftAndIsFullWithoutAny) {
    struct Case {
        const char* name;
        int capacity; // -1: none recorded
        int balance;
        int gives;
    };
    // The case without a capacity has to come first. The later ones record a capacity of 50 and
    // nothing takes it back between rounds.
    for (const Case c : {Case{"no capacity", -1, 0, 0}, Case{"room for 30", 50, 20, 30}, Case{"at capacity", 50, 50, 0}}) {
        SCOPED_TRACE(c.name);
        if (c.capacity >= 0) {
            // The capacity is kept like a balance, under the currency's ID with a suffix added.
            SetBalance(std::string("EnergyCurrency_PVE") + QFResourceData::CAPACITY_SUFFIX, c.capacity);
        }
        SetBalance("EnergyCurrency_PVE", c.balance);
        // Opened after the balances are set and closed at the end of each round, so that the tile
        // is made from this case's numbers.
        StoreMain* store = Open(StoreMain::TabType::Gold);
        ASSERT_TRUE(store);
        auto* fill = dynamic_cast<StoreGoldTile*>(store->TabTiles(StoreMain::TabType::Gold).at(0));
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->currencyCount, c.gives);
        // The full mark and the buy button are opposites: for each amount exactly one of them is
        // on.
        EXPECT_EQ(fill->FullParent->activeSelf(), c.gives < 1);
        EXPECT_EQ(fill->ButtonBuyOffer->interactable(), c.gives > 0);
        if (c.gives < 1) {
            EXPECT_EQ(fill->CostLabel->text(), "0") << "nothing to buy reads as a cost of 0, not as free";
        }
        Home();
    }
}

// Three ways a push can lack a usable tab: None given outright, a value cast from a number the
// enum has no name for, and no tab entry at all. In each of them the store has to fall back to
// Gold and log that it did.
TEST_F(StoreScreen, APushWithoutAValidTabOpensGold) {
    struct Case {
        const char* name;
        bool withTab;
        StoreMain::TabType tab;
    };
    // The tab of the last case is a filler that is not read, because withTab is false.
    for (const Case c : {Case{"none", true, StoreMain::TabType::None}, Case{"out of range", true, StoreMain::TabType(7)},
                         Case{"no parameter", false, StoreMain::TabType::None}}) {
        SCOPED_TRACE(c.name);
        // The screen info is built by hand here, since the point is what the store makes of a bad
        // or absent entry under its tab key.
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        if (c.withTab) {
            info->Add(StoreMain::kTabKey, c.tab);
        }
        // The capture starts before the push and lasts for one round, so the fallback line must
        // come from this push and not from the case before.
        Engine::LogCapture capture;
        Push(StoreMain::kShortName, info);
        Frames(60);
        StoreMain* store = StoreMain::GetStoreScreen();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->currentTab(), StoreMain::TabType::Gold);
        EXPECT_TRUE(capture.Contains("opening the Gold tab"));
        Close();
    }
}

// Switches tabs again while a set-up may still be under way. Each set-up can take an input lock
// count, and they must not add up: at most one after the first run, none during it.
TEST_F(StoreScreen, HoldsAtMostOneLockCountAndNoneDuringTheFirstRun) {
    for (const bool ftueDone : {true, false}) {
        SCOPED_TRACE(ftueDone ? "after the first run" : "during the first run");
        // Set before the store opens, so that the very first tab set-up already runs under the
        // right rule.
        TutorialController::sFTUEComplete = ftueDone;
        StoreMain* store = Open(StoreMain::TabType::Cash);
        ASSERT_TRUE(store);
        // The Cash tab keeps its count for a second after its list is built.
        store->OnClickTab("Gold");
        // Two frames, and three below, are short of a full set-up, so the count is read midway.
        // The check is an upper limit because the lock may or may not be held at that very frame.
        Frames(2);
        EXPECT_LE(InputLock::lockInputCount(), ftueDone ? 1 : 0);
        store->OnClickTab("Cash");
        Frames(3);
        EXPECT_LE(InputLock::lockInputCount(), ftueDone ? 1 : 0);
        // Pop releases what the screen holds, even mid-wait.
        Home();
        // Here the count must be exactly 0, not just at most one: a count that outlived its screen
        // would have nobody left to release it.
        EXPECT_EQ(InputLock::lockInputCount(), 0);
    }
}

// The coins cost 37 and the balance is 30, so 37 - 30 = 7 is missing. The store has to offer packs
// for that 7, the amount found both in the log and in the popup, instead of asking the server for
// a conversion that the balance cannot pay.
TEST_F(StoreScreen, AShortBalanceOffersThePacksAndSendsNothing) {
    SetBalance("HardCurrency", 30);
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    StoreTile* coins = store->TabTiles(StoreMain::TabType::Gold).at(1);
    // Called directly with true, the answer of a player who confirmed, so the test starts past the
    // tile's tap and the confirm modal.
    store->CurrencyConvertConfirmModalCallback(true, coins);
    Settle();
    Frames(30);
    EXPECT_TRUE(Logged("store upsell 7"));
    auto* popup = manager->TryGetScreen<StorePackOfferPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->RequiredAmount(), 7);
    EXPECT_TRUE(popup->HasPendingAction());
    // Any line that starts with "request " counts, not only one for a conversion, so this rules
    // out every logged request since the test began.
    EXPECT_EQ(std::count_if(journey.begin(), journey.end(),
                            [](const std::string& l) { return l.rfind("request ", 0) == 0; }),
              0);
}

// Breaks the link between tile and table by overwriting the tile's package ID after the list is
// built, then confirms the conversion. An empty ID and an ID without a row end with different
// messages, and neither may leave an input lock count behind.
TEST_F(StoreScreen, AMissingRowIsLoggedAndChangesNothing) {
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    auto* tile = dynamic_cast<StoreGoldTile*>(store->TabTiles(StoreMain::TabType::Gold).at(1));
    struct Case {
        const char* id;
        const char* log;
    };
    for (const Case c : {Case{"", "PackageID is empty."}, Case{"Nope", "Nope - this PackageID did not exist."}}) {
        SCOPED_TRACE(c.log);
        tile->packageID = c.id;
        // A capture for each round, so that the message of one case cannot satisfy the other.
        Engine::LogCapture capture;
        store->CurrencyConvertConfirmModalCallback(true, tile);
        EXPECT_TRUE(capture.Contains(c.log));
        EXPECT_EQ(InputLock::lockInputCount(), 0);
    }
}

// A conversion the server made is reported once as a completed proposal of the row its reply names
// at item 1, with the transaction of item 2; a reply naming no row there reports nothing, whatever
// item 0 holds. The order is the
// tile that an open confirm modal shows.
TEST_F(StoreScreen, AConversionTheServerMadeIsReportedAsACompletedProposalOfItsRow) {
    // The fake host is set to a finished first run before the analytics manager is created, and
    // the test waits until the manager is no longer pending before it makes any report.
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // The report made of the items, "" when none was made: "<id> <action> <cost> <transaction>".
    const auto report = [&](const std::vector<std::string>& items) {
        // The number of events before the call tells whether this call added one. Without that
        // check the last event of an earlier case would be read as the answer for a reply that
        // reports nothing.
        const std::size_t before = analytics->TrackedEvents().size();
        StoreMain::ReportConversion(items);
        if (analytics->TrackedEvents().size() == before) {
            return std::string();
        }
        // Exactly one more, which is how a conversion reported twice would show.
        EXPECT_EQ(analytics->TrackedEvents().size(), before + 1);
        const auto& keys = analytics->TrackedEvents().back().parameters;
        EXPECT_EQ(keys.at("location").ToText(), "store");
        EXPECT_EQ(keys.at("context").ToText(), "store");
        // The text ends in a fifth part, the position, and "-" stands for a key the event does not
        // have. The cost is the row's CurrencyCountFrom as a negative quantity, so the 37 of the
        // coins reads "HardCurrency:-37".
        return keys.at("proposal_id").ToText() + " " + keys.at("action").ToText() + " " +
               keys.at("cost_currency").ToText() + ":" + keys.at("cost_currency_quantity").ToText() + " " +
               (keys.Has("transaction_id") ? keys.at("transaction_id").ToText() : "-") + " " +
               (keys.Has("position") ? keys.at("position").ToText() : "-");
    };
    struct Case {
        const char* name;
        std::vector<std::string> items;
        std::string reported;
    };
    // Places in the reply matter, not just contents. With {"Store_SoftCurrency_1", "t3"} item 1 is
    // "t3", which names no row, so nothing is reported although item 0 holds a good package. With
    // only two items and the package at item 1, the report is made without a transaction.
    const Case cases[] = {
        {"the package at item 1",
         {"", "Store_SoftCurrency_1", "t1"},
         "Store_SoftCurrency_1 complete HardCurrency:-37 t1 -"},
        {"the package at both",
         {"Store_SoftCurrency_1", "Store_SoftCurrency_1", "t2"},
         "Store_SoftCurrency_1 complete HardCurrency:-37 t2 -"},
        {"item 0 is not read", {"Store_SoftCurrency_1", "t3"}, ""},
        {"item 0 alone", {"Store_SoftCurrency_1"}, ""},
        {"item 0 names no row",
         {"Nope", "Store_SoftCurrency_1", "t3"},
         "Store_SoftCurrency_1 complete HardCurrency:-37 t3 -"},
        {"no transaction",
         {"", "Store_SoftCurrency_1"},
         "Store_SoftCurrency_1 complete HardCurrency:-37 - -"},
        {"no package at item 1", {"Store_SoftCurrency_1", "", "t6"}, ""},
        {"a package no row names", {"Nope", "Nope", "t4"}, ""},
        {"an empty reply", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(report(c.items), c.reported);
    }

    // The cases above ran with no modal open and so ended in "-" for the position. From here the
    // same reply is reported while a confirm modal shows the coins tile, and only then is there a
    // position.
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    StoreTile* coins = store->TabTiles(StoreMain::TabType::Gold).at(1);
    // The callback does nothing because the modal's answer plays no part here; it only has to be
    // open and to know its tile.
    StoreConfirmModals::ShowSingleConvertConfirmModal([](bool, Engine::Object*) {}, coins,
                                                      StoreDataManager::Instance().GetData("Store_SoftCurrency_1", true),
                                                      500, nullptr);
    Step();
    ASSERT_TRUE(manager->TryGetScreen<StoreConfirmModals>());
    // The position is the tile's itemIndex plus one.
    EXPECT_EQ(report({"", "Store_SoftCurrency_1", "t5"}),
              "Store_SoftCurrency_1 complete HardCurrency:-37 t5 " + std::to_string(coins->itemIndex + 1));
}

namespace {

// Waits for both conditions, since a tab can be ready while its list is still on its way to the
// top. Reading the scroll position or the fade counts before that would catch a value in between.
// Returns false when the bound is reached, so callers assert on it.
bool WaitForTab(Engine::Testing::World& world, StoreMain* store, StoreMain::TabType tab) {
    return world.StepUntil([&] { return store->IsTabReady(tab) && !store->IsScrollingToTop(); }, 600);
}

// The alpha is read from the group on the parent of the first scroller object, the one the content
// fades act on. A missing group gives -1, which is no alpha a fade could leave, so a comparison
// with 1 then fails instead of passing by accident.
float ContentAlpha(StoreMain* store) {
    auto* group = store->ScrollerParentObjects[0]
                      ->transform()
                      ->parent()
                      ->gameObject()
                      ->GetComponent<Engine::CanvasGroup>();
    return group ? group->alpha() : -1.0f;
}

} // namespace

// Shown at the Gold tab, the store puts the default background back, fades its list in once and
// has the list at its top; a later tab fades the old list out first, and a tab clicked again
// comes back scrolled to its top, whatever the player scrolled before.
TEST_F(StoreScreen, TheShowSetsTheDefaultBackgroundFadesTheListInAndATabComesBackAtItsTop) {
    // Another background is set before the store opens, so that the change seen in lastKnownPath
    // can only be the store's doing.
    GlobalBGScreenFadeController* bg = GlobalBGScreenFadeController::Build();
    bg->SetODLBackground("UI/Backgrounds/Event");
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    // The fade counts and the alpha are final only once the tab is ready and at rest.
    ASSERT_TRUE(WaitForTab(world, store, StoreMain::TabType::Gold));
    EXPECT_EQ(bg->lastKnownPath, "");
    ASSERT_TRUE(store->AnimateContentInTween && store->AnimateContentOutTween);
    EXPECT_EQ(store->AnimateContentInTween->timesPlayed, 1);
    EXPECT_EQ(store->AnimateContentOutTween->timesPlayed, 1) << "only the start's, which hides the list";
    EXPECT_FLOAT_EQ(ContentAlpha(store), 1.0f);
    Engine::ScrollRect* view = store->ScrollView(StoreMain::TabType::Gold);
    ASSERT_TRUE(view);
    // The view has to scroll the very root that the tab's tiles are listed under; otherwise the
    // scroll checks below would say nothing about the list.
    EXPECT_EQ(view->content(), store->ContentRoot(StoreMain::TabType::Gold));

    // A short view, so that the two conversions scroll, scrolled to the bottom.
    Engine::AsRectTransform(view->transform())
        ->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 100);
    // A frame for the layout to take the new height before the list is moved.
    Frames(1);
    view->SetVerticalNormalizedPosition(0);
    // Makes sure the list really left its top. If the content did not overflow the view, the later
    // check for 1 would prove nothing.
    ASSERT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.0f);
    store->OnClickTab("Cash");
    ASSERT_TRUE(WaitForTab(world, store, StoreMain::TabType::Cash));
    // One switch adds one to each count: the Gold list fades out, 1 to 2, and the Cash list fades
    // in, 1 to 2.
    EXPECT_EQ(store->AnimateContentOutTween->timesPlayed, 2);
    EXPECT_EQ(store->AnimateContentInTween->timesPlayed, 2);
    store->OnClickTab("Gold");
    ASSERT_TRUE(WaitForTab(world, store, StoreMain::TabType::Gold));
    // 1 is the top and 0 the bottom. The same view was left at 0, so the store must have moved it
    // on the way back.
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(ContentAlpha(store), 1.0f);
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // Back from a screen over it, the default background again.
    bg->SetODLBackground("UI/Backgrounds/Event");
    // The modal stands in for any screen over the store. The first Step brings it up, and the one
    // after CloseScreen lets the store come back to the front and set its background.
    StoreTile* coins = store->TabTiles(StoreMain::TabType::Gold).at(1);
    StoreConfirmModals::ShowSingleConvertConfirmModal(
        [](bool, Engine::Object*) {}, coins,
        StoreDataManager::Instance().GetData("Store_SoftCurrency_1", true), 500, nullptr);
    Step();
    ASSERT_TRUE(manager->TryGetScreen<StoreConfirmModals>());
    manager->TryGetScreen<StoreConfirmModals>()->CloseScreen();
    Step();
    EXPECT_EQ(bg->lastKnownPath, "");
}

// A tab that has its tiles is shown as it is when it comes back, unless a rebuild was asked for;
// a screen over the store takes back the rebuild the store started with.
TEST_F(StoreScreen, ATabWithItsTilesIsShownAsItIsUntilARebuildIsAsked) {
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    // Leaving and coming back is what makes the store choose between showing the tiles it has and
    // building new ones. Both legs wait for their tab, and the last frame lets replaced tiles go
    // before a reference to one is tested.
    const auto visitCashAndBack = [&] {
        store->OnClickTab("Cash");
        ASSERT_TRUE(WaitForTab(world, store, StoreMain::TabType::Cash));
        store->OnClickTab("Gold");
        ASSERT_TRUE(WaitForTab(world, store, StoreMain::TabType::Gold));
        Frames(1);
    };
    // The reference turns false when its tile is destroyed. That is how a rebuild is seen at all:
    // the table does not change, so new tiles would have the same count and the same packages as
    // the old ones.
    Engine::Ref<StoreTile> first(store->TabTiles(StoreMain::TabType::Gold).at(0));
    visitCashAndBack();
    EXPECT_FALSE(first) << "a new store rebuilds its tabs";

    // Points at the tile of the rebuilt list, as the earlier one is gone.
    first.Reset(store->TabTiles(StoreMain::TabType::Gold).at(0));
    // Opening and closing a modal over the store is the step under test: it is what makes the next
    // visit keep the tiles, where the visit before it rebuilt them.
    StoreConfirmModals::ShowSingleConvertConfirmModal(
        [](bool, Engine::Object*) {}, first.Get(), StoreDataManager::Instance().GetData("Store_Fill", true),
        100, nullptr);
    Step();
    ASSERT_TRUE(manager->TryGetScreen<StoreConfirmModals>());
    manager->TryGetScreen<StoreConfirmModals>()->CloseScreen();
    Step();
    visitCashAndBack();
    ASSERT_TRUE(first) << "shown as it was";
    // The same object and not merely an equal tile, so the list was left alone.
    EXPECT_EQ(store->TabTiles(StoreMain::TabType::Gold).at(0), first.Get());
    EXPECT_TRUE(Logged("store tab Gold tiles 2"));

    // The request is made before the visit, because it is on the way back to Gold that the store
    // acts on it.
    StoreMain::RepopulateOnFocus(true);
    visitCashAndBack();
    EXPECT_FALSE(first) << "rebuilt when asked";
    // Still two: the rebuild replaces the old tiles and does not add to them.
    EXPECT_EQ(store->TabTiles(StoreMain::TabType::Gold).size(), 2u);
}

// Opened in a match, the store shows its match header and keeps the tab it opened at; in the front
// end the header stays hidden and the tabs switch.
TEST_F(StoreScreen, InAMatchTheHeaderShowsAndTheTabsStay) {
    // The flow manager is shared, so the scene it had is kept here and put back at the end of the
    // test.
    auto& flow = *OrvCore::SceneFlowManager::Instance();
    const auto scene = flow.mCurrentScene;
    for (const bool inMatch : {true, false}) {
        SCOPED_TRACE(inMatch ? "in a match" : "in the front end");
        // Set before the store opens, so that the header and the tabs are set up for this scene.
        flow.mCurrentScene =
            inMatch ? OrvCore::SceneFlowManager::Scene::Battle : OrvCore::SceneFlowManager::Scene::FrontEnd;
        StoreMain* store = Open(StoreMain::TabType::Gold);
        ASSERT_TRUE(store);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(store->BattleSceneHeaderObjects.empty());
        for (const auto& header : store->BattleSceneHeaderObjects) {
            EXPECT_EQ(header->activeSelf(), inMatch);
        }
        store->OnClickTab("Cash");
        Frames(90);
        // The same click is made in both scenes. In a match it has no effect and Gold stays; in
        // the front end it leads to Cash.
        EXPECT_EQ(store->currentTab(), inMatch ? StoreMain::TabType::Gold : StoreMain::TabType::Cash);
        Home();
    }
    flow.mCurrentScene = scene;
}

// A finished tab set-up starts the store's kart-unlock tutorial, without skipping, once the
// post-race one is complete, unless the store's is complete or running already.
TEST_F(StoreScreen, AFinishedSetUpStartsTheStoresTutorialAfterThePostRaceOne) {
    // Installed first, so that the hooks saved next, and put back at the end, are the real ones.
    TutorialHooks::EnsureInstalled();
    const auto savedComplete = TutorialHooks::isBlockComplete;
    const auto savedActive = TutorialHooks::isBlockActive;
    const auto savedStart = TutorialHooks::startTutorialBlock;
    // The last field is the expected result: the tutorial starts only with the post-race block
    // complete and the store's own neither complete nor running. Each case after the first changes
    // one flag of the first, so each condition is tried alone.
    struct Case {
        const char* name;
        bool postRaceComplete, storeComplete, storeActive, started;
    };
    const Case cases[] = {
        {"after the post-race block", true, false, false, true},
        {"before it", false, false, false, false},
        {"the store's complete", true, true, false, false},
        {"the store's running", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers for the two blocks in question and says no for any other ID.
        TutorialHooks::isBlockComplete = [&c](const std::string& id) {
            return id == "KartUnlockPostRace" ? c.postRaceComplete
                                              : id == "KartUnlockStore" && c.storeComplete;
        };
        TutorialHooks::isBlockActive = [&c](const std::string& id) {
            return id == "KartUnlockStore" && c.storeActive;
        };
        // The hooks hold this list and the flag below by reference, and both end with the round.
        // The store is therefore sent home while they still exist, and the next round sets new
        // hooks.
        std::vector<std::string> started;
        // Starts as true and is only ever narrowed, so a single start made during a set-up keeps
        // it false even if later ones come at the right time.
        bool setUpBefore = true;
        TutorialHooks::startTutorialBlock = [&](const std::string& id, bool canSkip) {
            // A start that allows skipping gets a suffix, so the plain comparison with
            // "KartUnlockStore" below also proves that skipping was off.
            started.push_back(id + (canSkip ? " skippable" : ""));
            StoreMain* shown = StoreMain::GetStoreScreen();
            setUpBefore = setUpBefore && shown && !shown->IsSettingUpTab();
            return true;
        };
        ASSERT_TRUE(Open(StoreMain::TabType::Gold));
        if (c.started) {
            ASSERT_FALSE(started.empty());
            // Only the first start is looked at. The fake does not turn the block active after a
            // start, so a further set-up may well ask again.
            EXPECT_EQ(started.front(), "KartUnlockStore");
            EXPECT_TRUE(setUpBefore) << "started once the tab is set up";
        } else {
            EXPECT_TRUE(started.empty());
        }
        Home();
    }
    TutorialHooks::isBlockComplete = savedComplete;
    TutorialHooks::isBlockActive = savedActive;
    TutorialHooks::startTutorialBlock = savedStart;
}

// A granted video reward sets the shown tab up again, once, even for a store pushed a second
// time; a disabled store no longer hears of rewards.
TEST_F(StoreScreen, AVideoRewardSetsTheTabUpAgainOnceWhileTheStoreIsEnabled) {
    QFAdsManager* ads = QFAdsManager::Instance();
    ASSERT_TRUE(ads);
    // Each finished set-up of the Gold tab logs this line, so the number of exact matches is the
    // number of set-ups.
    const auto setUps = [this] {
        return std::count(journey.begin(), journey.end(), std::string("store tab Gold tiles 2"));
    };
    // Opened, left and opened again before the reward: a listener kept from the first showing
    // would make the count below 2 instead of 1.
    ASSERT_TRUE(Open(StoreMain::TabType::Gold));
    Home();
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    // Opening the store logs the same line, so that one has to go before the reward is given.
    journey.clear();
    ads->OnRewardsEarned.Invoke();
    Step();
    EXPECT_EQ(setUps(), 1);

    journey.clear();
    // The store object still exists, it is only disabled, so what is tested is that it stops
    // listening then and not merely when it is destroyed. It is enabled again at the end, as it
    // was found.
    store->SetEnabled(false);
    ads->OnRewardsEarned.Invoke();
    Step();
    EXPECT_EQ(setUps(), 0);
    store->SetEnabled(true);
}

// A pack tile's panels as its values set them: the amount effect above 1000, the sale's bonus,
// slash and timer, the discount's slash, and a sale whose time has passed ending at the first
// refresh.
TEST_F(StoreScreen, APackTilesPanelsFollowItsAmountSaleAndDiscount) {
    StoreMain* store = Open(StoreMain::TabType::Cash);
    ASSERT_TRUE(store);
    ASSERT_FALSE(store->PackTiles(StoreMain::TabType::Cash).empty());
    StoreCashTile* tile = store->PackTiles(StoreMain::TabType::Cash)[0];
    // Takes references to game objects as well as to components, which reach activeSelf by
    // different ways; the type picks the branch at compile time. An empty reference counts as not
    // shown.
    const auto shown = [](const auto& ref) {
        if constexpr (std::is_same_v<std::decay_t<decltype(*ref.Get())>, Engine::GameObject>) {
            return ref && ref->activeSelf();
        } else {
            return ref && ref->gameObject()->activeSelf();
        }
    };
    // The largest date stands for no end. Three days ahead and one day back are far enough from
    // now that the running time of the test cannot change which side an end falls on.
    const Engine::DateTime never = Engine::DateTime::MaxValue();
    const Engine::DateTime later = Engine::DateTime::UtcNow().AddDays(3);
    const Engine::DateTime past = Engine::DateTime::UtcNow().AddDays(-1);
    // The first fields go into the tile, the second group is what must show. A null bonusText
    // marks cases without a visible sale, where the text is not compared.
    struct Case {
        const char* name;
        int count, saleCount;
        bool sale, discount;
        Engine::DateTime ends;
        int price, replaced;
        // What shows after a second of refreshes.
        bool high, saleShown, bonusShown, saleTimer, discountShown, discountSlash;
        const char* bonusText;
    };
    // The bonus is the sale amount less the plain one, 1200 - 1000 = 200. With 1200 against 1200
    // it is 0, and the sale stays up without bonus or slash. The high effect goes by the plain
    // amount: 1000 selling as 1200 is still low. A discount's slash needs a price below the
    // replaced one, so 399 against 499 has it and 499 against 499 does not.
    const Case cases[] = {
        {"1000 is a low amount", 1000, 0, false, false, never, 499, 0, false, false, false, false, false,
         false, ""},
        {"1001 a high one", 1001, 0, false, false, never, 499, 0, true, false, false, false, false, false,
         ""},
        {"a sale without an end", 1000, 1200, true, false, never, 499, 0, false, true, true, false, false,
         false, "200"},
        {"a sale that ends", 1000, 1200, true, false, later, 499, 0, false, true, true, true, false, false,
         "200"},
        {"a sale of no more", 1200, 1200, true, false, later, 499, 0, true, true, false, true, false, false,
         "0"},
        {"a sale that has ended", 1000, 1200, true, false, past, 499, 0, false, false, false, false, false,
         false, nullptr},
        {"a cheaper price", 1000, 0, false, true, never, 399, 499, false, false, false, false, true, true,
         nullptr},
        {"the same price", 1000, 0, false, true, never, 499, 499, false, false, false, false, true, false,
         nullptr},
        {"a sale and a discount keep the sale", 1000, 1200, true, true, later, 399, 499, false, true, true,
         true, false, false, "200"},
        {"a discount that has ended", 1000, 0, false, true, past, 399, 499, false, false, false, false, false,
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One tile is used for all the cases, so the time of its last refresh is reset before it
        // gets new values.
        tile->lastUpdate = -1;
        tile->Setup(nullptr, 0, "Pack_A", "", c.count, false, c.sale, c.discount, c.saleCount, c.ends,
                    c.price, c.replaced);
        // An end that has passed is only noticed by a refresh, so the panels are compared after a
        // little over a second of frames and not right after Setup.
        Frames(70);
        EXPECT_EQ(shown(tile->highAmountParticles), c.high);
        EXPECT_EQ(shown(tile->lowAmountParticles), !c.high);
        EXPECT_EQ(shown(tile->saleRoot), c.saleShown);
        // The parts of the sale are compared only while its root shows; inside a hidden root their
        // state does not matter.
        if (c.saleShown) {
            EXPECT_EQ(shown(tile->currencyCountLabel_Bonus), c.bonusShown);
            EXPECT_EQ(shown(tile->saleCountSlash), c.bonusShown);
            EXPECT_EQ(tile->currencyCountLabel_Bonus->text(), c.bonusText);
            EXPECT_EQ(shown(tile->saleTimerRoot), c.saleTimer);
            // The label has text exactly when the timer shows. A sale without an end leaves it
            // empty.
            EXPECT_EQ(tile->saleTimerLabel->text().empty(), !c.saleTimer);
        }
        EXPECT_EQ(shown(tile->discountRoot), c.discountShown);
        // The flag itself has to change and not just the panel: Setup is given a discount in the
        // case with a sale and in the ended one, and both must finish with it off.
        EXPECT_EQ(tile->discount, c.discountShown);
        if (c.discountShown) {
            EXPECT_EQ(shown(tile->discountPriceSlash), c.discountSlash);
        }
    }
}

// A running discount's timer counts down with the clock, as the sale's does.
TEST_F(StoreScreen, ADiscountsTimerCountsDownWhileItRuns) {
    StoreMain* store = Open(StoreMain::TabType::Cash);
    ASSERT_TRUE(store);
    ASSERT_FALSE(store->PackTiles(StoreMain::TabType::Cash).empty());
    StoreCashTile* tile = store->PackTiles(StoreMain::TabType::Cash)[0];
    ASSERT_TRUE(tile->discountSaleTimerLabel);
    // The server clock is shared beyond this test. Putting it back in a destructor covers the
    // early return of a failed assertion as well as the normal end.
    struct ServerClock {
        ~ServerClock() { OrvCore::RJUtils::UpdateServerTime(Engine::DateTime::UtcNow()); }
    } restore;
    // Taken from the server clock, which is the one the test moves below, and not from the
    // machine's own time.
    const Engine::DateTime ends = OrvCore::RJUtils::ServerTimeUtc().AddHours(1);
    tile->lastUpdate = -1;
    tile->Setup(nullptr, 0, "Pack_A", "", 1000, false, false, true, 0, ends, 399, 499);
    Frames(70);
    const std::string atStart = tile->discountSaleTimerLabel->text();
    // About a second passes in these frames, so the label may still read a full hour or already be
    // in the minute below it. Both are accepted, to keep the test from hanging on exact timing.
    EXPECT_TRUE(atStart == "1:00:00" || atStart.rfind("0:59:", 0) == 0) << atStart;
    // 600 seconds are 10 minutes, which takes the hour down to 50 minutes; with the frames that
    // follow, the label reads 0:50:00 or something in 0:49.
    OrvCore::RJUtils::UpdateServerTime(OrvCore::RJUtils::ServerTimeUtc().AddSeconds(600));
    Frames(70);
    const std::string later = tile->discountSaleTimerLabel->text();
    EXPECT_TRUE(later == "0:50:00" || later.rfind("0:49:", 0) == 0) << later;
    EXPECT_TRUE(tile->discountRoot->activeSelf());
}

// A pack's upsell line shows only for a text with more than blanks in it.
TEST_F(StoreScreen, APacksUpsellShowsOnlyForARealText) {
    // The closing bracket of the list is replaced by two more rows and a new bracket. Neither row
    // sets ShowInCurrencyStore, so the Cash tab still has its one tile, and the rows are there to
    // be found by ID.
    std::string rows = kRows;
    rows.replace(rows.rfind(']'), 1, R"(,
  {"PackageID": "Pack_Blank", "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 50, "UpsellText": "   "},
  {"PackageID": "Pack_Upsell", "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 50,
   "UpsellText": "Best value"}])");
    // Reloaded before the store opens, so that its tiles are made from the longer table.
    Reload(StoreDataManager::Instance(), rows);
    StoreMain* store = Open(StoreMain::TabType::Cash);
    ASSERT_TRUE(store);
    ASSERT_FALSE(store->PackTiles(StoreMain::TabType::Cash).empty());
    StoreCashTile* tile = store->PackTiles(StoreMain::TabType::Cash)[0];
    ASSERT_TRUE(tile->upsellRoot && tile->UpsellText);
    // The blank text comes between two real ones, on the same tile, so the line must be hidden
    // after it was shown and then come back.
    const struct {
        const char* package;
        bool shown;
    } cases[] = {{"Pack_Upsell", true}, {"Pack_Blank", false}, {"Pack_Upsell", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        // No upsell text is passed in. The tile has to find it in the table by the package ID,
        // which is why a different ID is enough to change the line.
        tile->Setup(nullptr, 0, c.package, "", 50, false, false, false, 0, Engine::DateTime::MaxValue(), 499,
                    0);
        EXPECT_EQ(tile->upsellRoot->activeSelf(), c.shown);
    }
    EXPECT_EQ(tile->UpsellText->text(), "Best value");
}

// A conversion into a character's shard marks the tile with that character's class icon; any
// other target, or one the currency table lacks, hides the mark, and a shard no character owns
// leaves the picture as it was.
TEST_F(StoreScreen, AConversionIntoAShardShowsItsCharactersClassIcon) {
    // Two shards are added: Shard_A, which the character row below refers to, and Shard_B, which
    // no character has.
    std::string currencies = MenusTest::kCurrencies;
    currencies.replace(currencies.rfind(']'), 1,
                       R"(, {"CurrencyID": "Shard_A", "CurrencyCategory": "CharacterShard"},
                            {"CurrencyID": "Shard_B", "CurrencyCategory": "CharacterShard"}])");
    Reload(CurrencyDataManager::Instance(), currencies);
    Reload(CharacterCategoryDataManager::Instance(), R"([{"ID": "Color_Green", "LinkCategory": "Color"}])");
    // The road to the icon runs from the shard to its character, from there to the category, and
    // on to the sprite: Shard_A, Char_A, Color_Green, Class_Green.
    Reload(CharacterDataManager::Instance(),
           R"([{"ID": "Char_A", "f1": "Shard_A", "cat": ["Color_Green"]}])");
    Reload(RPSDataManager::Instance(), "[]");
    // The holder is a single shared instance, so an existing one is used and a new one is made
    // only when there is none.
    SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance()
            ? SharedSpritesHolder::Instance()
            : Engine::GameObject::Create("Sprites", root->transform())->AddComponent<SharedSpritesHolder>();
    // Undoes the changes when the test ends, by a failed assertion too. The icons are copied into
    // it before the list is cleared, so the order of these lines matters.
    struct Tables {
        SharedSpritesHolder::Sprites icons;
        SharedSpritesHolder* holder;
        ~Tables() {
            holder->ClassIcons = icons;
            CharacterDataManager::Instance().Unload();
            CharacterCategoryDataManager::Instance().Unload();
            RPSDataManager::Instance().Unload();
        }
    } restore{sprites->ClassIcons, sprites};
    sprites->ClassIcons.clear();
    // Three icons with different names, so that picking the wrong class would show in the sprite's
    // name.
    for (const char* name : {"Class_Red", "Class_Green", "Class_Blue"}) {
        sprites->ClassIcons.push_back(Engine::Sprite::Create(name, {4, 4}));
    }
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    auto* tile = dynamic_cast<StoreGoldTile*>(store->TabTiles(StoreMain::TabType::Gold).at(1));
    ASSERT_TRUE(tile && tile->IconRPS);
    EXPECT_FALSE(tile->IconRPS->gameObject()->activeSelf()) << "a coins conversion shows no class";
    // A marker picture: finding it again after a set-up means the tile did not touch the sprite.
    const auto before = Engine::Sprite::Create("Before", {4, 4});
    // Whether the mark shows and whether its picture changes are separate matters. Shard_B is a
    // shard, so the mark shows, but with no owner there is no class to draw and the picture stays.
    // SoftCurrency and the unknown "Nope" hide the mark and leave the picture too.
    const struct {
        const char* to;
        bool shown;
        const char* sprite;
    } cases[] = {
        {"Shard_A", true, "Class_Green"},
        {"SoftCurrency", false, "Before"},
        {"Nope", false, "Before"},
        {"Shard_B", true, "Before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        // Put back for each case, or the green icon of the first one would still be there in the
        // next.
        tile->IconRPS->SetSprite(before);
        tile->SetupForConversionItem(nullptr, 1, "Store_SoftCurrency_1", "", 10, 37, 0, "HardCurrency", c.to);
        EXPECT_EQ(tile->IconRPS->gameObject()->activeSelf(), c.shown);
        ASSERT_TRUE(tile->IconRPS->sprite());
        EXPECT_EQ(tile->IconRPS->sprite()->name, c.sprite);
    }
}

// A conversion tile's reward texts and bonus mark: a health pack writes its name after the
// amount and leaves the name label empty; a bonus of 0 leaves the mark as the template has it.
TEST_F(StoreScreen, AConversionTileNamesItsRewardAndMarksItsBonus) {
    std::string currencies = MenusTest::kCurrencies;
    currencies.replace(currencies.rfind(']'), 1,
                       R"(, {"CurrencyID": "HealthPack", "CurrencyCategory": "HealthPack"}])");
    Reload(CurrencyDataManager::Instance(), currencies);
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    auto* tile = dynamic_cast<StoreGoldTile*>(store->TabTiles(StoreMain::TabType::Gold).at(1));
    ASSERT_TRUE(tile && tile->bonusRoot && tile->bonusLabel);
    // Read before any bonus is set on this tile. The coins row has none, so this is still the
    // template's own state, whatever that is.
    const bool templateMark = tile->bonusRoot->activeSelf();
    const std::string templateText = tile->bonusLabel->text();
    // The names are taken from the currency table and not written out, so the test holds whatever
    // the currencies are called.
    const std::string health = CurrencyDataManager::Instance().GetData("HealthPack", true)->CurrencyName();
    const std::string coins = CurrencyDataManager::Instance().GetData("SoftCurrency", true)->CurrencyName();
    struct Case {
        const char* to;
        int amount;
        float bonus;
        std::string reward, name;
        bool mark;
        std::string markText;
    };
    // The two cases without a bonus come first, while the mark is still as the template made it,
    // since the same tile is used throughout. Amounts are grouped by thousands, so 1500 reads
    // "1,500", and a bonus of 25 reads "+25% bonus".
    const Case cases[] = {
        {"SoftCurrency", 1500, 0, "1,500", coins, templateMark, templateText},
        {"HealthPack", 5, 0, "5 " + health, "", templateMark, templateText},
        {"SoftCurrency", 500, 25, "500", coins, true, "+25% bonus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to + std::string(" ") + std::to_string(c.bonus));
        tile->SetupForConversionItem(nullptr, 1, "Store_SoftCurrency_1", "", c.amount, 37, c.bonus,
                                     "HardCurrency", c.to);
        EXPECT_EQ(tile->RewardLabel->text(), c.reward);
        EXPECT_EQ(tile->RewardName->text(), c.name);
        EXPECT_EQ(tile->bonusRoot->activeSelf(), c.mark);
        EXPECT_EQ(tile->bonusLabel->text(), c.markText);
    }
}

// A tap on a conversion tile whose package the table does not hold opens nothing: no
// confirmation, and no warning of a missing product.
TEST_F(StoreScreen, ATapOnAConversionOfAnUnknownPackageDoesNothing) {
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    auto* tile = dynamic_cast<StoreGoldTile*>(store->TabTiles(StoreMain::TabType::Gold).at(1));
    ASSERT_TRUE(tile);
    // Changed after the tile was built, so the tile looks normal and can be tapped, but the lookup
    // of its package fails.
    tile->packageID = "Nope";
    Engine::LogCapture capture;
    // The tap itself has to succeed; otherwise the silence checked below would only mean that the
    // button was not reached.
    ASSERT_TRUE(Engine::Testing::Tap(tile->ButtonBuyOffer->gameObject()));
    Step();
    EXPECT_FALSE(manager->TryGetScreen<StoreConfirmModals>());
    // This is the message the confirm callback logs for the same ID. Its absence shows that the
    // tap stops before that callback.
    EXPECT_FALSE(capture.Contains("Nope - this PackageID did not exist."));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}
