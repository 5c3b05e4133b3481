// What the devserver keeps of a player besides the saved state: the platform ids of the login and
// of its reports, and the segment the client posted, each for the session's own player.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

namespace {

using Device = Testing::ScriptedDevice;

class PlayerRecords : public ::testing::Test {
protected:
    PlayerRecords() {
        Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
        options.logRequests = false;
        server.emplace(options);
        secret = Devserver::ReadSigningSecret(options.dataDir);
    }
    std::optional<std::string> GpsId(const std::string& player) {
        const auto ids = server->Store().Get("platform_ids:" + player);
        if (!ids) {
            return std::nullopt;
        }
        return std::string(Engine::Json::Parse(*ids).as_object().at("gps_id").as_string());
    }
    std::optional<Testing::TestDevserver> server;
    std::string secret;
};

TEST_F(PlayerRecords, PlatformIdsAreThoseOfTheSessionsPlayer) {
    Device a(server->Port(), secret);
    Device b(server->Port(), secret);
    ASSERT_EQ(a.Login("phone-a", "login-a").at("user_id"), "P1");
    EXPECT_EQ(GpsId("P1"), std::nullopt); // a login without ids records none
    Device::Form withId = Device::LoginForm("phone-b", "login-b");
    withId["gps_id"] = "g-b";
    ASSERT_TRUE(b.Post("/account/newAuth/", withId));
    EXPECT_EQ(GpsId("P2"), "g-b");

    const struct {
        const char* name;
        const Device* device;
        Device::Form form;
        int status;
        const char* p1;
        const char* p2;
    } steps[] = {
        {"a report",
         &a,
         {{"player_id", "phone-a"}, {"gc_id", ""}, {"gps_id", "g-a"}, {"unique_nonce", "r1"}},
         200,
         "g-a",
         "g-b"},
        // The form's player is a claim: the record changed is the session's player's.
        {"naming another device",
         &a,
         {{"player_id", "phone-b"}, {"gc_id", ""}, {"gps_id", "g-x"}, {"unique_nonce", "r2"}},
         200,
         "g-x",
         "g-b"},
        {"the first report again",
         &a,
         {{"player_id", "phone-a"}, {"gc_id", ""}, {"gps_id", "g-a"}, {"unique_nonce", "r1"}},
         200,
         "g-x",
         "g-b"},
    };
    for (const auto& s : steps) {
        auto res = s.device->Post("/account/reportPlatformID/", s.form);
        ASSERT_TRUE(res) << s.name;
        EXPECT_EQ(res->status, s.status) << s.name;
        EXPECT_EQ(GpsId("P1"), s.p1) << s.name;
        EXPECT_EQ(GpsId("P2"), s.p2) << s.name;
    }
    // A session without a player reports nothing.
    Device stranger(server->Port(), secret);
    auto res = stranger.Post("/account/reportPlatformID/", {{"gps_id", "g-s"}, {"unique_nonce", "s1"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
}

TEST_F(PlayerRecords, TheSegmentPostedIsKeptForThePlayer) {
    Device a(server->Port(), secret);
    ASSERT_EQ(a.Login("phone-a", "login-a").at("user_id"), "P1");
    ASSERT_TRUE(a.Post("/kq_multiplayer/gates/", {{"feature_gate", "age_gate,x"}, {"unique_nonce", "g1"}}));
    ASSERT_TRUE(
        a.Post("/kq_multiplayer/variants/", {{"leanplum_tag", "quick_start"}, {"unique_nonce", "v1"}}));
    EXPECT_EQ(server->Store().Get("feature_gates:P1"), "age_gate,x");
    EXPECT_EQ(server->Store().Get("blueprint_variants:P1"), "quick_start");
    // A repeated request is the first one again; a new one replaces the segment.
    ASSERT_TRUE(a.Post("/kq_multiplayer/gates/", {{"feature_gate", "age_gate,x"}, {"unique_nonce", "g1"}}));
    ASSERT_TRUE(a.Post("/kq_multiplayer/gates/", {{"feature_gate", ""}, {"unique_nonce", "g2"}}));
    EXPECT_EQ(server->Store().Get("feature_gates:P1"), "");
}

} // namespace
