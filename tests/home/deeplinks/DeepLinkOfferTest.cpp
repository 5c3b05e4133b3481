// An "offer" link walks to the store's Offers tab and opens the offer's confirmation through the
// home's store panel; with its "buy" segment the buy button of that confirmation is pressed, so
// the purchase starts without the player's tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/features/MenuType.h"
#include "engine/util/Json.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreFixture.h"
#include "store/offers/OffersDataManager.h"
#include "ui/input/InputLock.h"

namespace {

const char* kRows = R"([
  {"PackageID": "Store_SoftCurrency_1", "Name": "Coins", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 37, "CurrencyCountTo": 500},
  {"PackageID": "Pack_Gems", "Name": "Gems", "ShowInCurrencyStore": true,
   "Convert_Currency_From": "USD", "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 500}
])";

const char* kOffers = R"([
  {"OffersID": "Offer_Coins", "StoreItemName": "Coin Week", "HardCurrencyPackageID": "Store_SoftCurrency_1",
   "StockQuantity": 1, "StockMax": 1, "Bonus1": "SoftCurrency:100"},
  {"OffersID": "Offer_Pile", "OfferType": "HardCurrency", "StoreItemName": "Coin Pile",
   "HardCurrencyPackageID": "Store_SoftCurrency_1", "StockQuantity": 1, "StockMax": 1,
   "Bonus1": "SoftCurrency:50", "Bonus2": "SoftCurrency:10"}
])";

class DeepLinkOffer : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
    void SetUp() override {
        StoreFixture::SetUp();
        OffersDataManager::Instance().SetOffers(Engine::Json::Parse(kOffers).as_array());
        links = Engine::GameObject::Create("DeepLinks", root->transform())->AddComponent<DeepLinkManager>();
        OrvCore::SceneFlowManager::Instance()->ClearDeepLinkLocation();
        Step();
    }
    void TearDown() override {
        OffersDataManager::Instance().SetOffers({});
        StoreFixture::TearDown();
    }
    // Reads the link as the front end does and steps until its walk has ended.
    void Follow(const std::string& path) {
        journey.clear();
        links->StartHost("dat.action.offer", path);
        ASSERT_TRUE(world.StepUntil([&] { return Logged("deeplink end"); }, 3000)) << path;
        Step();
    }
    StoreConfirmModals* Modal() const { return manager->TryGetScreen<StoreConfirmModals>(); }

    DeepLinkManager* links = nullptr;
};

TEST_F(DeepLinkOffer, ABuyLinkPressesTheBuyButtonOfTheOffersConfirmation) {
    SetBalance("HardCurrency", 100);
    Follow("/Offer_Coins/buy");
    EXPECT_TRUE(Logged("deeplink target OpenProductOfferSequence Offer_Coins buy"));
    EXPECT_TRUE(Logged("offer modal Offer_Coins bonuses 1"));
    EXPECT_TRUE(Logged("store buy offer Offer_Coins via link"));
    EXPECT_TRUE(Logged("popup \"Conversion complete\"")) << "the purchase went through";
    EXPECT_FALSE(Modal()) << "the confirmation closes once bought";
    EXPECT_TRUE(StoreMain::IsStoreMenuActive());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(links->JumpActive);
}

// An offer of the currency kind opens through the currency panel: its confirmation shows, and a
// "buy" link presses its buy button as for any other offer.
TEST_F(DeepLinkOffer, ACurrencyOfferOpensItsConfirmationThroughTheCurrencyPanel) {
    SetBalance("HardCurrency", 100);
    Follow("/Offer_Pile/buy");
    EXPECT_TRUE(Logged("deeplink target OpenProductOfferSequence Offer_Pile buy"));
    EXPECT_TRUE(Logged("offer modal Offer_Pile bonuses 2"));
    EXPECT_TRUE(Logged("store buy offer Offer_Pile via link"));
    EXPECT_TRUE(Logged("popup \"Conversion complete\""));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(links->JumpActive);
}

// Without "buy" the confirmation waits for the player; an offer nobody sells opens nothing over
// the store.
TEST_F(DeepLinkOffer, WithoutBuyTheConfirmationWaitsAndAnUnknownOfferOpensNothing) {
    SetBalance("HardCurrency", 100);
    Follow("/Offer_Coins");
    ASSERT_TRUE(Modal());
    EXPECT_EQ(manager->TopScreen(), Modal());
    EXPECT_FALSE(Logged("store buy offer Offer_Coins via link"));
    EXPECT_FALSE(Logged("popup \"Conversion complete\""));
    Modal()->OnClickOffersClose();
    Step();

    Follow("/Offer_Sold/buy");
    EXPECT_TRUE(Logged("deeplink target OpenProductOfferSequence Offer_Sold buy"));
    EXPECT_FALSE(Modal());
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, StoreMain::kShortName);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// A walk to the home's menu for a package, begun over the store, first turns the store to the
// tab that sells the package: Gold for a conversion, Cash for any other.
TEST_F(DeepLinkOffer, AWalkForAPackageOverTheStoreTurnsItToThePackagesTab) {
    const struct {
        const char* package;
        const char* tab;
    } cases[] = {{"Store_SoftCurrency_1", "store tab Gold"}, {"Pack_Gems", "store tab Cash"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        ASSERT_TRUE(Open(StoreMain::TabType::Offers));
        journey.clear();
        links->ClearParameters();
        links->mPackageID = c.package;
        links->StartMenuTransition(MenuType::Main, false);
        ASSERT_TRUE(world.StepUntil([&] { return Logged("deeplink end"); }, 3000));
        Step();
        const auto tab = std::find_if(journey.begin(), journey.end(),
                                      [](const std::string& line) { return line.starts_with("store tab "); });
        ASSERT_NE(tab, journey.end());
        EXPECT_TRUE(tab->starts_with(c.tab)) << *tab;
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        Home();
    }
}

} // namespace
