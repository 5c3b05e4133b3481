// The offer's detail modal and the sales popup: the package and the first bonuses in the two
// featured pairs and their tap slots, the rest in the bonus grid, the stock line, a featured tap
// showing the reward's detail; the sales popup's large tile for the first bonus.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "city/InventoryModalsScript.h"
#include "engine/objects/Resources.h"
#include "engine/util/Json.h"
#include "session/economy/RewardEntry.h"
#include "store/SalesOfferPopupController.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreMain.h"
#include "store/StoreOfferTile.h"
#include "store/offers/OffersDataManager.h"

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
        modal->OnClickOffersClose();
        Step();
        EXPECT_FALSE(manager->TryGetScreen<StoreConfirmModals>());
    }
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

} // namespace
