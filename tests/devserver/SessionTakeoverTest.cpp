// One live session per player, and every state-changing route answering a repeated nonce with
// its first reply, against the devserver's real routes with the sample data.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "DevserverTestUtil.h"
#include "devserver/FeatureRoutes.h"
#include "engine/Json.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

namespace {

using Form = std::map<std::string, std::string>;

using Device = Testing::ScriptedDevice;

class SessionTakeover : public ::testing::Test {
protected:
    SessionTakeover() {
        Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
        options.logRequests = false;
        server.emplace(options);
        secret = Devserver::ReadSigningSecret(options.dataDir);
    }
    std::optional<std::string> Saved(const std::string& player) {
        return server->Store().Get("client_data:" + player);
    }

    std::optional<Testing::TestDevserver> server;
    std::string secret;
};

TEST_F(SessionTakeover, ANewerLoginEndsTheOlderSessionWhoseWritesGetMessage90) {
    Device a(server->Port(), secret);
    Device b(server->Port(), secret);
    const auto loginA = a.Login("phone", "login-a");
    ASSERT_EQ(loginA.at("user_id"), "P1");
    auto saved = a.Post("/kq_multiplayer/set_client_data/",
                        {{"client_data", R"({"by":"A"})"}, {"unique_nonce", "a1"}});
    ASSERT_TRUE(saved && saved->status == 200);

    const auto loginB = b.Login("phone", "login-b");
    ASSERT_EQ(loginB.at("user_id"), "P1");
    ASSERT_TRUE(b.Post("/kq_multiplayer/set_client_data/",
                       {{"client_data", R"({"by":"B"})"}, {"unique_nonce", "b1"}}));

    // A's older snapshot arrives last: refused with the live session's token and time.
    auto late = a.Post("/kq_multiplayer/set_client_data/",
                       {{"client_data", R"({"by":"A"})"}, {"unique_nonce", "a2"}});
    ASSERT_TRUE(late);
    EXPECT_EQ(late->status, 400);
    const auto reply = Engine::Json::Parse(late->body).as_object();
    EXPECT_EQ(reply.at("success"), false);
    const auto& message = reply.at("error").as_array().at(0).as_array();
    EXPECT_EQ(message.at(0), 90);
    EXPECT_EQ(message.at(1), 0);
    EXPECT_EQ(message.at(2), loginB.at("session_token"));
    EXPECT_EQ(message.at(3), loginB.at("session_token_time"));
    EXPECT_EQ(Saved("P1"), R"({"by":"B"})");

    // The other signed routes of the ended session answer the same way.
    for (const char* path : {"/kq_multiplayer/gates/", "/qf_userdata/get_all_user_currency/",
                             "/weapons/owned/", "/fightcard/join_fight_card/", "/pve/progress/"}) {
        auto res = a.Post(path, {{"unique_nonce", std::string("a-") + path}});
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 400) << path;
        EXPECT_NE(res->body.find("[90,0,"), std::string::npos) << path;
    }
    // Logging in again is how A takes the player back; then B's session has ended.
    a.Login("phone", "login-a2");
    auto fromB = b.Post("/kq_multiplayer/set_client_data/",
                        {{"client_data", R"({"by":"B2"})"}, {"unique_nonce", "b2"}});
    ASSERT_TRUE(fromB);
    EXPECT_EQ(fromB->status, 400);
    EXPECT_EQ(Saved("P1"), R"({"by":"B"})");
}

TEST_F(SessionTakeover, EveryStateChangingRouteAnswersARepeatedNonceWithItsFirstReply) {
    Device device(server->Port(), secret);
    ASSERT_EQ(device.Login("tablet", "login-1").at("is_new"), true);
    struct Route {
        const char* path;
        Form form;
        // A different request in between, which a replay must not undo.
        Form between;
        // What the store holds afterwards, when the route keeps state there.
        std::function<void()> check;
    };
    const Route routes[] = {
        // A lost login sent again: the same player, still new.
        {"/account/newAuth/", Device::LoginForm("tablet", "login-1"), {}, nullptr},
        {"/kq_multiplayer/gates/", {{"feature_gate", "a,b"}}, {{"feature_gate", "c"}}, nullptr},
        {"/kq_multiplayer/variants/", {{"leanplum_tag", "v1"}}, {{"leanplum_tag", "v2"}}, nullptr},
        {"/kq_multiplayer/set_client_data/",
         {{"client_data", R"({"n":1})"}},
         {{"client_data", R"({"n":2})"}},
         [this] { EXPECT_EQ(Saved("P1"), R"({"n":2})"); }},
        {"/qf_userdata/convert_user_currency/", {{"package_id", "Store_SoftCurrency_1"}}, {}, nullptr},
        {"/weapons/owned/", {}, {}, nullptr},
        {"/fightcard/join_fight_card/", {{"fight_card_id", "FC_Sample"}, {"loadout", "2"}}, {}, nullptr},
        {"/pve/claim_league_rewards/", {{"league_id", "B1_CH1"}, {"difficulty", "0"}}, {}, nullptr},
    };
    int n = 0;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.path);
        Form form = route.form;
        const std::string nonce =
            form.contains("unique_nonce") ? form.at("unique_nonce") : "r" + std::to_string(++n);
        form["unique_nonce"] = nonce;
        const auto first = device.Post(route.path, form);
        ASSERT_TRUE(first);
        if (!route.between.empty()) {
            Form between = route.between;
            between["unique_nonce"] = "between-" + std::to_string(n);
            ASSERT_TRUE(device.Post(route.path, between));
        }
        const auto again = device.Post(route.path, form);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, first->status);
        EXPECT_EQ(again->body, first->body);
        if (route.check) {
            route.check();
        }
        // The nonce on another form of the same route is refused, not answered.
        Form other = form;
        other["other"] = "x";
        const auto conflict = device.Post(route.path, other);
        ASSERT_TRUE(conflict);
        EXPECT_NE(conflict->body, first->body);
    }
}

} // namespace
