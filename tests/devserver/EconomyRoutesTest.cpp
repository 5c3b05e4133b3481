// The player's holdings on the devserver: seeded once, answered from the store, changed only by
// the server's own prices, and never twice for a retried request.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using Form = std::map<std::string, std::string>;

class EconomyRoutes : public DevserverTest::SignedSession {
protected:
    Engine::Json::Object Balances() {
        auto messages = Post("/qf_userdata/get_all_user_currency/", {});
        EXPECT_EQ(messages.at(0).as_array().at(0), 3016);
        return Engine::Json::Parse(messages.at(0).as_array().at(2).as_string()).as_object();
    }
};

TEST_F(EconomyRoutes, ConversionIsPricedByTheServerAndARetryChargesOnce) {
    EXPECT_EQ(Balances().at("HardCurrency"), 50);
    // The form's own amounts are not read.
    const Form convert{{"package_id", "Store_SoftCurrency_1"}, {"cost", "0"}, {"unique_nonce", "c1"}};
    const auto first = Post("/qf_userdata/convert_user_currency/", convert);
    ASSERT_EQ(first.size(), 2u);
    // The balances move in the inventory update, which comes before the conversion's own reply.
    EXPECT_EQ(first[0].as_array().at(0), 9000);
    EXPECT_EQ(first[0].as_array().at(2).as_object().at("Currency").as_object().at("HardCurrency"), 40);
    EXPECT_EQ(first[1].as_array().at(0), 3012);
    EXPECT_EQ(Post("/qf_userdata/convert_user_currency/", convert), first);
    auto balances = Balances();
    EXPECT_EQ(balances.at("HardCurrency"), 40);
    EXPECT_EQ(balances.at("SoftCurrency"), 1500);

    const struct {
        const char* package;
        long long code;
    } refusals[] = {{"Store_HardCurrency_1", -2080}, {"Nope", -2080}};
    for (const auto& r : refusals) {
        const auto reply = Post("/qf_userdata/convert_user_currency/", {{"package_id", r.package}});
        ASSERT_EQ(reply.size(), 1u);
        EXPECT_EQ(reply[0].as_array().at(0), 3012);
        EXPECT_EQ(reply[0].as_array().at(1), r.code);
    }
    for (int i = 0; i < 4; ++i) {
        Post("/qf_userdata/convert_user_currency/", {{"package_id", "Store_SoftCurrency_1"}});
    }
    const auto broke = Post("/qf_userdata/convert_user_currency/", {{"package_id", "Store_SoftCurrency_1"}});
    EXPECT_EQ(broke.at(0).as_array().at(1), -2090);
    EXPECT_EQ(Balances().at("HardCurrency"), 0);
}

TEST_F(EconomyRoutes, RecruitSpendsAPosterAndAnOwnedGroupIsRefused) {
    const auto types = [](const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& m : reply) {
            out +=
                Engine::Json::Write(m.as_array().at(0)) + " " + Engine::Json::Write(m.as_array().at(1)) + ";";
        }
        return out;
    };
    EXPECT_EQ(types(Post("/qf_superstars/superstar/recruit/", {{"poster_id", "Poster_1"}})), "7007 -3003;");
    const auto recruited = Post("/qf_superstars/superstar/recruit/", {{"poster_id", "Poster_2"}});
    ASSERT_EQ(types(recruited), "9000 0;7007 0;");
    EXPECT_EQ(Engine::Json::Write(recruited[0].as_array().at(2)), R"({"Poster":{"Poster_2":0}})");
    EXPECT_EQ(recruited[1].as_array().at(2).as_object().at("ID"), "Character_2");
    // The group is owned now: neither its poster nor its shards bring it again.
    EXPECT_EQ(types(Post("/qf_superstars/superstar/unlock/", {{"character_id", "Character_2"}})),
              "7013 -2900;");
    EXPECT_EQ(types(Post("/qf_superstars/superstar/unlock/", {{"character_id", "Character_1"}})),
              "7013 -2901;");
    const auto characters = Post("/kq_multiplayer/superstars/get/", {});
    const auto list =
        Engine::Json::Parse(characters.at(0).as_array().at(2).as_object().at("wrestler_data").as_string());
    EXPECT_EQ(list.as_array().size(), 2u);
    EXPECT_EQ(Balances().at("Shard_SSGroup_2"), 10);
}

TEST_F(EconomyRoutes, AskedBalancesCharactersAndUnsignedRequests) {
    const auto some =
        Post("/qf_userdata/get_user_currency/", {{"currency_ids", R"(["SoftCurrency","Gold"])"}});
    EXPECT_EQ(Engine::Json::Write(some.at(0)), R"([3015,0,["SoftCurrency",1000,"Gold",0]])");
    const auto characters = Post("/kq_multiplayer/superstars/get/", {});
    const auto list =
        Engine::Json::Parse(characters.at(0).as_array().at(2).as_object().at("wrestler_data").as_string());
    EXPECT_EQ(list.as_array().at(0).as_object().at("ID"), "Character_1");
    // A bad signature is refused with the awaited type.
    auto res = DevserverTest::Client(server->Port())
                   .Post("/qf_userdata/get_all_user_currency/", {{"Cookie", "qf_session=N1"}}, "signature=x",
                         "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(Engine::Json::Write(Engine::Json::Parse(res->body).as_object().at("data")), "[[3016,-34]]");
}

} // namespace
