// The sample workshop's nitro on the devserver's clock: a start takes exactly its parts and coins
// once, the claim waits for the server's clock and grants the drawn tier once, repeats stay within
// the recipe's maximum and are paid per run, a speed-up pays its price at the server's clock and
// grants at once, a resent request is answered from the replay cache without a second charge, and
// two fresh servers with the same seed draw the same tier for the same craft.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"

#include <map>
#include <string>

namespace {

using JArray = Engine::Json::Array;

constexpr const char* kWorkshop = "jh-2";

// The test and the server share the clock through options, so advancing it here moves the server's
// time without a request. Each test sends get_slotter before it reads or changes a balance.
class CraftRoutes : public DevserverTest::SignedSession {
protected:
    CraftRoutes() {
        // The base constructor has already started a server without this clock, so Serve must run
        // again after the option is set.
        options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2030-03-06T12:00:00Z"));
        Serve();
    }
    JArray City(const std::string& endpoint, std::map<std::string, std::string> form = {}) {
        return Post("/city/" + endpoint + "/", std::move(form));
    }
    // Reads the stored holdings directly instead of trusting a reply. A missing record, a missing
    // currency section and a currency not held each count as 0.
    long long Balance(const std::string& id) {
        const auto holdings = Engine::Json::Parse(server->Store().Get("holdings:p1").value_or("{}"));
        const auto* all = holdings.as_object().if_contains("currency");
        const auto* v = all ? all->as_object().if_contains(id) : nullptr;
        return v ? v->as_int64() : 0;
    }
    // Sets the balance to the amount and does not add to it: Give of 20 parts leaves 20, whatever
    // was held before. Other currencies are kept, since the whole record is read, changed and
    // written back.
    void Give(const std::string& id, long long amount) {
        auto holdings = Engine::Json::Parse(server->Store().Get("holdings:p1").value_or("{}"));
        Engine::Json::Object& all = holdings.as_object();
        if (!all.if_contains("currency")) {
            all["currency"] = Engine::Json::Object();
        }
        all["currency"].as_object()[id] = amount;
        server->Store().Put("holdings:p1", Engine::Json::Write(holdings));
    }
    // The last message's code.
    static long long Code(const JArray& reply) { return reply.back().as_array().at(1).as_int64(); }
    // The claimed (item, amount, tier) of a one-run craft claim.
    static std::string Claimed(const JArray& claim) {
        // The fourth element of the message holds nested lists. The zeros pick the first entry, a
        // pair of the reward object and the tier number. The resulting text has the form
        // "id:amount tier n".
        const auto& pair = claim.back().as_array().at(3).as_array().at(0).as_array().at(0).as_array();
        const auto& reward = pair.at(0).as_object();
        return std::string(reward.at("item_id").as_string()) + ":" + std::to_string(reward.at("amount").as_int64()) +
               " tier " + std::to_string(pair.at(1).as_int64());
    }
    std::string CraftOnce() {
        City("get_slotter");
        EXPECT_EQ(Code(City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}})), 0);
        // The craft can be claimed after 600 seconds, so 700 is past its end.
        EXPECT_TRUE(options.clock->Advance(std::chrono::seconds(700)));
        return Claimed(City("claim_job", {{"job_house_uid", kWorkshop}}));
    }
};

TEST_F(CraftRoutes, TheNitroCostsItsPartsAndCoinsOnceAndGrantsItsTierOnce) {
    City("get_slotter");
    const long long parts = Balance("Shard_Parts"), coins = Balance("SoftCurrency"), nitro = Balance("Consumable_Nitro");
    ASSERT_EQ(parts, 5);
    ASSERT_EQ(nitro, 2);
    ASSERT_EQ(Code(City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}})), 0);
    // One run costs 3 parts and 100 coins, taken at the start and not at the claim.
    EXPECT_EQ(Balance("Shard_Parts"), parts - 3);
    EXPECT_EQ(Balance("SoftCurrency"), coins - 100);
    // A code below zero is a refusal, and 0 is success.
    EXPECT_LT(Code(City("claim_job", {{"job_house_uid", kWorkshop}})), 0) << "not before the server's clock says so";

    ASSERT_TRUE(options.clock->Advance(std::chrono::seconds(600)));
    const JArray claim = City("claim_job", {{"job_house_uid", kWorkshop}});
    ASSERT_EQ(Code(claim), 0);
    const std::string got = Claimed(claim);
    // The tier is the number after the last space of the text that Claimed builds.
    const long long tier = std::stoll(got.substr(got.rfind(' ') + 1));
    // The amount granted is the tier plus one: tier 0 gives 1 nitro and tier 2 gives 3.
    EXPECT_EQ(Balance("Consumable_Nitro"), nitro + tier + 1) << got;
    EXPECT_LT(Code(City("claim_job", {{"job_house_uid", kWorkshop}})), 0) << "claimed once";
    EXPECT_EQ(Balance("Consumable_Nitro"), nitro + tier + 1);
    EXPECT_LT(Code(City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}})), 0)
        << "two parts left, three needed";
}

TEST_F(CraftRoutes, TwoFreshServersWithOneSeedDrawTheSameTier) {
    const std::string first = CraftOnce();
    server->Store().Put("holdings:p1", "{}");
    // The first craft moved the shared clock on by 700 seconds. A new clock lets the second server
    // start its craft at the same time as the first did.
    options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2030-03-06T12:00:00Z"));
    Serve();
    EXPECT_EQ(CraftOnce(), first);
}

TEST_F(CraftRoutes, RepeatsStayWithinTheMaximumAndArePaidPerRun) {
    City("get_slotter");
    Give("Shard_Parts", 20);
    Give("SoftCurrency", 1000);
    ASSERT_EQ(Code(City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}})), 0);
    // Taken after the first run is paid, 20 - 3 = 17 parts, so the differences below show the cost
    // of the repeats alone.
    const long long parts = Balance("Shard_Parts"), coins = Balance("SoftCurrency");
    ASSERT_EQ(parts, 17);
    EXPECT_LT(Code(City("repeat_job", {{"job_house_uid", kWorkshop}, {"count", "4"}})), 0) << "beyond rm 3";
    EXPECT_EQ(Balance("Shard_Parts"), parts) << "a refusal takes nothing";
    // The nonce is fixed so that sending this map a second time is the same request and not a new
    // order.
    const std::map<std::string, std::string> three = {{"job_house_uid", kWorkshop}, {"count", "3"}, {"unique_nonce", "rep-1"}};
    ASSERT_EQ(Code(City("repeat_job", three)), 0);
    EXPECT_EQ(Balance("Shard_Parts"), parts - 9) << "three more runs of three parts";
    // Three runs at 100 coins each.
    EXPECT_EQ(Balance("SoftCurrency"), coins - 300);
    EXPECT_EQ(Code(City("repeat_job", three)), 0) << "the lost reply resent";
    EXPECT_EQ(Balance("Shard_Parts"), parts - 9) << "and not charged again";
    // A count below the three runs already paid for is accepted, but parts and coins are charged
    // when repeats are ordered and are not returned.
    ASSERT_EQ(Code(City("repeat_job", {{"job_house_uid", kWorkshop}, {"count", "1"}})), 0) << "cut back";
    EXPECT_EQ(Balance("Shard_Parts"), parts - 9) << "a cut gives nothing back";
    EXPECT_LT(Code(City("repeat_job", {{"job_house_uid", kWorkshop}, {"count", "-1"}})), 0);
}

TEST_F(CraftRoutes, ASpeedUpPaysTheFullPriceAtOnceAndGrantsTheDrawnTier) {
    City("get_slotter");
    Give("HardCurrency", 100);
    const long long nitro = Balance("Consumable_Nitro");
    ASSERT_EQ(Code(City("start_job", {{"job_house_uid", kWorkshop}, {"job_id", "Craft_Nitro_1"}})), 0);
    const std::map<std::string, std::string> form = {{"job_house_uid", kWorkshop}, {"unique_nonce", "su-1"}};
    const JArray first = City("speed_up_job", form);
    ASSERT_EQ(Code(first), 0);
    // The clock has not moved since the start, so the price is the full 30 of the 100 given.
    EXPECT_EQ(Balance("HardCurrency"), 70) << "the whole time left: the whole price";
    // The drawn tier is not known here, so the grant is measured as a difference. It must lie
    // between 1 and 3, the amounts of tiers 0 to 2.
    const long long granted = Balance("Consumable_Nitro") - nitro;
    EXPECT_GE(granted, 1);
    EXPECT_LE(granted, 3);
    // The same nonce brings back the stored reply, compared as text, with no second charge or
    // grant.
    const JArray again = City("speed_up_job", form);
    EXPECT_EQ(Engine::Json::Write(again), Engine::Json::Write(first)) << "the same reply";
    EXPECT_EQ(Balance("HardCurrency"), 70);
    EXPECT_EQ(Balance("Consumable_Nitro"), nitro + granted) << "granted once";
    EXPECT_LT(Code(City("claim_job", {{"job_house_uid", kWorkshop}})), 0) << "nothing left to claim";
}

} // namespace
