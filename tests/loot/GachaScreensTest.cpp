// The loot screens on the code-built front end with small loot tables: the drop rates and their
// text, the pull buttons priced by rule, what a tap sends or offers instead, the reply handed to
// the reveal and the refresh once the screen is on top again, the bonus grid's input lock, and
// the hub's new marks kept on the server clock.
#include <gtest/gtest.h>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"

#include <algorithm>
#include <any>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "characters/tables/PosterDataManager.h"
#include "city/InventoryModalsScript.h"
#include "core/RJUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Component.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponDataManager.h"
#include "home/MainMenuController.h"
#include "home/MenusFixture.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "loot/gacha/SSPreviewController.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "loot/gacha/screens/GachaLootTables.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "loot/gacha/screens/GachaProbabilityListController.h"
#include "loot/gacha/screens/GachaRewards.h"
#include "navigation/ResourceCounterBar.h"
#include "navigation/TopMenuController.h"
#include "roster/posters/PosterManagementController.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/Session.h"
#include "session/tiles/ItemTileScript.h"
#include "support/FakeAnalyticsHost.h"
#include "support/PlayerRanks.h"
#include "support/TestDevserver.h"
#include "ui/UIAssets.h"
#include "ui/input/InputLock.h"
#include "ui/input/Touchable.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/UIUtils.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

using MenusTest::MenusFixture;

// Records what the screens ask to load on demand, by image.
class RecordingAssets final : public UIAssets {
public:
    // Keeps the image and the path and drops the rest of the request: no texture is set and the
    // callback does not run. A test that uses this class can check what was asked for, but not
    // anything that would follow a finished load.
    void LoadLooseTextureToImage(const std::string& path, Engine::Image* image, const LoadTextureCallback&,
                                 const std::any&, bool) override {
        loads.emplace_back(image, path);
    }
    // Searches from the newest request back, so a later load into the same image hides an earlier
    // one. An image nothing was loaded into gives an empty string, which is how a test states that
    // no icon was asked for.
    std::string LastInto(const Engine::Image* image) const {
        for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
            if (it->first == image) {
                return it->second;
            }
        }
        return "";
    }
    // In the order of the calls. The image pointers serve as keys to compare with and are not
    // followed.
    std::vector<std::pair<const Engine::Image*, std::string>> loads;
};

// Token_Box can be replaced by gems at 30 a token, which gives the packs their price; Token_Triple
// has no alternate, so a shortfall of it has nothing to offer in its place. The text must end with
// the closing bracket of the array, since the long-list test cuts the text at the last bracket to
// append more rows.
const char* kCurrencies = R"([
  {"CurrencyID": "SoftCurrency", "CurrencyName": "CURRENCY_SOFT"},
  {"CurrencyID": "HardCurrency", "CurrencyName": "CURRENCY_HARD"},
  {"CurrencyID": "EnergyCurrency_PVE", "Max": 50},
  {"CurrencyID": "Token_Box", "CurrencyCategory": "GachaToken", "AlternateCurrency": "HardCurrency",
   "AlternateCurrencyCost": 30},
  {"CurrencyID": "Token_Triple", "CurrencyCategory": "GachaToken", "IconTexture": "Icon_Token_Triple"}
])";

// The key T1 is the weight column that an event picks by its WeightsTable. The three weights add
// up to 100, so each one reads directly as its percentage.
const char* kWeights = R"([
  {"GachaID": "W", "ItemID": "SoftCurrency", "Amount": 100, "T1": 70},
  {"GachaID": "W", "ItemID": "HardCurrency", "Amount": 5, "T1": 20},
  {"GachaID": "W", "ItemID": "EnergyCurrency_PVE", "Amount": 10, "T1": 10}
])";

// A box paid with tokens whose packs cost gems, one paid with tokens alone at 3 a pull, and one
// paid with coins alone; the last is limited in time.
std::string Events(const std::string& limitedStart) {
    // The priorities run against the order of the rows (Box 2, Triple 3, Coins 1), so a list left
    // in table order would not pass for a sorted one. The second and third options of Box are
    // alike on purpose: ten pulls at a tenth off. The start must come in the same month/day/year
    // layout as the end written here.
    return R"([
  {"ID": "Box", "Name": "Box", "Currency": "Token_Box", "Cost": 1, "GachaPullOption_1": 1,
   "GachaPullOption_2": 10, "GachaPullOption_3": 10, "GachaPullOption_2_Discount": 0.1,
   "GachaPullOption_3_Discount": 0.1, "WeightsTable": "T1", "Priority": 2},
  {"ID": "Triple", "Name": "Triple", "Currency": "Token_Triple", "Cost": 3, "GachaPullOption_1": 1,
   "WeightsTable": "T1", "Priority": 3},
  {"ID": "Coins", "Name": "Coins", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1,
   "WeightsTable": "T1", "Priority": 1, "Start": ")" +
           limitedStart + R"(", "End": "01/01/2099 00:00:00"}
])";
}

// Gives the layout the event table uses for Start and End, to the second; fractions of a second
// are dropped.
std::string DateText(Engine::DateTime when) {
    return when.ToString("MM/dd/yyyy HH:mm:ss");
}

// Base of the screen tests: the front end over small tables, without a session. The data managers
// and the pull state are static, so whatever a test changes in them lasts until TearDown empties
// them. A test that loads a further table of its own, such as posters or weapons, has to unload it
// itself.
class GachaScreens : public MenusFixture {
protected:
    // The tables are loaded before the front end is built, so no screen starts on the rows of an
    // earlier test. The session is dropped after the build, and clearing the settings store last
    // removes the saved box visits that decide whether a box counts as new.
    void SetUp() override {
        MenusFixture::SetUp();
        TutorialController::sFTUEComplete = true;
        Reload(CurrencyDataManager::Instance(), kCurrencies);
        Reload(GachaPoolDataManager::Instance(), "[]");
        Reload(GachaWeightDataManager::Instance(), kWeights);
        // One hour back puts the limited box inside its time window at whatever hour the tests
        // run. The hub test counts on this distance too: a visit two hours ago lies before the
        // start, a visit now lies after it.
        LoadEvents(OrvCore::RJUtils::ServerTimeUtc().AddHours(-1));
        BuildFrontEnd();
        // Nothing goes to a server: a pull answers at once without rewards.
        sessions->session.reset();
        Engine::SettingsStore::DeleteAll();
    }
    // Undoes SetUp for the static state, which would otherwise reach the next test: the pull
    // fields first, then the tables, the tutorial override and the saved settings. The base class
    // goes last, after the loot data of this fixture is out.
    void TearDown() override {
        GachaManager::Reset();
        GachaEventDataManager::Instance().Unload();
        GachaWeightDataManager::Instance().Unload();
        GachaPoolDataManager::Instance().Unload();
        TutorialController::sFTUEComplete.reset();
        Engine::SettingsStore::DeleteAll();
        MenusFixture::TearDown();
    }
    // Reloads the whole event table, so all three boxes are replaced even though just the start of
    // Coins differs.
    void LoadEvents(Engine::DateTime limitedStart) { Reload(GachaEventDataManager::Instance(), Events(DateText(limitedStart))); }

    // Looks among the events the manager counts as current, not in the whole table. An unknown id
    // marks the test as failed but does not stop it, and the caller goes on with an empty status.
    static GachaEventStatus Status(const std::string& id) {
        for (const GachaEventStatus& status : GachaEventDataManager::Instance().GetCurrentEvents()) {
            if (status.Event && status.Event->ID() == id) {
                return status;
            }
        }
        ADD_FAILURE() << "no event " << id;
        return {};
    }
    // Opens the detail screen as the hub would, with the event's status and, if given, the
    // server's record that feeds the bonus area. Thirty frames let the opening run out. The result
    // is null when something else ended up on top, so callers check it first. Nothing is closed
    // here: a second call stacks a second screen over the first.
    GachaDetailController* OpenDetails(const std::string& id, std::shared_ptr<GachaDetailInfo> record = nullptr) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GachaDetailController::INFO_EVENT_STATUS, Status(id));
        if (record) {
            info->Add(GachaDetailController::INFO_EVENT_INFO, record);
        }
        Push(GachaDetailController::PREFAB_NAME, info);
        Frames(30);
        return dynamic_cast<GachaDetailController*>(manager->TopScreen());
    }
    // These three helpers accept a button set with missing parts: a label that is not there reads
    // as empty text and a missing parent as hidden, so the comparison fails with a message instead
    // of the test crashing.
    static std::string Name(const ButtonSet& set) { return set.purchaseLabel ? set.purchaseLabel->text() : ""; }
    static std::string Cost(const ButtonSet& set) { return set.CostLabel ? set.CostLabel->text() : ""; }
    static bool Shown(const ButtonSet& set) { return set.ButtonParent && set.ButtonParent->activeSelf(); }
    // Counts the journey lines that begin with the prefix, over the whole test unless the journey
    // was cleared in between. End the prefix at a full word: "gacha pull Box amount 1" would count
    // a pull of 10 as well, while "gacha pull Box amount 10 " with its closing space counts tens
    // alone.
    std::size_t Count(const std::string& prefix) const {
        return std::count_if(journey.begin(), journey.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }
};

TEST(GachaDropRates, RatesReadAsWholePercentsAndTheSmallestAsBelowOne) {
    struct Case {
        float pct;
        const char* text;
    };
    // The limit is checked before rounding: 0.0099 would round to 1 but still reads as below one,
    // and 0.01 is the first rate shown as a number. 0.125 is exact as a float, so 12.5 is a true
    // half and shows that halves round up to 13.
    const Case cases[] = {{0.7f, "70 %"}, {0.2f, "20 %"}, {0.1f, "10 %"},   {0.005f, "< 1 %"},
                          {0.0099f, "< 1 %"}, {0.01f, "1 %"}, {0.125f, "13 %"}, {1.0f, "100 %"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GachaProbabilityListController::FormatPercentage(c.pct), c.text) << c.pct;
    }
}

// Weights that add up to nothing above 0 give no rates, and the data error names the table.
TEST_F(GachaScreens, DropRatesOfATableWithoutAPositiveWeightAreNoneAndADataError) {
    // Three ways to have no positive sum: 0 + 0 = 0, -5 + 3 = -2 although one weight is positive,
    // and a lone -1. A division by any of these sums would give no meaningful share.
    for (const std::vector<int>& weights : {std::vector<int>{0, 0}, std::vector<int>{-5, 3}, std::vector<int>{-1}}) {
        std::vector<std::shared_ptr<RewardEntry>> rewards;
        const char* ids[] = {"SoftCurrency", "HardCurrency"};
        for (std::size_t i = 0; i < weights.size(); ++i) {
            rewards.push_back(std::make_shared<RewardEntry>(ids[i % 2], 1, weights[i]));
        }
        Engine::LogCapture log;
        // Starts at 1 so that the 0 expected below proves the call wrote the total; a total left
        // alone would stay 1.
        std::int64_t total = 1;
        EXPECT_TRUE(GachaProbabilityListController::BuildRows(rewards, total, "db_GachaEvents.json row 'Box'").empty());
        EXPECT_EQ(total, 0);
        EXPECT_TRUE(log.Contains("DATA ERROR: the drop rates of db_GachaEvents.json row 'Box'"));
    }
    // An empty reward list is a different case from weights that cancel out: it has no rows
    // either, but is not logged as an error. The capture is a new one, so the errors logged inside
    // the loop are not in it.
    Engine::LogCapture log;
    std::int64_t total = 0;
    EXPECT_TRUE(GachaProbabilityListController::BuildRows({}, total).empty());
    EXPECT_FALSE(log.Contains("DATA ERROR")) << "no rewards at all is no weight table";
}

TEST_F(GachaScreens, TheDropRatesShowOneRowPerItemWithItsSummedWeightAndAddUpToTheWhole) {
    // A pool's item standing twice among the possible rewards is one row of both weights.
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    // Coins give 60 + 10 = 70, gems 20 + 5 = 25 and energy 5, together 100. The repeated items are
    // kept apart in the list, so merging has to go by item ID and not by neighbouring entries.
    for (auto [id, weight] : std::vector<std::pair<const char*, int>>{
             {"SoftCurrency", 60}, {"HardCurrency", 20}, {"SoftCurrency", 10}, {"EnergyCurrency_PVE", 5}, {"HardCurrency", 5}}) {
        rewards.push_back(std::make_shared<RewardEntry>(id, 1, weight));
    }
    std::int64_t total = 0;
    const auto rows = GachaProbabilityListController::BuildRows(rewards, total);
    EXPECT_EQ(total, 100);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ID, "SoftCurrency");
    EXPECT_EQ(rows[0].GachaWeight, 70);
    EXPECT_EQ(rows[1].ID, "HardCurrency");
    EXPECT_EQ(rows[1].GachaWeight, 25);
    EXPECT_EQ(rows[2].GachaWeight, 5);

    GachaProbabilityListController::ShowGachaProbabilityListPopup(rewards);
    Settle();
    Frames(30);
    auto* popup = dynamic_cast<GachaProbabilityListController*>(manager->TopScreen());
    ASSERT_NE(popup, nullptr);
    // Reads the labels of the rows as they stand on the popup, after the calculation was checked
    // on its own above. With a total of 100 the weights 70, 25 and 5 are also the percentages.
    std::vector<std::string> shown;
    for (const auto& row : popup->Rows()) {
        ASSERT_TRUE(row);
        shown.push_back(row->DropRateText->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"70 %", "25 %", "5 %"}));
    EXPECT_EQ(Count("gacha rate SoftCurrency 70 %"), 1u);
}

// Twenty bags, each with its own icon, make twenty loot tiles and twenty drop rates: more than
// either popup holds at once. Each list scrolls inside its box down to its last row.
TEST_F(GachaScreens, LongLootListsScrollToTheirLastRow) {
    // The rows of the shared currency table are kept, as the box is still paid in coins. Cutting
    // at the last bracket opens the array again; each bag is then added with a comma in front, and
    // the bracket comes back at the reload.
    std::string currencies = kCurrencies;
    currencies.erase(currencies.rfind(']'));
    std::string weights = "[";
    for (int i = 0; i < 20; ++i) {
        const std::string id = "Bag_" + std::to_string(i);
        currencies += R"(, {"CurrencyID": ")" + id + R"(", "CurrencyCategory": "BagToken", "IconTexture": "Icon_)" +
                      id + "\"}";
        // The first row has no comma in front because this array starts empty. Each bag weighs 5
        // in a column of its own, T9, so twenty bags add up to 100 and the coins and gems of the
        // other tests stay out of this box.
        weights += std::string(i ? ", " : "") + R"({"GachaID": "W", "ItemID": ")" + id + R"(", "Amount": 1, "T9": 5})";
    }
    Reload(CurrencyDataManager::Instance(), currencies + "]");
    Reload(GachaWeightDataManager::Instance(), weights + "]");
    Reload(GachaEventDataManager::Instance(), R"([{"ID": "Bags", "Name": "Box", "Currency": "SoftCurrency", "Cost": 1,
        "GachaPullOption_1": 1, "WeightsTable": "T9", "Priority": 1}])");
    // Brings the layout up to date before measuring. Without that, a rectangle read right after a
    // scroll could still be the one from before it.
    const auto screenRect = [](Engine::Transform* t) {
        Engine::Canvas::ForceUpdateCanvases();
        return Engine::RectTransformUtility::ScreenRect(dynamic_cast<Engine::RectTransform*>(t), nullptr);
    };
    // Compares top and bottom only, with one unit of slack for rounding, as both lists scroll
    // vertically.
    const auto inside = [](const Engine::Rect& inner, const Engine::Rect& outer) {
        return inner.yMin() >= outer.yMin() - 1 && inner.yMax() <= outer.yMax() + 1;
    };
    GachaDetailController* screen = OpenDetails("Bags");
    ASSERT_NE(screen, nullptr);

    // Opens the table twice: the first pass leaves it scrolled to the end, so the second pass
    // shows that the position is set back to the first tile and not carried over.
    for (int open = 0; open < 2; ++open) {
        screen->OnClickInfoButton();
        Settle();
        Frames(30);
        auto* table = dynamic_cast<GachaLootTableController*>(manager->TopScreen());
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->TileCount(), 20);
        ASSERT_TRUE(table->scrollerCtrl && table->scrollerCtrl->myScroller);
        ScrollerController& list = *table->scrollerCtrl;
        EXPECT_EQ(list.GetScrollerPos(), 0.0f) << "each opening starts at the first tile";
        EXPECT_LT(list.GetActiveCells().size(), 20u) << "only the tiles in view are made";
        ASSERT_GT(list.myScroller->ScrollSize(), 0.0f);
        if (open == 0) {
            // A vertical position of 0 is the bottom of the content and 1 the top. The two frames
            // after it let the list hand its cells to the rows now in view.
            list.myScroller->scrollRect()->SetVerticalNormalizedPosition(0);
            Frames(2);
            // The last entry of the data is compared with the last live cell. Fewer cells than
            // rows exist, so the item shown is what tells whether the cell was filled again for
            // its new row; its position alone would not.
            const auto& last = list.GetData()->back();
            const std::vector<Engine::GameObject*> cells = list.GetActiveCells();
            ASSERT_FALSE(cells.empty());
            auto* shown = cells.back()->GetComponent<GachaRewardTileScript>();
            ASSERT_TRUE(shown && shown->Data());
            EXPECT_EQ(shown->Data()->itemRewarded,
                      dynamic_cast<const GachaRewardTileData&>(*last).itemRewarded)
                << "the last tile is filled into a reused cell";
            EXPECT_TRUE(inside(screenRect(cells.back()->transform()), screenRect(list.transform())));
        }
        Close();
        Frames(10);
    }

    screen->OnClickDropRates();
    Settle();
    Frames(30);
    auto* rates = dynamic_cast<GachaProbabilityListController*>(manager->TopScreen());
    ASSERT_NE(rates, nullptr);
    // Unlike the loot table, this popup holds all twenty rows at once, so the last row can be
    // measured before it is scrolled to.
    ASSERT_EQ(rates->Rows().size(), 20u);
    Engine::Transform* lastRow = rates->Rows().back()->transform();
    const Engine::Rect box = screenRect(rates->ListContainer.Get());
    // Twenty rows are taller than the box may become, so its height stops at the maximum and the
    // rest has to be reached by scrolling. The check that the last row starts outside gives the
    // final check its meaning.
    EXPECT_NEAR(box.height, rates->ContainerHeightMaximum, 1);
    EXPECT_FALSE(inside(screenRect(lastRow), box)) << "the last rate starts out of view";
    auto* scroll = rates->ListContainer->GetComponent<Engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr) << "the drop rates scroll";
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_TRUE(inside(screenRect(lastRow), box));
}

// A box whose pull takes several tokens loads its token's icon into the token panel and puts the
// pull's cost into the top bar's tooltip of that token, again after the screen is back on top; a
// box of one token a pull has neither.
TEST_F(GachaScreens, ABoxOfSeveralTokensAPullTellsItsCostInTheTokensIconAndTooltip) {
    RecordingAssets assets;
    UIAssets::Install(&assets);
    // Takes the recorder out again on every way out of the test, including a failed ASSERT, which
    // returns early. It is declared after the recorder and is therefore destroyed before it, so
    // the installed pointer does not outlive its object.
    struct Restore {
        ~Restore() { UIAssets::Install(nullptr); }
    } restore;
    // Seven tokens at three a pull: the stock label shows the 7 held, while the tooltip has to
    // mention the 3 a pull costs.
    SetBalance("Token_Triple", 7);
    GachaDetailController* screen = OpenDetails("Triple");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->MacGaffinImage);
    EXPECT_EQ(assets.LastInto(screen->MacGaffinImage.Get()), "Icon_Token_Triple");
    EXPECT_EQ(screen->MacStockText->text(), "7");
    EXPECT_FALSE(screen->MacGaffin->activeSelf());
    EXPECT_NE(screen->toolTipStr.find("3"), std::string::npos) << screen->toolTipStr;
    ResourceCounterBar* bar = top->ResourceBars[TopMenuController::Gacha].Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->overrideDesc, screen->toolTipStr);
    // Putting the loot table over the details and closing it again gives the detail screen a
    // second focus. The popup is a way to get that focus; its content does not matter here.
    screen->OnClickInfoButton();
    Settle();
    Frames(30);
    Close();
    ASSERT_EQ(manager->TopScreen(), screen);
    EXPECT_EQ(bar->overrideDesc, screen->toolTipStr) << "the bar is filled again on focus";
    Close();

    GachaDetailController* single = OpenDetails("Box");
    ASSERT_NE(single, nullptr);
    // Empty because the recorder got no request for this image at all, not because an empty path
    // was loaded.
    EXPECT_EQ(assets.LastInto(single->MacGaffinImage.Get()), "");
}

TEST_F(GachaScreens, PackButtonsArePricedInTheAlternateCurrencyWithTheirDiscount) {
    SetBalance("HardCurrency", 1000);
    GachaDetailController* screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GachaCurrencyButtons.size(), 3u);
    const auto& buttons = screen->GachaCurrencyButtons;
    EXPECT_EQ(Name(buttons[0]), "BUY x1");
    // One pull of one token at 30 gems a token. The test sets no token balance, so the first
    // button remains a pack in gems and does not turn into a claim. Without a discount on the
    // first option its percent badge is hidden.
    EXPECT_EQ(buttons[0].Cost, 30);
    EXPECT_FALSE(buttons[0].PercentOffParent->activeSelf());
    EXPECT_EQ(Name(buttons[1]), "BUY x10");
    EXPECT_EQ(buttons[1].Cost, 270) << "10 x 1 x 30 less a tenth";
    EXPECT_NE(Cost(buttons[1]).find("270"), std::string::npos) << Cost(buttons[1]);
    // The badge is worked out from the table's fraction: 0.1 becomes 10.
    EXPECT_EQ(buttons[1].PercentOffLabel->text(), "10% OFF");
    // Compares with the manager's own entry for the gems, so the button has to refer to the loaded
    // currency row and not merely carry the same name.
    EXPECT_EQ(buttons[1].Currency, CurrencyDataManager::Instance().GetData("HardCurrency"));
    // The third option repeats the second (ten at a tenth off): the box's table offers it twice, and
    // both buttons stand, each priced alike.
    EXPECT_TRUE(buttons[2].ButtonParent->activeSelf());
    EXPECT_EQ(Name(buttons[2]), "BUY x10");
    EXPECT_EQ(buttons[2].Cost, 270);
    EXPECT_EQ(Count("gacha button BUY x10 HardCurrency 270"), 2u) << "each pack button's currency";
}

TEST_F(GachaScreens, TheClaimButtonTakesWhatTheTokensPayForAtMostForty) {
    struct Case {
        const char* event;
        const char* currency;
        int balance;
        const char* name;
        int cost;
        bool pressable;
    };
    // Pulls are the balance divided by the cost, rounded down and limited to 40, and the price is
    // the pulls times the cost: 125 / 3 = 41, limited to 40, costs 120; 7 / 3 = 2 costs 6; 2 / 3 =
    // 0 costs nothing and cannot be pressed. Box costs one token a pull, so four tokens claim
    // four. With no tokens its alternate currency applies, at 30 gems.
    const Case cases[] = {
        {"Triple", "Token_Triple", 125, "Claim x40", 120, true}, // 41 pulls paid for, capped
        {"Triple", "Token_Triple", 7, "Claim x2", 6, true},
        {"Triple", "Token_Triple", 2, "Claim x0", 0, false}, // no alternate: a claim of none
        {"Box", "Token_Box", 4, "Claim x4", 4, true},        // tokens take the first pack's place
        {"Box", "Token_Box", 0, "BUY x1", 30, true},         // no tokens: the pack stays
    };
    for (const Case& c : cases) {
        // The balance must stand before the screen opens, since the button's name and price are
        // read without any refresh in between.
        SetBalance(c.currency, c.balance);
        GachaDetailController* screen = OpenDetails(c.event);
        ASSERT_NE(screen, nullptr) << c.event;
        // Refers into the open screen, so it may be used until the Close at the end of the round
        // and not after it.
        const ButtonSet& claim = screen->GachaCurrencyButtons[0];
        EXPECT_TRUE(Shown(claim)) << c.name;
        EXPECT_EQ(Name(claim), c.name);
        EXPECT_EQ(claim.Cost, c.cost) << c.name;
        auto* button = claim.ButtonParent->GetComponent<Engine::Button>();
        EXPECT_EQ(button->IsInteractable(), c.pressable) << c.name;
        Close();
        // Takes the balance away again so that the next round starts with nothing left over from
        // this one.
        SetBalance(c.currency, 0);
    }
}

TEST_F(GachaScreens, ATapSendsThePullAskingTheGuaranteedDropOnlyForAPackOfTheThirdOptionsCount) {
    SetBalance("HardCurrency", 1000);
    SetBalance("Token_Box", 10);
    GachaDetailController* screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Name(screen->GachaCurrencyButtons[0]), "Claim x10");
    // Both buttons ask for ten pulls, so the count alone cannot explain the difference: the pack
    // paid in gems sends token 0 and guaranteed 1, the claim sends token 1 and guaranteed 0. The
    // second tap gets through because without a session the first pull is answered at once; a pull
    // still waiting would hold it back.
    screen->OnClickButton1();
    screen->OnClickButton0();
    EXPECT_EQ(Count("gacha pull Box amount 10 token 0 guaranteed 1"), 1u);
    EXPECT_EQ(Count("gacha pull Box amount 10 token 1 guaranteed 0"), 1u)
        << "the claim of ten tokens asks no guaranteed drop";
}

TEST_F(GachaScreens, AnAnswerWithoutRewardsIsToldAndLeavesTheButtonsAndBarsFree) {
    SetBalance("HardCurrency", 1000);
    GachaDetailController* screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    // Begins after the screen has opened, so the message can come only from the tap that follows.
    Engine::LogCapture capture;
    screen->OnClickButton1();
    EXPECT_TRUE(capture.Contains("No reward returned from server"));
    // The index of the button whose pull is under way, with -1 for none. If it stayed at 1 after
    // an answer without rewards, later taps would be ignored, which the second tap below rules
    // out.
    EXPECT_EQ(screen->mCurrentButtonSet, -1);
    EXPECT_FALSE(top->isLockCurrency());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_EQ(Count("gacha reveal "), 0u);
    screen->OnClickButton1();
    EXPECT_EQ(Count("gacha pull Box amount 10 "), 2u) << "the next tap is answered";
}

TEST_F(GachaScreens, AShortfallOffersGemsOrSaysSoAndSendsNothing) {
    SetBalance("HardCurrency", 100);
    GachaDetailController* screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    // The pack costs 270 and 100 gems are there, so the store is offered for the missing 170. The
    // offer replaces the pull; nothing is sent.
    screen->OnClickButton1();
    Settle();
    Frames(30);
    EXPECT_EQ(Count("store upsell 170"), 1u);
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, "frontEnd_store_pack_popup");
    Close();
    EXPECT_EQ(Count("gacha pull "), 0u);
    // The screen below the store offer must be usable again once the offer is closed, though no
    // pull was ever sent to free the button.
    EXPECT_EQ(screen->mCurrentButtonSet, -1);

    // Coins have no alternate: a claim of none says the coins are short.
    GachaDetailController* coins = OpenDetails("Coins");
    ASSERT_NE(coins, nullptr);
    coins->OnClickButton0();
    Settle();
    EXPECT_EQ(popups->Body->text(), "Not enough Coins");
    EXPECT_EQ(Count("gacha pull "), 0u);
}

// Each shortfall sounds the error and frees the buttons; a claim of the box's own tokens offers
// nothing to buy and shows nothing but the error.
TEST_F(GachaScreens, EveryShortfallSoundsTheErrorAndAClaimOfTheBoxsOwnTokensShowsNothingElse) {
    // The balance at opening fixes what the button offers and the balance at the tap decides
    // whether it can be paid. The two differ in one case only, to reach a shortfall the button did
    // not show.
    struct Case {
        const char* event;
        const char* currency;
        int balanceAtOpen;
        int balanceAtTap;
        int button;
        const char* onTop;   // the screen on top after the tap
        const char* message; // of the simple popup; empty: none
    };
    const Case cases[] = {
        // Seven tokens pay for two pulls of three; five are spent elsewhere before the tap.
        {"Triple", "Token_Triple", 7, 2, 0, GachaDetailController::PREFAB_NAME, ""},
        {"Box", "HardCurrency", 100, 100, 1, "frontEnd_store_pack_popup", ""},
        {"Coins", "SoftCurrency", 0, 0, 0, GachaDetailController::PREFAB_NAME, "Not enough Coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        SetBalance(c.currency, c.balanceAtOpen);
        GachaDetailController* screen = OpenDetails(c.event);
        ASSERT_NE(screen, nullptr);
        // Set after the screen was built. In the first case the button still reads as two pulls
        // for 6 tokens while 2 are left; with 2 from the start it would have been a claim of none
        // that cannot be pressed.
        SetBalance(c.currency, c.balanceAtTap);
        // The journey, the sound counts and the popup text are emptied after the opening, so what
        // is checked below belongs to this tap and not to the screen's entrance or an earlier
        // case.
        journey.clear();
        OrvCore::OrvSoundPlayer::ResetCounts();
        popups->Body->SetText("");
        if (c.button == 0) {
            screen->OnClickButton0();
        } else {
            screen->OnClickButton1();
        }
        // Copied right after the tap and before any popup opens, so the comparison with the error
        // alone does not pick up the sounds of a later screen.
        const std::vector<std::string> heard = OrvCore::OrvSoundPlayer::heardClips();
        EXPECT_NE(std::find(heard.begin(), heard.end(), OrvCore::OrvSoundPlayer::kErrorClip), heard.end());
        EXPECT_EQ(screen->mCurrentButtonSet, -1);
        Settle();
        Frames(30);
        EXPECT_EQ(Count("gacha pull "), 0u);
        EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, c.onTop);
        EXPECT_EQ(popups->Body->text(), c.message);
        // One side is made a string so that the text is compared; two plain character pointers
        // would be compared by address.
        if (c.event == std::string("Triple")) {
            EXPECT_EQ(heard, std::vector<std::string>{OrvCore::OrvSoundPlayer::kErrorClip})
                << "the error alone";
            EXPECT_EQ(Count("gacha short "), 0u) << "nothing is offered";
            EXPECT_EQ(Count("store upsell"), 0u);
        }
        // Removes the popup that a case left over its detail screen. The detail screens themselves
        // stay open below one another, and each round works on the one it has just pushed.
        if (manager->TopScreen() != screen) {
            Close();
        }
        SetBalance(c.currency, 0);
    }
}

// The detail screen against the devserver, logged in, whose replies can be held back.
class GachaScreensServed : public GachaScreens {
protected:
    // The base class leaves no session, so a new one is made and logged in here after the front
    // end stands. The server address is overridden after the settings were loaded, so that the
    // local server's address is the one in force for the login and for the pulls.
    void SetUp() override {
        GachaScreens::SetUp();
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        sessions->session = std::make_unique<Session>();
        Session* session = sessions->session.get();
        // Empty until the login callback runs, then true for a reply with data and false without.
        // This separates a login still waiting from one that was refused, and the two checks below
        // fail differently for them.
        std::optional<bool> logged;
        session->Auth().AuthUser(
            *session, [&](const Engine::Json::Object* dict, int) { logged = dict != nullptr; },
            "device-gacha-screens", "", "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return logged.has_value(); }));
        ASSERT_TRUE(*logged);
    }
    // Releases held replies before anything is taken down. The server layer has to forget the
    // session through its pointer, so that comes before the base class cleans up; the address is
    // static and is put back for the tests that follow.
    void TearDown() override {
        server.Faults().Clear();
        HXServer::Forget(sessions->session.get());
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        GachaScreens::TearDown();
    }

    // Read while the fixture is constructed, before SetUp overrides the address, so it holds the
    // value to go back to.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    OrvCore::KQMultiplayer* bus = nullptr;
};

// Taps while the pull is on its way send nothing more: one pull, one request, one charge.
TEST_F(GachaScreensServed, TapsWhileThePullWaitsForItsReplySendNothingMore) {
    // All three buttons can be paid: 270 gems for either pack, far below 1000, and three tokens
    // for the claim. So no tap below is stopped by a shortfall, and the waiting pull is the one
    // reason nothing more is sent.
    SetBalance("HardCurrency", 1000);
    SetBalance("Token_Box", 3);
    GachaDetailController* screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    // Five minutes is far longer than the test runs. The delay is not waited out; it holds the
    // reply until the faults are cleared.
    server.Faults().Delay(std::chrono::minutes(5), "/qf_gacha/r7/open_gacha/");
    journey.clear();
    screen->OnClickButton1();
    // Asks with a wait of zero, so the check returns at once and the world keeps stepping; the
    // request has to leave the client during those steps before the server can hold it.
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] {
        return server.Faults().WaitForSleepers(1, std::chrono::milliseconds(0));
    })) << "the server holds the pull";
    screen->OnClickButton1();
    screen->OnClickButton0();
    screen->OnClickButton2();
    Frames(10);
    EXPECT_EQ(Count("gacha pull "), 1u);
    EXPECT_EQ(Count("request qf_gacha/r7/open_gacha/"), 1u);
    // The index of the first tapped button. The taps on the other two did not replace it, so the
    // reply still finds the pack it belongs to.
    EXPECT_EQ(screen->mCurrentButtonSet, 1) << "the tapped pack waits";

    server.Faults().Clear();
    // Two things have to end: the web request itself and the block on the bus. Waiting for the
    // request alone could check the buttons before the reply was worked through.
    ASSERT_TRUE(Testing::StepUntilServed(
        world, [&] { return Engine::Http::PendingCount() == 0 && !bus->IsBlocked(); }));
    Frames(10);
    EXPECT_EQ(Count("request qf_gacha/r7/open_gacha/"), 1u);
    EXPECT_EQ(screen->mCurrentButtonSet, -1) << "the reply frees the buttons";
}

// A pull whose reply carries no record of the server's is still reported with a transaction: a
// gacha draw of the request's box and pack count, whose id every reward's event names.
TEST_F(GachaScreensServed, APullAnsweredWithoutTheServersRecordIsReportedAsAGachaDraw) {
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // Waits until the analytics are no longer pending, so that the events of the pull are tracked
    // at once and can be counted below.
    ASSERT_TRUE(Testing::StepUntilServed(world, [] { return !QFAnalyticsManager::IsPending(); }));
    SetBalance("HardCurrency", 1000);
    GachaDetailController* screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    // The reply is held back; the pull's own answer is replaced by one without the record.
    server.Faults().Delay(std::chrono::minutes(5), "/qf_gacha/r7/open_gacha/");
    screen->OnClickButton1();
    ASSERT_TRUE(Testing::StepUntilServed(
        world, [&] { return server.Faults().WaitForSleepers(1, std::chrono::milliseconds(0)); }));
    // Taken from the request state that the tap filled in. The transaction has to repeat this
    // number, since the reply does not state a pack count.
    const int packCount = GachaManager::Amount;
    ASSERT_GT(packCount, 0);
    // Each reward is a JSON object written as a string inside the array, hence the escaped quotes.
    // The message holds the two rewards and no transaction, so the id and the details checked
    // below have to be made on the client.
    const Engine::Json::Value reply = Engine::Json::Parse(R"([[6000, 0, [
        "{\"item_id\": \"SoftCurrency\", \"amount\": 100, \"drop_level\": 1, \"balance\": 100, \"poster_usage\": 2}",
        "{\"item_id\": \"HardCurrency\", \"amount\": 5, \"drop_level\": 1, \"balance\": 5, \"poster_usage\": 2}"]]])");
    // Hands the message straight to the bus while the real reply is still held, so the pull is
    // answered by this text and not by the server.
    bus->UpdateMessagesHandler(&reply, 0.0);
    const auto transaction = GachaManager::LastAnalyticsTransaction;
    ASSERT_TRUE(transaction);
    EXPECT_EQ(transaction->mTransactionType, "gacha");
    EXPECT_EQ(transaction->mTransactionID.size(), 36u) << transaction->mTransactionID;
    ASSERT_TRUE(transaction->extra_info);
    EXPECT_EQ(transaction->extra_info->Find("gacha_pack")->ToText(), std::to_string(packCount));
    EXPECT_EQ(transaction->extra_info->TextOf("context"), std::optional<std::string>("Box"));

    // Opening the screen may have tracked events already, so reading starts at the current count
    // and covers what the reveal adds.
    const std::size_t before = analytics->TrackedEvents().size();
    screen->OnOpenGacha(true, nullptr);
    std::vector<std::string> reported;
    for (std::size_t i = before; i < analytics->TrackedEvents().size(); ++i) {
        const auto& event = analytics->TrackedEvents()[i];
        if (event.name == "gacha_open") {
            reported.push_back(event.parameters.at("item_id").ToText() + " " +
                               event.parameters.at("transaction_id").ToText());
        }
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"SoftCurrency " + transaction->mTransactionID,
                                                  "HardCurrency " + transaction->mTransactionID}));
    // Lets the held reply through and waits for it, so that no request is still open when the
    // fixture is taken down.
    server.Faults().Clear();
    ASSERT_TRUE(Testing::StepUntilServed(
        world, [&] { return Engine::Http::PendingCount() == 0 && !bus->IsBlocked(); }));
}

TEST_F(GachaScreens, TheRewardsGoToTheRevealAndTheButtonsRefreshOnceTheScreenIsOnTopAgain) {
    SetBalance("HardCurrency", 1000);
    GachaDetailController* screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    // A popup over the screen when the answer comes.
    screen->OnClickDropRates();
    Settle();
    Frames(30);
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, GachaProbabilityListController::kShortName);
    // Fills the static fields that a real reply would leave behind, because a pull without a
    // session brings no rewards. The screen reads the count, the box and the rewards from there
    // when it is told the result.
    GachaManager::Amount = 2;
    GachaManager::GachaEvent = Status("Box");
    GachaManager::RewardEntries = {std::make_shared<RewardEntry>("SoftCurrency", 100, 0),
                                   std::make_shared<RewardEntry>("HardCurrency", 5, 0)};
    // The tap locked the bars when it sent the pull; they keep their look through the reveal.
    top->SetLockCurrency(true);
    screen->OnOpenGacha(true, nullptr);
    EXPECT_TRUE(top->isLockCurrency()) << "a reply with rewards leaves the bars locked";
    EXPECT_EQ(Count("gacha reveal 2 of 2"), 1u);
    EXPECT_EQ(Count("gacha reward SoftCurrency 100 "), 1u);
    // Time alone must not start the refresh: the screen has marked that it needs one, but it is
    // not on top, and the bars stay locked along with it.
    Frames(30);
    EXPECT_EQ(Count("gacha details refresh Box"), 0u) << "not while the popup is on top";
    EXPECT_TRUE(screen->NeedRefresh);
    EXPECT_TRUE(top->isLockCurrency()) << "still locked until the screen has the focus again";
    Close();
    Frames(10);
    EXPECT_EQ(Count("gacha details refresh Box"), 1u);
    EXPECT_FALSE(screen->NeedRefresh);
    EXPECT_FALSE(top->isLockCurrency()) << "the focus unlocks them";
    // The first refresh clears the mark. If it stayed set, the following frames would refresh the
    // screen again and the count would go above one.
    Frames(30);
    EXPECT_EQ(Count("gacha details refresh Box"), 1u) << "once";
}

// A limited-time box counts down to its start, then to its end, on the server clock, and reads no
// time left once it has ended; a hidden timer and a box without an end show no countdown.
TEST_F(GachaScreens, TheCountdownFollowsTheServerClockToTheStartThenTheEnd) {
    Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    // The clock source refers to the variable itself, so moving it later moves the client's clock
    // too. The server time is set to the same moment, which keeps the two from drifting apart
    // during the test.
    Engine::DateTime::SetUtcNowSource([&now] { return now; });
    OrvCore::RJUtils::UpdateServerTime(now);
    // Declared after the variable it protects, so it is destroyed first: the clock source is
    // removed before the time it refers to goes out of scope, also when an ASSERT leaves early.
    struct ClockReset {
        ~ClockReset() { Engine::DateTime::SetUtcNowSource(nullptr); }
    } clockReset;
    const Engine::DateTime start = now.AddHours(2).AddMinutes(30);
    // Soon starts in two and a half hours and lasts two days, Quiet is running but hides its
    // timer, and Always has no dates at all. Each of the three thus has its own reason to show or
    // not to show a countdown.
    Reload(GachaEventDataManager::Instance(),
           R"([{"ID": "Soon", "Name": "Soon", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1,
                "WeightsTable": "T1", "Start": ")" +
               DateText(start) + R"(", "End": ")" + DateText(start.AddDays(2)) + R"("},
               {"ID": "Quiet", "Name": "Quiet", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1,
                "WeightsTable": "T1", "HideTimer": true, "Start": ")" +
               DateText(now.AddHours(-1)) + R"(", "End": ")" + DateText(now.AddHours(5)) + R"("},
               {"ID": "Always", "Name": "Always", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1,
                "WeightsTable": "T1"}])");
    // Builds the status by hand from the table row, so the limited-time mark is chosen by the test
    // and does not depend on which events the manager counts as current.
    auto open = [&](const char* id, bool limited) {
        GachaEventStatus status;
        status.Event = GachaEventDataManager::Instance().GetData(id, true);
        status.LimitedTimeGacha = limited;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GachaDetailController::INFO_EVENT_STATUS, status);
        Push(GachaDetailController::PREFAB_NAME, info);
        Frames(30);
        return dynamic_cast<GachaDetailController*>(manager->TopScreen());
    };
    GachaDetailController* soon = open("Soon", true);
    ASSERT_NE(soon, nullptr);
    ASSERT_TRUE(soon->CountdownTimer && soon->CountdownTimerText);
    // The seconds the clock moves before the check, counted from the step before, and the seconds
    // the timer should then show.
    struct Step {
        int advanceSeconds;
        int left;
    };
    // To the start, then the two days to the end, then nothing left.
    const Step steps[] = {
        {0, 9000}, {9000 - 59, 59}, {59, 2 * 86400}, {86400 + 3600, 86400 - 3600}, {86400, 0}};
    // 9000 seconds are the two and a half hours to the start. Moving 8941 leaves 59; 59 more reach
    // the start, and the timer changes over to the 172800 seconds up to the end. Another 90000
    // leave 82800, and the last 86400 pass the end by an hour, where the display stops at 0 and
    // does not turn negative.
    for (const Step& step : steps) {
        now = now.AddSeconds(step.advanceSeconds);
        OrvCore::RJUtils::UpdateServerTime(now);
        Frames(1);
        EXPECT_TRUE(soon->CountdownTimer->activeSelf()) << step.left;
        EXPECT_EQ(soon->CountdownTimerText->text(), PlayerInfoScript::BuildSeasonDaysString(step.left))
            << step.left;
    }
    // Spells the text out once. The steps above compare with the game's own formatter, which would
    // also agree if both sides read wrong for 0.
    EXPECT_EQ(soon->CountdownTimerText->text(), "00" + OrvCore::OrvLocalization::Get("!!SEC_ABBREV"))
        << "an ended box";
    Close();
    for (auto [id, limited] : {std::pair{"Quiet", true}, std::pair{"Always", false}}) {
        GachaDetailController* screen = open(id, limited);
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->CountdownTimer->activeSelf()) << id;
        Close();
    }
}

// Each reward of a pull is reported as one "gacha_open" event through the game's analytics, with
// the pull's transaction id ("unknown" without one) and whether the pack was the box's largest.
TEST_F(GachaScreens, EachPulledRewardIsReportedWithItsTransactionAndWhetherThePackWasTheLargest) {
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // This fixture has no server to wait for, so a limited number of frames is given and the
    // ASSERT after the loop reports it if that was not enough.
    for (int i = 0; i < 10 && QFAnalyticsManager::IsPending(); ++i) {
        Frames(1);
    }
    ASSERT_FALSE(QFAnalyticsManager::IsPending());
    SetBalance("HardCurrency", 1000);
    GachaDetailController* screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    // A pull counts as the largest from the box's biggest option upwards, so both 10 and 12 do,
    // while 2 and 1 do not. Neither the way it was paid nor a missing transaction changes that, so
    // the cases mix them.
    struct Case {
        int packCount;
        bool useToken;
        const char* transaction;
        const char* transactionId;
        bool isMaxPull;
    };
    // The box's largest pull option is 10.
    const Case cases[] = {
        {10, false, "tx-10", "tx-10", true},
        {12, true, "tx-12", "tx-12", true},
        {2, false, nullptr, "unknown", false},
        {1, true, "tx-1", "tx-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packCount);
        GachaManager::Amount = c.packCount;
        GachaManager::UseToken = c.useToken;
        GachaManager::GachaEvent = Status("Box");
        GachaManager::RewardEntries = {std::make_shared<RewardEntry>("SoftCurrency", 100, 0),
                                       std::make_shared<RewardEntry>("HardCurrency", 5, 0)};
        // Cleared for every case, or the one without a transaction would report the id left by the
        // case before it and not "unknown".
        GachaManager::LastAnalyticsTransaction.reset();
        if (c.transaction) {
            const Engine::Json::Value tx =
                Engine::Json::Parse(std::string(R"({"type": "gacha", "desc": "Box", "id": ")") +
                                    c.transaction + R"(", "time": 5})");
            GachaManager::LastAnalyticsTransaction = std::make_shared<QFAnalyticsTransaction>(tx.as_object());
        }
        const std::size_t before = analytics->TrackedEvents().size();
        screen->OnOpenGacha(true, nullptr);
        std::vector<std::string> reported;
        for (std::size_t i = before; i < analytics->TrackedEvents().size(); ++i) {
            const auto& event = analytics->TrackedEvents()[i];
            if (event.name != "gacha_open") {
                continue;
            }
            const auto& keys = event.parameters;
            EXPECT_EQ(keys.at("gacha_id").ToText(), "Box");
            EXPECT_EQ(keys.at("transaction_id").ToText(), c.transactionId);
            EXPECT_EQ(keys.at("is_max_pull"), OrvCore::AnalyticsValue(c.isMaxPull));
            EXPECT_EQ(keys.at("pack_size"), OrvCore::AnalyticsValue(c.packCount));
            // A pull paid with tokens is reported as opened from a reward, and one paid in the
            // other currency as bought.
            EXPECT_EQ(keys.at("open_context").ToText(), c.useToken ? "reward" : "currency");
            reported.push_back(keys.at("item_id").ToText() + " " + keys.at("item_quantity").ToText());
        }
        EXPECT_EQ(reported, (std::vector<std::string>{"SoftCurrency 100", "HardCurrency 5"}));
        // Back to the details before the next pull.
        while (manager->TopScreen() && manager->TopScreen() != screen) {
            // Closes whatever was put over the details; the condition also ends the loop if the
            // stack runs empty.
            Close();
        }
        Frames(10);
    }
}

// The single bonus tile's amount overlaps the foot of its icon, with the icon left centred.
TEST_F(GachaScreens, TheBonusTilesAmountOverlapsTheFootOfItsIcon) {
    auto record = std::make_shared<GachaDetailInfo>();
    record->ID = "Box";
    record->isAvailable = true;
    record->requiredSpins = 10;
    record->rewardList = {"HardCurrency:50"};
    GachaDetailController* screen = OpenDetails("Box", record);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->BonusItemList.size(), 1u);
    auto* tile = screen->BonusItemList.front()->GetComponent<ItemTileScript>();
    ASSERT_TRUE(tile && tile->numRoot && tile->img_Item);
    ASSERT_TRUE(tile->numRoot->activeInHierarchy()) << "the amount is shown";
    Engine::Canvas::ForceUpdateCanvases();
    const Engine::Rect icon = Engine::RectTransformUtility::ScreenRect(tile->img_Item->rectTransform(), nullptr);
    const Engine::Rect amount = Engine::RectTransformUtility::ScreenRect(
        dynamic_cast<Engine::RectTransform*>(tile->numRoot->transform()), nullptr);
    // Screen heights grow upwards. The middle of the amount has to lie above the lower edge of the
    // icon and below its middle, which puts it on the lower half. The icon must in turn share the
    // tile's middle, so the overlap may not be reached by pushing the icon up.
    EXPECT_GT(amount.center().y, icon.yMin()) << "over the icon, not under it";
    EXPECT_LT(amount.center().y, icon.center().y) << "on its lower half";
    const Engine::Rect tileRect = Engine::RectTransformUtility::ScreenRect(
        dynamic_cast<Engine::RectTransform*>(tile->transform()), nullptr);
    EXPECT_NEAR(icon.center().y, tileRect.center().y, 0.5f) << "the icon keeps the tile's middle";
}

// A poster among the box's bonus items opens the poster's detail screen when tapped; a currency
// opens its item popup with the bonus amount and no buttons.
TEST_F(GachaScreens, ABonusTileOpensThePostersDetailOrTheCurrencysItemPopup) {
    Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_X"}])");
    // Registers a probe under the poster screen's name, so the tap can navigate there without the
    // real screen and its data; the name on top is what is checked.
    MenusTest::RegisterScreen<ScreensTest::Probe<9>>(PosterManagementController::PREFAB_NAME);
    auto record = std::make_shared<GachaDetailInfo>();
    record->ID = "Box";
    record->isAvailable = true;
    record->requiredSpins = 10;
    record->rewardList = {"Poster_X:1", "HardCurrency:50"};
    GachaDetailController* screen = OpenDetails("Box", record);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->BonusItemList.size(), 2u);

    // The tiles fill with no click action of their own; the screen's tap on the tile leads on.
    for (const auto& bonus : screen->BonusItemList) {
        // The tile does not answer taps by itself here, yet it does not suppress its popup either.
        // The result of the taps below therefore comes from the screen's own handling.
        auto* tile = bonus->GetComponent<ItemTileScript>();
        ASSERT_TRUE(tile);
        EXPECT_FALSE(tile->onClick);
        EXPECT_FALSE(tile->suppressInfoPopup);
    }
    // Both tiles stand open in the grid, where a finger reaches each.
    Engine::Testing::EnsureEventSystem();
    if (auto* home = Engine::FindObjectOfType<MainMenuController>()) {
        UIUtils::SetShown(home->sideButtonsRoot, false);
    }
    // Opens the grid unless it is open already. It is called before each tap on a tile, because
    // the grid closes by itself after three seconds and a collapsed tile cannot be relied on to be
    // under the finger. A failed ASSERT leaves just this function, not the test.
    const auto openGrid = [&] {
        if (!screen->isBonusTipOpen) {
            ASSERT_TRUE(Engine::Testing::Tap(screen->BonusButton.Get()));
        }
        Frames(30);
        ASSERT_TRUE(screen->isBonusTipOpen);
    };
    openGrid();
    InventoryModalsScript::ClearRecorded();
    ASSERT_TRUE(Engine::Testing::Tap(screen->BonusItemList[1].Get()));
    Frames(2);
    ASSERT_EQ(InventoryModalsScript::Recorded().size(), 1u);
    const InventoryModalsScript::Shown& shown = InventoryModalsScript::Recorded().front();
    EXPECT_EQ(shown.kind, "loot");
    EXPECT_EQ(shown.itemID, "HardCurrency");
    EXPECT_EQ(shown.amount, 50);
    EXPECT_TRUE(shown.noButtons);
    EXPECT_FALSE(shown.bonus);
    Settle();
    InventoryModalsScript::ClearRecorded();

    while (manager->TopScreen() && manager->TopScreen() != screen) {
        Close();
    }
    // The popup took longer than the grid stays open, so it may have closed in the meantime and is
    // opened again where needed.
    openGrid();
    ASSERT_TRUE(Engine::Testing::Tap(screen->BonusItemList[0].Get()));
    Frames(2);
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, PosterManagementController::PREFAB_NAME);
    // The record was emptied before this tap, so it shows that a poster goes to its own screen
    // without an item popup on the way.
    EXPECT_TRUE(InventoryModalsScript::Recorded().empty());
    // The fixture does not load posters and therefore does not unload them either; the row would
    // stay for later tests.
    PosterDataManager::Instance().Unload();
}

TEST_F(GachaScreens, APopOfTheScreenWhileTheBonusGridMovesGivesTheInputLockBack) {
    auto record = std::make_shared<GachaDetailInfo>();
    record->ID = "Box";
    record->isAvailable = true;
    record->requiredSpins = 10;
    // The text without a colon gives no tile; the area still counts two texts.
    record->rewardList = {"HardCurrency:50", "SoftCurrency 100", "SoftCurrency:x"};
    GachaDetailController* screen = OpenDetails("Box", record);
    ASSERT_NE(screen, nullptr);
    // "HardCurrency:50" and "SoftCurrency:x" give a tile each, the second one with amount 0, while
    // the text without a colon is passed over.
    EXPECT_EQ(screen->BonusItemList.size(), 2u);
    EXPECT_TRUE(screen->BonusButton->activeSelf());
    EXPECT_EQ(InputLock::lockInputCount(), 0) << "the first collapse is instant";
    EXPECT_EQ(Count("gacha bonus Box 0/10"), 1u);

    // The lock is held for the length of the movement, not for as long as the grid stands open: it
    // is 1 right after the tap and back to 0 once the grid is open and at rest.
    screen->OnClickBonusButton();
    EXPECT_TRUE(screen->IsBonusAnimating());
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    Frames(60);
    EXPECT_FALSE(screen->IsBonusAnimating());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_TRUE(screen->isBonusTipOpen);
    // The grid closes itself after three seconds.
    Frames(240);
    EXPECT_FALSE(screen->isBonusTipOpen);
    Frames(60);

    // No frame runs between this tap and the close, so the screen goes away while it still holds
    // the lock. The end of the movement can no longer release it; if the closing did not, input
    // would stay blocked for all screens.
    screen->OnClickBonusButton();
    ASSERT_EQ(InputLock::lockInputCount(), 1);
    manager->TopScreen()->CloseScreen();
    Settle();
    Frames(30);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// The open bonus grid lays its tiles out two to a row of its 300-wide area and grows to their rows;
// closing it brings the area back to its collapsed height with every tile on the first one's spot.
TEST_F(GachaScreens, TheOpenBonusGridLaysItsTilesInRowsAndClosingStacksThemAgain) {
    auto record = std::make_shared<GachaDetailInfo>();
    record->ID = "Box";
    record->isAvailable = true;
    record->requiredSpins = 10;
    record->rewardList = {"HardCurrency:50", "SoftCurrency:100", "EnergyCurrency_PVE:5"};
    GachaDetailController* screen = OpenDetails("Box", record);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->BonusItemList.size(), 3u);
    // The area that grows is the parent of the spawn point, not the spawn point itself; its height
    // is what the screen changes when the grid opens and closes.
    Engine::Transform* gridParent = screen->PrizeTileSpawnPoint5->transform()->parent();
    ASSERT_NE(gridParent, nullptr);
    auto* grid = dynamic_cast<Engine::RectTransform*>(gridParent);
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->rect().height, screen->collapsedHeight);
    const auto positionOf = [&](std::size_t i) {
        return screen->BonusItemList[i]->transform()->localPosition();
    };

    Engine::Testing::EnsureEventSystem();
    if (auto* home = Engine::FindObjectOfType<MainMenuController>()) {
        UIUtils::SetShown(home->sideButtonsRoot, false);
    }
    ASSERT_TRUE(Engine::Testing::Tap(screen->BonusButton.Get()));
    Frames(30);
    ASSERT_TRUE(screen->isBonusTipOpen);
    ASSERT_FALSE(screen->IsBonusAnimating());
    // Two cells of 110 fit into a width of 300 and three would need 330. Three tiles therefore
    // take two rows, 2 x 110 = 220.
    EXPECT_FLOAT_EQ(screen->expandedHeight, 220.0f) << "two rows of 110";
    EXPECT_GT(screen->expandedHeight, screen->collapsedHeight);
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(grid->rect().height, 220.0f);
    // Two cells of 110 centred in the row, the third under the first.
    const Engine::Vector3 expected[] = {{-55, 55, 0}, {55, 55, 0}, {-55, -55, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(positionOf(i).x, expected[i].x, 0.01f);
        EXPECT_NEAR(positionOf(i).y, expected[i].y, 0.01f);
    }

    // It closes by itself three seconds after opening.
    Frames(int(3.0f / Engine::Testing::World::kFrame) + 30);
    ASSERT_FALSE(screen->isBonusTipOpen);
    ASSERT_FALSE(screen->IsBonusAnimating());
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(grid->rect().height, screen->collapsedHeight);
    // Compares with the first tile and not with fixed numbers, as the tiles have to share one spot
    // wherever that is.
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(positionOf(i).x, positionOf(0).x, 0.01f);
        EXPECT_NEAR(positionOf(i).y, positionOf(0).y, 0.01f);
    }
}

// A grid spawn point that stands at the root has no grid to size: the movement still runs through,
// shows the tiles and gives the input lock back.
TEST_F(GachaScreens, ABonusSpawnPointWithoutAParentStillOpensAndUnlocks) {
    auto record = std::make_shared<GachaDetailInfo>();
    record->ID = "Box";
    record->isAvailable = true;
    record->requiredSpins = 10;
    record->rewardList = {"HardCurrency:50", "SoftCurrency:100"};
    GachaDetailController* screen = OpenDetails("Box", record);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->BonusItemList.size(), 2u);
    // Created without a parent, so it stands at the root, and given a rectangle like a real spawn
    // point. What is missing is only the area above it that the movement would resize.
    Engine::GameObject* loose = Engine::GameObject::Create("LooseSpawnPoint");
    loose->AddComponent<Engine::RectTransform>();
    ASSERT_EQ(loose->transform()->parent(), nullptr);
    screen->PrizeTileSpawnPoint5.Reset(loose);
    // The movement also drives the tiles and the input lock. If it stopped at the missing parent,
    // the lock would be kept and the screen could no longer be used.
    screen->OnClickBonusButton();
    Frames(30);
    EXPECT_TRUE(screen->isBonusTipOpen);
    EXPECT_FALSE(screen->IsBonusAnimating());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    for (const auto& tile : screen->BonusItemList) {
        EXPECT_TRUE(tile->activeSelf());
    }
    // The object stands outside the screen's hierarchy, so closing the screen does not remove it.
    Engine::Object::DestroyImmediate(loose);
}

// Several bonus tiles take turns one at a time, in order and wrapping: each fades in over a fifth
// of a second, stays three seconds and fades out over a fifth.
TEST_F(GachaScreens, TheBonusTilesTakeTurnsFadingInStayingAndFadingOut) {
    auto record = std::make_shared<GachaDetailInfo>();
    record->ID = "Box";
    record->isAvailable = true;
    record->requiredSpins = 10;
    record->rewardList = {"HardCurrency:50", "SoftCurrency:100", "EnergyCurrency_PVE:5"};
    GachaDetailController* screen = OpenDetails("Box", record);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->BonusItemList.size(), 3u);
    // The fade is read from the tile's canvas group, while whether it takes part at all is read
    // from its active state; a tile between turns is switched off.
    auto alphaOf = [](Engine::GameObject* tile) {
        return tile->GetComponent<Engine::CanvasGroup>()->alpha();
    };
    // One turn: the tile, and per frame its alpha, while it is shown.
    struct Turn {
        int tile;
        std::vector<float> alphas;
    };
    std::vector<Turn> turns;
    constexpr float kFrame = Engine::Testing::World::kFrame;
    // Twelve seconds hold at least four turns: in the worst case the first one takes a full 3.4
    // seconds, and the 8.6 left touch three more. That leaves two whole turns to check after the
    // first and the last are set aside.
    for (int frame = 0; frame < int(12.0f / kFrame); ++frame) {
        Frames(1);
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            if (screen->BonusItemList[std::size_t(i)]->activeSelf()) {
                ASSERT_EQ(shown, -1) << "two tiles shown at frame " << frame;
                shown = i;
            }
        }
        if (shown < 0) {
            continue;
        }
        // A change of the visible tile starts a new turn. Frames with no tile shown were skipped
        // above and belong to neither turn.
        if (turns.empty() || turns.back().tile != shown) {
            turns.push_back({shown, {}});
        }
        turns.back().alphas.push_back(alphaOf(screen->BonusItemList[std::size_t(shown)].Get()));
    }
    // The first turn began before the watch; the last may be cut short.
    ASSERT_GE(turns.size(), 4u);
    for (std::size_t t = 1; t + 1 < turns.size(); ++t) {
        SCOPED_TRACE(t);
        const Turn& turn = turns[t];
        EXPECT_EQ(turn.tile, (turns[t - 1].tile + 1) % 3) << "the next tile, wrapping to the first";
        const std::vector<float>& a = turn.alphas;
        // Splits a turn in three: the frames before the first full alpha are the fade in, the
        // frames at exactly 1 are the stay, and the rest is the fade out. 0.2 + 3 + 0.2 gives the
        // 3.4 seconds in all, each with a few frames of slack.
        const auto full = std::count(a.begin(), a.end(), 1.0f);
        const auto rising = std::find(a.begin(), a.end(), 1.0f) - a.begin();
        EXPECT_NEAR(float(a.size()) * kFrame, 3.4f, 3 * kFrame) << "shown for the fades and the stay";
        EXPECT_NEAR(float(full) * kFrame, 3.0f, 2 * kFrame) << "fully shown for three seconds";
        EXPECT_NEAR(float(rising) * kFrame, 0.2f, 2 * kFrame) << "fading in over a fifth";
        EXPECT_TRUE(std::is_sorted(a.begin(), a.begin() + rising)) << "rising";
        // Reads the end of the turn backwards. The last size - rising - full values must grow in
        // that direction, which means they fall in time.
        EXPECT_TRUE(std::is_sorted(a.rbegin(), a.rbegin() + (a.size() - rising - full))) << "falling";
        EXPECT_LT(a.back(), 0.2f) << "faded out before the next tile";
    }
}

// While the bonus grid stands open every tile shows, the cycle rests and the button takes no touch;
// the grid closing gives the button its touch back and the cycle goes on from the same tile.
TEST_F(GachaScreens, AnOpenBonusGridShowsEveryTileAndItsButtonTakesNoTouch) {
    auto record = std::make_shared<GachaDetailInfo>();
    record->ID = "Box";
    record->isAvailable = true;
    record->requiredSpins = 10;
    record->rewardList = {"HardCurrency:50", "SoftCurrency:100", "EnergyCurrency_PVE:5"};
    GachaDetailController* screen = OpenDetails("Box", record);
    ASSERT_NE(screen, nullptr);
    auto* touch = screen->BonusButton->GetComponent<Touchable>();
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->enabled());
    // The tile whose turn it was when the grid opened. It is compared again while the grid is open
    // and after it has closed, since the cycle has to go on from here and not start over.
    const int shownTile = screen->activeBonusIndex;
    Engine::Testing::EnsureEventSystem();
    // The home hides its side column once it is no longer on top, in a frame that waits for a
    // session this fixture does not start; the column would cover the button.
    if (auto* home = Engine::FindObjectOfType<MainMenuController>()) {
        UIUtils::SetShown(home->sideButtonsRoot, false);
    }
    ASSERT_TRUE(Engine::Testing::Tap(screen->BonusButton.Get())) << "the closed grid's button takes a finger";
    Frames(30);
    ASSERT_TRUE(screen->isBonusTipOpen);
    ASSERT_FALSE(screen->IsBonusAnimating());
    EXPECT_FALSE(touch->enabled()) << "the open grid's button takes no touch";
    // A finger on the button while the grid is open hits nothing of it and leaves the grid open.
    const auto point = Engine::Testing::ScreenPointOf(screen->BonusButton.Get());
    ASSERT_TRUE(point);
    Engine::GameObject* hit = Engine::Testing::ObjectAt(*point);
    // Walks up from the object that was hit, as a finger usually lands on an image or label inside
    // a button and not on the button object itself. No hit at all passes too.
    for (Engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        EXPECT_NE(t->gameObject(), screen->BonusButton.Get()) << "the open grid's button is hit";
    }
    Engine::Testing::TapAt(*point);
    Frames(2);
    EXPECT_TRUE(screen->isBonusTipOpen) << "a tap on the open grid's button does not close it";
    Frames(60);
    for (const auto& tile : screen->BonusItemList) {
        EXPECT_TRUE(tile->activeSelf());
        // Full alpha matters apart from being active: a tile the cycle had faded out could be
        // switched on and still not be visible.
        EXPECT_FLOAT_EQ(tile->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
    }
    EXPECT_EQ(screen->activeBonusIndex, shownTile) << "the cycle rests while the grid is open";
    // It closes by itself three seconds after opening.
    Frames(int(3.0f / Engine::Testing::World::kFrame));
    EXPECT_FALSE(screen->isBonusTipOpen);
    // The grid counts as closed as soon as the closing starts; these frames let the movement end,
    // after which the button accepts touches again.
    Frames(30);
    EXPECT_TRUE(touch->enabled());
    EXPECT_EQ(screen->activeBonusIndex, shownTile);
    EXPECT_TRUE(screen->BonusItemList[std::size_t(shownTile)]->activeSelf())
        << "the same tile takes its turn again";
}

// A bonus string is an item ID and an amount split at ':': both trimmed, the amount the second
// field only, 0 when it is no number; a string without ':' names nothing.
TEST_F(GachaScreens, ABonusStringsAmountIsItsSecondFieldOrZero) {
    struct Case {
        const char* text;
        bool parsed;
        const char* id;
        int amount;
    };
    // The second case has blanks around both fields, the third a further field that is ignored.
    // "x" and an empty second field both read as 0 and still name an item, so a tile appears for
    // them; without a colon there is no item at all.
    const Case cases[] = {{"HardCurrency:50", true, "HardCurrency", 50},
                          {" HardCurrency : 7 ", true, "HardCurrency", 7},
                          {"HardCurrency:5:extra", true, "HardCurrency", 5},
                          {"SoftCurrency:x", true, "SoftCurrency", 0},
                          {"SoftCurrency:", true, "SoftCurrency", 0},
                          {"SoftCurrency", false, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new entry for each case, so no ID or amount is left from the one before. After a text
        // that does not parse, the entry is not looked at.
        RewardEntry entry;
        ASSERT_EQ(GachaRewards::ParseBonusItem(c.text, entry), c.parsed);
        if (c.parsed) {
            EXPECT_EQ(entry.GetItemID(), c.id);
            EXPECT_EQ(entry.Amount, c.amount);
        }
    }
}

// The tiles the bonus area builds carry the string's amount; a lone string stands in the single
// slot and takes no turns, fully shown all along.
TEST_F(GachaScreens, ALoneBonusTileShowsItsAmountAndTakesNoTurns) {
    struct Case {
        const char* text;
        int amount;
    };
    const Case cases[] = {{"SoftCurrency:x", 0}, {"HardCurrency:5:extra", 5}};
    constexpr float kFrame = Engine::Testing::World::kFrame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto record = std::make_shared<GachaDetailInfo>();
        record->ID = "Box";
        record->isAvailable = true;
        record->requiredSpins = 10;
        record->rewardList = {c.text};
        GachaDetailController* screen = OpenDetails("Box", record);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->BonusItemList.size(), 1u);
        Engine::GameObject* tile = screen->BonusItemList.front().Get();
        auto* script = tile->GetComponent<ItemTileScript>();
        ASSERT_TRUE(script && script->rewardEntry);
        EXPECT_EQ(script->rewardEntry->Amount, c.amount);
        // A single tile uses a slot of its own, and the area for several tiles is switched off.
        EXPECT_TRUE(screen->BonusItems->activeSelf());
        EXPECT_FALSE(screen->BonusItems5->activeSelf());
        EXPECT_TRUE(screen->BonusButton->activeSelf());
        const auto* group = tile->GetComponent<Engine::CanvasGroup>();
        int faded = 0;
        // Four seconds are longer than one full turn of 3.4, so a tile that did take turns would
        // be caught fading at least once.
        for (int frame = 0; frame < int(4.0f / kFrame); ++frame) {
            Frames(1);
            // Adds 1 for a frame in which the tile is off or not at full alpha. A tile without a
            // canvas group cannot fade and is judged by its active state alone.
            faded += !tile->activeSelf() || (group && group->alpha() != 1.0f);
        }
        EXPECT_EQ(faded, 0) << "frames the lone tile was hidden or faded";
        EXPECT_FALSE(screen->IsBonusAnimating());
        Close();
    }
}

// The space kept under the embedded loot table: what the table leaves of its panel, plus the
// bonus area's height while the bonus button shows.
TEST_F(GachaScreens, TheSpaceUnderTheLootTableKeepsRoomForTheBonusArea) {
    struct Case {
        float tableHeight;
        bool bonus;
        float placeholder;
    };
    // The results are the larger of two heights: 737 less the table's height, and 150 while the
    // bonus button shows. A table of 800 leaves nothing, so it gives 150 or 0. One of 500 leaves
    // 237, which is more than 150, so the button makes no difference there. An empty table leaves
    // all 737.
    const Case cases[] = {
        {800, true, 150}, {800, false, 0}, {500, true, 237}, {500, false, 237}, {0, false, 737}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tableHeight << (c.bonus ? " with bonus" : " without"));
        // Stays null without a bonus. The screen then gets no record and shows no bonus button,
        // which is checked before anything is measured.
        std::shared_ptr<GachaDetailInfo> record;
        if (c.bonus) {
            record = std::make_shared<GachaDetailInfo>();
            record->ID = "Box";
            record->isAvailable = true;
            record->requiredSpins = 10;
            record->rewardList = {"HardCurrency:50"};
        }
        GachaDetailController* screen = OpenDetails("Box", record);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->lootTableScript && screen->BonusItemsPlaceholderLayoutElement);
        ASSERT_EQ(screen->BonusButton->activeSelf(), c.bonus);
        // The table's grid holds one row of the case's height.
        UIUtils::DestroyChildren(screen->lootTableScript->RewardGrid);
        Engine::GameObject* grid = screen->lootTableScript->RewardGrid.Get();
        Frames(1);
        // A height of 0 is made by leaving the grid empty, not by adding a row without height.
        if (c.tableHeight > 0) {
            Engine::GameObject* row = Engine::GameObject::Create("Row", grid->transform());
            row->AddComponent<Engine::RectTransform>();
            dynamic_cast<Engine::RectTransform*>(row->transform())->SetSizeDelta({900, c.tableHeight});
        }
        // Lays the grid out at once, so that its preferred height can be checked before the screen
        // uses it. If that check fails, the set-up is wrong and not the placeholder. The single
        // frame afterwards lets the screen work the placeholder out anew.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
            dynamic_cast<Engine::RectTransform*>(grid->transform()));
        ASSERT_FLOAT_EQ(screen->lootTableScript->PreferredGridHeight(), c.tableHeight);
        Frames(1);
        EXPECT_FLOAT_EQ(screen->BonusItemsPlaceholderLayoutElement->minHeight(), c.placeholder);
        if (c.bonus) {
            EXPECT_TRUE(screen->BonusItemsMovesPlaceholder->activeSelf());
        }
        Close();
        Frames(10);
    }
}

TEST_F(GachaScreens, HubTilesGoByPriorityAndAVisitClearsTheNewMarkInAnyTimeZone) {
    // West of UTC a local visit time would stand before a start an hour ago on the server clock.
    const char* saved = std::getenv("TZ");
    // Copies the value before the zone is changed, as the text getenv points to may be overwritten
    // by setenv. The pointer serves afterwards only to tell whether the variable was set at all.
    const std::string before = saved ? saved : "";
    // Changing the variable alone is not enough; tzset makes the time functions of the C library
    // take it over. The screens are opened after that, so they run in the new zone throughout.
    setenv("TZ", "Pacific/Honolulu", 1);
    tzset();

    Push(GachaMainController::kShortName);
    Frames(30);
    auto* hub = dynamic_cast<GachaMainController*>(manager->TopScreen());
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->IsPopulated());
    std::vector<std::string> order;
    // The rows stand in the table as Box, Triple, Coins with the priorities 2, 3 and 1, so the
    // expected order can only come from sorting with the smallest first.
    for (const auto& tile : *hub->scrollerData) {
        order.push_back(tile->eventStatus.Event->ID());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Coins", "Box", "Triple"}));
    EXPECT_EQ(Count("gacha hub tiles 3"), 1u);

    const GachaEventStatus limited = Status("Coins");
    EXPECT_TRUE(GachaMainController::IsGachaNew(limited)) << "never visited";
    EXPECT_FALSE(GachaMainController::IsGachaNew(Status("Box"))) << "a perpetual event is never new";
    GachaMainController::SaveGachaVisitNow(limited);
    EXPECT_FALSE(GachaMainController::IsGachaNew(limited)) << "visited just now";

    // A visit before the event's start: new again.
    const std::string key = std::string(GachaMainController::GACHA_EVENT_LAST_VISIT_PREFIX) + "Coins";
    // The saved visit is epoch seconds written as text under the prefix and the box ID. Two hours
    // ago lies before the start one hour ago, so the box has opened since the last visit and
    // counts as new again.
    Engine::SettingsStore::SetString(
        key, std::to_string(OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc().AddHours(-2))));
    EXPECT_TRUE(GachaMainController::IsGachaNew(limited));
    Engine::SettingsStore::SetString(key, "soon");
    EXPECT_TRUE(GachaMainController::IsGachaNew(limited)) << "a visit that does not read counts as none";

    // A variable that was not set has to be removed again: an empty value is not the same as none
    // and could select another zone. The second tzset makes the restored value take effect for the
    // tests that follow.
    if (saved) {
        setenv("TZ", before.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace

namespace {

TEST_F(GachaScreens, GotoCurrencyOpensTheBoxOfThatCurrencyOnceTheScreensAreIdle) {
    GachaDetailInfo known;
    known.ID = "Box";
    known.isNew = true;
    // The details of the box are supplied in advance, since without a session no reply will bring
    // them. The detail screen takes its record from this list.
    GachaManager::GachaInfo = std::vector<GachaDetailInfo>{known};
    struct Case {
        const char* currency;
        const char* opened; // the screen on top afterwards
    };
    // Token_Box is what the box Box is paid with, so the hub leads on to its details. No box is
    // paid with energy, so the hub itself stays on top.
    const Case cases[] = {{"Token_Box", GachaDetailController::PREFAB_NAME},
                          {"EnergyCurrency_PVE", GachaMainController::kShortName}};
    for (const Case& c : cases) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GachaMainController::infoGotoByCurrency, std::string(c.currency));
        Push(GachaMainController::kShortName, info);
        Settle();
        Frames(60);
        ASSERT_NE(manager->TopScreen(), nullptr);
        EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, c.opened) << c.currency;
        if (auto* details = dynamic_cast<GachaDetailController*>(manager->TopScreen())) {
            ASSERT_NE(details->mGachaDetailInfo, nullptr);
            EXPECT_EQ(details->mGachaDetailInfo->ID, "Box");
            // The screen keeps its own copy: a later details reply replaces the manager's list.
            GachaManager::GachaInfo = std::vector<GachaDetailInfo>{};
            EXPECT_EQ(details->mGachaDetailInfo->ID, "Box");
            // Puts the list back for the next round. When the details were opened two screens have
            // to go: the Close below takes the details, the one after the block takes the hub.
            GachaManager::GachaInfo = std::vector<GachaDetailInfo>{known};
            Close();
        }
        Close();
    }
}

} // namespace

namespace {

TEST_F(GachaScreens, WithThePartsMenuLockedABoxThatCanGiveAPartShowsTheLockAndDoesNotOpen) {
    // The parts menu is unlocked at level 2 and the player is put at level 1, so it is locked for
    // the whole test.
    Reload(PlayerRankRewardsDataManager::Instance(), R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Roster_Weapons"}])");
    PlayerRanks::SetLive(1);
    Reload(WeaponDataManager::Instance(), R"([{"ID": "Part_1", "a5": "Red", "fam1": "Engine"}])");
    // The two boxes draw from different columns: T1 can give coins only, T2 the part only. The
    // lock is therefore decided by what a box can give, as both cost the same and appear alike in
    // the hub.
    Reload(GachaWeightDataManager::Instance(), R"([
      {"GachaID": "W", "ItemID": "SoftCurrency", "Amount": 100, "T1": 70},
      {"GachaID": "W", "ItemID": "Part_1", "Amount": 1, "T2": 10}
    ])");
    Reload(GachaEventDataManager::Instance(), R"([
      {"ID": "Coins", "Name": "Coins", "Currency": "SoftCurrency", "Cost": 1, "WeightsTable": "T1", "Priority": 1},
      {"ID": "Parts", "Name": "Parts", "Currency": "SoftCurrency", "Cost": 1, "WeightsTable": "T2", "Priority": 2}
    ])");
    GachaDetailInfo coins, parts;
    coins.ID = "Coins";
    parts.ID = "Parts";
    GachaManager::GachaInfo = std::vector<GachaDetailInfo>{coins, parts};
    Push(GachaMainController::kShortName);
    auto* hub = dynamic_cast<GachaMainController*>(manager->TopScreen());
    ASSERT_NE(hub, nullptr);

    hub->OnClickGachaTile(hub->GetGachaTileData("Parts"));
    Settle();
    Frames(30);
    EXPECT_EQ(bottom->lockedNoticeCount(), 1);
    EXPECT_EQ(manager->TopScreen(), hub) << "the box with a part stays shut";
    // The mark keeps a second tap from opening another box while the first is on its way. A
    // refused box must clear it, or the tap on Coins below would be ignored.
    EXPECT_FALSE(hub->gachaSelected) << "and further taps are answered";

    hub->OnClickGachaTile(hub->GetGachaTileData("Coins"));
    Settle();
    Frames(30);
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, GachaDetailController::PREFAB_NAME);
    // Still the one notice from the first tap; a box without parts adds none.
    EXPECT_EQ(bottom->lockedNoticeCount(), 1);
    // The fixture does not clear the weapon table, so the part would still be there in later
    // tests.
    WeaponDataManager::Instance().Unload();
}

// Opening a box from the hub plays the hub's details sound once, then the tile's own click.
TEST_F(GachaScreens, OpeningABoxFromTheHubPlaysItsDetailsSoundOnce) {
    GachaDetailInfo known;
    known.ID = "Box";
    GachaManager::GachaInfo = std::vector<GachaDetailInfo>{known};
    Push(GachaMainController::kShortName);
    Frames(30);
    auto* hub = dynamic_cast<GachaMainController*>(manager->TopScreen());
    ASSERT_NE(hub, nullptr);
    // Gives the hub a clip with a name of its own, so that it can be told from the click in the
    // list of sounds heard.
    hub->detailsSound = std::make_shared<Engine::AudioClip>(Engine::AudioClip{"Gacha_Details", 1.0f});
    GachaTileData* tile = hub->GetGachaTileData("Box");
    ASSERT_NE(tile, nullptr);
    const int before = OrvCore::OrvSoundPlayer::playCount();
    // The hub's handler runs inside this call and plays its sound first, and the tile's click
    // follows. That is why the details sound is looked for as the last but one.
    tile->OnClick();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount() - before, 2) << "the click and the details sound";
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[heard.size() - 2], "Gacha_Details");
    Settle();
    Frames(30);
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, GachaDetailController::PREFAB_NAME);
}

// The home's racer previews are lit again only once the detail screen, which shows a racer
// preview of its own, has gone; a preview group without a light is passed over.
TEST_F(GachaScreens, TheDetailScreenPutsOutTheHomesPreviewLightsWhileItIsOpen) {
    ASSERT_TRUE(MainMenuController::HasInstance());
    Engine::Transform* home = MainMenuController::Instance()->transform();
    Engine::GameObject* lights[2] = {};
    // Each round creates a group below the home and keeps its light, which is assigned and handed
    // to the group in one step.
    for (Engine::GameObject*& light : lights) {
        Engine::GameObject* group = Engine::GameObject::Create("PreviewGroup", home);
        group->AddComponent<SSPreviewActorGroupScript>()->light_object.Reset(
            light = Engine::GameObject::Create("Light", group->transform()));
    }
    lights[1]->transform()->parent()->gameObject()->SetActive(false); // an asleep group too
    // This group has no light set. Both putting the lights out and lighting them again have to
    // step over it and still reach the others.
    Engine::GameObject::Create("Unlit", home)->AddComponent<SSPreviewActorGroupScript>();

    GachaDetailController* screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    for (Engine::GameObject* light : lights) {
        // Looks at the light's own state, not at its state in the hierarchy: the second group is
        // switched off, so its light would count as inactive there whatever the screen did.
        EXPECT_FALSE(light->activeSelf());
    }
    Close();
    for (Engine::GameObject* light : lights) {
        EXPECT_TRUE(light->activeSelf());
    }
}

// The detail screen's racer stand: a menu change to anything but the loot hides it while the
// screen is on top; under another screen only the screen's own close reaches it.
TEST_F(GachaScreens, AMenuChangeAwayFromTheLootHidesTheStandOfTheDetailScreenOnTop) {
    GachaDetailController* screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->SSPreviewController.Get(), nullptr);
    // The stand is the object above the preview controller. It is switched on by hand so that a
    // later hidden state can only come from the menu change.
    Engine::GameObject* stand = screen->SSPreviewController->transform()->parent()->gameObject();
    stand->SetActive(true);

    bottom->DoChangeMenuRout(MenuType::Gacha, nullptr, {});
    EXPECT_TRUE(stand->activeSelf()) << "the loot menu keeps it";
    Settle();
    Frames(30);

    // The menu change has run and may have replaced the first screen, so the screen and its stand
    // are fetched anew and the old pointers are not used again.
    screen = OpenDetails("Box");
    ASSERT_NE(screen, nullptr);
    stand = screen->SSPreviewController->transform()->parent()->gameObject();
    stand->SetActive(true);
    Push(GachaMainController::kShortName);
    // With false the call concerns a detail screen on top; here the hub lies over it, so the stand
    // is left alone. With true it reaches the detail screen wherever it is in the stack.
    bottom->DisableGachaActorCam(false);
    EXPECT_TRUE(stand->activeSelf()) << "not the top screen";
    bottom->DisableGachaActorCam(true);
    EXPECT_FALSE(stand->activeSelf()) << "open anywhere";
    Close();

    stand->SetActive(true);
    // The hub was closed, so the detail screen is on top again. Leaving for the store therefore
    // hides the stand, where the same call for the loot menu had kept it.
    bottom->DoChangeMenuRout(MenuType::Store, nullptr, {});
    EXPECT_FALSE(stand->activeSelf());
    Settle();
    Frames(30);
}

} // namespace
