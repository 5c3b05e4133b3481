// The store's tab bar on the code-built front end: its buttons come from the standard tab button,
// the new-offer count reaches the Offers tab's badge, and a tap on the tab goes through the bar.
#include <gtest/gtest.h>

#include <string>

#include "StoreFixture.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Selectable.h"
#include "store/StoreMain.h"
#include "store/offers/OffersDataManager.h"
#include "ui/screens/UITabManager.h"
#include "ui/widgets/GenericTabButtonScript.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

const char* kRows = R"([
  {"PackageID": "Pack_A", "Name": "Gems", "ShowInCurrencyStore": true, "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 1000, "PriceInUSDForAnalytics": 499}
])";

class StoreTabBadge : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
    static GenericTabButtonScript* TabButton(StoreMain* store, int index) {
        if (!store || !store->tabManager || index >= store->tabManager->numTabs()) {
            return nullptr;
        }
        return store->tabManager->tabs[std::size_t(index)]->genericTabButtonScript.Get();
    }
    static std::string Badge(GenericTabButtonScript* button) {
        return button && button->stackSpawner ? button->stackSpawner->shownText() : std::string("<none>");
    }
};

} // namespace

TEST_F(StoreTabBadge, TheNewOfferCountReachesTheOffersTabAndGoesWhenTheTabIsOpened) {
    OffersDataManager::Instance().ClearOfferBadgeCount();
    OffersDataManager::Instance().SetOfferBadgeCount(3);
    ASSERT_EQ(OffersDataManager::Instance().GetOfferBadgeCount(), 3)
        << "the store must be open to the player";
    StoreMain* store = Open(StoreMain::TabType::Gold);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->tabManager->TabReady());
    GenericTabButtonScript* offers = TabButton(store, 0);
    ASSERT_TRUE(offers) << "the bar makes its buttons from the standard template";
    EXPECT_EQ(offers->gameObject()->name, "Tab0");
    EXPECT_EQ(Badge(offers), "3");
    EXPECT_EQ(Badge(TabButton(store, 1)), "");
    const std::string caption = offers->Val_ButtonName->text();
    EXPECT_TRUE(Logged("tab badge \"" + caption + "\" 3"));

    // The player's tap on the caption reaches the store through the bar: the Offers tab opens
    // and its count is read.
    ASSERT_TRUE(Engine::Testing::TapButton(caption));
    Step();
    EXPECT_EQ(store->currentTab(), StoreMain::TabType::Offers);
    EXPECT_EQ(Badge(offers), "");
    EXPECT_TRUE(Logged("tab badge \"" + caption + "\" off"));
}
