// Grab bags on the devserver: the bags on offer on the server clock with each player's stock, a
// bag bought once per request and drawn from its pools with the seeded generator, the grants in
// the inventory update before the open reply, refusals that change nothing, the full-storage
// answer, and a repeated nonce answered from the replay cache.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/GrabBagRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

#include <map>
#include <set>
#include <string>

namespace {

using Form = std::map<std::string, std::string>;
using Engine::Json::Object;

constexpr const char* kOpen = "/qf_grabbag/open_bag/";
constexpr const char* kList = "/qf_grabbag/get_purchasable_bags/";

// Tests set a date and balances, post a purchase and read its effect in the reply, in the holdings
// and in the player's grab bag record. Balance and Got load from the store at each call, so they
// show what the server last saved.
class GrabBagRoutes : public DevserverTest::SignedSession {
protected:
    GrabBagRoutes() {
        // 29 December 2026 lies inside the winter bag's window, so that bag is on offer unless a
        // test moves the clock.
        options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2026-12-29T10:00:00Z"));
        Serve();
    }
    void SetClock(const char* when) { options.clock->Set(*Devserver::ParseUtcTime(when)); }
    void SetBalance(const std::string& currency, long long amount) {
        auto h = Devserver::LoadHoldings(server->Store(), options, "p1");
        h["currency"].as_object()[currency] = amount;
        Devserver::SaveHoldings(server->Store(), "p1", h);
    }
    long long Balance(const char* currency) {
        const auto h = Devserver::LoadHoldings(server->Store(), options, "p1");
        const auto* v = h.at("currency").as_object().if_contains(currency);
        return v ? v->as_int64() : 0;
    }
    // The nonce is the request's identity: a second form with the same nonce gets the stored reply
    // and buys nothing, so each new purchase in a test needs a new one.
    static Form Buy(const std::string& nonce, const char* amount = "1", const char* bag = "GB_Gems") {
        return {{"bag_id", bag}, {"use_token", "0"}, {"amount", amount}, {"is_buy", "1"}, {"unique_nonce", nonce}};
    }
    // The element objects of the last message's first payload element (a list of JSON texts).
    static std::vector<Object> Records(const Engine::Json::Array& reply) {
        std::vector<Object> records;
        for (const auto& text : reply.back().as_array().at(2).as_array()) {
            records.push_back(Engine::Json::Parse(text.as_string()).as_object());
        }
        return records;
    }
    // Bags are keyed by id. Each call within a test needs its own nonce, or the stored earlier
    // list would come back and hide a change of stock or date.
    std::map<std::string, Object> Offered(const char* useToken = "0", const char* nonce = "l-1") {
        std::map<std::string, Object> bags;
        for (auto& bag : Records(Post(kList, {{"use_token", useToken}, {"is_store", "0"}, {"unique_nonce", nonce}}))) {
            bags[std::string(bag.at("bag_id").as_string())] = bag;
        }
        return bags;
    }
    // Bags this player has bought of the one named, counted against its stock; 0 when the record
    // has no entry, as before the first purchase.
    long long Got(const char* bag) {
        const auto record = Devserver::GrabBagRecord(server->Store(), options, "p1");
        const auto* bags = record.if_contains("bags");
        const auto* own = bags ? bags->as_object().if_contains(bag) : nullptr;
        return own ? own->as_object().at("got").as_int64() : 0;
    }
};

TEST_F(GrabBagRoutes, TheBagsOnOfferFollowTheClockAndThePlayersStock) {
    auto bags = Offered();
    ASSERT_EQ(bags.size(), 3u);
    EXPECT_EQ(bags["GB_Gems"].at("remaining_stock"), 3);
    EXPECT_EQ(bags["GB_Gems"].at("stock_limit"), 3);
    EXPECT_EQ(bags["GB_Gems"].at("is_token"), false);
    EXPECT_FALSE(bags["GB_Gems"].contains("end"));
    EXPECT_EQ(bags["GB_Token"].at("is_token"), true);
    EXPECT_EQ(bags["GB_Token"].at("stock_limit"), 0) << "unlimited";
    EXPECT_EQ(bags["GB_Winter"].at("start"), "12/01/2026 00:00:00");
    EXPECT_EQ(bags["GB_Winter"].at("end"), "01/31/2027 23:59:59");
    // Token bags only.
    bags = Offered("1", "l-2");
    ASSERT_EQ(bags.size(), 1u);
    EXPECT_TRUE(bags.count("GB_Token"));
    // The winter bag leaves with its window; a bag bought shows its stock lowered.
    SetBalance("HardCurrency", 500);
    ASSERT_EQ(DevserverTest::Codes(Post(kOpen, Buy("b-1"))), "9000 0;6500 0;");
    SetClock("2027-02-01T00:00:00Z");
    bags = Offered("0", "l-3");
    EXPECT_FALSE(bags.count("GB_Winter"));
    EXPECT_EQ(bags["GB_Gems"].at("remaining_stock"), 2);
}

TEST_F(GrabBagRoutes, ABagIsChargedOnceAndItsDrawsArePaidBeforeTheOpenReply) {
    SetBalance("HardCurrency", 500);
    const auto reply = Post(kOpen, Buy("b-2"));
    ASSERT_EQ(DevserverTest::Codes(reply), "9000 0;6500 0;");
    const auto& update = reply[0].as_array().at(2).as_object();
    const auto items = Records(reply);
    // Two or three items a bag (its pull counts), each from one of its pools.
    ASSERT_TRUE(items.size() == 2 || items.size() == 3) << items.size();
    const std::set<std::string> pools{"Poster_1", "Poster_2", "Shard_SSGroup_1", "Shard_SSGroup_2", "SoftCurrency"};
    long long coins = 0;
    for (const auto& item : items) {
        EXPECT_EQ(item.at("bag_id"), "GB_Gems");
        EXPECT_EQ(item.at("remaining_stock"), 2);
        EXPECT_EQ(item.at("is_token"), false);
        const std::string id(item.at("item_id").as_string());
        EXPECT_TRUE(pools.count(id)) << id;
        EXPECT_GE(item.at("amount").as_int64(), 1);
        if (id == "SoftCurrency") {
            coins += item.at("amount").as_int64();
        }
    }
    EXPECT_EQ(update.at("Currency").as_object().at("HardCurrency"), 400);
    EXPECT_EQ(Balance("HardCurrency"), 400);
    // Only a lower bound: the player's SoftCurrency before the purchase is not set here, so the
    // coins drawn are the least that must be held.
    EXPECT_EQ(Balance("SoftCurrency") >= coins, true);
    EXPECT_TRUE(reply[1].as_array().at(3).is_object()) << "the analytics object follows the items";
    EXPECT_EQ(Got("GB_Gems"), 1);
    // Two at once lower the stock by two, and the last bag empties it.
    ASSERT_EQ(DevserverTest::Codes(Post(kOpen, Buy("b-3", "2"))), "9000 0;6500 0;");
    EXPECT_EQ(Balance("HardCurrency"), 200);
    EXPECT_EQ(Got("GB_Gems"), 3);
    // The 200 left would pay for another bag, so the answer -5001 comes from the stock: 1 and 2
    // bought make the limit of 3.
    EXPECT_EQ(DevserverTest::Codes(Post(kOpen, Buy("b-4"))), "6500 -5001;");
    EXPECT_EQ(Offered("0", "l-4")["GB_Gems"].at("remaining_stock"), 0);
}

TEST_F(GrabBagRoutes, RefusalsAnswerTheOpenMessageAndChangeNothing) {
    SetBalance("HardCurrency", 150);
    SetBalance("SoftCurrency", 100);
    // -2090 means too little held, -5001 more than the stock left and -34 a request without a
    // known bag or a positive amount. Case x-2 also lacks the money, 400 against 150, yet gets
    // -5001, so the stock is checked before the price. One state serves the whole list because no
    // refusal changes it.
    const struct Case {
        Form form;
        const char* codes;
    } cases[] = {
        {Buy("x-1", "2"), "6500 -2090;"},                  // 200 of 150
        {Buy("x-2", "4"), "6500 -5001;"},                  // three a player
        {Buy("x-3", "1", "GB_None"), "6500 -34;"},         // no such bag
        {Buy("x-4", "1", ""), "6500 -34;"},                // no bag named
        {Buy("x-5", "0"), "6500 -34;"},                    // nothing to open
        {Buy("x-6", "-2"), "6500 -34;"},                   // nor fewer
        {Buy("x-7", "1", "GB_Winter"), "6500 -2090;"},     // 5000 of 100
        {Buy("x-8", "1", "GB_Token"), "6500 -2090;"},      // no token held
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DevserverTest::Codes(Post(kOpen, c.form)), c.codes) << c.form.at("unique_nonce");
    }
    EXPECT_EQ(Balance("HardCurrency"), 150);
    EXPECT_EQ(Balance("SoftCurrency"), 100);
    EXPECT_TRUE(Devserver::GrabBagRecord(server->Store(), options, "p1").empty());
    // A bought bag is sold only in its window.
    SetBalance("SoftCurrency", 10000);
    SetClock("2027-02-01T00:00:00Z");
    EXPECT_EQ(DevserverTest::Codes(Post(kOpen, Buy("x-9", "1", "GB_Winter"))), "6500 -5002;");
    // The last second before the window opens; the start itself, one second later, is already on
    // sale below. The 10000 held rules out a refusal over the price of 5000.
    SetClock("2026-11-30T23:59:59Z");
    EXPECT_EQ(DevserverTest::Codes(Post(kOpen, Buy("x-10", "1", "GB_Winter"))), "6500 -5002;");
    EXPECT_EQ(Balance("SoftCurrency"), 10000);
    SetClock("2026-12-01T00:00:00Z");
    EXPECT_EQ(DevserverTest::Codes(Post(kOpen, Buy("x-11", "1", "GB_Winter"))), "9000 0;6500 0;");
}

TEST_F(GrabBagRoutes, AFullStorageIsAnsweredWithItsCurrenciesAndChargesNothing) {
    SetBalance("HardCurrency", 500);
    SetBalance("SoftCurrency", 2000);
    // The maximum is stored as one more currency entry. Holding 2000 of 2000 counts as full.
    SetBalance("SoftCurrency_CurrentMax", 2000);
    const auto reply = Post(kOpen, Buy("f-1"));
    ASSERT_EQ(DevserverTest::Codes(reply), "6500 -5000;");
    const auto& message = reply[0].as_array();
    ASSERT_EQ(message.size(), 5u);
    EXPECT_TRUE(message[2].as_array().empty());
    EXPECT_TRUE(message[3].is_object());
    EXPECT_EQ(Engine::Json::Write(message[4]), R"(["SoftCurrency"])");
    EXPECT_EQ(Balance("HardCurrency"), 500);
    EXPECT_EQ(Got("GB_Gems"), 0);
    // Below its maximum, or without one, the currency takes what comes.
    SetBalance("SoftCurrency", 1999);
    EXPECT_EQ(DevserverTest::Codes(Post(kOpen, Buy("f-2"))), "9000 0;6500 0;");
    // -1 stands for no maximum, so 5000 held does not stop the sale, though the limit before was
    // 2000.
    SetBalance("SoftCurrency_CurrentMax", -1);
    SetBalance("SoftCurrency", 5000);
    EXPECT_EQ(DevserverTest::Codes(Post(kOpen, Buy("f-3"))), "9000 0;6500 0;");
}

TEST_F(GrabBagRoutes, ARepeatedNonceGetsTheStoredReplyAndTheSameSeedDrawsTheSame) {
    SetBalance("HardCurrency", 500);
    const auto first = Post(kOpen, Buy("r-1"));
    ASSERT_EQ(DevserverTest::Codes(first), "9000 0;6500 0;");
    EXPECT_EQ(Post(kOpen, Buy("r-1")), first);
    EXPECT_EQ(Balance("HardCurrency"), 400);
    EXPECT_EQ(Got("GB_Gems"), 1);
    // A lost reply is resent when the same form comes again.
    server->Faults().Cut(kOpen, 1);
    const Form lost = Buy("r-2");
    EXPECT_FALSE(Delivered(kOpen, lost));
    ASSERT_EQ(DevserverTest::Codes(Post(kOpen, lost)), "9000 0;6500 0;");
    // 400 less one price of 100: the purchase whose reply was lost was charged, and the retry was
    // not.
    EXPECT_EQ(Balance("HardCurrency"), 300);
    EXPECT_EQ(Got("GB_Gems"), 2);

    const auto items = Records(first);
    // The new server has no reply stored under r-1, so the purchase is drawn again. It is the
    // first purchase on each server, which puts both at the same place in the seeded draws; an
    // extra purchase before either could break the match.
    Serve();
    SetBalance("HardCurrency", 500);
    const auto again = Records(Post(kOpen, Buy("r-1")));
    ASSERT_EQ(items.size(), again.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].at("item_id"), again[i].at("item_id")) << i;
        EXPECT_EQ(items[i].at("amount"), again[i].at("amount")) << i;
    }
}

TEST_F(GrabBagRoutes, APullDrawsFromTheBagsPoolsInKeyOrderWithTheFirstRowOfAnItem) {
    const DevserverTest::ScratchDir scratch;
    ServeDataCopy(scratch, [](const std::filesystem::path& data) {
        DevserverTest::EditRows(data / "blueprints" / "db_BagPools.json", [](Engine::Json::Array& rows) {
            // A second row for Poster_1, with weight 50 in the coin pool. The expected text has no
            // such entry: the first row of the item counts and this one is passed over.
            Object again;
            again["ItemID"] = "Poster_1";
            again["GemCoins"] = "50";
            rows.emplace_back(std::move(again));
        });
    });
    Object bag;
    // BagPool_2 is set before BagPool_1, and the expected text has its coins first: pools are
    // taken in the order the keys stand in the row, not by their numbers.
    bag["BagPool_2"] = "GemCoins";
    bag["BagPool_1"] = "GemPosters";
    bag["BagPool_3"] = "";
    std::string drawn;
    for (const auto& d : Devserver::GrabBagDrops(options, bag)) {
        drawn += d.item + ":" + std::to_string(d.amount) + "@" + std::to_string(d.weight) + " ";
    }
    EXPECT_EQ(drawn, "SoftCurrency:500@20 SoftCurrency:1500@5 Poster_1:1@10 Poster_2:1@6 ");
}

TEST_F(GrabBagRoutes, APullCountIsOneOfTheRowsCountsAtTheirWeights) {
    // The rows cover two counts weighted 70 to 30, a lone count without a weight, a count with
    // weight 0 that is not drawn, and an empty row, which gives one pull.
    const struct Case {
        const char* row;
        std::set<long long> counts;
    } cases[] = {
        {R"({"PullCount_1":"2","PullCount_2":"3","PullCountWeight_1":"70","_PullCountWeight_2":"30"})", {2, 3}},
        {R"({"PullCount_1":"3"})", {3}},
        {R"({"PullCount_1":"2","PullCount_2":"5","PullCountWeight_1":"0","_PullCountWeight_2":"4"})", {5}},
        {R"({})", {1}},
    };
    for (const Case& c : cases) {
        const Object row = Engine::Json::Parse(c.row).as_object();
        std::set<long long> seen;
        // Equality of the sets asks for two things: no count outside the row's, and each allowed
        // one seen at least once. At a chance of 30 in 100, missing the count 3 in 64 draws has
        // odds of about one in eight billion, and the seed 7 and the positions are fixed.
        for (std::uint64_t at = 0; at < 64; ++at) {
            seen.insert(Devserver::GrabBagPullCount(row, 7, at));
        }
        EXPECT_EQ(seen, c.counts) << c.row;
    }
}

} // namespace
