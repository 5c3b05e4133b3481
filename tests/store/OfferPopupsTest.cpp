// The offer's detail modal and the sales popup: the package and the first bonuses in the two
// featured pairs and their tap slots, the rest in the bonus grid, the stock line, a featured tap
// showing the reward's detail; the sales popup's large tile for the first bonus. Both follow a new
// offers list from the server to their offer's new row, and close when the list drops the offer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "StoreFixture.h"
#include "city/InventoryModalsScript.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/redirects/Redirect.h"
#include "server/bus/KQMultiplayer.h"
#include "store/SalesOfferPopupController.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreLayout.h"
#include "store/StoreMain.h"
#include "store/StoreOfferTile.h"
#include "store/offers/OffersDataManager.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"

namespace {

const char* kRows = R"([
  {"PackageID": "Pack_Img", "Name": "Gems", "ShowInCurrencyStore": true, "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 1200, "PackageImage": "UI/Packs/gems"},
  {"PackageID": "Pack_Plain", "Name": "Gems", "ShowInCurrencyStore": true, "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 0}
])";

class OfferPopups : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
    void TearDown() override {
        OffersDataManager::Instance().SetOffers({});
        InventoryModalsScript::ClearRecorded();
        StoreFixture::TearDown();
    }
    OffersData* Offer(const std::string& package) {
        const std::string json = R"([{"OffersID": "Offer_1", "HardCurrencyPackageID": ")" + package +
                                 R"(", "StoreItemName": "Starter Deal", "StockQuantity": 1, "StockMax": 1,
            "ShowStock": true, "Bonus1": "SoftCurrency:500", "Bonus2": "Gems:20", "Bonus3": "SimTicket:3"}])";
        OffersDataManager::Instance().SetOffers(Engine::Json::Parse(json).as_array());
        return OffersDataManager::Instance().GetData("Offer_1");
    }
    StoreConfirmModals* OpenModal(OffersData* offer) {
        StoreConfirmModals::Show(StoreMain::TabType::Offers, nullptr, offer);
        Step();
        return manager->TryGetScreen<StoreConfirmModals>();
    }
    static std::string Slot(const StoreConfirmModals& modal, int i) {
        const auto& entry = modal.FeaturedSlots()[std::size_t(i)];
        return entry ? entry->GetItemID() + ":" + std::to_string(entry->Amount) : "-";
    }
    // The server's offers reply (7050) with that list, through the message bus as it arrives.
    void NewOffersList(const std::string& offers) {
        if (!bus) {
            OrvCore::InstallServerHooks();
            bus =
                Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        }
        const Engine::Json::Value messages = Engine::Json::Parse("[[7050, 0, " + offers + "]]");
        bus->UpdateMessagesHandler(&messages, 0.0);
        Step();
    }

    OrvCore::KQMultiplayer* bus = nullptr;
};

TEST_F(OfferPopups, ThePackageAndTheFirstBonusesFillTheFeaturedPairsAndTheRestTheGrid) {
    const struct Case {
        const char* package;
        const char* slot0;
        const char* slot1;
        std::size_t grid;
    } cases[] = {
        {"Pack_Img", "HardCurrency:1200", "SoftCurrency:500", 2u},
        {"Pack_Plain", "SoftCurrency:500", "Gems:20", 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        StoreConfirmModals* modal = OpenModal(Offer(c.package));
        ASSERT_TRUE(modal);
        ASSERT_TRUE(modal->ShownOffer());
        EXPECT_EQ(Slot(*modal, 0), c.slot0);
        EXPECT_EQ(Slot(*modal, 1), c.slot1);
        EXPECT_EQ(modal->BonusTiles().size(), c.grid);
        EXPECT_TRUE(modal->includesBonusContent->activeSelf()) << "three bonuses";
        EXPECT_EQ(modal->OfferLimitText->text(), "One time only");
        EXPECT_TRUE(Logged("offer modal Offer_1 bonuses 3"));
        modal->OnTap(1);
        ASSERT_FALSE(InventoryModalsScript::Recorded().empty());
        EXPECT_EQ(InventoryModalsScript::Recorded().back().itemID + ":" +
                      std::to_string(InventoryModalsScript::Recorded().back().amount),
                  c.slot1);
        EXPECT_TRUE(InventoryModalsScript::Recorded().back().noButtons);
        // The reward's detail stands over the modal: the modal closes once it is gone.
        Step();
        modal->OnClickOffersClose();
        Step();
        while (manager->TopScreen() && manager->TopScreen() != modal &&
               manager->TryGetScreen<StoreConfirmModals>() == modal) {
            manager->TopScreen()->CloseScreen();
            Step();
        }
        EXPECT_FALSE(manager->TryGetScreen<StoreConfirmModals>());
    }
}

TEST_F(OfferPopups, TheOfferEntryOpensTheModalOnlyForAnOfferInStockWithAKnownPackage) {
    EXPECT_FALSE(StoreMain::OpenOfferModal(""));
    EXPECT_FALSE(StoreMain::OpenOfferModal("NoSuchOffer"));
    Offer("NoSuchPack");
    EXPECT_FALSE(StoreMain::OpenOfferModal("Offer_1")) << "its package is not in the store";
    OffersData* offer = Offer("Pack_Img");
    offer->stock = 0;
    {
        Engine::LogCapture log;
        EXPECT_FALSE(StoreMain::OpenOfferModal("Offer_1"));
        EXPECT_TRUE(log.Contains("cannot open offer modal because offer is out of stock: Offer_1"));
    }
    Step();
    EXPECT_FALSE(manager->TryGetScreen<StoreConfirmModals>());
    offer->stock = 1;
    ASSERT_TRUE(StoreMain::OpenOfferModal("Offer_1"));
    Step();
    StoreConfirmModals* modal = manager->TryGetScreen<StoreConfirmModals>();
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->ShownOffer(), offer);
}

// A where-to-get link to an offer opens the same modal, and says when it cannot.
TEST_F(OfferPopups, AnOfferLinkOpensTheOffersModalAndReportsWhenItCannot) {
    OffersData* offer = Offer("Pack_Img");
    std::vector<bool> reports;
    auto link = std::make_shared<RedirectToOffer>("Offer_1");
    link->Go([&](bool ok) { reports.push_back(ok); });
    Step();
    StoreConfirmModals* modal = manager->TryGetScreen<StoreConfirmModals>();
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->ShownOffer(), offer);
    EXPECT_FALSE(manager->TryGetScreen<StoreMain>()) << "the store itself stays closed";
    modal->OnClickOffersClose();
    Step();

    offer->stock = 0;
    link->Go([&](bool ok) { reports.push_back(ok); });
    Step();
    EXPECT_FALSE(manager->TryGetScreen<StoreConfirmModals>());
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_EQ(link->RefusalReason(), "offer not on sale");
}

// Every offers reply replaces the rows. The open modal moves to its offer's new row (its stock
// line with it) and hands that row back; once a list no longer holds the offer, the modal closes
// with a decline, there being no offer left to hand back. (It kept the replaced row and stayed.)
TEST_F(OfferPopups, TheOfferModalFollowsANewOffersListAndClosesWhenTheListDropsItsOffer) {
    OffersData* first = Offer("Pack_Img");
    std::vector<std::pair<bool, OffersData*>> decisions;
    StoreConfirmModals::Show(
        StoreMain::TabType::Offers,
        [&](bool confirmed, const StoreConfirmModals::CallbackParam& param) {
            decisions.emplace_back(confirmed, param.offer);
        },
        first);
    Step();
    StoreConfirmModals* modal = manager->TryGetScreen<StoreConfirmModals>();
    ASSERT_TRUE(modal);
    ASSERT_EQ(modal->ShownOffer(), first);

    NewOffersList(R"([{"OffersID": "Offer_2", "HardCurrencyPackageID": "Pack_Img"},
        {"OffersID": "Offer_1", "HardCurrencyPackageID": "Pack_Img", "StoreItemName": "Starter Deal",
         "StockQuantity": 3, "StockMax": 5, "ShowStock": true, "Bonus1": "SoftCurrency:500"}])");
    OffersData* second = OffersDataManager::Instance().GetData("Offer_1");
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    ASSERT_EQ(manager->TryGetScreen<StoreConfirmModals>(), modal);
    EXPECT_EQ(modal->ShownOffer(), second);
    EXPECT_EQ(modal->DecisionParam().offer, second);
    EXPECT_EQ(modal->OfferLimitText->text(),
              Engine::Format(OrvCore::OrvLocalization::Get("!!STORE_STOCK_AVAILABLE"), 3, 5));
    EXPECT_TRUE(decisions.empty());

    NewOffersList(R"([{"OffersID": "Offer_2", "HardCurrencyPackageID": "Pack_Img"}])");
    EXPECT_FALSE(manager->TryGetScreen<StoreConfirmModals>());
    EXPECT_EQ(decisions, (std::vector<std::pair<bool, OffersData*>>{{false, nullptr}}));
}

TEST_F(OfferPopups, AnOffersTimeLeftRunsToItsEndAndAMagnetOfferToItsOwnTimeAfterBeingSeen) {
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    struct Case {
        const char* name;
        std::optional<int> endInMinutes;
        bool magnet;
        std::optional<int> seenMinutesAgo;
        bool left;
        double approxSeconds;
    };
    for (const Case& c : {Case{"no end", std::nullopt, false, std::nullopt, false, 0},
                          Case{"an hour to go", 60, false, std::nullopt, true, 3600},
                          Case{"ended", -5, false, 10, false, -300},
                          Case{"magnet seen 10 minutes ago", -5, true, 10, true, 1200},
                          Case{"magnet never seen", -5, true, std::nullopt, false, -300},
                          Case{"magnet past its own time", -5, true, 40, false, -600}}) {
        SCOPED_TRACE(c.name);
        OffersData offer;
        offer.DurationInMin = 30;
        offer.MagnetOffer = c.magnet;
        if (c.endInMinutes) {
            offer.EndDate = now.AddMinutes(*c.endInMinutes);
        }
        if (c.seenMinutesAgo) {
            offer.OfferInteractedDate = now.AddMinutes(-*c.seenMinutesAgo);
        }
        double seconds = 99;
        EXPECT_EQ(StoreMain::GetTimeLeft(&offer, seconds), c.left);
        EXPECT_NEAR(seconds, c.approxSeconds, 5.0);
    }
    double seconds = 99;
    EXPECT_FALSE(StoreMain::GetTimeLeft(static_cast<const OffersData*>(nullptr), seconds));
    EXPECT_EQ(seconds, 0);
}

// An offer is paid in real money, so its tile's button has no price to show: it names the offer
// instead of standing blank.
TEST_F(OfferPopups, AnOffersTileButtonNamesTheOffer) {
    OffersData* offer = Offer("Pack_Img");
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->OffersTilePrefab);
    StoreOfferTile* tile = Engine::Instantiate(store->OffersTilePrefab.Get());
    tile->Setup({}, offer, 0, std::nullopt, std::nullopt);
    EXPECT_EQ(tile->OfferTitle->text(), "Starter Deal");
    EXPECT_EQ(tile->PriceText->text(), "Starter Deal");
    tile->Setup({}, nullptr, 0, std::nullopt, std::nullopt);
    EXPECT_EQ(tile->PriceText->text(), "") << "no offer, no name";
}

TEST_F(OfferPopups, TheSalesPopupShowsTheFirstBonusLargeAndItsNameOnlyForOne) {
    RewardEntry five("SoftCurrency", 5, 0);
    RewardEntry one("SoftCurrency", 1, 0);
    EXPECT_EQ(SalesOfferTileScript::NameShown(five, true), "");
    EXPECT_EQ(SalesOfferTileScript::NameShown(five, false), five.DisplayName().value_or(""));
    EXPECT_EQ(SalesOfferTileScript::NameShown(one, true), one.DisplayName().value_or(""));
    EXPECT_EQ(SalesOfferPopupController::DescriptionOf("A deal.", 1200).rfind("A deal. Get ", 0), 0u);
    EXPECT_NE(SalesOfferPopupController::DescriptionOf("A deal.", 1200).find(" x 1200 "), std::string::npos);
}

// Pushed by its screen name with an offer, the popup puts the first bonus and every bonus equal
// to it (same item and amount) in the large slot and the rest in the grid, and names the offer,
// its package's amount and the bonuses' heading, with or without bonuses.
TEST_F(OfferPopups, TheSalesPopupPutsTheFirstBonusAndItsEqualsLargeAndTheRestInTheGrid) {
    const struct Case {
        const char* what;
        std::vector<std::string> bonuses;
        std::vector<std::string> single; // the names the large tiles show
        std::vector<std::string> grid;
    } cases[] = {
        {"A, B, A", {"SoftCurrency:500", "Gems:20", "SoftCurrency:500"}, {"", ""}, {"Shiny gems"}},
        {"the same item with another amount", {"Gems:1", "Gems:20"}, {"Shiny gems"}, {"Shiny gems"}},
        {"no bonuses", {}, {}, {}},
    };
    auto names = [](const Engine::Ref<Engine::Transform>& parent) {
        std::vector<std::string> shown;
        for (int i = 0; i < parent->childCount(); ++i) {
            const auto* tile = parent->GetChild(i)->gameObject()->GetComponent<SalesOfferTileScript>();
            shown.push_back(tile ? tile->ItemNameNoDesc->text() : "?");
        }
        return shown;
    };
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
        {"CurrencyID": "Gems", "CurrencyName": "Shiny gems"}])");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string json = R"([{"OffersID": "Offer_S", "HardCurrencyPackageID": "Pack_Img",
            "StoreItemName": "Starter Deal", "StoreItemTagline": "A deal.")";
        for (std::size_t i = 0; i < c.bonuses.size(); ++i) {
            json += ", \"Bonus" + std::to_string(i + 1) + "\": \"" + c.bonuses[i] + "\"";
        }
        OffersDataManager::Instance().SetOffers(Engine::Json::Parse(json + "}]").as_array());
        OffersData* offer = OffersDataManager::Instance().GetData("Offer_S");
        ASSERT_TRUE(offer);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(SalesOfferPopupController::infoOffer, offer);
        manager->QueuePush(SalesOfferPopupController::kShortName, info);
        Step();
        auto* popup = manager->TryGetScreen<SalesOfferPopupController>();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->mOffer, offer);
        EXPECT_EQ(names(popup->SingleTileSlot), c.single);
        EXPECT_EQ(names(popup->TileGrid), c.grid);
        EXPECT_EQ(popup->OfferName->text(), "Starter Deal");
        EXPECT_EQ(popup->OfferDescription->text(), SalesOfferPopupController::DescriptionOf("A deal.", 1200));
        EXPECT_EQ(popup->HardCurrencyAmountLabel->text(), "1200");
        ASSERT_TRUE(popup->ShowTween);
        EXPECT_EQ(popup->ShowTween->timesPlayed, 1) << "the show tween plays once the popup is filled";
        popup->OnClickClose();
        Step();
        EXPECT_FALSE(manager->TryGetScreen<SalesOfferPopupController>());
    }
}

// The popup shows what its offer's row holds: a new offers list fills it again from the offer's
// new row, and a list without the offer closes it. (It kept the replaced row.)
TEST_F(OfferPopups, TheSalesPopupFollowsANewOffersListAndClosesWhenTheListDropsItsOffer) {
    OffersData* first = Offer("Pack_Img");
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(SalesOfferPopupController::infoOffer, first);
    manager->QueuePush(SalesOfferPopupController::kShortName, info);
    Step();
    auto* popup = manager->TryGetScreen<SalesOfferPopupController>();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->OfferName->text(), "Starter Deal");

    NewOffersList(R"([{"OffersID": "Offer_1", "HardCurrencyPackageID": "Pack_Plain",
        "StoreItemName": "Bigger Deal", "Bonus1": "SoftCurrency:900"}])");
    OffersData* second = OffersDataManager::Instance().GetData("Offer_1");
    ASSERT_TRUE(second);
    ASSERT_EQ(manager->TryGetScreen<SalesOfferPopupController>(), popup);
    EXPECT_EQ(popup->mOffer, second);
    EXPECT_EQ(popup->OfferName->text(), "Bigger Deal");
    EXPECT_EQ(popup->HardCurrencyAmountLabel->text(), "0") << "the new row's package";
    EXPECT_EQ(popup->SingleTileSlot->childCount(), 1);
    EXPECT_EQ(popup->TileGrid->childCount(), 0) << "the old row's bonuses are gone";

    NewOffersList("[]");
    EXPECT_FALSE(manager->TryGetScreen<SalesOfferPopupController>());
}

// The close pops the popup when its hide tween ends, or at once without one.
TEST_F(OfferPopups, TheSalesPopupClosesAfterItsHideTweenOrAtOnceWithoutOne) {
    for (const bool tween : {true, false}) {
        SCOPED_TRACE(tween ? "hide tween" : "no hide tween");
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(SalesOfferPopupController::infoOffer, Offer("Pack_Img"));
        manager->QueuePush(SalesOfferPopupController::kShortName, info);
        Step();
        auto* popup = manager->TryGetScreen<SalesOfferPopupController>();
        ASSERT_TRUE(popup);
        ASSERT_TRUE(popup->HideTween);
        if (!tween) {
            popup->HideTween.Reset();
        }
        popup->OnClickClose();
        EXPECT_EQ(manager->HasUnprocesssedScreens(), !tween)
            << "the pop is queued at once only without the tween";
        Step();
        EXPECT_FALSE(manager->TryGetScreen<SalesOfferPopupController>());
    }
}

// A template without the popup's controller leaves no copy behind, however often it is asked.
TEST_F(OfferPopups, TheSalesPopupLoaderKeepsNothingOfATemplateWithoutThePopup) {
    Engine::GameObject* go = Engine::GameObject::Create("SalesLoader", root->transform());
    auto* loader = go->AddComponent<SalesOfferPopupControllerLoader>();
    loader->SalesOfferPopupTemplate = StoreLayout::kGrabBagTilePath;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loader->GetController(), nullptr);
    }
    loader->DebugSalesPopup = true;
    Frames(1);
    EXPECT_EQ(go->transform()->childCount(), 0);
    EXPECT_FALSE(loader->theController);
    Engine::Object::Destroy(go);
    Frames(1);
}

// The loader makes the popup from its template once, under itself, and keeps it until told to
// destroy it; its development switch makes one on the next frame and clears itself.
TEST_F(OfferPopups, TheSalesPopupLoaderMakesOnePopupAndForgetsItWhenDestroyed) {
    Engine::GameObject* go = Engine::GameObject::Create("SalesLoader", root->transform());
    auto* loader = go->AddComponent<SalesOfferPopupControllerLoader>();
    SalesOfferPopupController* popup = loader->GetController();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->transform()->parent(), go->transform());
    EXPECT_EQ(loader->GetController(), popup) << "one popup at most";
    EXPECT_EQ(go->transform()->childCount(), 1);

    popup->Populate(Offer("Pack_Img"));
    EXPECT_EQ(popup->HardCurrencyAmountLabel->text(), "1200");

    Engine::Ref<SalesOfferPopupController> made(popup);
    loader->DestroyController();
    Frames(1);
    EXPECT_FALSE(made);
    EXPECT_FALSE(loader->theController);

    // The next popup renders with the scene's camera.
    auto* camera = Engine::GameObject::Create("UICamera", root->transform())->AddComponent<Engine::Camera>();
    loader->UICameraFromScene.Reset(camera);
    loader->DebugSalesPopup = true;
    Frames(1);
    EXPECT_FALSE(loader->DebugSalesPopup);
    ASSERT_TRUE(loader->theController);
    auto* canvas = loader->theController->gameObject()->GetComponent<Engine::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->worldCamera(), camera);
    Engine::Object::Destroy(go);
    Frames(1);
}

} // namespace
