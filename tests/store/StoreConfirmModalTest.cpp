// The store's detail modal over the open store: the offer panel's poster stars, its bonus grid that
// scrolls only past two bonuses, the id it reports and the offer it hands back; the conversion
// panel's buy button priced against the balance with the source currency's icon and the gem
// counter; a close asked while a prompt covers the modal, which waits for the prompt to go; the
// one panel each use shows, the tap slots after a package without its reward, and the offer
// countdown that closes the modal when the offer runs out.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/PlayerInfoScript.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreDataManager.h"
#include "store/StoreOfferTile.h"
#include "store/StorePackOfferPopup.h"
#include "store/offers/OffersDataManager.h"
#include "support/FakeAnalyticsHost.h"
#include "ui/input/InputLock.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// Two package rows. The first sells 500 SoftCurrency for 37 HardCurrency, the cost that the
// balances of 200 and 36 in the tests are chosen around. Pack_Broken converts to an item id that
// stands for nothing, which makes it the package without a reward.
const char* kRows = R"([
  {"PackageID": "Store_SoftCurrency_1", "Name": "Coins", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 37, "CurrencyCountTo": 500},
  {"PackageID": "Pack_Broken", "Name": "Broken", "Convert_Currency_From": "USD",
   "Convert_Currency_To": "NoSuchItem", "CurrencyCountTo": 10, "PackageImage": "UI/Packs/gems"}
])";

// The first two offers name no package and lie on either side of the scroll limit: Offer_Two has
// exactly two bonuses, Offer_Many eight. Offer_Broken and Offer_Timed point at the packages in
// kRows by id, so those ids must match. A bonus is written as a currency id and a count.
const char* kOffers = R"([
  {"OffersID": "Offer_Two", "StoreItemName": "Two Things", "StockQuantity": 1, "StockMax": 1,
   "Bonus1": "SoftCurrency:100", "Bonus2": "HardCurrency:5"},
  {"OffersID": "Offer_Many", "StoreItemName": "Many Things", "StockQuantity": 1, "StockMax": 1,
   "Bonus1": "SoftCurrency:100", "Bonus2": "HardCurrency:5", "Bonus3": "SoftCurrency:7",
   "Bonus4": "SoftCurrency:8", "Bonus5": "SoftCurrency:9", "Bonus6": "SoftCurrency:10",
   "Bonus7": "SoftCurrency:11", "Bonus8": "SoftCurrency:12"},
  {"OffersID": "Offer_Broken", "StoreItemName": "Broken Pack", "HardCurrencyPackageID": "Pack_Broken",
   "Bonus1": "SoftCurrency:100", "Bonus2": "HardCurrency:5"},
  {"OffersID": "Offer_Timed", "StoreItemName": "Timed", "HardCurrencyPackageID": "Store_SoftCurrency_1",
   "Bonus1": "SoftCurrency:100"}
])";

class StoreConfirmModal : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
    // The offers are parsed again for each test, because some tests write into the rows they get
    // back, replacing a bonus or setting EndDate.
    void SetUp() override {
        StoreFixture::SetUp();
        OffersDataManager::Instance().SetOffers(Engine::Json::Parse(kOffers).as_array());
    }
    // The countdown test moves the server clock more than an hour ahead, and both the clock and
    // the offers outlive a fixture. They are put back here so that the next test starts from the
    // present time with no offers.
    void TearDown() override {
        OrvCore::RJUtils::UpdateServerTime(Engine::DateTime::UtcNow());
        OffersDataManager::Instance().SetOffers({});
        StoreFixture::TearDown();
    }
    // Looks the modal up anew at each call and gives null once it has closed. After a step that
    // may close it, tests ask again here instead of using the pointer they hold.
    StoreConfirmModals* Modal() const { return manager->TryGetScreen<StoreConfirmModals>(); }
    // Makes a reward of one poster. The poster row is tied to the character row by the id
    // Character_9, so the two ids must change together; the 3 in the character row agrees with the
    // three stars the offer panel test expects.
    std::shared_ptr<RewardEntry> Poster() {
        Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_9", "a0": "3"}])");
        Reload(PosterDataManager::Instance(),
               R"([{"PosterID": "Poster_9", "WrestlerToUnlock": "Character_9"}])");
        return std::make_shared<RewardEntry>(
            std::make_shared<InventoryItem>(PosterDataManager::Instance().GetData("Poster_9")), 1);
    }
    // Counts the stars switched on themselves, skipping empty entries. It reads activeSelf, so a
    // star under a hidden parent still counts.
    int ShownStars(const StoreConfirmModals& modal) const {
        int shown = 0;
        for (const auto& star : modal.PosterStars()) {
            shown += star && star->activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

} // namespace

TEST_F(StoreConfirmModal, TheOfferPanelShowsPosterStarsScrollsPastTwoBonusesAndHandsBackTheOffer) {
    ASSERT_TRUE(Open(StoreMain::TabType::Offers));
    struct Case {
        const char* id;
        bool poster;
        bool scrolls;
        int stars;
    };
    // Offer_Two has its second bonus swapped for the poster, so it still holds two bonuses: three
    // stars and no scrolling. Offer_Many keeps its eight currency bonuses: no stars, and the list
    // scrolls.
    for (const Case c : {Case{"Offer_Two", true, false, 3}, Case{"Offer_Many", false, true, 0}}) {
        SCOPED_TRACE(c.id);
        OffersData* offer = OffersDataManager::Instance().GetData(c.id);
        ASSERT_TRUE(offer);
        if (c.poster) {
            // The poster takes the second featured pair; its stars stand in the shared row.
            offer->bonuses[1] = Poster();
        }
        // The callback writes to these two by reference, so the modal has to be closed before the
        // pass ends; the close and step at the bottom of the loop see to that.
        int calls = 0;
        StoreConfirmModals::CallbackParam handed;
        StoreConfirmModals::Show(
            StoreMain::TabType::Offers,
            [&](bool confirmed, const StoreConfirmModals::CallbackParam& param) {
                ++calls;
                EXPECT_FALSE(confirmed);
                handed = param;
            },
            offer);
        Step();
        StoreConfirmModals* modal = Modal();
        ASSERT_TRUE(modal);
        EXPECT_EQ(modal->GetAnalyticsProdID(), c.id);
        EXPECT_EQ(ShownStars(*modal), c.stars);
        ASSERT_TRUE(modal->OffersScrollRect);
        EXPECT_EQ(modal->OffersScrollRect->enabled(), c.scrolls);
        if (c.scrolls) {
            EXPECT_FLOAT_EQ(modal->OffersScrollRect->verticalNormalizedPosition(), 1.0f)
                << "opened at the top";
        }
        EXPECT_FALSE(InputLock::IsLocked()) << "the scroll's lock is given back the frame after";
        modal->OnClickOffersClose();
        Step();
        EXPECT_EQ(calls, 1);
        // Compares pointers: the decision must carry the very row that was passed to Show, not an
        // equal one.
        EXPECT_EQ(handed.offer, offer) << "opened for the offer alone, the decision names it";
        EXPECT_FALSE(Modal());
    }
}

TEST_F(StoreConfirmModal, TheBuyButtonReadsTheBalanceAgainstTheCostWithTheSourceCurrency) {
    ASSERT_TRUE(Open(StoreMain::TabType::Gold));
    struct Case {
        const char* name;
        int balance;
        const char* colour;
    };
    // The cost is 37, so 200 covers it and 36 misses it by one, the nearest balance that must read
    // as short.
    for (const Case c : {Case{"enough", 200, "<#1cc746>"}, Case{"short", 36, "<#fc5659>"}}) {
        SCOPED_TRACE(c.name);
        // Set before the modal opens, so that the price is built from this balance.
        SetBalance("HardCurrency", c.balance);
        StoreData* row = StoreDataManager::Instance().GetData("Store_SoftCurrency_1", true);
        ASSERT_TRUE(row);
        StoreConfirmModals::ShowSingleConvertConfirmModal(nullptr, nullptr, row, row->CurrencyCountTo,
                                                          nullptr);
        Step();
        StoreConfirmModals* modal = Modal();
        ASSERT_TRUE(modal);
        ASSERT_TRUE(modal->goldButtonArt);
        EXPECT_EQ(modal->GetAnalyticsProdID(), "Store_SoftCurrency_1");
        const std::string price = modal->goldButtonArt->purchaseCostText;
        // The expected text comes from the same formatter the button art offers, which proves the
        // arguments (37, the balance) but not the look. The next two checks pin the colour and the
        // fraction on their own.
        EXPECT_EQ(price, UIButtonArt::FormatPriceText(37, c.balance, true, {}, {}, false));
        // A search backwards from position 0 can match only at the very start, so this holds only
        // if the text begins with the colour tag.
        EXPECT_EQ(price.rfind(c.colour, 0), 0u) << price;
        EXPECT_NE(price.find(" / "), std::string::npos) << "a fraction of the balance";
        EXPECT_EQ(modal->goldButtonArt->defaultCurrencyData,
                  CurrencyDataManager::Instance().GetData("HardCurrency", true));
        // Gems pay for this conversion, so only the gem counter is up, although coins are what the
        // player receives.
        EXPECT_FALSE(modal->isShowingCurrencyCounterSC);
        EXPECT_TRUE(modal->isShowingCurrencyCounterHC);
        modal->OnClickGoldClose();
        Step();
        EXPECT_FALSE(Modal());
    }
}

TEST_F(StoreConfirmModal, AClosingModalCoveredByThePackPopupWaitsForItToGo) {
    ASSERT_TRUE(Open(StoreMain::TabType::Gold));
    SetBalance("HardCurrency", 36);
    int calls = 0;
    StoreData* row = StoreDataManager::Instance().GetData("Store_SoftCurrency_1", true);
    ASSERT_TRUE(row);
    StoreConfirmModals::ShowSingleConvertConfirmModal([&](bool, Engine::Object*) { ++calls; }, nullptr, row,
                                                      row->CurrencyCountTo, nullptr);
    Step();
    StoreConfirmModals* modal = Modal();
    ASSERT_TRUE(modal);
    // One gem short: the pack popup opens over the modal.
    modal->OnClickGoldBuy();
    Step();
    ASSERT_TRUE(manager->TryGetScreen<StorePackOfferPopup>());
    // Makes sure the modal really is covered; otherwise the close below would take the ordinary
    // path and the test would prove nothing about waiting.
    ASSERT_NE(manager->TopScreen(), modal);
    modal->OnClickGoldClose();
    Step();
    EXPECT_EQ(calls, 1) << "the decision is handed back at once";
    EXPECT_TRUE(Modal()) << "covered, the modal waits";
    EXPECT_TRUE(manager->TryGetScreen<StorePackOfferPopup>());
    manager->TopScreen()->CloseScreen();
    Step();
    EXPECT_FALSE(manager->TryGetScreen<StorePackOfferPopup>());
    EXPECT_FALSE(Modal()) << "uncovered, it closed";
    // The late close must not hand the decision back a second time.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, StoreMain::kShortName);
}

// Only the panel of the modal's use shows, inside the shown panel root; hiding the root hides all.
TEST_F(StoreConfirmModal, EachUseShowsOnlyItsOwnPanel) {
    ASSERT_TRUE(Open(StoreMain::TabType::Offers));
    StoreConfirmModals::Show(StoreMain::TabType::Offers, nullptr,
                             OffersDataManager::Instance().GetData("Offer_Two"));
    Step();
    StoreConfirmModals* modal = Modal();
    ASSERT_TRUE(modal);
    ASSERT_TRUE(modal->ScreenMainRoot && modal->CashModalObject);
    // The order is offers, gold, cash. Each flag is the panel's own, whatever the state of the
    // root above it, which is why the root is checked separately.
    const auto shown = [&] {
        return std::vector<bool>{modal->OffersModalObject->activeSelf(), modal->GoldModalObject->activeSelf(),
                                 modal->CashModalObject->activeSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(modal->ScreenMainRoot->activeInHierarchy());
    modal->SetTabVisibility(StoreMain::TabType::Gold);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    modal->SetTabVisibility(StoreMain::TabType::Cash);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    modal->HideDoneCallback();
    EXPECT_FALSE(modal->ScreenMainRoot->activeSelf());
    // The offers close button still closes the modal with the cash panel selected and the root
    // hidden.
    modal->OnClickOffersClose();
    Step();
    EXPECT_FALSE(Modal());
}

// A package whose reward cannot be made leaves tap slot 0 to the first bonus.
TEST_F(StoreConfirmModal, APackageWithoutARewardLeavesTheFirstTapSlotToTheBonuses) {
    ASSERT_TRUE(Open(StoreMain::TabType::Offers));
    OffersData* offer = OffersDataManager::Instance().GetData("Offer_Broken");
    ASSERT_TRUE(offer);
    // The broken package adds nothing to the bonuses, so the two slots below can be matched one to
    // one with the two listed.
    ASSERT_EQ(offer->bonuses.size(), 2u);
    StoreConfirmModals::Show(StoreMain::TabType::Offers, nullptr, offer);
    Step();
    StoreConfirmModals* modal = Modal();
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->FeaturedSlots()[0], offer->bonuses[0]);
    EXPECT_EQ(modal->FeaturedSlots()[1], offer->bonuses[1]);
    modal->OnClickOffersClose();
    Step();
}

// Opened from a tile with an end, the modal counts down to it; once the offer's time is over it
// closes as its close button would: one decline handed back and reported.
TEST_F(StoreConfirmModal, TheOfferCountdownClosesTheModalWhenTheOfferRunsOut) {
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // Analytics must have finished starting before the modal opens, or the decline could not be
    // counted on to appear among the tracked events.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    StoreMain* store = Open(StoreMain::TabType::Offers);
    ASSERT_TRUE(store && store->OffersTilePrefab);
    // Read once and used for every time below, so the start, the end and the later jump keep exact
    // distances from each other.
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    OffersData* offer = OffersDataManager::Instance().GetData("Offer_Timed");
    ASSERT_TRUE(offer);
    offer->EndDate = now.AddSeconds(3600);
    // This copy belongs to the test, not to the store's list, so the test destroys it at the end,
    // after the modal opened from it has closed.
    StoreOfferTile* tile = Engine::Instantiate(store->OffersTilePrefab.Get());
    tile->Setup({}, offer, 0, now.AddSeconds(-60), now.AddSeconds(3600));
    std::vector<bool> answers;
    StoreConfirmModals::Show(
        StoreMain::TabType::Offers,
        [&](bool confirmed, const StoreConfirmModals::CallbackParam&) { answers.push_back(confirmed); },
        static_cast<StoreTile*>(tile));
    Step();
    StoreConfirmModals* modal = Modal();
    ASSERT_TRUE(modal);
    ASSERT_TRUE(modal->offerTimerRoot && modal->OfferTimerText);
    EXPECT_TRUE(modal->offerTimerRoot->activeSelf());
    const std::string text = modal->OfferTimerText->text();
    // The clock runs on while the modal opens, so a little of the 3600 seconds is gone. Either
    // 3599 or 3598 whole seconds left is accepted, to allow for a second turning over in between.
    EXPECT_TRUE(text == PlayerInfoScript::BuildSeasonDaysString(3599) ||
                text == PlayerInfoScript::BuildSeasonDaysString(3598))
        << text;
    EXPECT_TRUE(answers.empty());
    // Events tracked up to here, including those from opening the modal, are left out of the count
    // below.
    const std::size_t mark = analytics->TrackedEvents().size();
    // One second past the end at 3600, so a single step is enough for the countdown to find the
    // offer over.
    OrvCore::RJUtils::UpdateServerTime(now.AddSeconds(3601));
    Step();
    EXPECT_FALSE(Modal());
    EXPECT_EQ(answers, std::vector<bool>{false});
    std::vector<std::string> actions;
    const auto& tracked = analytics->TrackedEvents();
    for (std::size_t i = mark; i < tracked.size(); ++i) {
        // An event without a proposal_id yields an empty optional and does not match. A matching
        // event without an action is kept as a question mark, so it fails the comparison below
        // instead of slipping by.
        if (tracked[i].parameters.TextOf("proposal_id") == std::optional<std::string>("Offer_Timed")) {
            actions.push_back(tracked[i].parameters.TextOf("action").value_or("?"));
        }
    }
    EXPECT_EQ(actions, std::vector<std::string>{"decline"});
    Engine::Object::Destroy(tile->gameObject());
}
