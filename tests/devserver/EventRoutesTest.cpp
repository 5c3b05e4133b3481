// The endpoints the home screen waits on answer their awaited message type, with an empty list, and
// a refusal in that type too, so the client's spinner never waits for nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DevserverTestUtil.h"
#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

TEST(EventRoutes, EachAnswersItsMessageTypeWithAnEmptyListAndRefusesUnsignedFormsInThatType) {
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    Testing::TestDevserver server(options);
    server.Store().Put("nonce:N1", "issued");
    server.Store().Put("session_player:N1", "p1");
    const std::string secret = Devserver::ReadSigningSecret(options.dataDir);
    auto post = [&](const std::string& path, bool sign) {
        std::map<std::string, std::string> form{{"unique_nonce", path + (sign ? "signed" : "unsigned")}};
        if (sign) {
            form["signature"] = Devserver::FormSignature(form, "N1", secret);
        }
        httplib::Headers headers{{"Cookie", "qf_session=N1"}};
        auto res = DevserverTest::Client(server.Port())
                       .Post(path.c_str(), headers, DevserverTest::Encode(form),
                             "application/x-www-form-urlencoded");
        EXPECT_TRUE(res && res->status == 200) << path;
        return Engine::Json::Parse(res ? res->body : "{}").as_object();
    };
    const struct {
        const char* path;
        int type;
    } routes[] = {
        {"/qf_tournament/r6/get_tournaments/", 2001},
        {"/qf_rules_events/get_active_events/", 3400},
        {"/qf_rules_events/get_progress/", 3401},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.path);
        const auto answer = post(route.path, true);
        const auto& message = answer.at("data").at(0).as_array();
        EXPECT_EQ(message.at(0), route.type);
        EXPECT_EQ(message.at(1), 0);
        EXPECT_TRUE(message.at(2).as_array().empty());

        const auto refused = post(route.path, false);
        EXPECT_EQ(refused.at("data").at(0).at(0), route.type);
        EXPECT_LT(refused.at("data").at(0).at(1).as_int64(), 0);
    }
}
