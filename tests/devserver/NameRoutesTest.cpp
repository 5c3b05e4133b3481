// The public name check: names are unique across accounts, profane words come from the data set's
// profanity table, and every answer is message 17 with its code.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

namespace {

using Device = Testing::ScriptedDevice;
using OrvCore::QuillfenErrorCode;

// Each test gets a server of its own, so names taken in one test are free in the next. The secret
// is read from the same data directory the server is given, because the devices must sign with the
// secret the server checks against.
class NameRoutes : public ::testing::Test {
protected:
    NameRoutes() {
        Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
        options.logRequests = false;
        server.emplace(options);
        secret = Devserver::ReadSigningSecret(options.dataDir);
    }
    // The code of the reply's message 17, or none when the reply holds no such message.
    static std::optional<int> Code(const httplib::Result& reply) {
        // No reply, a failed status and a reply without message 17 all become nullopt, which
        // equals no code, so a test sees a mismatch instead of a crash.
        if (!reply || reply->status != 200) {
            return std::nullopt;
        }
        const auto body = Engine::Json::TryParse(reply->body);
        const auto* data = body && body->is_object() ? body->as_object().if_contains("data") : nullptr;
        if (!data || !data->is_array() || data->as_array().empty()) {
            return std::nullopt;
        }
        const auto& message = data->as_array()[0].as_array();
        // A message is an array of id, then code; the code counts only under the expected id.
        if (message.at(0).to_number<int>() !=
            static_cast<int>(OrvCore::KQMPMessageType::UNIQUE_PLAYERNAME_CHECK)) {
            return std::nullopt;
        }
        return message.at(1).to_number<int>();
    }
    std::optional<int> Ask(const Device& device, const std::string& name, const std::string& nonce) {
        return Code(device.Post("/kq_multiplayer/check_and_set_player_name/",
                                {{"name", name}, {"unique_nonce", nonce}}));
    }
    // Optional so that the constructor can change the options first and start the server
    // afterwards with emplace.
    std::optional<Testing::TestDevserver> server;
    std::string secret;
};

TEST_F(NameRoutes, NamesAreUniqueAcrossAccountsAndBadNamesAreRefused) {
    Device a(server->Port(), secret);
    Device b(server->Port(), secret);
    ASSERT_FALSE(a.Login("phone-a", "login-a").empty());
    ASSERT_FALSE(b.Login("phone-b", "login-b").empty());
    const int profane = static_cast<int>(QuillfenErrorCode::PLAYERNAMEPROFANE);
    const int taken = static_cast<int>(QuillfenErrorCode::PLAYERNAMENOTUNIQUE);
    const int invalid = static_cast<int>(QuillfenErrorCode::INVALIDINPUT);
    struct Step {
        const Device* device;
        const char* name;
        int code;
    };
    int n = 0;
    // The steps share one server and depend on their order: "racer" is taken for B because A holds
    // "Racer", letter case aside, and B gets "Racer" only after A has moved to "Zoom". The invalid
    // names are one of 16 letters, one of blanks alone and one with a non-ASCII letter.
    for (const Step& s : {Step{&a, "Racer", 0}, Step{&b, "racer", taken}, Step{&a, "Racer", 0},
                          Step{&b, "My BadWord", profane}, Step{&b, "rude  word", profane},
                          Step{&b, "abcdefghijklmnop", invalid}, Step{&b, "   ", invalid},
                          Step{&b, "Caf\xC3\xA9", invalid}, Step{&b, "Speedy", 0},
                          // A's new name frees its old one.
                          Step{&a, "Zoom", 0}, Step{&b, "Racer", 0}, Step{&a, "racer", taken}}) {
        // A fresh nonce for each step, n1 to n12, makes the server judge A's second "Racer" anew
        // instead of repeating a kept reply.
        EXPECT_EQ(Ask(*s.device, s.name, "n" + std::to_string(++n)), s.code) << s.name;
    }
}

TEST_F(NameRoutes, AnUnsignedOrRepeatedRequestChangesNothing) {
    Device a(server->Port(), secret);
    Device b(server->Port(), secret);
    ASSERT_FALSE(a.Login("phone-a", "login-a").empty());
    ASSERT_FALSE(b.Login("phone-b", "login-b").empty());
    EXPECT_EQ(Ask(a, "Racer", "same"), 0);
    EXPECT_EQ(Ask(a, "Racer", "same"), 0) << "the kept reply";
    EXPECT_EQ(Ask(a, "Other", "same"), std::nullopt) << "a nonce of another request";
    EXPECT_EQ(Ask(b, "Racer", "b1"), static_cast<int>(QuillfenErrorCode::PLAYERNAMENOTUNIQUE));
    EXPECT_EQ(Ask(b, "Other", "b2"), 0) << "the repeat took no name";
    httplib::Client plain("127.0.0.1", server->Port());
    auto unsigned_ = plain.Post("/kq_multiplayer/check_and_set_player_name/", "name=Free",
                                "application/x-www-form-urlencoded");
    // Code gives nullopt for a lost connection too, so the reply itself is checked first.
    ASSERT_TRUE(unsigned_);
    EXPECT_EQ(Code(unsigned_), std::nullopt);
}

} // namespace
