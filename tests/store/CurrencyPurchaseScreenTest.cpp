// The currency purchase screen pushed on the stack: one tile per conversion row marked for the
// store, whatever its sale window, at the row's own amounts and in file order; each show rebuilds
// them; a tap on a tile is a message and no prompt when the balance is short, else the confirm
// prompt naming both amounts and currencies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/SceneFlowManager.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Input.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "navigation/BottomMenuController.h"
#include "navigation/MenuBaseScript.h"
#include "store/CurrencyPurchaseScreen.h"
#include "store/StoreDataManager.h"
#include "store/StoreLayout.h"
#include "store/UpsellUtils.h"
#include "store/ads/QFAdsManager.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/screens/UIScreen.h"

namespace {

// A conversion, one out of the store, a pack, one whose sale ended long ago (with a bonus) and a
// percent package.
const char* kRows = R"([
  {"PackageID": "Conv_A", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 37, "CurrencyCountTo": 500},
  {"PackageID": "Conv_Hidden", "Conversion": true, "Convert_Currency_From": "HardCurrency",
   "Convert_Currency_To": "SoftCurrency", "CurrencyCountFrom": 5, "CurrencyCountTo": 50},
  {"PackageID": "Pack_A", "ShowInCurrencyStore": true, "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 1000},
  {"PackageID": "Conv_Old", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 10, "CurrencyCountTo": 100, "Conversion_Bonus": 12.5,
   "StartDate": "01/01/2020 00:00:00", "Duration": 1},
  {"PackageID": "Conv_Fill", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "EnergyCurrency_PVE",
   "CurrencyCountFrom": 4, "CurrencyCountTo": 1, "ConvertToPercent": 100}
])";

std::string Name(const char* currency) {
    return CurrencyDataManager::Instance().GetData(currency, true)->CurrencyName();
}

// The prompt's name of a currency.
std::string ConversionName(const char* currency) {
    return CurrencyPurchaseContents::ConversionCurrencyName(currency);
}

class CurrencyPurchase : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
    CurrencyPurchaseScreenTVW* Push() {
        manager->QueuePush(CurrencyPurchaseScreenTVW::kShortName, nullptr);
        Step();
        return manager->TryGetScreen<CurrencyPurchaseScreenTVW>();
    }
    // The conversion tiles, after the advert tiles.
    std::vector<CurrencyPurchaseStoreTile*> Tiles(const CurrencyPurchaseScreenTVW& screen) {
        std::vector<CurrencyPurchaseStoreTile*> out;
        for (const auto& tile : screen.tiles) {
            if (auto* conversion = dynamic_cast<CurrencyPurchaseStoreTile*>(tile.Get())) {
                out.push_back(conversion);
            }
        }
        return out;
    }
    // The popup raised by a tap, or null.
    const OrvCore::PopupData* Shown() {
        world.StepSeconds(0.2f);
        return popups->currentPopupData().get();
    }
};

} // namespace

TEST_F(CurrencyPurchase, ListsEveryMarkedConversionAtItsOwnAmountsAndRebuildsOnEachShow) {
    SetBalance("SoftCurrency", 1200);
    SetBalance("HardCurrency", 40);
    CurrencyPurchaseScreenTVW* screen = Push();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->initialized);
    EXPECT_EQ(screen->softCurrencyLabel->text(), "1200");
    EXPECT_EQ(screen->hardCurrencyLabel->text(), "40");

    struct Expected {
        const char* id;
        std::string gives;
        std::string costs;
        bool bonusShown;
    };
    const Expected expected[] = {
        {"Conv_A", "500 " + Name("SoftCurrency"), "37 " + Name("HardCurrency"), false},
        {"Conv_Old", "100 " + Name("SoftCurrency"), "10 " + Name("HardCurrency"), true},
        {"Conv_Fill", "1 " + Name("EnergyCurrency_PVE"), "4 " + Name("HardCurrency"), false},
    };
    const auto tiles = Tiles(*screen);
    ASSERT_EQ(tiles.size(), std::size(expected));
    ASSERT_EQ(screen->tiles.size(), std::size(expected) + 2) << "the video and offer-wall tiles first";
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        ASSERT_TRUE(tiles[i]);
        EXPECT_EQ(tiles[i]->packageID, expected[i].id);
        EXPECT_EQ(tiles[i]->ItemType, StoreItemTypeEnum::Conversion);
        EXPECT_EQ(screen->tiles[i + 2].Get(), tiles[i]);
        EXPECT_EQ(tiles[i]->itemIndex, int(i) + 2) << "numbered on from the two advert tiles";
        EXPECT_EQ(tiles[i]->currencyCountLabel->text(), expected[i].gives);
        EXPECT_EQ(tiles[i]->packageCostLabel->text(), expected[i].costs);
        EXPECT_EQ(tiles[i]->formattedPrice, expected[i].costs);
        EXPECT_EQ(tiles[i]->bonusRoot->activeSelf(), expected[i].bonusShown);
        EXPECT_FALSE(tiles[i]->saleRoot->activeSelf());
        EXPECT_EQ(tiles[i]->screenTVW.Get(), screen);
    }
    EXPECT_EQ(tiles[1]->bonusLabel->text(), "+12.5% bonus");

    // A second show: one set of tiles, the old ones gone.
    Engine::Ref<CurrencyPurchaseStoreTile> first(tiles[0]);
    screen->Show();
    Frames(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(screen->tiles.size(), std::size(expected) + 2);
    EXPECT_EQ(screen->storeItemListRoot->childCount(), int(std::size(expected)));
    EXPECT_EQ(screen->offerItemListRoot->childCount(), 2);
}

// A yes sends the tile's row; a percent package asks for exactly the amount its prompt names,
// so the server does not price it by the room left instead.
TEST_F(CurrencyPurchase, ATapPromptsOnlyWhenTheBalanceCoversTheRowsCostAndYesSendsIt) {
    std::vector<std::string> sent;
    UpsellUtils::SendConversion = [&](const std::string& id, int amount, std::function<void(bool)> done) {
        sent.push_back(id + " " + std::to_string(amount));
        done(true);
    };
    struct Case {
        const char* name;
        std::size_t tile;
        int gems;
        std::string title;
        std::string body;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"one gem short", 0, 36, "Not enough gems", "You do not have enough gems for this conversion.", {}},
        {"exactly the cost", 0, 37, "Convert currency", "Convert 37 Gems into 500 Coins?", {"Conv_A 0"}},
        {"a percent package", 2, 4, "Convert currency", "Convert 4 Gems into 1 " + ConversionName("EnergyCurrency_PVE") + "?",
         {"Conv_Fill 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        SetBalance("HardCurrency", c.gems);
        CurrencyPurchaseScreenTVW* screen = Push();
        ASSERT_TRUE(screen);
        OrvCore::OrvSoundPlayer::ResetCounts();
        Tiles(*screen).at(c.tile)->ConversionTileClicked();
        // The error sound marks a short balance only, once.
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(OrvCore::OrvSoundPlayer::kErrorClip)),
                  c.sent.empty() ? 1 : 0);
        const OrvCore::PopupData* shown = Shown();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Title, c.title);
        EXPECT_EQ(shown->type == OrvCore::PopupType::Prompt, !c.sent.empty());
        EXPECT_EQ(shown->Body, c.body);
        popups->OnClickYes();
        world.StepSeconds(1.0f);
        EXPECT_EQ(sent, c.sent);
        screen->CloseScreen();
        Step();
    }
    UpsellUtils::SendConversion = nullptr;
}

TEST_F(CurrencyPurchase, ATileWhoseRowOrSourceCurrencyIsGoneDoesNothing) {
    CurrencyPurchaseScreenTVW* screen = Push();
    ASSERT_TRUE(screen);
    auto* tile = Tiles(*screen).at(0);
    tile->packageID = "Nope";
    tile->ConversionTileClicked();
    EXPECT_FALSE(Shown()) << "a row that has gone";

    tile->packageID = "Conv_A";
    auto inventory = player->SaveData.ResourceData.CurrencyInventory();
    inventory.erase("HardCurrency");
    player->SaveData.ResourceData.SetCurrencyInventory(inventory);
    tile->ConversionTileClicked();
    EXPECT_FALSE(Shown()) << "a source currency the player holds none of";
}

// A tile's pack picture is read from the content as the tile is made, so it is there before any
// frame has passed; a name the content does not hold, or one that holds no picture, leaves the
// image as the template has it (not drawn).
TEST_F(CurrencyPurchase, ATilesPackPictureIsShownAsTheTileIsMadeWhenTheContentHoldsOne) {
    const auto asset = [](const char* path) {
        return Engine::AsciiLower(OrvCore::OrvResourceManager::FixPath(path));
    };
    auto bundle = Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack(
        "store_art", {{asset("UI/Store/Test_Coins") + ".tex", Engine::AssetKind::Texture,
                       R"({"width": 48, "height": 40, "color": [0.9, 0.7, 0.2]})"},
                      {asset("UI/Store/Test_Words") + ".txt", Engine::AssetKind::Text, "not a picture"}}));
    ASSERT_TRUE(bundle);
    OrvCore::OrvResourceManager::Instance();
    OrvCore::OrvAssetBundleManager* bundles = OrvCore::OrvAssetBundleManager::Instance();
    bundles->assetInfoDict[asset("UI/Store/Test_Coins")] = {".tex", bundle};
    bundles->assetInfoDict[asset("UI/Store/Test_Words")] = {".txt", bundle};
    struct Forget {
        OrvCore::OrvAssetBundleManager* bundles;
        ~Forget() {
            bundles->assetInfoDict.erase(
                Engine::AsciiLower(OrvCore::OrvResourceManager::FixPath("UI/Store/Test_Coins")));
            bundles->assetInfoDict.erase(
                Engine::AsciiLower(OrvCore::OrvResourceManager::FixPath("UI/Store/Test_Words")));
        }
    } forget{bundles};
    Reload(StoreDataManager::Instance(), R"([
      {"PackageID": "Pic_Coins", "Conversion": true, "ShowInCurrencyStore": true, "PackageImage": "UI/Store/Test_Coins",
       "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
       "CurrencyCountFrom": 10, "CurrencyCountTo": 500},
      {"PackageID": "Pic_Missing", "Conversion": true, "ShowInCurrencyStore": true, "PackageImage": "UI/Store/Nowhere",
       "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
       "CurrencyCountFrom": 20, "CurrencyCountTo": 1100},
      {"PackageID": "Pic_Words", "Conversion": true, "ShowInCurrencyStore": true, "PackageImage": "UI/Store/Test_Words",
       "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
       "CurrencyCountFrom": 30, "CurrencyCountTo": 1700}])");
    CurrencyPurchaseScreenTVW* screen = Push();
    ASSERT_TRUE(screen);
    Engine::LogCapture log; // the name the content lacks is reported
    journey.clear();
    screen->InitScreen();
    const auto tiles = Tiles(*screen);
    ASSERT_EQ(tiles.size(), 3u);
    const struct {
        const char* package;
        bool shown;
        const char* logged;
    } expected[] = {
        {"Pic_Coins", true, " picture UI/Store/Test_Coins"},
        {"Pic_Missing", false, " no picture"},
        {"Pic_Words", false, " no picture"},
    };
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(expected[i].package);
        ASSERT_TRUE(tiles[i] && tiles[i]->packageImage);
        EXPECT_EQ(tiles[i]->packageID, expected[i].package);
        const Engine::Image* image = tiles[i]->packageImage.Get();
        EXPECT_EQ(image->enabled(), expected[i].shown);
        EXPECT_EQ(image->sprite() != nullptr, expected[i].shown);
        const std::string line =
            "currency purchase tile " + std::string(expected[i].package) + " index " + std::to_string(i + 2);
        const auto logged = std::find_if(journey.begin(), journey.end(),
                                         [&](const std::string& l) { return l.starts_with(line); });
        ASSERT_NE(logged, journey.end());
        EXPECT_TRUE(logged->ends_with(expected[i].logged)) << *logged;
    }
    ASSERT_TRUE(tiles[0]->packageImage->sprite());
    EXPECT_EQ(tiles[0]->packageImage->sprite()->rect.width, 48) << "the content's own picture";
    EXPECT_EQ(tiles[0]->packageImage->sprite()->rect.height, 40);
    EXPECT_TRUE(log.Contains("UI/Store/Nowhere"));
}

// On a low-end device the prompt a tile raises sits in a frame put on the fast UI material as it
// was made from its template; the flag is set before the popups are built, as they make their
// frame at once.
class CurrencyPurchaseLowEnd : public CurrencyPurchase {
protected:
    void SetUp() override {
        OrvCore::OrvLODManager::isLowEndDevice = true;
        CurrencyPurchase::SetUp();
    }
    void TearDown() override {
        CurrencyPurchase::TearDown();
        OrvCore::OrvLODManager::isLowEndDevice = false;
    }
};

TEST_F(CurrencyPurchaseLowEnd, TheConfirmPromptsFrameIsOnTheFastUIMaterial) {
    SetBalance("HardCurrency", 40);
    CurrencyPurchaseScreenTVW* screen = Push();
    ASSERT_TRUE(screen);
    Tiles(*screen).at(0)->ConversionTileClicked();
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(popups->frame());
    EXPECT_TRUE(popups->frame()->gameObject()->activeInHierarchy());
    ASSERT_TRUE(popups->frame()->edge);
    EXPECT_EQ(popups->frame()->edge->material, "FastUI");
}

// The panel form: a show marks it as over another menu only without settings; hiding runs the
// done callback once and, when asked, takes the panel away; the back button clears the mark.
TEST_F(CurrencyPurchase, ThePanelRunsItsDoneCallbackOnceHiddenAndGoesWhenAsked) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed when hidden" : "kept");
        Engine::GameObject* go = Engine::GameObject::Create("CurrencyPanel", root->transform());
        auto* panel = go->AddComponent<CurrencyPurchaseScreen>();
        panel->RootObject.Reset(Engine::GameObject::Create("Root", go->transform()));
        panel->RootObject->SetActive(false);
        Engine::Ref<CurrencyPurchaseScreen> alive(panel);
        int done = 0;
        Engine::LogCapture log; // no tile template: the rows are not listed
        panel->Show(destroy, [&] { ++done; });
        Frames(2);
        EXPECT_TRUE(panel->IsStoreMenuActive());
        EXPECT_FALSE(panel->mShownAsOverlap);
        panel->Hide();
        Frames(2);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(bool(alive), !destroy);
        if (alive) {
            panel->Show();
            EXPECT_TRUE(panel->mShownAsOverlap);
            panel->OnClickBack();
            EXPECT_FALSE(panel->mShownAsOverlap);
            Engine::Object::Destroy(go);
            Frames(1);
        }
    }
}

// A granted advert reward refreshes the balances while the screen is shown (shown twice, still
// one listener), and no longer once it hides or is disabled.
TEST_F(CurrencyPurchase, AGrantedRewardRefreshesTheBalancesOnlyWhileTheScreenIsShown) {
    QFAdsManager* ads = QFAdsManager::Instance();
    ASSERT_TRUE(ads);
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        SetBalance("SoftCurrency", 100);
        const auto listeners = ads->OnRewardsEarned.Count();
        CurrencyPurchaseScreenTVW* screen = Push();
        ASSERT_TRUE(screen);
        screen->Show();
        Frames(2);
        const auto shownOnce = ads->OnRewardsEarned.Count();
        EXPECT_GT(shownOnce, listeners);
        screen->Show();
        Frames(2);
        EXPECT_EQ(ads->OnRewardsEarned.Count(), shownOnce) << "a second show leaves one listener";
        SetBalance("SoftCurrency", 250);
        ads->OnRewardsEarned.Invoke();
        EXPECT_EQ(screen->softCurrencyLabel->text(), "250");

        if (hide) {
            screen->Hide();
            Frames(2);
        } else {
            screen->SetEnabled(false);
        }
        SetBalance("SoftCurrency", 900);
        ads->OnRewardsEarned.Invoke();
        EXPECT_EQ(screen->softCurrencyLabel->text(), "250");
        screen->SetEnabled(true);
        manager->QueuePop();
        Step();
    }
}

// The front end's panel, as the front end places it under a menu panel of its own: that panel's
// show message fills it and marks it as shown over the home; the back key then closes it in the
// front end through the menu panel's hide, and in a race through its own hide, whose end runs the
// done callback; a back key while it is not marked does nothing.
class CurrencyPurchasePanel : public CurrencyPurchase {
protected:
    void SetUp() override {
        CurrencyPurchase::SetUp();
        panel = StoreLayout::PlaceCurrencyPurchasePanel();
        Frames(1);
    }
    void TearDown() override {
        if (panel) {
            Engine::Object::Destroy(panel->transform()->root()->gameObject());
            Frames(1);
        }
        CurrencyPurchase::TearDown();
    }
    MenuBaseScript* Menu() { return panel->gameObject()->GetComponentInParent<MenuBaseScript>(true); }
    bool ContentShown() { return panel->RootObject && panel->RootObject->activeInHierarchy(); }

    Engine::Ref<CurrencyPurchaseScreen> panel;
};

TEST_F(CurrencyPurchasePanel, TheMenuPanelsShowFillsItAndTheBackKeyClosesItThroughTheMenusHide) {
    ASSERT_TRUE(panel);
    EXPECT_EQ(CurrencyPurchaseScreen::Instance(), panel.Get());
    MenuBaseScript* menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(ContentShown());
    // The bottom menu collecting its panels again (as it does when it wakes after the panel was
    // placed) leaves this one out and its taps on.
    Engine::GameObject* late = Engine::GameObject::Create("LateBottomMenu");
    late->SetActive(false);
    auto* lateBottom = late->AddComponent<BottomMenuController>();
    late->SetActive(true);
    EXPECT_FALSE(lateBottom->GetMenuBase(MenuType::None)) << "no bottom-bar menu of its own";
    EXPECT_TRUE(
        panel->transform()->root()->gameObject()->GetComponent<Engine::GraphicRaycaster>()->enabled());
    Engine::Object::Destroy(late);
    Frames(1);

    SetBalance("HardCurrency", 40);
    menu->gameObject()->SendMessageToSelfAndChildren(MenuBaseScript::kShowFunc);
    Frames(2);
    EXPECT_TRUE(ContentShown());
    EXPECT_TRUE(panel->mShownAsOverlap);
    ASSERT_EQ(panel->tiles.size(), 5u) << "the video and offer-wall tiles and three conversions";
    EXPECT_TRUE(dynamic_cast<CurrencyPurchaseVideoTile*>(panel->tiles[0].Get()));
    EXPECT_TRUE(dynamic_cast<CurrencyPurchaseOfferTile*>(panel->tiles[1].Get()));
    EXPECT_EQ(panel->hardCurrencyLabel->text(), "40");
    EXPECT_TRUE(panel->backButton_FrontEnd->activeSelf());
    EXPECT_FALSE(panel->backButton_BattleScene->activeSelf());
    // A tile of the panel hands its tap to the panel.
    auto* tile = dynamic_cast<CurrencyPurchaseStoreTile*>(panel->tiles[2].Get());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->itemIndex, 2);
    EXPECT_EQ(tile->screen.Get(), panel.Get());
    tile->ConversionTileClicked();
    const OrvCore::PopupData* shown = Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Title, "Convert currency");
    popups->OnClickNo();
    world.StepSeconds(0.5f);

    journey.clear();
    PressBack();
    EXPECT_FALSE(panel->mShownAsOverlap);
    EXPECT_TRUE(Logged("currency purchase hidden panel"));
    EXPECT_FALSE(Logged("popup \"Quit game\"")) << "the key is the panel's, not the home's";
    world.StepSeconds(0.5f);
    EXPECT_FALSE(ContentShown()) << "the menu panel's hide switched the contents off";
    EXPECT_TRUE(panel) << "kept for the next show";

    // Shown again with settings, not over another menu: the back key leaves it as it is.
    panel->Show(false, nullptr);
    Frames(2);
    EXPECT_EQ(panel->tiles.size(), 5u) << "one set of tiles";
    journey.clear();
    PressBack();
    EXPECT_TRUE(ContentShown());
    EXPECT_FALSE(Logged("currency purchase hidden panel"));
}

TEST_F(CurrencyPurchasePanel, InARaceItsBackButtonHidesItAndTheDoneCallbackWaitsForTheHide) {
    ASSERT_TRUE(panel);
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    const auto scene = flow->mCurrentScene;
    flow->mCurrentScene = OrvCore::SceneFlowManager::Scene::Battle;
    int done = 0;
    panel->Show(false, [&] { ++done; });
    Frames(2);
    EXPECT_TRUE(panel->backButton_BattleScene->activeSelf());
    EXPECT_FALSE(panel->backButton_FrontEnd->activeSelf());
    EXPECT_TRUE(Engine::Testing::Tap(panel->backButton_BattleScene.Get()));
    EXPECT_EQ(done, 0) << "the hide animation plays first";
    EXPECT_TRUE(ContentShown());
    world.StepSeconds(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ContentShown());
    flow->mCurrentScene = scene;
}

// The stack form's push parameters: "destroyWhenHidden" decides whether the hide takes the screen
// off the stack, and only with it is "callback" run once the hide is over; "isOverlay" marks it as
// shown over another menu.
TEST_F(CurrencyPurchase, TheStackFormReadsItsPushParametersAndRunsTheCallbackOnlyWithDestroyWhenHidden) {
    const struct {
        const char* what;
        std::optional<bool> destroyWhenHidden;
        bool callback;
        std::optional<bool> isOverlay;
        int done;
        bool gone;
        bool overlap;
    } cases[] = {
        {"destroyWhenHidden with a callback", true, true, std::nullopt, 1, true, false},
        {"destroyWhenHidden false with a callback", false, true, std::nullopt, 1, false, false},
        {"a callback alone is ignored", std::nullopt, true, std::nullopt, 0, false, false},
        {"destroyWhenHidden without a callback", true, false, true, 0, true, true},
        {"isOverlay false", std::nullopt, false, false, 0, false, false},
        {"no parameters at all", std::nullopt, false, std::nullopt, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int done = 0;
        UIScreen::InfoPtr info;
        if (c.destroyWhenHidden || c.callback || c.isOverlay) {
            auto params = std::make_shared<UIScreen::ScreenInfo>();
            if (c.destroyWhenHidden) {
                params->Add(CurrencyPurchaseScreenTVW::infoDestroyWhenHidden, *c.destroyWhenHidden);
            }
            if (c.callback) {
                params->Add(CurrencyPurchaseScreenTVW::infoCallback,
                            std::function<void()>([&done] { ++done; }));
            }
            if (c.isOverlay) {
                params->Add(CurrencyPurchaseScreenTVW::infoIsOverlay, *c.isOverlay);
            }
            info = params;
        }
        manager->QueuePush(CurrencyPurchaseScreenTVW::kShortName, info);
        Step();
        Engine::Ref<CurrencyPurchaseScreenTVW> screen(manager->TryGetScreen<CurrencyPurchaseScreenTVW>());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->mShownAsOverlap, c.overlap);
        EXPECT_EQ(Tiles(*screen).size(), 3u);
        screen->Hide();
        EXPECT_EQ(screen->mShownAsOverlap, c.overlap) << "the stack form's hide keeps the mark";
        Step();
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(manager->TryGetScreen<CurrencyPurchaseScreenTVW>() == nullptr, c.gone);
        Step();
        EXPECT_EQ(done, c.done) << "run once";
        if (!c.gone) {
            manager->QueuePop();
            Step();
        }
        ASSERT_EQ(manager->TryGetScreen<CurrencyPurchaseScreenTVW>(), nullptr);
    }
}

// The stack form's back step: shown as an overlay it pops itself (the back key included); in the
// front end without the mark it hands the step to the bottom menu; in a race it hides, keeping the
// mark. None of them runs the end of the hide itself.
TEST_F(CurrencyPurchase, TheStackFormsBackPopsAnOverlayHandsTheFrontEndToTheBottomMenuAndHidesInARace) {
    ASSERT_TRUE(bottom);
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    const auto scene = flow->mCurrentScene;
    const struct {
        const char* what;
        bool overlay;
        bool inRace;
        bool backKey;
        bool popped;
        std::optional<bool> bottomMenuAsked; // the key also reaches the menus' own back steps
        bool hidden;
    } cases[] = {
        {"an overlay", true, false, false, true, false, false},
        {"an overlay, by the back key", true, false, true, true, std::nullopt, false},
        {"not an overlay", false, false, false, true, true, false},
        {"an overlay in a race", true, true, false, false, false, true},
        {"not an overlay in a race", false, true, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(CurrencyPurchaseScreenTVW::infoIsOverlay, c.overlay);
        manager->QueuePush(CurrencyPurchaseScreenTVW::kShortName, info);
        Step();
        Engine::Ref<CurrencyPurchaseScreenTVW> screen(manager->TryGetScreen<CurrencyPurchaseScreenTVW>());
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->mShownAsOverlap, c.overlay);
        if (c.inRace) {
            flow->mCurrentScene = OrvCore::SceneFlowManager::Scene::Battle;
        }
        bottom->OverrideCurrentFocusedMenuForTopIcon = true;
        journey.clear();
        if (c.backKey) {
            Engine::Input::TapKey(Engine::KeyCode::Escape);
            Frames(1);
        } else {
            screen->OnClickBack();
        }
        EXPECT_EQ(screen->mShownAsOverlap, c.overlay) << "the back step leaves the mark as it was";
        EXPECT_FALSE(Logged("currency purchase hidden stack")) << "not hidden at once";
        if (c.bottomMenuAsked) {
            EXPECT_EQ(!bottom->OverrideCurrentFocusedMenuForTopIcon, *c.bottomMenuAsked);
        }
        Step();
        flow->mCurrentScene = scene;
        EXPECT_EQ(manager->TryGetScreen<CurrencyPurchaseScreenTVW>() == nullptr, c.popped);
        EXPECT_EQ(Logged("currency purchase hidden stack"), c.hidden);
        if (!c.popped) {
            EXPECT_EQ(screen->RootObject->activeSelf(), !c.hidden);
            manager->QueuePop();
            Step();
        }
        bottom->OverrideCurrentFocusedMenuForTopIcon = false;
        ASSERT_EQ(manager->TryGetScreen<CurrencyPurchaseScreenTVW>(), nullptr);
    }
}
