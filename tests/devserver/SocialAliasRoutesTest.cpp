// The social alias table: the open check, the three writes of the live session, and the login
// that resolves a linked alias to its player from any device.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DevserverTestUtil.h"
#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

namespace {

using Device = Testing::ScriptedDevice;

// gtest builds the fixture anew for each test, so each starts its own server, and fb_42 can be
// used in all of them.
class SocialAliasRoutes : public ::testing::Test {
protected:
    // The secret is read from the same data folder the server runs on, so that the devices sign
    // with the key the server checks. The server sits in an optional because its options must be
    // set before it starts.
    SocialAliasRoutes() {
        Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
        options.logRequests = false;
        server.emplace(options);
        secret = Devserver::ReadSigningSecret(options.dataDir);
    }
    // A failed request, a body that does not parse and a body that is no object all become an
    // empty object, so callers can look up keys without checking first.
    static Engine::Json::Object Body(const httplib::Result& reply) {
        const auto body = reply ? Engine::Json::TryParse(reply->body) : std::nullopt;
        return body && body->is_object() ? body->as_object() : Engine::Json::Object();
    }
    // "free", the holder's id, or "refused".
    std::string Check(const std::string& alias) {
        // Uses a plain client with no login or signature, since this check is open to anyone.
        const Engine::Json::Object body =
            Body(DevserverTest::Client(server->Port()).Get("/account/checkAuth/?connect_id=" + alias + "&type=1"));
        const auto* data = body.if_contains("data");
        if (!data || !data->is_object()) {
            return "refused";
        }
        // An alias that nobody holds is reported as new; otherwise the answer names the player
        // holding it.
        if (data->as_object().at("is_new").as_bool()) {
            return "free";
        }
        return std::string(data->as_object().at("user_id").as_string());
    }
    // Returns true only if the body has success as the boolean true; a missing reply or a value of
    // another kind counts as not written. The login_type matches the type that Check asks for.
    static bool Write(const Device& device, const char* path, const std::string& alias, const std::string& nonce) {
        const Engine::Json::Object body =
            Body(device.Post(path, {{"connect_id", alias}, {"login_type", "1"}, {"unique_nonce", nonce}}));
        const auto* ok = body.if_contains("success");
        return ok && ok->is_bool() && ok->as_bool();
    }
    // Gives an empty string when the login carries no id, which is why the tests assert that the
    // id is not empty before relying on it.
    static std::string Player(const Engine::Json::Object& login) {
        const auto* id = login.if_contains("user_id");
        return id && id->is_string() ? std::string(id->as_string()) : std::string();
    }
    std::optional<Testing::TestDevserver> server;
    std::string secret;
};

TEST_F(SocialAliasRoutes, LinkMoveAndUnlinkFollowTheHolder) {
    Device a(server->Port(), secret);
    Device b(server->Port(), secret);
    const std::string pa = Player(a.Login("phone-a", "la"));
    const std::string pb = Player(b.Login("phone-b", "lb"));
    ASSERT_FALSE(pa.empty());
    // With one player on both devices, the steps below could not tell who holds the alias.
    ASSERT_NE(pa, pb);
    // Each step names the writing device, the expected outcome and the holder afterwards. The
    // holder is followed even when the write is refused, so a refusal that still changed the table
    // would show.
    struct Step {
        const Device* device;
        const char* path;
        const char* alias;
        bool ok;
        std::string holder; // of fb_42 afterwards
    };
    const char* connect = "/account/connectAuth/";
    const char* remap = "/account/remapAuth/";
    const char* disconnect = "/account/disconnectAuth";
    int n = 0;
    EXPECT_EQ(Check("fb_42"), "free");
    // The holder goes from free to pa, stays there through a repeated link and two refused writes
    // by b, moves to pb by the remap, and is free again once pb unlinks. Linking an alias one
    // already holds succeeds.
    for (const Step& s : {Step{&a, connect, "fb_42", true, pa}, Step{&a, connect, "fb_42", true, pa},
                          // Another account may not take a held alias by linking, only by moving it.
                          Step{&b, connect, "fb_42", false, pa}, Step{&b, disconnect, "fb_42", false, pa},
                          Step{&b, remap, "fb_42", true, pb}, Step{&a, disconnect, "fb_42", false, pb},
                          Step{&b, disconnect, "fb_42", true, "free"},
                          // Not an alias at all.
                          Step{&a, connect, "fb_", false, "free"}, Step{&a, connect, "42", false, "free"}}) {
        // The counter gives each step a new nonce. The first two steps send the same form, so with
        // a shared nonce the second would only get the first reply again.
        EXPECT_EQ(Write(*s.device, s.path, s.alias, "w" + std::to_string(++n)), s.ok) << s.path << " " << n;
        EXPECT_EQ(Check("fb_42"), s.holder) << s.path << " " << n;
    }
    // Without the fb_ prefix the check gives no data at all, which differs from a valid alias that
    // is free.
    EXPECT_EQ(Check("42"), "refused");
}

TEST_F(SocialAliasRoutes, ALinkedAliasLogsAnyDeviceInAsItsPlayer) {
    Device a(server->Port(), secret);
    const std::string pa = Player(a.Login("phone-a", "la"));
    // The link must exist before the other device logs in, as the login looks the alias up.
    ASSERT_TRUE(Write(a, "/account/connectAuth/", "fb_42", "w1"));

    Device b(server->Port(), secret);
    Device::Form form = Device::LoginForm("phone-b", "lb");
    // The form still names device phone-b, so reaching player pa can only come from the alias.
    form["alias"] = "fb_42";
    const Engine::Json::Object body = Body(b.Post("/account/newAuth/", form));
    ASSERT_TRUE(body.contains("data")) << Engine::Json::Write(body);
    const auto& data = body.at("data").as_object();
    EXPECT_EQ(Player(data), pa);
    EXPECT_FALSE(data.at("is_new").as_bool());
    // The method shows which identity decided the login: "fb" for the alias here, "device" in the
    // case below.
    EXPECT_EQ(data.at("auth_method").as_string(), "fb");

    // An alias nobody holds logs the device in as its own account.
    Device c(server->Port(), secret);
    // The form is built again from scratch so that neither phone-b nor fb_42 carries over.
    form = Device::LoginForm("phone-c", "lc");
    form["alias"] = "fb_77";
    const Engine::Json::Object ownBody = Body(c.Post("/account/newAuth/", form));
    ASSERT_TRUE(ownBody.contains("data")) << Engine::Json::Write(ownBody);
    const auto& own = ownBody.at("data").as_object();
    EXPECT_NE(Player(own), pa);
    EXPECT_EQ(own.at("auth_method").as_string(), "device");
}

TEST_F(SocialAliasRoutes, WritesNeedTheLiveSession) {
    Device a(server->Port(), secret);
    ASSERT_FALSE(Player(a.Login("phone-a", "la")).empty());
    // A newer login of the same player ends the first session.
    Device again(server->Port(), secret);
    // The same device id makes this the same player, and the new nonce la2 makes it a new login
    // and not a repeat of the first.
    ASSERT_FALSE(Player(again.Login("phone-a", "la2")).empty());
    EXPECT_FALSE(Write(a, "/account/connectAuth/", "fb_42", "w1"));
    // Besides being refused, the write must leave no link behind; the open check confirms that
    // without needing a session.
    EXPECT_EQ(Check("fb_42"), "free");
    // A session that never logged in links nothing.
    Device stranger(server->Port(), secret);
    // Remap is tried because it is the write that may take an alias from another holder, so it
    // must not work without a login.
    EXPECT_FALSE(Write(stranger, "/account/remapAuth/", "fb_42", "w2"));
    EXPECT_EQ(Check("fb_42"), "free");
}

} // namespace
