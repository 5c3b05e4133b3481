// Loot boxes on the devserver: pulls priced by the buttons' rule and drawn from the seeded sample
// table at the listed odds, duplicates into shards, the bonus once, refusals that change nothing,
// a repeated request answered from storage, and the daily token once a day.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/GachaRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

#include <map>
#include <string>

namespace {

using Form = std::map<std::string, std::string>;

// Tests write a player's state straight into the store, then post requests to the server that
// works on that same store. The helpers load afresh on each call, so a value read after a post is
// the one the server saved.
class GachaRoutes : public DevserverTest::SignedSession {
protected:
    GachaRoutes() {
        // The clock is put into the options before Serve() so that the server runs on it from the
        // start. The fixture keeps it through options.clock, and a later Set or Advance moves the
        // running server's time with no restart.
        options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2026-12-29T10:00:00Z"));
        Serve();
    }
    // Sets the balance outright and does not add to it. The whole holdings object is loaded and
    // saved, so other entries stay.
    void SetBalance(const char* currency, long long amount) {
        auto h = Devserver::LoadHoldings(server->Store(), options, "p1");
        h["currency"].as_object()[currency] = amount;
        Devserver::SaveHoldings(server->Store(), "p1", h);
    }
    void GivePoster(const char* poster) {
        auto h = Devserver::LoadHoldings(server->Store(), options, "p1");
        h["posters"].as_object()[poster] = 1;
        Devserver::SaveHoldings(server->Store(), "p1", h);
    }
    long long Balance(const char* currency) {
        const auto h = Devserver::LoadHoldings(server->Store(), options, "p1");
        const auto* v = h.at("currency").as_object().if_contains(currency);
        return v ? v->as_int64() : 0;
    }
    // Gives an empty object both when the player has no events at all and when this event has no
    // entry. The refusal test relies on that to show that nothing was recorded.
    Engine::Json::Object Counts(const char* event) {
        const auto record = Devserver::GachaRecord(server->Store(), options, "p1");
        const auto* events = record.if_contains("events");
        const auto* e = events ? events->as_object().if_contains(event) : nullptr;
        return e ? e->as_object() : Engine::Json::Object();
    }
    // The defaults ask for a guaranteed pack of ten paid without tokens. The nonce is built from
    // the request id, as n-r-2 from r-2, so two calls with one id give identical forms and
    // different ids never share a nonce.
    static Form Pull(const std::string& requestId, const char* amount = "10", const char* token = "0",
                     const char* guaranteed = "1", const char* event = "GachaEvents_1") {
        return {{"event_type_id", event},
                {"use_token", token},
                {"amount", amount},
                {"amount_guaranteed", guaranteed},
                {"unique_nonce", "n-" + requestId},
                {"request_id", requestId}};
    }
    // The reward records of an open reply, parsed.
    static std::vector<Engine::Json::Object> Rewards(const Engine::Json::Array& reply) {
        std::vector<Engine::Json::Object> rewards;
        // The open message comes last, after any inventory update, so back() finds it with or
        // without one. Its third element is a list of strings, each a JSON text of its own, hence
        // the second parse.
        for (const auto& text : reply.back().as_array().at(2).as_array()) {
            rewards.push_back(Engine::Json::Parse(text.as_string()).as_object());
        }
        return rewards;
    }
};

TEST_F(GachaRoutes, APackIsChargedAsTheButtonShowsOnceAndPaysTenDrawsBeforeItsReply) {
    SetBalance("HardCurrency", 1000);
    const auto reply = Post("/qf_gacha/r7/open_gacha/", Pull("r-1"));
    ASSERT_EQ(DevserverTest::Codes(reply), "9000 0;6000 0;");
    // The payment and every grant reach the client in the inventory update first.
    const auto& update = reply[0].as_array().at(2).as_object();
    // 1000 less the price of 270 leaves 730. The exact figure also needs ten draws that bring no
    // HardCurrency, so another seed or sample table may shift it.
    EXPECT_EQ(update.at("Currency").as_object().at("HardCurrency"), 730);
    const auto rewards = Rewards(reply);
    ASSERT_EQ(rewards.size(), 10u);
    // The guaranteed drop, drawn last, comes from the event's own table for it.
    const std::string last(rewards.back().at("item_id").as_string());
    EXPECT_TRUE(last == "Poster_3" || last == "Poster_4") << last;
    EXPECT_TRUE(reply[1].as_array().at(3).is_object()) << "the analytics object follows the rewards";
    EXPECT_EQ(Balance("HardCurrency"), update.at("Currency").as_object().at("HardCurrency").as_int64());
    const auto counts = Counts("GachaEvents_1");
    EXPECT_EQ(counts.at("opens"), 1);
    EXPECT_EQ(counts.at("pulls"), 10);
    EXPECT_EQ(counts.at("spent").as_object().at("HardCurrency"), 270);
}

TEST_F(GachaRoutes, ARepeatedRequestIdIsAnsweredFromStorageAndChargesNothing) {
    SetBalance("HardCurrency", 1000);
    const auto first = Post("/qf_gacha/r7/open_gacha/", Pull("r-2"));
    ASSERT_EQ(DevserverTest::Codes(first), "9000 0;6000 0;");
    const long long after = Balance("HardCurrency");
    // The same request again, even under a fresh nonce (the id is outside the signature).
    Form again = Pull("r-2");
    // The nonce now differs while request_id stays, so this answer has to be found by request_id.
    // The post after it repeats both.
    again["unique_nonce"] = "another";
    EXPECT_EQ(Post("/qf_gacha/r7/open_gacha/", again), first);
    EXPECT_EQ(Post("/qf_gacha/r7/open_gacha/", Pull("r-2")), first);
    EXPECT_EQ(Balance("HardCurrency"), after);
    EXPECT_EQ(Counts("GachaEvents_1").at("opens"), 1);
    EXPECT_EQ(Devserver::GachaRecord(server->Store(), options, "p1").at("draws"), 10);
}

TEST_F(GachaRoutes, ALostReplyIsResentWhenTheSameFormComesAgain) {
    SetBalance("HardCurrency", 1000);
    // The cut must be set before the post it is to hit, and the 1 limits it to one reply, so the
    // retry gets through.
    server->Faults().Cut("/qf_gacha/r7/open_gacha/", 1);
    const Form form = Pull("r-3");
    // The served request's reply is lost; its retry is the same form.
    EXPECT_FALSE(Delivered("/qf_gacha/r7/open_gacha/", form));
    const auto retried = Post("/qf_gacha/r7/open_gacha/", form);
    ASSERT_EQ(DevserverTest::Codes(retried), "9000 0;6000 0;");
    EXPECT_EQ(Counts("GachaEvents_1").at("opens"), 1);
    EXPECT_EQ(Counts("GachaEvents_1").at("spent").as_object().at("HardCurrency"), 270);
}

TEST_F(GachaRoutes, RefusalsAnswerTheOpenMessageAndChangeNothing) {
    SetBalance("HardCurrency", 100);
    // -2090 answers a balance too small for the price and -2060 a request the event does not sell.
    // The cases share one player because a refusal leaves the state as it was, and each has its
    // own request id so that none is answered from an earlier case. Case x-5 asks for 41 pulls;
    // forty are accepted in the duplicate test below.
    const struct Case {
        Form form;
        long long code;
    } cases[] = {
        {Pull("x-1"), -2090},                                                    // 270 of 100
        {Pull("x-2", "10", "1", "0"), -2090},                                    // ten tokens of none
        {Pull("x-3", "1", "0", "0", "GachaEvents_9"), -2060},                    // no such event
        {Pull("x-4", "7", "0", "0"), -2060},                                     // no option of 7
        {Pull("x-5", "41", "1", "0"), -2060},                                    // past the claim cap
        {Pull("x-6", "0", "1", "0"), -2060},                                     // nothing to pull
    };
    for (const Case& c : cases) {
        const auto reply = Post("/qf_gacha/r7/open_gacha/", c.form);
        EXPECT_EQ(DevserverTest::Codes(reply), "6000 " + std::to_string(c.code) + ";") << c.form.at("request_id");
    }
    EXPECT_EQ(Balance("HardCurrency"), 100);
    EXPECT_TRUE(Counts("GachaEvents_1").empty());
    // The winter box is sold only in its window.
    options.clock->Set(*Devserver::ParseUtcTime("2027-03-02T00:00:00Z"));
    // With 1000 held, the refusal that follows comes from the date and not from the price.
    SetBalance("HardCurrency", 1000);
    EXPECT_EQ(DevserverTest::Codes(Post("/qf_gacha/r7/open_gacha/", Pull("x-7", "1", "1", "0", "GachaEvents_2"))), "6000 -2060;");
    options.clock->Set(*Devserver::ParseUtcTime("2027-01-15T00:00:00Z"));
    EXPECT_EQ(DevserverTest::Codes(Post("/qf_gacha/r7/open_gacha/", Pull("x-8", "1", "1", "0", "GachaEvents_2"))),
              "9000 0;6000 0;");
    // At most 50 may be gone. The bound is one-sided because a draw may pay out a currency too.
    EXPECT_EQ(Balance("HardCurrency") >= 950, true);
}

TEST_F(GachaRoutes, APosterHeldIsADuplicateTurnedIntoItsShards) {
    // Every poster the sample table gives is held already.
    for (const char* poster : {"Poster_2", "Poster_3", "Poster_4"}) {
        GivePoster(poster);
    }
    // Forty pulls cost one token each, so 40 tokens pay exactly and leave the 0 checked at the
    // end.
    SetBalance("GachaToken_1", 40);
    const auto reply = Post("/qf_gacha/r7/open_gacha/", Pull("d-1", "40", "1", "0"));
    ASSERT_EQ(DevserverTest::Codes(reply), "9000 0;6000 0;");
    int posters = 0;
    for (const auto& r : Rewards(reply)) {
        const std::string item(r.at("item_id").as_string());
        if (item.rfind("Poster_", 0) != 0) {
            continue;
        }
        ++posters;
        EXPECT_EQ(r.at("poster_usage"), 1) << item;
        EXPECT_FALSE(r.at("converted_to").as_string().empty()) << item;
        EXPECT_GT(r.at("converted_to_amount").as_int64(), 0) << item;
    }
    EXPECT_GT(posters, 0) << "forty draws at these odds give a poster";
    EXPECT_EQ(Balance("GachaToken_1"), 0);
}

TEST_F(GachaRoutes, ANewPosterIsNewOnceAndTheBonusIsGrantedOnceAtItsCount) {
    SetBalance("HardCurrency", 5000);
    std::map<std::string, int> newOnes;
    for (int i = 0; i < 3; ++i) {
        const auto reply = Post("/qf_gacha/r7/open_gacha/", Pull("b-" + std::to_string(i)));
        ASSERT_EQ(DevserverTest::Codes(reply), "9000 0;6000 0;");
        for (const auto& r : Rewards(reply)) {
            // poster_usage is 0 for a new item and 1 for a duplicate. It is read from each reward,
            // so records of other kinds need the field as well.
            if (r.at("poster_usage") == 0) {
                ++newOnes[std::string(r.at("item_id").as_string())];
            }
        }
    }
    for (const auto& [poster, count] : newOnes) {
        EXPECT_EQ(count, 1) << poster << " is new only the first time";
    }
    // The sample bonus needs 20 pulls and gives 50 gems: granted by the second pull, not the third.
    auto details = Post("/qf_gacha/r7/get_gacha_details/", {});
    const auto& record = details[0].as_array().at(2).as_array().at(0).as_object();
    EXPECT_EQ(record.at("ID"), "GachaEvents_1");
    EXPECT_EQ(record.at("New"), 0);
    EXPECT_EQ(record.at("Available"), 0);
    EXPECT_EQ(record.at("Value"), 20);
    // Thirty pulls were made, yet Claimed reads 20: the progress shown stops at Value.
    EXPECT_EQ(record.at("Claimed"), 20);
    EXPECT_EQ(Counts("GachaEvents_1").at("bonus_claimed"), true);
}

TEST_F(GachaRoutes, TheDetailsStartNewAndAvailable) {
    const auto details = Post("/qf_gacha/r7/get_gacha_details/", {});
    ASSERT_EQ(DevserverTest::Codes(details), "6005 0;");
    const auto& list = details[0].as_array().at(2).as_array();
    ASSERT_EQ(list.size(), 2u);
    const auto& first = list.at(0).as_object();
    EXPECT_EQ(first.at("New"), 1);
    EXPECT_EQ(first.at("Available"), 1);
    EXPECT_EQ(first.at("Claimed"), 0);
    EXPECT_EQ(first.at("Rewards").as_array().at(0).as_object().at("item"), "HardCurrency");
    // An event without a bonus offers none.
    EXPECT_EQ(list.at(1).as_object().at("Available"), 0);
}

TEST_F(GachaRoutes, TheSameSeedDrawsTheSameOnAFreshServer) {
    SetBalance("HardCurrency", 1000);
    const auto first = Rewards(Post("/qf_gacha/r7/open_gacha/", Pull("s-1")));
    // The new server must start with an empty store, or the request id s-1 would be answered from
    // storage and nothing would be drawn. For the same reason the balance has to be set again.
    Serve();
    SetBalance("HardCurrency", 1000);
    const auto again = Rewards(Post("/qf_gacha/r7/open_gacha/", Pull("s-1")));
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].at("item_id"), again[i].at("item_id")) << i;
    }
    options.seed += 1;
    Serve();
    SetBalance("HardCurrency", 1000);
    const auto other = Rewards(Post("/qf_gacha/r7/open_gacha/", Pull("s-1")));
    bool differs = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        differs = differs || first[i].at("item_id") != other[i].at("item_id");
    }
    EXPECT_TRUE(differs);
}

TEST_F(GachaRoutes, TheDailyTokenComesOnceADayOfTheServerClock) {
    const auto first = Post("/qf_userdata/get_daily_gacha_token/", {{"unique_nonce", "t-1"}});
    ASSERT_EQ(DevserverTest::Codes(first), "9000 0;3081 0;");
    EXPECT_EQ(first[0].as_array().at(2).as_object().at("Currency").as_object().at("GachaToken_1"), 1);
    const long long granted = first[1].as_array().at(2).as_int64();
    EXPECT_EQ(granted, options.clock->NowUnixSeconds());
    // The nonce is new, so this refusal comes from the daily rule and not from a stored reply.
    EXPECT_EQ(DevserverTest::Codes(Post("/qf_userdata/get_daily_gacha_token/", {{"unique_nonce", "t-2"}})), "3081 -2903;");
    // From 10:00 on 29 December to 10:00 on the 30th: a new date and also a full day after the
    // grant.
    options.clock->Advance(std::chrono::hours(24));
    EXPECT_EQ(DevserverTest::Codes(Post("/qf_userdata/get_daily_gacha_token/", {{"unique_nonce", "t-3"}})), "9000 0;3081 0;");
    EXPECT_EQ(Balance("GachaToken_1"), 2);
}

// 100,000 draws of the sample table at the test seed: the item frequencies fit the listed rates
// (the weights the drop-rate list shows, a pool's entries once) within the 99.9 % chi-square
// bound for their eight degrees of freedom.
TEST(GachaDraws, FrequenciesMatchTheListedRates) {
    auto options = Testing::TestDevserver::DefaultOptions();
    const auto drops = Devserver::GachaTableDrops(options, "GachaWeights_1");
    // Weights are summed by item because one item can stand in several drops, as Poster_3 does
    // with 13 in all. The draws below are counted by item too.
    std::map<std::string, double> weights;
    for (const auto& d : drops) {
        weights[d.item] += static_cast<double>(d.weight);
    }
    // The sample: Poster_3 stands in the table and in its pool; every skin once.
    EXPECT_EQ(weights.size(), 9u);
    EXPECT_EQ(weights.at("Poster_3"), 13);
    EXPECT_EQ(weights.at("Skins_2"), 4);
    const double total = static_cast<double>(Devserver::GachaTotalWeight(drops));
    EXPECT_EQ(total, 110);
    constexpr int kDraws = 100000;
    std::map<std::string, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        ++seen[Devserver::GachaDraw(drops, options.seed, static_cast<std::uint64_t>(i)).item];
    }
    double chiSquare = 0;
    for (const auto& [item, weight] : weights) {
        const double expected = kDraws * weight / total;
        // seen[item] gives 0 for an item never drawn, which then adds its whole expected count to
        // the sum. For Poster_3 the expected count is 100000 * 13 / 110, about 11818; a miss of
        // 100 would add about 0.85.
        const double diff = seen[item] - expected;
        chiSquare += diff * diff / expected;
    }
    // Nine items with a fixed total leave eight degrees of freedom. A sample table with more or
    // fewer items needs another bound.
    EXPECT_LT(chiSquare, 26.12) << "eight degrees of freedom";
}

} // namespace
