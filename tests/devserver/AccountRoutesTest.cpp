// Accounts made by first logins that reach the server at the same moment, on its request threads.
#include <gtest/gtest.h>

#include <latch>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

namespace {

using Device = Testing::ScriptedDevice;

// A missing key and a value that is not a string both come back as "", so a failed login reads as
// an empty id. Callers must check for that before they compare two results, since two failures
// would match.
std::string Text(const Engine::Json::Object& data, const char* key) {
    const Engine::Json::Value* value = data.if_contains(key);
    return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

TEST(AccountRoutes, ConcurrentFirstLoginsEachMakeTheirOwnPlayer) {
    // The latch, the vectors and the expected totals all use this number. If fewer threads than
    // this reached the latch, the ones already waiting would never be let go.
    constexpr int kDevices = 20;
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    Testing::TestDevserver server(options);
    const std::string secret = Devserver::ReadSigningSecret(options.dataDir);

    // Sized before any thread starts, as are the two vectors below. Thread i touches only element
    // i and nothing grows meanwhile, so the threads need no lock.
    std::vector<std::optional<Device>> devices(kDevices);
    for (auto& device : devices) {
        device.emplace(server.Port(), secret);
    }
    std::vector<Engine::Json::Object> logins(kDevices);
    std::vector<std::string> replies(kDevices);
    std::latch start(kDevices);
    std::vector<std::thread> threads;
    for (int i = 0; i < kDevices; ++i) {
        // The index is copied because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // A connection the loopback's accept queue dropped is sent again, as the client
            // does; the same request nonce gets the same answer.
            const auto post = [&] {
                return devices[i]->Post("/account/newAuth/", Device::LoginForm("device-" + std::to_string(i),
                                                                               "first-" + std::to_string(i)));
            };
            std::optional<httplib::Result> sent(post());
            // At most three sends: the one above, then attempts 1 and 2. Only a missing reply is
            // sent again; an HTTP error status is a reply and ends the loop.
            for (int attempt = 1; attempt < 3 && !*sent; ++attempt) {
                sent.emplace(post());
            }
            httplib::Result& res = *sent;
            replies[i] = res ? std::to_string(res->status) + " " + res->body : "no reply: " + httplib::to_string(res.error());
            // A body that does not parse, or has no "data" object, leaves logins[i] empty. The
            // main thread then fails on the empty id and prints replies[i].
            const auto reply = res ? Engine::Json::TryParse(res->body) : std::nullopt;
            const Engine::Json::Value* data = reply && reply->is_object() ? reply->as_object().if_contains("data") : nullptr;
            if (data && data->is_object()) {
                logins[i] = data->as_object();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    std::set<std::string> ids;
    for (int i = 0; i < kDevices; ++i) {
        SCOPED_TRACE(i);
        const std::string id = Text(logins[i], "user_id");
        ASSERT_FALSE(id.empty()) << replies[i];
        EXPECT_EQ(logins[i].at("is_new"), true);
        ids.insert(id);
        EXPECT_EQ(server.Store().Get("account:device-" + std::to_string(i)), id) << "the device keeps its account";
        EXPECT_EQ(server.Store().Get("live_session:" + id).has_value(), true);
    }
    // The set drops duplicates, so two devices sharing one player would leave 19 ids instead of
    // 20.
    EXPECT_EQ(ids.size(), std::size_t(kDevices)) << "no two devices share a player";
    EXPECT_EQ(server.Store().Get("accounts:count"), std::to_string(kDevices));

    // Each device comes back as its own player.
    for (int i = 0; i < kDevices; ++i) {
        // "again-0" differs from "first-0", so this is a new login and not a resend, which would
        // get the first answer with is_new still true.
        const auto again = devices[i]->Login("device-" + std::to_string(i), "again-" + std::to_string(i));
        EXPECT_EQ(Text(again, "user_id"), Text(logins[i], "user_id")) << i;
        EXPECT_EQ(again.at("is_new"), false) << i;
    }
}

// Two first logins of one device that cross: one account, which both answers name.
TEST(AccountRoutes, OneDevicesCrossingFirstLoginsShareOneAccount) {
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    Testing::TestDevserver server(options);
    const std::string secret = Devserver::ReadSigningSecret(options.dataDir);
    Device a(server.Port(), secret);
    Device b(server.Port(), secret);
    Engine::Json::Object first, second;
    std::latch start(2);
    std::thread ta([&] {
        start.arrive_and_wait();
        first = a.Login("phone", "a-1");
    });
    std::thread tb([&] {
        start.arrive_and_wait();
        second = b.Login("phone", "b-1");
    });
    ta.join();
    tb.join();
    // Checked first because two failed logins would both give "" and pass the comparison below.
    ASSERT_FALSE(Text(first, "user_id").empty());
    EXPECT_EQ(Text(first, "user_id"), Text(second, "user_id"));
    EXPECT_EQ(server.Store().Get("account:phone"), Text(first, "user_id"));
    // Either thread may win, so the flags need only differ: true and false, or false and true.
    EXPECT_NE(first.at("is_new"), second.at("is_new")) << "one of them made the account";
}

} // namespace
