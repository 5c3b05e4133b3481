// The grab-bag popup on the code-built front end, pushed as the store pushes it: its wake (own
// audio source, the bundles' mixer), the link tile loaded before it shows, its input raycaster
// following the focus, and the Store mode's buttons, counts, prices, counter bar, weapon tiles and
// overflow warning for the player's balance.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/OrvResourceManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "home/MenusFixture.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "loot/grabbags/screens/GrabBagLayout.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/ResourceCounterBar.h"
#include "session/economy/QFResourceData.h"
#include "tutorial/TutorialController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using OrvCore::OrvLocalization;

const char* kCurrencies = R"([
  {"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "Bag_1", "CurrencyCategory": 8},
  {"CurrencyID": "Ticket"}, {"CurrencyID": "SoftCurrency_Oil"}])";

class GrabBagPopupDisplay : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        TutorialController::sFTUEComplete = true;
        Reload(CurrencyDataManager::Instance(), kCurrencies);
        Reload(WeaponDataManager::Instance(),
               R"([{"ID": "W_1", "a0": "WRENCH", "a5": "Red", "fam1": "Engine"},
          {"ID": "W_2", "a0": "WRENCH", "a5": "Blue", "fam1": "Engine"}, {"ID": "W_3", "a0": "HAMMER", "a5": "Red", "fam1": "Engine"}])");
        Reload(GrabBagPoolDataManager::Instance(), R"([
          {"ItemID": "SoftCurrency:100", "P_Coins": 1}, {"ItemID": "SoftCurrency_Oil:500", "P_Oil": 1},
          {"ItemID": "W_1", "P_Weapons": 1}, {"ItemID": "W_2", "P_Weapons": 1}, {"ItemID": "W_3", "P_Weapons": 1}])");
        Reload(GrabBagDataManager::Instance(), R"([
          {"BagID": "GB_Token", "BagCost": "Bag_1", "BagPool_1": "P_Coins"},
          {"BagID": "GB_Gems", "BagCost": "HardCurrency:100", "BagStock": "10", "BagPool_1": "P_Coins"},
          {"BagID": "GB_Free", "BagCost": "HardCurrency:100", "BagPool_1": "P_Coins"},
          {"BagID": "GB_Ticket", "BagCost": "Ticket:30", "BagStock": "5", "BagPool_1": "P_Coins"},
          {"BagID": "GB_Weapons", "BagCost": "HardCurrency:10", "BagPool_1": "P_Weapons"},
          {"BagID": "GB_Oil", "BagCost": "HardCurrency:10", "BagStock": "9", "BagPool_1": "P_Oil"}])");
        BuildFrontEnd();
        GrabBagManager::Instance() = GrabBagManager();
    }
    void TearDown() override {
        GrabBagManager::Instance() = GrabBagManager();
        GrabBagDataManager::Instance().Unload();
        GrabBagPoolDataManager::Instance().Unload();
        WeaponDataManager::Instance().Unload();
        TutorialController::sFTUEComplete.reset();
        MenusFixture::TearDown();
    }

    // The bag as the server offers it, pushed in the Store mode.
    GrabBagModalScript* Open(const std::string& offer) {
        const Engine::Json::Value parsed = Engine::Json::Parse(offer);
        GrabBagManager::Instance().OnRequestBagsComplete(
            {std::make_shared<GrabBagPurchasableData>(parsed.as_object())});
        auto view = std::make_shared<GrabBagInfo>();
        view->SetAvailableGrabBag(
            GrabBagManager::Instance().GetPurchasableShared(parsed.as_object().at("bag_id").as_string()));
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GrabBagModalScript::infoGrabBag, view);
        UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
        Settle();
        Frames(60);
        return manager->TryGetScreen<GrabBagModalScript>();
    }
    static bool Shown(const Engine::Ref<UIButtonArt>& button) {
        return button && button->gameObject()->activeSelf();
    }
    static std::string NameOf(const Engine::Ref<UIButtonArt>& button) {
        return button->val_ButtonName->text();
    }
    // The price as the button shows it, kept on one line.
    static std::string PriceOf(const Engine::Ref<UIButtonArt>& button) {
        return button->val_PurchaseCost->text();
    }
    static std::string Price(int cost, int held, bool fraction) {
        return "<nobr>" + UIButtonArt::FormatPriceText(cost, held, fraction, "", "", false);
    }
    static std::string Available(const std::string& count) {
        std::string text = OrvLocalization::Get("!!NUM_AVAILABLE");
        Engine::ReplaceAll(text, "<val1>", count);
        return text;
    }
};

TEST_F(GrabBagPopupDisplay, ItWakesWithItsOwnAudioSourceOnTheBundlesMixerWhenContentComesFromBundles) {
    GrabBagLayout::RegisterTemplates();
    auto* prefab = Engine::Resources::Load(GrabBagLayout::kPopupPath)->GetComponent<GrabBagModalScript>();
    ASSERT_TRUE(prefab);
    auto* plain = Engine::Instantiate(prefab);
    ASSERT_TRUE(plain->audioSource);
    EXPECT_EQ(plain->audioSource.Get(), plain->GetComponent<Engine::AudioSource>());
    EXPECT_EQ(plain->audioSource->outputAudioMixer, nullptr) << "no bundles: the source is left as it is";

    auto* resources = OrvCore::OrvResourceManager::Instance();
    resources->SetUsingAssetBundles(true, true);
    OrvCore::QFAssetBundleDownloader::Instance()->masterMixer = &Engine::AudioMixer::Master();
    auto* bundled = Engine::Instantiate(prefab);
    resources->SetUsingAssetBundles(false, true);
    EXPECT_EQ(bundled->masterMixer, &Engine::AudioMixer::Master());
    ASSERT_TRUE(bundled->audioSource);
    EXPECT_EQ(bundled->audioSource->outputAudioMixer, &Engine::AudioMixer::Master());
}

TEST_F(GrabBagPopupDisplay, ThePushLoadsTheLinkTileAndTheRaycasterFollowsTheFocus) {
    UIPrefabs::Prefabs.erase(GrabBagModalScript::kFindItemTilePrefab);
    GrabBagModalScript* popup = Open(R"({"bag_id": "GB_Gems", "remaining_stock": 10, "stock_limit": 10})");
    ASSERT_TRUE(popup);
    EXPECT_TRUE(UIPrefabs::GetPrefab(GrabBagModalScript::kFindItemTilePrefab))
        << "loaded before the popup showed";
    auto* raycaster = popup->GetComponent<Engine::GraphicRaycaster>();
    ASSERT_TRUE(raycaster);
    EXPECT_TRUE(raycaster->enabled());
    popup->OnLostFocus();
    EXPECT_FALSE(raycaster->enabled());
    popup->OnFocus();
    EXPECT_TRUE(raycaster->enabled());
}

// Token bags open what the player holds, at most 100 at a time, with no counter bar.
TEST_F(GrabBagPopupDisplay, ATokenBagCountsAndOpensAtMostAHundredOfTheTokensHeld) {
    SetBalance("Bag_1", 150);
    GrabBagModalScript* popup =
        Open(R"({"bag_id": "GB_Token", "remaining_stock": 0, "stock_limit": 0, "is_token": true})");
    ASSERT_TRUE(popup);
    const struct Case {
        int held;
        const char* count;
        bool openAll;
        std::string name;
        int opens;
    } cases[] = {
        {150, "100", true, Engine::Unicode::ToUpper(OrvLocalization::Get("!!OPEN") + " x100"), 100},
        {50, "50", true, Engine::Unicode::ToUpper(OrvLocalization::Get("!!OPEN_ALL")), 50},
        {1, "1", false, "", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        SetBalance("Bag_1", c.held);
        popup->RefreshDisplay();
        EXPECT_TRUE(Shown(popup->openButtonArt));
        EXPECT_FALSE(Shown(popup->offerButtonArt));
        EXPECT_FALSE(Shown(popup->offerAllButtonArt));
        EXPECT_FALSE(popup->TimerObject->activeSelf());
        EXPECT_EQ(popup->NumAvailable->text(), Available(c.count));
        EXPECT_EQ(Shown(popup->openAllButtonArt), c.openAll);
        if (c.openAll) {
            EXPECT_EQ(NameOf(popup->openAllButtonArt), c.name);
        }
        EXPECT_EQ(popup->numBagsToOpenAll, c.opens) << "one bag left leaves the last count as it was";
        EXPECT_EQ(popup->isShowingCurrencyID, "");
        EXPECT_FALSE(popup->CurrencyCounter->activeSelf());
    }
}

// Buy all takes what the stock and the balance both allow, at most 100; an unlimited bag never
// offers it. Gems are a main currency: a plain price and the counter bar.
TEST_F(GrabBagPopupDisplay, BuyAllTakesWhatTheStockAndTheBalanceAllow) {
    SetBalance("HardCurrency", 450);
    GrabBagModalScript* limited = Open(R"({"bag_id": "GB_Gems", "remaining_stock": 10, "stock_limit": 10})");
    ASSERT_TRUE(limited);
    EXPECT_TRUE(Shown(limited->offerButtonArt));
    EXPECT_FALSE(Shown(limited->openButtonArt));
    EXPECT_EQ(limited->NumAvailable->text(), Available("10/10"));
    EXPECT_EQ(PriceOf(limited->offerButtonArt), Price(100, 450, false));
    EXPECT_EQ(limited->isShowingCurrencyID, "HardCurrency");
    EXPECT_TRUE(limited->CurrencyCounter->activeSelf());
    const struct Case {
        int held;
        int buys; // 0: no buy all
    } cases[] = {{450, 4}, {5000, 10}, {199, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        SetBalance("HardCurrency", c.held);
        limited->buyAllAmount = 1;
        limited->RefreshDisplay();
        EXPECT_EQ(Shown(limited->offerAllButtonArt), c.buys > 0);
        if (c.buys) {
            EXPECT_EQ(limited->buyAllAmount, c.buys);
            EXPECT_EQ(NameOf(limited->offerAllButtonArt),
                      Engine::Unicode::ToUpper(OrvLocalization::Get("!!BUY")) + " X" +
                          std::to_string(c.buys));
            EXPECT_EQ(PriceOf(limited->offerAllButtonArt), Price(c.buys * 100, c.held, true));
        }
    }
    limited->CloseScreen();
    Settle();
    Frames(30);

    GrabBagModalScript* unlimited = Open(R"({"bag_id": "GB_Free", "remaining_stock": 0, "stock_limit": 0})");
    ASSERT_TRUE(unlimited);
    EXPECT_TRUE(Shown(unlimited->offerButtonArt));
    EXPECT_FALSE(Shown(unlimited->offerAllButtonArt)) << "5000 held, but an unlimited bag buys one at a time";
    EXPECT_FALSE(unlimited->NumAvailableObject->activeSelf());
}

TEST_F(GrabBagPopupDisplay, ABagOfAnotherCurrencyShowsWhatIsHeldOverItsPriceAndNoCounterBar) {
    SetBalance("Ticket", 70);
    GrabBagModalScript* popup = Open(R"({"bag_id": "GB_Ticket", "remaining_stock": 5, "stock_limit": 5})");
    ASSERT_TRUE(popup);
    EXPECT_EQ(PriceOf(popup->offerButtonArt), Price(30, 70, true));
    EXPECT_NE(PriceOf(popup->offerButtonArt).find(" / "), std::string::npos);
    EXPECT_EQ(popup->isShowingCurrencyID, "");
    EXPECT_FALSE(popup->CurrencyCounter->activeSelf());
}

// The counter is the front end's counter bar: bound to the bag's main currency, it keeps up with
// the wallet while the popup is open; no currency to show hides and unbinds it.
TEST_F(GrabBagPopupDisplay, TheCounterBarShowsTheMainCurrencyOfTheBagAndFollowsTheWallet) {
    SetBalance("HardCurrency", 450);
    GrabBagModalScript* popup = Open(R"({"bag_id": "GB_Gems", "remaining_stock": 10, "stock_limit": 10})");
    ASSERT_TRUE(popup);
    ResourceCounterBar* bar = popup->CurrencyBar.Get();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->transform()->IsChildOf(popup->CurrencyCounter->transform()));
    EXPECT_TRUE(bar->gameObject()->activeInHierarchy());
    ASSERT_TRUE(bar->currency);
    EXPECT_EQ(bar->currency->ID(), "HardCurrency");
    EXPECT_EQ(bar->ValueText(), "450");

    SetBalance("HardCurrency", 320);
    Frames(60);
    EXPECT_EQ(bar->ValueText(), "320") << "a spend elsewhere shows on the open popup";

    // Buying the last affordable bag leaves a balance the bar draws on the next refresh too.
    SetBalance("HardCurrency", 20);
    popup->RefreshDisplay();
    Frames(60);
    EXPECT_EQ(bar->ValueText(), "20");
    EXPECT_EQ(popup->isShowingCurrencyID, "HardCurrency");

    popup->ShowMainCurrencyCounters({});
    EXPECT_EQ(popup->isShowingCurrencyID, "");
    EXPECT_FALSE(popup->CurrencyCounter->activeSelf());
    EXPECT_FALSE(bar->currency) << "no currency: the bar is unbound";
    popup->RefreshMainCurrencyCounters();
    EXPECT_FALSE(popup->CurrencyCounter->activeSelf());
}

TEST_F(GrabBagPopupDisplay, AWeaponPoolGetsOneTilePerWeaponName) {
    GrabBagModalScript* popup = Open(R"({"bag_id": "GB_Weapons", "remaining_stock": 0, "stock_limit": 0})");
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->mGrabBagPools.size(), 1u) << "the three weapons make one group";
    EXPECT_EQ(popup->poolTiles.size(), 2u);
}

// The warning shows on the popup and on its results, naming the currency, and goes once the
// player has room again.
TEST_F(GrabBagPopupDisplay, TheOverflowWarningShowsItsTextsWhileTheOilWouldOverflow) {
    SetBalance(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX, 10000);
    SetBalance("SoftCurrency_Oil", 9700);
    GrabBagModalScript* popup = Open(R"({"bag_id": "GB_Oil", "remaining_stock": 9, "stock_limit": 9})");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->overFlows.count("SoftCurrency_Oil"), 1u);
    EXPECT_TRUE(popup->warningRoot->activeSelf());
    EXPECT_TRUE(popup->warningButtonBGRoot->activeSelf());
    const std::string name =
        CurrencyDataManager::Instance().GetData("SoftCurrency_Oil", true)->CurrencyName();
    std::string open = OrvLocalization::Get("!!GRABBAG_OPEN_OVERFLOW");
    Engine::ReplaceAll(open, "<val1>", name);
    std::string full = OrvLocalization::Get("!!GRABBAG_FULL_OVERFLOW");
    Engine::ReplaceAll(full, "<val1>", name);
    EXPECT_EQ(popup->val_WarningMessage->text(), open);
    EXPECT_EQ(popup->val_ResultsWarningMessage->text(), full);
    EXPECT_EQ(open.find("!!"), std::string::npos);

    SetBalance("SoftCurrency_Oil", 0);
    popup->OnFocus();
    EXPECT_FALSE(popup->warningRoot->activeSelf());
    EXPECT_FALSE(popup->warningButtonBGRoot->activeSelf());
}

} // namespace
