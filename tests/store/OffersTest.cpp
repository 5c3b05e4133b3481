// The offers table: read from its file before the server's list replaces it, which offers are
// active on the server clock, the ordered list with the reason for each offer left out, the timers
// started once with their state posted, the store badge, and the bad rows a server list can carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "game/ServerHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "store/StoreDataManager.h"
#include "store/StoreOfferTile.h"
#include "store/offers/CashContracts.h"
#include "store/offers/OffersDataManager.h"
#include "support/TableRows.h"

namespace {

using Engine::DateTime;

// 2026-12-29 12:00:00.
const DateTime kNow(2026, 12, 29, 12, 0, 0);

// The currencies the gift and bonus rows name.
constexpr const char* kGiftCurrencies = R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
                                            {"CurrencyID": "Gems"}])";

// The offers table is one shared instance, so the fixture swaps its outside calls for lambdas over
// its own fields. Some fields steer an answer (now, segment, storeUnlocked, counter), the others
// record what the table did (posts, badge, pushRestarts, attributePushes). The lambdas read the
// fields at the time of the call, so a test may change segment or storeUnlocked later and the next
// call follows it.
class Offers : public ::testing::Test {
protected:
    Offers() {
        auto& h = OffersDataManager::GetHooks();
        h.now = [this] { return now; };
        // The written return type matters: without it the lambda would return a copy of the
        // vector, and a hook handing out a reference would refer to a temporary that is already
        // gone.
        h.segmentOfferIds = [this]() -> const std::vector<std::string>& { return segment; };
        h.segmentationReady = [] { return true; };
        // By default this answers from the same list as segmentOfferIds, so an offer in the
        // segment is also in a group. A test that needs the two to differ puts in its own hook.
        h.inSegmentGroup = [this](std::string_view id) {
            return std::find(segment.begin(), segment.end(), id) != segment.end();
        };
        // "Pack" is the one package that exists here. A row naming any other, such as "Missing",
        // stands for an offer whose package is not in the store.
        h.packageExists = [](std::string_view id) { return id == "Pack"; };
        h.postState = [this](const std::vector<std::string>& ids, const std::vector<bool>& clicked) {
            posts.push_back({ids, clicked});
        };
        h.storeUnlocked = [this] { return storeUnlocked; };
        h.badgeCounter = [this] { return counter; };
        // The adding and the setting hook write the same field that badgeCounter reads, so the
        // count carries over between calls as a stored counter would.
        h.addToBadgeCounter = [this](int n) { counter += n; };
        h.setBadgeCounter = [this](int n) { counter = n; };
        h.claimableBags = [] { return 0; };
        h.showBadge = [this](int n) { badge = n; };
        h.pushAttributes = [this](const auto&) { ++attributePushes; };
        h.restartAttributePush = [this] { ++pushRestarts; };
    }
    // The table outlives each test while the hooks capture this fixture. The list is emptied
    // first, while the fields the hooks use still exist, and the hooks are reset after that, so no
    // later test calls into a destroyed fixture.
    ~Offers() override {
        OffersDataManager::Instance().SetOffers({});
        OffersDataManager::ResetHooks();
    }

    // Builds a single row outside the table: GetData does not find it and no timer starts for it,
    // so its seen time is just what the JSON or the test gives. The parsed JSON ends with this
    // call, so tests work from what Populate took into the row.
    static OffersData Row(const std::string& json) {
        OffersData row;
        const Engine::Json::Value parsed = Engine::Json::Parse(json);
        row.Populate(&parsed.as_object());
        return row;
    }
    // Takes the whole SetOffers path, which also starts the timers: an active unseen offer in the
    // segment is marked seen at kNow before this returns. A test therefore fills segment before
    // calling it, and needs a SeenTime in the row, or Row instead, when it wants another seen
    // time.
    void Set(const std::string& listJson) {
        OffersDataManager::Instance().SetOffers(Engine::Json::Parse(listJson).as_array());
    }
    // Reads the rows in table order, repeated ids included, where GetData would give just the
    // first row of an id.
    static std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const OffersData* row : OffersDataManager::Instance().GetDatabase()) {
            ids.push_back(row->ID());
        }
        return ids;
    }
    // Asks for the ordered list as ids. The ids passed in are the candidates; the result leaves
    // out the rejected and the repeated ones and is sorted by priority, so it need not follow the
    // order asked for.
    std::vector<std::string> List(const std::vector<std::string>& ids) {
        std::vector<std::string> out;
        for (const OffersData* o : OffersDataManager::Instance().GetOfferList(15, ids)) {
            out.push_back(o->ID());
        }
        return out;
    }
    // Seconds since the start of 1970, the form SeenTime has in a row, with no time zone applied.
    // For kNow this gives 1798545600, and ten minutes earlier gives 1798545000.
    static long long Unix(DateTime t) { return static_cast<long long>((t - DateTime(1970, 1, 1)).TotalSeconds()); }

    // One call of the postState hook. The two lists run side by side: clicked[i] belongs to
    // ids[i].
    struct Post {
        std::vector<std::string> ids;
        std::vector<bool> clicked;
    };
    DateTime now = kNow;
    std::vector<std::string> segment{"A"};
    std::vector<Post> posts;
    bool storeUnlocked = true;
    int counter = 0;
    // Starts at -1, a count no test expects, so a badge shown as 0 can be told from one never
    // shown.
    int badge = -1;
    int pushRestarts = 0;
    int attributePushes = 0;
};

// The file is read like the server's list: missing keys take their defaults, the rows keep the
// file's order and the first row of an id is the one found by it. The server's list then replaces
// the file's rows whole.
TEST_F(Offers, TheTableFileKeepsItsOrderItsFirstRowOfAnIdAndTheDefaultsOfMissingKeys) {
    auto& table = OffersDataManager::Instance();
    const auto& dependencies = table.Dependencies();
    EXPECT_NE(std::find(dependencies.begin(), dependencies.end(), &StoreDataManager::Instance()),
              dependencies.end())
        << "an offer names a store package: the store table loads first";
    // Capturing starts before the reload because the messages checked further down are written
    // while the rows are being read.
    Engine::LogCapture log;
    TableRows::Reload(table, R"([
        {"OffersID": "Bare"},
        {"OffersID": "Dup", "HardCurrencyPackageID": "Pack", "Priority": 1, "OfferType": "cashCONTRACT"},
        {"OffersID": "Dup", "HardCurrencyPackageID": "Pack", "Priority": 2},
        {"OffersID": "Set", "Prefab": "Banner", "IsClicked": false, "ShowInStore": false, "Duration": 30,
         "schedules": [], "SeenTime": )" +
                                 std::to_string(Unix(kNow)) + "}]");
    // Both "Dup" rows stay in the table, yet the lookup by id gives the one with priority 1. A
    // change that dropped repeats, or let the last row win, would fail here or on the priority
    // check.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Bare", "Dup", "Dup", "Set"}));
    ASSERT_TRUE(table.GetData("Dup"));
    EXPECT_EQ(table.GetData("Dup")->_Priority, 1);
    EXPECT_EQ(table.GetData("Dup")->OfferType, OfferTypeEnum::CashContract) << "the type's case is ignored";
    EXPECT_EQ(table.GetData("Missing"), nullptr) << "a missing id is allowed";

    const OffersData* bare = table.GetData("Bare");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Prefab, "UI/Advertisements/");
    EXPECT_EQ(bare->hardCurrencyPackageID, "");
    EXPECT_EQ(bare->EventCarousel_ID, "");
    EXPECT_EQ(bare->stock, 0);
    EXPECT_EQ(bare->stockMax, 0);
    EXPECT_FALSE(bare->showStock);
    EXPECT_TRUE(bare->ShowInStore);
    EXPECT_FALSE(bare->featured);
    EXPECT_TRUE(bare->bonuses.empty());
    EXPECT_TRUE(bare->gifts.empty());
    EXPECT_FALSE(bare->Schedules);
    EXPECT_FALSE(bare->StartDate);
    EXPECT_FALSE(bare->EndDate);
    // The largest int, so an offer without a priority sorts behind those that have one, as the
    // lower number comes first.
    EXPECT_EQ(bare->_Priority, 2147483647);
    EXPECT_EQ(bare->DurationInMin, 0);
    EXPECT_FALSE(bare->LimitedTimeOffer);
    EXPECT_FALSE(bare->NewOffer) << "an offer without \"IsClicked\" counts as clicked";
    EXPECT_FALSE(bare->MagnetOffer);
    EXPECT_FALSE(bare->OfferInteractedDate);
    EXPECT_FALSE(bare->OfferLastPurchaseDate);
    EXPECT_EQ(bare->OfferType, OfferTypeEnum::Standard);
    EXPECT_TRUE(log.Contains("Exception in OfferData.Populate Offer Type Data doesn't exist!"));
    EXPECT_TRUE(log.Contains("Offer data doesn't have a schedules"));

    // "Set" gives the keys that "Bare" leaves out. "IsClicked": false turns into NewOffer true,
    // the opposite sense, and a Duration above zero is what makes the offer a limited-time one.
    const OffersData* set = table.GetData("Set");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Prefab, "UI/Advertisements/Banner");
    EXPECT_TRUE(set->NewOffer);
    EXPECT_FALSE(set->ShowInStore);
    EXPECT_TRUE(set->LimitedTimeOffer);
    // An empty "schedules" list is kept as a list with no entries, which differs from the missing
    // key in "Bare", where Schedules holds nothing at all. Code that reads Schedules has to handle
    // both.
    ASSERT_TRUE(set->Schedules);
    EXPECT_TRUE(set->Schedules->empty());
    ASSERT_TRUE(set->OfferInteractedDate);
    EXPECT_EQ((*set->OfferInteractedDate - kNow).TotalSeconds(), 0) << "the seen time, in Unix seconds";

    Set(R"([{"OffersID": "Server"}])");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Server"}));
    EXPECT_EQ(table.GetData("Bare"), nullptr);
    EXPECT_TRUE(table.IsLoaded()) << "the server's list is the table: a later table load leaves it";
    table.Unload();
}

// The sample table holds the offers the devserver sends, in its order and on the same packages,
// each a package of the sample store: the store shows the same offers before and after the first
// offers reply.
TEST(OfferSamples, TheSampleTableHoldsTheDevserversOffersOnPackagesOfTheSampleStore) {
    const auto read = [](const std::string& path) {
        std::ifstream file(std::string(QUILLFEN_SOURCE_DIR) + "/data/" + path);
        std::stringstream text;
        text << file.rdbuf();
        return Engine::Json::Parse(text.str());
    };
    const Engine::Json::Value offers = read("blueprints/db_Offers.json");
    const Engine::Json::Value store = read("blueprints/db_StoreData.json");
    const Engine::Json::Value reply = read("devserver/offers/get_offers.json");
    // Joins the offer id and its package id into one text per row, so a single comparison of two
    // vectors checks the number of offers, their order and the package of each. A row lacking
    // either key makes at() throw, which fails the test.
    const auto pairs = [](const Engine::Json::Array& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows) {
            out.push_back(Engine::Json::ToText(row.as_object().at("OffersID")) + " " +
                          Engine::Json::ToText(row.as_object().at("HardCurrencyPackageID")));
        }
        return out;
    };
    // The reply's data is a list of messages, and the offers are the third element of the first
    // one. Dispatch further down builds its message in the same shape.
    const Engine::Json::Array& served = reply.as_object().at("data").as_array()[0].as_array()[2].as_array();
    // Two empty lists would compare equal and the loop over the packages would check nothing, so
    // an empty sample file has to fail here.
    ASSERT_FALSE(offers.as_array().empty());
    EXPECT_EQ(pairs(offers.as_array()), pairs(served));
    for (const auto& row : offers.as_array()) {
        const Engine::Json::Value& package = row.as_object().at("HardCurrencyPackageID");
        EXPECT_TRUE(std::any_of(
            store.as_array().begin(), store.as_array().end(),
            [&](const Engine::Json::Value& pack) { return pack.as_object().at("PackageID") == package; }))
            << Engine::Json::ToText(package);
    }
}

// Each case is one row read at 12:00 with its own segment. The id is "A" throughout, so a segment
// of {"A"} means the offer is in it and {} means it is not.
TEST_F(Offers, ActivityFollowsWindowStockSegmentAndPersonalDuration) {
    const long long seen10MinAgo = Unix(kNow.AddMinutes(-10));
    const long long seen40MinAgo = Unix(kNow.AddMinutes(-40));
    struct Case {
        const char* what;
        std::string row;
        std::vector<std::string> segment;
        bool active;
    };
    // Around noon, open runs from 11:00 to 13:00 and ended closed five minutes ago. endsNow closes
    // at exactly 12:00 and still counts as open, while a schedule entry ending at 12:00 is already
    // over, so the two kinds of window treat their end differently.
    const std::string open = R"("StartDate": "12/29/2026 11:00:00", "EndDate": "12/29/2026 13:00:00")";
    const std::string ended = R"("StartDate": "12/29/2026 09:00:00", "EndDate": "12/29/2026 11:55:00")";
    const std::string endsNow = R"("StartDate": "12/29/2026 09:00:00", "EndDate": "12/29/2026 12:00:00")";
    // Seen 10 minutes ago with a duration of 30 leaves 20 minutes; seen 40 minutes ago, the time
    // ran out 10 minutes ago. While that time runs, the offer is active even outside the segment,
    // and once it is over the segment does not bring it back.
    const std::string seen10 = R"(, "Duration": 30, "SeenTime": )" + std::to_string(seen10MinAgo);
    const std::string seen40 = R"(, "Duration": 30, "SeenTime": )" + std::to_string(seen40MinAgo);
    // For a magnet offer the personal duration can outlast the end date. It needs a seen time to
    // count from, so a magnet offer past its end that was never seen is inactive although it is in
    // the segment.
    const std::string magnet = R"(, "Magnet": true)";
    // These dates lie four weeks back, so a case that carries them and is active can owe it to its
    // schedule alone. The weekly entry starts on the 15th at 11:00; two repeats of seven days
    // bring it to the 29th, 11:00 to 13:00, which holds noon.
    const std::string oldDates = R"(, "StartDate": "12/01/2026 00:00:00", "EndDate": "12/01/2026 01:00:00")";
    const Case cases[] = {
        {"in window, in segment", open, {"A"}, true},
        {"in window, not in segment", open, {}, false},
        {"no dates, in segment", "", {"A"}, true},
        {"end equals now is still in window", endsNow, {"A"}, true},
        {"stockMax 0 stock 0 is unlimited", open + R"(, "StockMax": 0, "StockQuantity": 0)", {"A"}, true},
        {"stockMax 5 stock 0 is sold out", open + R"(, "StockMax": 5, "StockQuantity": 0)", {"A"}, false},
        {"limited, seen 10 min ago of 30, not in segment", open + seen10, {}, true},
        {"limited, seen 40 min ago of 30, in segment", open + seen40, {"A"}, false},
        {"limited, window ended", ended + seen10, {"A"}, false},
        {"magnet past its end within duration", ended + magnet + seen10, {}, true},
        {"magnet past its end, duration over", ended + magnet + seen40, {}, false},
        {"magnet past its end, never seen", ended + magnet + R"(, "Duration": 30)", {"A"}, false},
        {"schedule window holds now",
         R"("schedules": [["12/29/2026 11:00:00", "12/29/2026 12:30:00", false]])" + oldDates, {"A"}, true},
        {"schedule end equals now is over",
         R"("schedules": [["12/29/2026 11:00:00", "12/29/2026 12:00:00", false]])" + oldDates, {"A"}, false},
        {"weekly schedule from two weeks ago",
         R"("schedules": [["12/15/2026 11:00:00", "12/15/2026 13:00:00", true]])" + oldDates, {"A"}, true},
    };
    for (const Case& c : cases) {
        segment = c.segment;
        // The comma is added just for a row with content, since a trailing comma before the
        // closing brace is not valid JSON.
        OffersData offer = Row(R"({"OffersID": "A")" + (c.row.empty() ? std::string() : ", " + c.row) + "}");
        EXPECT_EQ(offer.IsActive(), c.active) << c.what;
    }
}

// The side bar's test: a magnet offer needs only to be active; any other offer must also sit in
// one of the segmentation's offer groups and, as a contract offer, have a proposal.
TEST_F(Offers, FullActivityAddsTheGroupAndContractTestsToAllButMagnetOffers) {
    // Proposals live in a shared object, so they are cleared first. The contract offer below then
    // has none, whichever tests ran before.
    QFCashContractOffers::ForPlayer().ClearOffers();
    std::vector<std::string> groups;
    // Groups get their own list here, apart from segment. That allows the case of a standard offer
    // that is active through the segment yet outside every group, which the fixture's shared list
    // cannot express.
    OffersDataManager::GetHooks().inSegmentGroup = [&](std::string_view id) {
        return std::find(groups.begin(), groups.end(), id) != groups.end();
    };
    const std::string open = R"("StartDate": "12/29/2026 11:00:00", "EndDate": "12/29/2026 13:00:00")";
    const std::string ended = R"("StartDate": "12/29/2026 09:00:00", "EndDate": "12/29/2026 11:55:00")";
    const std::string magnet = R"(, "Magnet": true, "Duration": 30, "SeenTime": )";
    const std::string magnetSeen10 = ended + magnet + std::to_string(Unix(kNow.AddMinutes(-10)));
    const std::string magnetSeen40 = ended + magnet + std::to_string(Unix(kNow.AddMinutes(-40)));
    // The rows come in contrasts: the magnet offer passes with no group, the standard one changes
    // its answer with the group alone, and the last case shows that a group does not make an
    // inactive offer fully active.
    const struct Case {
        const char* what;
        std::string row;
        std::vector<std::string> segment;
        std::vector<std::string> groups;
        bool active;
        bool fullyActive;
    } cases[] = {
        {"active magnet outside any group", magnetSeen10, {}, {}, true, true},
        {"magnet past its duration, in a group", magnetSeen40, {"A"}, {"A"}, false, false},
        {"active standard outside every group", open, {"A"}, {}, true, false},
        {"active standard in a group", open, {"A"}, {"A"}, true, true},
        {"active contract offer without a proposal",
         open + R"(, "OfferType": "CashContract")",
         {"A"},
         {"A"},
         true,
         false},
        {"inactive standard in a group", open, {}, {"A"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        segment = c.segment;
        groups = c.groups;
        OffersData offer = Row(R"({"OffersID": "A", "HardCurrencyPackageID": "Pack", )" + c.row + "}");
        EXPECT_EQ(offer.IsActive(), c.active);
        EXPECT_EQ(offer.IsFullyActive(), c.fullyActive);
    }
}

// The times shown and reported for an offer: its own window while it is in it and in stock, a seen
// magnet offer's personal duration once the window has passed, else none.
TEST_F(Offers, StartAndEndComeFromTheWindowOrAMagnetOffersDuration) {
    // Seen at 11:50 with a duration of 30, so the magnet offer's own window runs from 11:50 to
    // 12:20 and still holds noon. Selling out takes that window away, and a limited offer that is
    // not a magnet gets none after its end date.
    const DateTime seen = kNow.AddMinutes(-10);
    const std::string ended = R"("StartDate": "12/29/2026 09:00:00", "EndDate": "12/29/2026 11:55:00")";
    const std::string seen10 = R"(, "Duration": 30, "SeenTime": )" + std::to_string(Unix(seen));
    const std::string magnet = R"(, "Magnet": true)";
    const struct Case {
        const char* what;
        std::string row;
        bool found;
        std::optional<DateTime> start, end;
    } cases[] = {
        {"magnet past its end, seen, in stock", ended + magnet + seen10, true, seen, seen.AddMinutes(30)},
        {"magnet past its end, seen, sold out",
         ended + magnet + seen10 + R"(, "StockMax": 5, "StockQuantity": 0)", false, std::nullopt,
         std::nullopt},
        {"in its window, unlimited stock",
         R"("StartDate": "12/29/2026 11:00:00", "EndDate": "12/29/2026 13:00:00", "StockMax": 0)", true,
         DateTime(2026, 12, 29, 11, 0, 0), DateTime(2026, 12, 29, 13, 0, 0)},
        {"limited but not magnet, past its end", ended + seen10, false, std::nullopt, std::nullopt},
        {"magnet past its end and its duration",
         ended + magnet + R"(, "Duration": 30, "SeenTime": )" + std::to_string(Unix(kNow.AddMinutes(-40))),
         false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OffersData offer = Row(R"({"OffersID": "A", )" + c.row + "}");
        // Stale values from an earlier call must not survive a false answer.
        std::optional<DateTime> start = kNow, end = kNow;
        EXPECT_EQ(offer.GetStartEndTime(start, end), c.found);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

// Each seen offer moves back by 100, so 10, 30 and 50 become 110, 130 and 150 and the order stays
// Early, Magnet, Late. "Late" is asked for twice and comes back once.
TEST_F(Offers, SeenOffersDropInPriorityAndTheListNeverRepeatsAnId) {
    segment = {"Late", "Early", "Magnet"};
    Set(R"([
        {"OffersID": "Early", "HardCurrencyPackageID": "Pack", "Priority": 10},
        {"OffersID": "Late", "HardCurrencyPackageID": "Pack", "Priority": 50},
        {"OffersID": "Magnet", "HardCurrencyPackageID": "Pack", "Priority": 30, "Magnet": true}])");
    // Setting the list saw them all; the seen drop applies to every row alike.
    EXPECT_EQ(List({"Late", "Early", "Late", "Magnet"}), (std::vector<std::string>{"Early", "Magnet", "Late"}));

    // Set has already run by now, so the count of one shows that starting the timers does not
    // restart the periodic push; building the list does.
    EXPECT_EQ(pushRestarts, 1) << "a list restarts the periodic push";
    EXPECT_EQ(attributePushes, 2) << "the timers started and the list each push the attributes";
}

// A negative CompareTo puts the first offer in front. At 10 against 50 it leads; once seen, its 10
// becomes 110 and it falls behind the unseen 50. An unset priority is already the largest int, so
// adding 100 would overflow and has to be held at the maximum.
TEST_F(Offers, TheSeenDropReordersAnUnseenOfferAfterASeenOne) {
    OffersData first = Row(R"({"OffersID": "P10", "Priority": 10})");
    OffersData second = Row(R"({"OffersID": "P50", "Priority": 50})");
    EXPECT_LT(first.CompareTo(&second), 0);
    first.SetInteractedTime();
    EXPECT_EQ(first.Priority(), 110);
    EXPECT_GT(first.CompareTo(&second), 0);
    OffersData unset = Row(R"({"OffersID": "Unset"})");
    unset.SetInteractedTime();
    EXPECT_EQ(unset.Priority(), 2147483647) << "the unset priority stays last, not wrapped to the front";
}

// Every id is in the segment and each bad row breaks one rule, so the segment is never the cause
// of a rejection. The order of the tests shows as well: a sold-out offer is also inactive, but its
// line names the stock, so the stock has to be looked at before the activity.
TEST_F(Offers, RejectedOffersAreLoggedWithTheirReason) {
    segment = {"NoPack", "Gone", "Sold", "Contract", "Outside", "Fine"};
    Set(R"([
        {"OffersID": "NoPack"},
        {"OffersID": "Gone", "HardCurrencyPackageID": "Missing"},
        {"OffersID": "Sold", "HardCurrencyPackageID": "Pack", "StockMax": 3, "StockQuantity": 0},
        {"OffersID": "Contract", "HardCurrencyPackageID": "Pack", "OfferType": "cashcontract"},
        {"OffersID": "Outside", "HardCurrencyPackageID": "Pack", "EndDate": "12/01/2026 00:00:00"},
        {"OffersID": "Fine", "HardCurrencyPackageID": "Pack"}])");
    // Started after the list is set, so the lines found below come from building the ordered list
    // and not from reading the rows.
    Engine::LogCapture log;
    EXPECT_EQ(List(segment), (std::vector<std::string>{"Fine"}));
    const char* lines[] = {
        "Offer [NoPack] removed from the list, because HardCurrencyPackageID is null or empty.",
        "Offer [Gone] removed from the list, because HardCurrencyPackageID [Missing] is not available.",
        "Offer [Sold] removed from the list, because Stock Count is 0.",
        "Offer [Contract] removed from the list, because this is cash contract, and not valid.",
        "Offer [Outside] removed from the list, because offer is not active.",
    };
    for (const char* line : lines) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
}

// Three rows, one start: A is unseen and in the segment, B is in the segment but already has a
// seen time, and C is unseen but outside the segment. Only A is posted, counted in the badge and
// given kNow as its seen time.
TEST_F(Offers, TimersStartOnceAndClicksPostOnce) {
    segment = {"A", "B"};
    Set(R"([
        {"OffersID": "A", "HardCurrencyPackageID": "Pack", "IsClicked": false},
        {"OffersID": "B", "HardCurrencyPackageID": "Pack", "SeenTime": 1000},
        {"OffersID": "C", "HardCurrencyPackageID": "Pack"}])");
    ASSERT_EQ(posts.size(), 1u) << "only the active unseen offer in the segment is started";
    EXPECT_EQ(posts[0].ids, (std::vector<std::string>{"A"}));
    EXPECT_EQ(posts[0].clicked, (std::vector<bool>{false}));
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(badge, 1);
    ASSERT_TRUE(OffersDataManager::Instance().GetData("A")->OfferInteractedDate);
    EXPECT_EQ(*OffersDataManager::Instance().GetData("A")->OfferInteractedDate, kNow);

    // A second start finds A and B already seen and an id that is not in the table, and does
    // nothing for any of them. Without the seen test each check would post again and raise the
    // badge counter.
    OffersDataManager::Instance().OfferTimerStart({"A", "B", "Missing"});
    OffersDataManager::Instance().CheckOffers();
    EXPECT_EQ(posts.size(), 1u) << "offers already seen post nothing";
    EXPECT_EQ(counter, 1);

    OffersData* a = OffersDataManager::Instance().GetData("A");
    // The first click clears NewOffer and posts A as clicked; the second finds it cleared and
    // posts nothing. That makes two posts in all, one from the start and one from the click.
    OffersDataManager::Instance().OfferInteracted(a);
    OffersDataManager::Instance().OfferInteracted(a);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].ids, (std::vector<std::string>{"A"}));
    EXPECT_EQ(posts[1].clicked, (std::vector<bool>{true}));
    EXPECT_FALSE(a->NewOffer);
}

// The lock hides the count and does not erase it: the counter stays at 4 behind the 0 and shows
// again once the store is unlocked. Clearing is a separate step that sets the counter itself to 0.
TEST_F(Offers, TheBadgeIsZeroWhileTheStoreIsLocked) {
    counter = 4;
    storeUnlocked = false;
    EXPECT_EQ(OffersDataManager::Instance().GetOfferBadgeCount(), 0);
    storeUnlocked = true;
    EXPECT_EQ(OffersDataManager::Instance().GetOfferBadgeCount(), 4);
    OffersDataManager::Instance().ClearOfferBadgeCount();
    EXPECT_EQ(OffersDataManager::Instance().GetOfferBadgeCount(), 0);
}

// A row that ends before it starts keeps its dates, so it is never in its window: it lists only as
// a magnet offer seen within its duration.
TEST_F(Offers, BadServerRowsAreReportedAndNeverShowNegativeStock) {
    segment = {"Dup", "Backwards", "NoMax", "BackMagnet", "BackMagnetLate"};
    // It starts on the 30th and ends on the 28th, so on the 29th the start is still ahead and the
    // end already past; no moment lies inside such a window. With the magnet part added, the
    // duration decides instead: seen 10 minutes ago of 30 lists, seen 40 minutes ago does not.
    const std::string backwards = R"("HardCurrencyPackageID": "Pack",
         "StartDate": "12/30/2026 00:00:00", "EndDate": "12/28/2026 00:00:00")";
    const std::string magnet = R"(, "Magnet": true, "Duration": 30, "SeenTime": )";
    Engine::LogCapture log;
    Set(R"([
        {"OffersID": "Dup", "HardCurrencyPackageID": "Pack", "Priority": 1},
        {"OffersID": "Dup", "HardCurrencyPackageID": "Pack", "Priority": 2},
        {"OffersID": "Backwards", )" +
        backwards + R"(},
        {"OffersID": "BackMagnet", )" +
        backwards + magnet + std::to_string(Unix(kNow.AddMinutes(-10))) + R"(},
        {"OffersID": "BackMagnetLate", )" +
        backwards + magnet + std::to_string(Unix(kNow.AddMinutes(-40))) + R"(},
        {"OffersID": "NoMax", "HardCurrencyPackageID": "Pack", "StockMax": 0, "StockQuantity": 0},
        {"OffersID": "Sched", "schedules": [["12/30/2026 00:00:00", "12/28/2026 00:00:00", false], ["soon", "later"]]}])");
    EXPECT_EQ(OffersDataManager::Instance().GetDatabase().size(), 7u) << "both rows of one id are kept";
    EXPECT_EQ(OffersDataManager::Instance().GetData("Dup")->_Priority, 1) << "the first row of an id is indexed";
    EXPECT_TRUE(log.Contains("Duplicate ID: [Dup] in SetOffers"));
    EXPECT_TRUE(log.Contains("DATA ERROR"));
    EXPECT_TRUE(log.Contains("Backwards"));
    EXPECT_TRUE(log.Contains("Offer schedule entry is not valid"));
    // Neither entry is kept, the one that ends before it starts and the one whose dates cannot be
    // read. The offer itself stays, with a schedule list that is present but empty.
    EXPECT_TRUE(OffersDataManager::Instance().GetData("Sched")->Schedules->empty());

    OffersData* back = OffersDataManager::Instance().GetData("Backwards");
    ASSERT_TRUE(back->StartDate && back->EndDate);
    EXPECT_EQ(*back->StartDate, DateTime(2026, 12, 30, 0, 0, 0)) << "the row's dates are kept as they are";
    EXPECT_EQ(*back->EndDate, DateTime(2026, 12, 28, 0, 0, 0));
    EXPECT_FALSE(back->IsActive());
    // Dup leads with its set priority. NoMax and BackMagnet have none and tie at the largest int;
    // they come out in the order of the ids asked for, although the table holds BackMagnet first.
    EXPECT_EQ(List(segment), (std::vector<std::string>{"Dup", "NoMax", "BackMagnet"}));
    OffersData* noMax = OffersDataManager::Instance().GetData("NoMax");
    EXPECT_TRUE(noMax->HasUnlimitedStock());
    EXPECT_FALSE(noMax->ShouldShowStock());
    // A StockMax of 0 means unlimited, so there is nothing to count down and the stock stays at 0
    // instead of going to -1. An id that is not in the table is passed over.
    OffersDataManager::Instance().DecrementStock("NoMax");
    OffersDataManager::Instance().DecrementStock("Unknown");
    EXPECT_EQ(noMax->stock, 0);
}

// The server's list as the bus hands it on (7050). The table is emptied before the list is read,
// so an element whose values cannot be read must cost only itself: the offers after it stay, and
// the timers and the badge still follow the whole list.
class OffersFromTheServer : public Offers {
protected:
    // The base constructor has already put in the fixture's hooks, so a list arriving through the
    // bus is recorded in posts and badge like one given to Set.
    OffersFromTheServer() {
        OrvCore::InstallServerHooks();
        bus = Engine::GameObject::Create("bus")->AddComponent<OrvCore::KQMultiplayer>();
    }
    // The bus takes a batch, hence the outer brackets around the one message. The parsed messages
    // are a local value, so they have to be handled within this call.
    void Dispatch(const std::string& offers) {
        const Engine::Json::Value messages = Engine::Json::Parse("[[7050, 0, " + offers + "]]");
        bus->UpdateMessagesHandler(&messages, 0.0);
    }

    // As a member, the world exists before the constructor body creates the bus in it. It is
    // destroyed before the base destructor runs, so the final emptying of the offers table happens
    // with the world already gone.
    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
};

TEST_F(OffersFromTheServer, AnUnreadableElementIsSkippedAndTheRestOfTheListStands) {
    // The two bad ids are in the segment as well, so their absence from the list can come from
    // nothing but the failed reading.
    segment = {"First", "BadStock", "BadDuration", "Last"};
    Engine::LogCapture log;
    Dispatch(R"([
        {"OffersID": "First", "HardCurrencyPackageID": "Pack"},
        {"OffersID": "BadStock", "HardCurrencyPackageID": "Pack", "StockQuantity": "abc"},
        {"OffersID": "BadDuration", "HardCurrencyPackageID": "Pack", "Duration": "thirty"},
        {"OffersID": "Last", "HardCurrencyPackageID": "Pack", "StockMax": 2, "StockQuantity": 2}])");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"First", "Last"}));
    EXPECT_TRUE(log.Contains("Offer [BadStock] skipped in SetOffers"));
    EXPECT_TRUE(log.Contains("Offer [BadDuration] skipped in SetOffers"));
    EXPECT_FALSE(log.Contains("could not be handled")) << "the list is read to its end, not abandoned";

    ASSERT_EQ(posts.size(), 1u) << "the timers start after the list is read";
    // One post carries both offers instead of one post for each, and it names just the rows that
    // could be read.
    EXPECT_EQ(posts[0].ids, (std::vector<std::string>{"First", "Last"}));
    EXPECT_EQ(badge, 2);
    EXPECT_EQ(List(segment), (std::vector<std::string>{"First", "Last"}));
}

// The figures come in pairs: initial is the whole length from start to end, remaining is what is
// left from now to the end, both in seconds. Without an end GetOfferTimes gives -1 for both.
TEST_F(Offers, OfferTimesAndTimeLeft) {
    int initial = 0;
    int remaining = 0;
    OffersData::GetOfferTimes(kNow, std::nullopt, initial, remaining);
    EXPECT_EQ(initial, -1);
    EXPECT_EQ(remaining, -1);
    OffersData::GetOfferTimes(kNow.AddMinutes(-20), kNow.AddMinutes(-10), initial, remaining);
    EXPECT_EQ(initial, 600);
    EXPECT_EQ(remaining, 0) << "a passed end leaves no time, never a negative one";

    // 30 minutes, seen 10 minutes ago, leaves 20: 1200 seconds, ending at 12:20. The seen time is
    // set on the field directly, because a row built alone has no timer started for it.
    OffersData limited = Row(R"({"OffersID": "L", "Duration": 30})");
    limited.OfferInteractedDate = kNow.AddMinutes(-10);
    EXPECT_EQ(limited.GetTimeLeftInSec(), 1200);
    ASSERT_TRUE(limited.GetExpirationTime());
    EXPECT_EQ(*limited.GetExpirationTime(), kNow.AddMinutes(20));
    // With neither dates nor a duration the time left is 0, which here means no countdown and not
    // an expired offer. ImpressionTimes reports the same offer with the largest int, so the two
    // figures are not interchangeable.
    OffersData open = Row(R"({"OffersID": "O"})");
    EXPECT_EQ(open.GetTimeLeftInSec(), 0);

    // An impression carries the duration and time left of a limited-time offer, the window and its
    // time left of a windowed one, and the "no end" figure for an open one.
    OffersData windowed =
        Row(R"({"OffersID": "W", "StartDate": "12/29/2026 11:00:00", "EndDate": "12/29/2026 13:00:00"})");
    struct Case {
        OffersData* offer;
        int initial, remaining;
    };
    // The limited offer gives 30 and 20 minutes, the windowed one two hours and one hour. The two
    // variables are shared by the cases, so each call has to write both, or a figure from the
    // offer before would remain.
    for (const Case& c : {Case{&limited, 1800, 1200}, Case{&windowed, 7200, 3600},
                          Case{&open, 2147483647, 2147483647}}) {
        SCOPED_TRACE(c.offer->ID());
        c.offer->ImpressionTimes(initial, remaining);
        EXPECT_EQ(initial, c.initial);
        EXPECT_EQ(remaining, c.remaining);
    }
}

// An offer that never really ends: its end is the last day a date can hold, so its window is far
// longer than an int counts in seconds. Its times read as the longest span, never a wrapped one.
TEST_F(Offers, AnOfferEndingInTheLastYearCountsTheLongestSpanAnIntHolds) {
    // As seconds this is about 68 years, while the window below runs for nearly 8000. For "Long"
    // the int is filled in minutes: times 60 that is 128849018820 seconds, so the multiplication
    // must not be done in int.
    constexpr int kLongest = 2147483647;
    segment = {"Forever"};
    Set(R"([{"OffersID": "Forever", "HardCurrencyPackageID": "Pack",
             "StartDate": "12/29/2026 11:00:00", "EndDate": "12/31/9999 23:59:59"},
            {"OffersID": "Long", "HardCurrencyPackageID": "Pack", "Duration": 2147483647, "SeenTime": )" +
        std::to_string(Unix(kNow)) + "}]");
    OffersData* forever = OffersDataManager::Instance().GetData("Forever");
    OffersData* longLimited = OffersDataManager::Instance().GetData("Long");
    ASSERT_TRUE(forever && longLimited);
    ASSERT_TRUE(forever->EndDate);
    EXPECT_TRUE(forever->IsActive());
    EXPECT_GT(forever->GetTimeLeftInSec(), 2e11) << "the span itself is kept whole as a double";

    int initial = 0;
    int remaining = 0;
    struct Case {
        OffersData* offer;
        int initial, remaining;
    };
    for (const Case& c : {Case{forever, kLongest, kLongest}, Case{longLimited, kLongest, kLongest}}) {
        SCOPED_TRACE(c.offer->ID());
        c.offer->ImpressionTimes(initial, remaining);
        EXPECT_EQ(initial, c.initial);
        EXPECT_EQ(remaining, c.remaining);
    }

    OffersData::GetOfferTimes(forever->StartDate, forever->EndDate, initial, remaining);
    EXPECT_EQ(initial, kLongest);
    EXPECT_EQ(remaining, kLongest);
    // The other direction: from the year 9999 back to 2000 is a large negative span. Cast straight
    // to an int it could read as anything; here both figures have to stop at 0.
    OffersData::GetOfferTimes(forever->EndDate, DateTime(2000, 1, 1, 0, 0, 0), initial, remaining);
    EXPECT_EQ(initial, 0) << "a window ending long before it starts has no length";
    EXPECT_EQ(remaining, 0);

    // The offer's tile counts down from the same figure.
    Engine::Testing::World world;
    // The tile takes its offer through the field and gives the seconds as an int, so the double of
    // about 2.5e11 has to be limited on this path too.
    auto* tile = Engine::GameObject::Create("tile")->AddComponent<StoreOfferTile>();
    tile->offersData = forever;
    int seconds = 0;
    EXPECT_TRUE(tile->GetTimeLeft(seconds));
    EXPECT_EQ(seconds, kLongest);

    // Converting a double that is out of range or not a number to int is undefined in C++, so
    // WholeSeconds has to limit the value first and give 0 for not a number. In between it cuts
    // toward zero: -2.9 gives -2, where rounding down would give -3.
    struct Span {
        double seconds;
        int whole;
    };
    for (const Span& c : {Span{1e12, kLongest}, Span{-1e12, -kLongest - 1}, Span{-2.9, -2}, Span{2.9, 2},
                          Span{std::nan(""), 0}}) {
        EXPECT_EQ(OffersData::WholeSeconds(c.seconds), c.whole) << c.seconds;
    }
}

// A magnet offer with a negative duration has none: it is not active, and nothing asks a date past
// the calendar's start.
TEST_F(Offers, AMagnetOfferWithANegativeDurationHasNoneAndNothingThrows) {
    segment = {"Backwards"};
    // Set is inside the check because it starts the timers and so already asks whether the offer
    // is active. Two billion minutes are about 3800 years; counted back from 2026 that falls
    // before the first date a DateTime can hold.
    ASSERT_NO_THROW(Set(R"([{"OffersID": "Backwards", "HardCurrencyPackageID": "Pack", "Magnet": true,
             "StockMax": 5, "StockQuantity": 5, "Duration": -2000000000, "SeenTime": )" +
                        std::to_string(Unix(kNow)) + "}]"));
    OffersData* offer = OffersDataManager::Instance().GetData("Backwards");
    ASSERT_TRUE(offer);
    // The negative duration is turned into 0 when the row is read, so code further on sees an
    // offer with no duration and needs no sign test of its own.
    EXPECT_EQ(offer->DurationInMin, 0);
    EXPECT_FALSE(offer->LimitedTimeOffer);
    std::optional<Engine::DateTime> start, end;
    EXPECT_NO_THROW(offer->IsActive());
    EXPECT_NO_THROW(offer->GetStartEndTime(start, end));
}

// Gifts come in the order the row writes them, each an entry of its amount with no weight, no
// poster use and no balance. A gift naming no item is left out, and one whose amount cannot be
// read is left out with the reward error; the others stay.
TEST_F(Offers, GiftsKeepTheRowsOrderAndSkipOnlyTheGiftsThatCannotBeRead) {
    // Declared before the table is filled, so the currencies are unloaded however the test ends,
    // also when an ASSERT returns early. They have to be loaded before Set, because a gift's name
    // is looked up while its row is read.
    TableRows::UnloadOnExit unload(CurrencyDataManager::Instance());
    TableRows::Reload(CurrencyDataManager::Instance(), kGiftCurrencies);
    Engine::LogCapture log;
    Set(R"([{"OffersID": "Gifted", "HardCurrencyPackageID": "Pack",
             "Gifts": {"SoftCurrency": 100, "NoSuchItem": 3, "Gems": "lots", "HardCurrency": "5"}}])");
    const OffersData* offer = OffersDataManager::Instance().GetData("Gifted");
    ASSERT_TRUE(offer);
    // Of the four gifts, "NoSuchItem" is not among the currencies and "lots" is no number. That
    // leaves SoftCurrency and then HardCurrency, whose "5" is a text that can be read. The order
    // is the row's own, not the alphabet's.
    ASSERT_EQ(offer->gifts.size(), 2u);
    const std::pair<const char*, int> expected[] = {{"SoftCurrency", 100}, {"HardCurrency", 5}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].first);
        const auto& gift = offer->gifts[i];
        ASSERT_TRUE(gift && gift->ItemRewarded);
        EXPECT_EQ(gift->GetItemID(), expected[i].first);
        EXPECT_EQ(gift->Amount, expected[i].second);
        EXPECT_EQ(gift->Weight, 0);
        EXPECT_EQ(gift->ItemRewarded->PosterUsage, PosterUsageType::None);
        EXPECT_EQ(gift->ItemRewarded->Balance, 0);
    }
    EXPECT_TRUE(log.Contains("Offer ID [Gifted] failed to parse reward strings"));
    EXPECT_TRUE(offer->bonuses.empty()) << "gifts are not bonuses";
}

// A gift's amount is read as every whole number of a row is: rounded half up, whether the server
// writes it as a number or as a text.
TEST_F(Offers, GiftAmountsRoundHalfUpAsNumbersAndAsTexts) {
    TableRows::UnloadOnExit unload(CurrencyDataManager::Instance());
    TableRows::Reload(CurrencyDataManager::Instance(), kGiftCurrencies);
    // 2.5 is the telling case: half up gives 3, while rounding halves to the even number would
    // give 2 and cutting off the fraction would give 2 as well. The amounts with inner quotes
    // reach the parser as JSON texts.
    struct Case {
        const char* amount;
        int expected;
    } cases[] = {{"2.7", 3},     {"2.5", 3},     {"2.4", 2}, {"\"2.7\"", 3},
                 {"\"2.5\"", 3}, {"\"2.4\"", 2}, {"7", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        OffersData offer = Row(std::string(R"({"OffersID": "G", "Gifts": {"Gems": )") + c.amount + "}}");
        ASSERT_EQ(offer.gifts.size(), 1u);
        EXPECT_EQ(offer.gifts[0]->Amount, c.expected);
    }
}

TEST_F(Offers, GiftsAndBonusesAreFoundByItemId) {
    OffersData plain = Row(R"({"OffersID": "Plain", "HardCurrencyPackageID": "Pack"})");
    EXPECT_FALSE(plain.ContainsItemID("SoftCurrency"));
    EXPECT_EQ(plain.GetFeaturedItem(), "Pack") << "without a bonus the package stands for the offer";
    EXPECT_TRUE(plain.bonuses.empty());
    EXPECT_EQ(plain.OfferType, OfferTypeEnum::Standard);

    // The find-item links ask every bonus and every gift, not the first bonus alone.
    TableRows::UnloadOnExit unload(CurrencyDataManager::Instance());
    TableRows::Reload(CurrencyDataManager::Instance(), kGiftCurrencies);
    // A bonus is written as an item id, a colon and an amount. ContainsItemID has to compare the
    // id part alone, so "SoftCurrency" matches "SoftCurrency:100", while GetFeaturedItem hands
    // back the whole text of the first bonus.
    OffersData bonused = Row(R"({"OffersID": "Bonused", "HardCurrencyPackageID": "Pack",
                                 "Bonus1": "SoftCurrency:100", "Bonus2": "HardCurrency:5"})");
    OffersData gifted = Row(R"({"OffersID": "Gifted", "HardCurrencyPackageID": "Pack",
                                "Bonus1": "SoftCurrency:100", "Gifts": {"Gems": 3}})");
    // HardCurrency sits in the second bonus and Gems in the gifts alone, so a search that stopped
    // at the first bonus would miss both. The two false cases make sure that an item of one offer
    // is not found in the other.
    struct Case {
        const OffersData* offer;
        const char* itemId;
        bool found;
    } cases[] = {{&bonused, "SoftCurrency", true},
                 {&bonused, "HardCurrency", true},
                 {&bonused, "Gems", false},
                 {&gifted, "Gems", true},
                 {&gifted, "HardCurrency", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.offer->ContainsItemID(c.itemId), c.found) << c.offer->ID() << " " << c.itemId;
    }
    EXPECT_EQ(bonused.GetFeaturedItem(), "SoftCurrency:100") << "the first bonus stands for the offer";
    EXPECT_EQ(gifted.GetFeaturedItem(), "SoftCurrency:100");
}

TEST_F(Offers, TheCarouselRowNamedByAnOfferGivesItsTitleAndDescription) {
    OffersData offer = Row(R"({"OffersID": "A", "HardCurrencyPackageID": "Pack", "StoreItemName": "Own Name",
                               "StoreItemTagline": "Own Tagline", "EventCarousel_ID": "Carousel_Week"})");
    OffersData plain = Row(R"({"OffersID": "B", "HardCurrencyPackageID": "Pack", "StoreItemName": "Plain"})");
    // The carousel table is shared, so it is emptied first; the offer then has to fall back to its
    // own name and tagline.
    EventCarouselDataManager::Instance().Unload();
    EXPECT_EQ(offer.Title(), "Own Name") << "without a carousel table";
    EXPECT_EQ(offer.Description(), "Own Tagline");
    TableRows::Reload(EventCarouselDataManager::Instance(), R"([{"ID": "Other", "Title": "Other Title"}])");
    // A lookup that finds nothing must not be remembered as final. The offer is asked here while
    // its row is missing, and the next load has to be able to supply it.
    EXPECT_EQ(offer.EventCarousel(), nullptr);
    EXPECT_EQ(offer.Title(), "Own Name") << "the row is missing";
    // The row is asked for again once the table holds it.
    TableRows::Reload(EventCarouselDataManager::Instance(),
                      R"([{"ID": "Carousel_Week", "Title": "Week Title", "Tagline": "Week Tagline"}])");
    const EventCarouselData* found = offer.EventCarousel();
    ASSERT_NE(found, nullptr);
    // Compares addresses: the offer hands out the table's own row, not a copy of it.
    EXPECT_EQ(found, EventCarouselDataManager::Instance().GetData("Carousel_Week"));
    EXPECT_EQ(offer.Title(), "Week Title");
    EXPECT_EQ(offer.Description(), "Week Tagline");
    // Once found, the row is kept: a later load of the table does not change the offer's texts.
    TableRows::Reload(EventCarouselDataManager::Instance(),
                      R"([{"ID": "Carousel_Week", "Title": "Next Title", "Tagline": "Next Tagline"}])");
    EXPECT_EQ(offer.EventCarousel(), found);
    EXPECT_EQ(offer.Title(), "Week Title");
    EXPECT_EQ(plain.EventCarousel(), nullptr);
    EXPECT_EQ(plain.Title(), "Plain") << "an offer naming no row keeps its own texts";
    EventCarouselDataManager::Instance().Unload();
}

} // namespace
