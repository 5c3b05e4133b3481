// The store's popups and tile texts: the pack popup that a shortfall of gems opens (its texts, its
// way to the Cash tab, the close action run once and the pending action never), the conversion
// modal's price and confirm, and the sale timer's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "core/CountdownText.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "session/PlayerInfoScript.h"
#include "store/FindItemController.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreDataManager.h"
#include "store/StoreFeatureHooks.h"
#include "store/StoreMain.h"
#include "store/StoreOfferTile.h"
#include "store/StorePackOfferPopup.h"
#include "store/StoreTiles.h"
#include "store/UpsellUtils.h"
#include "support/FakeAnalyticsHost.h"
#include "tutorial/TutorialController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"

namespace {

// The conversion row sells 500 coins for 37 gems, and the expected costs follow from it: 37 for
// one package, 74 for two. Pack_A is the row priced in USD, and it accounts for the single tile
// expected on the Cash tab.
const char* kRows = R"([
  {"PackageID": "Store_SoftCurrency_1", "Name": "Coins", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 37, "CurrencyCountTo": 500},
  {"PackageID": "Pack_A", "Name": "Gems", "ShowInCurrencyStore": true, "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 1000}
])";

class StorePopups : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
};

} // namespace

TEST_F(StorePopups, ThePackPopupNamesTheShortfallAndRunsOnlyItsCloseAction) {
    // Separate counters keep the two callbacks apart: a popup that ran the pending action on
    // closing would raise the wrong one instead of passing unnoticed.
    int pending = 0, closed = 0;
    StorePackOfferPopup::ShowCashPackOffer(120, "to convert coins", [&] { ++pending; },
                                           StorePackOfferPopup::StoreContext(), [&] { ++closed; });
    Step();
    auto* popup = manager->TryGetScreen<StorePackOfferPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->RequiredAmount(), 120);
    ASSERT_TRUE(popup->descLabel);
    // The text is searched for its two inserted parts rather than compared whole, so the localized
    // wording around them may change without breaking the test.
    EXPECT_NE(popup->descLabel->text().find("120"), std::string::npos);
    EXPECT_NE(popup->descLabel->text().find("to convert coins"), std::string::npos);
    EXPECT_TRUE(Logged("store upsell 120"));
    // Leaving through Back is enough to run the close action. The count is read after Step, once
    // the popup has gone, and must be exactly 1.
    popup->Back();
    Step();
    EXPECT_FALSE(manager->TryGetScreen<StorePackOfferPopup>());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(pending, 0);
}

TEST_F(StorePopups, ADetailWithAnUnfilledPlaceholderIsShownAsItStands) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // Two values are supplied, so {0} and {1} can be filled: "Need {0} {1}" with 5 and "for coins"
    // gives "Need 5 for coins". {2} has no value, and the text then comes back unchanged, braces
    // included, instead of failing or losing the placeholder.
    for (const Case c : {Case{"Need {0} {1}", "Need 5 for coins"}, Case{"Need {2} now", "Need {2} now"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StorePackOfferPopup::FormatDetail(c.text, 5, "for coins"), c.shown);
    }
}

TEST_F(StorePopups, GetGemsOpensTheCashTabAndThePopupClosesOnReturn) {
    int closed = 0;
    // The pending action is null here, so this path also shows that the popup can be opened and
    // left for the store without one.
    StorePackOfferPopup::ShowCashPackOffer(7, "to convert coins", nullptr, StorePackOfferPopup::StoreContext(),
                                           [&] { ++closed; });
    Step();
    auto* popup = manager->TryGetScreen<StorePackOfferPopup>();
    ASSERT_TRUE(popup);
    popup->OnClickViewHCPacks();
    // The store opens over many frames. The wait ends when its screen reports itself shown, then
    // runs 90 more frames so that the tab's tiles exist before they are counted.
    WaitForStore();
    StoreMain* store = StoreMain::GetStoreScreen();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->currentTab(), StoreMain::TabType::Cash);
    EXPECT_TRUE(Logged("store tab Cash tiles 1"));
    EXPECT_EQ(closed, 1) << "the store opens from home; the popup went with the stack";
}

TEST_F(StorePopups, TheConversionModalPricesTheRowAndHandsBackTheDecision) {
    struct Case {
        const char* name;
        int balance;
        bool confirmed;
        bool upsell;
    };
    // A balance equal to the cost is enough: 37 against 37 confirms. With 36 the same tap leads to
    // the upsell for the missing 37 - 36 = 1 gem.
    for (const Case c : {Case{"enough", 37, true, false}, Case{"one short", 36, false, true}}) {
        SCOPED_TRACE(c.name);
        SetBalance("HardCurrency", c.balance);
        // Both the upsell line and the completion message are looked up in the journey, so what
        // the previous case logged has to go first.
        journey.clear();
        int calls = 0;
        bool answer = false;
        StoreData* row = StoreDataManager::Instance().GetData("Store_SoftCurrency_1", true);
        ASSERT_TRUE(row);
        // The callback receives the decision and an object that this test ignores. It writes to
        // locals of the loop body, so the modal has to be closed before the iteration ends.
        StoreConfirmModals::ShowSingleConvertConfirmModal(
            [&](bool confirmed, Engine::Object*) {
                ++calls;
                answer = confirmed;
            },
            nullptr, row, row->CurrencyCountTo, nullptr);
        Step();
        auto* modal = manager->TryGetScreen<StoreConfirmModals>();
        ASSERT_TRUE(modal);
        EXPECT_EQ(modal->ConvertFromCost(), 37);
        EXPECT_EQ(modal->TitleShown(), "Coins");
        modal->OnClickGoldBuy();
        Step();
        // The count tells "not called" from "called with false". On a shortfall the callback must
        // stay silent, and the answer then merely keeps its initial false.
        EXPECT_EQ(calls, c.confirmed ? 1 : 0);
        EXPECT_EQ(answer, c.confirmed);
        EXPECT_EQ(Logged("store upsell 1"), c.upsell);
        // The completion message is shown on confirm, before any answer of the server.
        EXPECT_EQ(std::count_if(journey.begin(), journey.end(),
                                [](const std::string& l) { return l.find("Conversion complete") != std::string::npos; }),
                  c.confirmed ? 1 : 0);
        // The shortfall case leaves the modal and the pack popup on the stack. Closing down to one
        // screen leaves home, so the next case cannot pick up a stale modal through TryGetScreen.
        while (manager->ScreenCount() > 1) {
            manager->TopScreen()->CloseScreen();
            Step();
        }
    }
}

TEST_F(StorePopups, TheSaleTimerCountsDaysIntoHours) {
    // The formatter is handed only the end time and reads the clock itself, a little later than
    // this. The half seconds in the cases below absorb that delay, since the shown seconds are
    // rounded down.
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    struct Case {
        double seconds;
        const char* text;
    };
    // Days are folded into the hours: one day, two hours, three minutes and four seconds read 24 +
    // 2 = 26 hours, so "26:03:04". Minutes and seconds are padded to two digits while hours are
    // not, as "0:00:59" shows.
    for (const Case c : {Case{86400 + 2 * 3600 + 3 * 60 + 4.5, "26:03:04"}, Case{59.5, "0:00:59"},
                         Case{3 * 86400.0 + 5.5, "72:00:05"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoreSaleTile::FormatSaleTimer(now.AddSeconds(c.seconds)), c.text);
    }
    int d = 0, h = 0, m = 0, s = 0;
    // GetTimeLeft, unlike the tile's text, keeps days as a separate part: 86402.5 seconds split
    // into 1 day, 0 hours, 0 minutes and 2 seconds.
    EXPECT_TRUE(StoreMain::GetTimeLeft(now.AddSeconds(86402.5), d, h, m, s));
    EXPECT_EQ((std::vector<int>{d, h, m, s}), (std::vector<int>{1, 0, 0, 2}));
    // An end ten seconds in the past is reported through the return value. The four outputs are
    // not examined then, so nothing here promises what they hold.
    EXPECT_FALSE(StoreMain::GetTimeLeft(now.AddSeconds(-10), d, h, m, s));
}

// A sale row's timer over its window: none without an end, else the hours left, days counted in.
TEST_F(StorePopups, ASaleRowsTimerShowsTheHoursLeftOfItsWindow) {
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    struct Case {
        const char* what;
        const char* duration; // the row's "Duration" cell; null leaves it out
        double startedSecondsAgo;
        const char* text;
    };
    // The time left is the duration less the time since the start. One day begun 23 hours less
    // half a second ago leaves 3600.5 seconds, shown as "1:00:00". A start of -0.5 lies half a
    // second ahead, so seven days show 7 * 24 = 168 full hours, and 3650 days show 87600. A
    // missing cell and -1 both mean no end, hence no text.
    for (const Case c : {Case{"no Duration cell", nullptr, 0, ""}, Case{"no end", "-1", 3600, ""},
                         Case{"an hour left of a day", "1", 23 * 3600 - 0.5, "1:00:00"},
                         Case{"a week", "7", -0.5, "168:00:00"},
                         Case{"ten years", "3650", -0.5, "87600:00:00"}}) {
        SCOPED_TRACE(c.what);
        // The duration is spliced in without quotes and so parses as a number, giving for instance
        // {"PackageID": "Sale", "Duration": 7}. With a null duration the cell is absent
        // altogether, which is a different case from -1.
        const std::string json =
            std::string(R"({"PackageID": "Sale")") + (c.duration ? std::string(R"(, "Duration": )") + c.duration : "") + "}";
        // The parsed value is kept in a variable because Populate takes a pointer into it, which
        // must stay valid for the whole call.
        const Engine::Json::Value value = Engine::Json::Parse(json);
        StoreData row;
        row.Populate(&value.as_object());
        // The start is set after Populate, so the row's missing start cell cannot overwrite it.
        // EndDate is asked for afterwards and therefore works from this start.
        row.StartDate = now.AddSeconds(-c.startedSecondsAgo);
        EXPECT_EQ(StoreSaleTile::SaleTimerText(row.EndDate()), c.text);
    }
}

// Art of any shape fits the box the template laid out: the longer side keeps the box's length,
// and the box is remembered, so fitting again never shrinks the image.
TEST_F(StorePopups, SpriteFittingKeepsTheLongerSideInTheTemplatesBox) {
    auto* image = ScreenLayout::Box("Picture", root->transform(), {0, 0}, {300, 300})->AddComponent<Engine::Image>();
    auto* rect = dynamic_cast<Engine::RectTransform*>(image->gameObject()->transform());
    ASSERT_TRUE(rect);
    // One ImageSizes is passed to all the calls in this test. It holds the remembered box, so a
    // new object per call would take the image's current size as the box.
    StoreTile::ImageSizes sizes;
    struct Case {
        const char* name;
        Engine::Vector2 sprite;
        Engine::Vector2 fitted;
    };
    // The order matters. 200x100 scales by 1.5 to 300x150, and 100x200 by 1.5 to 150x300. The
    // third case then starts from an image only 150 wide: measured from the kept 300x300 box,
    // 400x100 becomes 300x75, while measured from the current size it would become 150x37.5. The
    // square shows that small art is also scaled up.
    const Case cases[] = {
        {"wide", {200, 100}, {300, 150}},
        {"tall", {100, 200}, {150, 300}},
        {"wide again, from the kept box", {400, 100}, {300, 75}},
        {"square", {50, 50}, {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreMain::SetSprite(image, Engine::Sprite::Create(c.name, c.sprite), &sizes);
        EXPECT_EQ(rect->rect().width, c.fitted.x);
        EXPECT_EQ(rect->rect().height, c.fitted.y);
        EXPECT_EQ(image->sprite()->name, c.name);
    }
    // No sprite: the image is cleared and keeps its size; no image: nothing.
    StoreMain::SetSprite(image, nullptr, &sizes);
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(rect->rect().width, 300);
    StoreMain::SetSprite(nullptr, Engine::Sprite::Create("x", {1, 1}), &sizes);

    // A load's art is fitted once it has arrived.
    std::function<void()> arrive;
    StoreMain::LoadSpriteToImage(
        image,
        [&](Engine::Image* target, std::function<void()> done) {
            target->SetSprite(Engine::Sprite::Create("loaded", {60, 120}));
            arrive = std::move(done);
        },
        &sizes);
    ASSERT_TRUE(arrive);
    arrive();
    // 60x120 fitted into the same 300x300 box scales by 2.5, so the height takes the full 300 and
    // the width becomes 150.
    EXPECT_EQ(rect->rect().width, 150);
    EXPECT_EQ(rect->rect().height, 300);
}

// The find-item dialogue confirms the conversions it was pushed with, one after another: each tap
// sends the shown one, and only the last tells the caller, once, and closes the dialogue. Short of
// gems, a tap sends nothing and offers the packs, proposed as a roster revival.
TEST_F(StorePopups, TheFindItemDialogueConvertsItsConversionsAndTellsTheCallerOnce) {
    std::vector<std::string> sent;
    // The replacement records the request and reports success at once, without moving any
    // currency. It holds a reference to a local list, so the hook is set back to null before the
    // test returns.
    UpsellUtils::SendConversion = [&](const std::string& id, int amount, std::function<void(bool)> done) {
        sent.push_back(id + " " + std::to_string(amount));
        done(true);
    };
    StoreData* row = StoreDataManager::Instance().GetData("Store_SoftCurrency_1", true);
    ASSERT_TRUE(row);
    std::vector<bool> heard;
    FindItemController::FindRequest request;
    // The two amounts are one and two packages of the 500-coin row, which is why the dialogue
    // names first 37 and later 74 gems.
    for (int amount : {500, 1000}) {
        auto entry = std::make_shared<RewardEntry>("SoftCurrency", amount, 0);
        request.conversions.push_back({row, amount, entry, "SoftCurrency"});
    }
    request.finished = [&](bool success) { heard.push_back(success); };

    // One gem less than the first conversion costs, so the tap below has to end at the pack offer
    // with a required amount of 1.
    SetBalance("HardCurrency", 36);
    FindItemController::ShowConversions(request);
    Step();
    auto* dialogue = manager->TryGetScreen<FindItemController>();
    ASSERT_TRUE(dialogue);
    EXPECT_TRUE(dialogue->Convert_Root->activeSelf());
    EXPECT_NE(dialogue->ConvertDescription->text().find("37"), std::string::npos) << dialogue->ConvertDescription->text();
    EXPECT_TRUE(dialogue->HasResourceBar("HardCurrency")) << "the gems a conversion spends are on the frame";
    dialogue->OnClickConvert();
    Step();
    EXPECT_TRUE(sent.empty()) << "one gem short of the first conversion";
    const auto* offer = manager->TryGetScreen<StorePackOfferPopup>();
    ASSERT_TRUE(offer) << "the packs are offered for the missing gem";
    EXPECT_EQ(offer->RequiredAmount(), 1);
    EXPECT_EQ(offer->ActionContext().locationType + "/" + offer->ActionContext().context, "roster/revive");
    // The pack offer lies above the dialogue. Closing from the top until the dialogue is reached
    // leaves it on the stack, and the pointer to it can be used again.
    while (manager->TopScreen() != dialogue) {
        manager->TopScreen()->CloseScreen();
        Step();
    }

    // The two conversions cost 37 + 74 = 111 gems together, so 200 covers both and no further
    // offer interrupts the taps.
    SetBalance("HardCurrency", 200);
    dialogue->OnClickConvert();
    Step();
    EXPECT_EQ(sent, std::vector<std::string>{"Store_SoftCurrency_1 500"});
    EXPECT_TRUE(heard.empty()) << "the second conversion is still to confirm";
    // It must be the same dialogue object, moved on to its next entry, and not a second one pushed
    // over it. The confirmed conversion has left the list, which leaves one.
    ASSERT_EQ(manager->TryGetScreen<FindItemController>(), dialogue);
    EXPECT_EQ(dialogue->conversions.size(), 1u);
    EXPECT_NE(dialogue->ConvertDescription->text().find("74"), std::string::npos) << dialogue->ConvertDescription->text();
    dialogue->OnClickConvert();
    Step();
    EXPECT_EQ(sent, (std::vector<std::string>{"Store_SoftCurrency_1 500", "Store_SoftCurrency_1 1000"}));
    // One success is heard for two conversions: the caller learns of the whole request and not of
    // its parts. The dialogue closes with that last confirmation.
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(manager->TryGetScreen<FindItemController>(), nullptr);
    UpsellUtils::SendConversion = nullptr;
}

// A bonus tile shows a star per rarity of a poster, the same stars after another populate, none for
// other items; a city worker boost reads as the time it lasts instead of a count.
// The upsell's entry points: a currency short of its cost is confirmed on the dialogue in whole
// packages and sent once confirmed; a store package is confirmed for its caller to perform; costs
// without confirmation are converted at once.
TEST_F(StorePopups, TheUpsellEntryPointsConfirmOnTheDialogueOrConvertAtOnce) {
    // The recorded requests show when a conversion really goes out. The replacement leaves the
    // balances alone, so all three parts below start from the same 200 gems and 100 coins.
    std::vector<std::string> sent;
    UpsellUtils::SendConversion = [&](const std::string& id, int amount, std::function<void(bool)> done) {
        sent.push_back(id + " " + std::to_string(amount));
        done(true);
    };
    MiscParams::Instance(); // the upsell finds its conversion rows through the parameters
    std::vector<bool> heard;
    auto hear = [&heard](bool success) { heard.push_back(success); };
    SetBalance("HardCurrency", 200);
    SetBalance("SoftCurrency", 100);

    // 300 coins are needed and 100 are held, so 200 are missing. Confirmation works in whole
    // packages, and the smallest that covers 200 is one of 500.
    FindItemController::ShowUpsellAndFind("SoftCurrency", 300, false, hear, true);
    Step();
    auto* dialogue = manager->TryGetScreen<FindItemController>();
    ASSERT_TRUE(dialogue) << "the shortfall is confirmed on the dialogue";
    ASSERT_EQ(dialogue->conversions.size(), 1u);
    EXPECT_EQ(dialogue->conversions[0].amountNeeded, 500) << "200 short: one whole package";
    EXPECT_TRUE(sent.empty());
    dialogue->OnClickConvert();
    Step();
    EXPECT_EQ(sent, std::vector<std::string>{"Store_SoftCurrency_1 500"});
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(manager->TryGetScreen<FindItemController>(), nullptr);

    heard.clear();
    sent.clear();
    // This form is given the store row itself. The dialogue then only collects the decision:
    // skipConvert is set, nothing is sent, and the index 3 is carried along unchanged.
    FindItemController::ShowUpsellAndFind(StoreDataManager::Instance().GetData("Store_SoftCurrency_1", true),
                                          300, hear, true, 3);
    Step();
    dialogue = manager->TryGetScreen<FindItemController>();
    ASSERT_TRUE(dialogue);
    EXPECT_TRUE(dialogue->skipConvert);
    EXPECT_EQ(dialogue->storeIndex, 3);
    dialogue->OnClickConvert();
    Step();
    EXPECT_TRUE(sent.empty()) << "the caller performs a package's conversion";
    EXPECT_EQ(heard, std::vector<bool>{true});

    heard.clear();
    // The 50 gems are covered by the 200 held, so just the coins need converting: 300 - 100 = 200.
    // Without confirmation exactly that amount is sent instead of a package of 500, and no
    // dialogue is left on the stack.
    FindItemController::ShowUpsellAndFind({{"HardCurrency", 50}, {"SoftCurrency", 300}}, true, hear, false);
    Step();
    EXPECT_EQ(sent, std::vector<std::string>{"Store_SoftCurrency_1 200"}) << "exactly the coins missing";
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(manager->TryGetScreen<FindItemController>(), nullptr);
    UpsellUtils::SendConversion = nullptr;
}

// A boost's amount is a duration: the conversion's text counts it down instead of a number, and
// the buy button carries the icon of the currency spent.
TEST_F(StorePopups, ABoostsConversionReadsAsACountdown) {
    // The boost must be in its table before the reward entry is made, since the entry is given
    // only the id "B_Speed" to go by.
    Reload(BoostDataManager::Instance(), R"([{"ID": "B_Speed", "Type": "Item"}])");
    StoreData* row = StoreDataManager::Instance().GetData("Store_SoftCurrency_1", true);
    ASSERT_TRUE(row);
    FindItemController::FindRequest request;
    request.conversions.push_back({row, 3600, std::make_shared<RewardEntry>("B_Speed", 3600, 0), "B_Speed"});
    FindItemController::ShowConversions(request);
    Step();
    auto* dialogue = manager->TryGetScreen<FindItemController>();
    ASSERT_TRUE(dialogue);
    const std::string text = dialogue->ConvertDescription->text();
    // The expected duration comes from the same helper that formats season times, so the test
    // follows its wording. Checking that "3600" is absent rules out a text that shows the raw
    // amount as well.
    EXPECT_NE(text.find(OrvCore::BuildSeasonDaysString(3600)), std::string::npos) << text;
    EXPECT_EQ(text.find("3600"), std::string::npos) << text;
    EXPECT_TRUE(dialogue->convertCurrencyIcon);
    // The dialogue is closed without converting, so this test needs no replacement for
    // SendConversion.
    dialogue->CloseScreen();
    Step();
}

TEST_F(StorePopups, ABonusTileShowsAPostersStarsAndAWorkerBoostsDuration) {
    // The stars are found by way of two tables: Poster_9 unlocks Character_9, and that character's
    // row holds the 4 which the star count below must match.
    Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_9", "a0": "4"}])");
    Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_9", "WrestlerToUnlock": "Character_9"}])");
    Reload(BoostDataManager::Instance(),
           R"([{"ID": "B_Worker", "Type": "ConditionLimited", "BoostResultValue2": "Cityworker"}])");
    // The tile is built by hand, with just the parts that Populate is checked on here. It has no
    // parent and hides the fixture's own root by name, so the test destroys it itself at the end.
    Engine::GameObject* root = ScreenLayout::Box("BonusTile", nullptr, {0, 0}, {180, 180});
    auto* tile = root->AddComponent<StoreOfferBonusTile>();
    tile->ItemCount.Reset(ScreenLayout::Label(ScreenLayout::Box("Count", root->transform(), {0, 0}, {80, 30}), "", 20));
    Engine::GameObject* timer = ScreenLayout::Box("TimerRoot", root->transform(), {0, 0}, {80, 30});
    tile->val_timer.Reset(ScreenLayout::Label(ScreenLayout::Box("Timer", timer->transform(), {0, 0}, {80, 30}), "", 20));
    // The timer starts hidden, so finding it active later proves that Populate switched it on. The
    // star below starts hidden too: it is the pattern for the shown stars and must not be counted
    // as one.
    timer->SetActive(false);
    tile->timerRoot.Reset(timer);
    Engine::GameObject* grid = ScreenLayout::Box("Stars", root->transform(), {0, 0}, {170, 24});
    tile->PosterStarGrid.Reset(grid);
    Engine::GameObject* star = ScreenLayout::Box("Star", root->transform(), {0, 0}, {20, 20});
    tile->PosterStarImage.Reset(ScreenLayout::Paint(star, Engine::Color(1, 1, 0)));
    star->SetActive(false);
    // Empty and inactive entries are left out, so the count is of stars the player would see,
    // however many the tile keeps in its list.
    auto stars = [&] {
        int shown = 0;
        for (const auto& made : tile->posterStarImages) {
            shown += made && made->activeSelf() ? 1 : 0;
        }
        return shown;
    };
    auto poster = std::make_shared<RewardEntry>(
        std::make_shared<InventoryItem>(PosterDataManager::Instance().GetData("Poster_9")), 1);
    tile->Populate(poster);
    EXPECT_EQ(stars(), 4) << "the poster's rarity";
    // Populating twice with the same poster must replace the stars. The grid's child count is
    // checked besides the visible ones, because leftovers of the first round would make it eight
    // instead of four.
    tile->Populate(poster);
    Frames(2);
    EXPECT_EQ(stars(), 4) << "the stars of the first populate went";
    EXPECT_EQ(grid->transform()->childCount(), 4);

    // The amount of a worker boost is seconds, here two hours. After the poster, this populate
    // also has to take the four stars away.
    auto worker = std::make_shared<RewardEntry>(
        std::make_shared<InventoryItem>(BoostDataManager::Instance().GetData("B_Worker")), 7200);
    tile->Populate(worker);
    Frames(2);
    EXPECT_EQ(stars(), 0);
    EXPECT_FALSE(tile->ItemCount->gameObject()->activeSelf()) << "no count for a duration";
    EXPECT_TRUE(timer->activeSelf());
    EXPECT_EQ(tile->val_timer->text(), PlayerInfoScript::BuildSeasonDaysString(7200));
    Engine::Object::Destroy(root);
}


namespace {

// A conversion into an item the player can also find in play, whose currency row carries a skill.
const char* kFindRows = R"([
  {"PackageID": "Store_HealthPack_1", "Name": "Health", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "HealthPack",
   "CurrencyCountFrom": 50, "CurrencyCountTo": 5},
  {"PackageID": "Store_SoftCurrency_1", "Name": "Coins", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 37, "CurrencyCountTo": 500},
  {"PackageID": "Store_Soft_Health", "Name": "!!BLANK", "Conversion": true,
   "Convert_Currency_From": "SoftCurrency", "Convert_Currency_To": "HealthPack",
   "CurrencyCountFrom": 50, "CurrencyCountTo": 5},
  {"PackageID": "Store_Token_Health", "Name": " ", "Conversion": true,
   "Convert_Currency_From": "BagToken", "Convert_Currency_To": "HealthPack",
   "CurrencyCountFrom": 50, "CurrencyCountTo": 5}
])";

class ConversionReports : public StoreTest::StoreFixture {
protected:
    // The base loads an empty table and builds the front end on it. The conversion rows follow in
    // SetUp, after the currencies whose names and skill the modal's texts come from.
    const char* Rows() const override { return "[]"; }
    void SetUp() override {
        StoreFixture::SetUp();
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency", "CurrencyName": "!!CURRENCY_SOFT"},
            {"CurrencyID": "HardCurrency", "CurrencyName": "!!CURRENCY_HARD"},
            {"CurrencyID": "HealthPack", "CurrencyName": "!!CURRENCY_HARD", "SkillName": "!!SKILL_BOOST_LENGTH",
             "SkillDescription": "!!SKILL_BOOST_LENGTH_DESC"}])");
        Reload(StoreDataManager::Instance(), kFindRows);
        // The fake host has to report the first run as done before the analytics component is
        // created and begins its start-up.
        host.ftueComplete = true;
        analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
        // Start-up gets at most ten steps. A fatal failure in SetUp makes the test framework skip
        // the test's body, so no test works with an analytics manager that is still pending.
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    }
    // The actions of the proposal reports of a package since the mark, oldest first.
    std::vector<std::string> Proposals(const std::string& package) const {
        std::vector<std::string> out;
        const auto& tracked = analytics->TrackedEvents();
        for (std::size_t i = mark; i < tracked.size(); ++i) {
            const auto id = tracked[i].parameters.TextOf("proposal_id");
            const auto action = tracked[i].parameters.TextOf("action");
            if (tracked[i].name == "offer" && id == package && action) {
                out.push_back(*action);
            }
        }
        return out;
    }
    StoreConfirmModals* OpenConversion(const char* package) {
        StoreData* row = StoreDataManager::Instance().GetData(package, true);
        // A fatal assertion is possible only in functions returning void, so a missing row is
        // recorded with EXPECT and handed on as null. The tests assert the returned modal.
        EXPECT_TRUE(row);
        if (!row) {
            return nullptr;
        }
        // Decisions are collected in the fixture's answers, which outlive the loop bodies of the
        // tests. A modal that is closed later, by CloseAll, can still call back without touching a
        // dead local.
        StoreConfirmModals::ShowSingleConvertConfirmModal([this](bool c, Engine::Object*) { answers.push_back(c); },
                                                          nullptr, row, row->CurrencyCountTo, nullptr);
        Step();
        return manager->TryGetScreen<StoreConfirmModals>();
    }
    // The lowest screen, home, is kept. Closing a modal may itself count as a decision, so the
    // tests make their checks before calling this, and clear answers at the start of a case.
    void CloseAll() {
        while (manager->ScreenCount() > 1) {
            manager->TopScreen()->CloseScreen();
            Step();
        }
    }
    Testing::FakeAnalyticsHost host;
    QFAnalyticsManager* analytics = nullptr;
    std::size_t mark = 0;
    std::vector<bool> answers;
};

} // namespace

// Opening reports the proposal; confirming with enough reports it accepted and tells the player at
// once; closing reports it declined; a shortfall reports nothing more and keeps the modal open.
TEST_F(ConversionReports, TheConversionModalReportsWhatThePlayerSawAndDid) {
    struct Case {
        const char* name;
        int balance;
        bool confirm;
        std::vector<std::string> reports;
        std::vector<bool> answers;
        bool message;
        bool open;
    };
    // The row costs 50. At 50 the tap is accepted and the modal goes, while at 49 the sole report
    // is the opening and the modal stays. The third case has enough but closes, so it is told
    // apart from the shortfall by its decline and its false answer.
    const Case cases[] = {
        {"enough", 50, true, {"open", "accept"}, {true}, true, false},
        {"one short", 49, true, {"open"}, {}, false, true},
        {"closed", 50, false, {"open", "decline"}, {false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBalance("HardCurrency", c.balance);
        // The mark is set before the modal is opened, because the opening itself is the first
        // report expected.
        mark = analytics->TrackedEvents().size();
        answers.clear();
        journey.clear();
        StoreConfirmModals* modal = OpenConversion("Store_HealthPack_1");
        ASSERT_TRUE(modal);
        if (c.confirm) {
            modal->OnClickGoldBuy();
        } else {
            modal->OnClickGoldClose();
        }
        Step();
        // The message comes before any answer of the server: no server is asked here.
        const bool message = Logged("popup \"Conversion complete\"");
        if (message) {
            auto* popups = OrvCore::SimplePopupController::Instance();
            ASSERT_TRUE(popups->Body);
            // Searching backwards from position 0 tests for a prefix: the body must begin with "5
            // ", the row's CurrencyCountTo, and not merely contain a 5.
            EXPECT_EQ(popups->Body->text().rfind("5 ", 0), 0u) << "the row's amount and the item";
        }
        EXPECT_EQ(Proposals("Store_HealthPack_1"), c.reports);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(manager->TryGetScreen<StoreConfirmModals>() != nullptr, c.open);
        CloseAll();
    }
}

// The target currency's skill shows with its texts, and the find hint only for an item found in
// play while its gate is on.
TEST_F(ConversionReports, TheSkillBlockAndTheFindHintFollowTheTargetAndTheGate) {
    struct Case {
        const char* package;
        bool gate;
        bool skill;
        bool find;
    };
    // HealthPack's currency row has a skill, so its block shows whatever the gate says, while the
    // hint follows the gate. SoftCurrency has no skill, and with the gate on it still gets no
    // hint, so the gate alone is not enough.
    for (const Case c : {Case{"Store_HealthPack_1", true, true, true}, Case{"Store_HealthPack_1", false, true, false},
                         Case{"Store_SoftCurrency_1", true, false, false}}) {
        SCOPED_TRACE(std::string(c.package) + (c.gate ? " gate on" : " gate off"));
        // The gate table is replaced before the modal opens, since the modal is opened anew for
        // each case and its blocks are examined just once.
        Reload(FeatureGateDataManager::Instance(), std::string(R"([{"id": "FindEngagementCurrencies", "a": )") +
                                                       (c.gate ? "true" : "false") + "}]");
        StoreConfirmModals* modal = OpenConversion(c.package);
        ASSERT_TRUE(modal);
        // Both references are checked before they are followed, so an unbuilt part fails the test
        // instead of crashing it.
        ASSERT_TRUE(modal->SkillParent && modal->FindObject);
        EXPECT_EQ(modal->SkillParent->activeSelf(), c.skill);
        EXPECT_EQ(modal->FindObject->activeSelf(), c.find);
        if (c.skill) {
            EXPECT_EQ(modal->SkillNameText->text(), OrvCore::OrvLocalization::Get("!!SKILL_BOOST_LENGTH"));
            EXPECT_EQ(modal->SkillDescriptionText->text(), OrvCore::OrvLocalization::Get("!!SKILL_BOOST_LENGTH_DESC"));
        }
        CloseAll();
    }
}

// A tap on a bonus tile: a poster opens its details, a currency without a running bag its loot
// modal without buttons, with the faction bonus and its description; anything else nothing.
TEST_F(StorePopups, ABonusTilesTapOpensThePostersDetailsOrTheCurrencysLoot) {
    Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_9", "a0": "4"}])");
    Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_9", "WrestlerToUnlock": "Character_9"}])");
    Reload(BoostDataManager::Instance(), R"([{"ID": "B_Worker", "Type": "ConditionLimited"}])");
    // Installing first means that the saved hooks are the installed ones. They are put back at the
    // end, because the replacements refer to this test's local list.
    StoreFeatureHooks::EnsureInstalled();
    const auto savedPoster = StoreFeatureHooks::showPosterDetails;
    const auto savedLoot = StoreFeatureHooks::showLoot;
    std::vector<std::string> opened;
    StoreFeatureHooks::showPosterDetails = [&](PosterData* poster) {
        opened.push_back("poster " + (poster ? poster->ID() : std::string("-")));
    };
    StoreFeatureHooks::showLoot = [&](const CurrencyData* loot, int amount, bool noButtons, bool bonus,
                                      const std::string& description) {
        // The whole call is flattened into one line, so a single comparison covers the item, the
        // amount, the missing buttons, the bonus flag and the description.
        opened.push_back("loot " + (loot ? loot->ID() : std::string("-")) + " " + std::to_string(amount) +
                         (noButtons ? " no buttons" : " buttons") + (bonus ? " bonus " : " ") + description);
    };
    Engine::GameObject* root = ScreenLayout::Box("BonusTile", nullptr, {0, 0}, {180, 180});
    auto* tile = root->AddComponent<StoreOfferBonusTile>();
    const std::string description = OrvCore::OrvLocalization::Get("!!OFFER_FACTION_BONUS_DESC");
    struct Case {
        const char* name;
        std::shared_ptr<RewardEntry> entry;
        std::string opened;
    };
    // The currency case expects "loot SoftCurrency 250 no buttons bonus " followed by the
    // localized description. The boost expects an empty string, meaning that neither hook was
    // called.
    const Case cases[] = {
        {"a poster",
         std::make_shared<RewardEntry>(
             std::make_shared<InventoryItem>(PosterDataManager::Instance().GetData("Poster_9")), 1),
         "poster Poster_9"},
        {"a currency",
         std::make_shared<RewardEntry>(
             std::make_shared<InventoryItem>(CurrencyDataManager::Instance().GetData("SoftCurrency")), 250),
         "loot SoftCurrency 250 no buttons bonus " + description},
        {"a boost",
         std::make_shared<RewardEntry>(
             std::make_shared<InventoryItem>(BoostDataManager::Instance().GetData("B_Worker")), 60),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        tile->Populate(c.entry);
        // The flag is set after Populate, so the tap sees it as true whatever Populate does with
        // it.
        tile->bFactionBonus = true;
        tile->OnClick();
        // The first call is compared with the expected line, and the size check after it rules out
        // a tap that opens a second view as well.
        EXPECT_EQ(opened.empty() ? std::string() : opened.front(), c.opened);
        EXPECT_LE(opened.size(), 1u);
    }
    StoreFeatureHooks::showPosterDetails = savedPoster;
    StoreFeatureHooks::showLoot = savedLoot;
    Engine::Object::Destroy(root);
}

// A bonus of a bag token that a running bag is bought with opens that bag's contents in the info
// view, its groups built over every pool before the popup is pushed; a token no bag is bought with
// opens its loot modal instead.
TEST_F(StorePopups, ABagTokensBonusTileOpensItsBagsContentsInTheInfoView) {
    // Both tokens belong to the BagToken category. What separates them is the bag table below:
    // Bag_1 is the BagCost of GB_Token, while no bag names Bag_Idle.
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
        {"CurrencyID": "Bag_1", "CurrencyCategory": "BagToken"},
        {"CurrencyID": "Bag_Idle", "CurrencyCategory": "BagToken"}])");
    // P_Same is filled in one row and P_Range in two, which gives the group sizes 1 and 2 checked
    // further down, in the order of BagPool_1 and BagPool_2.
    Reload(GrabBagPoolDataManager::Instance(), R"([
        {"ItemID": "SoftCurrency:500", "P_Same": 10},
        {"ItemID": "HardCurrency:50", "P_Range": 5},
        {"ItemID": "HardCurrency:150", "P_Range": 5}])");
    Reload(GrabBagDataManager::Instance(), R"([{"BagID": "GB_Token", "BagCost": "Bag_1",
        "BagPool_1": "P_Same", "BagPool_2": "P_Range"}])");
    StoreFeatureHooks::EnsureInstalled();
    const auto savedLoot = StoreFeatureHooks::showLoot;
    std::vector<std::string> loot;
    // Only the loot hook is replaced. The bag's way goes through the real popup, so its contents
    // can be examined on the screen stack.
    StoreFeatureHooks::showLoot = [&](const CurrencyData* currency, int, bool, bool, const std::string&) {
        loot.push_back(currency ? currency->ID() : std::string("-"));
    };
    Engine::GameObject* root = ScreenLayout::Box("BonusTile", nullptr, {0, 0}, {180, 180});
    auto* tile = root->AddComponent<StoreOfferBonusTile>();
    const auto bonusOf = [](const char* token) {
        return std::make_shared<RewardEntry>(
            std::make_shared<InventoryItem>(CurrencyDataManager::Instance().GetData(token)), 1);
    };

    tile->Populate(bonusOf("Bag_1"));
    tile->OnClick();
    Step();
    EXPECT_TRUE(loot.empty());
    auto* popup = manager->TryGetScreen<GrabBagModalScript>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mMode, GrabBagModalScript::GrabBagMode::InfoView);
    EXPECT_TRUE(Logged("grabbag GB_Token mode InfoView"));
    ASSERT_TRUE(popup->mGrabBag);
    // The popup can show only groups that exist, so the optional has to be filled before it is
    // dereferenced on the next line.
    ASSERT_TRUE(popup->mGrabBag->generatedPools.has_value()) << "the groups are built before the push";
    const std::vector<GrabBagInfo::PoolGroup>& groups = *popup->mGrabBag->generatedPools;
    ASSERT_EQ(groups.size(), 2u) << "one group per pool, all pools";
    EXPECT_EQ(groups[0].items.size(), 1u);
    EXPECT_EQ(groups[1].items.size(), 2u);
    EXPECT_EQ(popup->mGrabBagPools.size(), 2u) << "the popup shows the groups built for it";
    ASSERT_TRUE(popup->InfoParam);
    // The info view is given its parameters even though there is no progress to tell: the
    // description is present but empty, and the reward is marked as not available.
    EXPECT_EQ(popup->InfoParam->TryGet<std::string>("grabbag_progress_description"), "");
    EXPECT_FALSE(popup->InfoParam->TryGet<bool>(GrabBagModalScript::infoGrabBagRewardAvailable));
    EXPECT_EQ(popup->mCustomDescriptionBottom, OrvCore::OrvLocalization::Get("!!OFFER_FACTION_BONUS_DESC"));
    // The popup is closed before the second token is tried. Otherwise the final check, that no bag
    // popup is open, would find this one.
    popup->Back();
    Step();

    tile->Populate(bonusOf("Bag_Idle"));
    tile->OnClick();
    Step();
    // The list was empty after the first tap, so the single entry proves that just the idle token
    // went to the loot modal.
    EXPECT_EQ(loot, std::vector<std::string>{"Bag_Idle"});
    EXPECT_EQ(manager->TryGetScreen<GrabBagModalScript>(), nullptr);

    StoreFeatureHooks::showLoot = savedLoot;
    Engine::Object::Destroy(root);
    // The fixture's TearDown unloads the store table but not these two, so the bag and its pools
    // are removed here and do not reach later tests.
    GrabBagDataManager::Instance().Unload();
    GrabBagPoolDataManager::Instance().Unload();
}

// Short of the source currency: coins lead to the coin shortfall message, any other currency does
// nothing; either way the modal stays open with no decision. A blank row name is titled "BUY".
TEST_F(ConversionReports, AShortfallOfCoinsShowsTheCoinMessageAndOfAnyOtherCurrencyNothing) {
    struct Case {
        const char* package;
        const char* currency;
        bool message;
    };
    // The coin message last: it stays up over whatever comes after.
    for (const Case c :
         {Case{"Store_Token_Health", "BagToken", false}, Case{"Store_Soft_Health", "SoftCurrency", true}}) {
        SCOPED_TRACE(c.package);
        // Both rows cost 50, so 49 is one short in either currency and the difference in outcome
        // comes from the kind of currency alone.
        SetBalance(c.currency, 49);
        answers.clear();
        StoreConfirmModals* modal = OpenConversion(c.package);
        ASSERT_TRUE(modal);
        // The two rows cover two ways of having no name: the "!!BLANK" key and a single space.
        // Both must fall back to the localized "BUY".
        EXPECT_EQ(modal->TitleShown(), OrvCore::OrvLocalization::Get("!!BUY"));
        auto* popups = OrvCore::SimplePopupController::Instance();
        // No message may be up before the tap, or the check after it could not tell a new message
        // from an old one.
        ASSERT_FALSE(popups->currentPopupData());
        modal->OnClickGoldBuy();
        Step();
        const OrvCore::PopupData* shown = popups->currentPopupData().get();
        EXPECT_EQ(shown != nullptr, c.message);
        if (shown) {
            // The message names the balance held, 49, and not the cost of 50 or the one coin
            // missing.
            EXPECT_NE(shown->Body.find("49"), std::string::npos) << "the balance: " << shown->Body;
        }
        // An empty list means undecided, which is not the same as a declined conversion, where a
        // false would have been recorded.
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(manager->TryGetScreen<StoreConfirmModals>()) << "the modal stays open";
        CloseAll();
    }
}

// The four placeholders are filled in order: the cost and the source currency's name, the amount
// and the target's.
TEST_F(ConversionReports, TheDescriptionFillsTheAmountsAndNamesOfBothCurrencies) {
    StoreData* row = StoreDataManager::Instance().GetData("Store_Soft_Health", true);
    ASSERT_TRUE(row);
    std::string expected = OrvCore::OrvLocalization::Get("!!CURRENCY_CONVERT_COMMON");
    // If the localized text had no placeholders, the comparison below would prove nothing. A
    // missing key would also make find return npos, and replace throws on such a position.
    ASSERT_NE(expected.find("<currency_from_amount>"), std::string::npos);
    // The closing bracket is part of each key, so "<currency_from>" cannot match inside
    // "<currency_from_amount>". The target is HealthPack, whose row in this fixture bears the name
    // !!CURRENCY_HARD.
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"<currency_from_amount>", "50"},
                                     {"<currency_from>", OrvCore::OrvLocalization::Get("!!CURRENCY_SOFT")},
                                     {"<currency_to_amount>", "5"},
                                     {"<currency_to>", OrvCore::OrvLocalization::Get("!!CURRENCY_HARD")}}) {
        expected.replace(expected.find(key), key.size(), value);
    }
    const std::string text = StoreConfirmModals::GetCurrencyConversionDescriptionText(*row, 50, 5);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.find('<'), std::string::npos) << text;
    // The two names have to differ, or a description with source and target swapped would still
    // equal the expected text.
    EXPECT_NE(OrvCore::OrvLocalization::Get("!!CURRENCY_SOFT"),
              OrvCore::OrvLocalization::Get("!!CURRENCY_HARD"));
}
