// Grab bags in the store: the Offers tab's bag tiles with their stock line and dates, the popup a tile opens,
// its buying (a local result in the test mode) and its reveal merged per item, the way back to the bag while
// bags are left and the close after the last, whose tile the store then takes away; buying all after the
// prompt, each shortfall's answer, and the results' warning when storage is full.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "game/ServerHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/HomeHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "session/Session.h"
#include "store/StoreMain.h"
#include "store/StoreOfferTile.h"
#include "support/TestDevserver.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

// Each test starts from a table of two pools and three bags, with the manager refilled from it, so
// the tests share no stock or offers. Tests act on the real store screen and popup and judge them
// mainly by the lines of the journey log. Several call the popup's own handlers, such as its reply
// handler, to reach a state without a request.
class GrabBagStore : public StoreTest::StoreFixture {
protected:
    // With no package rows, the tiles counted on the Offers tab are the bags', which is why the
    // first test can expect exactly one.
    const char* Rows() const override { return "[]"; }
    // The tables are loaded first, because InitiateTest fills the manager's offers from them. A
    // test that reloads the bag table and wants its bags listed has to reset the manager and call
    // InitiateTest again.
    void SetUp() override {
        StoreFixture::SetUp();
        // Each item row names its pool by a column. P_Coins holds nothing but 100 coins and P_Gems
        // nothing but 5 gems, so what a draw gives is known although drawing is by chance.
        Reload(GrabBagPoolDataManager::Instance(), R"([
          {"ItemID": "SoftCurrency:100", "P_Coins": 1}, {"ItemID": "HardCurrency:5", "P_Gems": 1}])");
        // GB_Test is the one bag with ShowInStore true. GB_Hidden is in the table but off the
        // store, and GB_Coins is there for tests that put it on offer by hand or borrow its row.
        Reload(GrabBagDataManager::Instance(), R"([
          {"BagID": "GB_Test", "DisplayName": "!!GRABBAG_GEMS_NAME", "BagCost": "HardCurrency:100", "BagStock": "2",
           "ShowInStore": "true", "PullCount_1": "2", "BagPool_1": "P_Coins", "BagPool_2": "P_Gems"},
          {"BagID": "GB_Hidden", "BagCost": "HardCurrency:10", "ShowInStore": "false", "BagPool_1": "P_Coins"},
          {"BagID": "GB_Coins", "BagCost": "SoftCurrency:100", "BagStock": "3", "ShowInStore": "false",
           "BagPool_1": "P_Gems"}])");
        // The manager is a single object that outlives a test, so a fresh one is assigned over it
        // to drop the offers and stock an earlier test left.
        GrabBagManager::Instance() = GrabBagManager();
        GrabBagManager::Instance().InitiateTest();
    }
    // The manager's bags were made from the table's rows, so they are dropped before the tables
    // are unloaded, and the base fixture goes last.
    void TearDown() override {
        GrabBagManager::Instance() = GrabBagManager();
        GrabBagDataManager::Instance().Unload();
        GrabBagPoolDataManager::Instance().Unload();
        StoreFixture::TearDown();
    }
    // Counts journey lines by their beginning. A prefix ending in a space, such as "grabbag open
    // ", takes in opens of whichever bag and amount, so a count of 0 means no open at all.
    int Count(const std::string& prefix) const {
        return int(std::count_if(journey.begin(), journey.end(),
                                 [&prefix](const std::string& l) { return l.starts_with(prefix); }));
    }
    // Null once the popup has left the stack, which tests use to tell that it closed. Fetch it
    // again after a step that may have closed it instead of using an older pointer.
    GrabBagModalScript* Popup() { return manager->TryGetScreen<GrabBagModalScript>(); }
    // The bag's popup pushed as the store pushes it.
    GrabBagModalScript* PushPopup(const std::string& bagID) {
        // The bag is looked up among the manager's offers, so it must be on offer before this is
        // called; a bag the table keeps off the store, such as GB_Coins, is first added to
        // purchaseableGrabBags.
        auto view = std::make_shared<GrabBagInfo>();
        view->SetAvailableGrabBag(GrabBagManager::Instance().GetPurchasableShared(bagID));
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GrabBagModalScript::infoGrabBag, view);
        info->Add(GrabBagModalScript::infoGrabBagMode, GrabBagModalScript::GrabBagMode::Store);
        UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
        // The push is queued, so the screen is not on the stack until the step has run.
        Step();
        return Popup();
    }
    // Returns at once if the line is already in the journey, so clear the journey before waiting
    // for a line that came earlier. It gives up at its limit without failing the test; the caller
    // has to check for the line, or for what it stands for, afterwards.
    void WaitFor(const std::string& line) {
        world.StepUntil([this, &line] { return Logged(line); }, 600);
    }
};

// Opens the tab on the fixture's table and follows one tile from its listing to the popup, finding
// it by its visible name as a player would.
TEST_F(GrabBagStore, TheOffersTabListsEachBagOnOfferWithItsStockAndATapOpensItsPopup) {
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GrabBagTiles().size(), 1u) << "a bag the store does not show gets no tile";
    EXPECT_TRUE(Logged("grabbag stock GB_Test 2"));
    EXPECT_TRUE(Logged("store tab Offers tiles 1"));
    StoreOfferTile* tile = store->GrabBagTiles().front().Get();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->grabBagID, "GB_Test");
    EXPECT_EQ(tile->PriceText->text(), "100");
    EXPECT_EQ(tile->OfferTitle->text(), "GEM BAG") << "the bag's name in capitals";
    const auto tappables = Engine::Testing::FindTappablesByLabel("GEM BAG");
    ASSERT_FALSE(tappables.empty()) << "the tile is tapped by that name";
    // The sound record is cleared just before the tap, so the last clip can come only from what
    // follows.
    OrvCore::OrvSoundPlayer::ResetCounts();
    ASSERT_TRUE(Engine::Testing::Tap(tappables.front()->gameObject()));
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), tile->clickSound->name) << "the tile's own sound";
    Step();
    ASSERT_TRUE(Popup());
    EXPECT_TRUE(Logged("grabbag GB_Test mode Store"));
    // GB_Test draws from P_Coins and P_Gems, which hold one currency each, hence two groups.
    EXPECT_EQ(Popup()->mGrabBagPools.size(), 2u) << "one group per currency";
}

// Buys both bags of GB_Test's stock of 2 in one popup: the first buy leaves 1 and leads back to
// the bag, the second leaves none and closes the popup. The second half depends on the state the
// first leaves.
TEST_F(GrabBagStore, ATestBuyRevealsMergedItemsReturnsToTheBagAndTheLastBagClosesThePopupAndLeavesTheStore) {
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    // Set once the tab is filled, so it bears on the buying here and not on which tiles were
    // listed.
    store->grabBagTest = true;
    ASSERT_EQ(store->GrabBagTiles().size(), 1u);
    store->GrabBagTiles().front()->OnBuyButtonClicked();
    Step();
    GrabBagModalScript* popup = Popup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->offerButtonArt);
    EXPECT_TRUE(popup->offerButtonArt->gameObject()->activeSelf());
    EXPECT_FALSE(Engine::Testing::FindTappablesByLabel("BUY").empty());

    popup->OnClickBuy();
    // The reveal plays over a number of frames, so the test waits for its closing line before it
    // looks at the results.
    WaitFor("grabbag results 2");
    EXPECT_TRUE(Logged("grabbag item SoftCurrency 100"));
    EXPECT_TRUE(Logged("grabbag item HardCurrency 5"));
    EXPECT_TRUE(popup->resultsRoot->activeSelf());
    EXPECT_FALSE(Engine::Testing::FindTappablesByLabel("OK").empty());
    // The results stand in a frame of their own, titled, over the bag; the bag's frame has faded out.
    ASSERT_TRUE(popup->resultsPopupFrame);
    ASSERT_TRUE(popup->popupFrame);
    EXPECT_TRUE(popup->resultsRoot->transform()->IsChildOf(popup->resultsPopupFrame->transform()));
    EXPECT_TRUE(popup->resultsPopupFrame->transform()->IsChildOf(popup->resultsFrameRoot->transform()));
    ASSERT_TRUE(popup->resultsPopupFrame->val_TopTitle);
    EXPECT_NE(popup->resultsPopupFrame->val_TopTitle->text().find("RESULTS"), std::string::npos)
        << popup->resultsPopupFrame->val_TopTitle->text();
    // The fade takes some frames. The wait itself asserts nothing, so the alpha is checked again
    // after it.
    world.StepUntil([&] { return Engine::CanvasGroup::EffectiveAlpha(popup->popupFrame->gameObject()) == 0; },
                    60);
    EXPECT_EQ(Engine::CanvasGroup::EffectiveAlpha(popup->popupFrame->gameObject()), 0.0f);
    // The effective alpha takes in the groups above an object, so a full value here also shows
    // that the results do not sit under the bag's faded frame.
    EXPECT_EQ(Engine::CanvasGroup::EffectiveAlpha(popup->resultsRoot.Get()), 1.0f);
    ASSERT_TRUE(GrabBagManager::Instance().GetPurchasable("GB_Test"));
    // One of the stock of 2 was bought.
    EXPECT_EQ(GrabBagManager::Instance().GetPurchasable("GB_Test")->StockRemaining, 1);
    // One bag left: back to the bag once the results frame's hide has finished. The results frame's
    // own close (its backdrop) is the way back.
    UITweenController::PlayHistory().clear();
    // The tween history was emptied just before, so its first entries belong to the way back and
    // not to the reveal.
    popup->resultsPopupFrame->OnClickBackGround();
    Frames(1);
    // Still the same popup a frame later: going back reuses it and does not push another.
    ASSERT_EQ(Popup(), popup);
    WaitFor("grabbag basic frame");
    EXPECT_FALSE(popup->resultsRoot->activeSelf());
    EXPECT_FALSE(popup->resultsPopupFrame->gameObject()->activeSelf()) << "no faded backdrop over the bag";
    EXPECT_TRUE(popup->mainRoot->activeSelf());
    const auto& back = UITweenController::PlayHistory();
    // Must be a fatal check, since the comparison below takes begin() + 3, which is out of range
    // for a shorter history.
    ASSERT_GE(back.size(), 3u) << testing::PrintToString(back);
    // Just the first three plays are compared, so tweens played after them do not matter.
    EXPECT_EQ(std::vector<std::string>(back.begin(), back.begin() + 3),
              (std::vector<std::string>{"BagReset", "HideTween", "ShowTween"}))
        << "the bag resets, the results frame hides, then the bag's frame shows";
    Step();
    EXPECT_EQ(Engine::CanvasGroup::EffectiveAlpha(popup->popupFrame->gameObject()), 1.0f);

    // The first buy already logged "grabbag results 2". Without this clear the next wait would end
    // at once, before the second reveal.
    journey.clear();
    popup->OnClickBuy();
    WaitFor("grabbag results 2");
    EXPECT_TRUE(popup->resultsRoot->transform()->IsChildOf(popup->resultsPopupFrame->transform()))
        << "a new frame for the second reveal";
    EXPECT_EQ(GrabBagManager::Instance().GetPurchasable("GB_Test"), nullptr) << "the last bag leaves the offer list";
    popup->OnClickResultsBack();
    Step();
    Step();
    EXPECT_EQ(Popup(), nullptr) << "the last bag closes the popup";
    // Counted, not merely looked for, so that removing the bag twice would fail as well.
    EXPECT_EQ(Count("grabbag removed GB_Test"), 1);
    EXPECT_TRUE(store->GrabBagTiles().empty());
}

// With 80 gems against a cost of 100 the popup is short by 20, and that same figure has to reach
// the pack offer. The stock still being 2 shows that the attempt took no bag.
TEST_F(GrabBagStore, AShortfallOfGemsOffersThePacksAndSendsNothing) {
    SetBalance("HardCurrency", 80);
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GrabBagTiles().size(), 1u);
    store->GrabBagTiles().front()->OnBuyButtonClicked();
    Step();
    ASSERT_TRUE(Popup());
    Popup()->OnClickBuy();
    Step();
    EXPECT_TRUE(Logged("grabbag short HardCurrency 20"));
    EXPECT_TRUE(Logged("store upsell 20"));
    EXPECT_EQ(Count("grabbag open "), 0);
    EXPECT_EQ(GrabBagManager::Instance().GetPurchasable("GB_Test")->StockRemaining, 2);
}

// Buy all asks first; yes buys and opens the whole amount in one go and reports it, no buys nothing.
TEST_F(GrabBagStore, BuyAllAsksFirstAndOnlyYesBuysTheWholeAmountInOneRequest) {
    // Four bags at 100 come to 400, so 1000 gems rule out a shortfall answer in either turn.
    SetBalance("HardCurrency", 1000);
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        GrabBagModalScript* popup = PushPopup("GB_Test");
        ASSERT_TRUE(popup);
        // Set by hand to more than the stock of 2, so the amount in the logged open must have come
        // from this field.
        popup->buyAllAmount = 4;
        // The journey still holds the lines of the turn before, which would spoil the counts of
        // opens below.
        journey.clear();
        auto* popups = OrvCore::SimplePopupController::Instance();
        popup->OnClickBuyAll();
        // Gives the prompt time to come up, and gives an open sent too early time to show in the
        // journey.
        Frames(30);
        EXPECT_EQ(Count("grabbag open "), 0) << "nothing before the answer";
        auto data = popups->currentPopupData();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->Title, OrvCore::OrvLocalization::Get("!!BUTTON_BUY_ALL"));
        EXPECT_EQ(data->Body, OrvCore::OrvLocalization::Get("!!CONFIRM_BUY_ALL_GRABBAGS"));
        // The prompt is answered by a tap on its real button, so the wiring from the button to the
        // popup's answer is covered too.
        ASSERT_TRUE(Engine::Testing::Tap((yes ? popups->YesButton : popups->NoButton)->gameObject()));
        Step();
        // Yes must give a single open carrying the amount 4; four opens of one bag each would fail
        // here.
        EXPECT_EQ(Count("grabbag open "), yes ? 1 : 0);
        EXPECT_EQ(Logged("grabbag open GB_Test amount 4 buy 1"), yes);
        EXPECT_EQ(popup->fire_analytics, yes) << "a purchase is reported by its first item";
        // A yes leaves the toasts locked at this point, with the open sent and no results shown
        // yet. A no must not take the lock.
        EXPECT_EQ(popup->mIsToastLocked, yes);
        popup->CloseScreen();
        Step();
    }
}

// The reply names its results button by whether some items could not be stored: a warning and
// "back" then, "OK" otherwise; the empty storage-full answer warns too.
TEST_F(GrabBagStore, AnOpenReplyWithItemsPastStorageWarnsAndTheResultsButtonSaysBack) {
    // An item in the shape the server replies with, built once and handed to the first two cases,
    // which therefore differ in the storage list alone.
    Engine::Json::Object item;
    item["bag_id"] = "GB_Test";
    item["item_id"] = "SoftCurrency:100";
    item["amount"] = 100;
    const std::vector<std::shared_ptr<GrabBagOpenData>> one{std::make_shared<GrabBagOpenData>(item)};
    // A storage list with an entry is what brings the warning, whatever the number of items:
    // "stored" and "past storage" both show one result, while "storage full" shows none and warns
    // all the same.
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<GrabBagOpenData>> items;
        std::vector<std::string> storageLimitIds;
        bool warned;
        const char* button;
        int results;
    };
    const Case cases[] = {
        {"stored", one, {}, false, "!!BUTTON_OK", 1},
        {"past storage", one, {"SoftCurrency"}, true, "!!BUTTON_BACK", 1},
        {"storage full", {}, {"SoftCurrency"}, true, "!!BUTTON_BACK", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrabBagModalScript* popup = PushPopup("GB_Test");
        ASSERT_TRUE(popup);
        journey.clear();
        // The reply is handed straight to the popup's handler, so no bag is bought and the stock
        // does not change between cases.
        popup->OnRequestBagOpenComplete(c.items, c.storageLimitIds, nullptr);
        WaitFor("grabbag results " + std::to_string(c.results));
        // The wait above ends quietly at its limit, so the line is asserted before the result
        // widgets are looked at.
        ASSERT_TRUE(Logged("grabbag results " + std::to_string(c.results)));
        ASSERT_TRUE(popup->resultsWarningRoot && popup->resultsWarningButtonBGRoot);
        EXPECT_EQ(popup->resultsWarningRoot->activeSelf(), c.warned);
        EXPECT_EQ(popup->resultsWarningButtonBGRoot->activeSelf(), c.warned);
        // The button shows its text in capitals, so the localised string is raised the same way
        // before the search.
        const std::string label = Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get(c.button));
        EXPECT_FALSE(Engine::Testing::FindTappablesByLabel(label).empty()) << label;
        popup->CloseScreen();
        Step();
    }
}

// The shortfalls other than gems: a bag of an alternative currency only says so; another currency
// runs its upsell with the popup's tweens held. Both sound the error and send nothing.
TEST_F(GrabBagStore, AShortfallOfAnotherCurrencyTellsOrUpsellsWithTheErrorSoundAndSendsNothing) {
    // The soft currency's name is given as a localisation key, and the message below has to show
    // the text behind it, "Coins", and not the key or the id.
    Reload(CurrencyDataManager::Instance(), R"([
      {"CurrencyID": "SoftCurrency", "CurrencyName": "CURRENCY_SOFT"}, {"CurrencyID": "HardCurrency"}])");
    // 80 coins against GB_Coins' cost of 100 leave it 20 short, the figure looked for in the
    // journey in both turns.
    SetBalance("SoftCurrency", 80);
    // A coin bag kept off the store's tiles, on offer to this player all the same.
    auto coins = std::make_shared<GrabBag>();
    // A stock of 3, checked again after each click to show that neither answer takes a bag.
    coins->Populate("GB_Coins", GrabBagDataManager::Instance().GetData("GB_Coins", true), 3);
    // PushPopup looks the bag up among the offers, and the table keeps GB_Coins out of them, so it
    // is added here.
    GrabBagManager::Instance().purchaseableGrabBags.emplace("GB_Coins", coins);
    for (const bool alt : {true, false}) {
        SCOPED_TRACE(alt ? "alternative currency" : "soft currency");
        GrabBagModalScript* popup = PushPopup("GB_Coins");
        ASSERT_TRUE(popup);
        // The flag is set on the pushed popup, so both turns use the same bag, price and balance
        // and differ in this alone.
        popup->mIsAltCurrency = alt;
        // Starts false in both turns, so a true value after the click can come only from the
        // upsell.
        popup->PreventTweens = false;
        journey.clear();
        OrvCore::OrvSoundPlayer::ResetCounts();
        popup->OnClickBuy();
        // Read before another frame runs: the error has to sound within the click itself.
        const auto heard = OrvCore::OrvSoundPlayer::heardClips();
        EXPECT_NE(std::find(heard.begin(), heard.end(), OrvCore::OrvSoundPlayer::kErrorClip), heard.end());
        auto data = OrvCore::SimplePopupController::Instance()->currentPopupData();
        if (alt) {
            ASSERT_TRUE(data);
            EXPECT_EQ(data->Title, "Not enough Coins") << "the currency by its name";
            EXPECT_EQ(data->Body, "");
            EXPECT_FALSE(popup->PreventTweens);
        } else {
            EXPECT_TRUE(popup->PreventTweens);
        }
        Step();
        // The finder opens for the plain currency with the 80 owned, and does not open for the
        // alternative one, whose answer is the message alone.
        EXPECT_EQ(Count("finditem open SoftCurrency owned 80"), alt ? 0 : 1)
            << "the upsell points to the coins";
        EXPECT_TRUE(Logged("grabbag short SoftCurrency 20"));
        EXPECT_FALSE(Logged("store upsell 20")) << "the gem packs are for gems only";
        EXPECT_EQ(Count("grabbag open "), 0);
        EXPECT_EQ(GrabBagManager::Instance().GetPurchasable("GB_Coins")->StockRemaining, 3);
        // The message is dismissed here so that it does not stay up over the popup of the next
        // turn.
        if (alt) {
            ASSERT_TRUE(
                Engine::Testing::Tap(OrvCore::SimplePopupController::Instance()->OkButton->gameObject()));
        }
        popup->CloseScreen();
        Step();
    }
}

// Back from the results closes the popup unless a bag is left to open: an unlimited bag, a bag only
// held (none on offer) and a token bag with bags left but no token held all close it; the token bag
// with a token held returns to the bag.
TEST_F(GrabBagStore, BackFromTheResultsClosesThePopupUnlessABagIsLeftToOpen) {
    std::string currencies = MenusTest::kCurrencies;
    // Puts one more currency into the shared list by replacing its last bracket: [{...}] becomes
    // [{...}, {"CurrencyID": "Bag_1"}]. The token has to be a known currency before a bag can cost
    // it.
    currencies.replace(currencies.rfind(']'), 1, R"(, {"CurrencyID": "Bag_1"}])");
    Reload(CurrencyDataManager::Instance(), currencies);
    // A BagStock of 0 means unlimited, and a cost of "Bag_1" with no amount is met by the one
    // token of the last case.
    Reload(GrabBagDataManager::Instance(), R"([
      {"BagID": "GB_Free", "BagCost": "HardCurrency:100", "BagStock": "0", "BagPool_1": "P_Coins"},
      {"BagID": "GB_Held", "BagCost": "HardCurrency:100", "BagStock": "3", "BagPool_1": "P_Coins"},
      {"BagID": "GB_Token", "BagCost": "Bag_1", "BagStock": "3", "BagPool_1": "P_Coins"}])");
    // The same drawn item serves all four cases though it names GB_Free; what differs, and so what
    // decides the outcome, is the popup's own bag and the tokens held.
    Engine::Json::Object item;
    item["bag_id"] = "GB_Free";
    item["item_id"] = "SoftCurrency:100";
    item["amount"] = 100;
    const std::vector<std::shared_ptr<GrabBagOpenData>> drawn{std::make_shared<GrabBagOpenData>(item)};
    // The two token cases are alike except for tokensHeld, 0 against 1, so that balance alone
    // turns closing into going back.
    struct Case {
        const char* name;
        const char* bag;
        bool onOffer; // else only held, unclaimed
        bool token;
        int tokensHeld;
        bool backToBag;
    };
    const Case cases[] = {
        {"unlimited", "GB_Free", true, false, 0, false},
        {"only held", "GB_Held", false, false, 0, false},
        {"token bag, no token held", "GB_Token", true, true, 0, false},
        {"token bag, a token held", "GB_Token", true, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GB_Token is used twice, and emplace keeps an entry that already exists, so without a
        // fresh manager the second case would leave the first case's bag on offer.
        GrabBagManager::Instance() = GrabBagManager();
        SetBalance("Bag_1", c.tokensHeld);
        // Bags left on each: an unlimited stock counts none the less.
        auto bag = std::make_shared<GrabBag>(GrabBagDataManager::Instance().GetData(c.bag, true), c.token);
        // Two bags are left in every case, so a popup that looked at this number alone would go
        // back to the bag each time and fail three of the four.
        bag->StockRemaining = 2;
        auto view = std::make_shared<GrabBagInfo>();
        // A bag that is just held goes into the view's unclaimed place and not into the manager's
        // offers, so there is nothing left to buy.
        if (c.onOffer) {
            GrabBagManager::Instance().purchaseableGrabBags.emplace(c.bag, bag);
            view->SetAvailableGrabBag(bag);
        } else {
            view->SetUnclaimedGrabBag(bag);
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GrabBagModalScript::infoGrabBag, view);
        info->Add(GrabBagModalScript::infoGrabBagMode, GrabBagModalScript::GrabBagMode::Store);
        UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
        Step();
        GrabBagModalScript* popup = Popup();
        ASSERT_TRUE(popup);
        journey.clear();
        popup->OnRequestBagOpenComplete(drawn, {}, nullptr);
        WaitFor("grabbag results 1");
        ASSERT_TRUE(Logged("grabbag results 1"));
        popup->OnClickResultsBack();
        Step();
        Step();
        // Compared by pointer: going back must keep this popup, and a new one in its place would
        // not do.
        EXPECT_EQ(Popup() == popup, c.backToBag);
        EXPECT_EQ(Logged("grabbag basic frame"), c.backToBag);
        if (Popup()) {
            Popup()->CloseScreen();
            Step();
        }
    }
}

// A drawn item converted to an item no table knows gives nothing: no tile, and a log line that names
// both; converted to a known item it shows as drawn.
TEST_F(GrabBagStore, ADrawnItemConvertedToAnItemNoTableKnowsShowsNoTile) {
    // The two turns differ in the target's id alone: HardCurrency is in the currency table,
    // NoSuchItem is in none.
    for (const char* converted : {"HardCurrency", "NoSuchItem"}) {
        SCOPED_TRACE(converted);
        const bool known = std::string(converted) == "HardCurrency";
        Engine::Json::Object item;
        item["bag_id"] = "GB_Test";
        item["item_id"] = "SoftCurrency:100";
        item["amount"] = 100;
        item["converted_to"] = converted;
        item["converted_to_amount"] = 5;
        GrabBagModalScript* popup = PushPopup("GB_Test");
        ASSERT_TRUE(popup && popup->RewardTileRoot);
        journey.clear();
        // The capture starts after the popup is up, so the name it looks for can come only from
        // handling the reply.
        Engine::LogCapture capture;
        popup->OnRequestBagOpenComplete({std::make_shared<GrabBagOpenData>(item)}, {}, nullptr);
        // The results line is logged even when nothing can be shown, with a count of 0, so both
        // turns have an end to wait for.
        WaitFor(known ? "grabbag results 1" : "grabbag results 0");
        EXPECT_TRUE(Logged(known ? "grabbag results 1" : "grabbag results 0"));
        EXPECT_EQ(popup->RewardTileRoot->childCount(), known ? 1 : 0);
        // The known conversion is logged as the 100 coins drawn and not as the 5 gems they were
        // converted to.
        EXPECT_EQ(Logged("grabbag item SoftCurrency 100"), known);
        EXPECT_EQ(capture.Contains("NoSuchItem"), !known);
        popup->CloseScreen();
        Step();
    }
}

} // namespace

// A drawn bag past its end: a token still opens it, and the open goes to the server; a bag bought
// with a currency is no longer sold, and nothing goes.
class GrabBagStoreServed : public GrabBagStore {
protected:
    // Joins the store fixture to a local test server. The settings are loaded first and the
    // address overridden after, so that the test server's is the last one set. Then a device login
    // runs to its answer, which the tests' requests build on. A failed assertion here makes the
    // test framework skip the test body but still run TearDown.
    void SetUp() override {
        GrabBagStore::SetUp();
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        Session* session = sessions->session.get();
        // Empty until the login has answered, then true for a reply with data and false for one
        // without, so a slow login can be told from a refused one.
        std::optional<bool> logged;
        session->Auth().AuthUser(
            *session, [&](const Engine::Json::Object* dict, int) { logged = dict != nullptr; },
            "device-grabbag-store", "", "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return logged.has_value(); }));
        ASSERT_TRUE(*logged);
    }
    // The server side forgets the session while the base fixture still holds it, and the address
    // goes back to the saved one, since it is static and would carry over into later tests.
    void TearDown() override {
        HXServer::Forget(sessions->session.get());
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        GrabBagStore::TearDown();
    }
    // Done when no web request is pending and the bus is not blocked; the step after that lets the
    // screens act on the answers. A failed assertion in here leaves just this helper, so callers
    // check HasFatalFailure() afterwards.
    void WaitServed() {
        ASSERT_TRUE(Testing::StepUntilServed(
            world, [&] { return Engine::Http::PendingCount() == 0 && !bus->IsBlocked(); }));
        Step();
    }
    // Counts whole lines equal to the open request, so other requests to the server do not add to
    // it.
    long Sent() const { return std::count(journey.begin(), journey.end(), "request qf_grabbag/open_bag/"); }

    // Read as the fixture is constructed, before SetUp overrides the address, so it holds the
    // value to put back.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    OrvCore::KQMultiplayer* bus = nullptr;
};

TEST_F(GrabBagStoreServed, PastItsEndATokenBagStillOpensAndACurrencyBagIsNotBought) {
    std::string currencies = MenusTest::kCurrencies;
    currencies.replace(currencies.rfind(']'), 1, R"(, {"CurrencyID": "Bag_1"}])");
    Reload(CurrencyDataManager::Instance(), currencies);
    // Both bags ended in 2020 and match in stock, dates and pool; they differ in what they cost.
    Reload(GrabBagDataManager::Instance(), R"([
      {"BagID": "GB_OldToken", "BagCost": "Bag_1", "BagStock": "2", "Start": "01/01/2020 00:00:00",
       "End": "01/02/2020 00:00:00", "BagPool_1": "P_Coins"},
      {"BagID": "GB_OldGems", "BagCost": "HardCurrency:100", "BagStock": "2", "Start": "01/01/2020 00:00:00",
       "End": "01/02/2020 00:00:00", "BagPool_1": "P_Coins"}])");
    // One token and 1000 gems cover either cost, so when nothing is sent it is because of the end
    // date and not a shortfall.
    SetBalance("Bag_1", 1);
    SetBalance("HardCurrency", 1000);
    struct Case {
        const char* bag;
        bool token;
        int sent;
    };
    for (const Case c : {Case{"GB_OldToken", true, 1}, Case{"GB_OldGems", false, 0}}) {
        SCOPED_TRACE(c.bag);
        auto bag = std::make_shared<GrabBag>(GrabBagDataManager::Instance().GetData(c.bag, true), c.token);
        auto view = std::make_shared<GrabBagInfo>();
        view->SetAvailableGrabBag(bag);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GrabBagModalScript::infoGrabBag, view);
        info->Add(GrabBagModalScript::infoGrabBagMode, GrabBagModalScript::GrabBagMode::Store);
        UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
        Step();
        // The push brings in the server's own list of bags. Its answer has to be in before the bag
        // is put back on offer below, or it would take the bag away again.
        WaitServed();
        ASSERT_FALSE(HasFatalFailure());
        GrabBagModalScript* popup = Popup();
        ASSERT_TRUE(popup);
        // On offer still (the server's list, which knows none of these bags, has replaced the one
        // the popup's push saw).
        GrabBagManager::Instance().purchaseableGrabBags.emplace(c.bag, bag);
        popup->mGrabBag->SetAvailableGrabBag(bag);
        // The condition the test is about: without an ended bag in the popup the counts below
        // would say nothing about the end date.
        ASSERT_FALSE(popup->mGrabBag->hasAvailableTime());
        // Cleared after the login and the push, so that just the requests caused by the click are
        // counted.
        journey.clear();
        // A token bag is opened and a currency bag is bought, each through the handler of its own
        // button.
        if (c.token) {
            popup->OnClickOpen();
        } else {
            popup->OnClickBuy();
        }
        WaitServed();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Sent(), c.sent);
        // The popup may have closed by itself after the open, so it is looked up again.
        if (Popup()) {
            Popup()->CloseScreen();
            Step();
        }
    }
}

// A bag's sell tile outside the store's lists: only for a table bag on offer; a new tile replaces
// whatever the parent held, a given tile is refilled in place, and either way the stock count is
// hidden and the parent shown.
TEST_F(GrabBagStore, ASellPanelIsMadeOnlyForABagOnOfferAndReplacesWhatItsParentHeld) {
    StoreMain::RegisterEconomyHooks();
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store && store->GrabBagPrefab);
    // The parent starts inactive with one old child, so a refused call can be seen to leave both
    // as they were, and a successful one to change both.
    Engine::GameObject* parent = Engine::GameObject::Create("SellParent");
    Engine::GameObject::Create("Old")->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    int taps = 0;
    // std::any remembers the exact type put into it, so the lambda is turned into the tile's
    // handler type first; stored bare, it could not be read back as that type.
    const std::any process = StoreTile::OnProcess([&taps](StoreTile*) { ++taps; });
    GrabBagManager& bags = GrabBagManager::Instance();
    Engine::GameObject* prefab = store->GrabBagPrefab->gameObject();
    // One id is in no table; the other is in the table but not on offer. Each must give null.
    for (const char* id : {"GB_Unknown", "GB_Hidden"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(bags.AddGrabBagSellPanel(process, parent, prefab, id, nullptr), nullptr);
        EXPECT_EQ(parent->transform()->childCount(), 1) << "nothing touched";
    }
    Engine::GameObject* made = bags.AddGrabBagSellPanel(process, parent, prefab, "GB_Test", nullptr);
    // The old child is gone from the parent by the end of the step, so the children are counted
    // after it.
    Step();
    ASSERT_TRUE(made);
    EXPECT_TRUE(parent->activeSelf());
    ASSERT_EQ(parent->transform()->childCount(), 1) << "the old child went";
    auto* tile = made->GetComponent<StoreOfferTile>();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->grabBagID, "GB_Test");
    EXPECT_FALSE(tile->LimitCountText && tile->LimitCountText->gameObject()->activeSelf());
    tile->OnBuyButtonClicked();
    EXPECT_EQ(taps, 1) << "the tile taps through the caller's handler";

    bags.UpdateGrabBag("GB_Test", 1);
    // Handing in the existing tile must give back the same object, and the parent must still hold
    // a single child.
    EXPECT_EQ(bags.AddGrabBagSellPanel(process, parent, prefab, "GB_Test", tile), made) << "refilled in place";
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

// A mission's reward bag shows its draw when the bus tells that the bag was opened; a popup in any
// other mode does not listen, and a popped one no longer does.
TEST_F(GrabBagStore, AMissionRewardPopupRevealsTheDrawTheBusTellsOfAndOnlyThatMode) {
    // The bus is made before the popups are pushed, so that it is there for a mission reward popup
    // to listen to.
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    ASSERT_TRUE(OrvCore::KQMultiplayer::HasInstance());
    Engine::Json::Object item;
    item["bag_id"] = "GB_Test";
    item["item_id"] = "SoftCurrency:100";
    item["amount"] = 100;
    const std::vector<std::shared_ptr<GrabBagOpenData>> draw{std::make_shared<GrabBagOpenData>(item)};
    struct Case {
        GrabBagModalScript::GrabBagMode mode;
        bool revealed;
    };
    // Both popups show the same bag and hear the same draw, so the mode alone explains the
    // difference.
    for (const Case c : {Case{GrabBagModalScript::GrabBagMode::MissionReward, true},
                         Case{GrabBagModalScript::GrabBagMode::InfoView, false}}) {
        SCOPED_TRACE(int(c.mode));
        journey.clear();
        auto view = std::make_shared<GrabBagInfo>();
        view->SetAvailableGrabBag(GrabBagManager::Instance().GetPurchasableShared("GB_Test"));
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GrabBagModalScript::infoGrabBag, view);
        info->Add(GrabBagModalScript::infoGrabBagMode, c.mode);
        UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
        Step();
        ASSERT_TRUE(Popup());
        bus->onProcessMissionRewardGrabBagOpen.Invoke(draw, nullptr);
        // A fixed run of frames and not a wait for the line: the second case expects no line, and
        // both get the same time to show one.
        Frames(120);
        EXPECT_EQ(Logged("grabbag results 1"), c.revealed);
        EXPECT_EQ(Logged("grabbag item SoftCurrency 100"), c.revealed);
        Popup()->CloseScreen();
        Step();
        journey.clear();
        // The same event again once the popup is off the stack. A listener left behind would log
        // the results a second time.
        bus->onProcessMissionRewardGrabBagOpen.Invoke(draw, nullptr);
        Frames(60);
        EXPECT_FALSE(Logged("grabbag results 1")) << "the popped popup no longer listens";
    }
}

// The store's test switch lists the table's bags without asking the server (which, absent here,
// answers nothing); off, the tab lists what the server answered.
TEST_F(GrabBagStore, TheTestSwitchListsTheTablesBagsWithoutAskingTheServer) {
    for (const bool testSwitch : {false, true}) {
        SCOPED_TRACE(testSwitch ? "switch on" : "switch off");
        // SetUp has already listed the table's bags. A fresh manager without InitiateTest starts
        // empty, so GB_Test can be found later only if opening the tab brought it in.
        GrabBagManager::Instance() = GrabBagManager();
        // Opened at another tab, so that the switch is set before the Offers tab is filled.
        StoreMain* store = Open(StoreMain::TabType::Gold);
        ASSERT_TRUE(store);
        store->grabBagTest = testSwitch;
        store->OnClickTab("Offers");
        // With the switch off there is no answer to count on, so the test waits for the tab to be
        // ready and not for tiles.
        ASSERT_TRUE(world.StepUntil([&] { return store->IsTabReady(StoreMain::TabType::Offers); }, 600));
        EXPECT_EQ(store->GrabBagTiles().size(), testSwitch ? 1u : 0u);
        EXPECT_EQ(GrabBagManager::Instance().GetPurchasable("GB_Test") != nullptr, testSwitch);
        // Leaves the store, so that the next turn opens it anew with its own switch value.
        Home();
    }
}

// Back on top at the Offers tab, the bag tiles show again whether their bag waits to be claimed.
TEST_F(GrabBagStore, BackOnTopTheBagTilesRefreshTheirBadges) {
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GrabBagTiles().size(), 1u);
    StoreOfferTile* tile = store->GrabBagTiles().front().Get();
    ASSERT_TRUE(tile && tile->NewStack);
    // Calls the store's tap handler for the tile directly, which puts the popup over the store.
    store->OnProcessGrabBagTile(tile);
    Step();
    ASSERT_TRUE(Popup());
    // Forced on while the store is covered, so it can go off again only if the return to the store
    // refreshes the tile.
    tile->NewStack->SetActive(true); // a badge the tile showed before its bag was claimed
    manager->QueuePop();
    Step();
    ASSERT_EQ(manager->TopScreen(), store);
    EXPECT_FALSE(tile->NewStack->activeSelf()) << "nothing to claim in a bag bought with gems";
}

namespace {

// Records the carousel entries the store takes off the home.
class CarouselHome : public HomeHooks::Home {
public:
    // The one override that does anything; the rest are empty so that the class can be created.
    // Ids are kept in order with repeats, so comparing with a list of one also shows that the
    // entry was taken off once.
    void RemoveEventAdvertisement(const std::string& eventID) override { removed.push_back(eventID); }
    void UpdateOffers(bool) override {}
    void StartNoticeSequence() override {}
    void OpenMapWithCoRoutine(const QuestData*) override {}
    std::shared_ptr<OrvCore::RJServerOp> GetRBEEvents(OrvCore::MessageCallback) override { return nullptr; }
    std::shared_ptr<OrvCore::RJServerOp> GetRBEEventProgress(OrvCore::MessageCallback) override {
        return nullptr;
    }
    void UpdateRBE() override {}
    std::shared_ptr<OrvCore::RJServerOp> CashContractCheck(std::function<void()>) override { return nullptr; }
    void SetSSPreviewLightObject(bool) override {}
    std::vector<std::string> removed;
};

// Lists the bag ids in the order the store holds its tiles. A tile that has been destroyed shows
// as "-", so the comparison fails readably instead of reading through an empty reference.
std::vector<std::string> BagOrder(const StoreMain& store) {
    std::vector<std::string> ids;
    for (const auto& tile : store.GrabBagTiles()) {
        ids.push_back(tile ? tile->grabBagID : "-");
    }
    return ids;
}

} // namespace

// The bags stand in bag-id order; with WeaponFirst the bag whose pools hold the strongest part
// (its highest MaxTalent) comes first, whatever its id.
TEST_F(GrabBagStore, BagsStandByIdOrWithTheStrongestPartFirst) {
    // Two parts alike except for their ids and one figure, 100 against 900.
    Reload(WeaponDataManager::Instance(), R"([
      {"ID": "W_Weak", "a5": "Red", "fam1": "Engine", "e1": 100},
      {"ID": "W_Strong", "a5": "Red", "fam1": "Engine", "e1": 900}])");
    Reload(GrabBagPoolDataManager::Instance(), R"([
      {"ItemID": "SoftCurrency:100", "P_Coins": 1}, {"ItemID": "W_Weak", "P_Weak": 1},
      {"ItemID": "W_Strong", "P_Strong": 1}])");
    // Listed as B, C, A, which is neither expected order, so a store that kept the table's order
    // would fail both cases. GB_A holds no part at all.
    Reload(GrabBagDataManager::Instance(), R"([
      {"BagID": "GB_B", "BagCost": "HardCurrency:100", "BagStock": "2", "ShowInStore": "true",
       "BagPool_1": "P_Coins", "BagPool_2": "P_Weak"},
      {"BagID": "GB_C", "BagCost": "HardCurrency:100", "BagStock": "2", "ShowInStore": "true",
       "BagPool_1": "P_Coins", "BagPool_2": "P_Strong"},
      {"BagID": "GB_A", "BagCost": "HardCurrency:100", "BagStock": "2", "ShowInStore": "true",
       "BagPool_1": "P_Coins"}])");
    GrabBagManager::Instance() = GrabBagManager();
    GrabBagManager::Instance().InitiateTest();
    struct Case {
        StoreMain::OfferSortType sort;
        std::vector<std::string> order;
    };
    // By id the order is A, B, C. With WeaponFirst, GB_C leads with the 900 part, GB_B follows
    // with the 100 part, and GB_A, with coins alone, comes last.
    for (const Case& c : {Case{StoreMain::OfferSortType::Default, {"GB_A", "GB_B", "GB_C"}},
                          Case{StoreMain::OfferSortType::WeaponFirst, {"GB_C", "GB_B", "GB_A"}}}) {
        SCOPED_TRACE(int(c.sort));
        StoreMain::Show(StoreMain::TabType::Offers, c.sort);
        WaitForStore();
        StoreMain* store = StoreMain::GetStoreScreen();
        ASSERT_TRUE(store);
        EXPECT_EQ(BagOrder(*store), c.order);
        // The order of the list is not enough: each tile must also stand at the same place among
        // its siblings.
        for (std::size_t i = 0; i < store->GrabBagTiles().size(); ++i) {
            EXPECT_EQ(store->GrabBagTiles()[i]->transform()->GetSiblingIndex(), int(i));
        }
        Home();
    }
    // GrabBagStore's TearDown unloads the bag and pool tables but not this one, so the test that
    // loaded it unloads it.
    WeaponDataManager::Instance().Unload();
}

// A bag that runs out leaves the store and takes its event's entry off the home's carousel.
TEST_F(GrabBagStore, ABagThatRunsOutTakesItsCarouselEntryOffTheHome) {
    Reload(GrabBagDataManager::Instance(), R"([
      {"BagID": "GB_Event", "BagCost": "HardCurrency:100", "BagStock": "2", "ShowInStore": "true",
       "BagPool_1": "P_Coins", "BagPool_2": "P_Gems", "_EventCarouselID": "EV_Bags"}])");
    GrabBagManager::Instance() = GrabBagManager();
    GrabBagManager::Instance().InitiateTest();
    CarouselHome home;
    HomeHooks::EnsureInstalled(); // so that the install does not replace the slot set below
    const auto saved = HomeHooks::current;
    // The lambda hands out the address of the local home, so the slot may be used only while this
    // test runs.
    HomeHooks::current = [&home] { return &home; };
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GrabBagTiles().size(), 1u);
    EXPECT_TRUE(home.removed.empty());
    ASSERT_TRUE(GrabBagManager::Instance().GetPurchasable("GB_Event"));
    // The stock is emptied in the manager without a purchase, so the refresh alone has to notice
    // that the bag ran out.
    GrabBagManager::Instance().GetPurchasable("GB_Event")->StockRemaining = 0;
    store->RefreshGrabBagTiles(true, false);
    // The carousel entry goes within the refresh call itself, before the step after which the tile
    // is gone.
    EXPECT_EQ(home.removed, std::vector<std::string>{"EV_Bags"});
    Step();
    EXPECT_TRUE(store->GrabBagTiles().empty());
    HomeHooks::current = saved;
}

// A bag bought with a token the player holds enough of waits to be claimed: its tile's badge
// shows "!"; a bag bought with gems never does.
TEST_F(GrabBagStore, ATokenBagThePlayerCanClaimShowsTheClaimBadge) {
    std::string currencies = MenusTest::kCurrencies;
    currencies.replace(currencies.rfind(']'), 1, R"(, {"CurrencyID": "Bag_1"}])");
    Reload(CurrencyDataManager::Instance(), currencies);
    // "Bag_1:1" asks for one token, and the player is given exactly one below, the least that can
    // claim the bag. Apart from the cost the two bags have the same stock and pools.
    Reload(GrabBagDataManager::Instance(), R"([
      {"BagID": "GB_Token", "BagCost": "Bag_1:1", "BagStock": "2", "ShowInStore": "true",
       "BagPool_1": "P_Coins", "BagPool_2": "P_Gems"},
      {"BagID": "GB_Test", "BagCost": "HardCurrency:100", "BagStock": "2", "ShowInStore": "true",
       "BagPool_1": "P_Coins", "BagPool_2": "P_Gems"}])");
    GrabBagManager::Instance() = GrabBagManager();
    GrabBagManager::Instance().InitiateTest();
    SetBalance("Bag_1", 1);
    // 500 gems cover GB_Test's cost of 100, so its missing badge is not a matter of being too poor
    // to buy it.
    SetBalance("HardCurrency", 500);
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GrabBagTiles().size(), 2u);
    for (const auto& tile : store->GrabBagTiles()) {
        SCOPED_TRACE(tile->grabBagID);
        ASSERT_TRUE(tile->NewStack);
        auto* bubble = tile->NewStack->GetComponent<StackBubbleSpawner>();
        ASSERT_TRUE(bubble);
        const bool token = tile->grabBagID == "GB_Token";
        EXPECT_EQ(tile->NewStack->activeSelf(), token);
        // The text is checked on the token bag alone, as the other tile's badge is switched off.
        if (token) {
            EXPECT_EQ(bubble->shownText(), "!");
        }
    }
}

// A bag tile's stock line names the bags left only for a bag of limited stock, and a bag waiting
// to be claimed shows no dates, so no countdown; otherwise the row's dates are counted down.
TEST_F(GrabBagStore, ABagTilesStockLineNamesTheBagsLeftAndABagToClaimHasNoCountdown) {
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GrabBagTiles().size(), 1u);
    StoreOfferTile* tile = store->GrabBagTiles().front().Get();
    ASSERT_TRUE(tile && tile->LimitCountText && tile->timerRoot);
    // The row of GB_Coins is altered in place and shown on GB_Test's tile. The tile is refilled by
    // hand, and the next test's SetUp loads the table anew.
    GrabBagData* row = GrabBagDataManager::Instance().GetData("GB_Coins");
    ASSERT_TRUE(row);
    // Started a minute ago and ending in an hour by the server's clock, so the bag is well inside
    // its dates throughout the test.
    const Engine::DateTime start = OrvCore::RJUtils::ServerTimeUtc().AddSeconds(-60);
    const Engine::DateTime end = OrvCore::RJUtils::ServerTimeUtc().AddSeconds(3600);
    row->StartTime = start;
    row->EndTime = end;
    const std::string limit = OrvCore::OrvLocalization::Get("!!STORE_LIMIT");
    // The line follows the stock limit and not what is left: a limit of 0 hides it even with 4
    // left, while a limit of 10 shows it even at 0. The dates depend on the unclaimed count alone.
    const struct {
        const char* what;
        int stock;
        int left;
        int unclaimed;
        std::optional<std::string> line;
        bool dated;
    } cases[] = {
        {"10 in stock, 4 left", 10, 4, 0, limit + " 4", true},
        {"unlimited stock", 0, 4, 0, std::nullopt, true},
        {"one waiting to be claimed", 10, 4, 1, limit + " 4", false},
        {"none left, one to claim", 10, 0, 1, limit + " 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        row->StockLimit = c.stock;
        auto view = std::make_shared<GrabBagInfo>();
        auto available = std::make_shared<GrabBag>(row, false);
        available->SetStock(c.left);
        view->SetAvailableGrabBag(available);
        if (c.unclaimed > 0) {
            auto unclaimed = std::make_shared<GrabBag>(row, true);
            unclaimed->SetStock(c.unclaimed);
            view->SetUnclaimedGrabBag(unclaimed);
        }
        // The same tile is refilled for each case, so leftovers would show: the second case must
        // hide the line the first put there, and the third must drop the dates of the second.
        tile->SetupGrabBag({}, 0, view);
        EXPECT_EQ(tile->LimitCountText->gameObject()->activeSelf(), c.line.has_value());
        if (c.line) {
            EXPECT_EQ(tile->LimitCountText->text(), *c.line);
        }
        EXPECT_EQ(tile->endDate.has_value(), c.dated);
        EXPECT_EQ(tile->startDate.has_value(), c.dated);
        if (c.dated) {
            EXPECT_EQ(*tile->endDate, end);
            EXPECT_EQ(*tile->startDate, start);
        }
        // A frame lets the tile's countdown run on the new dates before the timer is looked at.
        Frames(1);
        ASSERT_TRUE(store->GrabBagTiles().front()) << "the tile outlives its countdown";
        EXPECT_EQ(tile->timerRoot->activeSelf(), c.dated);
    }
}

// A bag dated to the last year (no end, in practice) counts the longest span a tile's countdown holds.
TEST_F(GrabBagStore, ABagEndingInTheLastYearCountsDownFromTheLongestSpan) {
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GrabBagTiles().size(), 1u);
    StoreOfferTile* tile = store->GrabBagTiles().front().Get();
    ASSERT_TRUE(tile);
    GrabBagData* row = GrabBagDataManager::Instance().GetData("GB_Coins");
    ASSERT_TRUE(row);
    row->StartTime = OrvCore::RJUtils::ServerTimeUtc().AddSeconds(-60);
    // Nearly eight thousand years ahead is some 250 billion seconds, while an int ends at
    // 2147483647, about 68 years. The count therefore has to stop at that limit and not wrap round
    // to a wrong or negative time.
    row->EndTime = Engine::DateTime{9999, 12, 31, 23, 59, 59, Engine::DateTimeKind::Utc};
    auto view = std::make_shared<GrabBagInfo>();
    view->SetAvailableGrabBag(std::make_shared<GrabBag>(row, false));
    tile->SetupGrabBag({}, 0, view);
    int seconds = 0;
    EXPECT_TRUE(tile->GetTimeLeft(seconds));
    EXPECT_EQ(seconds, std::numeric_limits<int>::max());
}
