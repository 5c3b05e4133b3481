// The grab-bag tables and the bags on offer: prices, pull-count ranges, pools in the row's key
// order, pool membership by column (repeated items and bad amounts reported), and the offer list's
// stock and kind filters.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagMysteryDataManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "navigation/BottomMenuController.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"
#include "store/offers/OffersDataManager.h"
#include "support/PlayerRanks.h"

namespace {

using EconomyTest::Reload;

// Gives a pool as pairs of row id and weight, in the pool's own order. An id without a pool comes
// back as an empty vector, so a test that has to see the null itself asks the manager directly, as
// is done for P_Other.
std::vector<std::pair<std::string, int>> Pool(const char* id) {
    std::vector<std::pair<std::string, int>> out;
    if (const auto* list = GrabBagPoolDataManager::Instance().GetPoolDataListByWeightID(id)) {
        for (const auto& e : *list) {
            out.emplace_back(e.data->ID(), e.weight);
        }
    }
    return out;
}

// Counts lines, not occurrences: a line that holds the text twice adds 1.
int CountContaining(const std::vector<Engine::LogCapture::Line>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines) {
        n += l.message.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Loads a pool table and a bag table whose rows mix good and bad values. Tests that need other
// rows reload the shared tables themselves, which replaces these.
class GrabBagTables : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        // The capture has to exist before the pools load, since the errors are logged during that
        // load. It ends with SetUp, so its lines are copied into poolLog for the tests.
        Engine::LogCapture capture;
        Reload(GrabBagPoolDataManager::Instance(), std::string(R"([
          {"ItemID": "SoftCurrency:500", "P_Coins": 10, "P_Gems": 0, "SoftCurrencyLow": 2},
          {"ItemID": "Poster_A", "P_Posters": "4", "P_Gems": "x"},
          {"ItemID": "Poster_A", "P_Coins": 7},
          {"ItemID": "Poster_A", "P_Other": 7},
          {"ItemID": "HardCurrency:lots", "P_Gems": 5},
          {"ItemID": "HardCurrency:50", "P_Gems": 3}])"));
        poolLog = capture.lines;
        // GB_Gems names BagPool_3 before BagPool_1, so key order and number order give different
        // pool lists. GB_Unknown is priced in a currency that has no row, and GB_Later starts far
        // in the future.
        Reload(GrabBagDataManager::Instance(), std::string(R"([
          {"BagID": "GB_Gems", "BagCost": "HardCurrency:250", "BagStock": "3", "ShowInStore": "true",
           "BagPool_3": "P_Posters", "BagPool_1": "P_Coins", "BagPool_2": "", "BagTexture": "gem",
           "BagTextureOpen": "", "PullCount_1": 1, "PullCount_2": 0, "PullCount_3": 3},
          {"BagID": "GB_Token", "BagCost": "Bag_1", "ShowInStore": "true", "PullCount_2": 2, "PullCount_3": 5,
           "BagPool_1": "P_Gems"},
          {"BagID": "GB_Free", "BagCost": ""},
          {"BagID": "GB_Unknown", "BagCost": "NoSuchCoin:9", "Start": "01/01/2000 00:00:00", "ShowInStore": "true"},
          {"BagID": "GB_Later", "Start": "01/01/2999 00:00:00", "ShowInStore": "true"}])"));
    }
    // Returns the table's own row, not a snapshot: what a server offer writes to a bag is seen by
    // the next call.
    GrabBagData* Bag(const char* id) { return GrabBagDataManager::Instance().GetData(id, true); }

    // Covers the pool load in SetUp only. A test that reloads the pools needs a capture of its
    // own.
    std::vector<Engine::LogCapture::Line> poolLog;
};

TEST_F(GrabBagTables, BagRowsReadPricePullRangeAndPoolsInTheRowsKeyOrder) {
    struct Case {
        const char* id;
        const char* currency; // "" for none
        int cost, pullMin, pullMax;
    };
    // GB_Gems has pull counts 1, 0 and 3 and gives the range 1 to 3, so the 0 is passed over and
    // does not become the minimum. GB_Token's cost "Bag_1" has no amount and reads as 1.
    // GB_Unknown keeps its cost of 9 although its currency is not found.
    for (const Case& c : {Case{"GB_Gems", "HardCurrency", 250, 1, 3}, Case{"GB_Token", "Bag_1", 1, 2, 5},
                          Case{"GB_Free", "", 0, 0, 0}, Case{"GB_Unknown", "", 9, 0, 0}}) {
        SCOPED_TRACE(c.id);
        GrabBagData* bag = Bag(c.id);
        ASSERT_NE(bag, nullptr);
        // A bag without a currency holds a null pointer, which is turned into "" here to match the
        // table of cases.
        EXPECT_EQ(bag->Curency ? bag->Curency->ID() : std::string(), c.currency);
        EXPECT_EQ(bag->Cost, c.cost);
        EXPECT_EQ(bag->PullCountMin, c.pullMin);
        EXPECT_EQ(bag->PullCountMax, c.pullMax);
    }
    EXPECT_EQ(Bag("GB_Gems")->BagPoolIDs, (std::vector<std::string>{"P_Posters", "P_Coins"}))
        << "pools follow the row's key order and an empty pool is skipped";
    EXPECT_EQ(Bag("GB_Gems")->StockLimit, 3);
    EXPECT_FALSE(Bag("GB_Gems")->HasUnlimitedStock());
    // GB_Token's row has no BagStock at all, and that counts as unlimited.
    EXPECT_TRUE(Bag("GB_Token")->HasUnlimitedStock());
    EXPECT_EQ(Bag("GB_Gems")->BagTexture, "UI/GrabBags/gem");
    // The folder is put in front of a texture name only when there is one. An empty name stays
    // empty and does not become a bare folder path.
    EXPECT_EQ(Bag("GB_Gems")->BagTextureOpen, "");
    EXPECT_TRUE(Bag("GB_Free")->IsPerpetual()) << "no start and no end";
    EXPECT_FALSE(Bag("GB_Unknown")->IsPerpetual()) << "a start in the past and no end";
    // The lookup goes by the currency a bag costs, not by bag id. Comparing pointers shows that it
    // returns the table's row itself.
    EXPECT_EQ(GrabBagDataManager::Instance().GetGrabBagDataByCurrency("Bag_1"), Bag("GB_Token"));
}

TEST_F(GrabBagTables, PoolRowsJoinPoolsByColumnAndRepeatedItemsOrBadAmountsAreReportedNotJoined) {
    EXPECT_EQ(Pool("P_Coins"), (std::vector<std::pair<std::string, int>>{{"SoftCurrency:500", 10}}))
        << "the later row of Poster_A joins no pool";
    // A pool's id is the column name as it stands; it needs no P_ prefix.
    EXPECT_EQ(Pool("SoftCurrencyLow"), (std::vector<std::pair<std::string, int>>{{"SoftCurrency:500", 2}}));
    EXPECT_EQ(Pool("P_Posters"), (std::vector<std::pair<std::string, int>>{{"Poster_A", 4}}));
    // Four rows have a value in this column: 0, "x", 5 and 3. The 5 belongs to
    // "HardCurrency:lots", whose amount cannot be read, so only the last row joins.
    EXPECT_EQ(Pool("P_Gems"), (std::vector<std::pair<std::string, int>>{{"HardCurrency:50", 3}}))
        << "a weight of 0 or no number is skipped; an amount that is no integer keeps the item out";
    // P_Other appears only in a repeated Poster_A row, so the pool never comes into being and the
    // lookup gives null, not an empty list.
    EXPECT_EQ(GrabBagPoolDataManager::Instance().GetPoolDataListByWeightID("P_Other"), nullptr);
    // Rows are counted from 0 in these messages, so row 2 is the third one in the table, the first
    // repeat of Poster_A.
    EXPECT_EQ(CountContaining(poolLog, "DATA ERROR: db_BagPools.json row 2 (Poster_A)"), 1);
    EXPECT_EQ(CountContaining(poolLog, "DATA ERROR: db_BagPools.json row 3 (Poster_A)"), 1);
    EXPECT_EQ(CountContaining(poolLog, "HardCurrency:lots"), 1);
}

TEST_F(GrabBagTables, APoolColumnsValueBecomesAWholeWeightOrKeepsTheRowOut) {
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 0.5 gives 0, which joins
    // nothing. 2147483647 is the largest int and is kept, while one more is refused. The larger
    // values guard against cutting to 32 bits: 4294967306 would turn into a believable 10 and
    // -4294967290 into 6.
    const struct Case {
        const char* value;
        int weight; // 0: the row joins no pool
    } cases[] = {
        {"2.5", 2},        {"3.5", 4},         {"2.4", 2},
        {"1.6", 2},        {"0.5", 0},         {"true", 1},
        {"false", 0},      {"\"7\"", 7},       {"2147483647", 2147483647},
        {"2147483648", 0}, {"4294967306", 0},  {"18446744073709551615", 0},
        {"1e300", 0},      {"-4294967290", 0}, {"null", 0},
    };
    for (const Case& c : cases) {
        // The value is pasted in as raw JSON, so the quoted 7 arrives as text and true as a
        // boolean. Each reload replaces the table, so no case sees the row of the one before.
        Reload(GrabBagPoolDataManager::Instance(),
               std::string(R"([{"ItemID": "HardCurrency:50", "P_W": )") + c.value + "}]");
        const auto expected = c.weight
                                  ? std::vector<std::pair<std::string, int>>{{"HardCurrency:50", c.weight}}
                                  : std::vector<std::pair<std::string, int>>{};
        EXPECT_EQ(Pool("P_W"), expected) << c.value;
    }
}

TEST(GrabBagReplies, ANumberArrivesAsAWholeNumberOrTextAndAFractionRoundsHalfToEven) {
    // An amount that cannot be used reads as 0 and the entry is still built: 3e10 does not fit an
    // int, and "x" is no number. Negative amounts are kept, with -1.5 rounding to the even -2.
    const struct Case {
        const char* amount;
        int read;
    } cases[] = {{"2.5", 2},  {"3.5", 4},  {"-1.5", -2}, {"2.7", 3}, {"\"7\"", 7},
                 {"true", 1}, {"3e10", 0}, {"\"x\"", 0}, {"null", 0}};
    for (const Case& c : cases) {
        const Engine::Json::Value parsed = Engine::Json::Parse(
            std::string(R"({"bag_id": "GB", "item_id": "SoftCurrency", "amount": )") + c.amount + "}");
        EXPECT_EQ(GrabBagOpenData(parsed.as_object()).amount, c.read) << c.amount;
    }
}

// Adds a fresh manager to the loaded tables. Most tests hand it offers directly through
// OnRequestBagsComplete, with no server involved, and then read its list back through Listed.
class GrabBagOffers : public GrabBagTables {
protected:
    void SetUp() override {
        // The tables load first because offers are matched against their rows: an offer for a bag
        // without a row is not listed.
        GrabBagTables::SetUp();
        Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
        GrabBagManager::Instance() = GrabBagManager();
    }
    void TearDown() override {
        GrabBagManager::Instance() = GrabBagManager();
        // The badge test installs hooks that refer to its local variables. They have to be gone
        // before another test can trigger them.
        OffersDataManager::ResetHooks();
    }

    // The parsed JSON is a temporary that ends with this statement, so the offer must take what it
    // needs while it is being constructed.
    static std::shared_ptr<GrabBagPurchasableData> Offer(const std::string& json) {
        return std::make_shared<GrabBagPurchasableData>(Engine::Json::Parse(json).as_object());
    }
    // Keeps the order of the manager's list, so comparing the result checks the order of the
    // offers as well as which ones are there.
    std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        for (const auto& [id, bag] : GrabBagManager::Instance().purchaseableGrabBags) {
            ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(GrabBagOffers, TheFilterAndTheStockDecideWhichOffersAreListed) {
    using F = GrabBagManager::RequestBagsFilter;
    // GB_Gems has a limit of 3 in its row and nothing left, so it drops out. GB_Free and GB_Token
    // also have 0 left but are unlimited, one by the server's limit of 0 and the other by its row.
    // GB_Nowhere has stock but no row in the bag table.
    const std::vector<std::shared_ptr<GrabBagPurchasableData>> reply = {
        Offer(R"({"bag_id": "GB_Gems", "remaining_stock": 0})"),
        Offer(R"({"bag_id": "GB_Free", "remaining_stock": 0, "stock_limit": 0})"),
        Offer(R"({"bag_id": "GB_Token", "remaining_stock": 0, "is_token": true})"),
        Offer(R"({"bag_id": "GB_Nowhere", "remaining_stock": 4})"),
        Offer(R"({"bag_id": "GB_Unknown", "remaining_stock": 2})")};
    struct Case {
        int filter;
        std::vector<std::string> listed;
    };
    // The same reply is replayed under each filter on one manager, so every call must rebuild the
    // list. If it merely added to it, GB_Token from the first case would still show in the second.
    // GB_Free has no price and falls under Currency.
    for (const Case& c : {Case{F::Currency | F::Token, {"GB_Free", "GB_Token", "GB_Unknown"}},
                          Case{F::Currency, {"GB_Free", "GB_Unknown"}}, Case{F::Token, {"GB_Token"}},
                          Case{F::None, {}}}) {
        SCOPED_TRACE(c.filter);
        auto& manager = GrabBagManager::Instance();
        manager.mCurFilter = F(c.filter);
        Engine::LogCapture capture;
        manager.OnRequestBagsComplete(reply);
        EXPECT_EQ(Listed(), c.listed);
        // The token map is keyed by the currency a bag costs, here Bag_1, not by bag id. It is
        // emptied along with the list when the filter leaves tokens out.
        EXPECT_EQ(manager.tokenGrabBags.count("Bag_1"), (c.filter & F::Token) ? 1u : 0u);
    }
}

// Readers that take "the" bag on offer take the reply's first, so the list keeps the reply's order.
TEST_F(GrabBagOffers, TheOffersKeepTheRepliesOrder) {
    auto& manager = GrabBagManager::Instance();
    // The filter stays at a fresh manager's default, which lets these bags through. The second
    // GB_Unknown entry, with 5 left, neither moves the first one nor changes its stock of 2.
    manager.OnRequestBagsComplete(
        {Offer(R"({"bag_id": "GB_Unknown", "remaining_stock": 2})"),
         Offer(R"({"bag_id": "GB_Gems", "remaining_stock": 1})"),
         Offer(R"({"bag_id": "GB_Unknown", "remaining_stock": 5})"),
         Offer(R"({"bag_id": "GB_Free", "remaining_stock": 0, "stock_limit": 0})")});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"GB_Unknown", "GB_Gems", "GB_Free"}));
    EXPECT_EQ(manager.GetPurchasable("GB_Unknown")->StockRemaining, 2)
        << "a repeated bag keeps its first entry";
    // The last Gems bag bought: the others keep their places.
    manager.UpdateGrabBag("GB_Gems", 0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"GB_Unknown", "GB_Free"}));
    // The same two bags come back in the opposite order, so the check below fails if a new reply
    // is merged into the old list instead of replacing it.
    manager.OnRequestBagsComplete({Offer(R"({"bag_id": "GB_Free", "remaining_stock": 0, "stock_limit": 0})"),
                                   Offer(R"({"bag_id": "GB_Unknown", "remaining_stock": 2})")});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"GB_Free", "GB_Unknown"}));
}

TEST_F(GrabBagOffers, StockNeverGoesBelowZeroAndOnlyALimitedBagLeavesWhenItRunsOut) {
    auto& manager = GrabBagManager::Instance();
    manager.OnRequestBagsComplete({Offer(R"({"bag_id": "GB_Gems", "remaining_stock": 1})"),
                                   Offer(R"({"bag_id": "GB_Free", "remaining_stock": -2, "stock_limit": 0})")});
    ASSERT_NE(manager.GetPurchasable("GB_Free"), nullptr);
    EXPECT_EQ(manager.GetPurchasable("GB_Free")->StockRemaining, 0) << "the server's -2 is shown as none left";
    // The new stock of -4 is held at 0, and 0 does not remove the bag because the server gave it a
    // limit of 0, which means no limit.
    manager.UpdateGrabBag("GB_Free", -4);
    ASSERT_NE(manager.GetPurchasable("GB_Free"), nullptr) << "an unlimited bag stays";
    EXPECT_EQ(manager.GetPurchasable("GB_Free")->StockRemaining, 0);
    // The number is the new stock, not a change to it: 1 followed by an update of 2 gives 2, not
    // 3.
    manager.UpdateGrabBag("GB_Gems", 2);
    EXPECT_EQ(manager.GetPurchasable("GB_Gems")->StockRemaining, 2);
    GrabBagOpenData last(Engine::Json::Parse(R"({"bag_id": "GB_Gems", "remaining_stock": 0})").as_object());
    // An open reply carries the remaining stock too. Here it is 0 for a bag with a limit of 3, so
    // the offer is removed without a new bag list being requested.
    manager.OnRequestBagOpenComplete({std::make_shared<GrabBagOpenData>(last)});
    EXPECT_FALSE(manager.IsPurchasable("GB_Gems")) << "the last bag of a limited bag was opened";
    EXPECT_FALSE(Bag("GB_Gems")->IsActive());
    // Both bags have nothing left at this point, and the limit is what tells them apart: the
    // unlimited one stays active.
    EXPECT_TRUE(Bag("GB_Free")->IsActive());
    EXPECT_FALSE(Bag("GB_Gems")->IsClaimable()) << "a gem bag is never a claimable token bag";
}

TEST_F(GrabBagOffers, TheServersWindowAndLimitOverwriteTheRowAndTheLocalListFollowsTheClock) {
    auto& manager = GrabBagManager::Instance();
    // The row of GB_Later starts in 2999 and sets no stock. The offer brings a start in 2001 and a
    // limit of 6, and both are written into the row.
    manager.OnRequestBagsComplete({Offer(R"({"bag_id": "GB_Later", "remaining_stock": 2, "stock_limit": 6,
                                            "start": "01/01/2001 00:00:00"})")});
    EXPECT_EQ(Bag("GB_Later")->StockLimit, 6);
    EXPECT_TRUE(Bag("GB_Later")->IsActive()) << "the server's start replaced the row's";
    std::vector<std::string> local;
    // This list is built from the bag table, not from the reply, so it holds four bags although
    // the server offered one. They come in table order, and GB_Later is among them now that its
    // start lies in the past.
    for (GrabBagData* row : manager.GetCurrentGrabBagsLocal()) {
        local.push_back(row->ID());
    }
    EXPECT_EQ(local, (std::vector<std::string>{"GB_Gems", "GB_Token", "GB_Unknown", "GB_Later"}))
        << "GB_Free is not shown in the store";
}

TEST_F(GrabBagOffers, TheBusRepliesReachTheOfferListAndAnOpenReplySetsTheStockOfTheBagItNames) {
    auto& manager = GrabBagManager::Instance();
    manager.Listen(*bus);
    manager.Listen(*bus);
    // Each bag travels as a JSON object inside a string, hence the escaped quotes, so the handler
    // has to parse every entry a second time.
    Dispatch(
        R"([[6505, 0, ["{\"bag_id\": \"GB_Gems\", \"remaining_stock\": 2}", "{\"bag_id\": \"GB_Token\", \"remaining_stock\": 4, \"is_token\": true}", "{\"bag_id\": \"\", \"remaining_stock\": 1}"]]])");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"GB_Gems", "GB_Token"})) << "an empty bag id is skipped";
    // The reply's last item names the bag whose stock it reports, whichever bag was asked for.
    Dispatch(
        R"([[6500, 0, ["{\"bag_id\": \"GB_Gems\", \"item_id\": \"SoftCurrency:5\", \"remaining_stock\": 1}", "{\"bag_id\": \"GB_Token\", \"item_id\": \"SoftCurrency:5\", \"remaining_stock\": 3}"]]])");
    // The first item of the reply gave 1 for GB_Gems, yet its stock is still 2: the number is
    // taken from the last item alone, which names GB_Token.
    ASSERT_TRUE(manager.IsPurchasable("GB_Gems"));
    EXPECT_EQ(manager.GetPurchasable("GB_Gems")->StockRemaining, 2);
    ASSERT_TRUE(manager.IsPurchasable("GB_Token"));
    EXPECT_EQ(manager.GetPurchasable("GB_Token")->StockRemaining, 3)
        << "listened to once, however often asked";
    // Now GB_Gems is named by the last item, being the only one, so this time its stock does go
    // from 2 to 1.
    Dispatch(R"([[6500, 0, ["{\"bag_id\": \"GB_Gems\", \"item_id\": \"SoftCurrency:5\", \"remaining_stock\": 1}"]]])");
    EXPECT_EQ(manager.GetPurchasable("GB_Gems")->StockRemaining, 1);
    // This reply has a negative result and an empty item list. There is no last item to read a
    // stock from, and the handler has to cope with that.
    Dispatch(R"([[6500, -5000, [], {}, ["SoftCurrency"]]])");
    EXPECT_EQ(manager.GetPurchasable("GB_Gems")->StockRemaining, 1) << "a full storage opens nothing";
}

TEST_F(GrabBagOffers, TheStoreBadgeCountsTokenBagsThePlayerCanOpenAndFollowsEveryBagList) {
    auto& hooks = OffersDataManager::GetHooks();
    // The hooks stand in for the store's state and give a base count of 2, so the expected badge
    // is 2 plus the number of token bags that can be opened.
    hooks.storeUnlocked = [] { return true; };
    hooks.badgeCounter = [] { return 2; };
    // No count can be -1, so a list that fails to refresh the badge shows up as -1. The loop sets
    // it again before each case for the same reason.
    int badge = -1;
    hooks.showBadge = [&badge](int n) { badge = n; };
    auto& manager = GrabBagManager::Instance();
    const auto reply = std::vector{Offer(R"({"bag_id": "GB_Token", "remaining_stock": 0, "is_token": true})"),
                                   Offer(R"({"bag_id": "GB_Gems", "remaining_stock": 3})")};
    struct Case {
        int tokens;
        int badge;
    };
    // GB_Token costs one Bag_1. With none held the badge stays at 2, and with one it is 2 + 1 = 3.
    // The 1000 HardCurrency would pay for GB_Gems at 250, so its absence from the count is not for
    // lack of money.
    for (const Case& c : {Case{0, 2}, Case{1, 3}}) {
        SCOPED_TRACE(c.tokens);
        Res().SetCurrencyInventory({{"Bag_1", c.tokens}, {"HardCurrency", 1000}});
        badge = -1;
        manager.OnRequestBagsComplete(reply);
        EXPECT_EQ(badge, c.badge) << "the bag list refreshes the badge; a gem bag is never counted";
        EXPECT_EQ(OffersDataManager::Instance().GetOfferBadgeCount(), c.badge);
    }
    // The last case left the player holding one Bag_1, so the drop from 3 to 2 comes from the
    // filter alone.
    manager.mCurFilter = GrabBagManager::Currency;
    manager.OnRequestBagsComplete(reply);
    EXPECT_EQ(badge, 2) << "a token bag no longer on offer is not counted";
}

TEST_F(GrabBagOffers, ABuyWithoutASessionOrABagAnswersFalseAndSendsNothing) {
    // Starts as true so that false can only come from the callback. No frame is stepped in this
    // test, so the answer has to arrive before the call returns.
    bool answered = true;
    // The count is compared with its earlier value, not with 0, so requests already pending do not
    // matter.
    const int before = Engine::Http::PendingCount();
    GrabBagManager::Instance().RequestGrabBagBuyOpen("GB_Gems", 1, true, [&](bool ok) { answered = ok; }, true);
    EXPECT_FALSE(answered);
    EXPECT_EQ(Engine::Http::PendingCount(), before);
    EXPECT_FALSE(bus->IsBlocked());
}

// A bag whose pools give one kind of reward only, of a kind whose menu is locked, is not listed;
// a bag that mixes in another kind is. An item that names nothing is no kind.
TEST_F(GrabBagOffers, ABagOfOneKindIsHiddenWhileItsMenuIsLockedAndAMixedBagIsShown) {
    std::string currencies = EconomyTest::kCurrencies;
    // The last bracket of the shared currency list is replaced by three more rows and a new
    // bracket. The existing currencies stay, and each added one has a different category.
    currencies.replace(currencies.rfind(']'), 1,
                       R"(, {"CurrencyID": "C_Cons", "CurrencyCategory": "Consumable"},
        {"CurrencyID": "C_Move", "CurrencyCategory": "AbilityToken"}, {"CurrencyID": "C_Gear", "CurrencyCategory": "Gear"}])");
    Reload(CurrencyDataManager::Instance(), currencies);
    Reload(GrabBagPoolDataManager::Instance(), std::string(R"([
      {"ItemID": "C_Cons:2", "P_Cons": 1}, {"ItemID": "C_Cons:5", "P_Cons": 1}, {"ItemID": "Nothing", "P_Cons": 1},
      {"ItemID": "C_Move:1", "P_Move": 1}, {"ItemID": "C_Gear:1", "P_Gear": 1}, {"ItemID": "W_1", "P_Parts": 1},
      {"ItemID": "Poster_A", "P_Poster": 1}])"));
    Reload(GrabBagDataManager::Instance(), std::string(R"([
      {"BagID": "GB_Cons", "BagCost": "HardCurrency:1", "BagPool_1": "P_Cons"},
      {"BagID": "GB_ConsMix", "BagCost": "HardCurrency:1", "BagPool_1": "P_Cons", "BagPool_2": "P_Poster"},
      {"BagID": "GB_Move", "BagCost": "HardCurrency:1", "BagPool_1": "P_Move"},
      {"BagID": "GB_Gear", "BagCost": "HardCurrency:1", "BagPool_1": "P_Gear"},
      {"BagID": "GB_Parts", "BagCost": "HardCurrency:1", "BagPool_1": "P_Parts"},
      {"BagID": "GB_PartsMix", "BagCost": "HardCurrency:1", "BagPool_1": "P_Parts", "BagPool_2": "P_Poster"}])"));
    using Kind = GrabBagInfo::RewardType;
    // P_Cons has three rows but adds one kind: the two C_Cons amounts are the same kind, and
    // "Nothing" matches no table. Only currencies carry a category; the poster's is left empty.
    EXPECT_EQ(GrabBagInfo::GetRewardTypes(Bag("GB_ConsMix")),
              (std::vector<Kind>{{InventoryItemType::Currency, CurrencyCategoryEnum::Consumable},
                                 {InventoryItemType::Poster, std::nullopt}}));
    EXPECT_EQ(GrabBagInfo::GetRewardTypes(Bag("GB_Parts")),
              (std::vector<Kind>{{InventoryItemType::Weapon, std::nullopt}}));
    // A missing bag gives an empty list, so callers need no null check of their own.
    EXPECT_TRUE(GrabBagInfo::GetRewardTypes(nullptr).empty());

    // Rank 1 unlocks nothing, and rank 2 unlocks all the menus these bags depend on.
    Reload(PlayerRankRewardsDataManager::Instance(),
           std::string(
               R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Consumables, Moves, Gear, Roster_Weapons"}])"));
    // The rank is written into this object inside the loop, so it has to exist first.
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    std::vector<std::shared_ptr<GrabBagPurchasableData>> reply;
    for (const char* id : {"GB_Cons", "GB_ConsMix", "GB_Move", "GB_Gear", "GB_Parts", "GB_PartsMix"}) {
        // Every offer has one bag left, so stock can't be the reason one is missing from the list.
        reply.push_back(Offer(std::string(R"({"bag_id": ")") + id + R"(", "remaining_stock": 1})"));
    }
    struct Case {
        int rank;
        std::vector<std::string> listed;
    };
    // At rank 1 the four bags of a single kind disappear and the two mixed ones stay. The same
    // reply at rank 2 lists all six, so nothing from the earlier hiding may stick.
    for (const Case& c :
         {Case{1, {"GB_ConsMix", "GB_PartsMix"}},
          Case{2, {"GB_Cons", "GB_ConsMix", "GB_Move", "GB_Gear", "GB_Parts", "GB_PartsMix"}}}) {
        SCOPED_TRACE(c.rank);
        PlayerRanks::Set(*holder->SaveData.PlayerData, c.rank);
        GrabBagManager::Instance().OnRequestBagsComplete(reply);
        EXPECT_EQ(Listed(), c.listed);
    }
    // The rank table is shared and was filled by this test. Left loaded, its unlock rows would go
    // on deciding which bags later tests see.
    PlayerRankRewardsDataManager::Instance().Unload();
}

TEST_F(GrabBagTables, DisplayGroupsGatherItemsAcrossPoolsByTypeAndSortThemByWorth) {
    using T = GrabBagInfo::PoolItemType;
    Engine::LogCapture capture;
    Reload(GrabBagPoolDataManager::Instance(), std::string(R"([
      {"ItemID": "SoftCurrency:500", "A": 10},
      {"ItemID": "Poster_A", "A": 1},
      {"ItemID": "Shard_A:5", "A": 1},
      {"ItemID": "HealthPack", "A": 1},
      {"ItemID": "SoftCurrency:100", "B": 3},
      {"ItemID": "Shard_A:2", "B": 1},
      {"ItemID": "Skin_A", "B": 1},
      {"ItemID": "Dual", "B": 1},
      {"ItemID": "Nothing", "B": 1},
      {"ItemID": "W_1", "C": 2}])"));
    // BagPool_4 names a pool that no row joins. Building the groups has to pass over it and still
    // return the items of the other three.
    Reload(GrabBagDataManager::Instance(),
           std::string(R"([{"BagID": "GB_Mix", "BagPool_1": "A", "BagPool_2": "B", "BagPool_3": "C", "BagPool_4": "Z"}])"));
    struct Group {
        T type;
        std::vector<std::string> items;
        bool operator==(const Group&) const = default;
    };
    // Reduces the generated groups to type and row ids, which is all the comparisons need. Each
    // call builds the groups again and so reads the pools again.
    auto groups = [](int limited) {
        std::vector<Group> out;
        for (const auto& g : GrabBagInfo::GeneratePool(GrabBagDataManager::Instance().GetData("GB_Mix", true), limited)) {
            Group group{g.type(), {}};
            for (const auto& item : g.items) {
                group.items.push_back(item.grabBagPool->ID());
            }
            out.push_back(group);
        }
        return out;
    };
    // SoftCurrency:500 comes from pool A and SoftCurrency:100 from pool B, yet they share one
    // group with the smaller amount first. Shard_A and HealthPack have the same type but are
    // different currencies, so each gets its own group.
    const std::vector<Group> all = {{T::CurrencySoft, {"SoftCurrency:100", "SoftCurrency:500"}},
                                    {T::PosterWrestler, {"Poster_A"}},
                                    {T::Currency, {"Shard_A:2", "Shard_A:5"}},
                                    {T::Currency, {"HealthPack"}},
                                    {T::Skin, {"Skin_A"}},
                                    {T::Weapon, {"W_1"}}};
    EXPECT_EQ(groups(-1), all) << "an old poster without a racer and an unknown item are left out";
    EXPECT_EQ(groups(9), all);
    // The limit counts pools, not items or groups: 1 keeps what pool A holds, 0 keeps nothing, and
    // both -1 and a number above the pool count keep everything.
    EXPECT_EQ(groups(1), (std::vector<Group>{{T::CurrencySoft, {"SoftCurrency:500"}},
                                             {T::PosterWrestler, {"Poster_A"}},
                                             {T::Currency, {"Shard_A:5"}},
                                             {T::Currency, {"HealthPack"}}}));
    EXPECT_TRUE(groups(0).empty());
    // Dual sits in pool B, which is read for the limits -1 and 9 but not for 1 or 0. That makes
    // two messages from four builds.
    EXPECT_EQ(CountContaining(capture.lines, "grabbag pool data Dual contain TP poster"), 2) << "once for each build that reads the pool";
}

// A pool row's item comes from the first of the poster, currency, skin and weapon tables that holds
// its id (the amount is not part of it); the mystery card of a group is the row named after its
// type, and the soft and hard currency cards carry the currency's own name.
TEST_F(GrabBagTables, APoolRowsItemAndAGroupsMysteryCardComeFromTheirTables) {
    using T = GrabBagInfo::PoolItemType;
    Reload(GrabBagPoolDataManager::Instance(), std::string(R"([
      {"ItemID": "SoftCurrency:500", "A": 1},
      {"ItemID": "Poster_A", "A": 1},
      {"ItemID": "Dual", "A": 1},
      {"ItemID": "Skin_A", "A": 1},
      {"ItemID": "W_1", "A": 1},
      {"ItemID": "Nothing", "A": 1},
      {"ItemID": ":5", "A": 1}])"));
    struct Case {
        const char* row;
        InventoryItemType type;
        const char* id; // nullptr: no item
    };
    // The part after the colon is cut off before the search, so "SoftCurrency:500" finds
    // SoftCurrency. For ":5" an empty id is left, which gives no item, just like an unknown one.
    for (const Case& c :
         {Case{"SoftCurrency:500", InventoryItemType::Currency, "SoftCurrency"},
          Case{"Poster_A", InventoryItemType::Poster, "Poster_A"},
          Case{"Dual", InventoryItemType::Poster, "Dual"}, Case{"Skin_A", InventoryItemType::Skin, "Skin_A"},
          Case{"W_1", InventoryItemType::Weapon, "W_1"}, Case{"Nothing", InventoryItemType::Empty, nullptr},
          Case{":5", InventoryItemType::Empty, nullptr}}) {
        SCOPED_TRACE(c.row);
        // The row itself is looked up by its full id, amount included; only the item search drops
        // the amount.
        const GrabBagPoolData* row = GrabBagPoolDataManager::Instance().GetData(c.row, true);
        ASSERT_NE(row, nullptr);
        const auto item = row->GenerateInventoryItem();
        // A row without an item gives a null pointer, not an item of type Empty, so the type
        // column is not checked for these cases.
        if (!c.id) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ItemType, c.type);
        EXPECT_EQ(item->GetItemID(), c.id);
    }

    Reload(GrabBagMysteryDataManager::Instance(), std::string(R"([
      {"ID": "Skin", "TextureName": "Skins", "Title": "Outfits"},
      {"ID": "CurrencySoft", "TextureName": "Coins", "Title": "Money"}])"));
    auto& cards = GrabBagMysteryDataManager::Instance();
    const GrabBagMysteryData* skin = cards.GetMysteryData(T::Skin);
    ASSERT_NE(skin, nullptr);
    // The table adds the sprite folder to the name from the row, so callers get a complete path.
    EXPECT_EQ(skin->TextureName, "UI/GrabBagMysterySprites/Skins");
    EXPECT_EQ(skin->Title, "Outfits");
    const GrabBagMysteryData* coins = cards.GetMysteryData(T::CurrencySoft);
    ASSERT_NE(coins, nullptr);
    // The row's own title is "Money", and the currency's name replaces it. The Skin card above has
    // no such source and keeps its title.
    EXPECT_EQ(coins->Title, CurrencyDataManager::Instance().GetData("SoftCurrency", true)->CurrencyName());
    EXPECT_EQ(cards.GetMysteryData(T::Weapon), nullptr) << "no row of that type";
    EXPECT_EQ(cards.GetMysteryData(T::Invalid), nullptr);
    // The display group's card is that same row.
    Reload(GrabBagDataManager::Instance(), std::string(R"([{"BagID": "GB_Skin", "BagPool_1": "A"}])"));
    // Without this flag the loop would pass just as well if no skin group were built at all.
    bool sawSkin = false;
    for (const auto& group :
         GrabBagInfo::GeneratePool(GrabBagDataManager::Instance().GetData("GB_Skin", true), -1)) {
        if (group.type() == T::Skin) {
            sawSkin = true;
            const auto card = group.MysteryData();
            ASSERT_NE(card, nullptr);
            // The titles are compared, not the pointers, because a group hands out a copy of the
            // row.
            EXPECT_EQ(card->Title, "Outfits");
        }
    }
    EXPECT_TRUE(sawSkin);
    // The cards are a shared table that was loaded by this test, so they are dropped again here.
    cards.Unload();
}

// Items of equal worth follow the collation order of their ids (case set aside first), and each
// keeps the item its row names.
TEST_F(GrabBagTables, ItemsOfEqualWorthSortByTheCollationOrderOfTheirIds) {
    // All three posters in the pool below unlock the same B_1, which makes them equal in worth and
    // leaves the id to decide the order.
    Reload(PosterDataManager::Instance(), std::string(R"([
      {"PosterID": "Poster_A", "WrestlerToUnlock": "A_2"}, {"PosterID": "beta", "WrestlerToUnlock": "B_1"},
      {"PosterID": "Alpha", "WrestlerToUnlock": "B_1"}, {"PosterID": "Cyan", "WrestlerToUnlock": "B_1"}])"));
    Reload(GrabBagPoolDataManager::Instance(),
           std::string(
               R"([{"ItemID": "Cyan", "A": 1}, {"ItemID": "beta", "A": 1}, {"ItemID": "Alpha", "A": 1}])"));
    Reload(GrabBagDataManager::Instance(), std::string(R"([{"BagID": "GB_Posters", "BagPool_1": "A"}])"));
    const auto groups = GrabBagInfo::GeneratePool(Bag("GB_Posters"), -1);
    ASSERT_EQ(groups.size(), 1u);
    std::vector<std::string> order;
    for (const auto& item : groups.front().items) {
        order.push_back(item.ItemID());
        ASSERT_TRUE(item.inventory);
        EXPECT_EQ(item.inventory->ItemType, InventoryItemType::Poster);
        // The poster and the inventory item of an entry must move together when the entries are
        // sorted. If only one moved, the popup would show one item and describe another.
        EXPECT_EQ(item.inventory->Poster, item.poster);
    }
    // The pool lists them as Cyan, beta, Alpha. A plain byte comparison would put beta last, since
    // capitals come before small letters; with case set aside it falls between the other two.
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "beta", "Cyan"}));
}

// The card a group shows: a part's or a currency's own, else the mystery row of the group's type,
// a copy the popup may fill in; a skin has no row and no card. Every group but a currency without
// its row, or a token without a tier, can be tapped.
TEST_F(GrabBagTables, EachGroupShowsItsOwnCardOrTheMysteryRowOfItsType) {
    // Only the wrestler poster gets a row here, so any card shown for the other groups has to come
    // from the item itself.
    Reload(GrabBagMysteryDataManager::Instance(),
           std::string(R"([{"ID": "PosterWrestler", "TextureName": "Poster", "Title": "SOME RACER"}])"));
    Reload(GrabBagPoolDataManager::Instance(), std::string(R"([
      {"ItemID": "W_1", "A": 1}, {"ItemID": "Shard_A:2", "A": 1}, {"ItemID": "Poster_A", "A": 1}, {"ItemID": "Skin_A", "A": 1}])"));
    Reload(GrabBagDataManager::Instance(), std::string(R"([{"BagID": "GB_Cards", "BagPool_1": "A"}])"));
    const auto groups = GrabBagInfo::GeneratePool(Bag("GB_Cards"), -1);
    // The groups come in the order of the pool rows, and the indexes below rely on that: part,
    // shard, poster, skin.
    ASSERT_EQ(groups.size(), 4u);
    struct Card {
        std::string texture, title;
        bool operator==(const Card&) const = default;
    };
    // A group without a card becomes an empty optional, so that case can be compared in the same
    // way as the others.
    const auto card = [](const GrabBagInfo::PoolGroup& group) -> std::optional<Card> {
        const auto data = group.MysteryData();
        return data ? std::optional<Card>(Card{data->TextureName, data->Title}) : std::nullopt;
    };
    const WeaponData* part = WeaponDataManager::Instance().GetData("W_1", true);
    ASSERT_NE(part, nullptr);
    const CurrencyData* shard = CurrencyDataManager::Instance().GetData("Shard_A", true);
    // The expected texture and title are read from the part's and the currency's own rows, so the
    // check holds if that test data changes.
    EXPECT_EQ(card(groups[0]), (Card{part->IconPath, part->Name}));
    EXPECT_EQ(card(groups[1]), (Card{shard->IconTexture(), shard->CurrencyName()}));
    EXPECT_EQ(card(groups[2]), (Card{"UI/GrabBagMysterySprites/Poster", "SOME RACER"}));
    EXPECT_EQ(card(groups[3]), std::nullopt) << "no mystery row for a skin";
    // The change is made to a copy that is dropped at once. The next call has to give the title
    // from the table again.
    groups[2].MysteryData()->Title = "changed";
    EXPECT_EQ(card(groups[2])->title, "SOME RACER") << "the table's row stays as it was";
    for (const auto& group : groups) {
        EXPECT_TRUE(group.IsItemClickable());
    }
    // The token is made by hand from the part's item with its type changed. Between the two checks
    // only the tier differs, so the tier is what decides.
    GrabBagInfo::PoolGroup token;
    token.items.push_back(groups[0].items.front());
    token.items.front().type = GrabBagInfo::PoolItemType::Token;
    EXPECT_FALSE(token.IsItemClickable()) << "a token without a tier";
    token.items.front().tokenTier = "2";
    EXPECT_TRUE(token.IsItemClickable());
    // A group with no items must answer too, so the check cannot simply read the first item.
    EXPECT_TRUE(GrabBagInfo::PoolGroup{}.IsItemClickable());
    GrabBagMysteryDataManager::Instance().Unload();
}

} // namespace

