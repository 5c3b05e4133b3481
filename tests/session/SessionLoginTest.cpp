// What the session takes from the login reply and from the server clock's reply.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/RJUtils.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "session/Session.h"

namespace {

// A reply passes when "success" is the JSON value true or is absent, and there is no "error" key.
// The key's presence is what counts: {"error": null} fails although its value is null. Nothing is
// converted, so the text "true", the number 1 and [true] all fail.
TEST(LoginReply, TheVerdictIsTrueOrNotGivenWithoutAnError) {
    const struct {
        const char* reply;
        bool succeeded;
    } cases[] = {
        {R"({"success": true, "data": {"user_id": "P1", "is_new": true}})", true},
        {R"({"data": {"user_id": "P1", "is_new": true}})", true},                     // no verdict, no error
        {R"({})", true},                                                               // (no player is made from it)
        {R"({"error": "refused", "data": {"user_id": "P1", "is_new": true}})", false}, // an error, no verdict
        {R"({"error": null})", false},
        {R"({"success": "true", "data": {"user_id": "P1", "is_new": true}})", false}, // a text
        {R"({"success": "false"})", false},
        {R"({"success": null, "data": {"user_id": "P1", "is_new": true}})", false},
        {R"({"success": 1, "data": {"user_id": "P1", "is_new": true}})", false},
        {R"({"success": [true]})", false},
        {R"({"success": false, "error": "refused"})", false},
        {R"({"success": false})", false},
        {R"({"success": true, "error": "Network error"})", false}, // the canned failure wins
        {R"({"error": "Network error"})", false},
    };
    for (const auto& c : cases) {
        const Engine::Json::Value reply = Engine::Json::Parse(c.reply);
        EXPECT_EQ(Session::LoginSucceeded(&reply.as_object()), c.succeeded) << c.reply;
    }
    // No reply object at all counts as a failed login.
    EXPECT_FALSE(Session::LoginSucceeded(nullptr));
}

TEST(ServerClock, TheTimeReplySetsIt) {
    // The clock is static and outlives this test, so its reading is kept here and put back at the
    // end.
    const Engine::DateTime before = OrvCore::RJUtils::ServerTimeUtc();
    const struct {
        const char* reply;
        int status;
        bool applied;
    } cases[] = {
        {R"({"success": true, "data": {"server_time": "2031-05-06T07:08:09Z"}})", 200, true},
        {R"({"success": true, "data": {"server_time": "not a date"}})", 200, false},
        {R"({"success": true, "data": {"server_time": 1700000000}})", 200, false},
        {R"({"success": true, "data": {}})", 200, false},
        {R"({"success": false, "error": "Network error"})", 503, false},
        {R"({"success": true, "data": {"server_time": "2031-05-06T07:08:09Z"}})", 500, false},
    };
    for (const auto& c : cases) {
        // Puts the clock back to the present before each row. Without it the 2031 set by the first
        // row would still stand, and the rejected rows would be years off instead of within a day.
        OrvCore::RJUtils::UpdateServerTime(Engine::DateTime::UtcNow());
        const Engine::Json::Value reply = Engine::Json::Parse(c.reply);
        EXPECT_EQ(Session::ApplyServerTime(&reply.as_object(), c.status), c.applied) << c.reply;
        const double offDays = (OrvCore::RJUtils::ServerTimeUtc() - Engine::DateTime::UtcNow()).TotalDays();
        if (c.applied) {
            const Engine::DateTime set = OrvCore::RJUtils::ServerTimeUtc();
            // Minutes and seconds are not compared, because time may pass between setting and
            // reading. From 07:08:09 there are over 51 minutes until the hour changes, so the hour
            // is still a steady check.
            EXPECT_EQ(set.Year(), 2031) << c.reply;
            EXPECT_EQ(set.Month(), 5) << c.reply;
            EXPECT_EQ(set.Day(), 6) << c.reply;
            EXPECT_EQ(set.Hour(), 7) << c.reply;
        } else {
            EXPECT_LT(std::fabs(offDays), 1.0) << c.reply;
        }
    }
    // A good status does not make up for a missing reply.
    EXPECT_FALSE(Session::ApplyServerTime(nullptr, 200));
    OrvCore::RJUtils::UpdateServerTime(before);
}

} // namespace
