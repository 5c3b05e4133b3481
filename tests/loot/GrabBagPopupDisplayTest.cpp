// The grab-bag popup on the code-built front end, pushed as the store pushes it: its wake (own
// audio source, the bundles' mixer), the link tile loaded before it shows, its input raycaster
// following the focus, the Store mode's buttons, counts, prices, counter bar, countdown, weapon
// and skin tiles and overflow warning for the player's balance, the bag's name, texts and pictures
// from its row, the advert mode's cooldown, and the buttons of the modes that only show a bag.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/ContentServer.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/QFAdsPlacementType.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/DateTime.h"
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
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "tutorial/TutorialController.h"
#include "ui/popups/PopupFrameController.h"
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
          {"ItemID": "W_1", "P_Weapons": 1}, {"ItemID": "W_2", "P_Weapons": 1}, {"ItemID": "W_3", "P_Weapons": 1},
          {"ItemID": "Skin_A", "P_Skin": 1}])");
        Reload(GrabBagDataManager::Instance(), R"([
          {"BagID": "GB_Token", "BagCost": "Bag_1", "BagPool_1": "P_Coins"},
          {"BagID": "GB_Gems", "BagCost": "HardCurrency:100", "BagStock": "10", "BagPool_1": "P_Coins"},
          {"BagID": "GB_Free", "BagCost": "HardCurrency:100", "BagPool_1": "P_Coins"},
          {"BagID": "GB_Ticket", "BagCost": "Ticket:30", "BagStock": "5", "BagPool_1": "P_Coins"},
          {"BagID": "GB_Weapons", "BagCost": "HardCurrency:10", "BagPool_1": "P_Weapons"},
          {"BagID": "GB_Oil", "BagCost": "HardCurrency:10", "BagStock": "9", "BagPool_1": "P_Oil"},
          {"BagID": "GB_Art", "BagCost": "HardCurrency:100", "DisplayName": "!!GRABBAG_GEMS_NAME",
           "Description": "!!GRABBAG_GEMS_DESC", "BagTexture": "Bag_Art", "BagTextureOpen": "Bag_Art_Open",
           "BagPool_1": "P_Coins"},
          {"BagID": "GB_Skin", "BagCost": "HardCurrency:100", "BagPool_1": "P_Skin"}])");
        BuildFrontEnd();
        GrabBagManager::Instance() = GrabBagManager();
    }
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        MiscParams::SetAdvertVideoCooldownMinutes(cooldown);
        if (content) {
            OrvCore::OrvResourceManager::Instance()->ODLassetBundleBaseURL = looseBase;
            OrvCore::OrvAssetBundleManager::Instance()->lastAssetBundleURLUpdate = addressesFetched;
            content.reset();
        }
        SkinDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
        GrabBagManager::Instance() = GrabBagManager();
        GrabBagDataManager::Instance().Unload();
        GrabBagPoolDataManager::Instance().Unload();
        WeaponDataManager::Instance().Unload();
        TutorialController::sFTUEComplete.reset();
        MenusFixture::TearDown();
    }

    // The bag as the server offers it, pushed in the Store mode unless another is given.
    void Push(const std::string& offer, std::optional<GrabBagModalScript::GrabBagMode> mode = {}) {
        const Engine::Json::Value parsed = Engine::Json::Parse(offer);
        GrabBagManager::Instance().OnRequestBagsComplete(
            {std::make_shared<GrabBagPurchasableData>(parsed.as_object())});
        auto view = std::make_shared<GrabBagInfo>();
        view->SetAvailableGrabBag(
            GrabBagManager::Instance().GetPurchasableShared(parsed.as_object().at("bag_id").as_string()));
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GrabBagModalScript::infoGrabBag, view);
        if (mode) {
            info->Add(GrabBagModalScript::infoGrabBagMode, *mode);
        }
        UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
    }
    GrabBagModalScript* Open(const std::string& offer,
                             std::optional<GrabBagModalScript::GrabBagMode> mode = {}) {
        Push(offer, mode);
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
    static std::string Upper(const char* key) { return Engine::Unicode::ToUpper(OrvLocalization::Get(key)); }

    // The device clock stands still at now until a test moves it.
    void StopTheClock() {
        Engine::DateTime::SetUtcNowSource([this] { return now; });
    }
    void Advance(int seconds) { now = now + Engine::TimeSpan::FromSeconds(seconds); }
    std::int64_t Epoch() const { return OrvCore::RJClockUtils::EpochTime(now); }

    // The loose textures at those paths, served as the content server serves on-demand pictures.
    void ServeLooseTextures(const std::vector<std::string>& paths) {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const std::string& path : paths) {
            const std::string bundle =
                OrvCore::QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(path, true, true);
            const std::string asset = Engine::AsciiLower(OrvCore::OrvResourceManager::FixPath(
                                          path, false, OrvCore::AssetBundleType::OnDemandLoose)) +
                                      ".tex";
            files[bundle] = Engine::AssetBundle::Pack(
                bundle, {{asset, Engine::AssetKind::Texture, R"({"width": 64, "height": 32})"}});
        }
        content = std::make_unique<ContentTesting::ContentServer>();
        content->WriteFolder("odl/1", files);
        auto* resources = OrvCore::OrvResourceManager::Instance();
        looseBase = resources->ODLassetBundleBaseURL;
        resources->ODLassetBundleBaseURL = content->Base("odl/1");
        // The addresses count as just fetched: the front end's periodic refresh would ask for a
        // version file that this test does not serve.
        auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
        addressesFetched = bundles->lastAssetBundleURLUpdate;
        bundles->lastAssetBundleURLUpdate = Engine::Time::realtimeSinceStartup();
    }

    // When an image got its loose texture and when it was fully drawn, in seconds of frames from
    // the start of the watch; -1 when that has not happened.
    struct Arrival {
        Engine::Image* image = nullptr;
        std::string path;
        float arrived = -1;
        float drawn = -1;
    };
    // Steps frames, real time passing for the network, until every image is drawn or a minute passed (a
    // loaded machine fetches slowly). `find` names the images each frame, so the watch can start before the
    // popup that holds them exists: a slow machine may fetch and fade them in while the popup is still
    // settling.
    void Watch(std::vector<Arrival>& arrivals, const std::function<void()>& find = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        float t = 0;
        const auto done = [&arrivals] {
            for (const Arrival& a : arrivals) {
                if (a.drawn < 0) {
                    return false;
                }
            }
            return true;
        };
        while (!done() && std::chrono::steady_clock::now() < end) {
            Frames(1);
            Engine::Http::WaitForCompletion(0.001);
            t += Engine::Testing::World::kFrame;
            if (find) {
                find();
            }
            for (Arrival& a : arrivals) {
                const bool shows =
                    a.image && a.image->sprite() &&
                    a.image->sprite()->name == OrvCore::OrvResourceManager::kODLSpritePrefix + a.path;
                if (a.arrived < 0 && shows) {
                    a.arrived = t;
                }
                if (a.arrived >= 0 && a.drawn < 0 && a.image->color().a >= 1.0f) {
                    a.drawn = t;
                }
            }
        }
    }

    Engine::DateTime now{2030, 6, 1, 12, 0, 0, Engine::DateTimeKind::Utc};
    const int cooldown = MiscParams::AdvertVideoCooldownMinutes();
    std::unique_ptr<ContentTesting::ContentServer> content;
    std::string looseBase;
    float addressesFetched = -1;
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

// A bag on sale until a set end counts down on the popup once a second and says it ended once the
// end has passed; a bag that always runs has no timer and no countdown.
TEST_F(GrabBagPopupDisplay, ABoughtBagCountsDownToItsEndOnceASecondAndThenSaysItEnded) {
    StopTheClock();
    GrabBagModalScript* popup = Open(
        R"({"bag_id": "GB_Gems", "remaining_stock": 10, "stock_limit": 10, "end": "2030-06-01 12:01:30"})");
    ASSERT_TRUE(popup && popup->TimerObject && popup->TimerText);
    EXPECT_TRUE(popup->TimerObject->activeSelf());
    EXPECT_EQ(popup->TimerText->text(), PlayerInfoScript::BuildSeasonDaysString(90));

    // The countdown reads the clock at each step and waits a second between steps.
    Advance(10);
    ASSERT_TRUE(world.StepUntil(
        [&] { return popup->TimerText->text() != PlayerInfoScript::BuildSeasonDaysString(90); }, 70));
    EXPECT_EQ(popup->TimerText->text(), PlayerInfoScript::BuildSeasonDaysString(80));
    Advance(10);
    world.StepSeconds(0.9f);
    EXPECT_EQ(popup->TimerText->text(), PlayerInfoScript::BuildSeasonDaysString(80)) << "not yet a second";
    world.StepSeconds(0.2f);
    EXPECT_EQ(popup->TimerText->text(), PlayerInfoScript::BuildSeasonDaysString(70));

    Advance(71);
    world.StepSeconds(1.1f);
    const std::string ended = OrvLocalization::Get("!!ENDED");
    EXPECT_NE(ended, "!!ENDED");
    EXPECT_EQ(popup->TimerText->text(), ended);
    // Ended, the countdown is over: a clock put back is not read again.
    Advance(-60);
    world.StepSeconds(2.5f);
    EXPECT_EQ(popup->TimerText->text(), ended);
    popup->CloseScreen();
    Settle();
    Frames(30);

    GrabBagModalScript* perpetual = Open(R"({"bag_id": "GB_Free", "remaining_stock": 0, "stock_limit": 0})");
    ASSERT_TRUE(perpetual && perpetual->TimerText);
    EXPECT_FALSE(perpetual->TimerObject->activeSelf());
    const std::string shown = perpetual->TimerText->text();
    EXPECT_NE(shown, ended) << "no countdown ran for a bag without an end";
    world.StepSeconds(2.5f);
    EXPECT_EQ(perpetual->TimerText->text(), shown);
}

// The advert mode without a token while the reward cools down: only the bottom label shows, with
// the time left, until the cooldown ends and the popup offers the video. Tokens held are opened
// one or all at once, without a counter bar.
TEST_F(GrabBagPopupDisplay, TheAdvertBagCountsItsCooldownDownThenOffersTheVideoAndOpensTheTokensHeld) {
    StopTheClock();
    MiscParams::SetAdvertVideoCooldownMinutes(1);
    Player().AdvertLastRewardedTime = static_cast<std::uint32_t>(Epoch() - 60 + 3);
    ASSERT_TRUE(GrabBagModalScript::OpenAdvertBag("Bag_1", QFAdsPlacementType::Store));
    Settle();
    auto* popup = manager->TryGetScreen<GrabBagModalScript>();
    ASSERT_TRUE(popup && popup->lblCustomDescBottom);
    const auto cooldownText = [](int seconds) {
        std::string text = OrvLocalization::Get("!!WATCH_VIDEO_COOLDOWN");
        Engine::ReplaceAll(text, "{0}", PlayerInfoScript::BuildSeasonDaysString(seconds));
        return text;
    };
    EXPECT_FALSE(Shown(popup->openButtonArt));
    EXPECT_FALSE(Shown(popup->openAllButtonArt));
    EXPECT_FALSE(Shown(popup->offerButtonArt));
    EXPECT_FALSE(popup->TimerObject->activeSelf());
    EXPECT_FALSE(popup->NumAvailableObject->activeSelf()) << "no token held";
    EXPECT_TRUE(popup->lblCustomDescBottom->gameObject()->activeSelf());
    EXPECT_EQ(popup->lblCustomDescBottom->text(), cooldownText(3));
    EXPECT_EQ(cooldownText(3).find("{0}"), std::string::npos);
    Advance(1);
    world.StepSeconds(1.05f);
    EXPECT_EQ(popup->lblCustomDescBottom->text(), cooldownText(2));

    // The wait drops below a second: the display is refreshed and the countdown is over.
    Advance(2);
    world.StepSeconds(1.05f);
    EXPECT_TRUE(Shown(popup->openButtonArt));
    EXPECT_EQ(NameOf(popup->openButtonArt), Upper("!!WATCH_VIDEO_AD"));
    EXPECT_FALSE(popup->lblCustomDescBottom->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(popup->openAllButtonArt));

    SetBalance("Bag_1", 3);
    popup->ShowMainCurrencyCounters("HardCurrency");
    popup->RefreshDisplay();
    EXPECT_TRUE(Shown(popup->openButtonArt));
    EXPECT_EQ(NameOf(popup->openButtonArt), Upper("!!OPEN"));
    EXPECT_TRUE(Shown(popup->openAllButtonArt));
    EXPECT_EQ(NameOf(popup->openAllButtonArt), Upper("!!OPEN_ALL"));
    EXPECT_EQ(popup->numBagsToOpenAll, 3);
    EXPECT_TRUE(popup->NumAvailableObject->activeSelf());
    EXPECT_EQ(popup->NumAvailable->text(), Available("3"));
    EXPECT_EQ(popup->isShowingCurrencyID, "");
    EXPECT_FALSE(popup->CurrencyCounter->activeSelf());
    EXPECT_FALSE(popup->lblCustomDescBottom->gameObject()->activeSelf());

    // Once they are opened, open all goes.
    SetBalance("Bag_1", 0);
    popup->RefreshDisplay();
    EXPECT_FALSE(Shown(popup->openAllButtonArt));
    EXPECT_EQ(NameOf(popup->openButtonArt), Upper("!!WATCH_VIDEO_AD"));
    popup->Back();
    Settle();
}

// The popup's frame, texts and pictures come from the bag's row: the closed and open bag and the
// background are fetched on demand and faded in over a quarter second, and the open bag, once
// fetched, waits hidden for the reveal.
TEST_F(GrabBagPopupDisplay, TheBagsRowNamesTheFrameAndFillsTheTextsAndPictures) {
    ServeLooseTextures({"UI/GrabBags/Bag_Art", "UI/GrabBags/Bag_Art_Open", "UI/Backgrounds/BG_GrabBag"});
    // Watched from the push on: the pictures may come while the popup is still settling.
    Push(R"({"bag_id": "GB_Art", "remaining_stock": 0, "stock_limit": 0})");
    std::vector<Arrival> arrivals = {{nullptr, "UI/GrabBags/Bag_Art"},
                                     {nullptr, "UI/GrabBags/Bag_Art_Open"},
                                     {nullptr, "UI/Backgrounds/BG_GrabBag"}};
    Watch(arrivals, [&] {
        if (auto* shown = manager->TryGetScreen<GrabBagModalScript>()) {
            arrivals[0].image = shown->BagImage.Get();
            arrivals[1].image = shown->BagImageOpen.Get();
            arrivals[2].image = shown->BGImage.Get();
        }
    });
    Settle();
    Frames(60);
    GrabBagModalScript* popup = manager->TryGetScreen<GrabBagModalScript>();
    ASSERT_TRUE(popup && popup->popupFrame && popup->popupFrame->val_TopTitle);
    EXPECT_EQ(popup->popupFrame->val_TopTitle->text(), Upper("!!GRABBAG_GEMS_NAME"));
    EXPECT_EQ(popup->popupFrame->val_TopTitle->text(), "GEM BAG");
    EXPECT_EQ(popup->DescriptionText->text(), OrvLocalization::Get("!!GRABBAG_GEMS_DESC"));
    EXPECT_NE(popup->DescriptionText->text(), "!!GRABBAG_GEMS_DESC");
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.path);
        ASSERT_GE(a.arrived, 0.0f) << "fetched into its image";
        ASSERT_GE(a.drawn, 0.0f);
        EXPECT_NEAR(a.drawn - a.arrived, 0.25f, 2.5f * Engine::Testing::World::kFrame) << "faded in";
    }
    EXPECT_TRUE(popup->BagImage->gameObject()->activeSelf());
    EXPECT_TRUE(popup->BGImage->gameObject()->activeSelf());
    EXPECT_FALSE(popup->BagImageOpen->gameObject()->activeSelf()) << "hidden once its picture came";
}

// A skin pool gives one tile, with the skin's icon and its look's name.
TEST_F(GrabBagPopupDisplay, ASkinPoolGivesOneTileWithTheSkinsIconAndName) {
    Reload(SkinVisualDataManager::Instance(),
           R"([{"a0": "Look_A", "a8": "!!POSTER_TAB_SKINS", "a10": "SkinIcon_A"}])");
    Reload(SkinDataManager::Instance(),
           R"([{"SkinID": "Skin_A", "SSGroupID": "G", "SkinVisualsID": "Look_A"}])");
    ServeLooseTextures({"UI/SkinIcons/SkinIcon_A"});
    GrabBagModalScript* popup = Open(R"({"bag_id": "GB_Skin", "remaining_stock": 0, "stock_limit": 0})");
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->mGrabBagPools.size(), 1u);
    ASSERT_EQ(popup->poolTiles.size(), 1u);
    GrabBagModalTileScript* tile = popup->poolTiles.front().Get();
    ASSERT_TRUE(tile && tile->ItemImage);
    EXPECT_EQ(tile->mItemInfoTitle, OrvLocalization::Get("!!POSTER_TAB_SKINS"));
    EXPECT_NE(tile->mItemInfoTitle, "!!POSTER_TAB_SKINS");
    std::vector<Arrival> icon = {{tile->ItemImage.Get(), "UI/SkinIcons/SkinIcon_A"}};
    Watch(icon);
    EXPECT_GE(icon.front().arrived, 0.0f) << "the tile's picture is the skin's icon";
}

// The modes that only show a bag: no buying, no count and no timer; the contract's drop can be
// opened. Whatever showed before, a refresh puts each mode's buttons back.
TEST_F(GrabBagPopupDisplay, TheModesThatShowABagHideWhatTheyDoNotOffer) {
    using Mode = GrabBagModalScript::GrabBagMode;
    SetBalance("HardCurrency", 5000);
    const struct Case {
        Mode mode;
        bool open;
    } cases[] = {{Mode::InfoView, false}, {Mode::CashContractBag, true}, {Mode::MissionReward, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GrabBagModalScript* popup = Open(
            R"({"bag_id": "GB_Gems", "remaining_stock": 10, "stock_limit": 10, "end": "2099-06-01 12:00:00"})",
            c.mode);
        ASSERT_TRUE(popup);
        ASSERT_EQ(popup->mMode, c.mode);
        const auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_FALSE(Shown(popup->offerButtonArt));
            EXPECT_FALSE(Shown(popup->offerAllButtonArt));
            EXPECT_EQ(Shown(popup->openButtonArt), c.open);
            EXPECT_FALSE(Shown(popup->openAllButtonArt));
            EXPECT_FALSE(popup->TimerObject->activeSelf());
            EXPECT_FALSE(popup->NumAvailableObject->activeSelf());
        };
        check("pushed");
        for (const auto& button : {popup->offerButtonArt, popup->offerAllButtonArt, popup->openButtonArt,
                                   popup->openAllButtonArt}) {
            button->gameObject()->SetActive(true);
        }
        popup->TimerObject->SetActive(true);
        popup->NumAvailableObject->SetActive(true);
        popup->ShowMainCurrencyCounters("HardCurrency");
        popup->RefreshDisplay();
        check("refreshed");
        if (c.mode == Mode::MissionReward) {
            EXPECT_EQ(popup->isShowingCurrencyID, "HardCurrency") << "the counter bar is left as it was";
        }
        popup->CloseScreen();
        Settle();
        Frames(30);
    }
}

} // namespace
