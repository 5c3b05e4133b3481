// The home's three ways to one offer: they wait under the input lock while the bottom menu's
// focused menu animates and go at once when it does not; each ends at the offer's confirmation
// for the Offers tab (the plain and the currency offer) or at the bag's popup, without opening the
// store; a bag the grab-bag manager does not hold on offer opens nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreFixture.h"
#include "engine/util/Json.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "home/MainMenuController.h"
#include "store/StoreConfirmModals.h"
#include "store/offers/OffersDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace {

// This single package row is what all three offers below point at through HardCurrencyPackageID.
// StoreFixture::SetUp loads it through Rows() before the offers are set.
const char* kRows = R"([
  {"PackageID": "Pack_Gems", "Name": "Gems", "ShowInCurrencyStore": true, "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 500}
])";

// The number of Bonus cells in a row is what the offer modal's journey line reports: Offer_Week
// has one and logs "bonuses 1", Offer_Pile has two and logs "bonuses 2", Offer_Gone has none and
// logs "bonuses 0". Offer_Gone differs also by an EndDate that lies in the past.
const char* kOffers = R"([
  {"OffersID": "Offer_Week", "HardCurrencyPackageID": "Pack_Gems", "StoreItemName": "Gem Week",
   "StockQuantity": 1, "StockMax": 1, "Bonus1": "HardCurrency:50"},
  {"OffersID": "Offer_Pile", "OfferType": "HardCurrency", "HardCurrencyPackageID": "Pack_Gems",
   "StoreItemName": "Gem Pile", "StockQuantity": 1, "StockMax": 1, "Bonus1": "SoftCurrency:100",
   "Bonus2": "HardCurrency:5"},
  {"OffersID": "Offer_Gone", "HardCurrencyPackageID": "Pack_Gems", "StoreItemName": "Old Deal",
   "StockQuantity": 1, "StockMax": 1, "EndDate": "01/01/2020 00:00:00"}
])";

class StoreOfferEntries : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
    // The base runs first because it loads the package rows and builds the front end. The offers,
    // the bag pools and the bags follow, then the grab-bag manager starts on the loaded tables.
    // The home controller is fetched at the end, and the tests assert that it exists before using
    // it.
    void SetUp() override {
        StoreFixture::SetUp();
        OffersDataManager::Instance().SetOffers(Engine::Json::Parse(kOffers).as_array());
        // The hook returns a reference to this fixture's own list, so it must be reset before the
        // fixture is destroyed. TearDown does that.
        OffersDataManager::GetHooks().segmentOfferIds = [this]() -> const std::vector<std::string>& {
            return segment;
        };
        // The P_Coins column of the pool row is the name that the bag's BagPool_1 cell refers to.
        // Renaming one without the other leaves the bag's pool without its item.
        Reload(GrabBagPoolDataManager::Instance(), R"([{"ItemID": "SoftCurrency:100", "P_Coins": 1}])");
        Reload(GrabBagDataManager::Instance(), R"([
          {"BagID": "GB_Test", "DisplayName": "!!GRABBAG_GEMS_NAME", "BagCost": "HardCurrency:100",
           "BagStock": "2", "ShowInStore": "true", "PullCount_1": "1", "BagPool_1": "P_Coins"}])");
        // The singleton is overwritten with a new manager before InitiateTest, so bags, stock or
        // modes left by an earlier test do not reach this one.
        GrabBagManager::Instance() = GrabBagManager();
        GrabBagManager::Instance().InitiateTest();
        home = MainMenuController::Instance();
    }
    // Everything set up here is undone before the base tears down its own tables and screens. The
    // manager is replaced before the bag and pool tables are unloaded.
    void TearDown() override {
        GrabBagManager::Instance() = GrabBagManager();
        GrabBagDataManager::Instance().Unload();
        GrabBagPoolDataManager::Instance().Unload();
        OffersDataManager::Instance().SetOffers({});
        OffersDataManager::ResetHooks();
        StoreFixture::TearDown();
    }
    OffersData* Offer(const char* id) { return OffersDataManager::Instance().GetData(id); }
    // Runs until the routine has ended and the screens have settled.
    void Finish(const Engine::RoutineHandle& handle) {
        // A fatal assertion in a helper returns from the helper alone, so a routine still running
        // after 1800 steps fails the test here and skips Step, while the calling test goes on.
        ASSERT_TRUE(world.StepUntil([&] { return !handle.IsRunning(); }, 1800));
        Step();
    }
    // Pops what the entry opened.
    void CloseOpened() {
        // A pop is queued, so Step must run before the top screen is read again. The loop stops as
        // soon as the top is neither of the two popups, and the bound of three keeps it from
        // spinning if a pop never takes effect.
        for (int i = 0;
             i < 3 && (Top() == StoreConfirmModals::kShortName || Top() == GrabBagModalScript::kShortName);
             ++i) {
            manager->QueuePop();
            Step();
        }
    }
    // An empty stack reads as "-", so callers can compare names without a null check.
    std::string Top() const {
        const UIScreen* top = manager->TopScreen();
        return top ? top->m_PrefabShortName : "-";
    }

    std::vector<std::string> segment{"Offer_Week", "Offer_Pile", "Offer_Gone"};
    MainMenuController* home = nullptr;
};

TEST_F(StoreOfferEntries, EachFormEndsAtItsOfferOrBagWithoutTheStore) {
    ASSERT_NE(home, nullptr);
    // Taken before anything opens, this name serves twice: as the expected top for the bag that is
    // not on offer, and as the state to which each case must return.
    const std::string homeTop = Top();
    const struct Case {
        const char* form;
        const char* id;
        std::string top;
        const char* line;
    } cases[] = {
        {"offer", "Offer_Week", StoreConfirmModals::kShortName, "offer modal Offer_Week bonuses 1"},
        {"currency", "Offer_Pile", StoreConfirmModals::kShortName, "offer modal Offer_Pile bonuses 2"},
        {"bag", "GB_Test", GrabBagModalScript::kShortName, "grabbag GB_Test mode Store"},
        // Ended since the link was made: the confirmation opens all the same, its modal knowing
        // the offer's time.
        {"offer", "Offer_Gone", StoreConfirmModals::kShortName, "offer modal Offer_Gone bonuses 0"},
        {"bag", "GB_None", homeTop, "store grabbag GB_None not on offer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.id);
        // Logged searches the whole journey, so a line from an earlier case would satisfy this one
        // if the list were not emptied.
        journey.clear();
        const std::string form = c.form;
        // The bag entry takes an id while the two offer entries take the offer's row. The last
        // argument is the buy flag, off throughout this test.
        const Engine::RoutineHandle handle =
            form == "bag"        ? home->StartOpenStoreOfferGrabBagPanelSequence(c.id, false)
            : form == "currency" ? home->StartOpenStoreHCPanelSequence(Offer(c.id), false)
                                 : home->StartOpenStoreOfferPanelSequence(Offer(c.id), false);
        Finish(handle);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(Top(), c.top);
        EXPECT_EQ(StoreMain::GetStoreScreen(), nullptr) << "the store is not opened on the way";
        // The two screen checks apply to whichever popup is up. For GB_None neither is found, and
        // the comparison of the top screen carries the case.
        if (const auto* modal = manager->TryGetScreen<StoreConfirmModals>()) {
            ASSERT_NE(modal->ShownOffer(), nullptr);
            EXPECT_EQ(modal->ShownOffer()->ID(), c.id);
        }
        if (const auto* popup = manager->TryGetScreen<GrabBagModalScript>()) {
            EXPECT_FALSE(popup->mIsTest) << "a bag opened from outside the store is bought for real";
        }
        EXPECT_FALSE(InputLock::IsLocked()) << "nothing is left holding the input";
        EXPECT_FALSE(Logged("grabbag open GB_Test amount 1 buy 0"))
            << "without the buy flag nothing is bought";
        CloseOpened();
        EXPECT_EQ(Top(), homeTop);
    }
}

// With the buy flag (a link that asks to buy) each form presses the buy button of what it opened.
TEST_F(StoreOfferEntries, WithTheBuyFlagEachFormPressesItsBuyButton) {
    ASSERT_NE(home, nullptr);
    // The bag costs 100 of this currency, so 1000 leaves the purchase free of a shortfall.
    SetBalance("HardCurrency", 1000);
    const struct {
        const char* form;
        const char* id;
        const char* line;
    } cases[] = {{"offer", "Offer_Week", "store buy offer Offer_Week via link"},
                 {"bag", "GB_Test", "store buy grabbag GB_Test via link"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        journey.clear();
        const Engine::RoutineHandle handle = std::string(c.form) == "bag"
                                                 ? home->StartOpenStoreOfferGrabBagPanelSequence(c.id, true)
                                                 : home->StartOpenStoreOfferPanelSequence(Offer(c.id), true);
        Finish(handle);
        EXPECT_TRUE(Logged(c.line));
        CloseOpened();
        // Pressing buy can leave screens that CloseOpened does not recognise. Up to three of them
        // are closed from the top until the main menu's root is reached, so the next case starts
        // from home.
        for (int i = 0; i < 3 && Top() != "frontEnd_main_menu_root" && manager->TopScreen(); ++i) {
            manager->TopScreen()->CloseScreen();
            Step();
        }
    }
}

TEST_F(StoreOfferEntries, TheyWaitUnderTheLockWhileTheFocusedMenuAnimatesAndGoAtOnceOtherwise) {
    ASSERT_NE(home, nullptr);
    MenuBaseScript* focused = bottom->GetMenuBase(bottom->CurrentForcusedMenu);
    ASSERT_NE(focused, nullptr);
    Engine::GameObject* part = ScreenLayout::Box("Part", focused->transform(), {0, 0}, {10, 10});
    UITweenController* tween = ScreenLayout::Fade(part, focused->transform(), "Slow", true, 1.0f, false);
    // Adding the tween to the focused menu's ShowTweens is what lets the menu count it as its own
    // animation. It is not played yet, so the first half of the test still sees an idle menu.
    focused->ShowTweens.emplace_back(tween);

    // No tween: the store is asked in the same frame, and the input is free again.
    Engine::RoutineHandle handle = home->StartOpenStoreOfferPanelSequence(Offer("Offer_Week"), false);
    // The world is not stepped between the call and these checks, so the routine must have got as
    // far as asking for the modal within the starting call. The modal may still be queued or
    // already be found, and both count.
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_TRUE(manager->QueueCount() > 0 || manager->TryGetScreen<StoreConfirmModals>())
        << "the confirmation was asked at once";
    Finish(handle);
    EXPECT_EQ(Top(), StoreConfirmModals::kShortName);
    CloseOpened();

    // A tween plays: the lock is held and the store waits until it ends.
    ASSERT_EQ(bottom->GetMenuBase(bottom->CurrentForcusedMenu), focused);
    tween->Play();
    ASSERT_TRUE(bottom->IsAnimationActiveForCurrentFocusedMenu());
    handle = home->StartOpenStoreHCPanelSequence(Offer("Offer_Pile"), false);
    // Ten frames pass with the tween still active. A routine that ignored the animation would have
    // queued or shown its modal by now.
    Frames(10);
    EXPECT_TRUE(bottom->IsAnimationActiveForCurrentFocusedMenu());
    EXPECT_TRUE(InputLock::IsLocked());
    EXPECT_EQ(manager->QueueCount(), 0);
    EXPECT_FALSE(manager->TryGetScreen<StoreConfirmModals>());
    Finish(handle);
    EXPECT_FALSE(bottom->IsAnimationActiveForCurrentFocusedMenu());
    EXPECT_EQ(Top(), StoreConfirmModals::kShortName);
    // The journey was not cleared between the halves, but the first half opened Offer_Week, so
    // this line can come from the second alone.
    EXPECT_TRUE(Logged("offer modal Offer_Pile bonuses 2"));
    EXPECT_FALSE(InputLock::IsLocked());
}

} // namespace
